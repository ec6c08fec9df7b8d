// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT

// One copy of the game for each knowledge folder: two copies on one folder wrote the file over
// each other's lessons without a word.

#include "app/SingleCopy.h"
#include "kb/KnowledgeFile.h"
#include "kb/KnowledgeFolderLock.h"
#include "support/Hangs.h"
#include "support/OtherUser.h"
#include "support/Preload.h"
#include "support/ReadOnlyFolder.h"
#include "support/ScriptedUi.h"
#include "support/Skips.h"
#include "support/TestDir.h"
#include "support/TopLevelWindows.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QSysInfo>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <cerrno>
#include <cstring>
#include <memory>

#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using Buttons = UiServices::Buttons;
using Icon = UiServices::Icon;
using Answer = UiServices::Answer;

namespace {

const QByteArray SmallFile = "Is it alive\r\na cow\r\na rock\r\n"_ba;

// A process that holds the folder's lock as the program does, until it is killed.
class LockHolder
{
public:
    explicit LockHolder(const QString& folder)
    {
        process.start(QStringLiteral(ASKALOT_LOCKHOLDER), {folder});
        if (process.waitForStarted() && process.waitForReadyRead(10000))
            said = process.readAllStandardOutput();
    }
    ~LockHolder()
    {
        process.kill();
        process.waitForFinished();
    }
    bool holds() const { return said == "taken\n"; }
    qint64 pid() const { return process.processId(); }
    bool killHard()
    {
        return ::kill(pid_t(process.processId()), SIGKILL) == 0 && process.waitForFinished(10000);
    }

private:
    QProcess process;
    QByteArray said;
};

// A caller on the first copy's socket that is no copy of the program: it says what the test
// gives it, and keeps what comes back.
class RawCaller
{
public:
    explicit RawCaller(const QString& name)
        : fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0))
    {
        // The name in the abstract namespace: a zero byte first, and no terminator.
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray bytes = name.toUtf8();
        std::memcpy(address.sun_path + 1, bytes.constData(), std::size_t(bytes.size()));
        const auto size = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + bytes.size());
        connected = fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), size) == 0;
    }
    ~RawCaller()
    {
        if (fd >= 0)
            ::close(fd);
    }
    RawCaller(const RawCaller&) = delete;
    RawCaller& operator=(const RawCaller&) = delete;

    bool isConnected() const { return connected; }
    bool say(const QByteArray& bytes)
    {
        return ::send(fd, bytes.constData(), std::size_t(bytes.size()), MSG_NOSIGNAL) ==
               bytes.size();
    }
    // Takes what has come, without waiting; true once the other end has hung up.
    bool hungUp()
    {
        char buffer[256];
        for (;;) {
            const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
            if (got > 0)
                heard.append(buffer, got);
            else if (got == 0)
                return true;
            else if (errno != EINTR)
                return errno != EAGAIN && errno != EWOULDBLOCK;
        }
    }

    QByteArray heard;

private:
    int fd;
    bool connected = false;
};

QString refusal(const QString& folder)
{
    return u"Askalot is already running in this folder:\r\n"_s + folder +
           u"\r\n\r\nOnly one copy at a time can use its knowledge file, so this one ends. "
           "Please go on in the copy that is running."_s;
}

qint64 lockHolderPid(const QString& folder)
{
    QLockFile lock(QDir(folder).filePath(KnowledgeFolderLock::LockFileName));
    qint64 pid = 0;
    return lock.getLockInfo(&pid, nullptr, nullptr) ? pid : 0;
}

QString cannotTell(const QString& folder, const QString& problem)
{
    return u"Askalot cannot tell whether another copy of it is running in this folder. Its lock "
           "file\r\n"_s +
           QDir::toNativeSeparators(QDir(folder).filePath(KnowledgeFolderLock::LockFileName)) +
           u"\r\n"_s + problem +
           u"\r\n\r\nTwo copies in one folder write the knowledge file over each other's "
           "lessons. Is another copy running here?\r\n\r\nYes ends this copy. No plays on; "
           "remove or mend the lock file to be asked no more."_s;
}

// The program itself, started in folder.
std::unique_ptr<QProcess>
startProgram(const QString& folder,
             const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    auto program = std::make_unique<QProcess>();
    program->setWorkingDirectory(folder);
    program->setProcessEnvironment(environment);
    program->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program->start(QStringLiteral(ASKALOT_PROGRAM), QStringList());
    return program;
}

