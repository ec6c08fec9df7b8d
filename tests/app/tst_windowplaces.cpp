// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT

// Where the windows and boxes come up: each window that belongs to another (the editor, the
// list, the knowledge tree, every message and input box) as a dialog of its owner, over it, and
// every window wholly on the screen, wherever the game window stands; and all of them back on
// the screen when the player starts the game again while it is minimised. Run at the normal
// size and twice as large.

#include "app/WindowFlow.h"
#include "game/frmMain2.h"
#include "kb/KnowledgeFile.h"
#include "kb/Module1.h"
#include "learn/frmAdd.h"
#include "support/ModalWatcher.h"
#include "support/PlayerKeys.h"
#include "support/Tables.h"
#include "support/TopLevelWindows.h"
#include "support/WindowFixture.h"
#include "ui/AppWindows.h"
#include "ui/QtUiServices.h"

#include <QApplication>
#include <QDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QWindow>

using namespace Qt::StringLiterals;

using Keys = QList<Qt::Key>;

namespace {

// How frame lies in area, and over owner: wholly inside; centred over the owner's frame in
// each direction where it can be (within tolerance), else against the edge it would go past.
QStringList placeProblems(const QString& name, const QRect& frame, const QRect& owner,
                          const QRect& area, int tolerance)
{
    QStringList problems;
    const auto text = [](const QRect& r) {
        return u"%1,%2 %3x%4"_s.arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    if (!area.contains(frame))
        problems << u"%1 at %2 is not wholly on the screen %3"_s.arg(name, text(frame), text(area));
    const auto axis = [&](const char* which, int start, int size, int ownerCentre, int areaStart,
                          int areaSize) {
        const int centredStart = ownerCentre - size / 2;
        const bool fits = centredStart >= areaStart && centredStart + size <= areaStart + areaSize;
        const int centre = start + size / 2;
        if (fits ? std::abs(centre - ownerCentre) <= tolerance
                 : (start == areaStart || start + size == areaStart + areaSize))
            return;
        problems << u"%1 at %2 is not %3 over its owner at %4 (on the screen %5)"_s.arg(
            name, text(frame), QString::fromLatin1(which), text(owner), text(area));
    };
    axis("across", frame.x(), frame.width(), owner.center().x(), area.x(), area.width());
    axis("up and down", frame.y(), frame.height(), owner.center().y(), area.y(), area.height());
    return problems;
}

// The frame the desktop (here, the offscreen platform) draws around window.
int largestMargin(const QWidget* window)
{
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    return std::max({client.left() - frame.left(), client.top() - frame.top(),
                     frame.right() - client.right(), frame.bottom() - client.bottom()});
}

} // namespace

class tst_WindowPlaces : public QObject, private WindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void gameWindowOpensCentredOnTheScreen();
    void ownedWindowsComeUpOverTheirOwner_data();
    void ownedWindowsComeUpOverTheirOwner();
    void treeKeepsItsPlaceAndComesBackOnTheScreen();
    void learningWindowComesUpOnTheScreen_data();
    void learningWindowComesUpOnTheScreen();
    void windowPlacedPartlyOffTheScreenIsMovedIn_data();
    void windowPlacedPartlyOffTheScreenIsMovedIn();
    void playersMoveLaterIsLeftAlone();
    void minimisedWindowsComeBackAtTheFront_data();
    void minimisedWindowsComeBackAtTheFront();

private:
    void addPlaces();
    bool openGameAt(const QString& place);
    QStringList checkOwned(const QString& name, QWidget* window, QWidget* owner) const;

    QtUiServices realUi;
    QPointer<frmMain2> game;
    QRect area;
};

void tst_WindowPlaces::init()
{
    start();
    makeAnimalTree(*m);
    area = QGuiApplication::primaryScreen()->availableGeometry();
}

void tst_WindowPlaces::cleanup()
{
    FINISH_FIXTURE();
}

void tst_WindowPlaces::addPlaces()
{
    QTest::addColumn<QString>("place");
    QTest::newRow("where it opens") << u"centre"_s;
    QTest::newRow("in the top left corner") << u"top left"_s;
    QTest::newRow("in the bottom right corner") << u"bottom right"_s;
    QTest::newRow("partly past the right edge") << u"past the right"_s;
    QTest::newRow("partly past the left and bottom edges") << u"past the left and bottom"_s;
}

