// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "app/WindowFlow.h"
#include "game/frmMain2.h"
#include "kb/KnowledgeFile.h"
#include "kb/Module1.h"
#include "learn/frmAdd.h"
#include "learn/Learning.h"
#include "support/PlayerKeys.h"
#include "support/ReadOnlyFolder.h"
#include "support/SaveTexts.h"
#include "support/ScriptedUi.h"
#include "support/Skips.h"
#include "support/TestDir.h"
#include "support/TopLevelWindows.h"
#include "support/WindowFixture.h"
#include "ui/Design.h"
#include "ui/KnowledgeSave.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using Answer = UiServices::Answer;
using Buttons = UiServices::Buttons;
using Icon = UiServices::Icon;

namespace {

// A knowledge file is a run of records of three CRLF lines: question, yes answer, no answer. This
// one holds position 1 alone, with "a dog" on the yes side and "a car" on the no side. An answer
// such as "*2" is a link to position 2 instead of an object.
const QByteArray AnimalFile = "Is it an animal\r\na dog\r\na car\r\n"_ba;
// Opens the "Add - Step 2" box when the object could be put in place of "it" in the question. The
// other wording of that box, which names the object in a sentence of its own, is in
// cancelChangesNothingButTheQuestionMark.
const QString Following = u"Please answer the following question:\r\n\r\n"_s;
// The number is written out in the text, so it has to change together with Module1::MaxPositions.
const QString FullMemory = u"The game's memory is full: it holds 1000 positions, the most it "
                           "can, so it cannot learn this object.\r\nThe knowledge file is "
                           "unchanged."_s;
// Not alive: plugged in (can you carry it? a radio, a fridge) or not (a guitar).
const QByteArray GuitarFile = "Is it alive\r\na dog\r\n*2\r\n"
                              "Do you plug it in or put batteries in it\r\n*3\r\na guitar\r\n"
                              "Can you carry it\r\na radio\r\na fridge\r\n"_ba;

} // namespace

// Plays the part of the player in the learning window, with key and mouse events sent to its
// widgets. The fixture base supplies the tables m, the scripted message boxes ui and the test
// folder dir. A test first queues the boxes it expects, each with the answer to give, then does
// what raises them, and then checks the script with VERIFY_SCRIPT. What was learnt is checked in
// two places, the tables in memory and the bytes of the file, because the two may differ after a
// refused or failed save.
class tst_frmAdd : public QObject, private WindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensInItsFirstState();
    void objectEnablesTheQuestionAndQuestionEnablesAdd();
    void emptyingTheObjectKeepsTheQuestionAndAdd();
    void leavingTheObjectBoxTrimsAndChecksItsForm_data();
    void leavingTheObjectBoxTrimsAndChecksItsForm();
    void recommendationComesBackEachTimeTheBoxIsLeft();
    void leavingTheQuestionBoxTrimsIt_data();
    void leavingTheQuestionBoxTrimsIt();
    void boxesHoldNoMoreThanTheirLimits();
    void unstorableCharactersAreRefusedWhereTyped_data();
    void unstorableCharactersAreRefusedWhereTyped();
    void objectThatWouldBeALinkIsRefused();
    void guessReachedOutsideTheFileTeachesNothing();
    void exitEndsTheProgramAndKeepsTheFile_data();
    void exitEndsTheProgramAndKeepsTheFile();
    void addLearnsTheCatThatPurrs();
    void enterOnAddPressesIt();
    void addTrimsTheQuestionItWasClickedFrom();
    void answerNoPutsTheNewObjectOnTheNoSide();
    void cancelChangesNothingButTheQuestionMark();
    void fullMemoryKeepsTheWindowOpen();
    void fullMemoryPointsToTheUndo();
    void knownObjectIsToldBeforeStepTwo_data();
    void knownObjectIsToldBeforeStepTwo();
    void failedSaveIsToldAndTheGameGoesOn();
    void lessonOverAFileAnotherProgramChangedAsksFirst_data();
    void lessonOverAFileAnotherProgramChangedAsksFirst();

private:
    // Not part of init(), because some tests change the tables or the file before the window is
    // made.
    void open();
    void typeObject(const QString& text);
    void typeQuestion(const QString& text);
    void leave(QLineEdit* box);
    // The widgets are found by object name through window, so these helpers need a living window:
    // after open(), or after window has been set directly as in knownObjectIsToldBeforeStepTwo. A
    // renamed widget gives a null pointer here.
    QLineEdit* text1() const { return window->findChild<QLineEdit*>(u"Text1"_s); }
    QLineEdit* text2() const { return window->findChild<QLineEdit*>(u"Text2"_s); }
    QLabel* label(const char* name) const
    {
        return window->findChild<QLabel*>(QString::fromLatin1(name));
    }
    QPushButton* add() const { return window->findChild<QPushButton*>(u"Command1"_s); }
    QPushButton* exitButton() const { return window->findChild<QPushButton*>(u"Command2"_s); }
    QWidget* gameWindow() const;
    frmAdd* learningWindow() const;

    // Turns null when the window is deleted, so QTRY_VERIFY(!window) waits for its destruction and
    // not just for it to be hidden.
    QPointer<frmAdd> window;
};

// Puts the game where it stands after a wrong guess, without playing a round. The tables are
// loaded from the file first, since the position set afterwards refers to a record in them. A
// failed check in init() makes Qt Test skip the test function itself.
void tst_frmAdd::init()
{
    start();
    dir->write(KnowledgeFileName, AnimalFile);
    QVERIFY(LoadKnowledgeFile(*m).ok());
    // The game guessed "a dog" on the yes side of position 1.
    m->CurrentPosition = 1;
    // The no side is -1, as fullMemoryPointsToTheUndo uses it.
    m->LastBranch = 1;
    m->PendingAnswer = u"a dog"_s;
}

