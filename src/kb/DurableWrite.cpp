// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "kb/DurableWrite.h"

#include "kb/FileReasons.h"
#include "kb/KnowledgeMessages.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <iterator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What a temporary file's name has after the name of the file it is for. No player names a
// copy so, whereas "objects.lst.backup" or "objects.lst.123456" may well be theirs.
const QString TemporaryInfix = QStringLiteral(".askalot-saving-");
constexpr qsizetype TemporaryTagLength = 6;

bool isTagCharacter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

// A write killed before its rename leaves its temporary file behind; only a plain file of this
// program's naming, and of this user's, is removed.
void removeLeftoverTemporaryFiles(const QString& target)
{
    const QFileInfo info(target);
    const QDir folder = info.absoluteDir();
    const QStringList names =
        folder.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        if (!DurableWrite::isTemporaryFileOf(name, info.fileName()))
            continue;
        const QByteArray path = QFile::encodeName(folder.filePath(name));
        struct stat status;
        if (::lstat(path.constData(), &status) == 0 && S_ISREG(status.st_mode) &&
            status.st_uid == ::geteuid())
            ::unlink(path.constData());
    }
}

// Every byte, or the error that stopped the write: a write cut short without an error means
// that the disk is full.
int writeAll(int fd, const QByteArray& bytes)
{
    const char* next = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, next, std::size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return ENOSPC;
        next += n;
        left -= n;
    }
    return 0;
}

// After the rename, the folder's new entry reaches the disk only with the folder itself: until
// then a power cut can bring back the old file. A file system that cannot sync a folder at all
// (EINVAL) has no more to offer.
int syncFolder(const QString& folder)
{
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    int error = 0;
    if (::fsync(fd) != 0 && errno != EINVAL)
        error = errno;
    ::close(fd);
    return error;
}

// A new temporary file for target, open for writing and readable by its owner alone; -1 with
// errno set when none can be made. Not QSaveFile's: it names its files as a player may name a
// copy (the name, a dot and six letters or digits), so that a leftover of a killed save could
// not be told from the player's own files, and its commit() renames at once, leaving no moment
// for a last look at the old file.
int createTemporaryFile(const QString& target, QByteArray& path)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString tag(TemporaryTagLength, Qt::Uninitialized);
        static constexpr char16_t Letters[] =
            u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        for (QChar& c : tag)
            c = Letters[QRandomGenerator::global()->bounded(int(std::size(Letters) - 1))];
        path = QFile::encodeName(target + TemporaryInfix + tag);
        const int fd =
            ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST)
            continue;
        return fd;
    }
    errno = EEXIST;
    return -1;
}

// The permissions the new file is to have: those of the file it replaces, without the set-user,
// set-group and sticky bits, which a copy must not gain; or, where there is none, those that a
// new file gets under the process's umask. (The umask can only be read by setting it: it is
// set back at once, and meanwhile to one that lets a file made by another thread be narrower
// only, never wider.)
mode_t permissionsFor(const QByteArray& target)
{
    struct stat old;
    if (::stat(target.constData(), &old) == 0)
        return old.st_mode & 0777;
    const mode_t mask = ::umask(0077);
    ::umask(mask);
    return 0666 & ~mask;
}

// Renames with flags, and says whether the system has such a rename: false (ENOSYS, EINVAL)
// where the kernel or the file system has none; otherwise true, with error 0 when renamed and
// the reason when not.
bool renameWithFlags(const QByteArray& from, const QByteArray& to, unsigned flags, int& error)
{
    error = 0;
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), flags) == 0)
        return true;
    error = errno;
    return error != ENOSYS && error != EINVAL;
}

// The new file is in place: the save is done once its folder is synced too.
DurableWrite::Result synced(DurableWrite::Result& result, const QString& folder)
{
    if (const int error = syncFolder(folder)) {
        result.outcome = DurableWrite::Outcome::NotYetSafe;
        result.error = FileReasons::writeFailure(error, folder);
        return result;
    }
    result.outcome = DurableWrite::Outcome::Done;
    return result;
}

} // namespace

QString DurableWrite::targetOf(const QString& fileName)
{
    QFileInfo info(fileName);
    int depth = 128;
    while (--depth && info.isSymLink())
        info.setFile(info.symLinkTarget());
    return depth > 0 ? info.absoluteFilePath() : QFileInfo(fileName).absoluteFilePath();
}

bool DurableWrite::isTemporaryFileOf(const QString& candidate, const QString& name)
{
    const qsizetype tag = name.size() + TemporaryInfix.size();
    if (candidate.size() != tag + TemporaryTagLength || !candidate.startsWith(name) ||
        QStringView(candidate).sliced(name.size(), TemporaryInfix.size()) != TemporaryInfix)
        return false;
    return std::all_of(candidate.cbegin() + tag, candidate.cend(),
                       [](QChar c) { return isTagCharacter(c.unicode()); });
}

