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
#include <QScopeGuard>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using Buttons = UiServices::Buttons;
using Icon = UiServices::Icon;
using Answer = UiServices::Answer;

namespace {

const QByteArray SmallFile = "Is it alive\r\na cow\r\na rock\r\n"_ba;
const QString LinkProblem = u"is a symbolic link, which a lock file never is."_s;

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
    // Ends it as a copy ends, letting the lock go.
    bool letGo()
    {
        process.closeWriteChannel();
        return process.waitForFinished(10000) && process.exitCode() == 0;
    }
    bool killHard()
    {
        return ::kill(pid_t(process.processId()), SIGKILL) == 0 && process.waitForFinished(10000);
    }

private:
    QProcess process;
    QByteArray said;
};

// The address of a socket from SingleCopy::socketAddress().
socklen_t addressOf(const QByteArray& bytes, sockaddr_un& address)
{
    address = sockaddr_un{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, bytes.constData(), std::size_t(bytes.size()));
    return socklen_t(offsetof(sockaddr_un, sun_path) + bytes.size() +
                     (bytes.startsWith('\0') ? 0 : 1));
}

// A caller on the first copy's socket that is no copy of the program: it says what the test
// gives it, and keeps what comes back.
class RawCaller
{
public:
    explicit RawCaller(const QString& folder)
        : fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0))
    {
        sockaddr_un address;
        const socklen_t size = addressOf(SingleCopy::socketAddress(folder), address);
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

// A child process of the user nobody that does setUp (with the system's calls alone, as after
// a fork) and then stays, holding what it made, until the object goes.
class Nobody
{
public:
    explicit Nobody(const std::function<bool()>& setUp)
    {
        int ready[2], hold[2];
        if (::pipe2(ready, O_CLOEXEC) != 0)
            return;
        if (::pipe2(hold, O_CLOEXEC) != 0) {
            ::close(ready[0]);
            ::close(ready[1]);
            return;
        }
        child = ::fork();
        if (child == 0) {
            ::close(ready[0]);
            ::close(hold[1]);
            const gid_t nobody = 65534;
            char done = '0';
            if (::setgroups(0, nullptr) == 0 && ::setgid(nobody) == 0 && ::setuid(nobody) == 0 &&
                setUp())
                done = '1';
            [[maybe_unused]] const ssize_t written = ::write(ready[1], &done, 1);
            ::close(ready[1]);
            // Until the test closes its end.
            char byte;
            while (::read(hold[0], &byte, 1) != 0 && errno == EINTR) {
            }
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(hold[0]);
        char done = 0;
        ssize_t got;
        do
            got = ::read(ready[0], &done, 1);
        while (got < 0 && errno == EINTR);
        ready_ = child > 0 && got == 1 && done == '1';
        ::close(ready[0]);
        keep = hold[1];
    }
    ~Nobody()
    {
        if (keep >= 0)
            ::close(keep);
        if (child > 0)
            ::waitpid(child, nullptr, 0);
    }
    Nobody(const Nobody&) = delete;
    Nobody& operator=(const Nobody&) = delete;

    bool isReady() const { return ready_; }

private:
    pid_t child = -1;
    int keep = -1;
    bool ready_ = false;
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
        sockaddr_un address;
        const socklen_t size = addressOf(name, address);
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
    void endingCopyLeavesTheLockThatTookTheNameOfItsOwn();
    void takerThatOpenedTheLockAsItsHolderLetGoHoldsTheOneInTheFolder();
    void floodOfAnotherUserLeavesTurnsForTheWindows();
    void lockOfAnotherUserIsAnOddLock_data();
    void lockOfAnotherUserIsAnOddLock();
    void twoCopiesOverALockThatCannotServeRunOnce_data();
    void twoCopiesOverALockThatCannotServeRunOnce();
    void programStartedTwiceOverAPipeForALockRunsOnce();
    void socketIsInTheRuntimeFolderWhereNoOtherUserCanTakeIt_data();
    void socketIsInTheRuntimeFolderWhereNoOtherUserCanTakeIt();
    void floodOfThisUsersCallsLeavesNothingBehind();
    void raiseCarriesTheActivationToken();
    void raiseThatTheDesktopRefusesIsTold();

private:
    void useRuntimeFolder(bool use);

    std::unique_ptr<TestDir> dir;
    std::unique_ptr<QTemporaryDir> runtime;
    QByteArray previousRuntime;
    bool hadRuntime = false;
    std::unique_ptr<ScriptedUi> ui;
};

void tst_SingleCopy::init()
{
    dir.reset();
    dir = std::make_unique<TestDir>();
    ui = std::make_unique<ScriptedUi>();
    hadRuntime = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    previousRuntime = qgetenv("XDG_RUNTIME_DIR");
    useRuntimeFolder(true);
}

// A runtime folder of the test's own, closed to others as a desktop's is; or none.
void tst_SingleCopy::useRuntimeFolder(bool use)
{
    runtime.reset();
    if (!use) {
        qunsetenv("XDG_RUNTIME_DIR");
        return;
    }
    runtime = std::make_unique<QTemporaryDir>();
    QVERIFY(runtime->isValid());
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime->path()));
}