void tst_frmAdd::cleanup()
{
    FINISH_FIXTURE(true); // some tests leave a window open on purpose
}

// Waits until the window is active, because hasFocus() is false for a widget in an inactive window
// and the focus checks would fail. A failed QVERIFY returns from this helper alone, and the
// calling test runs on.
void tst_frmAdd::open()
{
    window = WindowFlow::learningWindow(*m, *ui);
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window));
}

// The mouse reason matters: a QLineEdit that gets the focus by Tab selects its text, and typing
// would then replace it. With an empty text this just moves the focus back to the box.
void tst_frmAdd::typeObject(const QString& text)
{
    text1()->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(text1(), text);
}

void tst_frmAdd::typeQuestion(const QString& text)
{
    text2()->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(text2(), text);
}

// Leaves a box by Tab, which is what sets off the trimming and, for the object box, the check of
// the form. Boxes raised by that check must be queued before the call. Where the focus lands
// depends on which widgets are enabled, so the helper checks just that this box has lost it.
void tst_frmAdd::leave(QLineEdit* box)
{
    QVERIFY(box->hasFocus());
    QTest::keyClick(box, Qt::Key_Tab);
    QVERIFY(!box->hasFocus());
}

// Hidden windows are still listed among the top-level widgets until they are deleted, so the
// visibility test is what tells a game window on the screen from one that is on its way out. Gives
// null if there is none.
QWidget* tst_frmAdd::gameWindow() const
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == u"frmMain2"_s && w->isVisible())
            return w;
    }
    return nullptr;
}

// Finds the window by its class, for the test where the game opens it and not open(). The cast
// gives null for other widgets, and hidden learning windows are passed over.
frmAdd* tst_frmAdd::learningWindow() const
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* learning = qobject_cast<frmAdd*>(w); learning && learning->isVisible())
            return learning;
    }
    return nullptr;
}

void tst_frmAdd::opensInItsFirstState()
{
    open();
    QCOMPARE(window->windowTitle(), u"Add item"_s);
    QCOMPARE(window->size(), Design::twipsSize(7050, 3150));
    // Equal limits mean that the player cannot resize the window.
    QCOMPARE(window->minimumSize(), window->maximumSize());

    QCOMPARE(label("Label1")->text(), u"What was the object?"_s);
    QCOMPARE(label("Label4")->text(),
             u"Note: type the object in the form 'a ......' or 'an ........', or make it a "
             "plural.  E.G. 'a cow', 'an umbrella', or 'grass'.  Not: 'cow', or 'umbrella'."_s);
    QVERIFY(label("Label4")->font().bold());
    QCOMPARE(label("Label4")->palette().color(QPalette::WindowText), QColor(Qt::red));
    QVERIFY(label("Label4")->wordWrap());
    QCOMPARE(label("Label2")->text(), u"Please type in a question."_s);
    QVERIFY(!label("Label2")->isEnabled());

    QVERIFY(text1()->text().isEmpty());
    QVERIFY(text1()->hasFocus());
    QCOMPARE(text1()->maxLength(), 60);
    QVERIFY(text2()->text().isEmpty());
    QVERIFY(!text2()->isEnabled());
    QCOMPARE(text2()->maxLength(), 75);
    QCOMPARE(add()->text(), u"Add"_s);
    QVERIFY(!add()->isEnabled());
    QCOMPARE(exitButton()->text(), u"Exit"_s);
    QVERIFY(exitButton()->isEnabled());
    // A default or auto-default button could be pressed by Enter typed in a text box, and that
    // would start a lesson, or end the program, before the player meant it.
    QVERIFY(!add()->isDefault() && !add()->autoDefault());
    QVERIFY(!exitButton()->isDefault() && !exitButton()->autoDefault());

    QCOMPARE(text1()->geometry(), Design::twipsRect(90, 360, 6855, 285));
    QCOMPARE(text2()->geometry(), Design::twipsRect(90, 1890, 6855, 285));
    QCOMPARE(add()->geometry(), Design::twipsRect(2250, 2610, 1095, 375));
    QCOMPARE(exitButton()->geometry(), Design::twipsRect(3420, 2610, 1005, 375));

    // Tab order: object, question, Add, Exit.
    QTest::keyClicks(text1(), u"a cat"_s);
    // Tab passes over disabled widgets. The object has to be typed before the question box can be
    // reached, and the question before "Add" can, so the order is checked with both boxes filled.
    QTest::keyClick(text1(), Qt::Key_Tab);
    QVERIFY(text2()->hasFocus());
    QTest::keyClicks(text2(), u"Does it purr"_s);
    QTest::keyClick(text2(), Qt::Key_Tab);
    QVERIFY(add()->hasFocus());
    QTest::keyClick(add(), Qt::Key_Tab);
    QVERIFY(exitButton()->hasFocus());
    window->close();
}

