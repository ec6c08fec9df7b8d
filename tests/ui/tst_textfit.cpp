// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT

// Every window and message box shows its texts whole with the fonts this machine has in place
// of the designed ones. CTest runs this at the normal size and again at twice the size.

#include "app/frmStart.h"
#include "app/SingleCopy.h"
#include "app/StartFolder.h"
#include "app/WindowFlow.h"
#include "editor/frmView.h"
#include "game/frmMain2.h"
#include "kb/KnowledgeBase.h"
#include "kb/KnowledgeFile.h"
#include "kb/KnowledgeFolderLock.h"
#include "kb/Module1.h"
#include "learn/frmAdd.h"
#include "learn/Learning.h"
#include "listing/Form1.h"
#include "support/CheckingUi.h"
#include "support/ReadOnlyFolder.h"
#include "support/TestDir.h"
#include "support/TextFit.h"
#include "support/TopLevelWindows.h"
#include "tree/KnowledgeTreeWindow.h"
#include "ui/FittingLabel.h"
#include "ui/GuideWindow.h"
#include "ui/QtUiServices.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFontInfo>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

#include <memory>

using namespace Qt::StringLiterals;
using Answer = UiServices::Answer;

namespace {

// It has no article in front, which is what brings the "Change entry" recommendation in the
// learning window. The chains below also use it as the NO answer of every position.
const QString LongBareObject = u"wooden rocking chair from the house of my grandmother Maud"_s;

// Builds knowledge file text with three lines a position: question, YES answer, NO answer. Each
// YES answer links to the next position and the last holds lastObject, so answering yes all the
// way ends in that guess. With count 2 the lines are question 0, a link to 2, the bare object,
// question 1, lastObject, the bare object.
QByteArray chainOfLongQuestions(int count, const QString& lastObject)
{
    QStringList lines;
    for (int p = 1; p <= count; ++p) {
        // Positions count from 1 and the list of questions from 0. The remainder starts the list
        // over when there are more positions than long questions, up to the thousand that one test
        // asks for.
        lines << LongQuestions[(p - 1) % LongQuestions.size()];
        lines << (p < count ? MakeLink(qint16(p + 1)) : lastObject);
        lines << LongBareObject;
    }
    return crlfLines(lines);
}

} // namespace

// Each test drives real windows and leaves two kinds of findings: check() looks at a window the
// moment it is called, while CheckingUi gathers the problems of the boxes shown in between, which
// cleanup() reports. Tests put the answers and replies into ui before the click or key that brings
// up the box, because the box is answered while that event is still being handled.
class tst_TextFit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startWindowAndItsBoxes();
    void ladderFullOfLongPrompts();
    void noteAfterANotSureReturn_data();
    void noteAfterANotSureReturn();
    void everyPromptOfTheShippedKnowledge();
    void gameMenuOpenedByItsAccessKey();
    void helpMenuAndItsBoxes();
    void learningWindowAndItsBoxes();
    void boxesOfFailures();
    void boxesOfFilesThatCannotBeUsed();
    void promptsTooLongForTheirRowAreShrunkThenCutShort();
    void editorAndItsBoxes();
    void inputBoxesAtTheLastOfAThousandPositions();
    void listWindowOfLongEntries();
    void treeWindowOfLongTexts();
    void guideWindowAndItsFindBar();

private:
    // Returns null when a window does not appear in time, so callers verify or check the result
    // before they use it.
    QWidget* startGame(const QByteArray& knowledge);
    void check(QWidget* window, const QString& when);

    // The three are declared in the order in which they are made. The windows work on the very m
    // and ui held here, so a test can change the tables while a window is open and the window acts
    // on the new values.
    std::unique_ptr<TestDir> dir;
    std::unique_ptr<Module1> m;
    std::unique_ptr<CheckingUi> ui;
};

// Runs once, before the first test. The log line tells which families really stand in for the
// designed fonts and at what scale, without which a clipped text reported from another machine is
// hard to explain.
void tst_TextFit::initTestCase()
{
    const QFont font(u"MS Sans Serif"_s);
    qInfo("fonts: \"MS Sans Serif\" is shown in %s, \"Arial\" in %s; %g dpi, scale %g",
          qPrintable(QFontInfo(font).family()), qPrintable(QFontInfo(QFont(u"Arial"_s)).family()),
          QGuiApplication::primaryScreen()->logicalDotsPerInch(),
          QGuiApplication::primaryScreen()->devicePixelRatio());
}

