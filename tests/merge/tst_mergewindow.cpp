// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "app/WindowFlow.h"
#include "game/frmMain2.h"
#include "kb/KnowledgeFile.h"
#include "kb/Module1.h"
#include "merge/KnowledgeMerge.h"
#include "players/ScriptedPlayer.h"
#include "support/ModalWatcher.h"
#include "support/Tables.h"
#include "support/WindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The file box is expected under exactly this title by each test that opens it, so a change of
// wording in the program needs a change only here.
const QString FileBoxTitle = u"Merge knowledge from a file"_s;

} // namespace

// Drives the merge window with real key presses and mouse clicks and checks what it leaves in the
// tables and on disk. A test fills the tables in m, writes friend.lst, calls open(), queues on ui
// the boxes it expects, and then calls chooseMerge(). That call blocks while the merge window is
// up, so the clicks inside the window sit in a ModalWatcher made beforehand. Afterwards the file
// and the tables are held against fileBefore.
class tst_MergeWindow : public QObject, private WindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void previewCountsComeBeforeAnythingChanges();
    void questionsOneAtATimeThenOneSaveAndUndo();
    void cancelAfterAnAnswerChangesNothing_data();
    void cancelAfterAnAnswerChangesNothing();
    void aBadFileIsRefusedWithItsReason();
    void noFileChosenChangesNothing();

private:
    // The game window on the file written from the tables, as the program starts it.
    void open();
    // Menu, then "Merge knowledge from a file..." by its access key, as a player would; returns
    // once the merge window has closed.
    void chooseMerge();
    static void click(QWidget* window, const QString& name)
    {
        auto* button = window->findChild<QPushButton*>(name);
        // A failed check here returns from this helper only; the calling lambda carries on with
        // its next step, and the test is still marked as failed.
        QVERIFY2(button && button->isEnabled(), qPrintable(name));
        QTest::mouseClick(button, Qt::LeftButton);
    }
    static QString label(QWidget* window, const QString& name)
    {
        return window->findChild<QLabel*>(name)->text();
    }

    // Turns null by itself when the window is destroyed, which cleanup() and the Ctrl+Q row rely
    // on.
    QPointer<frmMain2> window;
    // The knowledge file as open() left it, the measure for "nothing changed" and for a complete
    // undo.
    QByteArray fileBefore;
};

// Runs before each test function, and before each data row of a test that has them, so no row sees
// the tables or files of another.
void tst_MergeWindow::init()
{
    start();
}

void tst_MergeWindow::cleanup()
{
    // Null if the test stopped before open() made a window, or if the window has been destroyed
    // since.
    if (window)
        window->close();
    FINISH_FIXTURE();
}

void tst_MergeWindow::open()
{
    // The tables go out to the file and come back into a new Module1, so the game plays on what a
    // load gives. The old object is replaced here: a reference to *m taken before open() must not
    // be used after it.
    QVERIFY(SaveKnowledgeFile(*m, KnowledgeFileName).ok());
    m = std::make_unique<Module1>();
    QVERIFY(LoadKnowledgeFile(*m).ok());
    fileBefore = dir->read(KnowledgeFileName);
    window = WindowFlow::gameWindow(*m, *ui);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
}

void tst_MergeWindow::chooseMerge()
{
    QTest::keyClick(window, Qt::Key_M, Qt::AltModifier);
    auto* menu = window->findChild<QMenu*>(u"mnuNarf"_s);
    // The second key has to reach an open menu, so wait until it is visible before pressing M in
    // it.
    QTRY_VERIFY(menu->isVisible());
    QTest::keyClick(menu, Qt::Key_M);
}