void tst_frmAdd::objectEnablesTheQuestionAndQuestionEnablesAdd()
{
    open();
    // The label and the question box follow the typing itself; the object box has not been left
    // yet. "a dog" in the label is the PendingAnswer set in init().
    QTest::keyClicks(text1(), u"a cat"_s);
    QVERIFY(label("Label2")->isEnabled());
    QCOMPARE(label("Label2")->text(),
             u"Please type in a question that would distinguish a cat from a dog."_s);
    QVERIFY(text2()->isEnabled());
    QVERIFY(!add()->isEnabled());

    leave(text1());
    QVERIFY(text2()->hasFocus());
    // One character is enough to enable "Add", and deleting it disables the button again, so its
    // state is renewed at each change of the text.
    QTest::keyClicks(text2(), u"D"_s);
    QVERIFY(add()->isEnabled());
    QTest::keyClick(text2(), Qt::Key_Backspace);
    QVERIFY(!add()->isEnabled());

    // Enter does not click "Add".
    QTest::keyClicks(text2(), u"Does it purr"_s);
    QTest::keyClick(text2(), Qt::Key_Return);
    QCOMPARE(ui->shownCount(), 0);
    window->close();
}

void tst_frmAdd::emptyingTheObjectKeepsTheQuestionAndAdd()
{
    open();
    typeObject(u"a cat"_s);
    leave(text1());
    QTest::keyClicks(text2(), u"Does it purr"_s);
    QVERIFY(add()->isEnabled());

    // Types nothing; the call is here to bring the focus back, after which the text is selected
    // and deleted with one key.
    typeObject(QString());
    text1()->selectAll();
    QTest::keyClick(text1(), Qt::Key_Delete);
    QVERIFY(text1()->text().isEmpty());
    // An empty object disables the question box and resets its label but leaves the typed question
    // in place. "Add" goes by the question text, which is still there, so it stays enabled.
    QVERIFY(!text2()->isEnabled());
    QVERIFY(!label("Label2")->isEnabled());
    QCOMPARE(label("Label2")->text(), u"Please type in a question."_s);
    QCOMPARE(text2()->text(), u"Does it purr"_s);
    QVERIFY(add()->isEnabled());
    window->close();
}

// In the rows without a suggestion the accept column has no effect, since no box is shown. "shoes"
// passes without an article while "water" does not, and the article is recognised in capitals as
// well. A suggestion keeps the player's own capitals: "Cat" becomes "a Cat".
void tst_frmAdd::leavingTheObjectBoxTrimsAndChecksItsForm_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("suggestion"); // empty: no box
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QString>("kept");
    QTest::newRow("spaces around an accepted entry")
        << u"  a dog  "_s << QString() << false << u"a dog"_s;
    QTest::newRow("recommendation taken") << u"Cat"_s << u"a Cat"_s << true << u"a Cat"_s;
    QTest::newRow("recommendation refused") << u"water"_s << u"a water"_s << false << u"water"_s;
    QTest::newRow("vowel") << u" elephant"_s << u"an elephant"_s << true << u"an elephant"_s;
    QTest::newRow("plural") << u"shoes"_s << QString() << false << u"shoes"_s;
    QTest::newRow("the") << u"The moon"_s << QString() << false << u"The moon"_s;
    QTest::newRow("capitals") << u"AN OWL"_s << QString() << false << u"AN OWL"_s;
    QTest::newRow("spaces only") << u"    "_s << QString() << false << QString();
}

void tst_frmAdd::leavingTheObjectBoxTrimsAndChecksItsForm()
{
    QFETCH(QString, typed);
    QFETCH(QString, suggestion);
    QFETCH(bool, accept);
    QFETCH(QString, kept);
    open();
    QTest::keyClicks(text1(), typed);
    if (!suggestion.isEmpty()) {
        // The check works on the trimmed text, so the box quotes it that way: for " elephant" it
        // names "elephant" and proposes "an elephant".
        const QString trimmed = Learning::trimSpaces(typed);
        ui->expectMessage(u"Change entry"_s, Learning::recommendationText(trimmed, suggestion),
                          Buttons::YesNo, Icon::Exclamation, accept ? Answer::Yes : Answer::No);
    }
    leave(text1());
    VERIFY_SCRIPT(*ui);
    QCOMPARE(text1()->text(), kept);
    // Spaces alone enabled the question box while they were typed. Trimming leaves nothing, and
    // the window must then return to its state for an empty object.
    if (kept.isEmpty()) {
        QCOMPARE(label("Label2")->text(), u"Please type in a question."_s);
        QVERIFY(!text2()->isEnabled());
    } else {
        QCOMPARE(label("Label2")->text(),
                 u"Please type in a question that would distinguish %1 from a dog."_s.arg(kept));
    }
    window->close();
}

// A refusal is not remembered: "water" kept with No is questioned again the next time the box is
// left, so the same box is queued twice.
void tst_frmAdd::recommendationComesBackEachTimeTheBoxIsLeft()
{
    open();
    QTest::keyClicks(text1(), u"water"_s);
    const QString text = Learning::recommendationText(u"water", u"a water");
    ui->expectMessage(u"Change entry"_s, text, Buttons::YesNo, Icon::Exclamation, Answer::No)
        .expectMessage(u"Change entry"_s, text, Buttons::YesNo, Icon::Exclamation, Answer::No);
    leave(text1());
    text1()->setFocus(Qt::MouseFocusReason);
    leave(text1());
    VERIFY_SCRIPT(*ui);

    // Leaving an empty box does nothing.
    text1()->setFocus(Qt::MouseFocusReason);
    text1()->clear();
    leave(text1());
    // The count is still the two boxes from before, which shows that the third leaving raised
    // none.
    QCOMPARE(ui->shownCount(), 2);
    window->close();
}

// Trimming touches the ends only, so the two spaces inside the question survive. Three spaces
// count as text while they are being typed, and "Add" is disabled again once trimming has emptied
// the box.
void tst_frmAdd::leavingTheQuestionBoxTrimsIt_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<bool>("addEnabled");
    QTest::newRow("spaces around") << u"  Does it  purr?  "_s << u"Does it  purr?"_s << true;
    QTest::newRow("spaces only") << u"   "_s << QString() << false;
}