void tst_TextFit::init()
{
    // The old folder has to go before the new one is made. A plain assignment would construct the
    // second TestDir first and destroy the first one after it.
    dir.reset();
    dir = std::make_unique<TestDir>();
    m = std::make_unique<Module1>();
    ui = std::make_unique<CheckingUi>();
}

void tst_TextFit::cleanup()
{
    // Leftover windows are dealt with while the tables and the box service they use still exist;
    // the three resets come after that.
    const QStringList left = takeLeftoverWindows();
    // Copied out because the list goes away with ui. The two verifications stand last since a
    // failing one returns at once and would skip the resets, leaving this test's state to the next
    // one.
    const QStringList problems = ui->problems;
    ui.reset();
    m.reset();
    dir.reset();
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    QVERIFY2(left.isEmpty(), qPrintable(u"windows left open: "_s + left.join(u", "_s)));
}

// A failure here is recorded and ends check() only, not the test that called it. The text in when
// is therefore what tells the reader of the log which state of the window was clipped.
void tst_TextFit::check(QWidget* window, const QString& when)
{
    QVERIFY2(window, qPrintable(when));
    const QStringList problems = clippedTexts(window);
    QVERIFY2(problems.isEmpty(), qPrintable(when + u":\n"_s + problems.join(u'\n')));
}

// Takes the same way into the game as a player does: the file is put in the folder, the start
// window opens and its button is clicked. The boxes on that way add their titles to ui->titles,
// which is why later tests compare the last titles or count from a saved size.
QWidget* tst_TextFit::startGame(const QByteArray& knowledge)
{
    dir->write(KnowledgeFileName, knowledge);
    auto* start = WindowFlow::startWindow(*m, *ui);
    start->show();
    if (!QTest::qWaitForWindowExposed(start))
        return nullptr;
    QTest::mouseClick(start->findChild<QPushButton*>(u"Command1"_s), Qt::LeftButton);
    QWidget* game = nullptr;
    // The condition stores the window it finds in game, so that one wait both looks for it and
    // keeps it. The second wait is needed because a window can exist before it is on the screen,
    // and texts are to be measured as shown.
    if (!QTest::qWaitFor([&] { return (game = openWindow(u"frmMain2"_s)) != nullptr; }) ||
        !QTest::qWaitForWindowExposed(game))
        return nullptr;
    return game;
}

void tst_TextFit::startWindowAndItsBoxes()
{
    // The first start with no knowledge file: the welcome, then the missing file.
    auto* start = WindowFlow::startWindow(*m, *ui);
    start->show();
    QVERIFY(QTest::qWaitForWindowExposed(start));
    check(start, u"the start window"_s);
    QTest::mouseClick(start->findChild<QPushButton*>(u"Command1"_s), Qt::LeftButton);
    // The whole list is compared, so an additional box or a different order fails as well. This
    // works here because ui is new and nothing was shown before.
    QCOMPARE(ui->titles, QStringList({u"Welcome"_s, u"Critical stop"_s}));

    // With a file: the introduction, then the game window.
    QWidget* game = startGame("Is it alive\r\na cow\r\na rock\r\n"_ba);
    check(game, u"the game window"_s);
    QCOMPARE(ui->titles.last(), u"Askalot"_s);
    game->close();
}

void tst_TextFit::ladderFullOfLongPrompts()
{
    // 21 long questions, then the guess of a long object on row 22: every row is checked in
    // bold while it is the current one and in regular type afterwards.
    QWidget* game = startGame(chainOfLongQuestions(21, LongObject));
    QVERIFY(game);
    // The check comes before the key: pass 1 looks at row 1 and then answers it, which fills row
    // 2. The 21st yes follows the last position's YES answer, an object and not a link, so row 22
    // holds the guess.
    for (int reply = 1; reply <= 21; ++reply) {
        check(game, u"the ladder at row %1"_s.arg(reply));
        QTest::keyClick(game, Qt::Key_Y);
    }
    check(game, u"the ladder with the guess on row 22"_s);
    QCOMPARE(game->findChild<QLabel*>(u"Label122"_s)->text(), u"Is it "_s + LongObject + u"? "_s);
    // A yes to the guess ends the game with a box, and its answer must be waiting before the key
    // is pressed.
    ui->answers = {Answer::Ok};
    QTest::keyClick(game, Qt::Key_Y);
    QCOMPARE(ui->titles.last(), u"Narf"_s);
    game->close();
}

void tst_TextFit::noteAfterANotSureReturn_data()
{
    QTest::addColumn<bool>("keepGuessing");
    QTest::newRow("not sure") << false;
    QTest::newRow("keep guessing") << true;
}

