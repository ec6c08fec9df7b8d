// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "Flood.h"

#include "BenchSupport.h"

#include "app/SingleCopy.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include <csignal>
#include <ctime>
#include <grp.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Connects to name and hangs up, again and again for ms milliseconds; counts the connections
// made. Runs in a child process, with the system's calls alone. It ends by itself, so that a
// first copy that never comes back to its windows under the flood ends the measure all the
// same, with that wait for a figure.
timespec deadlineIn(int ms)
{
    timespec end;
    ::clock_gettime(CLOCK_MONOTONIC, &end);
    end.tv_sec += ms / 1000;
    end.tv_nsec += long(ms % 1000) * 1000000;
    if (end.tv_nsec >= 1000000000) {
        end.tv_sec += 1;
        end.tv_nsec -= 1000000000;
    }
    return end;
}

bool past(const timespec& end)
{
    timespec now;
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec > end.tv_sec || (now.tv_sec == end.tv_sec && now.tv_nsec >= end.tv_nsec);
}

// The socket address of SingleCopy::socketAddress().
socklen_t addressOf(const QByteArray& bytes, sockaddr_un& address)
{
    address = sockaddr_un{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, bytes.constData(), std::size_t(bytes.size()));
    return socklen_t(offsetof(sockaddr_un, sun_path) + std::size_t(bytes.size()) +
                     (bytes.startsWith('\0') ? 0 : 1));
}

// Keeps as many connections to name open as it can, up to HeldCallers, for ms milliseconds,
// connecting again in place of those the first copy hangs up on; counts the connections made.
constexpr int HeldCallers = 1000;
[[noreturn]] void holdFor(int ms, const QByteArray& name, std::atomic<long>* made)
{
    const timespec end = deadlineIn(ms);
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0) {
        limit.rlim_cur = std::min<rlim_t>(limit.rlim_max, HeldCallers + 64);
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
    sockaddr_un address;
    const socklen_t size = addressOf(name, address);
    std::vector<int> held;
    while (!past(end)) {
        while (held.size() < std::size_t(HeldCallers)) {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
            if (fd < 0)
                break;
            if (::connect(fd, reinterpret_cast<sockaddr*>(&address), size) != 0) {
                ::close(fd);
                break;
            }
            made->fetch_add(1, std::memory_order_relaxed);
            held.push_back(fd);
        }
        for (std::size_t i = 0; i < held.size();) {
            char byte;
            const ssize_t got = ::recv(held[i], &byte, 1, MSG_DONTWAIT);
            if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) {
                ::close(held[i]);
                held[i] = held.back();
                held.pop_back();
            } else {
                ++i;
            }
        }
        ::usleep(1000);
    }
    ::_exit(0);
}

[[noreturn]] void callFor(int ms, const QByteArray& name, bool asOtherUser, std::atomic<long>* made)
{
    const timespec end = deadlineIn(ms);
    if (asOtherUser) {
        const gid_t nobody = 65534;
        if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0)
            ::_exit(2);
    }
    sockaddr_un address;
    const socklen_t size = addressOf(name, address);
    for (;;) {
        if (past(end))
            ::_exit(0);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            continue;
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), size) == 0)
            made->fetch_add(1, std::memory_order_relaxed);
        ::close(fd);
    }
}

// Keys posted to the window from a thread of its own every few milliseconds, as the window
// system would send them whatever the window does, and how long the longest took to arrive.
class Typist : public QObject
{
public:
    Typist(QWidget& window, QElapsedTimer& clock)
        : clock(clock)
    {
        window.installEventFilter(this);
        hand = std::thread([this, &window] {
            while (!stop) {
                {
                    std::lock_guard lock(mutex);
                    posted.push_back(this->clock.nsecsElapsed());
                }
                QCoreApplication::postEvent(
                    &window, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, u"a"_qs));
                std::this_thread::sleep_for(std::chrono::milliseconds(4));
            }
        });
    }
    ~Typist() override { finish(); }

    // The longest wait, counting the keys that have not come yet.
    qint64 finish()
    {
        stop = true;
        if (hand.joinable())
            hand.join();
        std::lock_guard lock(mutex);
        for (const qint64 at : posted)
            longest = std::max(longest, clock.nsecsElapsed() - at);
        posted.clear();
        return longest;
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            std::lock_guard lock(mutex);
            if (!posted.empty()) {
                longest = std::max(longest, clock.nsecsElapsed() - posted.front());
                posted.pop_front();
            }
        }
        return false;
    }