void tst_MergeWindow::previewCountsComeBeforeAnythingChanges()
{
    auto shipped = std::make_unique<Module1>();
    QVERIFY(LoadKnowledgeFile(*shipped, QStringLiteral(ASKALOT_SHIPPED_KNOWLEDGE)).ok());
    ScriptedPlayer mine(1), friends(2);
    mine.learnTree(*shipped);
    friends.learnTree(*shipped);
    // Copied before any teaching, so both trees share the shipped objects and then grow apart:
    // mine learns objects 0 to 11, the friend's 100 to 111.
    auto other = std::make_unique<Module1>(*shipped);
    for (int i = 0; i < 12; ++i) {
        mine.teach(*shipped, ScriptedPlayer::objectName(i));
        friends.teach(*other, ScriptedPlayer::objectName(100 + i));
    }
    m = std::move(shipped);
    m->lastLesson.reset();
    QVERIFY(SaveKnowledgeFile(*other, dir->filePath(u"friend.lst"_s)).ok());
    open();
    // Worked out after open(), against the reloaded tables that the window counts against too.
    const auto expected = KnowledgeMerge::preview(*m, *other);

    ui->expectOpenFile(FileBoxTitle, dir->filePath(u"friend.lst"_s));
    QString shown;
    bool mergeEnabled = false;
    bool answersDisabled = false;
    // Starts at a value the final check does not accept, as do the two flags, so a watcher that
    // never ran could not pass for a right answer.
    int progress = -1;
    ModalWatcher watcher([&](QWidget* merge) {
        shown = label(merge, u"Label2"_s);
        mergeEnabled = merge->findChild<QPushButton*>(u"Command1"_s)->isEnabled();
        answersDisabled = !merge->findChild<QPushButton*>(u"Yes"_s)->isEnabled() &&
                          !merge->findChild<QPushButton*>(u"LeaveOut"_s)->isEnabled();
        progress = merge->findChild<QProgressBar*>()->value();
        click(merge, u"Command2"_s); // Cancel
    });
    chooseMerge();
    QVERIFY(watcher.ran());
    QCOMPARE(shown, u"Objects in friend.lst: %1\nNew to Askalot: %2\nKnown to Askalot already: %3\n"
                    "Will need your answer: %4"_s.arg(expected.held)
                        .arg(expected.fresh)
                        .arg(expected.known)
                        .arg(expected.needAnswer));
    // The label is compared with numbers from preview() itself; this pins one of them to a count
    // known from the setup, the friend's twelve own objects.
    QCOMPARE(expected.fresh, 12);
    QVERIFY(mergeEnabled);
    QVERIFY(answersDisabled);
    QCOMPARE(progress, 0);
    QCOMPARE(dir->read(KnowledgeFileName), fileBefore);
    // The file could be untouched while the tables in memory had changed, so both are compared
    // with the same bytes.
    QCOMPARE(knowledgeBytes(*m), fileBefore);
    QVERIFY(!m->lastMerge);
}