// What a caller hears on the socket name after saying the request: the bytes, then "|hung up"
// or "|no end" when nothing ended the call within the wait. It waits on its own, without the
// test's event loop, so that it can run in a child process. Before it, calls more callers that
// hang up at once, as a flood of them does.
QString callAndListen(const QByteArray& name, int floodBefore)
{
    auto connectTo = [&name] {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path + 1, name.constData(), std::size_t(name.size()));
        const auto size = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + name.size());
        if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), size) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    };
    for (int i = 0; i < floodBefore; ++i) {
        const int fd = connectTo();
        if (fd >= 0)
            ::close(fd);
    }
    const int fd = connectTo();
    if (fd < 0)
        return QStringLiteral("|no connection");
    QByteArray heard;
    QString end = QStringLiteral("|no end");
    // The first copy may hang up before the request is out.
    if (::send(fd, "raise\n", 6, MSG_NOSIGNAL) != 6) {
        if (errno == EPIPE || errno == ECONNRESET)
            end = QStringLiteral("|hung up");
    } else {
        pollfd watch{fd, POLLIN, 0};
        while (::poll(&watch, 1, 10000) > 0) {
            char buffer[64];
            const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
            if (got <= 0) {
                end = QStringLiteral("|hung up");
                break;
            }
            heard.append(buffer, got);
        }
    }
    ::close(fd);
    return QString::fromLatin1(heard) + end;
}

} // namespace

class tst_SingleCopy : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void secondCopyBringsTheFirstForwardAndEnds();
    void secondCopyThatGetsNoAnswerIsRefusedInABox();
    void firstCopyAnswersOnlyTheRequestAndNoCallerHoldsItUp_data();
    void firstCopyAnswersOnlyTheRequestAndNoCallerHoldsItUp();
    void lockOfAKilledCopyIsTakenOver();
    void folderWithoutRoomForALockStillPlays();
    void programStartedTwiceInOneFolderRunsOnce();
    void callerOfAnotherUserGetsNoAnswerEvenInAFlood();
    void lockThatNoCopyHoldsIsTakenOverWhateverItSays_data();
    void lockThatNoCopyHoldsIsTakenOverWhateverItSays();
    void lockFileThatCannotServeIsToldAndThePlayerChooses_data();
    void lockFileThatCannotServeIsToldAndThePlayerChooses();
    void firstCopyIsFoundThoughTheLockFileCannotServe();
    void lockFileThatCannotBeOpenedIsToldOnce_data();
    void lockFileThatCannotBeOpenedIsToldOnce();
    void endingSignalTakesTheLockAway_data();
    void endingSignalTakesTheLockAway();

private:
    std::unique_ptr<TestDir> dir;
    std::unique_ptr<ScriptedUi> ui;
};

void tst_SingleCopy::init()
{
    dir.reset();
    dir = std::make_unique<TestDir>();
    ui = std::make_unique<ScriptedUi>();
}

void tst_SingleCopy::cleanup()
{
    const QStringList left = takeLeftoverWindows();
    const bool done = ui->done();
    const QString report = ui->report();
    ui.reset();
    dir.reset();
    QVERIFY2(done, qPrintable(report));
    QVERIFY2(left.isEmpty(), qPrintable(u"windows left open: "_s + left.join(u", "_s)));
}

void tst_SingleCopy::secondCopyBringsTheFirstForwardAndEnds()
{
    SingleCopy first(dir->path());
    QCOMPARE(first.claim(*ui), SingleCopy::Claim::First);
    QVERIFY(QFile::exists(dir->filePath(KnowledgeFolderLock::LockFileName)));

    // The first copy's window, minimised, and another program's window in front (a bare
    // window, which is none of the program's widgets).
    auto* game = new QWidget;
    game->setObjectName(u"frmMain2"_s);
    game->setAttribute(Qt::WA_DeleteOnClose);
    game->show();
    QVERIFY(QTest::qWaitForWindowExposed(game));
    game->showMinimized();
    QWindow other;
    other.show();
    other.requestActivate();
    QTRY_COMPARE(QGuiApplication::focusWindow(), &other);
    QVERIFY(QApplication::activeWindow() != game);

    // The second copy asks, and the first comes to the front without a box.
    SingleCopy second(dir->path());
    QCOMPARE(second.claim(*ui), SingleCopy::Claim::Raised);
    QCOMPARE(ui->shownCount(), 0);
    QVERIFY(!game->isMinimized());
    QTRY_COMPARE(QApplication::activeWindow(), game);
    game->close();
}

