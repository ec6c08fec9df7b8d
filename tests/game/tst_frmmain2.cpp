// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "app/WindowFlow.h"
#include "editor/Browser.h"
#include "editor/KnowledgeEdit.h"
#include "game/frmMain2.h"
#include "kb/KnowledgeBase.h"
#include "kb/KnowledgeFile.h"
#include "kb/Module1.h"
#include "learn/frmAdd.h"
#include "learn/Learning.h"
#include "support/ModalWatcher.h"
#include "support/PlayerKeys.h"
#include "support/ReadOnlyFolder.h"
#include "support/SaveTexts.h"
#include "support/ScriptedUi.h"
#include "support/Skips.h"
#include "support/Tables.h"
#include "support/TestDir.h"
#include "support/TopLevelWindows.h"
#include "support/UrlCatcher.h"
#include "support/WindowFixture.h"
#include "tree/KnowledgeTreeWindow.h"
#include "tree/TreeOutlineModel.h"
#include "ui/Design.h"

#include <QAbstractProxyModel>
#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFrame>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSet>
#include <QTest>
#include <QTextBrowser>
#include <QToolTip>
#include <QTreeView>
#include <QUrl>

#include <memory>

using namespace Qt::StringLiterals;
using Buttons = UiServices::Buttons;
using Icon = UiServices::Icon;

namespace {

const QString AlreadyKnown = u"I already know that object.\r\nWhy not try another one."_s;
const QString NoLesson = u"There is no lesson to take back: the game has learnt nothing since it "
                         "started, or its last lesson has been taken back already."_s;
const QString Changed = u"The last lesson cannot be taken back: the editor has changed the "
                        "question or the answers it wrote."_s;
const QString UndoQuestion =
    u"Take back the last lesson?\r\n\r\nAskalot will forget a glass and the question \"Is it "
    "made of glass?\", and guess a cup there again as before. The knowledge file is rewritten "
    "without the lesson, and a new game begins."_s;

// Counts the key presses a widget receives itself.
class KeyCounter : public QObject
{
public:
    int presses = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress)
            ++presses;
        return false;
    }
};

} // namespace

class tst_frmMain2 : public QObject, private WindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void looksAsDesigned();
    void opensWithOnlyRowOneInBold();
    void yesOnRowOneShowsTheNextQuestion();
    void changedAnswerCutsTheLadderBack();
    void replyOnRow22StartsANewPage();
    void yesToAGuessBeginsAFreshGame();
    void noToAGuessHandsOverToLearning();
    void keysAnswerTheCurrentRow_data();
    void keysAnswerTheCurrentRow();
    void keysAnswerAGuess();
    void otherKeysDoNothing();
    void arrowsOnlyMoveTheFocus_data();
    void arrowsOnlyMoveTheFocus();
    void tooLongAGameBeginsAgain();
    void exitEndsTheProgram_data();
    void exitEndsTheProgram();
    void ctrlQEndsTheProgramFromItsOwnWindows_data();
    void ctrlQEndsTheProgramFromItsOwnWindows();
    void undoToolTipIsShownOnTheMenu();
    void undoTakesTheLessonBack_data();
    void undoTakesTheLessonBack();
    void undoAfterTheEditor_data();
    void undoAfterTheEditor();
    void undoAfterTheEditorOpenedFromTheTree();
    void undoThatCannotBeSavedKeepsTheLesson();
    void aboutTellsWhatTheKnowledgeFileHolds();
    void guideOpensInItsOwnWindow();
    void missingGuideIsTold();
    void guideShowsWithoutAViewer();
    void notSureTakesTheLargerSideAndMarksTheRow_data();
    void notSureTakesTheLargerSideAndMarksTheRow();
    void wrongGuessAfterNotSureGoesOnFromTheOtherSide();
    void bothSidesWrongTeachesAtTheLastGuess();
    void notSureRowsAreTriedLatestFirst();
    void notSureIsGreyedOnAGuessRow();
    void keepGuessingIsKeptForTheNextStart();
    void keepGuessingGoesBackToARowBeforeTeaching();
    void clickOnANotSureRowMakesItOrdinary_data();
    void clickOnANotSureRowMakesItOrdinary();

private:
    void chain(qint16 count) { makeChain(*m, count); }
    void open();
    QRadioButton* yes(int row) const;
    QRadioButton* no(int row) const;
    QLabel* prompt(int row) const;
    bool shown(int row) const;
    // "", "Yes" or "No"
    QString choice(int row) const;
    void press(QChar key, QWidget* focus = nullptr);
    QAction* undo() const { return window->findChild<QAction*>(u"mnuUndo"_s); }
    // The note below the ladder.
    QString note() const { return window->findChild<QLabel*>(u"note"_s)->text(); }
    void pressUndo() { QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier); }
    // Plays to the guess "a cup" and teaches "a glass" in the learning window; window is the
    // game window that opens afterwards.
    void teachAGlass();
    // In the learning window that a No to a guess opened: "a glass", told apart by "Is it made
    // of glass" with the answer yes; window is the game window that opens afterwards.
    void teachAGlassInTheLearningWindow();
    // Position 3's yes becomes "Is it soft?" (a cushion, a table): three objects stand under
    // the no of position 1, two under its yes.
    void makeNoSideLarger();
    // Shows the menu as a player would: "enabled" or "greyed", as "Not sure" stands in it.
    QString notSureInTheMenu();
    bool italic(int row) const { return prompt(row)->font().italic(); }
    // Help, then the item by its access key, as a player would.
    void chooseFromHelp(Qt::Key key);

    QPointer<frmMain2> window;
};

void tst_frmMain2::init()
{
    start();
    makeAnimalTree(*m);
}

void tst_frmMain2::cleanup()
{
    qunsetenv("ASKALOT_DATA_DIR");
    FINISH_FIXTURE(true); // some tests leave a window open on purpose
}

void tst_frmMain2::chooseFromHelp(Qt::Key key)
{
    QTest::keyClick(window, Qt::Key_H, Qt::AltModifier);
    auto* menu = window->findChild<QMenu*>(u"mnuHelp"_s);
    QVERIFY(menu);
    QTRY_VERIFY(menu->isVisible());
    QTest::keyClick(menu, key);
    QTRY_VERIFY(!menu->isVisible());
}

void tst_frmMain2::open()
{
    window = WindowFlow::gameWindow(*m, *ui);
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window));
}

void tst_frmMain2::teachAGlass()
{
    open();
    QTest::mouseClick(no(1), Qt::LeftButton);
    QTest::mouseClick(no(2), Qt::LeftButton);
    QCOMPARE(prompt(3)->text(), u"Is it a cup? "_s);
    QTest::mouseClick(no(3), Qt::LeftButton);
    teachAGlassInTheLearningWindow();
}

void tst_frmMain2::teachAGlassInTheLearningWindow()
{
    QTRY_VERIFY(!window);
    QPointer<frmAdd> learning;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* found = qobject_cast<frmAdd*>(w); found && found->isVisible())
            learning = found;
    }
    QVERIFY(learning);
    QVERIFY(QTest::qWaitForWindowActive(learning));
    QTest::keyClicks(learning->findChild<QLineEdit*>(u"Text1"_s), u"a glass"_s);
    QTest::keyClick(learning->findChild<QLineEdit*>(u"Text1"_s), Qt::Key_Tab);
    QTest::keyClicks(learning->findChild<QLineEdit*>(u"Text2"_s), u"Is it made of glass"_s);
    ui->expectMessage(u"Add - Step 2"_s,
                      u"Please answer the following question:\r\n\r\nIs a glass made of glass?"_s,
                      Buttons::YesNoCancel, Icon::Question, UiServices::Answer::Yes);
    QTest::mouseClick(learning->findChild<QPushButton*>(u"Command1"_s), Qt::LeftButton);
    VERIFY_SCRIPT(*ui);
    QTRY_VERIFY(!learning);
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* found = qobject_cast<frmMain2*>(w); found && found->isVisible())
            window = found;
    }
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
}