void tst_frmAdd::leavingTheQuestionBoxTrimsIt()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QFETCH(bool, addEnabled);
    open();
    QTest::keyClicks(text1(), u"a cat"_s);
    leave(text1());
    QTest::keyClicks(text2(), typed);
    // Checked before the box is left, so that the row of spaces shows the button going from
    // enabled to disabled through the trimming.
    QVERIFY(add()->isEnabled());
    leave(text2());
    QCOMPARE(text2()->text(), kept);
    QCOMPARE(add()->isEnabled(), addEnabled);
    window->close();
}

// The limit holds for text set by the program as well as for typing. Accepting "a " and 60
// letters, 62 characters, leaves "a " and 58 letters in the box, while the message still shows the
// whole suggestion.
void tst_frmAdd::boxesHoldNoMoreThanTheirLimits()
{
    open();
    QTest::keyClicks(text1(), QString(65, u'b'));
    QCOMPARE(text1()->text(), QString(60, u'b'));

    // The suggestion would be 62 characters long; the box keeps its first 60.
    ui->expectMessage(
        u"Change entry"_s,
        Learning::recommendationText(QString(60, u'b'), QString(u"a "_s + QString(60, u'b'))),
        Buttons::YesNo, Icon::Exclamation, Answer::Yes);
    leave(text1());
    VERIFY_SCRIPT(*ui);
    QCOMPARE(text1()->text(), u"a "_s + QString(58, u'b'));

    QTest::keyClicks(text2(), QString(80, u'q'));
    QCOMPARE(text2()->text(), QString(75, u'q'));
    window->close();
}

// The refused character has to be the last one of typed: the test types the rest first and then
// sends that character by itself.
void tst_frmAdd::unstorableCharactersAreRefusedWhereTyped_data()
{
    QTest::addColumn<bool>("objectBox");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("refused");
    QTest::newRow("greek in the object") << true << u"a \u03C0"_s << u"\u03C0"_s;
    QTest::newRow("cjk in the question") << false << u"Is it \u4E2D"_s << u"\u4E2D"_s;
}

void tst_frmAdd::unstorableCharactersAreRefusedWhereTyped()
{
    QFETCH(bool, objectBox);
    QFETCH(QString, typed);
    QFETCH(QString, refused);
    open();
    // The question box is disabled until there is an object, so the row for it needs one first.
    if (!objectBox) {
        QTest::keyClicks(text1(), u"a cat"_s);
        leave(text1());
    }
    QLineEdit* box = objectBox ? text1() : text2();
    ui->expectMessage(u"Try again"_s,
                      u"The knowledge file cannot store the character \""_s + refused +
                          u"\".\r\nPlease type the text without it."_s,
                      Buttons::Ok, Icon::Exclamation);
    QTest::keyClicks(box, typed.chopped(1));
    // keyClicks() turns its characters into Latin-1 and would lose this one. Sending the event
    // directly carries the character as the text of the key.
    QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, refused, Qt::NoModifier);
    VERIFY_SCRIPT(*ui);
    QCOMPARE(box->text(), typed.chopped(1));

    // A pasted line break is refused the same way.
    ui->expectMessage(u"Try again"_s,
                      u"The knowledge file cannot store a line break.\r\nPlease type the text "
                      "on one line."_s,
                      Buttons::Ok, Icon::Exclamation);
    // The whole insertion is refused, the storable "x" and "y" included, and what stood in the box
    // before stays as it was.
    box->insert(u"x\ny"_s);
    VERIFY_SCRIPT(*ui);
    QCOMPARE(box->text(), typed.chopped(1));
    window->close();
}

// Answers such as "*2" lead on to another position, so an object that begins with a star could not
// be told from a link. The star is refused as it is typed, which leaves the box empty and the
// question box disabled.
void tst_frmAdd::objectThatWouldBeALinkIsRefused()
{
    open();
    ui->expectMessage(u"Try again"_s,
                      u"An object cannot begin with \"*\": the game would take it for a link "
                      "to another question."_s,
                      Buttons::Ok, Icon::Exclamation);
    QTest::keyClicks(text1(), u"*"_s);
    VERIFY_SCRIPT(*ui);
    QCOMPARE(text1()->text(), QString());
    QVERIFY(!text2()->isEnabled());
    // A star further on is only a character.
    QTest::keyClicks(text1(), u"a *star"_s);
    QCOMPARE(text1()->text(), u"a *star"_s);
    window->close();
}

void tst_frmAdd::guessReachedOutsideTheFileTeachesNothing()
{
    // A link "*" typed in the editor led the game to the empty record 0.
    m->CurrentPosition = 0;
    m->PendingAnswer = QString();
    open();
    QTest::keyClicks(text1(), u"a cat"_s);
    leave(text1());
    QTest::keyClicks(text2(), u"Does it purr"_s);
    ui->expectMessage(u"Askalot"_s,
                      u"The game cannot learn from this guess: a link led it to a position that "
                      "the knowledge file does not hold, so the lesson would be lost.\r\nCorrect "
                      "the link in the editor (F1 in the game window). A new game begins."_s,
                      Buttons::Ok, Icon::Exclamation);
    // The refusal comes in place of step two: no question is put to the player, since the answer
    // could not be kept.
    QTest::mouseClick(add(), Qt::LeftButton);
    VERIFY_SCRIPT(*ui);
    QCOMPARE(int(m->PositionCount), 1);
    // Positions in the file begin at 1, so anything written to record 0 would not reach the file.
    // The record must still be empty, and the count unchanged.
    QVERIFY(m->YesAnswer[0].isEmpty());
    QCOMPARE(dir->read(KnowledgeFileName), AnimalFile);
    // The window closes although nothing was learnt, and the game window takes its place for the
    // new round.
    QTRY_VERIFY(!window);
    QVERIFY(gameWindow());
}

