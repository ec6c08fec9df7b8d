// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT

// Keys as a player presses them, delivered the way the desktop delivers them (to the window
// that has the keyboard, a held key repeating), with the real message and input boxes: a key
// press answers once, the row that was current when it went down, and never reaches a game or
// a window that came up after it.

#include "app/WindowFlow.h"
#include "editor/frmView.h"
#include "game/frmMain2.h"
#include "kb/KnowledgeFile.h"
#include "kb/Module1.h"
#include "support/ModalWatcher.h"
#include "support/PlayerKeys.h"
#include "support/Tables.h"
#include "support/TopLevelWindows.h"
#include "support/WindowFixture.h"
#include "ui/QtUiServices.h"

#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QWindow>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(Qt::Key)
Q_DECLARE_METATYPE(PlayerKeys::Repeats)

namespace {

// Counts the key events that reach a widget itself.
class KeyCounter : public QObject
{
public:
    int events = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
            ++events;
        return false;
    }
};

using PlayerKeys::hasKeyboard;

} // namespace

class tst_PlayerKeys : public QObject, private WindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void keyThatClosesTheBoxAnswersNothing_data();
    void keyThatClosesTheBoxAnswersNothing();
    void heldKeyAnswersOneRow_data();
    void heldKeyAnswersOneRow();
    void heldReturnClicksAButtonThatStaysOnce_data();
    void heldReturnClicksAButtonThatStaysOnce();
    void heldKeyNeverReachesTheLearningWindow_data();
    void heldKeyNeverReachesTheLearningWindow();
    void heldReturnPressesTheEditorsButtonOnce();
    void keysAfterALessonNeverAnswerTheNewGame();

private:
    frmMain2* openGame(UiServices& services);
    QRadioButton* choice(const QString& name) const;
    QString chosen(int row) const;
    QString prompt(int row) const;
    bool shown(int row) const;
    void answerUpToTheGuess(); // "is it ALIVE": yes; "Does it bark?": no, to "Is it a cat? "
    static void addRepeatRows();

    QtUiServices realUi; // the real boxes, answered with keys
    QPointer<QWidget> game;
};

void tst_PlayerKeys::init()
{
    start();
    makeAnimalTree(*m);
}

void tst_PlayerKeys::cleanup()
{
    FINISH_FIXTURE();
}

frmMain2* tst_PlayerKeys::openGame(UiServices& services)
{
    auto* window = WindowFlow::gameWindow(*m, services);
    game = window;
    window->show();
    if (!QTest::qWaitForWindowActive(window))
        return nullptr;
    return window;
}

QRadioButton* tst_PlayerKeys::choice(const QString& name) const
{
    return game->findChild<QRadioButton*>(name);
}

QString tst_PlayerKeys::chosen(int row) const
{
    const bool yes = choice(u"Yes%1"_s.arg(row))->isChecked();
    const bool no = choice(u"No%1"_s.arg(row))->isChecked();
    return yes ? (no ? u"both"_s : u"Yes"_s) : (no ? u"No"_s : QString());
}

QString tst_PlayerKeys::prompt(int row) const
{
    return game->findChild<QLabel*>(u"Label1%1"_s.arg(row))->text();
}

bool tst_PlayerKeys::shown(int row) const
{
    return game->findChild<QFrame*>(u"Frame1%1"_s.arg(row))->isVisible();
}

void tst_PlayerKeys::answerUpToTheGuess()
{
    QVERIFY(PlayerKeys::type(Qt::Key_Y));
    QVERIFY(PlayerKeys::type(Qt::Key_N));
    QCOMPARE(prompt(3), u"Is it a cat? "_s);
}

void tst_PlayerKeys::keyThatClosesTheBoxAnswersNothing_data()
{
    QTest::addColumn<Qt::Key>("answer");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<Qt::Key>("closing");
    QTest::newRow("y, then Return") << Qt::Key_Y << Qt::KeyboardModifiers() << Qt::Key_Return;
    QTest::newRow("Y with Shift, then Return")
        << Qt::Key_Y << Qt::KeyboardModifiers(Qt::ShiftModifier) << Qt::Key_Return;
    QTest::newRow("y, then Enter on the keypad")
        << Qt::Key_Y << Qt::KeyboardModifiers() << Qt::Key_Enter;
    QTest::newRow("y, then Space") << Qt::Key_Y << Qt::KeyboardModifiers() << Qt::Key_Space;
    QTest::newRow("y, then Esc") << Qt::Key_Y << Qt::KeyboardModifiers() << Qt::Key_Escape;
    QTest::newRow("y, then a click") << Qt::Key_Y << Qt::KeyboardModifiers() << Qt::Key_unknown;
}