QRadioButton* tst_frmMain2::yes(int row) const
{
    return window->findChild<QRadioButton*>(u"Yes%1"_s.arg(row));
}

QRadioButton* tst_frmMain2::no(int row) const
{
    return window->findChild<QRadioButton*>(u"No%1"_s.arg(row));
}

QLabel* tst_frmMain2::prompt(int row) const
{
    return window->findChild<QLabel*>(u"Label1%1"_s.arg(row));
}

bool tst_frmMain2::shown(int row) const
{
    return window->findChild<QFrame*>(u"Frame1%1"_s.arg(row))->isVisible();
}

QString tst_frmMain2::choice(int row) const
{
    if (yes(row)->isChecked())
        return no(row)->isChecked() ? u"both"_s : u"Yes"_s;
    return no(row)->isChecked() ? u"No"_s : QString();
}

void tst_frmMain2::press(QChar key, QWidget* focus)
{
    QWidget* target = focus ? focus : window.data();
    if (focus)
        focus->setFocus(Qt::OtherFocusReason);
    const Qt::KeyboardModifiers modifiers = key.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
    QTest::keyClick(target, key.toLatin1(), modifiers);
}

void tst_frmMain2::looksAsDesigned()
{
    open();
    QCOMPARE(window->windowTitle(), u"Askalot"_s);
    QCOMPARE(window->centralWidget()->size(), Design::twipsSize(7800, 6135));
    QCOMPARE(window->minimumSize(), window->maximumSize());
    QVERIFY(!(window->windowFlags() & Qt::WindowMaximizeButtonHint));

    for (int r : {1, 22}) {
        // As designed, but as high as the option buttons need, and never into the next row.
        const int height = yes(r)->height();
        QVERIFY(height >= Design::twips(195) && height < Design::twips(270));
        const auto designed = [height](QRect rect) {
            rect.setHeight(height);
            return rect;
        };
        QCOMPARE(window->findChild<QFrame*>(u"Frame1%1"_s.arg(r))->geometry(),
                 designed(Design::twipsRect(90, 180 + 270 * (r - 1), 7485, 195)));
        QCOMPARE(yes(r)->geometry(), designed(Design::twipsRect(0, 0, 645, 195)));
        QCOMPARE(no(r)->geometry(), designed(Design::twipsRect(630, 0, 735, 195)));
        QCOMPARE(prompt(r)->geometry(), designed(Design::twipsRect(1350, 0, 6295, 195)));
        QCOMPARE(yes(r)->text(), u"Yes"_s);
        QCOMPARE(no(r)->text(), u"No"_s);
    }
    QVERIFY(!yes(23));

    const QList<QAction*> menus = window->menuBar()->actions();
    QCOMPARE(menus.size(), 2);
    QCOMPARE(menus[0]->text(), u"&Menu"_s);
    const QList<QAction*> items = menus[0]->menu()->actions();
    QCOMPARE(items.size(), 10);
    QCOMPARE(items[0]->text(), u"&Edit the Objects / Questions"_s);
    QCOMPARE(items[0]->shortcut(), QKeySequence(Qt::Key_F1));
    QCOMPARE(items[1]->text(), u"&Show all Objects / Questions"_s);
    QCOMPARE(items[1]->shortcut(), QKeySequence(Qt::Key_F2));
    QCOMPARE(items[2]->text(), u"Knowledge &tree"_s);
    QCOMPARE(items[2]->shortcut(), QKeySequence(Qt::Key_F3));
    QCOMPARE(items[3]->text(), u"&Undo last lesson"_s);
    QCOMPARE(items[3]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    // Nothing learnt in this run: nothing to take back, and the tool tip says so.
    QVERIFY(!items[3]->isEnabled());
    QCOMPARE(items[3]->toolTip(), NoLesson);
    QVERIFY(menus[0]->menu()->toolTipsVisible());
    // D and ? are typed on the ladder: the menu shows them beside the item.
    QCOMPARE(items[4]->text(), u"&Not sure\tD, ?"_s);
    QCOMPARE(items[4]->objectName(), u"mnuNotSure"_s);
    QVERIFY(items[4]->shortcut().isEmpty());
    QVERIFY(items[4]->isEnabled());
    QCOMPARE(items[5]->text(), u"E&xit"_s);
    // The desktop's key for quitting, Ctrl+Q on a Linux desktop and here.
    QCOMPARE(items[5]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    // After the items of the game's design, apart from them.
    QVERIFY(items[6]->isSeparator());
    QCOMPARE(items[7]->text(), u"New &game"_s);
    QCOMPARE(items[7]->objectName(), u"mnuNewGame"_s);
    QCOMPARE(items[7]->shortcut(), QKeySequence(QKeySequence::New));
    QCOMPARE(items[8]->text(), u"&Keep guessing"_s);
    QCOMPARE(items[8]->objectName(), u"mnuKeepGuessing"_s);
    QVERIFY(items[8]->isCheckable());
    QVERIFY(!items[8]->isChecked()); // off unless the player turned it on
    QCOMPARE(items[9]->text(), u"&Merge knowledge from a file..."_s);
    QCOMPARE(items[9]->objectName(), u"mnuMerge"_s);
    QVERIFY(items[9]->shortcut().isEmpty());
    // Each item has an access key of its own.
    QSet<QChar> keys;
    for (QAction* item : items) {
        if (item->isSeparator())
            continue;
        const qsizetype at = item->text().indexOf(u'&');
        QVERIFY2(at >= 0 && at + 1 < item->text().size(), qPrintable(item->text()));
        const QChar key = item->text().at(at + 1).toLower();
        QVERIFY2(!keys.contains(key), qPrintable(item->text()));
        keys.insert(key);
    }

    // The help comes after the game's menu, and takes no key from it: F1 stays the editor.
    QCOMPARE(menus[1]->text(), u"&Help"_s);
    const QList<QAction*> help = menus[1]->menu()->actions();
    QCOMPARE(help.size(), 3);
    QCOMPARE(help[0]->text(), u"Player's &guide"_s);
    QCOMPARE(help[0]->objectName(), u"mnuGuide"_s);
    QVERIFY(help[0]->shortcut().isEmpty());
    QCOMPARE(help[1]->text(), u"&About Askalot"_s);
    QCOMPARE(help[1]->objectName(), u"mnuAbout"_s);
    QVERIFY(help[1]->shortcut().isEmpty());
    QCOMPARE(help[2]->text(), u"About &Qt"_s);
    QCOMPARE(help[2]->objectName(), u"mnuAboutQt"_s);
    window->close();
}

void tst_frmMain2::opensWithOnlyRowOneInBold()
{
    open();
    QVERIFY(shown(1));
    for (int r = 2; r <= 22; ++r)
        QVERIFY2(!shown(r), qPrintable(QString::number(r)));
    QCOMPARE(prompt(1)->text(), u"Is it alive?"_s);
    QVERIFY(prompt(1)->font().bold());
    QCOMPARE(choice(1), QString());
    QCOMPARE(int(m->PageBase), 1);
    QCOMPARE(int(m->CurrentRow), 1);
    QCOMPARE(int(m->CurrentPosition), 1);
    window->close();
}

void tst_frmMain2::yesOnRowOneShowsTheNextQuestion()
{
    open();
    QTest::mouseClick(yes(1), Qt::LeftButton);
    QCOMPARE(choice(1), u"Yes"_s);
    QVERIFY(!prompt(1)->font().bold());
    QCOMPARE(prompt(1)->text(), u"Is it alive?"_s);
    QVERIFY(shown(2));
    QCOMPARE(prompt(2)->text(), u"Does it bark?"_s);
    QVERIFY(prompt(2)->font().bold());
    QCOMPARE(choice(2), QString());
    QVERIFY(!shown(3));
    window->close();
}

void tst_frmMain2::changedAnswerCutsTheLadderBack()
{
    chain(30);
    open();
    for (int r = 1; r <= 5; ++r)
        QTest::mouseClick(yes(r), Qt::LeftButton);
    QCOMPARE(int(m->CurrentRow), 6);
    QVERIFY(shown(6));

    QTest::mouseClick(no(3), Qt::LeftButton);
    for (int r = 1; r <= 4; ++r)
        QVERIFY(shown(r));
    QCOMPARE(choice(1), u"Yes"_s);
    QCOMPARE(choice(2), u"Yes"_s);
    QCOMPARE(choice(3), u"No"_s);
    QCOMPARE(choice(4), QString());
    QCOMPARE(prompt(4)->text(), u"Is it object 3? "_s);
    QVERIFY(prompt(4)->font().bold());
    QVERIFY(!prompt(3)->font().bold());
    for (int r = 5; r <= 22; ++r) {
        QVERIFY(!shown(r));
        QCOMPARE(choice(r), QString());
    }
    window->close();
}

void tst_frmMain2::replyOnRow22StartsANewPage()
{
    chain(40);
    open();
    for (int r = 1; r <= 22; ++r)
        QTest::mouseClick(yes(r), Qt::LeftButton);
    QVERIFY(shown(1));
    for (int r = 2; r <= 22; ++r)
        QVERIFY(!shown(r));
    QCOMPARE(prompt(1)->text(), u"Question 23?"_s);
    QVERIFY(prompt(1)->font().bold());
    for (int r = 1; r <= 22; ++r)
        QCOMPARE(choice(r), QString());
    QCOMPARE(int(m->PageBase), 23);

    // Replies go on from the new page, and an answer there can still be changed.
    QTest::mouseClick(yes(1), Qt::LeftButton);
    QTest::mouseClick(no(1), Qt::LeftButton);
    QCOMPARE(prompt(2)->text(), u"Is it object 23? "_s);
    window->close();
}

void tst_frmMain2::yesToAGuessBeginsAFreshGame()
{
    open();
    QTest::mouseClick(yes(1), Qt::LeftButton);
    QTest::mouseClick(yes(2), Qt::LeftButton);
    QCOMPARE(prompt(3)->text(), u"Is it a Dog? "_s);
    bool guessStillShown = false;
    ui->expectMessage(u"Narf"_s, AlreadyKnown, Buttons::Ok, Icon::Exclamation,
                      UiServices::Answer::Ok, [&] { guessStillShown = shown(3); });
    QTest::mouseClick(yes(3), Qt::LeftButton);
    VERIFY_SCRIPT(*ui);
    QVERIFY(guessStillShown);
    QCOMPARE(ui->owners.value(0), window.data());

    // Exactly as the first game looked.
    QVERIFY(window->isVisible());
    QVERIFY(shown(1));
    for (int r = 2; r <= 22; ++r)
        QVERIFY(!shown(r));
    QCOMPARE(prompt(1)->text(), u"Is it alive?"_s);
    QVERIFY(prompt(1)->font().bold());
    QCOMPARE(choice(1), QString());
    QVERIFY(!prompt(3)->font().bold());
    QCOMPARE(int(m->CurrentRow), 1);
    QCOMPARE(int(m->PageBase), 1);
    QCOMPARE(int(m->CurrentPosition), 1);
    window->close();
}

void tst_frmMain2::noToAGuessHandsOverToLearning()
{
    open();
    QTest::mouseClick(no(1), Qt::LeftButton);
    QTest::mouseClick(no(2), Qt::LeftButton);
    QCOMPARE(prompt(3)->text(), u"Is it a cup? "_s);
    QTest::mouseClick(no(3), Qt::LeftButton);
    QTRY_VERIFY(!window);
    QWidget* learning = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == u"frmAdd"_s && w->isVisible())
            learning = w;
    }
    QVERIFY(learning);
    QCOMPARE(int(m->CurrentPosition), 3);
    QCOMPARE(int(m->LastBranch), -1);
    QCOMPARE(m->PendingAnswer, u"a cup"_s);
    QCOMPARE(takeLeftoverWindows(), QStringList{u"frmAdd"_s});
}

