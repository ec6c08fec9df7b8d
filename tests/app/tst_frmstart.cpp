// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "app/frmStart.h"
#include "app/WindowFlow.h"
#include "kb/KnowledgeFile.h"
#include "kb/Module1.h"
#include "support/CursorLog.h"
#include "support/EnvironmentChange.h"
#include "support/Hangs.h"
#include "support/PlayerKeys.h"
#include "support/ReadOnlyFolder.h"
#include "support/ScriptedUi.h"
#include "support/Skips.h"
#include "support/TestDir.h"
#include "support/TopLevelWindows.h"
#include "support/WindowFixture.h"
#include "ui/Design.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using Answer = UiServices::Answer;
using Buttons = UiServices::Buttons;
using Icon = UiServices::Icon;

// Drives the start window as a player does, by mouse or key on START, and checks the messages, the
// stored count of starts, the loaded knowledge and the windows that remain. Pressing START runs
// the whole start-up before the call returns, so a test first prepares its files and settings and
// scripts the expected messages, then presses, then verifies the script. The window, the scripted
// messages and the checks share the fixture's m, ui and dir. The window deletes itself after
// closing, which the tests await through a QPointer.
Q_DECLARE_METATYPE(Qt::Key)

namespace {

// The expected texts are compared word for word, including the \r\n line ends inside them.
const QString Welcome =
    u"Hi!  Since this is the first running of this program, it is really important that you "
    "please read the Readme file.  Please take the time to open it and read it."_s;
const QString Intro = u"Think of an object.\r\nThen answer the questions that follow."_s;
const QString NotFound = u"A required file, Objects.lst, was not found."_s;
// Three lines make one position: a question and two objects. The question has no question mark in
// the file; the game window adds it.
const QByteArray SmallFile = "Is it alive\r\na cow\r\na rock\r\n"_ba;

} // namespace

// The members m, ui and dir used throughout come from WindowFixture.
class tst_frmStart : public QObject, private WindowFixture
{
    Q_OBJECT

private slots:
    // Qt Test calls init() before and cleanup() after every test function, and for a table-driven
    // one around each row, so no row sees the count or files of another.
    void init();
    void cleanup();

    void looksAsDesigned();
    void titleFitsItsTitleBar();
    void startUpSequence_data();
    void startUpSequence();
    void missingFileStillCountsTheStart();
    void closingWithoutStartCountsNothing();
    void settingsThatCannotBeKeptAreToldOnceAndTheGameGoesOn_data();
    void settingsThatCannotBeKeptAreToldOnceAndTheGameGoesOn();
    void knowledgeFileThatCannotBeUsedEndsTheStart_data();
    void knowledgeFileThatCannotBeUsedEndsTheStart();
    void waitCursorWhileTheFileLoads();
    void keysOnStartPressIt_data();
    void keysOnStartPressIt();

private:
    QString storedCount() const;
    void setStoredCount(const QString& value) const;
    QPointer<frmStart> openStartWindow();
    QString gameWindowPrompt() const;
};

void tst_frmStart::init()
{
    start();
}

void tst_frmStart::cleanup()
{
    FINISH_FIXTURE();
}

QString tst_frmStart::storedCount() const
{
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, u"Askalot"_s, u"Askalot"_s);
    return settings.value(u"Settings/Data"_s, u"<none>"_s).toString();
}

void tst_frmStart::setStoredCount(const QString& value) const
{
    // Must name the same format, scope and names as storedCount(). The value is written out at the
    // latest when this object goes out of scope, before a window is opened.
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, u"Askalot"_s, u"Askalot"_s);
    settings.setValue(u"Settings/Data"_s, value);
}

// Opens the window with the scripted ui, so its messages are answered by the script and no real
// box blocks the test. The QPointer turns null once the window is deleted; a plain pointer would
// dangle.
QPointer<frmStart> tst_frmStart::openStartWindow()
{
    auto* window = WindowFlow::startWindow(*m, *ui);
    window->show();
    return window;
}