bool tst_WindowPlaces::openGameAt(const QString& place)
{
    game = WindowFlow::gameWindow(*m, realUi);
    game->show();
    if (!QTest::qWaitForWindowActive(game))
        return false;
    const QSize frame = game->frameGeometry().size();
    QPoint topLeft = game->frameGeometry().topLeft();
    if (place == u"top left"_s)
        topLeft = area.topLeft();
    else if (place == u"bottom right"_s)
        topLeft =
            area.topLeft() + QPoint(area.width() - frame.width(), area.height() - frame.height());
    else if (place == u"past the right"_s)
        topLeft = QPoint(area.x() + area.width() - frame.width() / 3, topLeft.y());
    else if (place == u"past the left and bottom"_s)
        topLeft =
            QPoint(area.x() - frame.width() / 2, area.y() + area.height() - frame.height() / 2);
    game->move(topLeft);
    return QTest::qWaitFor([&] { return game->frameGeometry().topLeft() == topLeft; });
}

QStringList tst_WindowPlaces::checkOwned(const QString& name, QWidget* window, QWidget* owner) const
{
    QStringList problems;
    if (!window->windowHandle() ||
        window->windowHandle()->transientParent() != owner->windowHandle())
        problems << name + u" is not told to belong to its owner"_s;
    if (window->windowType() != Qt::Dialog)
        problems << name + u" is not a dialog"_s;
    if (!window->isModal())
        problems << name + u" is not modal"_s;
    problems << placeProblems(name, window->frameGeometry(), owner->frameGeometry(), area,
                              1 + largestMargin(owner));
    return problems;
}

void tst_WindowPlaces::gameWindowOpensCentredOnTheScreen()
{
    QVERIFY(openGameAt(u"centre"_s));
    const QStringList problems = placeProblems(u"the game window"_s, game->frameGeometry(), area,
                                               area, 1 + largestMargin(game));
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    game->close();
}

void tst_WindowPlaces::ownedWindowsComeUpOverTheirOwner_data()
{
    addPlaces();
}

void tst_WindowPlaces::ownedWindowsComeUpOverTheirOwner()
{
    QFETCH(QString, place);
    QVERIFY(openGameAt(place));
    QStringList problems;
    QStringList seen;

    // The editor (F1), and over it the input box of "Edit question".
    ModalWatcher editorWatcher([&](QWidget* editor) {
        seen << editor->objectName();
        problems << checkOwned(u"the editor"_s, editor, game);
        ModalWatcher boxWatcher([&](QWidget* box) {
            seen << box->windowTitle();
            problems << checkOwned(u"the input box"_s, box, editor);
        });
        boxWatcher.skip(editor);
        // The access key clicks the button a moment later, as a mouse click would look.
        if (PlayerKeys::waitForKeyboard(editor) && PlayerKeys::type(Qt::Key_E, Qt::AltModifier) &&
            !QTest::qWaitFor([&] { return boxWatcher.ran(); }))
            problems << u"no input box came up"_s;
    });
    QVERIFY(PlayerKeys::type(Qt::Key_F1));
    QVERIFY(editorWatcher.ran());

    // The list window (F2).
    game->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(game));
    ModalWatcher listWatcher([&](QWidget* list) {
        seen << list->objectName();
        problems << checkOwned(u"the list window"_s, list, game);
    });
    QVERIFY(PlayerKeys::type(Qt::Key_F2));
    QVERIFY(listWatcher.ran());

    // The knowledge tree (F3), beside the game: belonging to it, not modal, wholly on the
    // screen and clear of the game where the screen has room.
    game->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(game));
    QVERIFY(PlayerKeys::type(Qt::Key_F3));
    QPointer<QWidget> tree = game->findChild<QDialog*>(u"KnowledgeTreeWindow"_s);
    QVERIFY(tree);
    QVERIFY(QTest::qWaitForWindowExposed(tree));
    seen << tree->objectName();
    if (!tree->windowHandle() || tree->windowHandle()->transientParent() != game->windowHandle())
        problems << u"the tree window is not told to belong to its owner"_s;
    if (tree->isModal())
        problems << u"the tree window is modal"_s;
    QTRY_VERIFY2(area.contains(tree->frameGeometry()),
                 qPrintable(u"the tree window is not on the screen"_s));
    tree->close();
    QTRY_VERIFY(!tree);

    // A message box: a guess known already.
    game->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(game));
    ModalWatcher boxWatcher([&](QWidget* box) {
        seen << box->windowTitle();
        problems << checkOwned(u"the message box"_s, box, game);
    });
    for (Qt::Key key : {Qt::Key_Y, Qt::Key_Y, Qt::Key_Y})
        QVERIFY(PlayerKeys::type(key));
    QVERIFY(boxWatcher.ran());

    QCOMPARE(seen.join(u", "_s),
             u"frmView, Edit question number 1, Form1, KnowledgeTreeWindow, Narf"_s);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    game->close();
}