void tst_frmMain2::keysAnswerTheCurrentRow_data()
{
    QTest::addColumn<QChar>("key");
    QTest::addColumn<QString>("focus"); // object name of the focused control, or none
    QTest::addColumn<QString>("answer");
    QTest::newRow("y, no focus") << QChar(u'y') << QString() << u"Yes"_s;
    QTest::newRow("Y with shift") << QChar(u'Y') << QString() << u"Yes"_s;
    QTest::newRow("n, no focus") << QChar(u'n') << QString() << u"No"_s;
    QTest::newRow("N with shift") << QChar(u'N') << QString() << u"No"_s;
    QTest::newRow("y, focus on an earlier row") << QChar(u'y') << u"No1"_s << u"Yes"_s;
    QTest::newRow("n, focus on the current row") << QChar(u'n') << u"Yes2"_s << u"No"_s;
}

void tst_frmMain2::keysAnswerTheCurrentRow()
{
    QFETCH(QChar, key);
    QFETCH(QString, focus);
    QFETCH(QString, answer);
    open();
    QTest::mouseClick(yes(1), Qt::LeftButton);
    QCOMPARE(int(m->CurrentRow), 2);

    QWidget* focused = focus.isEmpty() ? nullptr : window->findChild<QWidget*>(focus);
    if (focus.isEmpty() && QApplication::focusWidget())
        QApplication::focusWidget()->clearFocus();
    KeyCounter counter;
    if (focused)
        focused->installEventFilter(&counter);
    press(key, focused);

    QCOMPARE(choice(2), answer);
    QCOMPARE(choice(1), u"Yes"_s); // the earlier row is untouched
    QCOMPARE(int(m->CurrentRow), 3);
    QCOMPARE(prompt(3)->text(), answer == u"Yes"_s ? u"Is it a Dog? "_s : u"Is it a cat? "_s);
    if (focused)
        QCOMPARE(counter.presses, 1); // the key still reached the control, once
    window->close();
}

void tst_frmMain2::keysAnswerAGuess()
{
    open();
    press(u'y');
    press(u'n');
    QCOMPARE(prompt(3)->text(), u"Is it a cat? "_s);
    ui->expectMessage(u"Narf"_s, AlreadyKnown, Buttons::Ok, Icon::Exclamation);
    press(u'Y');
    VERIFY_SCRIPT(*ui);
    QCOMPARE(prompt(1)->text(), u"Is it alive?"_s);
    QVERIFY(!shown(2));
    window->close();
}

void tst_frmMain2::otherKeysDoNothing()
{
    open();
    for (QChar key : {u'x', u'1', u' ', u'z'})
        press(key);
    QTest::keyClick(window, Qt::Key_Return);
    QCOMPARE(int(m->CurrentRow), 1);
    QCOMPARE(choice(1), QString());
    window->close();
}