void tst_PlayerKeys::keyThatClosesTheBoxAnswersNothing()
{
    QFETCH(Qt::Key, answer);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(Qt::Key, closing);
    QVERIFY(openGame(realUi));
    QVERIFY(PlayerKeys::type(Qt::Key_Y));
    QVERIFY(PlayerKeys::type(Qt::Key_Y));
    QCOMPARE(prompt(3), u"Is it a Dog? "_s);

    QString title;
    bool closed = false;
    ModalWatcher watcher([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box)
            return;
        title = box->windowTitle();
        if (!PlayerKeys::waitForKeyboard(box))
            return;
        if (closing == Qt::Key_unknown)
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        else
            PlayerKeys::type(closing);
        closed = !box->isVisible();
    });
    // The guess answered by the key: the box comes up while the key is on its way.
    QVERIFY(PlayerKeys::type(answer, modifiers));
    QVERIFY(watcher.ran());
    QCOMPARE(title, u"Narf"_s);
    QVERIFY2(closed, "the key did not close the box");

    // A new game that nothing has answered yet.
    QCOMPARE(int(m->CurrentRow), 1);
    QCOMPARE(int(m->PageBase), 1);
    QCOMPARE(prompt(1), u"Is it alive?"_s);
    QCOMPARE(chosen(1), QString());
    QVERIFY(!shown(2));
    // ...which the next key answers, once.
    // The desktop gives the keyboard back to the window under the box (offscreen, nothing does).
    game->activateWindow();
    QTRY_VERIFY(hasKeyboard(game));
    QVERIFY(PlayerKeys::type(Qt::Key_N));
    QCOMPARE(chosen(1), u"No"_s);
    QCOMPARE(prompt(2), u"Can you sit on it?"_s);
    QCOMPARE(chosen(2), QString());
    game->close();
}

void tst_PlayerKeys::addRepeatRows()
{
    QTest::addColumn<PlayerKeys::Repeats>("repeats");
    QTest::newRow("repeats that say so") << PlayerKeys::Repeats::Flagged;
    // Told from new presses only by coming at the moment of the release before them.
    QTest::newRow("repeats that do not say so") << PlayerKeys::Repeats::SameMoment;
}

void tst_PlayerKeys::heldKeyAnswersOneRow_data()
{
    addRepeatRows();
}

void tst_PlayerKeys::heldKeyAnswersOneRow()
{
    QFETCH(PlayerKeys::Repeats, repeats);
    makeChain(*m, 30);
    QVERIFY(openGame(*ui));
    QVERIFY(PlayerKeys::hold(Qt::Key_Y, 10, Qt::NoModifier, repeats));
    QCOMPARE(int(m->CurrentRow), 2);
    QCOMPARE(chosen(1), u"Yes"_s);
    QCOMPARE(chosen(2), QString());
    // The next press is a new key.
    QVERIFY(PlayerKeys::hold(Qt::Key_N, 3, Qt::NoModifier, repeats));
    QCOMPARE(int(m->CurrentRow), 3);
    QCOMPARE(chosen(2), u"No"_s);
    game->close();
}

void tst_PlayerKeys::heldReturnClicksAButtonThatStaysOnce_data()
{
    addRepeatRows();
}

// "Up one position" opens nothing, so the held Return's repeats come to the button that it
// pressed; only the press steps, each repeat would step once more.
void tst_PlayerKeys::heldReturnClicksAButtonThatStaysOnce()
{
    QFETCH(PlayerKeys::Repeats, repeats);
    makeChain(*m, 30);
    auto* editor = new frmView(*m, *ui);
    editor->show();
    QVERIFY(QTest::qWaitForWindowActive(editor));
    auto* up = editor->findChild<QPushButton*>(u"Command7"_s);
    auto* position = editor->findChild<QLabel*>(u"Label1"_s);
    up->setFocus(Qt::TabFocusReason);
    QCOMPARE(position->text(), u"Position number: 1"_s);

    QVERIFY(PlayerKeys::hold(Qt::Key_Return, 8, Qt::NoModifier, repeats));
    QCOMPARE(position->text(), u"Position number: 2"_s);
    QCOMPARE(QApplication::focusWidget(), up);
    // The next press is a new one.
    QVERIFY(PlayerKeys::type(Qt::Key_Return));
    QCOMPARE(position->text(), u"Position number: 3"_s);
    editor->close();
    QTRY_VERIFY(takeLeftoverWindows().isEmpty());
}

void tst_PlayerKeys::heldKeyNeverReachesTheLearningWindow_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<bool>("onTheChoice"); // the key pressed on the guess's No, else anywhere
    QTest::newRow("N") << Qt::Key_N << false;
    QTest::newRow("Space on No") << Qt::Key_Space << true;
}

