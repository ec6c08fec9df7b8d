// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "app/WindowFlow.h"
#include "game/frmMain2.h"
#include "kb/KnowledgeFile.h"
#include "kb/Module1.h"
#include "listing/Form1.h"
#include "support/CursorLog.h"
#include "support/ModalWatcher.h"
#include "support/PlayerKeys.h"
#include "support/ScriptedUi.h"
#include "support/Tables.h"
#include "support/TestDir.h"
#include "support/TopLevelWindows.h"
#include "ui/Design.h"

#include <QApplication>
#include <QCollator>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QRadioButton>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// A small tree with every case of the window: display forms, markers, links, repeats.
// They need no file, as the window reads only the tables.
const QList<Record> Tree{
    {u"is it alive"_s, u"*2"_s, u"*3"_s},
    {u"Does it fly?"_s, u"an Owl"_s, u"*4"_s},
    {u"DELETED"_s, u"DELETED"_s, u"a rock"_s},
    {u"deleted"_s, u"a cat"_s, u"deleted"_s},
    {u"CAN IT SWIM"_s, u"Deleted"_s, u"a cat"_s},
    {u"\u00E9tait-ce rouge"_s, QString(), u"a Blue whale"_s},
    {u"Does it fly?"_s, u"*12"_s, u"\u00C9mu"_s},
};

// What Tree gives as questions, in display form and collation order: seven positions less the
// third, whose question is exactly 'DELETED'.
const QStringList TreeQuestions{
    u"Can it swim?"_s,         u"Deleted?"_s,     u"Does it fly?"_s, u"Does it fly?"_s,
    u"\u00C9tait-ce rouge?"_s, u"Is it alive?"_s,
};
// What Tree gives as objects: 14 answers, less the four links and the three markers in whatever
// case, leave seven. The empty one is the yes answer of position 6 and sorts first.
const QStringList TreeObjects{
    QString(), u"A blue whale"_s, u"A cat"_s, u"A cat"_s, u"A rock"_s, u"An owl"_s, u"\u00C9mu"_s,
};

// The order in which the game window's pointer changes and the list window comes and goes.
class Timeline : public QObject
{
public:
    // Installed on the application, the filter sees the events of both windows, including a list
    // window that does not exist yet when the log starts.
    explicit Timeline(QWidget* game)
        : game(game)
    {
        qApp->installEventFilter(this);
    }
    ~Timeline() override { qApp->removeEventFilter(this); }
    QStringList events;

protected:
    // The change event arrives once the new cursor is set, so reading the game's cursor here gives
    // the new shape. Any shape but the wait cursor is logged as 'arrow'. The list is known by its
    // object name, as the test has no pointer to it beforehand. Returning false lets the events go
    // on to their receivers.
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (object == game && event->type() == QEvent::CursorChange) {
            add(game->cursor().shape() == Qt::WaitCursor ? u"hourglass"_s : u"arrow"_s);
        } else if (object->objectName() == u"Form1"_s) {
            if (event->type() == QEvent::Show)
                add(u"list shown"_s);
            else if (event->type() == QEvent::Hide)
                add(u"list closed"_s);
        }
        return false;
    }

private:
    void add(const QString& what)
    {
        // Repeats in a row are logged once: two cursor changes that both leave the hourglass give
        // one 'hourglass'. A return to an earlier state is still logged.
        if (events.isEmpty() || events.last() != what)
            events << what;
    }
    QWidget* game;
};

} // namespace

// Each test runs on fresh tables and a fresh directory from init(). It fills the tables, calls
// open() and then reads the window through entries() and option(), which find the widgets by
// object name. The window deletes itself when closed; the guarded pointer then turns null, and
// that is what the tests wait for.
class tst_Form1 : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void looksAsDesigned();
    void opensWithTheQuestionsSorted();
    void listsTheObjects();
    void everyClickFillsTheListAnew();
    void arrowKeysSwitchTheList();
    void sortedWhateverTheTableOrder();
    void everyEntryOfAFullTableIsListed();
    void fillShowsTheWaitCursorThenTheArrow();
    void changesNothingAndWritesNoFile();
    void escClosesIt_data();
    void escClosesIt();
    void f2ShowsTheHourglassOverTheGameWhileTheListIsOpen();

private:
    QPointer<Form1> open();
    QStringList entries() const;
    QRadioButton* option(const char* name) const;

    std::unique_ptr<TestDir> dir;
    std::unique_ptr<Module1> m;
    QPointer<Form1> window;
};

void tst_Form1::init()
{
    // Reset first, so that the old directory is gone before the new one is made. Assigning alone
    // would build the new one while the old one still exists.
    dir.reset();
    dir = std::make_unique<TestDir>();
    m = std::make_unique<Module1>();
}