void tst_frmMain2::arrowsOnlyMoveTheFocus_data()
{
    // On the ladder Yes on row 1, No on row 2, and the guess on row 3 waiting.
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("keypad");
    QTest::addColumn<QString>("to");
    QTest::newRow("right, from a Yes given")
        << u"Yes1"_s << int(Qt::Key_Right) << false << u"No1"_s;
    QTest::newRow("left, from a No given") << u"No2"_s << int(Qt::Key_Left) << false << u"Yes2"_s;
    QTest::newRow("right on the keypad") << u"Yes1"_s << int(Qt::Key_Right) << true << u"No1"_s;
    QTest::newRow("left, from Yes") << u"Yes1"_s << int(Qt::Key_Left) << false << u"Yes1"_s;
    QTest::newRow("right, from No") << u"No2"_s << int(Qt::Key_Right) << false << u"No2"_s;
    QTest::newRow("up, to the row above") << u"Yes2"_s << int(Qt::Key_Up) << false << u"Yes1"_s;
    QTest::newRow("down, to the row below") << u"No1"_s << int(Qt::Key_Down) << false << u"No2"_s;
    QTest::newRow("down, to the current row") << u"No2"_s << int(Qt::Key_Down) << false << u"No3"_s;
    QTest::newRow("down, from the current row")
        << u"Yes3"_s << int(Qt::Key_Down) << false << u"Yes3"_s;
    QTest::newRow("up, from row 1") << u"No1"_s << int(Qt::Key_Up) << false << u"No1"_s;
}

void tst_frmMain2::arrowsOnlyMoveTheFocus()
{
    QFETCH(QString, from);
    QFETCH(int, key);
    QFETCH(bool, keypad);
    QFETCH(QString, to);
    open();
    QTest::mouseClick(yes(1), Qt::LeftButton);
    QTest::mouseClick(no(2), Qt::LeftButton);
    QCOMPARE(prompt(3)->text(), u"Is it a cat? "_s);
    window->findChild<QWidget*>(from)->setFocus(Qt::TabFocusReason);

    QVERIFY(PlayerKeys::type(Qt::Key(key), keypad ? Qt::KeypadModifier : Qt::NoModifier));
    QCOMPARE(QApplication::focusWidget()->objectName(), to);
    // Nothing was answered: an answer given stays, and the ladder is as it was.
    QCOMPARE(choice(1), u"Yes"_s);
    QCOMPARE(choice(2), u"No"_s);
    QCOMPARE(choice(3), QString());
    QCOMPARE(int(m->CurrentRow), 3);
    QCOMPARE(prompt(3)->text(), u"Is it a cat? "_s);
    // Space answers where the focus is (but not the guess, which would end the game).
    const int row = to.back().digitValue();
    if (row < 3) {
        QVERIFY(PlayerKeys::type(Qt::Key_Space));
        QCOMPARE(choice(row), to.startsWith(u"Yes"_s) ? u"Yes"_s : u"No"_s);
        QCOMPARE(int(m->CurrentRow), row + 1);
    }
    window->close();
}

void tst_frmMain2::tooLongAGameBeginsAgain()
{
    chain(300);
    m->YesAnswer[7] = u"*3"_s; // a loop the editor could make
    open();
    for (int reply = 1; reply < 200; ++reply)
        press(u'y');
    QCOMPARE(int(m->PageBase), 199);
    ui->expectMessage(u"Askalot"_s,
                      u"This game is too long to go on: it has taken 200 answers without "
                      "reaching a guess.\r\nA new game begins."_s,
                      Buttons::Ok, Icon::Exclamation);
    press(u'y');
    VERIFY_SCRIPT(*ui);
    QCOMPARE(int(m->PageBase), 1);
    QCOMPARE(prompt(1)->text(), u"Question 1?"_s);
    QVERIFY(!shown(2));
    window->close();
}

void tst_frmMain2::exitEndsTheProgram_data()
{
    QTest::addColumn<bool>("menu");
    QTest::addColumn<bool>("key");
    QTest::newRow("Exit in the menu") << true << false;
    QTest::newRow("Ctrl+Q") << false << true;
    QTest::newRow("the close box") << false << false;
}

void tst_frmMain2::exitEndsTheProgram()
{
    QFETCH(bool, menu);
    QFETCH(bool, key);
    open();
    if (menu)
        window->findChild<QAction*>(u"mnuExit"_s)->trigger();
    else if (key)
        QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier);
    else
        window->close();
    QTRY_VERIFY(!window);
    QCOMPARE(takeLeftoverWindows(), QStringList());
    QVERIFY(!dir->exists(u"objects.lst"_s)); // nothing is written at exit
}

// Ctrl+Q ends the program from every window of the game's own: the window closes as Esc closes
// it (the editor rewriting the file), then the game window.
void tst_frmMain2::ctrlQEndsTheProgramFromItsOwnWindows_data()
{
    QTest::addColumn<int>("opening");
    QTest::addColumn<QString>("name");
    QTest::newRow("the editor") << int(Qt::Key_F1) << u"frmView"_s;
    QTest::newRow("the list") << int(Qt::Key_F2) << u"Form1"_s;
    QTest::newRow("the tree") << int(Qt::Key_F3) << u"KnowledgeTreeWindow"_s;
}

void tst_frmMain2::ctrlQEndsTheProgramFromItsOwnWindows()
{
    QFETCH(int, opening);
    QFETCH(QString, name);
    open();
    QString seen;
    ModalWatcher watcher([&](QWidget* modal) {
        seen = modal->objectName();
        QTest::keyClick(modal, Qt::Key_Q, Qt::ControlModifier);
    });
    QTest::keyClick(window, Qt::Key(opening));
    if (auto* beside = window ? window->findChild<QWidget*>(name) : nullptr) {
        seen = beside->objectName();
        QTest::keyClick(beside, Qt::Key_Q, Qt::ControlModifier);
    }
    QCOMPARE(seen, name);
    QTRY_VERIFY(!window);
    QCOMPARE(takeLeftoverWindows(), QStringList());
    // The editor rewrote the file as it closed; nothing else writes it.
    QCOMPARE(dir->exists(u"objects.lst"_s), name == u"frmView"_s);
}

void tst_frmMain2::undoToolTipIsShownOnTheMenu()
{
    // The greyed item tells why when the pointer rests on it.
    open();
    QTest::keyClick(window, Qt::Key_M, Qt::AltModifier);
    auto* menu = window->findChild<QMenu*>(u"mnuNarf"_s);
    QTRY_VERIFY(menu->isVisible());
    const QPoint at = menu->actionGeometry(undo()).center();
    QHelpEvent help(QEvent::ToolTip, at, menu->mapToGlobal(at));
    QApplication::sendEvent(menu, &help);
    QTRY_COMPARE(QToolTip::text(), NoLesson);
    QTest::keyClick(menu, Qt::Key_Escape);
    QTRY_VERIFY(!menu->isVisible());
    window->close();
}

void tst_frmMain2::undoTakesTheLessonBack_data()
{
    QTest::addColumn<bool>("takeBack");
    QTest::newRow("Yes") << true;
    QTest::newRow("No") << false;
}

