// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "kb/KnowledgeFolderLock.h"

#include "kb/FileReasons.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// Opening a lock that a releasing holder removes, or that is swapped meanwhile, is tried again;
// a file that keeps changing under us this often is not a lock any copy of ours keeps.
constexpr int Attempts = 8;

// Errors on making the lock file that leave the knowledge file unwritable as well.
bool folderTakesNoFiles(int error)
{
    return error == EACCES || error == EPERM || error == EROFS || error == ENOSPC ||
           error == EDQUOT;
}

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The process named on the first line of a lock file, or 0.
qint64 recordedHolder(int fd)
{
    char bytes[32];
    const ssize_t got = ::pread(fd, bytes, sizeof bytes, 0);
    if (got <= 0)
        return 0;
    const QByteArray line = QByteArray(bytes, got).split('\n').constFirst();
    bool ok = false;
    const qint64 pid = line.toLongLong(&ok);
    return ok && pid > 0 ? pid : 0;
}

struct Holder
{
    bool known = false;
    qint64 pid = 0;
    uid_t uid = 0;
};

// The process that holds the flock() of file and the user it runs as, from the system's list
// of locks; not known where the list cannot be read or names no process of this system (one
// of another container, say).
Holder holderOf(const struct stat& file)
{
    Holder holder;
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly))
        return holder;
    const QByteArray device = QByteArray::number(major(file.st_dev), 16).rightJustified(2, '0') +
                              ':' +
                              QByteArray::number(minor(file.st_dev), 16).rightJustified(2, '0') +
                              ':' + QByteArray::number(quint64(file.st_ino));
    // "1: FLOCK  ADVISORY  WRITE 4242 fd:01:393219 0 EOF"; a waiter's line has "->" after the
    // number.
    for (const QByteArray& line : locks.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 6 || fields.at(1) != "FLOCK" || fields.at(5) != device)
            continue;
        bool ok = false;
        const qint64 pid = fields.at(4).toLongLong(&ok);
        struct stat process;
        if (!ok || pid <= 0 ||
            ::stat(QByteArray("/proc/" + QByteArray::number(pid)).constData(), &process) != 0)
            return holder;
        holder.known = true;
        holder.pid = pid;
        holder.uid = process.st_uid;
        return holder;
    }
    return holder;
}

} // namespace

KnowledgeFolderLock::KnowledgeFolderLock(const QString& folder)
    : path(QDir(folder).filePath(LockFileName))
{}

KnowledgeFolderLock::~KnowledgeFolderLock()
{
    release();
}

KnowledgeFolderLock::Outcome KnowledgeFolderLock::take()
{
    if (isHeld())
        return Outcome::Taken;
    holderPid = 0;
    why.clear();
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        bool again = false;
        const Outcome outcome = tryOnce(again);
        if (!again)
            return outcome;
    }
    return unusable(
        QCoreApplication::translate("KnowledgeFolderLock", "keeps changing while it is opened."));
}