// The keys are D, Y, N or Y, Y, N. In the first case the note goes back to the question answered
// "not sure", LongQuestions[0]. In the second it names the question just before the failed guess,
// LongQuestions[1].
void tst_TextFit::noteAfterANotSureReturn()
{
    // "Not sure" on a long question, or a long question the player answered while the game
    // keeps guessing, then a No to the guess: the note below the ladder names the long question
    // whole.
    QFETCH(bool, keepGuessing);
    QWidget* game = startGame(chainOfLongQuestions(2, LongObject));
    QVERIFY(game);
    if (keepGuessing)
        game->findChild<QAction*>(u"mnuKeepGuessing"_s)->trigger();
    QTest::keyClick(game, keepGuessing ? Qt::Key_Y : Qt::Key_D);
    QTest::keyClick(game, Qt::Key_Y);
    QTest::keyClick(game, Qt::Key_N);
    auto* note = game->findChild<QLabel*>(u"note"_s);
    QVERIFY(note->text().contains(LongQuestions[keepGuessing ? 1 : 0]));
    check(game, u"the game window with a note"_s);
    game->close();
}

// Puts each text the shipped file can bring to a row into one label of the game window, instead of
// playing every path to it. Questions go through QuestionCaption and guesses get the same words
// around them as in the ladder test, the space at the end included.
void tst_TextFit::everyPromptOfTheShippedKnowledge()
{
    QFile shipped(QStringLiteral(ASKALOT_SHIPPED_KNOWLEDGE));
    QVERIFY(shipped.open(QIODevice::ReadOnly));
    dir->write(KnowledgeFileName, shipped.readAll());
    QVERIFY(LoadKnowledgeFile(*m).ok());

    QStringList prompts;
    QStringList questions;
    for (int p = 1; p <= m->PositionCount; ++p) {
        prompts << QuestionCaption(m->QuestionText[p]);
        questions << prompts.last();
        for (const QString& answer : {m->YesAnswer[p], m->NoAnswer[p]}) {
            // A link is a way to another position and is not shown to the player as a guess, so
            // only real objects become prompts.
            if (!IsLink(answer))
                prompts << u"Is it "_s + answer + u"? "_s;
        }
    }

    auto* game = WindowFlow::gameWindow(*m, *ui);
    game->show();
    QVERIFY(QTest::qWaitForWindowExposed(game));
    auto* label = game->findChild<QLabel*>(u"Label11"_s);
    for (const QString& prompt : std::as_const(prompts)) {
        // Bold is tried first because it is usually the wider of the two. The font is set again on
        // each pass, since check() has to see the label exactly as it would stand in the ladder.
        for (bool bold : {true, false}) {
            QFont font = label->font();
            font.setBold(bold);
            label->setFont(font);
            label->setText(prompt);
            check(game, prompt);
        }
    }
    // A question answered "not sure" stands in italics, never in bold.
    QFont italic = label->font();
    italic.setBold(false);
    italic.setItalic(true);
    label->setFont(italic);
    // Guesses are left out here: italics are for questions, and a guess does not get them.
    for (const QString& question : std::as_const(questions)) {
        label->setText(question);
        check(game, question + u" (in italics)"_s);
    }
    game->close();
}

