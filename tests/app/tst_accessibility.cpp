// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT

// The program for a player who uses the keyboard alone or a screen reader: every control is
// reached with Tab and worked with its keys, the access keys of the captions work, and each
// row of the ladder tells a screen reader what it asks.

#include "app/frmStart.h"
#include "app/WindowFlow.h"
#include "editor/frmView.h"
#include "game/frmMain2.h"
#include "kb/KnowledgeFile.h"
#include "kb/Module1.h"
#include "learn/frmAdd.h"
#include "learn/Learning.h"
#include "listing/Form1.h"
#include "support/ModalWatcher.h"
#include "support/PlayerKeys.h"
#include "support/ScriptedUi.h"
#include "support/TestDir.h"
#include "support/TopLevelWindows.h"
#include "support/WindowFixture.h"
#include "tree/KnowledgeTreeWindow.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace Qt::StringLiterals;
using Answer = UiServices::Answer;
using Buttons = UiServices::Buttons;
using Icon = UiServices::Icon;

namespace {

const QByteArray Animals = "Is it alive\r\n*2\r\na rock\r\nDoes it bark\r\na dog\r\na cat\r\n"_ba;
const QString Intro = u"Think of an object.\r\nThen answer the questions that follow."_s;

// What a screen reader is told about a control.
QString accessible(QWidget* widget, QAccessible::Text text)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(text) : u"<no accessible interface>"_s;
}

// The controls a player works with that Tab, going round the whole window, never reaches. Of a
// group of option buttons Tab reaches one, and the arrow keys the others.
QStringList notReachedByTab(QWidget* window)
{
    QSet<QWidget*> reached;
    QWidget* w = window;
    do {
        if (w->isVisibleTo(window) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
            reached.insert(w);
        w = w->nextInFocusChain();
    } while (w != window);

    QStringList missing;
    for (QWidget* control : window->findChildren<QWidget*>()) {
        const bool worked =
            qobject_cast<QAbstractButton*>(control) || qobject_cast<QLineEdit*>(control) ||
            qobject_cast<QAbstractSlider*>(control) || qobject_cast<QAbstractItemView*>(control);
        if (!worked || control->window() != window || !control->isVisibleTo(window) ||
            !control->isEnabled() || reached.contains(control))
            continue;
        // A scroll bar of a list, a tree or a picture moves with the keys of its view.
        if (qobject_cast<QScrollBar*>(control) &&
            qobject_cast<QAbstractScrollArea*>(control->parentWidget()->parentWidget()))
            continue;
        bool groupReached = false;
        if (auto* option = qobject_cast<QRadioButton*>(control);
            option && option->autoExclusive()) {
            for (auto* other :
                 option->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
                groupReached = groupReached || (other->autoExclusive() && reached.contains(other));
        }
        if (!groupReached)
            missing << control->objectName();
    }
    return missing;
}

} // namespace

class tst_Accessibility : public QObject, private WindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void ladderRowsTellTheirQuestion();
    void notSureRowsTellTheirMark();
    void aWholeLessonWithTheKeyboardAlone();
    void menuItemsByTheirAccessKeys_data();
    void menuItemsByTheirAccessKeys();
    void everyControlIsReachedByTab();

private:
    static QRadioButton* choice(QWidget* game, const QString& name);
    static QString prompt(QWidget* game, int row);
};

void tst_Accessibility::init()
{
    start();
}

void tst_Accessibility::cleanup()
{
    FINISH_FIXTURE();
}

QRadioButton* tst_Accessibility::choice(QWidget* game, const QString& name)
{
    return game->findChild<QRadioButton*>(name);
}

QString tst_Accessibility::prompt(QWidget* game, int row)
{
    return game->findChild<QLabel*>(u"Label1%1"_s.arg(row))->text();
}