// The words in the column pick a branch in the test. "return" and "enter" share the last one, and
// a word that the test does not know would end up there too.
void tst_frmAdd::exitEndsTheProgramAndKeepsTheFile_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Exit") << u"button"_s;
    QTest::newRow("Esc") << u"escape"_s;
    QTest::newRow("close box") << u"close"_s;
    QTest::newRow("Return on Exit") << u"return"_s;
    QTest::newRow("keypad Enter on Exit") << u"enter"_s;
}

void tst_frmAdd::exitEndsTheProgramAndKeepsTheFile()
{
    QFETCH(QString, how);
    open();
    QTest::keyClicks(text1(), u"a cat"_s); // an object typed makes no difference
    if (how == u"button"_s)
        QTest::mouseClick(exitButton(), Qt::LeftButton);
    else if (how == u"escape"_s)
        QTest::keyClick(text1(), Qt::Key_Escape);
    else if (how == u"close"_s)
        window->close();
    else {
        // PlayerKeys::type() is given no widget, so the button must have the focus before the key
        // is sent.
        exitButton()->setFocus(Qt::TabFocusReason);
        // Qt reports the two keys differently: Key_Return from the main keyboard, and Key_Enter
        // with the keypad modifier from the keypad. Both have to press the button.
        QVERIFY(PlayerKeys::type(how == u"return"_s ? Qt::Key_Return : Qt::Key_Enter,
                                 how == u"enter"_s ? Qt::KeypadModifier : Qt::NoModifier));
    }
    QTRY_VERIFY(!window);
    // No window may be left, the game window included. This is what sets leaving apart from a
    // finished lesson, after which the game window is shown again.
    QCOMPARE(takeLeftoverWindows(), QStringList());
    QCOMPARE(dir->read(KnowledgeFileName), AnimalFile);
    QCOMPARE(int(m->PositionCount), 1);
}

// The whole path of a lesson. The guessed "a dog" on the yes side of position 1 gives way to the
// link "*2", and the new position 2 holds the question, with "a cat" under yes because of the
// answer in step two and "a dog" under no. The question is stored without its "?", and the game
// window adds one when it shows a question.
void tst_frmAdd::addLearnsTheCatThatPurrs()
{
    open();
    QTest::keyClicks(text1(), u"a cat"_s);
    leave(text1());
    QTest::keyClicks(text2(), u"Does it purr?"_s);
    ui->expectMessage(u"Add - Step 2"_s, Following + u"Does a cat purr?"_s, Buttons::YesNoCancel,
                      Icon::Question, Answer::Yes);
    QTest::mouseClick(add(), Qt::LeftButton);
    VERIFY_SCRIPT(*ui);

    QCOMPARE(dir->read(KnowledgeFileName),
             "Is it an animal\r\n*2\r\na car\r\nDoes it purr\r\na cat\r\na dog\r\n"_ba);
    QTRY_VERIFY(!window);
    QWidget* game = gameWindow();
    QVERIFY(game);
    QCOMPARE(game->findChild<QLabel*>(u"Label11"_s)->text(), u"Is it an animal?"_s);
    QCOMPARE(int(m->CurrentRow), 1);
    // Just the game window remains, so the learning window is gone and a second game window was
    // not opened.
    QCOMPARE(takeLeftoverWindows(), QStringList{u"frmMain2"_s});
}

void tst_frmAdd::enterOnAddPressesIt()
{
    open();
    QTest::keyClicks(text1(), u"a cat"_s);
    leave(text1());
    QTest::keyClicks(text2(), u"Does it purr"_s);
    // Enter in the question box does nothing; on "Add", once it has the focus, it presses it.
    QVERIFY(PlayerKeys::type(Qt::Key_Return));
    QCOMPARE(ui->shownCount(), 0);
    QVERIFY(PlayerKeys::type(Qt::Key_Tab));
    QVERIFY(add()->hasFocus());
    // Cancel keeps the window open, so the test sees that the key reached "Add" without changing
    // the tables or the file.
    ui->expectMessage(u"Add - Step 2"_s, Following + u"Does a cat purr?"_s, Buttons::YesNoCancel,
                      Icon::Question, Answer::Cancel);
    QVERIFY(PlayerKeys::type(Qt::Key_Return));
    VERIFY_SCRIPT(*ui);
    QVERIFY(window);
    window->close();
}

// The player need not leave the question box first: a click on "Add" has to work with the trimmed
// text too. The question ends in "it", and the object is put in there just as it is in the middle
// of a sentence.
void tst_frmAdd::addTrimsTheQuestionItWasClickedFrom()
{
    open();
    QTest::keyClicks(text1(), u"a cat"_s);
    leave(text1());
    QTest::keyClicks(text2(), u"  Can you stroke it  "_s);
    ui->expectMessage(u"Add - Step 2"_s, Following + u"Can you stroke a cat?"_s,
                      Buttons::YesNoCancel, Icon::Question, Answer::Yes);
    QTest::mouseClick(add(), Qt::LeftButton); // the focus is still in the question box
    VERIFY_SCRIPT(*ui);
    QCOMPARE(m->QuestionText[2], u"Can you stroke it"_s);
}