void tst_frmMain2::undoTakesTheLessonBack()
{
    QFETCH(bool, takeBack);
    // The file holds the tables, as if the run had read it.
    SaveResult saved = SaveKnowledgeFile(*m);
    QVERIFY(saved.ok());
    m->fileStamp = saved.written;
    const QByteArray beforeLesson = dir->read(KnowledgeFileName);
    teachAGlass();
    if (QTest::currentTestFailed())
        return;
    const QByteArray taught = dir->read(KnowledgeFileName);
    QCOMPARE(int(m->PositionCount), 4);
    QVERIFY(undo()->isEnabled());
    QCOMPARE(undo()->toolTip(),
             u"Takes back the last lesson: a glass and the question \"Is it made of glass?\"."_s);

    // In the middle of a game.
    QTest::mouseClick(yes(1), Qt::LeftButton);
    QVERIFY(shown(2));
    ui->expectMessage(u"Undo last lesson"_s, UndoQuestion, Buttons::YesNo, Icon::Question,
                      takeBack ? UiServices::Answer::Yes : UiServices::Answer::No);
    pressUndo();
    VERIFY_SCRIPT(*ui);
    QCOMPARE(ui->owners.last(), window.data());

    if (!takeBack) {
        QCOMPARE(dir->read(KnowledgeFileName), taught);
        QCOMPARE(int(m->PositionCount), 4);
        QVERIFY(undo()->isEnabled());
        QVERIFY(shown(2)); // the game goes on
        window->close();
        return;
    }
    // The file byte for byte as before the lesson, the tables too, and a new game.
    QCOMPARE(dir->read(KnowledgeFileName), beforeLesson);
    QCOMPARE(int(m->PositionCount), 3);
    QCOMPARE(m->NoAnswer[3], u"a cup"_s);
    QVERIFY(m->QuestionText[4].isEmpty() && m->YesAnswer[4].isEmpty() && m->NoAnswer[4].isEmpty());
    QVERIFY(!shown(2));
    QCOMPARE(prompt(1)->text(), u"Is it alive?"_s);
    QCOMPARE(int(m->CurrentRow), 1);
    QVERIFY(!undo()->isEnabled());
    QCOMPARE(undo()->toolTip(), NoLesson);
    pressUndo(); // once only
    QCOMPARE(ui->shownCount(), 2);
    // The new game says what was forgotten, until the first answer.
    QCOMPARE(note(), u"Askalot has forgotten a glass."_s);

    // The game plays on the tables as before: the cup is guessed again.
    QTest::mouseClick(no(1), Qt::LeftButton);
    QCOMPARE(note(), QString());
    QTest::mouseClick(no(2), Qt::LeftButton);
    QCOMPARE(prompt(3)->text(), u"Is it a cup? "_s);
    window->close();
}

void tst_frmMain2::undoAfterTheEditor_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("toolTip"); // empty: the undo is still possible
    const int question = int(KnowledgeEdit::Field::Question);
    const int yesAnswer = int(KnowledgeEdit::Field::YesAnswer);
    const int noAnswer = int(KnowledgeEdit::Field::NoAnswer);
    QTest::newRow("the lesson's question") << 4 << question << u"Is it of glass"_s << Changed;
    QTest::newRow("the new object") << 4 << yesAnswer << u"a jar"_s << Changed;
    QTest::newRow("the link to the lesson") << 3 << noAnswer << u"a mug"_s << Changed;
    QTest::newRow("retyped as the lesson wrote it")
        << 4 << question << u"Is it made of glass"_s << QString();
    QTest::newRow("another position") << 2 << question << u"Does it woof"_s << QString();
}

void tst_frmMain2::undoAfterTheEditor()
{
    QFETCH(int, position);
    QFETCH(int, field);
    QFETCH(QString, reply);
    QFETCH(QString, toolTip);
    // The file holds the tables, as if the run had read it.
    SaveResult saved = SaveKnowledgeFile(*m);
    QVERIFY(saved.ok());
    m->fileStamp = saved.written;
    auto expected = std::make_unique<Module1>(*m); // what the undo gives, the edit kept
    teachAGlass();
    if (QTest::currentTestFailed())
        return;
    const auto what = KnowledgeEdit::Field(field);
    if (position < 4 && !(position == 3 && what == KnowledgeEdit::Field::NoAnswer))
        KnowledgeEdit::storeText(*expected, qint16(position), what, reply);

    // In the editor: to the position by its number, and one edit there.
    const KnowledgeEdit::EditBox box = KnowledgeEdit::editBox(*m, qint16(position), what);
    ui->expectInput(Browser::SelectTitle, Browser::SelectPrompt, u"1"_s, QString::number(position))
        .expectInput(box.title, box.prompt, box.defaultText, reply);
    ModalWatcher watcher([&](QWidget* editor) {
        auto click = [editor](const char* name) {
            QTest::mouseClick(editor->findChild<QPushButton*>(QString::fromLatin1(name)),
                              Qt::LeftButton);
        };
        click("Command9");
        click(what == KnowledgeEdit::Field::Question    ? "Command4"
              : what == KnowledgeEdit::Field::YesAnswer ? "Command5"
                                                        : "Command6");
        click("Command1");
    });
    QTest::keyClick(window, Qt::Key_F1); // returns once the editor has closed
    QVERIFY(watcher.ran());
    VERIFY_SCRIPT(*ui);
    // The desktop gives the game window the focus back (offscreen, nobody does), and so the
    // shortcut.
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    const QByteArray edited = dir->read(KnowledgeFileName);

    if (!toolTip.isEmpty()) {
        QVERIFY(!undo()->isEnabled());
        QCOMPARE(undo()->toolTip(), toolTip);
        const int shown = ui->shownCount();
        pressUndo();
        QCOMPARE(ui->shownCount(), shown);
        QCOMPARE(int(m->PositionCount), 4);
        QCOMPARE(dir->read(KnowledgeFileName), edited);
        window->close();
        return;
    }
    QVERIFY(undo()->isEnabled());
    ui->expectMessage(u"Undo last lesson"_s, UndoQuestion, Buttons::YesNo, Icon::Question,
                      UiServices::Answer::Yes);
    pressUndo();
    VERIFY_SCRIPT(*ui);
    QCOMPARE(dir->read(KnowledgeFileName), knowledgeBytes(*expected));
    window->close();
}

void tst_frmMain2::undoAfterTheEditorOpenedFromTheTree()
{
    SaveResult saved = SaveKnowledgeFile(*m);
    QVERIFY(saved.ok());
    m->fileStamp = saved.written;
    teachAGlass();
    if (QTest::currentTestFailed())
        return;
    QVERIFY(undo()->isEnabled());

    // In the tree: Return on the lesson's question opens the editor there, for one edit.
    const KnowledgeEdit::EditBox box =
        KnowledgeEdit::editBox(*m, 4, KnowledgeEdit::Field::Question);
    ui->expectInput(box.title, box.prompt, box.defaultText, u"Is it of glass"_s);
    bool edited = false;
    QTest::keyClick(window, Qt::Key_F3); // the tree opens beside the game
    QPointer<KnowledgeTreeWindow> treeWindow = window->findChild<KnowledgeTreeWindow*>();
    QVERIFY(treeWindow);
    auto* model = treeWindow->findChild<TreeOutlineModel*>();
    auto* outline = treeWindow->findChild<QTreeView*>();
    int node = 0;
    while (model->indexOf(node).isValid() &&
           !model->rowText(node).contains(u"4. Is it made of glass?"_s))
        ++node;
    QVERIFY(model->indexOf(node).isValid());
    // The view shows the model through the search's filter.
    const auto* rows = qobject_cast<const QAbstractProxyModel*>(outline->model());
    outline->setCurrentIndex(rows ? rows->mapFromSource(model->indexOf(node))
                                  : model->indexOf(node));
    outline->setFocus();
    ModalWatcher editor([&](QWidget* view) {
        QTest::mouseClick(view->findChild<QPushButton*>(u"Command4"_s), Qt::LeftButton);
        QTest::mouseClick(view->findChild<QPushButton*>(u"Command1"_s), Qt::LeftButton);
        edited = true;
    });
    QTest::keyClick(outline, Qt::Key_Return); // returns once the editor has closed
    treeWindow->close();
    QTRY_VERIFY(!treeWindow);
    QVERIFY(editor.ran());
    QVERIFY(edited);
    VERIFY_SCRIPT(*ui);
    // Back in the game, the undo knows of the edit.
    window->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), window.data());

    QVERIFY(!undo()->isEnabled());
    QCOMPARE(undo()->toolTip(), Changed);
    window->close();
}

