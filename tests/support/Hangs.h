// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

// Bounded waits for the tests of files that could hang the program: a hang ends the test with a
// failure instead of freezing the run until CTest's timeout.

// A named pipe, watched from a thread of its own: whatever opens it for reading is let go at
// once (the watch opens the other end and closes it, so the reader sees an empty pipe), and
// the test is told. The program must never open such a file.
class FifoGuard
{
public:
    explicit FifoGuard(const QString& path);
    ~FifoGuard();
    FifoGuard(const FifoGuard&) = delete;
    FifoGuard& operator=(const FifoGuard&) = delete;

    bool isValid() const { return valid; }
    bool wasOpened() const { return opened; }

private:
    QString path;
    bool valid = false;
    std::atomic<bool> stop{false};
    std::atomic<bool> opened{false};
    std::thread watch;
};

// Makes at path a device file of the test's own, of the same device as /dev/zero, which reads
// as zeros without end and takes writes without keeping them: a fault that reads it hangs (and
// a Deadline tells), and one that writes to it or puts a file in its place harms nothing outside
// the test's folder. A test never uses the machine's own devices. Only root can make one; false,
// with why set, where it cannot be made.
bool makeDeviceFile(const QString& path, QString* why = nullptr);

// Ends the whole test program with a failure naming what when it is still alive after ms:
// for work on the main thread that may never return, reading a device without end, say.
class Deadline
{
public:
    Deadline(int ms, const QString& what);
    ~Deadline();
    Deadline(const Deadline&) = delete;
    Deadline& operator=(const Deadline&) = delete;

private:
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    std::thread watch;
};