void tst_SingleCopy::secondCopyThatGetsNoAnswerIsRefusedInABox()
{
    const QString folder = QDir::toNativeSeparators(dir->path());
    dir->write(KnowledgeFileName, SmallFile);

    // A copy in another process that holds the lock and does not answer.
    {
        LockHolder holder(dir->path());
        QVERIFY(holder.holds());
        ui->expectMessage(u"Askalot"_s, refusal(folder), Buttons::Ok, Icon::Information);
        SingleCopy second(dir->path());
        QCOMPARE(second.claim(*ui), SingleCopy::Claim::Refused);
        QVERIFY2(ui->done(), qPrintable(ui->report()));
        QCOMPARE(lockHolderPid(dir->path()), holder.pid()); // still the holder's
    }

    // A first copy here with no window to bring forward.
    SingleCopy first(dir->path());
    QCOMPARE(first.claim(*ui), SingleCopy::Claim::First);
    ui->expectMessage(u"Askalot"_s, refusal(folder), Buttons::Ok, Icon::Information);
    SingleCopy second(dir->path());
    QCOMPARE(second.claim(*ui), SingleCopy::Claim::Refused);

    // Nothing was counted or touched.
    QVERIFY(!QFile::exists(dir->settingsFile()));
    QCOMPARE(dir->read(KnowledgeFileName), SmallFile);
}

void tst_SingleCopy::firstCopyAnswersOnlyTheRequestAndNoCallerHoldsItUp_data()
{
    QTest::addColumn<QByteArray>("said");
    QTest::addColumn<bool>("hungUp"); // by the first copy, before it ends
    QTest::addColumn<QByteArray>("answer");

    QTest::newRow("the request") << "raise\n"_ba << true << "raised\n"_ba;
    QTest::newRow("another line") << "hello\n"_ba << true << QByteArray();
    QTest::newRow("the request without its line end, and more")
        << QByteArray(200, 'r') << true << QByteArray();
    QTest::newRow("nothing") << QByteArray() << false << QByteArray();
    QTest::newRow("half the request") << "rai"_ba << false << QByteArray();
}

// Anything may connect to the first copy's socket: nonsense is hung up on without an answer,
// and one that says nothing, or not all of it, must not keep the first copy from answering a
// later copy meanwhile.
void tst_SingleCopy::firstCopyAnswersOnlyTheRequestAndNoCallerHoldsItUp()
{
    QFETCH(QByteArray, said);
    QFETCH(bool, hungUp);
    QFETCH(QByteArray, answer);

    auto first = std::make_unique<SingleCopy>(dir->path());
    QCOMPARE(first->claim(*ui), SingleCopy::Claim::First);
    auto* game = new QWidget;
    game->setObjectName(u"frmMain2"_s);
    game->setAttribute(Qt::WA_DeleteOnClose);
    game->show();

    RawCaller caller(SingleCopy::serverName(dir->path()));
    QVERIFY(caller.isConnected());
    if (!said.isEmpty())
        QVERIFY(caller.say(said));
    if (hungUp)
        QTRY_VERIFY(caller.hungUp());
    QCOMPARE(caller.heard, answer);

    SingleCopy second(dir->path());
    QCOMPARE(second.claim(*ui), SingleCopy::Claim::Raised);
    QCOMPARE(ui->shownCount(), 0);

    // A first copy that ends hangs up on the callers it still has.
    first.reset();
    QVERIFY(caller.hungUp());
    QCOMPARE(caller.heard, answer);
    game->close();
}

void tst_SingleCopy::lockOfAKilledCopyIsTakenOver()
{
    LockHolder holder(dir->path());
    QVERIFY(holder.holds());
    KnowledgeFolderLock lock(dir->path());
    QCOMPARE(lock.take(), KnowledgeFolderLock::Outcome::HeldByAnother);
    QCOMPARE(lock.holder(), holder.pid());

    // Killed, it cannot remove its lock; the lock names a process that has gone.
    QVERIFY(holder.killHard());
    QVERIFY(QFile::exists(dir->filePath(KnowledgeFolderLock::LockFileName)));
    SingleCopy next(dir->path());
    QCOMPARE(next.claim(*ui), SingleCopy::Claim::First);
    QCOMPARE(lockHolderPid(dir->path()), QCoreApplication::applicationPid());
    QCOMPARE(ui->shownCount(), 0);
}