void tst_frmMain2::undoThatCannotBeSavedKeepsTheLesson()
{
    m->CurrentPosition = 3;
    m->LastBranch = -1;
    QVERIFY(std::holds_alternative<Learning::Lesson>(
        Learning::insertPosition(*m, u"Is it made of glass"_s, u"a glass"_s, true)));
    const QByteArray taught = knowledgeBytes(*m);
    ReadOnlyFolder folder(dir->filePath(u"locked"_s), {{KnowledgeFileName, taught}});
    m->fileStamp = {true, taught}; // the run saved the lesson there
    if (!folder.isReadOnly())
        SKIP_UNLESS_CAPABLE(ReadOnlyFolder::machineCanMakeOne(), folder.whyNot());
    QDir::setCurrent(folder.filePath(QString()));

    open();
    QTest::mouseClick(yes(1), Qt::LeftButton);
    ui->expectMessage(u"Undo last lesson"_s, UndoQuestion, Buttons::YesNo, Icon::Question,
                      UiServices::Answer::Yes)
        .expectMessageMatching(u"Not saved"_s, NotSavedKeepingTheOldFile, Buttons::Ok,
                               Icon::Exclamation);
    pressUndo();
    // It said what happened: the lesson was put back, rather than "saved at the next lesson".
    QVERIFY(!ui->messageTexts.isEmpty());
    QVERIFY2(UndoNotSavedKeepingTheLesson.match(ui->messageTexts.last()).hasMatch(),
             qPrintable(ui->messageTexts.last()));
    VERIFY_SCRIPT(*ui);
    QDir::setCurrent(dir->path());

    // The tables keep the lesson, as the file does; it may be taken back later.
    QCOMPARE(folder.read(KnowledgeFileName), taught);
    QCOMPARE(knowledgeBytes(*m), taught);
    QVERIFY(undo()->isEnabled());
    QVERIFY(shown(2)); // nothing changed: the game goes on
    window->close();
}

void tst_frmMain2::aboutTellsWhatTheKnowledgeFileHolds()
{
    open();
    // The tables as they stand now, not as the file was read: one lesson more than it had.
    m->PositionCount = 4;
    m->NoAnswer[3] = u"*4"_s;
    m->QuestionText[4] = u"Is it soft"_s;
    m->YesAnswer[4] = u"a cushion"_s;
    m->NoAnswer[4] = u"a cup"_s;
    ui->expectMessage(u"About Askalot"_s,
                      u"Askalot "_s + QStringLiteral(ASKALOT_VERSION) +
                          u"\r\n\r\n"
                          "The guessing game that learns: think of an object, and Askalot asks "
                          "yes/no questions, guesses, and learns from its mistakes.\r\n\r\n"
                          "Website: https://askalot.github.io/\r\n"
                          "Released under the MIT licence.\r\n"
                          "Written by the Askalot developers.\r\n\r\n"
                          "What it knows now:\r\n"
                          "Objects: 5\r\n"
                          "Questions: 4\r\n"
                          "Free positions: 996 of 1000\r\n\r\n"
                          "Knowledge file: "_s +
                          QDir(dir->path()).absoluteFilePath(u"objects.lst"_s),
                      Buttons::Ok, Icon::Program);
    chooseFromHelp(Qt::Key_A);
    VERIFY_SCRIPT(*ui);
    QCOMPARE(ui->owners.value(0), window.data());
    // Help > About Qt: Qt's own box, over the game window.
    chooseFromHelp(Qt::Key_Q);
    QCOMPARE(ui->aboutQtOwners.size(), 1);
    QCOMPARE(ui->aboutQtOwners.value(0), window.data());
    // Nothing of the game changed.
    QVERIFY(shown(1));
    QCOMPARE(int(m->CurrentRow), 1);
    window->close();
}

void tst_frmMain2::guideOpensInItsOwnWindow()
{
    // The guide opens in a window of the program's own, over the game window; the desktop's
    // viewer is not asked.
    const QString data = dir->filePath(u"data"_s);
    QVERIFY(QDir().mkpath(data + u"/guide"_s));
    dir->write(u"data/guide/index.html"_s, "<html><body><h1>Askalot</h1></body></html>"_ba);
    qputenv("ASKALOT_DATA_DIR", data.toLocal8Bit());
    UrlCatcher viewer(u"file"_s);
    open();
    chooseFromHelp(Qt::Key_G);
    QPointer<QWidget> guide = window->findChild<QWidget*>(u"GuideWindow"_s);
    QVERIFY(guide);
    QVERIFY(QTest::qWaitForWindowExposed(guide));
    auto* browser = guide->findChild<QTextBrowser*>();
    QVERIFY(browser);
    QCOMPARE(browser->toPlainText(), u"Askalot"_s);
    QVERIFY(guide->isWindow());
    QVERIFY(!guide->isModal()); // beside the game: the game answers meanwhile
    QTest::mouseClick(yes(1), Qt::LeftButton);
    QVERIFY(shown(2));
    // Help > Player's guide again brings the open one to the front.
    window->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), window.data());
    chooseFromHelp(Qt::Key_G);
    QCOMPARE(window->findChildren<QWidget*>(u"GuideWindow"_s).size(), 1);
    QTRY_COMPARE(QApplication::activeWindow(), guide.data());
    // Moved and made smaller, it comes back so when it opens again.
    const QRect moved(guide->screen()->availableGeometry().topLeft() + QPoint(20, 30),
                      guide->minimumSizeHint().expandedTo(QSize(300, 200)));
    guide->setGeometry(moved);
    QTRY_COMPARE(guide->geometry(), moved);
    QTest::keyClick(browser, Qt::Key_Escape);
    QTRY_VERIFY(!guide); // Esc closed it
    window->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), window.data());
    chooseFromHelp(Qt::Key_G);
    guide = window->findChild<QWidget*>(u"GuideWindow"_s);
    QVERIFY(guide);
    QCOMPARE(guide->geometry(), moved);
    // It closes with the game window.
    window->close();
    QTRY_VERIFY(!guide);
    QVERIFY(viewer.opened.isEmpty());
    VERIFY_SCRIPT(*ui); // no box
}

void tst_frmMain2::missingGuideIsTold()
{
    qputenv("ASKALOT_DATA_DIR", dir->filePath(u"nowhere"_s).toLocal8Bit());
    UrlCatcher viewer(u"file"_s);
    open();
    ui->expectMessage(u"Askalot"_s,
                      u"The player's guide was not found: "_s + dir->filePath(u"nowhere"_s) +
                          u"/guide/index.html\r\nIt is installed with the game; installing the "
                          "game again puts it back."_s,
                      Buttons::Ok, Icon::Exclamation);
    chooseFromHelp(Qt::Key_G);
    VERIFY_SCRIPT(*ui);
    QVERIFY(viewer.opened.isEmpty());
    window->close();
}

void tst_frmMain2::guideShowsWithoutAViewer()
{
    // The offscreen platform has no desktop services, as a desktop without xdg-open has none:
    // the guide shows all the same, in the program's own window, and no box comes.
    QVERIFY(QDir().mkpath(dir->filePath(u"data/guide"_s)));
    dir->write(u"data/guide/index.html"_s,
               "<html><body><p>Think of an object.</p></body></html>"_ba);
    qputenv("ASKALOT_DATA_DIR", dir->filePath(u"data"_s).toLocal8Bit());
    open();
    chooseFromHelp(Qt::Key_G);
    QPointer<QWidget> guide = window->findChild<QWidget*>(u"GuideWindow"_s);
    QVERIFY(guide);
    QCOMPARE(guide->findChild<QTextBrowser*>()->toPlainText(), u"Think of an object."_s);
    guide->close();
    QTRY_VERIFY(!guide);
    VERIFY_SCRIPT(*ui);
    window->close();
}

void tst_frmMain2::makeNoSideLarger()
{
    m->PositionCount = 4;
    m->YesAnswer[3] = u"*4"_s;
    m->QuestionText[4] = u"is it soft"_s;
    m->YesAnswer[4] = u"a cushion"_s;
    m->NoAnswer[4] = u"a table"_s;
}