private:
    QElapsedTimer& clock;
    std::mutex mutex;
    std::deque<qint64> posted;
    qint64 longest = 0;
    std::atomic<bool> stop{false};
    std::thread hand;
};

} // namespace

// The descriptors this process has open.
int openDescriptors()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size());
}

// The memory this process holds now, in MiB.
double residentMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').constFirst().toDouble() / 1024;
    }
    return 0;
}

FloodFigures measure(const QString& folder, int callers, int holders, bool otherUser, int ms)
{
    FloodFigures figures;
    figures.otherUser = otherUser;
    QDir().mkpath(folder);
    InstantUi ui;
    SingleCopy first(folder);
    if (first.claim(ui) != SingleCopy::Claim::First)
        return figures;
    QLineEdit window;
    window.show();
    window.activateWindow();
    window.setFocus();

    const int everyone = callers + holders;
    const int descriptorsBefore = openDescriptors();
    const double memoryBefore = residentMiB();
    void* shared = ::mmap(nullptr, sizeof(std::atomic<long>) * std::size_t(std::max(everyone, 1)),
                          PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED)
        return figures;
    auto* made = static_cast<std::atomic<long>*>(shared);
    for (int i = 0; i < std::max(everyone, 1); ++i)
        new (&made[i]) std::atomic<long>(0);
    const QByteArray name = SingleCopy::socketAddress(folder);
    std::vector<pid_t> children;
    for (int i = 0; i < everyone; ++i) {
        const pid_t child = ::fork();
        if (child == 0) {
            if (i < callers)
                callFor(ms, name, figures.otherUser, &made[i]);
            holdFor(ms, name, &made[i]);
        }
        if (child > 0)
            children.push_back(child);
    }

    QElapsedTimer clock;
    clock.start();
    Typist typist(window, clock);
    QEventLoop loop;
    qint64 lastTurn = clock.nsecsElapsed();
    qint64 longestTurn = 0;
    // A zero timer fires once a turn.
    std::function<void()> turn = [&] {
        const qint64 now = clock.nsecsElapsed();
        longestTurn = std::max(longestTurn, now - lastTurn);
        lastTurn = now;
        if (now >= qint64(ms) * 1000000)
            return loop.quit();
        QTimer::singleShot(0, &loop, turn);
    };
    QTimer::singleShot(0, &loop, turn);
    loop.exec();
    const qint64 longestKey = typist.finish();
    const double seconds = double(clock.nsecsElapsed()) / 1e9;

    long calls = 0;
    for (const pid_t child : children) {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }
    for (int i = 0; i < everyone; ++i)
        calls += made[i].load();
    ::munmap(shared, sizeof(std::atomic<long>) * std::size_t(std::max(everyone, 1)));
    // Once every caller has been hung up on, nothing of them is left.
    QEventLoop settle;
    QTimer::singleShot(SingleCopy::AnswerWaitMs + 200, &settle, &QEventLoop::quit);
    settle.exec();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    figures.extraDescriptors = openDescriptors() - descriptorsBefore;
    figures.extraMemoryMiB = residentMiB() - memoryBefore;

    figures.longestKeyWaitMs = double(longestKey) / 1e6;
    figures.longestTurnMs = double(longestTurn) / 1e6;
    figures.callsPerSecond = double(calls) / seconds;
    return figures;
}

FloodFigures measureFlood(const QString& folder, int callers, int ms)
{
    // Another user reaches the socket only by its name in the abstract namespace: measured
    // there, without a runtime folder.
    const bool otherUser = ::geteuid() == 0;
    const bool hadRuntime = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (otherUser)
        qunsetenv("XDG_RUNTIME_DIR");
    const FloodFigures figures = measure(folder, callers, 0, otherUser, ms);
    if (hadRuntime)
        qputenv("XDG_RUNTIME_DIR", runtime);
    return figures;
}

FloodFigures measureOwnFlood(const QString& folder, int callers, int ms)
{
    return measure(folder, callers, 1, false, ms);
}
