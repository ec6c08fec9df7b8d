// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "support/Hangs.h"

#include <QByteArray>
#include <QFile>
#include <QtGlobal>

#include <cerrno>
#include <chrono>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

// Gives tests files that block or never end, and the means to notice a program caught by them.
// FifoGuard and Deadline each run a thread for as long as the object lives: the first keeps trying
// the writing end of a pipe, the second ends the program through qFatal() when time runs out. Both
// destructors signal their thread and then join it, so the thread never outlives the members it
// uses.
bool makeDeviceFile(const QString& path, QString* why)
{
    // Major 1, minor 5: the memory devices' zero.
    if (::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0600, makedev(1, 5)) == 0)
        return true;
    if (why)
        *why = QStringLiteral("no device file of the test's own can be made: %1")
                   .arg(QString::fromLocal8Bit(std::strerror(errno)));
    return false;
}

FifoGuard::FifoGuard(const QString& fifo)
    : path(fifo)
{
    const QByteArray name = QFile::encodeName(path);
    valid = ::mkfifo(name.constData(), 0600) == 0;
    if (!valid)
        return;
    watch = std::thread([this, name] {
        while (!stop) {
            // Opening the writing end without waiting succeeds only while a reader has it open.
            const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            // With no reader the open fails at once, and the loop tries again after the pause.
            if (fd >= 0) {
                opened = true;
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
}

FifoGuard::~FifoGuard()
{
    stop = true;
    // No thread was started if mkfifo() failed, and joining an empty std::thread would throw.
    if (watch.joinable())
        watch.join();
}

Deadline::Deadline(int ms, const QString& what)
{
    const QByteArray name = what.toUtf8();
    watch = std::thread([this, ms, name] {
        std::unique_lock lock(mutex);
        // The predicate covers a destructor that ran before this wait began as well as spurious
        // wakeups.
        if (!done.wait_for(lock, std::chrono::milliseconds(ms), [this] { return finished; }))
            qFatal("still not done after %d ms, so it would hang: %s", ms, name.constData());
    });
}

Deadline::~Deadline()
{
    {
        std::lock_guard lock(mutex);
        // Set under the mutex, so that it cannot fall between the thread's check and its sleep,
        // where the notification would be lost.
        finished = true;
    }
    done.notify_one();
    watch.join();
}