void tst_frmStart::titleFitsItsTitleBar()
{
    // A title bar draws the title, often in bold, beside the window's icon and its buttons
    // (minimise, a place for maximise, close), each about as wide as the bar is high. The
    // credit line must leave room for all of them in the start window's fixed width, in the
    // default font, so that the desktop never cuts it; at twice the size the window grows
    // with the font, and a title bar that keeps its own size has room to spare.
    QPointer<frmStart> window = openStartWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QString title = window->windowTitle();
    QVERIFY(title.startsWith(u"Askalot - "_s));
    QFont font = QApplication::font();
    font.setBold(true);
    const QFontMetrics fm(font);
    // With a font 17 pixels high the bar is taken as 25. Four such squares for the icon and three
    // buttons, plus a margin of 8 on either side, leave the title the window's width less 116
    // pixels.
    const int bar = fm.height() + 8;
    const int needed = fm.horizontalAdvance(title) + 4 * bar + 2 * 8;
    QVERIFY2(
        needed <= window->width(),
        qPrintable(u"\"%1\" needs %2 pixels of %3"_s.arg(title).arg(needed).arg(window->width())));
    window->close();
}

void tst_frmStart::looksAsDesigned()
{
    QPointer<frmStart> window = openStartWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->size(), Design::twipsSize(5220, 3195));
    // Equal minimum and maximum sizes are what makes the window's size fixed.
    QCOMPARE(window->minimumSize(), window->maximumSize());
    QVERIFY(window->windowTitle().startsWith(u"Askalot"_s));
    QVERIFY(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(!(window->windowFlags() & Qt::WindowMaximizeButtonHint));

    auto* label = window->findChild<QLabel*>(u"Label1"_s);
    QVERIFY(label);
    QCOMPARE(label->text(), u"Askalot"_s);
    QVERIFY(label->font().bold());
    QCOMPARE(label->font().pointSizeF(), 48.0);
    QCOMPARE(label->geometry(), Design::twipsRect(0, 0, 5175, 2250));

    auto* start = window->findChild<QPushButton*>(u"Command1"_s);
    QVERIFY(start);
    QCOMPARE(start->text(), u"START"_s);
    QVERIFY(start->font().bold());
    QCOMPARE(start->font().pointSizeF(), 13.5);
    QCOMPARE(start->geometry(), Design::twipsRect(1440, 2340, 2265, 735));

    const QPoint centre = window->screen()->availableGeometry().center();
    // Halving odd sizes rounds, so the centres may differ by a pixel in each direction.
    QVERIFY((window->frameGeometry().center() - centre).manhattanLength() <= 2);
    window->close();
}

// The rows cover how the count moves on and how the file decides the ending. The count must be
// stored in each of them, including those where the file fails.
void tst_frmStart::startUpSequence_data()
{
    QTest::addColumn<QString>("stored");  // empty: no entry
    QTest::addColumn<QByteArray>("file"); // empty: no file
    QTest::addColumn<bool>("welcome");
    QTest::addColumn<QString>("failure"); // empty: the file loads
    QTest::addColumn<QString>("storedAfter");
    QTest::addColumn<int>("runCount");

    QTest::newRow("first start") << QString() << SmallFile << true << QString() << u" 1"_s << 1;
    // 30000 is the highest count that is stored; the next row shows the step after it.
    QTest::newRow("29999 counts on")
        << u" 29999"_s << SmallFile << false << QString() << u" 30000"_s << 30000;
    // Going back to 20000, not to 1, keeps a long-time player from being welcomed as new.
    QTest::newRow("30000 goes back to 20000")
        << u" 30000"_s << SmallFile << false << QString() << u" 20000"_s << 20000;
    // Text that is no number is read as 0, so the count becomes 1 and the welcome appears.
    QTest::newRow("non-numeric entry counts as a first start")
        << u"junk"_s << SmallFile << true << QString() << u" 1"_s << 1;
    // -7 counts on to -6, whose sign takes the place of the leading space. Only a start that
    // brings the count to 1 is greeted, so there is no welcome.
    QTest::newRow("negative entry") << u"-7"_s << SmallFile << false << QString() << u"-6"_s << -6;
    // Anything beyond the limit drops to 20000 as well, rather than counting on from where it was.
    QTest::newRow("huge entry") << u"123456789"_s << SmallFile << false << QString() << u" 20000"_s
                                << 20000;
    QTest::newRow("missing file on the first start")
        << QString() << QByteArray() << true << NotFound << u" 1"_s << 1;
    // Two lines cannot be split into threes. The count still moves from 5 to 6.
    QTest::newRow("malformed file")
        << u" 5"_s << "one\r\ntwo\r\n"_ba << false
        << u"The knowledge file, Objects.lst, has 2 lines.\r\nIt must hold three lines for "
           "each position, so its number of lines must be a multiple of three."_s
        << u" 6"_s << 6;
}