void tst_TextFit::gameMenuOpenedByItsAccessKey()
{
    QWidget* game = startGame("Is it alive\r\na cow\r\na rock\r\n"_ba);
    QVERIFY(game);
    // A key with Alt is meant for the active window, so the test waits for that before it sends
    // one.
    QVERIFY(QTest::qWaitForWindowActive(game));
    QTest::keyClick(game, Qt::Key_M, Qt::AltModifier);
    auto* menu = game->findChild<QMenu*>(u"mnuNarf"_s);
    QTRY_VERIFY(menu->isVisible());
    check(menu, u"the game menu"_s);
    QTest::keyClick(menu, Qt::Key_Escape);
    QTRY_VERIFY(!menu->isVisible());

    // A lesson of the longest texts, and the box that asks whether to take it back.
    m->CurrentPosition = 1;
    m->LastBranch = -1;
    // The lesson goes straight into the tables of the running game, without the learning window.
    // That is enough for the menu to offer taking it back, so it is opened and measured a second
    // time.
    QVERIFY(std::holds_alternative<Learning::Lesson>(
        Learning::insertPosition(*m, LongQuestions[3], LongObject, true)));
    QTest::keyClick(game, Qt::Key_M, Qt::AltModifier);
    QTRY_VERIFY(menu->isVisible());
    check(menu, u"the game menu with a lesson to take back"_s);
    QTest::keyClick(menu, Qt::Key_Escape);
    QTRY_VERIFY(!menu->isVisible());
    // No leaves the lesson in place. The test is after the box and its long texts, not the
    // undoing.
    ui->answers = {Answer::No};
    QTest::keyClick(game, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(ui->titles.last(), u"Undo last lesson"_s);
    game->close();
}

void tst_TextFit::helpMenuAndItsBoxes()
{
    QWidget* game = startGame("Is it alive\r\na cow\r\na rock\r\n"_ba);
    QVERIFY(game);
    QVERIFY(QTest::qWaitForWindowActive(game));
    QTest::keyClick(game, Qt::Key_H, Qt::AltModifier);
    auto* menu = game->findChild<QMenu*>(u"mnuHelp"_s);
    QTRY_VERIFY(menu->isVisible());
    check(menu, u"the help menu"_s);
    QTest::keyClick(menu, Qt::Key_Escape);
    QTRY_VERIFY(!menu->isVisible());

    // The About box, and the box for a guide that is not where the program looks.
    qputenv("ASKALOT_DATA_DIR",
            dir->filePath(u"a folder with a long name where no guide is"_s).toLocal8Bit());
    game->findChild<QAction*>(u"mnuAbout"_s)->trigger();
    game->findChild<QAction*>(u"mnuGuide"_s)->trigger();
    qunsetenv("ASKALOT_DATA_DIR");
    // Starting the game has shown boxes already, so the last two titles are the ones that belong
    // to About and the guide.
    QCOMPARE(ui->titles.mid(ui->titles.size() - 2),
             (QStringList{u"About Askalot"_s, u"Askalot"_s}));
    game->close();
}

// Sets up by hand what a lost game leaves behind: the guess that failed is the YES answer of
// position 1, so PendingAnswer repeats it and LastBranch is 1. The learning window can then be
// opened without playing.
void tst_TextFit::learningWindowAndItsBoxes()
{
    m->PositionCount = 1;
    m->QuestionText[1] = LongQuestions[0];
    m->YesAnswer[1] = LongObject;
    m->NoAnswer[1] = u"a rock"_s;
    m->CurrentPosition = 1;
    m->LastBranch = 1;
    m->PendingAnswer = LongObject;

    auto* learning = WindowFlow::learningWindow(*m, *ui);
    learning->show();
    QVERIFY(QTest::qWaitForWindowActive(learning));
    check(learning, u"the learning window as it opens"_s);

    // A long object without an article brings the recommendation; the distinguishing prompt
    // then names two long objects.
    auto* object = learning->findChild<QLineEdit*>(u"Text1"_s);
    auto* question = learning->findChild<QLineEdit*>(u"Text2"_s);
    QTest::keyClicks(object, LongBareObject);
    ui->answers = {Answer::No};
    // Leaving the field is what sets off the look at the entry. No keeps the object without its
    // article, so the prompt below has the long bare text to show.
    QTest::keyClick(object, Qt::Key_Tab);
    QCOMPARE(ui->titles.last(), u"Change entry"_s);
    check(learning, u"the learning window naming two long objects"_s);

    // Both phrasings of the confirmation, with the longest texts; Cancel keeps the window.
    for (const QString& typed : {LongQuestions[1], LongQuestions[2]}) {
        // keyClicks adds to what is in the field. Without the clearing, the second question would
        // be typed behind the first.
        question->clear();
        QTest::keyClicks(question, typed);
        check(learning, u"the learning window with a long question"_s);
        ui->answers = {Answer::Cancel};
        QTest::mouseClick(learning->findChild<QPushButton*>(u"Command1"_s), Qt::LeftButton);
        QCOMPARE(ui->titles.last(), u"Add - Step 2"_s);
    }

    // The long object known on the other side of the long question the player answered yes.
    m->NoAnswer[1] = LongBareObject;
    // This stands for a game with one reply given: row 1 was answered yes and row 2 is the current
    // one. The object in Text1 is now also the NO answer of position 1, which contradicts that yes
    // and brings the "Known object" box.
    m->PageBase = 1;
    m->CurrentRow = 2;
    m->YesReplies[1] = true;
    ui->answers = {Answer::No};
    QTest::mouseClick(learning->findChild<QPushButton*>(u"Command1"_s), Qt::LeftButton);
    QCOMPARE(ui->titles.last(), u"Known object"_s);

    // A character the knowledge file cannot hold is refused where it is typed.
    ui->answers = {Answer::Ok};
    // The event carries the character as its text, as an input method would deliver it, because no
    // key stands for it.
    QTest::sendKeyEvent(QTest::Click, question, Qt::Key_unknown, u"\u2603"_s, Qt::NoModifier);
    QCOMPARE(ui->titles.last(), u"Try again"_s);
    learning->close();
}

// The YES answer *1 leads position 1 back to itself, so every yes asks the same question again and
// uses up one more reply. The loop ends as soon as a new box appears, and at the latest after
// MaxReplies keys.
void tst_TextFit::boxesOfFailures()
{
    // A game that runs past its last reply without a guess.
    QWidget* game = startGame("Is it alive\r\n*1\r\na rock\r\n"_ba);
    QVERIFY(game);
    const qsizetype shown = ui->titles.size();
    for (int reply = 1; reply <= Module1::MaxReplies && ui->titles.size() == shown; ++reply)
        QTest::keyClick(game, Qt::Key_Y);
    QCOMPARE(ui->titles.size(), shown + 1);
    QCOMPARE(ui->titles.last(), u"Askalot"_s);
    game->close();
    QTRY_VERIFY(!openWindow(u"frmMain2"_s));

    // Full tables.
    m->PositionCount = Module1::MaxPositions;
    m->CurrentPosition = 1;
    m->LastBranch = 1;
    m->PendingAnswer = u"a cow"_s;
    auto* learning = WindowFlow::learningWindow(*m, *ui);
    learning->show();
    QVERIFY(QTest::qWaitForWindowActive(learning));
    QTest::keyClicks(learning->findChild<QLineEdit*>(u"Text1"_s), u"a horse"_s);
    QTest::keyClicks(learning->findChild<QLineEdit*>(u"Text2"_s), u"Does it neigh"_s);
    QTest::mouseClick(learning->findChild<QPushButton*>(u"Command1"_s), Qt::LeftButton);
    QCOMPARE(ui->titles.last(), u"Askalot"_s);

    // A save that fails.
    ReadOnlyFolder folder(dir->filePath(u"locked"_s),
                          {{KnowledgeFileName, "Is it alive\r\na cow\r\na rock\r\n"_ba}});
    // Some users, root for one, can write in spite of the folder's permissions. The save would
    // then succeed, so this part is left out with a line in the log instead of failing.
    if (folder.isReadOnly()) {
        // The knowledge file is found through the working folder, so moving there makes the locked
        // copy the one that is loaded and saved. Loading it also brings the count back from full
        // to one position, so the lesson has room again and gets as far as the save.
        QVERIFY(QDir::setCurrent(dir->filePath(u"locked"_s)));
        QVERIFY(LoadKnowledgeFile(*m).ok()); // the file this run knows, so that it is unchanged
        // Yes confirms the lesson and Ok closes the box about the failure. The window goes on to
        // the game even though the save failed, and the game is then closed here.
        ui->answers = {Answer::Yes, Answer::Ok};
        QTest::mouseClick(learning->findChild<QPushButton*>(u"Command1"_s), Qt::LeftButton);
        QCOMPARE(ui->titles.last(), SaveFailedTitle);
        QVERIFY(QDir::setCurrent(dir->path()));
        QTRY_VERIFY(openWindow(u"frmMain2"_s));
        openWindow(u"frmMain2"_s)->close();
    } else {
        qInfo("the failed save is not shown here: %s", qPrintable(folder.whyNot()));
        learning->close();
    }
}

void tst_TextFit::boxesOfFilesThatCannotBeUsed()
{
    // A settings file that is a folder, then a knowledge file that is one.
    QVERIFY(QDir().mkpath(dir->settingsFile()));
    QVERIFY(QDir(dir->path()).mkdir(KnowledgeFileName));
    auto* start = WindowFlow::startWindow(*m, *ui);
    start->show();
    QVERIFY(QTest::qWaitForWindowExposed(start));
    QTest::mouseClick(start->findChild<QPushButton*>(u"Command1"_s), Qt::LeftButton);
    QCOMPARE(ui->titles, QStringList({u"Welcome"_s, u"Askalot"_s, u"Critical stop"_s}));
    QTRY_VERIFY(!openWindow(u"frmStart"_s));
    // The name has to be free again, because startGame writes an ordinary file there.
    QVERIFY(QDir(dir->path()).rmdir(KnowledgeFileName));

    // The file changed under the editor, as it closes.
    QWidget* game = startGame("Is it alive\r\na cow\r\na rock\r\n"_ba);
    QVERIFY(game);
    // The game has loaded the version with "a rock" by now. This later write makes the file differ
    // from what the run last read, which the editor finds out when it saves on closing.
    dir->write(KnowledgeFileName, "Is it alive\r\na cow\r\na stone\r\n"_ba);
    auto* editor = new frmView(*m, *ui);
    editor->show();
    QVERIFY(QTest::qWaitForWindowActive(editor));
    ui->answers = {Answer::No};
    editor->close();
    QCOMPARE(ui->titles.last(), u"File changed"_s);
    game->close();

    // A second copy in the folder, with nobody to answer it.
    KnowledgeFolderLock held(dir->path());
    QCOMPARE(held.take(), KnowledgeFolderLock::Outcome::Taken);
    SingleCopy second(dir->path());
    QCOMPARE(second.claim(*ui), SingleCopy::Claim::Refused);
    QCOMPARE(ui->titles.last(), u"Askalot"_s);

    // A lock file that cannot serve: the player is asked whether a copy runs.
    held.release();
    QVERIFY(QDir(dir->path()).mkdir(KnowledgeFolderLock::LockFileName));
    const qsizetype shown = ui->titles.size();
    // Yes means that another copy is running, hence the refusal. The count below makes sure that
    // the player was asked exactly once.
    ui->answers = {Answer::Yes};
    SingleCopy third(dir->path());
    QCOMPARE(third.claim(*ui), SingleCopy::Claim::Refused);
    QCOMPARE(ui->titles.size(), shown + 1);

    // The longest texts of the failures that no fixture here can bring about.
    SaveResult unsynced;
    unsynced.outcome = SaveResult::NotYetSafe;
    unsynced.error = u"the disk reported an error while writing."_s;
    SaveResult failed;
    failed.error = u"your share of the disk (your quota) is used up."_s;
    LoadResult longLine;
    longLine.status = LoadResult::LineTooLong;
    longLine.longLine = 2999;
    FileCheck unreadable;
    unreadable.change = FileCheck::Unreadable;
    unreadable.detail = u"it is on a network drive that no longer has it."_s;
    for (const QString& text : {unsynced.message(), failed.message(true), failed.message(false),
                                failed.undoMessage(), longLine.message(), unreadable.question()})
        ui->messageBox(nullptr, text, UiServices::Buttons::Ok, UiServices::Icon::Exclamation,
                       SaveFailedTitle);
    ui->messageBox(nullptr, unsynced.message(), UiServices::Buttons::Ok,
                   UiServices::Icon::Exclamation, unsynced.title());

    // The player's folder that cannot be made or seeded, and one whose name is not text.
    const qsizetype before = ui->titles.size();
    // An empty file stands where the path needs a folder, so the folder "in the way/askalot"
    // cannot be made.
    dir->write(u"in the way"_s, QByteArray());
    QVERIFY(
        !StartFolder::prepare(*ui, QFile::encodeName(dir->filePath(u"in the way/askalot"_s)), {}));
    // Here the folder can be made, but the knowledge file to copy into it does not exist.
    QVERIFY(!StartFolder::prepare(*ui, QFile::encodeName(dir->filePath(u"a folder to seed"_s)),
                                  QFile::encodeName(dir->filePath(u"no knowledge file.lst"_s))));
    // The name is put together as bytes: neither 0xE9 before a hyphen nor 0xFF is valid in UTF-8,
    // so a QString could not carry it unchanged. For the same reason the folder is made, entered
    // and removed with the system's own calls.
    const QByteArray notText = QFile::encodeName(dir->path()) + "/caf\xe9-\xff";
    QVERIFY(::mkdir(notText.constData(), 0700) == 0);
    QVERIFY(::chdir(notText.constData()) == 0);
    QVERIFY(!StartFolder::checkWorkingFolder(*ui));
    // The test goes back to its own folder before the odd one is removed, so that the process is
    // not left in a working folder that no longer exists.
    QVERIFY(QDir::setCurrent(dir->path()));
    QVERIFY(::rmdir(notText.constData()) == 0);
    // Three failures, one box each: the folder that cannot be made, the missing file to copy, and
    // the name that is not text.
    QCOMPARE(ui->titles.size(), before + 3);
}

// Follows one FittingLabel through its three states: the designed size, a smaller size, and cut
// short. text() and font() keep what was set throughout, and shownFont(), isElided() and the tool
// tip tell what is really drawn.
void tst_TextFit::promptsTooLongForTheirRowAreShrunkThenCutShort()
{
    m->PositionCount = 1;
    m->QuestionText[1] = u"Is it alive"_s;
    auto* game = WindowFlow::gameWindow(*m, *ui);
    game->show();
    QVERIFY(QTest::qWaitForWindowExposed(game));
    auto* label = game->findChild<FittingLabel*>(u"Label11"_s);
    QVERIFY(label);
    const QFont designed = label->font();
    QCOMPARE(label->shownFont(), designed);

    // Wider than the row in the design size, but not by much: drawn smaller, whole.
    const QString wide =
        u"Is it WORN OVER THE HEAD AND SHOULDERS WHEN IT IS MUCH TOO COLD OUTSIDE?"_s;
    label->setText(wide);
    // Makes sure that the sample is too wide with this machine's fonts. Otherwise the label would
    // have no reason to shrink and the next line would fail for a misleading cause.
    QVERIFY(QFontMetrics(designed).horizontalAdvance(wide) > label->width());
    QVERIFY(label->shownFont().pointSizeF() < designed.pointSizeF());
    QVERIFY(!label->isElided());
    check(game, u"a wide prompt"_s);
    QCOMPARE(label->text(), wide);
    QCOMPARE(label->font(), designed);

    // Far too wide even in the smallest size: cut short, and whole in the tool tip.
    const QString huge = QString(MaxQuestionLength, u'W');
    label->setText(huge);
    QVERIFY(label->isElided());
    // repaint() draws at once, without waiting for the event loop, so the tool tip can be compared
    // on the next line.
    label->repaint();
    QCOMPARE(label->toolTip(), huge);
    QCOMPARE(label->text(), huge);

    // Going back to a short text must undo everything: a tool tip left from the long one would
    // show the wrong prompt.
    label->setText(u"Is it alive?"_s);
    QVERIFY(!label->isElided());
    label->repaint();
    QVERIFY(label->toolTip().isEmpty());
    game->close();
}

void tst_TextFit::editorAndItsBoxes()
{
    // Three long positions linked in a chain, and a fourth that nothing leads to.
    dir->write(KnowledgeFileName, chainOfLongQuestions(3, LongObject) +
                                      crlfLines({LongQuestions[3], LongObject, u"DELETED"_s}));
    QVERIFY(LoadKnowledgeFile(*m).ok());

    auto* editor = new frmView(*m, *ui);
    editor->show();
    QVERIFY(QTest::qWaitForWindowActive(editor));
    check(editor, u"the editor at position 1"_s);
    auto* up = editor->findChild<QPushButton*>(u"Command7"_s);
    // Each click goes one position up, so two of them lead from 1 to 3. A third one further down
    // reaches position 4.
    QTest::mouseClick(up, Qt::LeftButton);
    QTest::mouseClick(up, Qt::LeftButton);
    check(editor, u"the editor at position 3"_s);

    // Editing the question: the input box with its default, a reply too long, then Cancel.
    ui->replies = {QString(MaxQuestionLength + 1, u'x'), QString()};
    ui->answers = {Answer::Ok};
    QTest::mouseClick(editor->findChild<QPushButton*>(u"Command4"_s), Qt::LeftButton);
    QCOMPARE(ui->titles, QStringList({u"Edit question number 3"_s, u"Try again"_s,
                                      u"Edit question number 3"_s}));

    // The answer's two-line prompt, and a position out of range.
    ui->replies = {QString()};
    QTest::mouseClick(editor->findChild<QPushButton*>(u"Command5"_s), Qt::LeftButton);
    // The file has four positions, so 7 is out of range. The list below starts at index 3 to pass
    // over the titles of the question's editing.
    ui->replies = {u"7"_s};
    ui->answers = {Answer::Ok};
    QTest::mouseClick(editor->findChild<QPushButton*>(u"Command9"_s), Qt::LeftButton);
    QCOMPARE(ui->titles.mid(3), QStringList({u"Edit YES answer, number 3"_s,
                                             u"New position number"_s, u"Try again"_s}));

    QTest::mouseClick(up, Qt::LeftButton);
    // The links in the file run from 1 to 2 and from 2 to 3. None leads to 4, so the button has no
    // position to go back to and says so in its longest text.
    QCOMPARE(editor->findChild<QPushButton*>(u"Command12"_s)->text(),
             u"Cannot go back - no position found"_s);
    check(editor, u"the editor at a position nothing leads to"_s);
    editor->close();
}

void tst_TextFit::inputBoxesAtTheLastOfAThousandPositions()
{
    // The longest titles: the highest position number there can be.
    dir->write(KnowledgeFileName, chainOfLongQuestions(Module1::MaxPositions, LongObject));
    QVERIFY(LoadKnowledgeFile(*m).ok());
    auto* editor = new frmView(*m, *ui);
    editor->show();
    QVERIFY(QTest::qWaitForWindowActive(editor));
    // The replies are used up in the order of the buttons: Command9 takes the number and moves to
    // position 1000, then each of the three edit boxes is cancelled. Command9 has to come first
    // for the titles to carry the four-digit number.
    ui->replies = {QString::number(Module1::MaxPositions), QString(), QString(), QString()};
    for (const char* button : {"Command9", "Command4", "Command5", "Command6"})
        QTest::mouseClick(editor->findChild<QPushButton*>(QString::fromLatin1(button)),
                          Qt::LeftButton);
    QCOMPARE(ui->titles,
             QStringList({u"New position number"_s, u"Edit question number 1000"_s,
                          u"Edit YES answer, number 1000"_s, u"Edit NO answer, number 1000"_s}));
    editor->close();
}

void tst_TextFit::listWindowOfLongEntries()
{
    QFile shipped(QStringLiteral(ASKALOT_SHIPPED_KNOWLEDGE));
    QVERIFY(shipped.open(QIODevice::ReadOnly));
    // The long positions are added behind the shipped ones, which relies on the shipped file
    // ending with a line break. Their links still say 2 and 3 and so point into the shipped part;
    // for a list of texts that makes no difference.
    dir->write(KnowledgeFileName, shipped.readAll() + chainOfLongQuestions(3, LongObject));
    QVERIFY(LoadKnowledgeFile(*m).ok());

    auto* list = new Form1(*m);
    list->show();
    QVERIFY(QTest::qWaitForWindowActive(list));
    check(list, u"the list of questions"_s);
    QTest::mouseClick(list->findChild<QRadioButton*>(u"Option2"_s), Qt::LeftButton);
    check(list, u"the list of objects"_s);
    list->close();
}

void tst_TextFit::treeWindowOfLongTexts()
{
    QFile shipped(QStringLiteral(ASKALOT_SHIPPED_KNOWLEDGE));
    QVERIFY(shipped.open(QIODevice::ReadOnly));
    dir->write(KnowledgeFileName, shipped.readAll() + chainOfLongQuestions(3, LongObject));
    QVERIFY(LoadKnowledgeFile(*m).ok());
    // A broken link and a position reached twice make the figures line its longest.
    m->NoAnswer[m->PositionCount] = u"*1001"_s;
    m->YesAnswer[m->PositionCount - 1] = u"*1"_s;

    auto* tree = WindowFlow::treeWindow(*m, *ui);
    tree->show();
    QVERIFY(QTest::qWaitForWindowActive(tree));
    check(tree, u"the tree window"_s);
    auto* search = tree->findChild<QLineEdit*>(u"searchField"_s);
    QTest::keyClicks(search, u"a c"_s);
    QTest::keyClick(search, Qt::Key_Return);
    check(tree, u"the tree window with a search"_s);
    tree->close();
}

void tst_TextFit::guideWindowAndItsFindBar()
{
    dir->write(u"guide.html"_s, "<html><body><h1>Askalot</h1><p>Think of an object.</p>"_ba);
    // The window deletes itself once closed, and the QPointer turns null when that has happened.
    // The test waits for this at the end, before cleanup looks for windows left open.
    QPointer<QWidget> guide(GuideWindow::create(dir->filePath(u"guide.html"_s), *ui));
    guide->show();
    QVERIFY(QTest::qWaitForWindowActive(guide));
    check(guide, u"the guide"_s);
    QTest::keyClick(guide, Qt::Key_F, Qt::ControlModifier);
    auto* field = guide->findChild<QLineEdit*>(u"FindText"_s);
    // The find bar takes the focus a moment after the keys are pressed, so the test waits for it
    // before typing.
    QTRY_VERIFY(field->hasFocus());
    // A text that is not in the page brings up the "Not found" status, so the bar is measured with
    // both its field and its message filled.
    QTest::keyClicks(field, u"a text the guide does not hold"_s);
    QCOMPARE(guide->findChild<QLabel*>(u"FindStatus"_s)->text(), u"Not found"_s);
    check(guide, u"the guide with its find bar"_s);
    guide->close();
    QTRY_VERIFY(!guide);
}

QTEST_MAIN(tst_TextFit)
#include "tst_textfit.moc"