// The answer in step two decides the sides. With No for "a cat", the new position gets "a dog"
// under yes and "a cat" under no, the reverse of addLearnsTheCatThatPurrs.
void tst_frmAdd::answerNoPutsTheNewObjectOnTheNoSide()
{
    open();
    QTest::keyClicks(text1(), u"a cat"_s);
    leave(text1());
    QTest::keyClicks(text2(), u"Does it bark"_s);
    ui->expectMessage(u"Add - Step 2"_s, Following + u"Does a cat bark?"_s, Buttons::YesNoCancel,
                      Icon::Question, Answer::No);
    QTest::mouseClick(add(), Qt::LeftButton);
    VERIFY_SCRIPT(*ui);
    QCOMPARE(dir->read(KnowledgeFileName),
             "Is it an animal\r\n*2\r\na car\r\nDoes it bark\r\na dog\r\na cat\r\n"_ba);
}

void tst_frmAdd::cancelChangesNothingButTheQuestionMark()
{
    open();
    QTest::keyClicks(text1(), u"a cat"_s);
    leave(text1());
    QTest::keyClicks(text2(), u"Is It alive??"_s);
    const QString plain = u"Is it alive?\r\n\r\nPlease answer this question for a cat."_s;
    ui->expectMessage(u"Add - Step 2"_s, plain, Buttons::YesNoCancel, Icon::Question,
                      Answer::Cancel);
    QTest::mouseClick(add(), Qt::LeftButton);
    VERIFY_SCRIPT(*ui);
    QCOMPARE(text2()->text(), u"Is It alive?"_s);
    QCOMPARE(text1()->text(), u"a cat"_s);
    QCOMPARE(int(m->PositionCount), 1);
    // A cancelled lesson must not have put a link here: "a dog" is still the answer itself.
    QCOMPARE(m->YesAnswer[1], u"a dog"_s);
    QCOMPARE(dir->read(KnowledgeFileName), AnimalFile);
    QVERIFY(window->isVisible());

    // The second "Add" takes the other mark; a third would take none.
    ui->expectMessage(u"Add - Step 2"_s,
                      u"Is it alive?\r\n\r\nPlease answer this question for a cat."_s,
                      Buttons::YesNoCancel, Icon::Question, Answer::Cancel)
        .expectMessage(u"Add - Step 2"_s,
                       u"Is it alive?\r\n\r\nPlease answer this question for a cat."_s,
                       Buttons::YesNoCancel, Icon::Question, Answer::Cancel);
    QTest::mouseClick(add(), Qt::LeftButton);
    QCOMPARE(text2()->text(), u"Is It alive"_s);
    QTest::mouseClick(add(), Qt::LeftButton);
    QCOMPARE(text2()->text(), u"Is It alive"_s);
    VERIFY_SCRIPT(*ui);
    window->close();
}

void tst_frmAdd::fullMemoryKeepsTheWindowOpen()
{
    // Raising the count is enough to make the memory count as full; the records above position 1
    // are not filled. As no lesson was learnt in this run, the message offers no undo and the
    // window stays open.
    m->PositionCount = Module1::MaxPositions;
    open();
    QTest::keyClicks(text1(), u"a cat"_s);
    leave(text1());
    QTest::keyClicks(text2(), u"Does it purr"_s);
    // Shown in place of step two, so the player is not asked about a lesson that cannot be kept.
    ui->expectMessage(u"Askalot"_s, FullMemory, Buttons::Ok, Icon::Exclamation);
    QTest::mouseClick(add(), Qt::LeftButton);
    VERIFY_SCRIPT(*ui);
    QVERIFY(window->isVisible());
    QCOMPARE(int(m->PositionCount), 1000);
    QCOMPARE(m->YesAnswer[1], u"a dog"_s);
    QCOMPARE(dir->read(KnowledgeFileName), AnimalFile);
    window->close();
}

void tst_frmAdd::fullMemoryPointsToTheUndo()
{
    // The lesson that filled the memory can be taken back in the game window, so that is where
    // the player goes, told how.
    m->PositionCount = Module1::MaxPositions - 1;
    // The lesson about the bus goes to the no side of position 1, where "a car" is. The yes side
    // keeps "a dog", which the guess further down relies on.
    m->CurrentPosition = 1;
    m->LastBranch = -1;
    // The result is a variant, and holding a Lesson means that the insertion succeeded. It takes
    // the count from 999 to 1000, the limit.
    QVERIFY(std::holds_alternative<Learning::Lesson>(
        Learning::insertPosition(*m, u"Does it have wheels"_s, u"a bus"_s, true)));
    // Saved so that the file and the tables agree; the bytes read next are the state that the
    // refused lesson must leave alone.
    QVERIFY(SaveKnowledgeFile(*m).ok());
    const QByteArray full = dir->read(KnowledgeFileName);
    // Back to the wrong guess of init(), now with a full memory and a lesson that can be undone.
    m->CurrentPosition = 1;
    m->LastBranch = 1;
    m->PendingAnswer = u"a dog"_s;

    open();
    QTest::keyClicks(text1(), u"a cat"_s);
    leave(text1());
    QTest::keyClicks(text2(), u"Does it purr"_s);
    ui->expectMessage(u"Askalot"_s,
                      FullMemory + u"\r\n\r\nTo make room, the last lesson (a bus) can still "
                                   "be taken back: \"Undo last lesson\" (Ctrl+Z) in the game "
                                   "window's menu. A new game begins."_s,
                      Buttons::Ok, Icon::Exclamation);
    QTest::mouseClick(add(), Qt::LeftButton);
    VERIFY_SCRIPT(*ui);
    QCOMPARE(dir->read(KnowledgeFileName), full);
    QTRY_VERIFY(!window);
    QWidget* game = gameWindow();
    QVERIFY(game);
    // The message sends the player to this menu entry, so a new round must not have thrown the
    // undo away.
    QVERIFY(game->findChild<QAction*>(u"mnuUndo"_s)->isEnabled());
    game->close();
}