void tst_frmStart::startUpSequence()
{
    QFETCH(QString, stored);
    QFETCH(QByteArray, file);
    QFETCH(bool, welcome);
    QFETCH(QString, failure);
    QFETCH(QString, storedAfter);
    QFETCH(int, runCount);

    if (!stored.isEmpty())
        setStoredCount(stored);
    // For an empty column no file is written at all, which gives the missing-file case.
    if (!file.isEmpty())
        dir->write(KnowledgeFileName, file);

    // The messages are scripted in the order in which the player meets them: the welcome comes
    // first, whether or not the file then loads.
    if (welcome)
        ui->expectMessage(u"Welcome"_s, Welcome, Buttons::Ok, Icon::Exclamation);
    if (failure.isEmpty()) {
        // The count is saved before the file is read.
        ui->expectMessage(u"Askalot"_s, Intro, Buttons::Ok, Icon::Information, Answer::Ok,
                          [&] { QCOMPARE(storedCount(), storedAfter); });
    } else {
        ui->expectMessage(u"Critical stop"_s, failure, Buttons::Ok, Icon::Stop);
    }

    QPointer<frmStart> window = openStartWindow();
    QTest::mouseClick(window->findChild<QPushButton*>(u"Command1"_s), Qt::LeftButton);
    QString lastPrompt;
    // The prompt is copied while the game window is still open, before takeLeftoverWindows() is
    // called.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == u"frmMain2"_s && w->isVisible())
            lastPrompt = w->findChild<QLabel*>(u"Label11"_s)->text();
    }

    VERIFY_SCRIPT(*ui);
    QCOMPARE(storedCount(), storedAfter);
    QCOMPARE(int(m->RunCount), runCount);
    // The three lines of SmallFile give one position; after a failure nothing may be left half
    // loaded.
    QCOMPARE(int(m->PositionCount), failure.isEmpty() ? 1 : 0);
    QTRY_VERIFY(!window); // closed either way
    // Starting only reads the knowledge file: its bytes must be unchanged, and a missing file must
    // not be created.
    QCOMPARE(dir->read(KnowledgeFileName), file);

    // On success the game window is the only window, asking the question of position 1.
    const QStringList left = takeLeftoverWindows();
    if (failure.isEmpty()) {
        QCOMPARE(left, QStringList{u"frmMain2"_s});
        QCOMPARE(lastPrompt, u"Is it alive?"_s);
    } else {
        QCOMPARE(left, QStringList());
    }
}

// Makes two starts within one test, so the second finds the count that the first one stored.
void tst_frmStart::missingFileStillCountsTheStart()
{
    ui->expectMessage(u"Welcome"_s, Welcome, Buttons::Ok, Icon::Exclamation)
        .expectMessage(u"Critical stop"_s, NotFound, Buttons::Ok, Icon::Stop);
    QPointer<frmStart> first = openStartWindow();
    QTest::mouseClick(first->findChild<QPushButton*>(u"Command1"_s), Qt::LeftButton);
    QTRY_VERIFY(!first);
    VERIFY_SCRIPT(*ui);

    // The next start greets no more.
    ui->expectMessage(u"Critical stop"_s, NotFound, Buttons::Ok, Icon::Stop);
    QPointer<frmStart> second = openStartWindow();
    QTest::mouseClick(second->findChild<QPushButton*>(u"Command1"_s), Qt::LeftButton);
    QTRY_VERIFY(!second);
    // Reaching 2 proves that the first start was stored although it ended in the critical stop.
    QCOMPARE(storedCount(), u" 2"_s);
}

void tst_frmStart::closingWithoutStartCountsNothing()
{
    dir->write(KnowledgeFileName, SmallFile);
    QPointer<frmStart> window = openStartWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    window->close();
    QTRY_VERIFY(!window);
    QCOMPARE(ui->shownCount(), 0);
    // The entry must be absent, not merely 0: opening the window writes no settings, only START
    // does.
    QCOMPARE(storedCount(), u"<none>"_s);
    QCOMPARE(int(m->PositionCount), 0);
}