void tst_SingleCopy::cleanup()
{
    const QStringList left = takeLeftoverWindows();
    const bool done = ui->done();
    const QString report = ui->report();
    ui.reset();
    dir.reset();
    if (hadRuntime)
        qputenv("XDG_RUNTIME_DIR", previousRuntime);
    else
        qunsetenv("XDG_RUNTIME_DIR");
    runtime.reset();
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

    RawCaller caller(dir->path());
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
    // Without a runtime folder, where the socket has a name that anyone can reach.
    useRuntimeFolder(false);
    auto first = startProgram(dir->path());
    QVERIFY(first->waitForStarted());
    QTRY_COMPARE_WITH_TIMEOUT(lockHolderPid(dir->path()), first->processId(), 20000);
    const QByteArray name = SingleCopy::socketAddress(dir->path());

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
    // For its owner's eyes alone, so that no other user can hold it.
    struct stat status;
    QCOMPARE(::stat(QFile::encodeName(dir->filePath(KnowledgeFolderLock::LockFileName)).constData(),
                    &status),
             0);
    QCOMPARE(status.st_mode & 07777, mode_t(0600));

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
          std::pair{u"device"_s, u"is a device."_s}, std::pair{u"socket"_s, u"is a socket."_s},
          std::pair{u"nowhere"_s, u"is a link to a file that is not there."_s},
          std::pair{u"link to the knowledge file"_s, LinkProblem},
          std::pair{u"link to another file"_s, LinkProblem}}) {
        QTest::addRow("%s, ended", qPrintable(kind))
            << kind << problem << Answer::Yes << SingleCopy::Claim::Refused;
        QTest::addRow("%s, played on", qPrintable(kind))
            << kind << problem << Answer::No << SingleCopy::Claim::First;
    }
}