void tst_frmAdd::knownObjectIsToldBeforeStepTwo_data()
{
    QTest::addColumn<bool>("teach");
    QTest::newRow("Yes teaches it here as well") << true;
    QTest::newRow("No goes back to the window") << false;
}

void tst_frmAdd::knownObjectIsToldBeforeStepTwo()
{
    // The player thinks of a guitar but says that it is not plugged in; the game knows it on
    // the other side of that question.
    QFETCH(bool, teach);
    // Takes the place of the file and tables from init(). The position and the pending guess set
    // there give way to those reached by playing the round below.
    dir->write(KnowledgeFileName, GuitarFile);
    QVERIFY(LoadKnowledgeFile(*m).ok());
    auto* game = WindowFlow::gameWindow(*m, *ui);
    game->show();
    QVERIFY(QTest::qWaitForWindowActive(game));
    // The round runs No to "Is it alive", link to position 2, Yes to plugging it in, link to
    // position 3, Yes to carrying it, and so to the guess "a radio". The guess takes the fourth
    // row, which is why its No button is No4.
    for (const char* choice : {"No1", "Yes2", "Yes3"})
        QTest::mouseClick(game->findChild<QRadioButton*>(QString::fromLatin1(choice)),
                          Qt::LeftButton);
    QCOMPARE(game->findChild<QLabel*>(u"Label14"_s)->text(), u"Is it a radio? "_s);
    QTest::mouseClick(game->findChild<QRadioButton*>(u"No4"_s), Qt::LeftButton);
    QTRY_VERIFY(learningWindow());
    window = learningWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));

    // Typed with a capital on purpose: it must still be found as the stored "a guitar". The
    // message uses the stored spelling, and step two writes the article small, but a lesson stores
    // "A guitar" as typed.
    QTest::keyClicks(text1(), u"A guitar"_s);
    leave(text1());
    QTest::keyClicks(text2(), u"Does it have strings?"_s);
    ui->expectMessage(u"Known object"_s,
                      u"Askalot already knows a guitar: it is the 'no' answer of position 2.\r\n"
                      "On the way to it, the game asks \"Do you plug it in or put batteries in "
                      "it?\": you answered Yes; the way to a guitar is No.\r\n\r\nTeach it "
                      "here as well?"_s,
                      Buttons::YesNo, Icon::Question, teach ? Answer::Yes : Answer::No);
    // Yes goes on to step two, so a second box follows. The lesson then makes the yes answer of
    // position 3 a link to the new position 4, which has "A guitar" under yes and "a radio" under
    // no. The guitar at position 2 stays.
    if (teach) {
        ui->expectMessage(u"Add - Step 2"_s, Following + u"Does a guitar have strings?"_s,
                          Buttons::YesNoCancel, Icon::Question, Answer::Yes);
    }
    QTest::mouseClick(add(), Qt::LeftButton);
    VERIFY_SCRIPT(*ui);

    if (teach) {
        // Learnt on this side too, by the usual steps of "Add".
        QCOMPARE(dir->read(KnowledgeFileName),
                 crlfLines({u"Is it alive"_s, u"a dog"_s, u"*2"_s,
                            u"Do you plug it in or put batteries in it"_s, u"*3"_s, u"a guitar"_s,
                            u"Can you carry it"_s, u"*4"_s, u"a fridge"_s,
                            u"Does it have strings"_s, u"A guitar"_s, u"a radio"_s}));
        QTRY_VERIFY(!window);
        QVERIFY(gameWindow());
        return;
    }
    // Nothing changed, the question's "?" included; another object may be typed.
    QVERIFY(window->isVisible());
    // Differs from Cancel in step two, which leaves the question without its mark: here the player
    // is sent back before the question is touched.
    QCOMPARE(text2()->text(), u"Does it have strings?"_s);
    QCOMPARE(int(m->PositionCount), 3);
    QCOMPARE(dir->read(KnowledgeFileName), GuitarFile);
    text1()->setFocus(Qt::MouseFocusReason);
    text1()->selectAll();
    QTest::keyClicks(text1(), u"a banjo"_s);
    leave(text1());
    // The banjo is not in the tables, so step two comes directly, without the "Known object" box.
    ui->expectMessage(u"Add - Step 2"_s, Following + u"Does a banjo have strings?"_s,
                      Buttons::YesNoCancel, Icon::Question, Answer::Cancel);
    QTest::mouseClick(add(), Qt::LeftButton);
    VERIFY_SCRIPT(*ui);
    window->close();
}