void tst_MergeWindow::questionsOneAtATimeThenOneSaveAndUndo()
{
    fill(*m, {{u"Does it fly"_s, u"a bird"_s, u"a fish"_s}});
    dir->write(u"friend.lst"_s, "is it ALIVE?\r\na dog\r\na rock\r\n"_ba);
    open();

    ui->expectOpenFile(FileBoxTitle, dir->filePath(u"friend.lst"_s));
    ui->expectMessage(u"Merge knowledge"_s,
                      u"Merged friend.lst:\r\n\r\nAdded: 1 object.\r\nAlready known: 0 "
                      "objects.\r\nLeft out, as it needs an answer: 1 object.\r\nLeft out, as "
                      "the memory is full: 0 objects.\r\n\r\n\"Undo last lesson\" (Ctrl+Z) in the "
                      "game window's menu takes the whole merge back."_s,
                      UiServices::Buttons::Ok, UiServices::Icon::Information);
    // The label is read between the clicks, since each answer replaces the question shown.
    QStringList questions;
    QByteArray fileWhileAsked;
    ModalWatcher watcher([&](QWidget* merge) {
        click(merge, u"Command1"_s); // Merge
        questions << label(merge, u"Label3"_s);
        // Read with the first question up, after Merge was pressed: starting the merge must not
        // write the file.
        fileWhileAsked = dir->read(KnowledgeFileName);
        click(merge, u"No"_s); // a dog does not fly
        questions << label(merge, u"Label3"_s);
        click(merge, u"No"_s); // told apart from the fish by whether it is alive
        questions << label(merge, u"Label3"_s);
        click(merge, u"LeaveOut"_s); // the rock; the end, the save and the box
    });
    chooseMerge();
    QVERIFY(watcher.ran());
    QCOMPARE(questions, (QStringList{
                            u"Please answer the following question:\n\nDoes a dog fly?"_s,
                            u"To tell a dog from a fish, which Askalot guesses there:\nPlease "
                            "answer the following question:\n\nIs a fish alive?"_s,
                            u"Please answer the following question:\n\nDoes a rock fly?"_s,
                        }));
    QCOMPARE(fileWhileAsked, fileBefore);
    // Three lines make a position: question, yes, no. The dog does not fly, so it lands where the
    // fish was; that place now holds *2, the second position, which asks the friend's question
    // with the dog under yes and the fish under no. The rock was left out and leaves no trace.
    QCOMPARE(dir->read(KnowledgeFileName),
             "Does it fly\r\na bird\r\n*2\r\nis it ALIVE?\r\na dog\r\na fish\r\n"_ba);

    // A new game on what the game knows now, and the undo offers the whole merge.
    QCOMPARE(window->findChild<QLabel*>(u"Label11"_s)->text(), u"Does it fly?"_s);
    auto* undo = window->findChild<QAction*>(u"mnuUndo"_s);
    QVERIFY(undo->isEnabled());
    QCOMPARE(undo->toolTip(), u"Undo merge of 1 object from friend.lst."_s);
    // The question is built from lastMerge, so it must be taken before Ctrl+Z, which empties
    // lastMerge.
    ui->expectMessage(u"Undo last lesson"_s, KnowledgeMerge::undoQuestion(*m->lastMerge),
                      UiServices::Buttons::YesNo, UiServices::Icon::Question,
                      UiServices::Answer::Yes);
    window->activateWindow(); // back from the merge window
    // A shortcut works only in the active window, so Ctrl+Z has to wait for the activation to
    // arrive.
    QTRY_VERIFY(window->isActiveWindow());
    QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(dir->read(KnowledgeFileName), fileBefore);
    QVERIFY(!m->lastMerge);
    QVERIFY(!undo->isEnabled());
    // The new game says what was forgotten, until the first answer.
    auto* note = window->findChild<QLabel*>(u"note"_s);
    QVERIFY(note && note->isVisible());
    QCOMPARE(note->text(), u"Askalot has forgotten the object it took in from friend.lst."_s);
}

void tst_MergeWindow::cancelAfterAnAnswerChangesNothing_data()
{
    // The text chooses the branch in the test. "close box" is matched by no comparison and takes
    // the final else, as would a misspelt row.
    QTest::addColumn<QString>("how");
    QTest::newRow("Cancel") << u"Cancel"_s;
    QTest::newRow("Esc") << u"Esc"_s;
    QTest::newRow("Ctrl+W") << u"Ctrl+W"_s;
    QTest::newRow("close box") << u"close box"_s;
    QTest::newRow("Ctrl+Q") << u"Ctrl+Q"_s;
}