// The tree beside the game comes back where the player left it, in the size they gave it; a
// place that the screen no longer shows comes back wholly on it.
void tst_WindowPlaces::treeKeepsItsPlaceAndComesBackOnTheScreen()
{
    QVERIFY(openGameAt(u"centre"_s));
    auto openTree = [this]() -> QDialog* {
        game->activateWindow();
        if (!QTest::qWaitForWindowActive(game) || !PlayerKeys::type(Qt::Key_F3))
            return nullptr;
        auto* tree = game->findChild<QDialog*>(u"KnowledgeTreeWindow"_s);
        return tree && QTest::qWaitForWindowExposed(tree) ? tree : nullptr;
    };
    QPointer<QDialog> tree = openTree();
    QVERIFY(tree);
    // At first beside the game, clear of it where the screen has room.
    QTRY_VERIFY(area.contains(tree->frameGeometry()));
    const QSize size = tree->minimumSizeHint().expandedTo(area.size() / 2).boundedTo(area.size());
    const QRect left(area.topLeft() + QPoint(10, 20), size);
    tree->setGeometry(left);
    QTRY_COMPARE(tree->geometry(), left);
    QTest::keyClick(tree, Qt::Key_W, Qt::ControlModifier); // closes as Esc does
    QTRY_VERIFY(!tree);

    tree = openTree();
    QVERIFY(tree);
    QCOMPARE(tree->geometry(), left);
    QTest::keyClick(tree, Qt::Key_Escape);
    QTRY_VERIFY(!tree);

    // Kept on a screen that is no more: far past the bottom right of this one.
    QWidget elsewhere;
    elsewhere.setGeometry(QRect(area.bottomRight() + QPoint(3000, 2000), size));
    QVERIFY(realUi.saveSetting(u"Askalot"_s, u"Knowledge tree"_s, u"Window"_s,
                               QString::fromLatin1(elsewhere.saveGeometry().toBase64())));
    tree = openTree();
    QVERIFY(tree);
    QTRY_VERIFY2(area.contains(tree->frameGeometry()),
                 qPrintable(u"%1,%2 %3x%4"_s.arg(tree->frameGeometry().x())
                                .arg(tree->frameGeometry().y())
                                .arg(tree->frameGeometry().width())
                                .arg(tree->frameGeometry().height())));
    QCOMPARE(tree->size(), size);

    // It closes with the game, and keeps the place it had then.
    const QRect last = tree->geometry();
    game->close();
    QTRY_VERIFY(!tree);
    QVERIFY(openGameAt(u"centre"_s));
    tree = openTree();
    QVERIFY(tree);
    QCOMPARE(tree->geometry(), last);
    game->close();
    QTRY_VERIFY(!game);
}

void tst_WindowPlaces::learningWindowComesUpOnTheScreen_data()
{
    addPlaces();
}

void tst_WindowPlaces::learningWindowComesUpOnTheScreen()
{
    // The desktop places it, as any new window of its own; wherever the game window stood, it
    // is wholly on the screen and belongs to no other window.
    QFETCH(QString, place);
    QVERIFY(openGameAt(place));
    for (Qt::Key key : {Qt::Key_Y, Qt::Key_Y, Qt::Key_N})
        QVERIFY(PlayerKeys::type(key));
    QPointer<QWidget> learning;
    QTRY_VERIFY((learning = openWindow(u"frmAdd"_s)) && QTest::qWaitForWindowActive(learning));
    QVERIFY(!game);
    QVERIFY(!learning->parentWidget());
    QVERIFY(learning->windowHandle() && !learning->windowHandle()->transientParent());
    const QRect frame = learning->frameGeometry();
    QVERIFY2(area.contains(frame),
             qPrintable(
                 u"the learning window at %1,%2 %3x%4 is not wholly on the screen"_s.arg(frame.x())
                     .arg(frame.y())
                     .arg(frame.width())
                     .arg(frame.height())));
    learning->close();
}

void tst_WindowPlaces::windowPlacedPartlyOffTheScreenIsMovedIn_data()
{
    // Where the desktop would place the learning window, relative to the screen's available
    // area, and where it must stand then: moved in only as far as needed.
    QTest::addColumn<QString>("place");
    QTest::newRow("wholly on the screen stays") << u"inside"_s;
    QTest::newRow("19 pixels below the bottom, at the left") << u"below"_s;
    QTest::newRow("past the right") << u"right"_s;
    QTest::newRow("past the top and the left") << u"top left"_s;
}