// Returns the question in the first row of the visible game window, or a null string if there is
// none, so that a caller's comparison fails instead of crashing.
QString tst_frmStart::gameWindowPrompt() const
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == u"frmMain2"_s && w->isVisible())
            return w->findChild<QLabel*>(u"Label11"_s)->text();
    }
    return {};
}

namespace {

// Carried through the data table as int, which spares a metatype declaration; the test casts it
// back.
enum class Settings { Pipe, ReadOnlyFolder, NoHome };

// Wraps a reason in the sentences common to all cases, so the rows below hold only what differs.
QString notKept(const QString& reason)
{
    return u"Askalot cannot keep count of its starts: "_s + reason +
           u"\r\n\r\nThe game goes on, but it may greet you as a first-time player again at the "
           "next start."_s;
}

} // namespace

// Welcome and run count depend on whether the old count can still be read. The pipe and the
// missing home yield none, so the start counts as the first; the read-only folder yields 5, so it
// counts as the sixth.
void tst_frmStart::settingsThatCannotBeKeptAreToldOnceAndTheGameGoesOn_data()
{
    QTest::addColumn<int>("settings");
    QTest::addColumn<bool>("welcome");
    QTest::addColumn<QString>("reason"); // %1 stands for the settings file
    QTest::addColumn<int>("runCount");
    // The welcome came at every start, and nothing said why.
    QTest::newRow("a named pipe") << int(Settings::Pipe) << true
                                  << u"its settings file, %1, is a named pipe (FIFO), not a file."_s
                                  << 1;
    // Root is not held back by folder permissions, so for root the folder is read-only through its
    // disk and the message gives that reason instead.
    QTest::newRow("a read-only folder holding a count")
        << int(Settings::ReadOnlyFolder) << false
        << (runningAsRoot() ? u"its settings file, %1, cannot be written: the disk it is on is "
                              "read-only."_s
                            : u"its settings file, %1, cannot be written: you have no "
                              "permission to write in its folder."_s)
        << 6;
    QTest::newRow("no home folder")
        << int(Settings::NoHome) << true
        << u"no home folder is set (HOME is empty), so there is nowhere to keep it."_s << 1;
}

void tst_frmStart::settingsThatCannotBeKeptAreToldOnceAndTheGameGoesOn()
{
    QFETCH(int, settings);
    QFETCH(bool, welcome);
    QFETCH(QString, reason);
    QFETCH(int, runCount);
    dir->write(KnowledgeFileName, SmallFile);
    // Asked for before the switch, as one case removes the variables that say where settings live.
    const QString file = dir->settingsFile();
    // Declared outside the switch so that the obstacles last until the end of the test; inside a
    // case they would be gone before START is pressed.
    std::unique_ptr<FifoGuard> pipe;
    std::unique_ptr<ReadOnlyFolder> readOnly;
    std::unique_ptr<EnvironmentChange> home, configHome;
    switch (Settings(settings)) {
    case Settings::Pipe:
        // A pipe can only be made in a folder that exists, and nothing has created the settings
        // folder yet.
        QVERIFY(QDir().mkpath(QFileInfo(file).path()));
        pipe = std::make_unique<FifoGuard>(file);
        QVERIFY(pipe->isValid());
        break;
    case Settings::ReadOnlyFolder:
        // The quotes around " 5" keep its leading space, which an INI file would otherwise drop.
        readOnly = std::make_unique<ReadOnlyFolder>(
            QFileInfo(file).path(),
            ReadOnlyFolder::Files{{u"Askalot.ini"_s, "[Settings]\nData=\" 5\"\n"_ba}});
        if (!readOnly->isReadOnly())
            SKIP_UNLESS_CAPABLE(ReadOnlyFolder::machineCanMakeOne(), readOnly->whyNot());
        break;
    case Settings::NoHome:
        // Both variables have to go: with XDG_CONFIG_HOME left, the settings would still have a
        // place.
        home = std::make_unique<EnvironmentChange>("HOME", nullptr);
        configHome = std::make_unique<EnvironmentChange>("XDG_CONFIG_HOME", nullptr);
        break;
    }

    if (welcome)
        ui->expectMessage(u"Welcome"_s, Welcome, Buttons::Ok, Icon::Exclamation);
    // replace() works in place, hence the copy. The reason for a missing home has no %1 and passes
    // through unchanged.
    ui->expectMessage(u"Askalot"_s, notKept(QString(reason).replace(u"%1"_s, file)), Buttons::Ok,
                      Icon::Exclamation)
        .expectMessage(u"Askalot"_s, Intro, Buttons::Ok, Icon::Information);
    QPointer<frmStart> window = openStartWindow();
    {
        // Opening a pipe that nobody writes to can block for good, so the click is given a time
        // limit. The inner scope ends the limit as soon as the click returns.
        const Deadline deadline(10000, u"START with settings that cannot be kept"_s);
        QTest::mouseClick(window->findChild<QPushButton*>(u"Command1"_s), Qt::LeftButton);
    }
    // Finishing in time is not enough: the pipe must be recognised without being opened. Rows
    // without a pipe pass through the first condition.
    QVERIFY2(!pipe || !pipe->wasOpened(), "the named pipe was opened");
    VERIFY_SCRIPT(*ui);
    // The count goes on in memory even though it cannot be stored: 6 in the read-only row, while
    // the file checked at the end still says 5.
    QCOMPARE(int(m->RunCount), runCount);
    QCOMPARE(gameWindowPrompt(), u"Is it alive?"_s); // the game goes on
    QTRY_VERIFY(!window);
    QCOMPARE(takeLeftoverWindows(), QStringList{u"frmMain2"_s});
    if (readOnly)
        QCOMPARE(readOnly->read(u"Askalot.ini"_s), "[Settings]\nData=\" 5\"\n"_ba);
}