// A named pipe would block the start for ever and a device be read without end; a folder can
// be neither taken nor removed; a link's lock record would be written into the file it points
// to (a knowledge file became the 17 bytes of a record). None of them is a lock of ours, and
// none is opened: the player is told what is wrong and where, and chooses, Yes (the default)
// ending.
void tst_SingleCopy::lockFileThatCannotServeIsToldAndThePlayerChooses()
{
    QFETCH(QString, kind);
    QFETCH(QString, problem);
    QFETCH(Answer, answer);
    QFETCH(SingleCopy::Claim, claim);

    const QString lockPath = dir->filePath(KnowledgeFolderLock::LockFileName);
    const QByteArray notes = "my own notes\n"_ba;
    dir->write(KnowledgeFileName, SmallFile);
    dir->write(u"notes.txt"_s, notes);
    std::unique_ptr<FifoGuard> fifo;
    int socketFile = -1;
    auto closeSocket = qScopeGuard([&] {
        if (socketFile >= 0)
            ::close(socketFile);
    });
    if (kind == u"folder"_s) {
        QVERIFY(QDir().mkdir(lockPath));
    } else if (kind == u"fifo"_s) {
        fifo = std::make_unique<FifoGuard>(lockPath);
        QVERIFY(fifo->isValid());
    } else if (kind == u"nowhere"_s) {
        // Made through the link, the lock would land wherever it points.
        QVERIFY(QFile::link(dir->filePath(u"elsewhere"_s), lockPath));
    } else if (kind == u"socket"_s) {
        socketFile = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address;
        const socklen_t size = addressOf(QFile::encodeName(lockPath), address);
        QVERIFY(::bind(socketFile, reinterpret_cast<sockaddr*>(&address), size) == 0);
    } else if (kind == u"link to the knowledge file"_s) {
        QVERIFY(QFile::link(KnowledgeFileName, lockPath));
    } else if (kind == u"device"_s) {
        QString why;
        if (!makeDeviceFile(lockPath, &why))
            SKIP_UNLESS_CAPABLE(false, why);
    } else {
        QVERIFY(QFile::link(u"notes.txt"_s, lockPath));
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
    QCOMPARE(left.isSymLink(), kind.startsWith(u"link"_s) || kind == u"nowhere"_s);
    QVERIFY(!QFileInfo::exists(dir->filePath(u"elsewhere"_s)));
    QCOMPARE(dir->read(KnowledgeFileName), SmallFile);
    QCOMPARE(dir->read(u"notes.txt"_s), notes);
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

// A lock file removed under a running copy: a later copy makes and holds a new one. The first
// copy's end used to remove that one too, and a third copy then ran beside the second.
void tst_SingleCopy::endingCopyLeavesTheLockThatTookTheNameOfItsOwn()
{
    const QString lockPath = dir->filePath(KnowledgeFolderLock::LockFileName);
    auto first = std::make_unique<KnowledgeFolderLock>(dir->path());
    QCOMPARE(first->take(), KnowledgeFolderLock::Outcome::Taken);
    QVERIFY(QFile::remove(lockPath));
    LockHolder second(dir->path());
    QVERIFY(second.holds());

    first.reset();
    QVERIFY(QFile::exists(lockPath));
    KnowledgeFolderLock third(dir->path());
    QCOMPARE(third.take(), KnowledgeFolderLock::Outcome::HeldByAnother);
    QCOMPARE(third.holder(), second.pid());
}

// A copy that opens the lock file just as its holder ends locks a file that is no longer in
// the folder; unless it looks again, it runs with a lock that keeps no one out. The taker is
// held by the system call shim between its open() and its flock().
void tst_SingleCopy::takerThatOpenedTheLockAsItsHolderLetGoHoldsTheOneInTheFolder()
{
    const QString lockPath = dir->filePath(KnowledgeFolderLock::LockFileName);
    const QString signalFolder = dir->filePath(u"signals"_s);
    QVERIFY(QDir().mkdir(signalFolder));
    LockHolder holder(dir->path());
    QVERIFY(holder.holds());

    QProcess taker;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    preloadLibrary(environment, QStringLiteral(ASKALOT_SYSCALLSHIM));
    environment.insert(u"ASKALOT_SHIM_PAUSE_FLOCK"_s, signalFolder);
    taker.setProcessEnvironment(environment);
    taker.start(QStringLiteral(ASKALOT_LOCKHOLDER), {dir->path()});
    QVERIFY(taker.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(signalFolder + u"/paused"_s), 20000);

    QVERIFY(holder.letGo());
    QVERIFY(!QFile::exists(lockPath));
    QFile go(signalFolder + u"/go"_s);
    QVERIFY(go.open(QIODevice::WriteOnly));
    go.close();

    QVERIFY(taker.waitForReadyRead(20000));
    QCOMPARE(taker.readAllStandardOutput(), "taken\n"_ba);
    QVERIFY(QFile::exists(lockPath));
    KnowledgeFolderLock next(dir->path());
    QCOMPARE(next.take(), KnowledgeFolderLock::Outcome::HeldByAnother);
    QCOMPARE(next.holder(), taker.processId());
    taker.kill();
    QVERIFY(taker.waitForFinished(10000));
}

// However many calls another user has queued, the first copy takes a few of them a turn, and
// the windows' own events (here a zero timer) come between: the number of callers hung up on
// between two ticks of the timer stays small.
void tst_SingleCopy::floodOfAnotherUserLeavesTurnsForTheWindows()
{
    if (!runningAsRoot())
        QSKIP("only root can call as another user");
    // Without a runtime folder, where the socket has a name that anyone can reach.
    useRuntimeFolder(false);
    SingleCopy first(dir->path());
    QCOMPARE(first.claim(*ui), SingleCopy::Claim::First);
    const QByteArray address = SingleCopy::socketAddress(dir->path());

    constexpr int Callers = 400;
    int toChild[2], fromChild[2];
    QVERIFY(::pipe(toChild) == 0 && ::pipe(fromChild) == 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(toChild[1]);
        ::close(fromChild[0]);
        const gid_t nobody = 65534;
        if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0)
            ::_exit(2);
        std::vector<int> callers;
        for (int i = 0; i < Callers; ++i) {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_un to;
            const socklen_t size = addressOf(address, to);
            if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&to), size) == 0)
                callers.push_back(fd);
        }
        int count = int(callers.size());
        [[maybe_unused]] ssize_t n = ::write(fromChild[1], &count, sizeof count);
        std::vector<bool> gone(callers.size());
        for (char byte; ::read(toChild[0], &byte, 1) == 1;) {
            count = 0;
            for (std::size_t i = 0; i < callers.size(); ++i) {
                char b;
                if (!gone[i]) {
                    const ssize_t got = ::recv(callers[i], &b, 1, MSG_DONTWAIT);
                    gone[i] = got == 0 || (got < 0 && errno != EAGAIN);
                }
                count += gone[i] ? 1 : 0;
            }
            n = ::write(fromChild[1], &count, sizeof count);
        }
        ::_exit(0);
    }
    ::close(toChild[0]);
    ::close(fromChild[1]);
    auto endChild = qScopeGuard([&] {
        ::close(toChild[1]);
        ::close(fromChild[0]);
        ::waitpid(child, nullptr, 0);
    });
    int connected = 0;
    QCOMPARE(::read(fromChild[0], &connected, sizeof connected), ssize_t(sizeof connected));
    QCOMPARE(connected, Callers);

    int goneSoFar = 0;
    int largestStep = 0;
    QEventLoop loop;
    QTimer tick;
    tick.setInterval(0);
    connect(&tick, &QTimer::timeout, &loop, [&] {
        int now = 0;
        if (::write(toChild[1], "l", 1) != 1 ||
            ::read(fromChild[0], &now, sizeof now) != ssize_t(sizeof now))
            return loop.quit();
        largestStep = std::max(largestStep, now - goneSoFar);
        goneSoFar = now;
        if (now == Callers)
            loop.quit();
    });
    tick.start();
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    loop.exec();
    QCOMPARE(goneSoFar, Callers);
    QVERIFY2(largestStep <= 2 * SingleCopy::CallsPerTurn,
             qPrintable(u"%1 callers were hung up on in one turn"_s.arg(largestStep)));
}

