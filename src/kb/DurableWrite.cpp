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

// A new temporary file for target, open for writing, with the permissions of the file it is to
// replace, or those a new file gets; -1 with errno set when none can be made. Not QSaveFile's:
// it names its files as a player may name a copy (the name, a dot and six letters or digits),
// so that a leftover of a killed save could not be told from the player's own files, and its
// commit() renames at once, leaving no moment for a last look at the old file.
int createTemporaryFile(const QString& target, QByteArray& path)
{
    const QByteArray targetPath = QFile::encodeName(target);
    struct stat old;
    const bool replacing = ::stat(targetPath.constData(), &old) == 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString tag(TemporaryTagLength, Qt::Uninitialized);
        static constexpr char16_t Letters[] =
            u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        for (QChar& c : tag)
            c = Letters[QRandomGenerator::global()->bounded(int(std::size(Letters) - 1))];
        path = QFile::encodeName(target + TemporaryInfix + tag);
        const int fd =
            ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd >= 0 && replacing && ::fchmod(fd, old.st_mode & 07777) != 0) {
            const int error = errno;
            ::close(fd);
            ::unlink(path.constData());
            errno = error;
            return -1;
        }
        return fd;
    }
    errno = EEXIST;
    return -1;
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
        ::close(fd);
        ::unlink(temporary.constData());
        result.error = FileReasons::writeFailure(error, folder);
        return result;
    };
    if (const int error = writeAll(fd, bytes))
        return fail(error);
    // Some file systems report a write that cannot be kept only here.
    if (::fsync(fd) != 0)
        return fail(errno);
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        result.error = FileReasons::writeFailure(error, folder);
        return result;
    }
    if (lastLook && !lastLook()) {
        ::unlink(temporary.constData());
        result.stopped = true;
        return result;
    }
    if (::rename(temporary.constData(), targetPath.constData()) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        result.error = FileReasons::writeFailure(error, folder);
        return result;
    }
    if (const int error = syncFolder(folder)) {
        result.replaced = true;
        result.error = FileReasons::writeFailure(error, folder);
        return result;
    }
    result.ok = true;
    return result;
}