void tst_Accessibility::ladderRowsTellTheirQuestion()
{
    dir->write(KnowledgeFileName, Animals);
    QVERIFY(LoadKnowledgeFile(*m).ok());
    auto* game = WindowFlow::gameWindow(*m, *ui);
    game->show();
    QVERIFY(QTest::qWaitForWindowActive(game));

    const auto tells = [&](int row) {
        for (const QString& side : {u"Yes"_s, u"No"_s}) {
            QRadioButton* button = choice(game, side + QString::number(row));
            if (accessible(button, QAccessible::Description) != prompt(game, row) ||
                accessible(button, QAccessible::Name) != side)
                return false;
        }
        return !prompt(game, row).isEmpty();
    };
    QVERIFY(tells(1));
    QCOMPARE(accessible(choice(game, u"Yes1"_s), QAccessible::Description), u"Is it alive?"_s);

    QTest::keyClick(game, Qt::Key_Y);
    QVERIFY(tells(1));
    QVERIFY(tells(2));
    QCOMPARE(accessible(choice(game, u"No2"_s), QAccessible::Description), u"Does it bark?"_s);

    // Changing an earlier answer puts another prompt on the row below, and the row tells it.
    QTest::mouseClick(choice(game, u"No1"_s), Qt::LeftButton);
    QCOMPARE(prompt(game, 2), u"Is it a rock? "_s);
    QVERIFY(tells(2));

    // A new game after a known guess starts again with the first question.
    ui->expectMessage(u"Narf"_s, u"I already know that object.\r\nWhy not try another one."_s,
                      Buttons::Ok, Icon::Exclamation);
    QTest::keyClick(game, Qt::Key_Y);
    VERIFY_SCRIPT(*ui);
    QVERIFY(tells(1));
    QCOMPARE(accessible(choice(game, u"Yes1"_s), QAccessible::Description), u"Is it alive?"_s);
    game->close();
}

void tst_Accessibility::notSureRowsTellTheirMark()
{
    dir->write(KnowledgeFileName, Animals);
    QVERIFY(LoadKnowledgeFile(*m).ok());
    auto* game = new frmMain2(*m, *ui);
    game->show();
    QVERIFY(QTest::qWaitForWindowActive(game));
    const auto row = [&](int r) {
        return game->findChild<QFrame*>(u"Frame1%1"_s.arg(r));
    };

    QTest::keyClick(game, '?', Qt::ShiftModifier); // yes: a dog and a cat against a rock
    for (const QString& name : {u"Yes1"_s, u"No1"_s}) {
        QCOMPARE(accessible(choice(game, name), QAccessible::Description),
                 u"Is it alive?, not sure"_s);
    }
    QCOMPARE(accessible(row(1), QAccessible::Description), u"not sure"_s);
    QCOMPARE(accessible(choice(game, u"Yes2"_s), QAccessible::Description), u"Does it bark?"_s);
    QCOMPARE(accessible(row(2), QAccessible::Description), QString());

    // Turned to its other side after a wrong guess, it is still a row the game answered.
    QTest::keyClick(game, Qt::Key_N);
    QTest::keyClick(game, Qt::Key_N);
    QCOMPARE(prompt(game, 2), u"Is it a rock? "_s);
    QCOMPARE(accessible(choice(game, u"No1"_s), QAccessible::Description),
             u"Is it alive?, not sure"_s);
    QCOMPARE(accessible(choice(game, u"No2"_s), QAccessible::Description), u"Is it a rock? "_s);

    // The player's own answer there is told as any other.
    QTest::mouseClick(choice(game, u"Yes1"_s), Qt::LeftButton);
    QCOMPARE(accessible(choice(game, u"Yes1"_s), QAccessible::Description), u"Is it alive?"_s);
    QCOMPARE(accessible(row(1), QAccessible::Description), QString());
    game->close();
}