void tst_SingleCopy::lockOfAnotherUserIsAnOddLock_data()
{
    QTest::addColumn<bool>("held"); // by a process of the other user, or only owned
    QTest::addColumn<QString>("problem");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<SingleCopy::Claim>("claim");

    QTest::newRow("held, played on") << true << u"is held by a process of another user."_s
                                     << Answer::No << SingleCopy::Claim::First;
    QTest::newRow("held, ended") << true << u"is held by a process of another user."_s
                                 << Answer::Yes << SingleCopy::Claim::Refused;
    QTest::newRow("owned, played on") << false << u"belongs to another user, not to you."_s
                                      << Answer::No << SingleCopy::Claim::First;
}

// Another user who could open the lock file (one that an older copy made readable by all)
// and hold it used to lock the player out: "already running", and the end. Another user's
// lock says nothing of the player's copies: the player is told, and chooses.
void tst_SingleCopy::lockOfAnotherUserIsAnOddLock()
{
    QFETCH(bool, held);
    QFETCH(QString, problem);
    QFETCH(Answer, answer);
    QFETCH(SingleCopy::Claim, claim);
    if (!runningAsRoot())
        QSKIP("only root can hold a lock as another user");

    const QByteArray folder = QFile::encodeName(dir->path());
    const QByteArray lockPath = QFile::encodeName(dir->filePath(KnowledgeFolderLock::LockFileName));
    QVERIFY(::chmod(folder.constData(), 0755) == 0);
    dir->write(KnowledgeFolderLock::LockFileName, "1\naskalot\nold\n"_ba);
    QVERIFY(::chmod(lockPath.constData(), 0644) == 0);
    if (!held)
        QVERIFY(::chown(lockPath.constData(), 65534, 65534) == 0);
    std::unique_ptr<Nobody> other;
    if (held) {
        other = std::make_unique<Nobody>([&lockPath] {
            const int fd = ::open(lockPath.constData(), O_RDONLY | O_CLOEXEC);
            return fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        });
        QVERIFY(other->isReady());
    }

    ui->expectMessage(u"Askalot"_s, cannotTell(dir->path(), problem), Buttons::YesNo,
                      Icon::Exclamation, answer);
    SingleCopy copy(dir->path());
    QCOMPARE(copy.claim(*ui), claim);
    QVERIFY2(ui->done(), qPrintable(ui->report()));
}