void tst_SingleCopy::folderWithoutRoomForALockStillPlays()
{
    // Where no lock can be made, no knowledge file can be written either: every save says so.
    ReadOnlyFolder readOnly(dir->filePath(u"ro"_s), {{KnowledgeFileName, SmallFile}});
    if (!readOnly.isReadOnly())
        SKIP_UNLESS_CAPABLE(ReadOnlyFolder::machineCanMakeOne(), readOnly.whyNot());
    const QString folder = dir->filePath(u"ro"_s);
    KnowledgeFolderLock lock(folder);
    QCOMPARE(lock.take(), KnowledgeFolderLock::Outcome::Unavailable);
    SingleCopy copy(folder);
    QCOMPARE(copy.claim(*ui), SingleCopy::Claim::First);
    QCOMPARE(ui->shownCount(), 0);
}

void tst_SingleCopy::programStartedTwiceInOneFolderRunsOnce()
{
    dir->write(KnowledgeFileName, SmallFile);
    auto start = [&] {
        auto program = std::make_unique<QProcess>();
        program->setWorkingDirectory(dir->path());
        program->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program->start(QStringLiteral(ASKALOT_PROGRAM), QStringList());
        return program;
    };

    // The first copy shows its start window and waits for START.
    auto first = start();
    QVERIFY(first->waitForStarted());
    QTRY_COMPARE_WITH_TIMEOUT(lockHolderPid(dir->path()), first->processId(), 20000);

    // The second brings it forward and ends at once, with nothing counted or written.
    auto second = start();
    QVERIFY(second->waitForFinished(20000));
    QCOMPARE(second->exitStatus(), QProcess::NormalExit);
    QCOMPARE(second->exitCode(), 0);
    QCOMPARE(first->state(), QProcess::Running);
    QVERIFY(!QFile::exists(dir->settingsFile()));
    QCOMPARE(dir->read(KnowledgeFileName), SmallFile);

    // Killed, the first leaves its lock; the next start takes it over and runs.
    QCOMPARE(::kill(pid_t(first->processId()), SIGKILL), 0);
    QVERIFY(first->waitForFinished(10000));
    auto third = start();
    QVERIFY(third->waitForStarted());
    QTRY_COMPARE_WITH_TIMEOUT(lockHolderPid(dir->path()), third->processId(), 20000);
    QVERIFY(!third->waitForFinished(500));
    third->kill();
    QVERIFY(third->waitForFinished(10000));
}

// Anyone on the machine can reach the first copy's socket. A caller of another user learns
// nothing from it, not even that a window came forward, however many calls it makes; the
// player's own later copy is answered all the same.
void tst_SingleCopy::callerOfAnotherUserGetsNoAnswerEvenInAFlood()
{
    if (!runningAsRoot())
        QSKIP("only root can call as another user");
    auto first = startProgram(dir->path());
    QVERIFY(first->waitForStarted());
    QTRY_COMPARE_WITH_TIMEOUT(lockHolderPid(dir->path()), first->processId(), 20000);
    const QByteArray name = SingleCopy::serverName(dir->path()).toUtf8();

    // The start window is up: this user's call brings it forward.
    QCOMPARE(callAndListen(name, 0), u"raised\n|hung up"_s);

    QString whyNot;
    const QString heard = asUnprivilegedUser([&] { return callAndListen(name, 2000); }, &whyNot);
    QVERIFY2(whyNot.isEmpty(), qPrintable(whyNot));
    QCOMPARE(heard, u"|hung up"_s);

    QCOMPARE(callAndListen(name, 0), u"raised\n|hung up"_s);
    QCOMPARE(first->state(), QProcess::Running);
    first->kill();
    QVERIFY(first->waitForFinished(10000));
}

void tst_SingleCopy::lockThatNoCopyHoldsIsTakenOverWhateverItSays_data()
{
    QTest::addColumn<QByteArray>("held");

    QTest::newRow("empty") << QByteArray();
    QByteArray noise;
    for (int i = 0; i < 4096; ++i)
        noise.append(char((i * 7919 + 13) % 256));
    QTest::newRow("random bytes") << noise;
    QTest::newRow("another host's copy") << "4242\naskalot\nsome-other-machine\n"_ba;
    QTest::newRow("this machine before it was renamed")
        << "1\naskalot\n"_ba + QSysInfo::machineHostName().toUtf8() + "-old\n"_ba;
    // A lock file judged by the process it names would think this one held.
    QTest::newRow("a process that runs, but holds no lock")
        << QByteArray::number(QCoreApplication::applicationPid()) + "\naskalot\n"_ba +
               QSysInfo::machineHostName().toUtf8() + '\n';
}