// Every way out before the end leaves the tables and the file as they were; Ctrl+Q ends the
// game as well, as from the editor and the list.
void tst_MergeWindow::cancelAfterAnAnswerChangesNothing()
{
    QFETCH(QString, how);
    fill(*m, {{u"Does it fly"_s, u"a bird"_s, u"a fish"_s}});
    dir->write(u"friend.lst"_s, "is it ALIVE?\r\na dog\r\na rock\r\n"_ba);
    open();
    ui->expectOpenFile(FileBoxTitle, dir->filePath(u"friend.lst"_s));
    bool taught = false;
    bool overTheGame = false;
    QString asked;
    ModalWatcher watcher([&](QWidget* merge) {
        auto* dialog = qobject_cast<QDialog*>(merge);
        overTheGame = dialog && dialog->isModal() && dialog->parentWidget() == window.data();
        // Enter presses the button with the focus, Merge, once.
        QCOMPARE(QApplication::focusWidget(), merge->findChild<QPushButton*>(u"Command1"_s));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        asked = label(merge, u"Label3"_s);
        click(merge, u"No"_s);
        click(merge, u"No"_s); // the dog is in the tables now, the rock is asked about
        // One position was loaded, and placing the dog adds the second. This proves the tables had
        // really changed before the way out was taken; otherwise finding them unchanged later
        // would show nothing.
        taught = m->PositionCount == 2;
        if (how == u"Cancel"_s)
            click(merge, u"Command2"_s);
        else if (how == u"Esc"_s)
            QTest::keyClick(merge, Qt::Key_Escape);
        else if (how == u"Ctrl+W"_s)
            QTest::keyClick(merge, Qt::Key_W, Qt::ControlModifier);
        else if (how == u"Ctrl+Q"_s)
            QTest::keyClick(merge, Qt::Key_Q, Qt::ControlModifier);
        else
            merge->close(); // as the close box does
    });
    chooseMerge();
    QVERIFY(watcher.ran());
    QVERIFY(overTheGame);
    QCOMPARE(asked, u"Please answer the following question:\n\nDoes a dog fly?"_s);
    QVERIFY(taught);
    QCOMPARE(dir->read(KnowledgeFileName), fileBefore);
    // The dog was in these tables a moment ago, so equality here means that leaving took it out
    // again.
    QCOMPARE(knowledgeBytes(*m), fileBefore);
    QVERIFY(!m->lastMerge);
    if (how == u"Ctrl+Q"_s) {
        // The window may be hidden or already destroyed, and perhaps only after chooseMerge() has
        // returned, hence the retry and the null test. The return keeps the checks below from
        // using a window that is gone.
        QTRY_VERIFY(!window || !window->isVisible());
        return;
    }
    QVERIFY(window->isVisible());
    QVERIFY(!window->findChild<QAction*>(u"mnuUndo"_s)->isEnabled());
}

void tst_MergeWindow::aBadFileIsRefusedWithItsReason()
{
    makeAnimalTree(*m);
    // The no line points to position 9 in a file that has only one, which gives the 1 broken link
    // and 0 loops of the message.
    dir->write(u"friend.lst"_s, "is it alive\r\n*9\r\na rock\r\n"_ba);
    open();
    ui->expectOpenFile(FileBoxTitle, dir->filePath(u"friend.lst"_s));
    ui->expectMessage(u"Not merged"_s,
                      u"friend.lst cannot be merged: its tree has 1 broken link and 0 loops, so "
                      "the ways to its objects cannot be followed. The knowledge tree (F3) of the "
                      "game that made it shows where."_s,
                      UiServices::Buttons::Ok, UiServices::Icon::Exclamation);
    // No watcher is set, as the refusal comes in a message box that ui answers, before any
    // question could be asked.
    chooseMerge();
    QCOMPARE(dir->read(KnowledgeFileName), fileBefore);
    QCOMPARE(knowledgeBytes(*m), fileBefore);
}

void tst_MergeWindow::noFileChosenChangesNothing()
{
    makeAnimalTree(*m);
    open();
    ui->expectOpenFile(FileBoxTitle, QString());
    // Only the file box is expected: no message is queued, and the game window must still be there
    // afterwards.
    chooseMerge();
    QCOMPARE(dir->read(KnowledgeFileName), fileBefore);
    QVERIFY(window->isVisible());
}

// Supplies main() with a QApplication and runs the private slots as tests. The moc include below
// is needed because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(tst_MergeWindow)
#include "tst_mergewindow.moc"