void tst_SingleCopy::twoCopiesOverALockThatCannotServeRunOnce_data()
{
    QTest::addColumn<bool>("runtimeFolder");
    QTest::addColumn<bool>("window"); // the first copy has one to bring forward

    QTest::newRow("socket in the runtime folder") << true << false;
    QTest::newRow("socket in the runtime folder, window raised") << true << true;
    QTest::newRow("abstract socket name") << false << false;
}

// Over a lock file that cannot serve (a named pipe), each copy used to ask and play on after
// No: two copies on one folder. The socket's name is the second lock: the copy that has it
// asks, and the other is a later copy, told so, or raises the first.
void tst_SingleCopy::twoCopiesOverALockThatCannotServeRunOnce()
{
    QFETCH(bool, runtimeFolder);
    QFETCH(bool, window);
    useRuntimeFolder(runtimeFolder);
    FifoGuard fifo(dir->filePath(KnowledgeFolderLock::LockFileName));
    QVERIFY(fifo.isValid());

    // Started together: both find the lock file unusable before either claims the name.
    KnowledgeFolderLock look(dir->path());
    QCOMPARE(look.take(), KnowledgeFolderLock::Outcome::Unusable);
    ui->expectMessage(u"Askalot"_s, cannotTell(dir->path(), u"is a named pipe (FIFO)."_s),
                      Buttons::YesNo, Icon::Exclamation, Answer::No);
    SingleCopy first(dir->path());
    QCOMPARE(first.claim(*ui), SingleCopy::Claim::First);
    QVERIFY2(ui->done(), qPrintable(ui->report()));
    QWidget* game = nullptr;
    if (window) {
        game = new QWidget;
        game->setObjectName(u"frmMain2"_s);
        game->setAttribute(Qt::WA_DeleteOnClose);
        game->show();
        QVERIFY(QTest::qWaitForWindowExposed(game));
    } else {
        ui->expectMessage(u"Askalot"_s, refusal(QDir::toNativeSeparators(dir->path())), Buttons::Ok,
                          Icon::Information);
    }
    SingleCopy second(dir->path());
    QCOMPARE(second.claim(*ui), window ? SingleCopy::Claim::Raised : SingleCopy::Claim::Refused);
    QVERIFY2(ui->done(), qPrintable(ui->report()));
    QVERIFY(!fifo.wasOpened());
    if (game)
        game->close();
}

