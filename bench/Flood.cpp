// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "Flood.h"

#include "BenchSupport.h"

#include "app/SingleCopy.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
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
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Connects to name and hangs up, again and again for ms milliseconds; counts the connections
// made. Runs in a child process, with the system's calls alone. It ends by itself, so that a
// first copy that never comes back to its windows under the flood ends the measure all the
// same, with that wait for a figure.
[[noreturn]] void callFor(int ms, const QByteArray& name, bool asOtherUser, std::atomic<long>* made)
{
    timespec end;
    ::clock_gettime(CLOCK_MONOTONIC, &end);
    end.tv_sec += ms / 1000;
    end.tv_nsec += long(ms % 1000) * 1000000;
    if (end.tv_nsec >= 1000000000) {
        end.tv_sec += 1;
        end.tv_nsec -= 1000000000;
    }
    if (asOtherUser) {
        const gid_t nobody = 65534;
        if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0)
            ::_exit(2);
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + 1, name.constData(), std::size_t(name.size()));
    const auto size = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    for (timespec now;;) {
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        if (now.tv_sec > end.tv_sec || (now.tv_sec == end.tv_sec && now.tv_nsec >= end.tv_nsec))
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

FloodFigures measureFlood(const QString& folder, int callers, int ms)
{
    FloodFigures figures;
    figures.otherUser = ::geteuid() == 0;
    QDir().mkpath(folder);
    InstantUi ui;
    SingleCopy first(folder);
    if (first.claim(ui) != SingleCopy::Claim::First)
        return figures;
    QLineEdit window;
    window.show();
    window.activateWindow();
    window.setFocus();

    void* shared = ::mmap(nullptr, sizeof(std::atomic<long>) * std::size_t(std::max(callers, 1)),
                          PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED)
        return figures;
    auto* made = static_cast<std::atomic<long>*>(shared);
    for (int i = 0; i < std::max(callers, 1); ++i)
        new (&made[i]) std::atomic<long>(0);
    const QByteArray name = SingleCopy::serverName(folder).toUtf8();
    std::vector<pid_t> children;
    for (int i = 0; i < callers; ++i) {
        const pid_t child = ::fork();
        if (child == 0)
            callFor(ms, name, figures.otherUser, &made[i]);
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
    for (int i = 0; i < callers; ++i)
        calls += made[i].load();
    ::munmap(shared, sizeof(std::atomic<long>) * std::size_t(std::max(callers, 1)));
    QCoreApplication::processEvents();

    figures.longestKeyWaitMs = double(longestKey) / 1e6;
    figures.longestTurnMs = double(longestTurn) / 1e6;
    figures.callsPerSecond = double(calls) / seconds;
    return figures;
}