void tst_frmAdd::failedSaveIsToldAndTheGameGoesOn()
{
    // The folder holds the same bytes that init() loaded, so the script expects the failed save
    // and no question about a changed file.
    ReadOnlyFolder folder(dir->filePath(u"locked"_s), {{KnowledgeFileName, AnimalFile}});
    // Some machines or accounts can write to a folder in spite of its protection. The save would
    // succeed there and the test would show nothing.
    if (!folder.isReadOnly())
        SKIP_UNLESS_CAPABLE(ReadOnlyFolder::machineCanMakeOne(), folder.whyNot());
    // The game reads and writes the knowledge file in the current directory, so changing it after
    // the load in init() makes just the save meet the locked folder.
    QDir::setCurrent(folder.filePath(QString()));

    open();
    QTest::keyClicks(text1(), u"a cat"_s);
    leave(text1());
    QTest::keyClicks(text2(), u"Does it purr"_s);
    ui->expectMessage(u"Add - Step 2"_s, Following + u"Does a cat purr?"_s, Buttons::YesNoCancel,
                      Icon::Question, Answer::Yes)
        .expectMessageMatching(u"Not saved"_s, NotSavedKeepingTheOldFile, Buttons::Ok,
                               Icon::Exclamation);
    QTest::mouseClick(add(), Qt::LeftButton);
    VERIFY_SCRIPT(*ui);

    // The current directory has to leave the locked folder before folder is destroyed at the end
    // of the test.
    QDir::setCurrent(dir->path());
    QCOMPARE(folder.read(KnowledgeFileName), AnimalFile);
    QCOMPARE(int(m->PositionCount), 2); // the lesson stays for this run
    // Memory and file now differ: the link to the new position is in the tables, while the file
    // still says "a dog".
    QCOMPARE(m->YesAnswer[1], u"*2"_s);
    QTRY_VERIFY(!window);
    QVERIFY(gameWindow());
}

// An empty other stands for a removed file, and the test deletes the file for it instead of
// writing an empty one. The answer travels as an int and is turned back into an Answer when the
// box is queued. The wording differs for a removed file, since there is nothing to replace.
void tst_frmAdd::lessonOverAFileAnotherProgramChangedAsksFirst_data()
{
    QTest::addColumn<QByteArray>("other"); // what another program left; empty: it removed it
    QTest::addColumn<QString>("question");
    QTest::addColumn<int>("answer");
    const QByteArray otherLesson =
        "Is it an animal\r\n*2\r\na car\r\nDoes it bark\r\na dog\r\na fox\r\n"_ba;
    const QString& changed = FileChangedQuestion;
    // Another copy of the game on the same file taught it the fox: written over without a word,
    // that lesson was lost.
    QTest::newRow("changed, and replaced") << otherLesson << changed << int(Answer::Yes);
    QTest::newRow("changed, and kept") << otherLesson << changed << int(Answer::No);
    QTest::newRow("removed, and made again")
        << QByteArray()
        << u"The knowledge file, Objects.lst, has been removed or renamed since Askalot last read "
           "or saved it.\r\n\r\nSave what the game knows now as a new Objects.lst? No leaves it "
           "missing: what the game has learnt since stays in the game until it ends, and the "
           "next save asks again."_s
        << int(Answer::Yes);
}

void tst_frmAdd::lessonOverAFileAnotherProgramChangedAsksFirst()
{
    QFETCH(QByteArray, other);
    QFETCH(QString, question);
    QFETCH(int, answer);
    // Done after init() has loaded the file and before the lesson is saved, so the game's
    // knowledge of the file is out of date when it comes to write.
    if (other.isEmpty())
        QVERIFY(QFile::remove(dir->filePath(KnowledgeFileName)));
    else
        dir->write(KnowledgeFileName, other);

    open();
    QTest::keyClicks(text1(), u"a cat"_s);
    leave(text1());
    QTest::keyClicks(text2(), u"Does it purr"_s);
    // The order matters: step two completes the lesson in memory, and the question about the file
    // comes when that lesson is saved.
    ui->expectMessage(u"Add - Step 2"_s, Following + u"Does a cat purr?"_s, Buttons::YesNoCancel,
                      Icon::Question, Answer::Yes)
        .expectMessage(u"File changed"_s, question, Buttons::YesNo, Icon::Question, Answer(answer));
    QTest::mouseClick(add(), Qt::LeftButton);
    VERIFY_SCRIPT(*ui);

    // The lesson is in the game either way, and the game goes on.
    QCOMPARE(int(m->PositionCount), 2);
    QCOMPARE(m->YesAnswer[2], u"a cat"_s);
    QTRY_VERIFY(!window);
    QVERIFY(gameWindow());
    // The two lessons are not merged. On Yes the file holds the cat and nothing of the fox, since
    // the tables are written as a whole.
    const QByteArray ours =
        "Is it an animal\r\n*2\r\na car\r\nDoes it purr\r\na cat\r\na dog\r\n"_ba;
    // After Yes, saveTables() must return true with no box queued, so a repeated question would
    // not match the script.
    if (Answer(answer) == Answer::Yes) {
        QCOMPARE(dir->read(KnowledgeFileName), ours);
        // Saved, the file is this game's own again: the next save asks nothing.
        QVERIFY(KnowledgeSave::saveTables(*m, *ui, nullptr));
        VERIFY_SCRIPT(*ui);
        return;
    }
    // Reached by the row "changed, and kept" alone, so other holds the fox lesson here, and it
    // must be there byte for byte.
    QCOMPARE(dir->read(KnowledgeFileName), other);
    // The next save asks again, and keeps the other file again on No.
    ui->expectMessage(u"File changed"_s, question, Buttons::YesNo, Icon::Question, Answer::No);
    // A No makes saveTables() return false: the tables were not written, and a caller must not
    // take them as saved.
    QVERIFY(!KnowledgeSave::saveTables(*m, *ui, nullptr));
    VERIFY_SCRIPT(*ui);
    QCOMPARE(dir->read(KnowledgeFileName), other);
}

// Makes a full QApplication, which widgets, focus and windows need.
QTEST_MAIN(tst_frmAdd)
#include "tst_frmadd.moc"