// What a lock file says is only a note: no process holds it, so it keeps nobody out.
void tst_SingleCopy::lockThatNoCopyHoldsIsTakenOverWhateverItSays()
{
    QFETCH(QByteArray, held);
    dir->write(KnowledgeFolderLock::LockFileName, held);

    auto copy = std::make_unique<SingleCopy>(dir->path());
    QCOMPARE(copy->claim(*ui), SingleCopy::Claim::First);
    QCOMPARE(ui->shownCount(), 0);
    QCOMPARE(lockHolderPid(dir->path()), QCoreApplication::applicationPid());

    // Held now: the next copy is kept out, and when this one ends the lock goes with it.
    LockHolder other(dir->path());
    QVERIFY(!other.holds());
    copy.reset();
    QVERIFY(!dir->exists(KnowledgeFolderLock::LockFileName));
}

void tst_SingleCopy::lockFileThatCannotServeIsToldAndThePlayerChooses_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("problem");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<SingleCopy::Claim>("claim");

    for (const auto& [kind, problem] :
         {std::pair{u"folder"_s, u"is a folder."_s},
          std::pair{u"fifo"_s, u"is a named pipe (FIFO)."_s},
          std::pair{u"device"_s, u"is a device."_s},
          std::pair{u"nowhere"_s, u"is a link to a file that is not there."_s}}) {
        QTest::addRow("%s, ended", qPrintable(kind))
            << kind << problem << Answer::Yes << SingleCopy::Claim::Refused;
        QTest::addRow("%s, played on", qPrintable(kind))
            << kind << problem << Answer::No << SingleCopy::Claim::First;
    }
}

// A named pipe would block the start for ever and a device be read without end; a folder can
// be neither taken nor removed. None of them is a lock of ours, and none is opened: the player
// is told what is wrong and where, and chooses, Yes (the default) ending.
void tst_SingleCopy::lockFileThatCannotServeIsToldAndThePlayerChooses()
{
    QFETCH(QString, kind);
    QFETCH(QString, problem);
    QFETCH(Answer, answer);
    QFETCH(SingleCopy::Claim, claim);

    const QString lockPath = dir->filePath(KnowledgeFolderLock::LockFileName);
    std::unique_ptr<FifoGuard> fifo;
    if (kind == u"folder"_s) {
        QVERIFY(QDir().mkdir(lockPath));
    } else if (kind == u"fifo"_s) {
        fifo = std::make_unique<FifoGuard>(lockPath);
        QVERIFY(fifo->isValid());
    } else if (kind == u"nowhere"_s) {
        // Made through the link, the lock would land wherever it points.
        QVERIFY(QFile::link(dir->filePath(u"elsewhere"_s), lockPath));
    } else {
        QString why;
        if (!makeDeviceFile(dir->filePath(u"zero"_s), &why))
            SKIP_UNLESS_CAPABLE(false, why);
        QVERIFY(QFile::link(dir->filePath(u"zero"_s), lockPath));
    }

    Deadline deadline(20000, u"the claim of a folder whose lock is "_s + kind);
    ui->expectMessage(u"Askalot"_s, cannotTell(dir->path(), problem), Buttons::YesNo,
                      Icon::Exclamation, answer);
    {
        SingleCopy copy(dir->path());
        QCOMPARE(copy.claim(*ui), claim);
        QVERIFY2(ui->done(), qPrintable(ui->report()));
    }
    if (fifo)
        QVERIFY(!fifo->wasOpened());
    // Left as it was, for the player to look at.
    QFileInfo left(lockPath);
    QVERIFY(left.exists() || left.isSymLink());
    QCOMPARE(left.isDir(), kind == u"folder"_s);
    QVERIFY(!QFileInfo::exists(dir->filePath(u"elsewhere"_s)));
}