QString tst_frmMain2::notSureInTheMenu()
{
    QTest::keyClick(window, Qt::Key_M, Qt::AltModifier);
    auto* menu = window->findChild<QMenu*>(u"mnuNarf"_s);
    if (!QTest::qWaitFor([&] { return menu->isVisible(); }))
        return u"the menu did not open"_s;
    QAction* notSure = window->findChild<QAction*>(u"mnuNotSure"_s);
    const bool enabled = notSure->isEnabled();
    // The tool tip says what the item does, or why it is greyed.
    const QPoint at = menu->actionGeometry(notSure).center();
    QHelpEvent help(QEvent::ToolTip, at, menu->mapToGlobal(at));
    QApplication::sendEvent(menu, &help);
    const QString tip = enabled ? u"Askalot answers the question for you: the side under which "
                                  "it knows more objects. The D and ? keys do the same."_s
                                : u"A guess is answered yes or no."_s;
    if (!QTest::qWaitFor([&] { return QToolTip::text() == tip; }))
        return u"the tool tip reads \"%1\""_s.arg(QToolTip::text());
    QTest::keyClick(menu, Qt::Key_Escape);
    if (!QTest::qWaitFor([&] { return !menu->isVisible(); }))
        return u"the menu did not close"_s;
    return enabled ? u"enabled"_s : u"greyed"_s;
}

void tst_frmMain2::notSureTakesTheLargerSideAndMarksTheRow_data()
{
    QTest::addColumn<QString>("how"); // a key typed, or "menu"
    QTest::newRow("d") << u"d"_s;
    QTest::newRow("D with shift") << u"D"_s;
    QTest::newRow("?") << u"?"_s;
    QTest::newRow("the menu item by its access key") << u"menu"_s;
}

void tst_frmMain2::notSureTakesTheLargerSideAndMarksTheRow()
{
    QFETCH(QString, how);
    makeNoSideLarger();
    open();
    const auto notSure = [&] {
        if (how == u"menu"_s) {
            QTest::keyClick(window, Qt::Key_M, Qt::AltModifier);
            auto* menu = window->findChild<QMenu*>(u"mnuNarf"_s);
            QTRY_VERIFY(menu->isVisible());
            QTest::keyClick(menu, Qt::Key_N);
            QTRY_VERIFY(!menu->isVisible());
        } else if (how == u"?"_s) {
            QTest::keyClick(window, '?', Qt::ShiftModifier);
        } else {
            press(how[0]);
        }
    };
    notSure(); // no: three objects against two
    QCOMPARE(choice(1), u"No"_s);
    QVERIFY(!m->YesReplies[1]);
    QCOMPARE(prompt(1)->text(), u"Is it alive?"_s);
    QVERIFY(italic(1));
    QVERIFY(!prompt(1)->font().bold());
    QVERIFY(yes(1)->accessibleDescription().contains(u"not sure"_s));
    QVERIFY(no(1)->accessibleDescription().contains(u"Is it alive?"_s));
    QVERIFY(no(1)->accessibleDescription().contains(u"not sure"_s));
    QCOMPARE(window->findChild<QFrame*>(u"Frame11"_s)->accessibleDescription(), u"not sure"_s);
    QCOMPARE(prompt(2)->text(), u"Can you sit on it?"_s);
    QVERIFY(prompt(2)->font().bold());
    QVERIFY(!italic(2));
    QCOMPARE(choice(2), QString());
    QVERIFY(!shown(3));

    notSure(); // yes: two against one
    QCOMPARE(choice(2), u"Yes"_s);
    QVERIFY(italic(2));
    QCOMPARE(prompt(3)->text(), u"Is it soft?"_s);
    notSure(); // alike: yes
    QCOMPARE(choice(3), u"Yes"_s);
    QCOMPARE(prompt(4)->text(), u"Is it a cushion? "_s);
    QCOMPARE(ui->shownCount(), 0);
    window->close();
}

void tst_frmMain2::wrongGuessAfterNotSureGoesOnFromTheOtherSide()
{
    open();
    QTest::mouseClick(yes(1), Qt::LeftButton);
    press(u'd'); // a Dog and a cat: alike, so yes
    QCOMPARE(prompt(3)->text(), u"Is it a Dog? "_s);
    QCOMPARE(note(), QString());

    // As the player's click on No of row 2 would: no learning window.
    QTest::mouseClick(no(3), Qt::LeftButton);
    // The note says why the row went, naming its question.
    QCOMPARE(note(), u"Not that one: Askalot went back to \"Does it bark?\", which it had "
                     "answered for you, and takes the other side."_s);
    // Below the rows shown, in the room of the last two rows.
    auto* noteLabel = window->findChild<QLabel*>(u"note"_s);
    QVERIFY(noteLabel->isVisible());
    QVERIFY(noteLabel->geometry().top() >
            window->findChild<QFrame*>(u"Frame120"_s)->geometry().bottom());
    QVERIFY(window && window->isVisible());
    QVERIFY(!openWindow(u"frmAdd"_s));
    QCOMPARE(choice(1), u"Yes"_s);
    QCOMPARE(choice(2), u"No"_s);
    QVERIFY(italic(2));
    QVERIFY(!italic(1));
    QCOMPARE(prompt(3)->text(), u"Is it a cat? "_s);
    QVERIFY(prompt(3)->font().bold());
    QCOMPARE(choice(3), QString());
    QVERIFY(!shown(4));

    // It goes at the next answer.
    QTest::mouseClick(yes(2), Qt::LeftButton);
    QCOMPARE(note(), QString());
    QVERIFY(!noteLabel->isVisible());
    QTest::mouseClick(no(2), Qt::LeftButton);
    QCOMPARE(prompt(3)->text(), u"Is it a cat? "_s);
    ui->expectMessage(u"Narf"_s, AlreadyKnown, Buttons::Ok, Icon::Exclamation);
    QTest::mouseClick(yes(3), Qt::LeftButton);
    VERIFY_SCRIPT(*ui);
    // A fresh game, with no mark left on any row.
    QVERIFY(!shown(2));
    QCOMPARE(prompt(1)->text(), u"Is it alive?"_s);
    for (int r = 1; r <= 22; ++r) {
        QVERIFY(!italic(r));
        QCOMPARE(window->findChild<QFrame*>(u"Frame1%1"_s.arg(r))->accessibleDescription(),
                 QString());
    }
    QTest::mouseClick(yes(1), Qt::LeftButton);
    QVERIFY(!italic(1));
    QCOMPARE(yes(1)->accessibleDescription(), u"Is it alive?"_s);
    window->close();
}

void tst_frmMain2::bothSidesWrongTeachesAtTheLastGuess()
{
    SaveResult saved = SaveKnowledgeFile(*m);
    QVERIFY(saved.ok());
    m->fileStamp = saved.written;
    open();
    QTest::mouseClick(no(1), Qt::LeftButton);
    press(u'?'); // a chair and a cup: alike, so yes
    QCOMPARE(prompt(3)->text(), u"Is it a chair? "_s);
    QTest::mouseClick(no(3), Qt::LeftButton);
    QCOMPARE(prompt(3)->text(), u"Is it a cup? "_s);
    QCOMPARE(choice(2), u"No"_s);
    QTest::mouseClick(no(3), Qt::LeftButton);
    teachAGlassInTheLearningWindow();
    if (QTest::currentTestFailed())
        return;
    // The glass is told apart from the cup, the last guess; the chair stays where it was.
    QCOMPARE(dir->read(KnowledgeFileName), "is it ALIVE\r\n*2\r\n*3\r\n"
                                           "Does it bark?\r\na Dog\r\na cat\r\n"
                                           "can you sit on it\r\na chair\r\n*4\r\n"
                                           "Is it made of glass\r\na glass\r\na cup\r\n"_ba);
    QCOMPARE(prompt(1)->text(), u"Is it alive?"_s);
    QCOMPARE(note(), u"Askalot now knows a glass."_s);
    window->close();
}