namespace {

enum class Knowledge { Folder, Pipe, LinkToDevice, LongLine };

} // namespace

// Here the file exists but is unfit. Each row names the obstacle and the full message, which must
// say what is wrong rather than report the file as missing.
void tst_frmStart::knowledgeFileThatCannotBeUsedEndsTheStart_data()
{
    QTest::addColumn<int>("knowledge");
    QTest::addColumn<QString>("message");
    // A folder was told as a missing file; a named pipe or a device (/dev/zero) froze the start.
    const QString cannotRead = u"The knowledge file, Objects.lst, cannot be read: "_s;
    QTest::newRow("a folder") << int(Knowledge::Folder)
                              << cannotRead + u"it is a folder, not a file."_s;
    QTest::newRow("a named pipe") << int(Knowledge::Pipe)
                                  << cannotRead + u"it is a named pipe (FIFO), not a file."_s;
    // A link is judged by what it points to, so the message speaks of a device and not of a link.
    QTest::newRow("a link to a device")
        << int(Knowledge::LinkToDevice) << cannotRead + u"it is a device, not a file."_s;
    // The limit of 4096 lies far above the 75 characters of a real entry, so only a file that is
    // something else meets it. The message names the line but does not quote it.
    QTest::newRow("a line of 10 MB")
        << int(Knowledge::LongLine)
        << u"The knowledge file, Objects.lst, has a line longer than 4096 characters: line 2."
           "\r\nA question or an object is at most 75 characters long, so the file cannot be "
           "used."_s;
}