// The processes that hold a flock() on file, as the system lists them.
QList<qint64> flockHolders(const QString& file)
{
    struct stat st;
    if (::stat(QFile::encodeName(file).constData(), &st) != 0)
        return {};
    QFile locks(u"/proc/locks"_s);
    if (!locks.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QList<qint64> holders;
    const QByteArray inode = ':' + QByteArray::number(quint64(st.st_ino));
    for (const QByteArray& line : locks.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() > 5 && fields[1] == "FLOCK" && fields[5].endsWith(inode))
            holders << fields[4].toLongLong();
    }
    return holders;
}

// The same with the program itself, two copies started at once: the one that has the name asks
// the player about the lock file; the other brings that box forward and ends or, where that box
// is not up and active in time (a machine under load), says in a box of its own that Askalot is
// already running. Either way only the copy that holds the name plays.
void tst_SingleCopy::programStartedTwiceOverAPipeForALockRunsOnce()
{
    dir->write(KnowledgeFileName, SmallFile);
    FifoGuard fifo(dir->filePath(KnowledgeFolderLock::LockFileName));
    QVERIFY(fifo.isValid());
    const QByteArray socket = SingleCopy::socketAddress(dir->path());
    QVERIFY(!socket.startsWith('\0')); // in the runtime folder, claimed by a lock beside it
    const QString nameLock = QFile::decodeName(socket.chopped(int(sizeof ".socket") - 1) + ".lock");
    auto one = startProgram(dir->path());
    auto other = startProgram(dir->path());
    QVERIFY(one->waitForStarted() && other->waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(one->state() != QProcess::Running ||
                                 other->state() != QProcess::Running ||
                                 !flockHolders(nameLock).isEmpty(),
                             20000);
    QTest::qWait(3 * SingleCopy::AnswerWaitMs); // time for the later copy to end, if it can
    // One copy holds the name, and runs; the other has ended, or is up only with its box (the
    // copy that cannot claim the name never gets further, as the test above shows in one
    // process).
    const QList<qint64> holders = flockHolders(nameLock);
    QCOMPARE(holders.size(), 1);
    QProcess* playing = holders[0] == one->processId() ? one.get() : other.get();
    QProcess* later = playing == one.get() ? other.get() : one.get();
    QCOMPARE(playing->processId(), holders[0]);
    QCOMPARE(playing->state(), QProcess::Running);
    if (later->state() != QProcess::Running) {
        QCOMPARE(later->exitStatus(), QProcess::NormalExit);
        QCOMPARE(later->exitCode(), 0);
    } else {
        later->kill();
        QVERIFY(later->waitForFinished(10000));
    }
    playing->kill();
    QVERIFY(playing->waitForFinished(10000));
    QVERIFY(!fifo.wasOpened());
    QCOMPARE(dir->read(KnowledgeFileName), SmallFile);
}

void tst_SingleCopy::socketIsInTheRuntimeFolderWhereNoOtherUserCanTakeIt_data()
{
    QTest::addColumn<QString>("runtimeFolder");
    QTest::addColumn<bool>("inFolder");

    QTest::newRow("the player's own") << u"own"_s << true;
    QTest::newRow("open to others") << u"open"_s << false;
    QTest::newRow("none") << QString() << false;
}

// In a runtime folder only the player can enter, no other user can take the socket's name
// first; elsewhere the name is the abstract one, which anyone can bind.
void tst_SingleCopy::socketIsInTheRuntimeFolderWhereNoOtherUserCanTakeIt()
{
    QFETCH(QString, runtimeFolder);
    QFETCH(bool, inFolder);
    useRuntimeFolder(!runtimeFolder.isEmpty());
    if (runtimeFolder == u"open"_s)
        QVERIFY(::chmod(QFile::encodeName(runtime->path()).constData(), 0755) == 0);

    // Another user holds the abstract name, as one who wanted to keep the game from its
    // windows could.
    std::unique_ptr<Nobody> squatter;
    const QByteArray abstract = '\0' + SingleCopy::serverName(dir->path()).toUtf8();
    if (inFolder && runningAsRoot()) {
        squatter = std::make_unique<Nobody>([&abstract] {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_un at;
            const socklen_t size = addressOf(abstract, at);
            return fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&at), size) == 0 &&
                   ::listen(fd, 4) == 0;
        });
        QVERIFY(squatter->isReady());
    }

    const QByteArray address = SingleCopy::socketAddress(dir->path());
    QCOMPARE(!address.startsWith('\0'), inFolder);
    if (inFolder)
        QVERIFY(address.startsWith(QByteArray(QFile::encodeName(runtime->path()) + '/')));
    else
        QCOMPARE(address, abstract);

    auto first = std::make_unique<SingleCopy>(dir->path());
    QCOMPARE(first->claim(*ui), SingleCopy::Claim::First);
    if (inFolder) {
        struct stat status;
        QCOMPARE(::lstat(address.constData(), &status), 0);
        QVERIFY(S_ISSOCK(status.st_mode));
    }
    auto* game = new QWidget;
    game->setObjectName(u"frmMain2"_s);
    game->setAttribute(Qt::WA_DeleteOnClose);
    game->show();
    QVERIFY(QTest::qWaitForWindowExposed(game));
    SingleCopy second(dir->path());
    QCOMPARE(second.claim(*ui), SingleCopy::Claim::Raised);
    QCOMPARE(ui->shownCount(), 0);
    game->close();

    // The socket goes with its copy.
    first.reset();
    if (inFolder)
        QVERIFY(!QFileInfo::exists(QFile::decodeName(address)));
}

