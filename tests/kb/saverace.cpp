// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
// Races a save over a checked knowledge file against another program's write, many times, and
// tells how often that write was lost. For each try, a writer waits until the save's temporary
// file is closed (its bytes written), then 0 to 400 microseconds (or as long as given), then writes
// its own bytes into the knowledge file: in place (truncated and written), in place without
// truncating (bytes of the same length written over the old ones), or by a rename of its own file
// over it. Whatever the save did, the file must end with the writer's bytes: either the save saw
// the write and wrote nothing, or the writer wrote after the save. tst_savefaults runs it on tmpfs
// and ext4. Usage: askalot_saverace FOLDER TRIES in-place|same-size|by-rename [SEED [LONGEST]]
// LONGEST is the longest wait in microseconds, 400 unless given.
// Prints "tries N lost L stopped S late T" (S: saves that saw the write and stopped; T: writes in
// place that the writer's own look found to have gone into a file the save had already removed,
// as it had opened the file before the save's last look and written only after the save had
// ended: a write through a file kept open across a save, which no save can see, and which L
// leaves out).
#include "kb/KnowledgeFile.h"
#include "kb/Module1.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

enum class Kind { InPlace, SameSize, ByRename };

std::unique_ptr<Module1> tables(const QString& answer)
{
    auto m = std::make_unique<Module1>();
    m->PositionCount = 300;
    for (int p = 1; p <= m->PositionCount; ++p) {
        m->QuestionText[p] = QStringLiteral("Is it the question %1 of the race").arg(p);
        m->YesAnswer[p] = p < m->PositionCount ? QStringLiteral("*%1").arg(p + 1)
                                               : QStringLiteral("the last object");
        m->NoAnswer[p] = QStringLiteral("%1 %2").arg(answer).arg(p);
    }
    return m;
}

bool writeAllAt(int fd, const QByteArray& bytes)
{
    return ::pwrite(fd, bytes.constData(), std::size_t(bytes.size()), 0) == ssize_t(bytes.size());
}

// Waits for the close of a temporary file of the save in the folder watched by inotify, then
// for delay, then writes theirs into file; late tells whether a write in place went into a file
// that was no longer in the folder once it was written.
void writer(int watch, const QByteArray& file, const QByteArray& spare, const QByteArray& theirs,
            Kind kind, std::chrono::nanoseconds delay, bool* late)
{
    alignas(inotify_event) char buffer[4096];
    bool closed = false;
    while (!closed) {
        pollfd ready{watch, POLLIN, 0};
        if (::poll(&ready, 1, 5000) <= 0)
            break; // the save never wrote: told by its outcome
        const ssize_t n = ::read(watch, buffer, sizeof buffer);
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->len && std::strstr(event->name, ".askalot-saving-"))
                closed = true;
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
    const auto until = std::chrono::steady_clock::now() + delay;
    while (std::chrono::steady_clock::now() < until) {
    }
    if (kind == Kind::ByRename) {
        const int fd = ::open(spare.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd >= 0) {
            writeAllAt(fd, theirs);
            ::close(fd);
            ::rename(spare.constData(), file.constData());
        }
        return;
    }
    const int fd =
        ::open(file.constData(), O_WRONLY | O_CLOEXEC | (kind == Kind::InPlace ? O_TRUNC : 0));
    if (fd >= 0) {
        writeAllAt(fd, theirs);
        struct stat written;
        *late = ::fstat(fd, &written) == 0 && written.st_nlink == 0;
        ::close(fd);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4 || argc > 6) {
        std::fprintf(stderr,
                     "usage: %s FOLDER TRIES in-place|same-size|by-rename [SEED [LONGEST]]\n",
                     argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const int tries = std::atoi(argv[2]);
    const Kind kind = std::strcmp(argv[3], "in-place") == 0    ? Kind::InPlace
                      : std::strcmp(argv[3], "same-size") == 0 ? Kind::SameSize
                                                               : Kind::ByRename;
    std::mt19937 random(argc >= 5 ? unsigned(std::atoi(argv[4])) : 1u);
    std::uniform_int_distribution<int> microseconds(0, argc == 6 ? std::atoi(argv[5]) : 400);

    const QString file = folder.filePath(KnowledgeFileName);
    const QByteArray filePath = QFile::encodeName(file);
    const QByteArray spare = QFile::encodeName(folder.filePath(QStringLiteral("theirs.tmp")));
    const auto first = tables(QStringLiteral("an object of the first file"));
    // The three files are of one length, so that a write in place without truncating leaves
    // nothing of the file written over, whichever file that is.
    const auto ours = tables(QStringLiteral("an object the save gives us"));
    const auto theirsTables = tables(QStringLiteral("an object the writer brings"));
    const QByteArray theirs = knowledgeBytes(*theirsTables);
    int lost = 0;
    int stopped = 0;
    int late = 0;
    for (int t = 0; t < tries; ++t) {
        if (!SaveKnowledgeFile(*first, file).ok()) {
            std::fprintf(stderr, "the first file could not be written\n");
            return 1;
        }
        Module1 m;
        if (!LoadKnowledgeFile(m, file).ok())
            return 1;
        for (int p = 1; p <= m.PositionCount; ++p)
            m.NoAnswer[p] = ours->NoAnswer[p];
        const FileCheck found = checkKnowledgeFile(m.fileStamp, file);

        const int watch = ::inotify_init1(IN_CLOEXEC);
        if (watch < 0 || ::inotify_add_watch(watch, QFile::encodeName(folder.path()).constData(),
                                             IN_CLOSE_WRITE) < 0) {
            std::fprintf(stderr, "no inotify watch\n");
            return 1;
        }
        bool wroteLate = false;
        std::thread other(writer, watch, filePath, spare, theirs, kind,
                          std::chrono::microseconds(microseconds(random)), &wroteLate);
        const SaveResult saved = SaveKnowledgeFile(m, found, file);
        other.join();
        ::close(watch);
        if (saved.outcome == SaveResult::ChangedMeanwhile)
            ++stopped;
        QFile now(file);
        if (!now.open(QIODevice::ReadOnly) || now.readAll() != theirs)
            ++(wroteLate ? late : lost);
    }
    std::printf("tries %d lost %d stopped %d late %d\n", tries, lost, stopped, late);
    return 0;
}