void tst_frmStart::knowledgeFileThatCannotBeUsedEndsTheStart()
{
    QFETCH(int, knowledge);
    QFETCH(QString, message);
    const QString file = dir->filePath(KnowledgeFileName);
    std::unique_ptr<FifoGuard> pipe;
    switch (Knowledge(knowledge)) {
    case Knowledge::Folder:
        QVERIFY(QDir(dir->path()).mkdir(KnowledgeFileName));
        break;
    case Knowledge::Pipe:
        pipe = std::make_unique<FifoGuard>(file);
        QVERIFY(pipe->isValid());
        break;
    case Knowledge::LinkToDevice: {
        QString why;
        // Not every machine lets a test create a device file; the reason is passed on with the
        // skip.
        if (!makeDeviceFile(dir->filePath(u"zero"_s), &why))
            SKIP_UNLESS_CAPABLE(false, why);
        QVERIFY(QFile::link(dir->filePath(u"zero"_s), file));
        break;
    }
    case Knowledge::LongLine:
        // The file has three lines, a valid number, so only the length of the second, 10485760
        // characters, can be the cause of the refusal.
        dir->write(KnowledgeFileName,
                   "Is it alive\r\n"_ba + QByteArray(10 * 1024 * 1024, 'x') + "\r\na rock\r\n");
        break;
    }

    // Each row begins without a stored count, so the welcome always comes first; the count is then
    // stored as 1 despite the failure.
    ui->expectMessage(u"Welcome"_s, Welcome, Buttons::Ok, Icon::Exclamation)
        .expectMessage(u"Critical stop"_s, message, Buttons::Ok, Icon::Stop);
    QPointer<frmStart> window = openStartWindow();
    {
        const Deadline deadline(10000, u"START with a knowledge file that is none"_s);
        QTest::mouseClick(window->findChild<QPushButton*>(u"Command1"_s), Qt::LeftButton);
    }
    QVERIFY2(!pipe || !pipe->wasOpened(), "the named pipe was opened");
    VERIFY_SCRIPT(*ui);
    QTRY_VERIFY(!window); // ends as for a missing file
    // Neither the start window nor a game window may remain.
    QCOMPARE(takeLeftoverWindows(), QStringList());
    QCOMPARE(storedCount(), u" 1"_s);
    QCOMPARE(int(m->PositionCount), 0);
}

void tst_frmStart::waitCursorWhileTheFileLoads()
{
    dir->write(KnowledgeFileName, SmallFile);
    QPointer<frmStart> window = openStartWindow();
    // Watches from before the click, so it sees each cursor change of the start-up. The checks
    // below run while the click is being handled and refer to this object, which therefore has to
    // outlive it.
    CursorLog cursor(window);
    // The two messages bracket the loading: at the welcome the cursor has not changed yet, and at
    // the introduction it has gone to the wait cursor and back. A player therefore never reads a
    // message under a wait cursor.
    ui->expectMessage(u"Welcome"_s, Welcome, Buttons::Ok, Icon::Exclamation, Answer::Ok, [&] {
          QCOMPARE(cursor.shapes, QList<Qt::CursorShape>());
      }).expectMessage(u"Askalot"_s, Intro, Buttons::Ok, Icon::Information, Answer::Ok, [&] {
        QCOMPARE(cursor.shapes, QList<Qt::CursorShape>({Qt::WaitCursor, Qt::ArrowCursor}));
    });
    QTest::mouseClick(window->findChild<QPushButton*>(u"Command1"_s), Qt::LeftButton);
    VERIFY_SCRIPT(*ui);
    QTRY_VERIFY(!window);
    QCOMPARE(takeLeftoverWindows(), QStringList{u"frmMain2"_s});
}

// Return and the keypad's Enter are different key codes to Qt, and the keypad one carries its own
// modifier, so each needs a row.
void tst_frmStart::keysOnStartPressIt_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("Return") << Qt::Key_Return << Qt::KeyboardModifiers();
    QTest::newRow("Enter on the keypad")
        << Qt::Key_Enter << Qt::KeyboardModifiers(Qt::KeypadModifier);
    QTest::newRow("Space") << Qt::Key_Space << Qt::KeyboardModifiers();
}

void tst_frmStart::keysOnStartPressIt()
{
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    dir->write(KnowledgeFileName, SmallFile);
    ui->expectMessage(u"Welcome"_s, Welcome, Buttons::Ok, Icon::Exclamation)
        .expectMessage(u"Askalot"_s, Intro, Buttons::Ok, Icon::Information);
    QPointer<frmStart> window = openStartWindow();
    // Keys go to the active window, so typing any earlier could miss it.
    QVERIFY(QTest::qWaitForWindowActive(window));
    // The test sets no focus itself: START must have it as soon as the window opens, or a player's
    // first key would do nothing.
    QVERIFY(window->findChild<QPushButton*>(u"Command1"_s)->hasFocus());
    QVERIFY(PlayerKeys::type(key, modifiers));
    VERIFY_SCRIPT(*ui);
    QTRY_VERIFY(!window);
    QCOMPARE(takeLeftoverWindows(), QStringList{u"frmMain2"_s});
}

// Unlike a test of plain logic, this one needs a QApplication, since it opens real windows.
QTEST_MAIN(tst_frmStart)
#include "tst_frmstart.moc"
