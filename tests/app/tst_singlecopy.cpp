// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT

// One copy of the game for each knowledge folder: two copies on one folder wrote the file over
// each other's lessons without a word.

#include "app/SingleCopy.h"
#include "kb/KnowledgeFile.h"
#include "kb/KnowledgeFolderLock.h"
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
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <cerrno>
#include <cstring>
#include <memory>

#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using Buttons = UiServices::Buttons;
using Icon = UiServices::Icon;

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

QTEST_MAIN(tst_SingleCopy)
#include "tst_singlecopy.moc"