void tst_PlayerKeys::heldKeyNeverReachesTheLearningWindow()
{
    QFETCH(Qt::Key, key);
    QFETCH(bool, onTheChoice);
    QVERIFY(openGame(*ui));
    answerUpToTheGuess();
    if (onTheChoice)
        choice(u"No3"_s)->setFocus(Qt::TabFocusReason);

    // Down in the game window; N answers the guess at once, Space only once it is let go.
    QVERIFY(PlayerKeys::press(key));
    QPointer<QWidget> learning;
    KeyCounter reached;
    if (!onTheChoice) {
        QTRY_VERIFY((learning = openWindow(u"frmAdd"_s)) && hasKeyboard(learning));
        learning->findChild<QLineEdit*>(u"Text1"_s)->installEventFilter(&reached);
    }
    for (int i = 0; i < 8; ++i) {
        PlayerKeys::release(key); // no: a held key's release and press that repeat it
        PlayerKeys::press(key, Qt::NoModifier, true);
    }
    QVERIFY(PlayerKeys::release(key));
    if (onTheChoice)
        QTRY_VERIFY((learning = openWindow(u"frmAdd"_s)) && hasKeyboard(learning));
    QTRY_VERIFY(!game);

    auto* object = learning->findChild<QLineEdit*>(u"Text1"_s);
    QVERIFY(object->hasFocus());
    QCOMPARE(object->text(), QString());
    QCOMPARE(reached.events, 0);
    QVERIFY(!learning->findChild<QPushButton*>(u"Command1"_s)->isEnabled());
    // The player's next key is the first the window gets.
    QVERIFY(PlayerKeys::type(Qt::Key_A));
    QCOMPARE(object->text(), u"a"_s);
    learning->close();
}

void tst_PlayerKeys::heldReturnPressesTheEditorsButtonOnce()
{
    auto* editor = new frmView(*m, realUi);
    editor->show();
    QVERIFY(QTest::qWaitForWindowActive(editor));
    auto* editQuestion = editor->findChild<QPushButton*>(u"Command4"_s);
    editQuestion->setFocus(Qt::TabFocusReason);

    int boxes = 0;
    bool stayedOpen = false;
    ModalWatcher watcher([&](QWidget* modal) {
        auto* box = qobject_cast<QInputDialog*>(modal);
        if (!box || !PlayerKeys::waitForKeyboard(box))
            return;
        ++boxes;
        // The Return that opened the box is still held: its repeats press nothing here.
        for (int i = 0; i < 8; ++i) {
            PlayerKeys::release(Qt::Key_Return);
            PlayerKeys::press(Qt::Key_Return, Qt::NoModifier, true);
        }
        PlayerKeys::release(Qt::Key_Return);
        stayedOpen = box->isVisible() && box->textValue() == u"Is it alive?"_s;
        PlayerKeys::type(Qt::Key_Escape);
    });
    QVERIFY(PlayerKeys::press(Qt::Key_Return));
    QVERIFY(watcher.ran());
    QCOMPARE(boxes, 1);
    QVERIFY2(stayedOpen, "the held Return answered the input box");
    QCOMPARE(m->QuestionText[1], u"is it ALIVE"_s);
    QVERIFY(editor->isVisible());
    editor->close();
    QTRY_VERIFY(takeLeftoverWindows().isEmpty());
}

void tst_PlayerKeys::keysAfterALessonNeverAnswerTheNewGame()
{
    QVERIFY(openGame(realUi));
    answerUpToTheGuess();
    QVERIFY(PlayerKeys::type(Qt::Key_N)); // not a cat
    QPointer<QWidget> learning;
    QTRY_VERIFY((learning = openWindow(u"frmAdd"_s)) && hasKeyboard(learning));
    QVERIFY(PlayerKeys::typeText(u"a fox"_s));
    QVERIFY(PlayerKeys::type(Qt::Key_Tab));
    QVERIFY(PlayerKeys::typeText(u"Does it purr"_s));
    QVERIFY(PlayerKeys::type(Qt::Key_Tab));
    QCOMPARE(QApplication::focusWidget(), learning->findChild<QPushButton*>(u"Command1"_s));

    // Return presses "Add"; the confirmation is answered with a Y that stays down while the
    // new game comes up.
    QString question;
    ModalWatcher watcher([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box || !PlayerKeys::waitForKeyboard(box))
            return;
        question = box->windowTitle() + u": "_s + box->text();
        PlayerKeys::press(Qt::Key_Y);
        if (!QTest::qWaitFor([&] { return !box->isVisible(); }))
            question += u" (still open)"_s;
    });
    QVERIFY(PlayerKeys::press(Qt::Key_Return));
    QVERIFY(watcher.ran());
    QCOMPARE(question,
             u"Add - Step 2: Please answer the following question:\n\nDoes a fox purr?"_s);
    QTRY_VERIFY(!learning);
    QTRY_VERIFY((game = openWindow(u"frmMain2"_s)) && hasKeyboard(game));
    QCOMPARE(m->QuestionText[4], u"Does it purr"_s);
    QCOMPARE(m->YesAnswer[4], u"a fox"_s);

    // The keys still down, Y repeating, reach nothing in the new game.
    PlayerKeys::release(Qt::Key_Return);
    for (int i = 0; i < 8; ++i) {
        PlayerKeys::release(Qt::Key_Y);
        PlayerKeys::press(Qt::Key_Y, Qt::NoModifier, true);
    }
    PlayerKeys::release(Qt::Key_Y);
    QCOMPARE(int(m->CurrentRow), 1);
    QCOMPARE(chosen(1), QString());
    QVERIFY(PlayerKeys::type(Qt::Key_Y));
    QCOMPARE(prompt(2), u"Does it bark?"_s);
    game->close();
}

QTEST_MAIN(tst_PlayerKeys)
#include "tst_playerkeys.moc"