void tst_WindowPlaces::windowPlacedPartlyOffTheScreenIsMovedIn()
{
    QFETCH(QString, place);
    QPointer<frmAdd> learning = new frmAdd(*m, realUi);
    learning->setAttribute(Qt::WA_DeleteOnClose);
    // The frame the offscreen platform draws, known only once the window is up.
    learning->show();
    QVERIFY(QTest::qWaitForWindowExposed(learning));
    const QSize frame = learning->frameGeometry().size();
    learning->hide();

    QPoint at(area.x() + 40, area.y() + 30);
    QPoint expected = at;
    if (place == u"below"_s) {
        at = QPoint(area.x(), area.y() + area.height() - frame.height() + 19);
        expected = QPoint(area.x(), area.y() + area.height() - frame.height());
    } else if (place == u"right"_s) {
        at = QPoint(area.x() + area.width() - frame.width() / 2, area.y() + 100);
        expected = QPoint(area.x() + area.width() - frame.width(), area.y() + 100);
    } else if (place == u"top left"_s) {
        at = area.topLeft() - QPoint(30, 20);
        expected = area.topLeft();
    }
    learning->move(at);
    learning->show();
    QVERIFY(QTest::qWaitForWindowActive(learning));
    QTRY_COMPARE(learning->frameGeometry().topLeft(), expected);
    QVERIFY(area.contains(learning->frameGeometry()));
    learning->close();
    QTRY_VERIFY(!learning);
}

void tst_WindowPlaces::playersMoveLaterIsLeftAlone()
{
    // Once the window is up, the player may push it partly off the screen.
    QPointer<frmAdd> learning = new frmAdd(*m, realUi);
    learning->setAttribute(Qt::WA_DeleteOnClose);
    learning->show();
    QVERIFY(QTest::qWaitForWindowActive(learning));
    QTest::qWait(50);
    const QPoint pushed(area.x() + area.width() - 100, area.y() + 100);
    learning->move(pushed);
    QTest::qWait(1200);
    QCOMPARE(learning->frameGeometry().topLeft(), pushed);
    learning->close();
    QTRY_VERIFY(!learning);
}

void tst_WindowPlaces::minimisedWindowsComeBackAtTheFront_data()
{
    QTest::addColumn<Keys>("opening"); // the keys that bring up the window over the game
    QTest::addColumn<QString>("over"); // that window, or none
    QTest::newRow("the game window alone") << Keys{} << QString();
    QTest::newRow("under the editor") << Keys{Qt::Key_F1} << u"frmView"_s;
    QTest::newRow("under the list window") << Keys{Qt::Key_F2} << u"Form1"_s;
    QTest::newRow("under the knowledge tree") << Keys{Qt::Key_F3} << u"KnowledgeTreeWindow"_s;
    QTest::newRow("under a message box") << Keys{Qt::Key_Y, Qt::Key_Y, Qt::Key_Y} << u"Narf"_s;
}

// A second start of the game brings the running one to the front (see SingleCopy). The desktop
// minimises a window with the dialogs over it, and another program has the keyboard: each of
// the program's windows must come back, the modal one over the game and with the keyboard, or
// the game stays out of reach under a window the player cannot see.
void tst_WindowPlaces::minimisedWindowsComeBackAtTheFront()
{
    QFETCH(Keys, opening);
    QFETCH(QString, over);
    QVERIFY(openGameAt(u"centre"_s));
    QWindow otherProgram;
    QStringList problems;
    QString seen;
    bool broughtBack = false;
    const auto minimiseAndBringBack = [&](QWidget* modal) {
        game->showMinimized();
        if (modal)
            modal->showMinimized();
        otherProgram.show();
        otherProgram.requestActivate();
        if (!QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == &otherProgram; }))
            problems << u"another program's window did not take the keyboard"_s;

        broughtBack = AppWindows::bringToFront();
        QWidget* front = modal ? modal : game.data();
        if (game->isMinimized())
            problems << u"the game window stayed minimised"_s;
        if (modal && modal->isMinimized())
            problems << seen + u" stayed minimised"_s;
        // Beside the game, not over it, either of the two may have the keyboard.
        const bool beside = modal && !modal->isModal();
        if (!QTest::qWaitFor([&] {
                return QApplication::activeWindow() == front ||
                       (beside && QApplication::activeWindow() == game);
            }))
            problems << (modal ? seen : u"the game window"_s) + u" did not come to the front"_s;
    };

    if (opening.isEmpty()) {
        minimiseAndBringBack(nullptr);
    } else if (over == u"KnowledgeTreeWindow"_s) {
        for (Qt::Key key : opening)
            QVERIFY(PlayerKeys::type(key));
        auto* tree = game->findChild<QDialog*>(over);
        QVERIFY(tree);
        QVERIFY(QTest::qWaitForWindowExposed(tree));
        seen = tree->objectName();
        minimiseAndBringBack(tree);
    } else {
        ModalWatcher watcher([&](QWidget* modal) {
            seen = qobject_cast<QMessageBox*>(modal) ? modal->windowTitle() : modal->objectName();
            minimiseAndBringBack(modal);
        });
        for (Qt::Key key : opening)
            QVERIFY(PlayerKeys::type(key));
        QVERIFY(watcher.ran());
    }
    QCOMPARE(seen, over);
    QVERIFY(broughtBack);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    game->close();
}

QTEST_MAIN(tst_WindowPlaces)
#include "tst_windowplaces.moc"