// The lock file only speaks for a copy; the copy itself answers as well, so a later start
// finds it without a word whatever became of the lock file.
void tst_SingleCopy::firstCopyIsFoundThoughTheLockFileCannotServe()
{
    QVERIFY(QDir().mkdir(dir->filePath(KnowledgeFolderLock::LockFileName)));
    ui->expectMessage(u"Askalot"_s, cannotTell(dir->path(), u"is a folder."_s), Buttons::YesNo,
                      Icon::Exclamation, Answer::No);
    SingleCopy first(dir->path());
    QCOMPARE(first.claim(*ui), SingleCopy::Claim::First);
    auto* game = new QWidget;
    game->setObjectName(u"frmMain2"_s);
    game->setAttribute(Qt::WA_DeleteOnClose);
    game->show();

    SingleCopy second(dir->path());
    QCOMPARE(second.claim(*ui), SingleCopy::Claim::Raised);
    QCOMPARE(ui->shownCount(), 1);
    game->close();
}

void tst_SingleCopy::lockFileThatCannotBeOpenedIsToldOnce_data()
{
    QTest::addColumn<bool>("there"); // a lock file is there already
    QTest::addColumn<QString>("problem");

    QTest::newRow("made") << false
                          << u"could not be made: the disk reported an error while writing."_s;
    QTest::newRow("opened")
        << true << u"could not be opened: the disk reported an error while reading it."_s;
}

// A disk error on the lock file used to let the game run without the rule, saying nothing.
// The system call shim makes every open of the lock file fail; the test runs itself under it.
void tst_SingleCopy::lockFileThatCannotBeOpenedIsToldOnce()
{
    QFETCH(bool, there);
    QFETCH(QString, problem);

    if (qEnvironmentVariableIsSet("ASKALOT_SHIM_FAIL_OPEN")) {
        // In the run under the shim: one box, and the game goes on when the player says so.
        // Written under another name, as no file of the lock's name opens here.
        if (there) {
            dir->write(u"lock"_s, QByteArray());
            QVERIFY(QFile::rename(dir->filePath(u"lock"_s),
                                  dir->filePath(KnowledgeFolderLock::LockFileName)));
        }
        ui->expectMessage(u"Askalot"_s, cannotTell(dir->path(), problem), Buttons::YesNo,
                          Icon::Exclamation, Answer::No);
        SingleCopy copy(dir->path());
        QCOMPARE(copy.claim(*ui), SingleCopy::Claim::First);
        return;
    }

    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    preloadLibrary(environment, QStringLiteral(ASKALOT_SYSCALLSHIM));
    environment.insert(u"ASKALOT_SHIM_FAIL_OPEN"_s,
                       QString::number(EIO) + u':' + KnowledgeFolderLock::LockFileName);
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QCoreApplication::applicationFilePath(),
              {u"lockFileThatCannotBeOpenedIsToldOnce:"_s +
               QString::fromLatin1(QTest::currentDataTag())});
    QVERIFY(run.waitForFinished(60000));
    const QString said = QString::fromLocal8Bit(run.readAll());
    QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0, qPrintable(said));
    QVERIFY2(said.contains(u"PASS   : tst_SingleCopy::lockFileThatCannotBeOpenedIsToldOnce"_s),
             qPrintable(said));
}

void tst_SingleCopy::endingSignalTakesTheLockAway_data()
{
    QTest::addColumn<int>("signal");

    QTest::newRow("SIGTERM, as at a logout") << int(SIGTERM);
    QTest::newRow("SIGHUP, as when its terminal closes") << int(SIGHUP);
}

void tst_SingleCopy::endingSignalTakesTheLockAway()
{
    QFETCH(int, signal);
    dir->write(KnowledgeFileName, SmallFile);

    auto program = startProgram(dir->path());
    QVERIFY(program->waitForStarted());
    QTRY_COMPARE_WITH_TIMEOUT(lockHolderPid(dir->path()), program->processId(), 20000);
    QCOMPARE(::kill(pid_t(program->processId()), signal), 0);
    QVERIFY(program->waitForFinished(20000));
    // It ends by the signal, as its parent expects, and leaves nothing behind.
    QCOMPARE(program->exitStatus(), QProcess::CrashExit);
    QCOMPARE(program->exitCode(), signal);
    QVERIFY(!dir->exists(KnowledgeFolderLock::LockFileName));
    QCOMPARE(dir->read(KnowledgeFileName), SmallFile);
}

QTEST_MAIN(tst_SingleCopy)
#include "tst_singlecopy.moc"