// Only a plain file of this user's is opened, never through a link (which would have the
// lock's record written into whatever file it points to), and without waiting, as the
// knowledge file is: a named pipe would block the open until a writer came, and a device could
// be read for ever. What was opened is judged by its descriptor, as anything could take the
// name's place between the look and the open.
KnowledgeFolderLock::Outcome KnowledgeFolderLock::tryOnce(bool& again)
{
    const QByteArray name = QFile::encodeName(path);
    const int flags = O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW;
    struct stat named;
    int file = -1;
    if (::lstat(name.constData(), &named) == 0) {
        if (S_ISLNK(named.st_mode)) {
            struct stat target;
            if (::stat(name.constData(), &target) != 0 && errno == ENOENT)
                return unusable(QCoreApplication::translate(
                    "KnowledgeFolderLock", "is a link to a file that is not there."));
            return unusable(QCoreApplication::translate(
                "KnowledgeFolderLock", "is a symbolic link, which a lock file never is."));
        }
        if (!S_ISREG(named.st_mode))
            return unusable(QCoreApplication::translate("KnowledgeFolderLock", "is %1.")
                                .arg(FileReasons::kindOf(named.st_mode)));
        file = ::open(name.constData(), O_RDWR | flags);
        // The lock works on a file that this user may only read; the record of the holder
        // then stays as it is.
        if (file < 0 && (errno == EACCES || errno == EPERM || errno == EROFS))
            file = ::open(name.constData(), O_RDONLY | flags);
        if (file < 0) {
            if (errno == ENOENT || errno == ELOOP) {
                again = true;
                return Outcome::Unusable;
            }
            return unusable(
                QCoreApplication::translate("KnowledgeFolderLock", "could not be opened: %1")
                    .arg(FileReasons::readFailure(errno)));
        }
    } else if (errno == ENOENT) {
        // Made for its owner alone, so that no other user can open it and hold its lock; an
        // exclusive make never goes through a link.
        file = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | flags, 0600);
        if (file < 0) {
            if (errno == EEXIST) {
                again = true;
                return Outcome::Unusable;
            }
            if (folderTakesNoFiles(errno))
                return Outcome::Unavailable;
            return unusable(
                QCoreApplication::translate("KnowledgeFolderLock", "could not be made: %1")
                    .arg(FileReasons::writeFailure(errno, QFileInfo(path).path())));
        }
    } else if (errno == EACCES) {
        // The folder cannot be looked into: nor can its knowledge file.
        return Outcome::Unavailable;
    } else {
        return unusable(
            QCoreApplication::translate("KnowledgeFolderLock", "could not be looked at: %1")
                .arg(FileReasons::readFailure(errno)));
    }

    struct stat opened;
    if (::fstat(file, &opened) != 0) {
        const int error = errno;
        ::close(file);
        return unusable(
            QCoreApplication::translate("KnowledgeFolderLock", "could not be opened: %1")
                .arg(FileReasons::readFailure(error)));
    }
    if (!S_ISREG(opened.st_mode)) {
        // Swapped after the look: look again.
        ::close(file);
        again = true;
        return Outcome::Unusable;
    }
    // Another user's file is no lock of this player's copies: whoever holds it, it says nothing
    // of them, and holding it would keep the player out.
    if (opened.st_uid != ::geteuid()) {
        ::close(file);
        return unusable(QCoreApplication::translate("KnowledgeFolderLock",
                                                    "belongs to another user, not to you."));
    }

    int locked;
    do
        locked = ::flock(file, LOCK_EX | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        const int error = errno;
        if (error == EWOULDBLOCK) {
            const Holder holder = holderOf(opened);
            const qint64 recorded = recordedHolder(file);
            ::close(file);
            if (holder.known && holder.uid != ::geteuid())
                return unusable(QCoreApplication::translate(
                    "KnowledgeFolderLock", "is held by a process of another user."));
            holderPid = holder.known ? holder.pid : recorded;
            return Outcome::HeldByAnother;
        }
        ::close(file);
        return unusable(
            QCoreApplication::translate("KnowledgeFolderLock", "could not be locked: %1")
                .arg(FileReasons::readFailure(error)));
    }

    // A holder that let go removed the file it held; what was opened may be that file, no
    // longer in the folder, or another may have taken its name meanwhile.
    if (::lstat(name.constData(), &named) != 0 || !sameFile(named, opened)) {
        ::close(file);
        again = true;
        return Outcome::Unusable;
    }
    fd = file;
    // A lock left by an older copy may be readable by all.
    if ((opened.st_mode & 07777) != 0600)
        ::fchmod(fd, 0600);
    writeOwnRecord();
    return Outcome::Taken;
}

// The holder's process, program and host, one to a line, for people who look; the lock itself
// is the kernel's.
void KnowledgeFolderLock::writeOwnRecord()
{
    const QByteArray record = QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
                              QCoreApplication::applicationName().toUtf8() + '\n' +
                              QSysInfo::machineHostName().toUtf8() + '\n';
    if ((::fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDONLY || ::ftruncate(fd, 0) != 0)
        return;
    qsizetype written = 0;
    while (written < record.size()) {
        const ssize_t n = ::pwrite(fd, record.constData() + written,
                                   std::size_t(record.size() - written), written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        written += n;
    }
}

// The file goes while the lock is still held, so that no other copy takes a lock on a file
// that is then removed; and only the file that was held, not one that took its name.
void KnowledgeFolderLock::release()
{
    if (!isHeld())
        return;
    const QByteArray name = QFile::encodeName(path);
    struct stat named, held;
    if (::lstat(name.constData(), &named) == 0 && ::fstat(fd, &held) == 0 && sameFile(named, held))
        ::unlink(name.constData());
    ::close(fd);
    fd = -1;
}

KnowledgeFolderLock::Outcome KnowledgeFolderLock::unusable(const QString& problem)
{
    why = problem;
    return Outcome::Unusable;
}