// The order matters: the window is closed while the tables it reads are still there. The check
// comes last because a failing QVERIFY2 returns at once, which would otherwise leave the tables
// and the directory to the next test.
void tst_Form1::cleanup()
{
    if (window)
        window->close();
    const QStringList left = takeLeftoverWindows();
    m.reset();
    dir.reset();
    QVERIFY2(left.isEmpty(), qPrintable(u"windows left open: "_s + left.join(u", "_s)));
}

// Expects filled tables, as the window fills its list on opening. An unexposed window gives a
// warning and no failure, since QVERIFY returns without a value and does not compile in a function
// that returns one.
QPointer<Form1> tst_Form1::open()
{
    window = new Form1(*m);
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        qWarning("the list window was not exposed");
    return window;
}

// Texts of the rows from top to bottom. The window has to be open: a closed one leaves a null
// pointer here.
QStringList tst_Form1::entries() const
{
    auto* list = window->findChild<QListWidget*>(u"List"_s);
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

QRadioButton* tst_Form1::option(const char* name) const
{
    return window->findChild<QRadioButton*>(QString::fromLatin1(name));
}

void tst_Form1::looksAsDesigned()
{
    fill(*m, Tree);
    open();
    QCOMPARE(window->windowTitle(), u"Display"_s);
    // Sizes of the design are in twips, 1440 to the inch; the Design helpers turn them into pixels
    // for both sides of the comparison.
    QCOMPARE(window->size(), Design::twipsSize(7650, 4755));
    // Equal minimum and maximum sizes are what keeps the player from resizing the window.
    QCOMPARE(window->minimumSize(), window->maximumSize());
    QVERIFY(!(window->windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(window->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(window->windowFlags() & Qt::WindowCloseButtonHint);

    auto* label = window->findChild<QLabel*>(u"Label1"_s);
    QVERIFY(label);
    QCOMPARE(label->text(), u"Display the list of:"_s);
    QCOMPARE(label->geometry(), Design::twipsRect(90, 90, 7485, 195));
    QCOMPARE(option("Option1")->text(), u"Questions"_s);
    // As designed, but as high as an option button needs.
    QCOMPARE(option("Option1")->geometry(),
             Design::lineRect(90, 360, 1635, 195, option("Option1")));
    QVERIFY(option("Option1")->height() >= Design::twips(195));
    QCOMPARE(option("Option2")->text(), u"Objects"_s);
    QCOMPARE(option("Option2")->geometry(),
             Design::lineRect(90, 630, 1725, 195, option("Option2")));
    // By design the first option ends at 360 + 195 = 555 twips and the second starts at 630. An
    // option made higher for its text must not use up that gap of 75.
    QVERIFY(option("Option1")->geometry().bottom() < option("Option2")->y());
    QCOMPARE(window->findChild<QListWidget*>(u"List"_s)->geometry(),
             Design::twipsRect(0, 900, 7665, 3765));
}

void tst_Form1::opensWithTheQuestionsSorted()
{
    fill(*m, Tree);
    open();
    // No click came before this: the window itself selects the questions and fills the list.
    QVERIFY(option("Option1")->isChecked());
    QVERIFY(!option("Option2")->isChecked());
    // 'DELETED' as stored is left out; 'deleted' is listed; the repeated question twice.
    QCOMPARE(entries(), TreeQuestions);
}

void tst_Form1::listsTheObjects()
{
    fill(*m, Tree);
    open();
    QTest::mouseClick(option("Option2"), Qt::LeftButton);
    QVERIFY(option("Option2")->isChecked());
    QVERIFY(!option("Option1")->isChecked());
    // No links, no marker in any case, 'a cat' twice, the empty answer as an empty entry.
    QCOMPARE(entries(), TreeObjects);
}

// Switches back and forth, so that entries left from an earlier fill would show up as extra rows.
// Then it changes a table behind the open window, which shows that the window keeps no copy of the
// texts.
void tst_Form1::everyClickFillsTheListAnew()
{
    fill(*m, Tree);
    open();
    QTest::mouseClick(option("Option2"), Qt::LeftButton);
    QCOMPARE(entries(), TreeObjects);
    QTest::mouseClick(option("Option1"), Qt::LeftButton);
    QCOMPARE(entries(), TreeQuestions);
    QTest::mouseClick(option("Option2"), Qt::LeftButton);
    QCOMPARE(entries(), TreeObjects);

    // A click on the selected option fills it again, from the tables as they are now.
    m->NoAnswer[3] = u"a stone"_s;
    QTest::mouseClick(option("Option2"), Qt::LeftButton);
    QStringList changed = TreeObjects;
    // Replacing in place keeps the expected list sorted: 'A stone' belongs, like 'A rock', after
    // 'A cat' and before 'An owl', as the blank in 'A ' sorts before the n.
    changed.replace(changed.indexOf(u"A rock"_s), u"A stone"_s);
    QCOMPARE(entries(), changed);
}

void tst_Form1::arrowKeysSwitchTheList()
{
    fill(*m, Tree);
    open();
    // Arrow keys move between the options from the one that has the focus, so it is set here and
    // not left to the window's opening.
    option("Option1")->setFocus();
    QTest::keyClick(option("Option1"), Qt::Key_Down);
    // QTRY_VERIFY handles events while it waits, so a switch that comes a little after the key
    // press passes too.
    QTRY_VERIFY(option("Option2")->isChecked());
    QCOMPARE(entries(), TreeObjects);
    QTest::keyClick(option("Option2"), Qt::Key_Up);
    QTRY_VERIFY(option("Option1")->isChecked());
    QCOMPARE(entries(), TreeQuestions);
}

// Reversed, the links point to other positions than before, but the list leaves links out without
// following them. The same texts must therefore give the same two lists.
void tst_Form1::sortedWhateverTheTableOrder()
{
    QList<Record> reversed(Tree.crbegin(), Tree.crend());
    fill(*m, reversed);
    open();
    QCOMPARE(entries(), TreeQuestions);
    QTest::mouseClick(option("Option2"), Qt::LeftButton);
    QCOMPARE(entries(), TreeObjects);
}

void tst_Form1::everyEntryOfAFullTableIsListed()
{
    // 1000 positions in an order unlike the alphabet, texts already in sentence case: every
    // entry is there, in collation order.
    QList<Record> records;
    QStringList objects;
    for (int p = 1; p <= Module1::MaxPositions; ++p) {
        // Each key from 0 to 999 comes up once, as 7919 has no factor in common with 1000.
        // Position 1 has key 919 and holds 'Question 919', 'An object 919' and 'Object 81 b'.
        const int key = (p * 7919) % 1000;
        records.append({u"Question %1"_s.arg(key), u"An object %1"_s.arg(key),
                        u"Object %1 b"_s.arg(1000 - key)});
        // The texts are collected as stored. They can be compared with the list because sentence
        // case leaves them as they are.
        objects << records.last().yes << records.last().no;
    }
    fill(*m, records);
    open();
    QCOMPARE(entries().size(), 1000);
    QTest::mouseClick(option("Option2"), Qt::LeftButton);
    const QStringList listed = entries();

    // A collator built here and not taken from the listing code, so that the order is checked
    // against something independent of it.
    QCollator collator(QLocale(QLocale::English, QLocale::UnitedStates));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Comparing neighbours is enough to prove the whole order. Equal neighbours are allowed, as
    // entries may repeat.
    for (qsizetype i = 1; i < listed.size(); ++i)
        QVERIFY2(collator.compare(listed[i - 1], listed[i]) <= 0, qPrintable(listed[i]));
    // Both lists are sorted by plain string order to compare their contents alone. This catches a
    // lost, doubled or changed entry, which the check of neighbours would let through.
    QStringList sortedListed = listed;
    sortedListed.sort();
    objects.sort();
    QCOMPARE(sortedListed, objects);
}

void tst_Form1::fillShowsTheWaitCursorThenTheArrow()
{
    fill(*m, Tree);
    open();
    QCOMPARE(window->cursor().shape(), Qt::ArrowCursor);
    // The log starts after the window has opened, so the cursor changes of the first fill are not
    // in it and the click alone has to give exactly these two shapes.
    CursorLog log(window);
    QTest::mouseClick(option("Option2"), Qt::LeftButton);
    QCOMPARE(log.shapes, (QList<Qt::CursorShape>{Qt::WaitCursor, Qt::ArrowCursor}));
    QCOMPARE(window->cursor().shape(), Qt::ArrowCursor);
}

void tst_Form1::changesNothingAndWritesNoFile()
{
    fill(*m, Tree);
    open();
    QTest::mouseClick(option("Option2"), Qt::LeftButton);
    QTest::mouseClick(option("Option1"), Qt::LeftButton);
    window->close();
    // Waits until the window is really deleted, so that anything it does while closing has
    // happened before the files and tables are checked.
    QTRY_VERIFY(!window);
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList{});
    // A second set of tables, filled from the same records, stands for the state before the window
    // opened.
    auto original = std::make_unique<Module1>();
    fill(*original, Tree);
    QCOMPARE(m->PositionCount, original->PositionCount);
    QVERIFY(m->QuestionText == original->QuestionText);
    QVERIFY(m->YesAnswer == original->YesAnswer);
    QVERIFY(m->NoAnswer == original->NoAnswer);
}

void tst_Form1::escClosesIt_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QKeyCombination>("key");
    // The first column is an object name, so a row can put the focus on either kind of widget; the
    // way out has to work from each of them.
    QTest::newRow("in the list") << u"List"_s << QKeyCombination(Qt::Key_Escape);
    QTest::newRow("on an option") << u"Option2"_s << QKeyCombination(Qt::Key_Escape);
    QTest::newRow("Ctrl+W in the list") << u"List"_s << (Qt::CTRL | Qt::Key_W);
}

void tst_Form1::escClosesIt()
{
    QFETCH(QString, focus);
    QFETCH(QKeyCombination, key);
    fill(*m, Tree);
    open();
    // Keys go to the focus widget of the active window, so the window has to be active before the
    // focus is set and the key typed.
    QVERIFY(QTest::qWaitForWindowActive(window));
    window->findChild<QWidget*>(focus)->setFocus(Qt::TabFocusReason);
    QVERIFY(PlayerKeys::type(key.key(), key.keyboardModifiers()));
    QTRY_VERIFY(!window);
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList{});
}

void tst_Form1::f2ShowsTheHourglassOverTheGameWhileTheListIsOpen()
{
    fill(*m, Tree);
    ScriptedUi ui; // the game shows no box here
    QPointer<frmMain2> game = WindowFlow::gameWindow(*m, ui);
    game->show();
    QVERIFY(QTest::qWaitForWindowActive(game));
    auto row = [&](int r) {
        return game->findChild<QLabel*>(u"Label1%1"_s.arg(r));
    };
    // Position 1 answers yes with '*2', so the second row of the game shows the question of
    // position 2.
    QTest::mouseClick(game->findChild<QRadioButton*>(u"Yes1"_s), Qt::LeftButton);
    QCOMPARE(row(2)->text(), u"Does it fly?"_s);

    // Made after the first answer, so that cursor changes from starting the game and answering are
    // not logged.
    Timeline timeline(game);
    bool modalOverTheGame = false;
    bool hourglassOverTheGame = false;
    bool arrowOverTheList = false;
    QStringList listed;
    // The key press below does not return while the list is open, so the list is looked at from
    // this callback. It stores what it sees, and the checks follow later: a failing QVERIFY in
    // here would just leave the callback, and the list would stay open and block the test.
    ModalWatcher watcher([&](QWidget* list) {
        // Any other window is left alone, with window null and the flags false, so the checks
        // after the key press fail.
        window = qobject_cast<Form1*>(list);
        if (!window)
            return;
        // The list has the game as its parent and is still a window of its own, modal to the whole
        // application.
        modalOverTheGame = list->windowModality() == Qt::ApplicationModal &&
                           list->parentWidget() == game && list->isWindow();
        hourglassOverTheGame = game->cursor().shape() == Qt::WaitCursor;
        arrowOverTheList = list->cursor().shape() == Qt::ArrowCursor;
        listed = entries();
        list->close(); // its close box
    });
    QTest::keyClick(game, Qt::Key_F2); // returns once the list has closed
    QVERIFY(watcher.ran());
    QVERIFY(modalOverTheGame);
    QVERIFY(hourglassOverTheGame);
    QVERIFY(arrowOverTheList);
    QCOMPARE(listed, TreeQuestions);
    QTRY_VERIFY(!window);
    // The hourglass has to be there before the list appears and stay until it has gone; the cursor
    // checks inside the callback cannot show this order.
    QCOMPARE(timeline.events,
             (QStringList{u"hourglass"_s, u"list shown"_s, u"list closed"_s, u"arrow"_s}));
    QCOMPARE(game->cursor().shape(), Qt::ArrowCursor);

    // The ladder is as it was, and the game goes on.
    QCOMPARE(row(2)->text(), u"Does it fly?"_s);
    // The no answer of position 2 is '*4', whose question is stored as 'deleted' and shown as
    // 'Deleted?'.
    QTest::mouseClick(game->findChild<QRadioButton*>(u"No2"_s), Qt::LeftButton);
    QCOMPARE(row(3)->text(), u"Deleted?"_s);
    VERIFY_SCRIPT(ui);
    game->close();
    // The game has to be gone before the test ends, as it uses ui, a local of this function, and
    // the tables that cleanup() frees.
    QTRY_VERIFY(!game);
}

QTEST_MAIN(tst_Form1)
#include "tst_form1.moc"