void tst_Accessibility::aWholeLessonWithTheKeyboardAlone()
{
    dir->write(KnowledgeFileName, Animals);
    auto* start = WindowFlow::startWindow(*m, *ui);
    start->show();
    QVERIFY(QTest::qWaitForWindowActive(start));
    ui->expectMessage(u"Welcome"_s,
                      u"Hi!  Since this is the first running of this program, it is really "
                      "important that you please read the Readme file.  Please take the time to "
                      "open it and read it."_s,
                      Buttons::Ok, Icon::Exclamation)
        .expectMessage(u"Askalot"_s, Intro, Buttons::Ok, Icon::Information);
    QVERIFY(start->findChild<QPushButton*>(u"Command1"_s)->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QTRY_VERIFY(openWindow(u"frmMain2"_s) && !openWindow(u"frmStart"_s));
    QWidget* game = openWindow(u"frmMain2"_s);
    QVERIFY(QTest::qWaitForWindowActive(game));

    // Tab to a row's choice and Space selects it, as a click would.
    QVERIFY(choice(game, u"Yes1"_s)->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(prompt(game, 2), u"Does it bark?"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), choice(game, u"Yes2"_s));
    // The arrow keys move to the other choice of the row, and Space selects it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QCOMPARE(QApplication::focusWidget(), choice(game, u"No2"_s));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QVERIFY(choice(game, u"No2"_s)->isChecked());
    QCOMPARE(prompt(game, 3), u"Is it a cat? "_s);

    // N answers the guess wherever the focus is, and the learning window takes over.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_N);
    QTRY_VERIFY(openWindow(u"frmAdd"_s) && !openWindow(u"frmMain2"_s));
    QWidget* learning = openWindow(u"frmAdd"_s);
    QVERIFY(QTest::qWaitForWindowActive(learning));
    QCOMPARE(QApplication::focusWidget()->objectName(), u"Text1"_s);
    QCOMPARE(accessible(QApplication::focusWidget(), QAccessible::Name), u"What was the object?"_s);
    QTest::keyClicks(QApplication::focusWidget(), u"a fox"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), u"Text2"_s);
    QCOMPARE(accessible(QApplication::focusWidget(), QAccessible::Name),
             u"Please type in a question that would distinguish a fox from a cat."_s);
    QTest::keyClicks(QApplication::focusWidget(), u"Is it wild"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), u"Command1"_s);
    ui->expectMessage(u"Add - Step 2"_s,
                      u"Please answer the following question:\r\n\r\nIs a fox wild?"_s,
                      Buttons::YesNoCancel, Icon::Question, Answer::Yes);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    VERIFY_SCRIPT(*ui);
    QTRY_VERIFY(openWindow(u"frmMain2"_s) && !openWindow(u"frmAdd"_s));
    QCOMPARE(m->PositionCount, qint16(3));

    // The editor (F1), the list (F2) and the knowledge tree (F3) are left with Esc.
    game = openWindow(u"frmMain2"_s);
    QVERIFY(QTest::qWaitForWindowActive(game));
    const std::pair<Qt::Key, QString> windows[] = {{Qt::Key_F1, u"frmView"_s},
                                                   {Qt::Key_F2, u"Form1"_s},
                                                   {Qt::Key_F3, u"KnowledgeTreeWindow"_s}};
    for (const auto& [key, name] : windows) {
        QString left;
        ModalWatcher watcher([&](QWidget* modal) {
            const QString shown = modal->objectName();
            QPointer<QWidget> window(modal); // deleted once closed
            if (PlayerKeys::waitForKeyboard(window) && PlayerKeys::type(Qt::Key_Escape) &&
                QTest::qWaitFor([&] { return !window || !window->isVisible(); }))
                left = shown;
        });
        QVERIFY(PlayerKeys::type(key));
        // The tree opens beside the game, not over it: it has the keyboard all the same.
        if (auto* beside = game->findChild<QDialog*>(name); beside && !beside->isModal()) {
            QPointer<QWidget> window(beside);
            QVERIFY(PlayerKeys::waitForKeyboard(window));
            QVERIFY(PlayerKeys::type(Qt::Key_Escape));
            QTRY_VERIFY(!window || !window->isVisible());
            left = name;
        } else {
            QVERIFY(watcher.ran());
        }
        QCOMPARE(left, name);
        game->activateWindow(); // as the desktop gives the keyboard back
        QVERIFY(QTest::qWaitForWindowActive(game));
    }

    // Alt+M opens the menu, and its access key X ends the program.
    QTest::keyClick(game, Qt::Key_M, Qt::AltModifier);
    auto* menu = game->findChild<QMenu*>(u"mnuNarf"_s);
    QTRY_VERIFY(menu->isVisible());
    QTest::keyClick(menu, Qt::Key_X);
    QTRY_VERIFY(!openWindow(u"frmMain2"_s));
}