DurableWrite::Result DurableWrite::write(const QString& fileName, const QByteArray& bytes,
                                         const LastLook& lastLook)
{
    Result result;
    const QString target = targetOf(fileName);
    const QString folder = QFileInfo(target).absolutePath();
    const QByteArray targetPath = QFile::encodeName(target);
    // What would otherwise be found only after the new file is written, in the player's words.
    struct stat status;
    if (::stat(targetPath.constData(), &status) == 0) {
        if (S_ISDIR(status.st_mode)) {
            result.error = FileReasons::writeFailure(EISDIR, folder);
            return result;
        }
        if (::access(targetPath.constData(), W_OK) != 0) {
            result.error = errno == EACCES || errno == EPERM
                               ? KnowledgeMessages::writeProtected()
                               : FileReasons::writeFailure(errno, folder);
            return result;
        }
    }
    removeLeftoverTemporaryFiles(target);

    QByteArray temporary;
    const int fd = createTemporaryFile(target, temporary);
    if (fd < 0) {
        result.error = FileReasons::writeFailure(errno, folder);
        return result;
    }
    auto fail = [&](int error) {
        ::unlink(temporary.constData());
        result.error = FileReasons::writeFailure(error, folder);
        return result;
    };
    if (const int error = writeAll(fd, bytes)) {
        ::close(fd);
        return fail(error);
    }
    // The old file's permissions only now that the bytes are written, and before the sync, so
    // that the disk keeps them with the bytes: until here, no other user can open the new file.
    // Some file systems report a write that cannot be kept only at the sync.
    if (::fchmod(fd, permissionsFor(targetPath)) != 0 || ::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        return fail(error);
    }
    if (::close(fd) != 0)
        return fail(errno);
    if (!lastLook) {
        if (::rename(temporary.constData(), targetPath.constData()) != 0)
            return fail(errno);
        return synced(result, folder);
    }
    auto stop = [&] {
        ::unlink(temporary.constData());
        result.outcome = Outcome::Stopped;
        return result;
    };
    // Whether there is a file to exchange with, decided before the look, so that a file removed
    // or made after it is a change too.
    const bool replacing = ::access(targetPath.constData(), F_OK) == 0;
    if (!lastLook(target, Look::BeforeSwap))
        return stop();

    // A plain rename replaces whatever is at the name by then, so a change made between the
    // last look and the rename would go unseen. Exchanging the two names instead leaves the old
    // file at the temporary name, where it can be looked at once more: whatever another program
    // did to it up to then is seen, and the exchange is undone. Where there was no file, the
    // rename fails instead of replacing one made since.
    int error = 0;
    if (!replacing) {
        if (renameWithFlags(temporary, targetPath, RENAME_NOREPLACE, error)) {
            if (error == EEXIST)
                return stop();
            if (error)
                return fail(error);
            return synced(result, folder);
        }
    } else if (renameWithFlags(temporary, targetPath, RENAME_EXCHANGE, error)) {
        if (error == ENOENT && ::access(targetPath.constData(), F_OK) != 0)
            return stop(); // removed since
        if (error)
            return fail(error);
        // Looked at after the folder's sync, which takes a while on a real disk, so that a
        // program that opened the old file just before the exchange has written by then. One
        // that still writes to it after this look loses its write, as after any save.
        const int syncError = syncFolder(folder);
        if (!lastLook(QFile::decodeName(temporary), Look::CameOut)) {
            if (::renameat2(AT_FDCWD, temporary.constData(), AT_FDCWD, targetPath.constData(),
                            RENAME_EXCHANGE) != 0) {
                // Hardly possible, as the same exchange has just been made: the other
                // program's file is left at the temporary name, and the save told as failed.
                result.error = FileReasons::writeFailure(errno, folder);
                return result;
            }
            syncFolder(folder);
            return stop();
        }
        // What is left at the temporary name is the old file, no longer needed.
        ::unlink(temporary.constData());
        if (syncError) {
            result.outcome = Outcome::NotYetSafe;
            result.error = FileReasons::writeFailure(syncError, folder);
            return result;
        }
        result.outcome = Outcome::Done;
        return result;
    }

    // This system cannot exchange two names in one step (a kernel before 3.15, or a file
    // system without it, as some network ones): the plain rename follows the look at once, and
    // a change in the microseconds between the two goes unseen.
    if (::rename(temporary.constData(), targetPath.constData()) != 0)
        return fail(errno);
    return synced(result, folder);
}