void tst_frmMain2::notSureRowsAreTriedLatestFirst()
{
    makeNoSideLarger();
    open();
    for (int r = 1; r <= 3; ++r)
        press(u'd'); // no, yes, yes
    QCOMPARE(prompt(4)->text(), u"Is it a cushion? "_s);

    press(u'n'); // row 3 turns to no
    QCOMPARE(choice(3), u"No"_s);
    QCOMPARE(prompt(4)->text(), u"Is it a table? "_s);
    QVERIFY(italic(3));
    press(u'n'); // then row 2, and row 3 goes away
    QCOMPARE(choice(2), u"No"_s);
    QCOMPARE(prompt(3)->text(), u"Is it a cup? "_s);
    QVERIFY(prompt(3)->font().bold());
    QVERIFY(!italic(3));
    QCOMPARE(choice(3), QString());
    QVERIFY(!shown(4));
    press(u'n'); // then row 1
    QCOMPARE(choice(1), u"Yes"_s);
    QVERIFY(italic(1));
    QCOMPARE(prompt(2)->text(), u"Does it bark?"_s);
    QVERIFY(!italic(2));
    QVERIFY(!shown(3));
    QCOMPARE(ui->shownCount(), 0);

    // Each was tried both ways: the next wrong guess is the learning window's.
    press(u'y');
    QCOMPARE(prompt(3)->text(), u"Is it a Dog? "_s);
    press(u'n');
    QTRY_VERIFY(!window);
    QCOMPARE(m->PendingAnswer, u"a Dog"_s);
    QCOMPARE(int(m->CurrentPosition), 2);
    QCOMPARE(int(m->LastBranch), 1);
    QCOMPARE(takeLeftoverWindows(), QStringList{u"frmAdd"_s});
}

void tst_frmMain2::notSureIsGreyedOnAGuessRow()
{
    open();
    QCOMPARE(notSureInTheMenu(), u"enabled"_s);
    QTest::mouseClick(no(1), Qt::LeftButton);
    QTest::mouseClick(yes(2), Qt::LeftButton);
    QCOMPARE(prompt(3)->text(), u"Is it a chair? "_s);
    QCOMPARE(notSureInTheMenu(), u"greyed"_s);
    // The keys do nothing there either: the guess waits for yes or no.
    press(u'd');
    press(u'D');
    QTest::keyClick(window, '?', Qt::ShiftModifier);
    QCOMPARE(choice(3), QString());
    QCOMPARE(int(m->CurrentRow), 3);
    QVERIFY(window->isVisible());
    QCOMPARE(ui->shownCount(), 0);

    // Back on a question, it can be used again.
    QTest::mouseClick(yes(1), Qt::LeftButton);
    QCOMPARE(notSureInTheMenu(), u"enabled"_s);
    press(u'd');
    QCOMPARE(prompt(3)->text(), u"Is it a Dog? "_s);
    QCOMPARE(notSureInTheMenu(), u"greyed"_s);
    window->close();
}

void tst_frmMain2::clickOnANotSureRowMakesItOrdinary_data()
{
    QTest::addColumn<bool>("sameSide");
    QTest::newRow("the side the game took") << true;
    QTest::newRow("the other side") << false;
}

void tst_frmMain2::clickOnANotSureRowMakesItOrdinary()
{
    QFETCH(bool, sameSide);
    open();
    press(u'd'); // yes
    QVERIFY(italic(1));
    QTest::mouseClick(sameSide ? yes(1) : no(1), Qt::LeftButton);
    QVERIFY(!italic(1));
    QCOMPARE(yes(1)->accessibleDescription(), u"Is it alive?"_s);
    QCOMPARE(window->findChild<QFrame*>(u"Frame11"_s)->accessibleDescription(), QString());
    QCOMPARE(prompt(2)->text(), sameSide ? u"Does it bark?"_s : u"Can you sit on it?"_s);
    press(u'y');
    QVERIFY(prompt(3)->text().startsWith(u"Is it a "_s));
    // A wrong guess now is the learning window's, as in any game.
    press(u'n');
    QTRY_VERIFY(!window);
    QCOMPARE(takeLeftoverWindows(), QStringList{u"frmAdd"_s});
}

void tst_frmMain2::keepGuessingIsKeptForTheNextStart()
{
    open();
    auto* item = window->findChild<QAction*>(u"mnuKeepGuessing"_s);
    QVERIFY(item && !item->isChecked());
    QVERIFY(!m->KeepGuessing);
    QTest::keyClick(window, Qt::Key_M, Qt::AltModifier);
    auto* menu = window->findChild<QMenu*>(u"mnuNarf"_s);
    QTRY_VERIFY(menu->isVisible());
    QTest::keyClick(menu, Qt::Key_K);
    QTRY_VERIFY(!menu->isVisible());
    QVERIFY(item->isChecked());
    QVERIFY(m->KeepGuessing);
    window->close();
    QTRY_VERIFY(!window);

    // The next game window, as after a lesson or at the next start, has it on.
    m->KeepGuessing = false;
    open();
    QVERIFY(window->findChild<QAction*>(u"mnuKeepGuessing"_s)->isChecked());
    QVERIFY(m->KeepGuessing);
    window->findChild<QAction*>(u"mnuKeepGuessing"_s)->trigger();
    window->close();
    QTRY_VERIFY(!window);
    open();
    QVERIFY(!window->findChild<QAction*>(u"mnuKeepGuessing"_s)->isChecked());
    QVERIFY(!m->KeepGuessing);
    window->close();
}

void tst_frmMain2::keepGuessingGoesBackToARowBeforeTeaching()
{
    open();
    window->findChild<QAction*>(u"mnuKeepGuessing"_s)->trigger();
    QTest::mouseClick(yes(1), Qt::LeftButton);
    QTest::mouseClick(yes(2), Qt::LeftButton);
    QCOMPARE(prompt(3)->text(), u"Is it a Dog? "_s);

    // The game turns row 2 to its other side and guesses again; the window stays.
    QTest::mouseClick(no(3), Qt::LeftButton);
    QVERIFY(window);
    QCOMPARE(choice(1), u"Yes"_s);
    QCOMPARE(choice(2), u"No"_s);
    QCOMPARE(prompt(3)->text(), u"Is it a cat? "_s);
    QVERIFY(prompt(3)->font().bold());
    QVERIFY(!prompt(2)->font().italic()); // not a "not sure" row
    auto* note = window->findChild<QLabel*>(u"note"_s);
    QVERIFY(note && note->isVisible());
    QCOMPARE(note->text(), u"Not that one: Askalot went back to \"Does it bark?\", which you may "
                           "have answered the other way, and takes the other side."_s);

    // Then row 1, the only one above it.
    QTest::mouseClick(no(3), Qt::LeftButton);
    QCOMPARE(choice(1), u"No"_s);
    QVERIFY(!shown(3));
    QCOMPARE(prompt(2)->text(), u"Can you sit on it?"_s);
    QTest::mouseClick(no(2), Qt::LeftButton);
    QCOMPARE(prompt(3)->text(), u"Is it a cup? "_s);

    // Nothing is left above it to try: the lesson goes where the last guess stood.
    QTest::mouseClick(no(3), Qt::LeftButton);
    QTRY_VERIFY(!window);
    QCOMPARE(m->PendingAnswer, u"a cup"_s);
    QCOMPARE(int(m->CurrentPosition), 3);
    QVERIFY(ui->done());
}

QTEST_MAIN(tst_frmMain2)
#include "tst_frmmain2.moc"