void tst_Accessibility::menuItemsByTheirAccessKeys_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("key");
    QTest::newRow("edit") << u"mnuEdit"_s << int(Qt::Key_E);
    QTest::newRow("show") << u"mnuShow"_s << int(Qt::Key_S);
    QTest::newRow("tree") << u"mnuTree"_s << int(Qt::Key_T);
    QTest::newRow("undo") << u"mnuUndo"_s << int(Qt::Key_U);
    QTest::newRow("not sure") << u"mnuNotSure"_s << int(Qt::Key_N);
    QTest::newRow("new game") << u"mnuNewGame"_s << int(Qt::Key_G);
    QTest::newRow("keep guessing") << u"mnuKeepGuessing"_s << int(Qt::Key_K);
    QTest::newRow("merge") << u"mnuMerge"_s << int(Qt::Key_M);
    QTest::newRow("exit") << u"mnuExit"_s << int(Qt::Key_X);
}

void tst_Accessibility::menuItemsByTheirAccessKeys()
{
    QFETCH(QString, action);
    QFETCH(int, key);
    dir->write(KnowledgeFileName, Animals);
    QVERIFY(LoadKnowledgeFile(*m).ok());
    if (action == u"mnuUndo"_s) {
        // Enabled by a lesson to take back; asked, and not taken back.
        m->CurrentPosition = 2;
        m->LastBranch = 1;
        QVERIFY(std::holds_alternative<Learning::Lesson>(
            Learning::insertPosition(*m, u"Does it howl"_s, u"a wolf"_s, true)));
        ui->expectMessage(u"Undo last lesson"_s, Learning::undoQuestion(*m->lastLesson),
                          Buttons::YesNo, Icon::Question, Answer::No);
    }
    if (action == u"mnuMerge"_s)
        ui->expectOpenFile(u"Merge knowledge from a file"_s, QString()); // cancelled
    auto* game = WindowFlow::gameWindow(*m, *ui);
    game->show();
    QVERIFY(QTest::qWaitForWindowActive(game));
    QSignalSpy triggered(game->findChild<QAction*>(action), &QAction::triggered);

    // The menu item's handler may open a window of its own; close whatever comes up.
    QTimer closer;
    connect(&closer, &QTimer::timeout, this, [] {
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
    closer.start(50);
    QTest::keyClick(game, Qt::Key_M, Qt::AltModifier);
    auto* menu = game->findChild<QMenu*>(u"mnuNarf"_s);
    QTRY_VERIFY(menu->isVisible());
    QTest::keyClick(menu, Qt::Key(key));
    QTRY_COMPARE(triggered.count(), 1);
    closer.stop();
    VERIFY_SCRIPT(*ui);
    if (QWidget* still = openWindow(u"frmMain2"_s))
        still->close();
}

void tst_Accessibility::everyControlIsReachedByTab()
{
    m->PositionCount = 1;
    m->QuestionText[1] = u"Is it alive"_s;
    m->YesAnswer[1] = u"a cow"_s;
    m->NoAnswer[1] = u"a rock"_s;
    m->CurrentPosition = 1;
    m->LastBranch = 1;
    m->PendingAnswer = u"a cow"_s;

    QList<QWidget*> windows = {WindowFlow::startWindow(*m, *ui),
                               WindowFlow::gameWindow(*m, *ui),
                               WindowFlow::learningWindow(*m, *ui),
                               new frmView(*m, *ui),
                               new Form1(*m),
                               WindowFlow::treeWindow(*m, *ui)};
    for (QWidget* window : windows) {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // The learning window's question box and Add come alive with the object typed.
        if (auto* object = window->findChild<QLineEdit*>(u"Text1"_s)) {
            object->setText(u"a horse"_s);
            window->findChild<QLineEdit*>(u"Text2"_s)->setText(u"Does it neigh"_s);
        }
        const QStringList missing = notReachedByTab(window);
        QVERIFY2(missing.isEmpty(),
                 qPrintable(window->objectName() + u": "_s + missing.join(u", "_s)));
        window->close();
    }
}

QTEST_MAIN(tst_Accessibility)
#include "tst_accessibility.moc"