// The player's own processes can call as often as they like and hold as many calls open: a
// flood of them used to keep the memory it took, and a thousand held calls took every
// descriptor, after which the next window the game opened blocked for ever. The first copy
// holds a few callers at once, and keeps nothing of them once they are gone.
void tst_SingleCopy::floodOfThisUsersCallsLeavesNothingBehind()
{
    dir->write(KnowledgeFileName, SmallFile);
    // Under the address sanitizer, freed memory is kept back for a while to catch its use.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (environment.contains(u"ASAN_OPTIONS"_s))
        environment.insert(u"ASAN_OPTIONS"_s,
                           environment.value(u"ASAN_OPTIONS"_s) + u":quarantine_size_mb=0"_s);
    auto program = startProgram(dir->path(), environment);
    QVERIFY(program->waitForStarted());
    QTRY_COMPARE_WITH_TIMEOUT(lockHolderPid(dir->path()), program->processId(), 20000);
    const QByteArray name = SingleCopy::socketAddress(dir->path());
    QCOMPARE(callAndListen(name, 0), u"raised\n|hung up"_s);
    const QString proc = u"/proc/%1/"_s.arg(program->processId());
    auto descriptors = [&] {
        return QDir(proc + u"fd"_s).entryList(QDir::Files | QDir::System).size();
    };
    auto residentKiB = [&] {
        QFile status(proc + u"status"_s);
        if (!status.open(QIODevice::ReadOnly))
            return qint64(-1);
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmRSS:"))
                return line.mid(6).trimmed().split(' ').constFirst().toLongLong();
        return qint64(-1);
    };
    // Settled: the call above is gone.
    QTest::qWait(200);
    const qsizetype descriptorsBefore = descriptors();
    const qint64 memoryBefore = residentKiB();
    QVERIFY(descriptorsBefore > 0 && memoryBefore > 0);

    rlimit limit{};
    QCOMPARE(::getrlimit(RLIMIT_NOFILE, &limit), 0);
    const rlimit previous = limit;
    limit.rlim_cur = std::min<rlim_t>(limit.rlim_max, 1200);
    QCOMPARE(::setrlimit(RLIMIT_NOFILE, &limit), 0);
    auto restoreLimit = qScopeGuard([&] { ::setrlimit(RLIMIT_NOFILE, &previous); });
    const int wanted = int(std::min<rlim_t>(limit.rlim_cur - 100, 1000));

    // The same flood three times: what the first leaves (the allocator's own pools, pages first
    // touched) the next ones only reuse.
    QList<qint64> memoryAfter;
    for (int round = 0; round < 3; ++round) {
        // Calls that hang up at once.
        QCOMPARE(callAndListen(name, 20000), u"raised\n|hung up"_s);

        // A thousand calls held open at once, more than a desktop's usual 1024 descriptors
        // allow beside the game's own.
        std::vector<std::unique_ptr<RawCaller>> held;
        for (int i = 0; i < wanted; ++i) {
            held.push_back(std::make_unique<RawCaller>(dir->path()));
            QVERIFY(held.back()->isConnected());
        }
        // The first copy keeps a few, and hangs up on the rest at once, long before it would
        // hang up on callers that say nothing.
        QTRY_VERIFY_WITH_TIMEOUT(std::count_if(held.begin(), held.end(),
                                               [](const auto& caller) {
                                                   return caller->hungUp();
                                               }) >= wanted - SingleCopy::CallsHeld,
                                 SingleCopy::AnswerWaitMs / 2);
        QVERIFY(descriptors() <= descriptorsBefore + SingleCopy::CallsHeld + 2);
        held.clear();

        // Once they have gone, the key is answered, and nothing of them is left.
        QTRY_COMPARE_WITH_TIMEOUT(callAndListen(name, 0), u"raised\n|hung up"_s, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(descriptors(), descriptorsBefore, 10000);
        memoryAfter.append(residentKiB());
    }
    const QString figures =
        u"%1 KiB before the floods, %2 KiB after each"_s.arg(memoryBefore)
            .arg(QStringList{QString::number(memoryAfter[0]), QString::number(memoryAfter[1]),
                             QString::number(memoryAfter[2])}
                     .join(u", "_s));
    qInfo("%s", qPrintable(figures));
    QVERIFY2(memoryAfter[0] - memoryBefore < 16384, qPrintable(figures));
    QVERIFY2(memoryAfter[2] - memoryAfter[0] < 2048, qPrintable(figures));
    QCOMPARE(program->state(), QProcess::Running);
    program->kill();
    QVERIFY(program->waitForFinished(10000));
}

// Where the desktop brings a window forward only with the token of the start that asked for
// it, the later copy's token must reach the first copy's windows as they ask to be activated.
void tst_SingleCopy::raiseCarriesTheActivationToken()
{
    SingleCopy first(dir->path());
    QCOMPARE(first.claim(*ui), SingleCopy::Claim::First);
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

    QByteArrayList seen;
    const auto watch = connect(qApp, &QGuiApplication::focusWindowChanged, this,
                               [&seen] { seen.append(qgetenv("XDG_ACTIVATION_TOKEN")); });
    qputenv("XDG_ACTIVATION_TOKEN", "launcher-token_42");
    SingleCopy second(dir->path());
    qunsetenv("XDG_ACTIVATION_TOKEN"); // the later copy keeps the one it was started with
    QCOMPARE(second.claim(*ui), SingleCopy::Claim::Raised);
    disconnect(watch);
    QVERIFY2(seen.contains("launcher-token_42"), seen.join(", ").constData());
    // Used for this raise alone.
    QVERIFY(!qEnvironmentVariableIsSet("XDG_ACTIVATION_TOKEN"));
    game->close();
}

// A raise that leaves no window of the first copy active is no raise: the later copy says in
// its box that the game runs, and where.
void tst_SingleCopy::raiseThatTheDesktopRefusesIsTold()
{
    SingleCopy first(dir->path());
    QCOMPARE(first.claim(*ui), SingleCopy::Claim::First);
    auto* game = new QWidget;
    game->setObjectName(u"frmMain2"_s);
    game->setAttribute(Qt::WA_DeleteOnClose);
    game->setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    game->show();
    QVERIFY(QTest::qWaitForWindowExposed(game));
    QWindow other;
    other.show();
    other.requestActivate();
    QTRY_COMPARE(QGuiApplication::focusWindow(), &other);

    ui->expectMessage(u"Askalot"_s, refusal(QDir::toNativeSeparators(dir->path())), Buttons::Ok,
                      Icon::Information);
    SingleCopy second(dir->path());
    QCOMPARE(second.claim(*ui), SingleCopy::Claim::Refused);
    QVERIFY(QApplication::activeWindow() != game);
    game->close();
}

QTEST_MAIN(tst_SingleCopy)
#include "tst_singlecopy.moc"
