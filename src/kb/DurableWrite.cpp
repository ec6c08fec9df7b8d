// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "kb/DurableWrite.h"

#include "kb/FileReasons.h"
#include "kb/KnowledgeMessages.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The file a save writes: links followed as QSaveFile follows them, so that the temporary files
// looked for and the folder synced are those beside the file itself.
QString savedFilePath(const QString& fileName)
{
    QFileInfo info(fileName);
    int depth = 128;
    while (--depth && info.isSymLink())
        info.setFile(info.symLinkTarget());
    return depth > 0 ? info.absoluteFilePath() : QFileInfo(fileName).absoluteFilePath();
}

// A temporary file of QSaveFile's making for the file named name: the name, a dot and six
// letters or digits.
bool isTemporaryFileOf(const QString& candidate, const QString& name)
{
    if (candidate.size() != name.size() + 7 || !candidate.startsWith(name) ||
        candidate[name.size()] != u'.')
        return false;
    for (qsizetype i = name.size() + 1; i < candidate.size(); ++i) {
        const char16_t c = candidate[i].unicode();
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')))
            return false;
    }
    return true;
}

// A save killed between linking its temporary file and renaming it over the old one leaves
// the temporary file behind; nothing else of that name is ours, and nothing else is touched.
void removeLeftoverTemporaryFiles(const QString& target)
{
    const QFileInfo info(target);
    const QDir folder = info.absoluteDir();
    const QStringList names =
        folder.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        if (!isTemporaryFileOf(name, info.fileName()))
            continue;
        const QByteArray path = QFile::encodeName(folder.filePath(name));
        struct stat status;
        if (::lstat(path.constData(), &status) == 0 && S_ISREG(status.st_mode))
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

} // namespace

DurableWrite::Result DurableWrite::write(const QString& fileName, const QByteArray& bytes)
{
    Result result;
    const QString target = savedFilePath(fileName);
    const QString folder = QFileInfo(target).absolutePath();
    const QByteArray targetPath = QFile::encodeName(target);
    // What QSaveFile refuses with a message of its own, in the player's words.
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

    // Written straight to the file's descriptor, so that a full disk fails the write itself with
    // the system's reason: QSaveFile does not notice a failure of the flush that commit() would
    // otherwise make, and puts the short file in place of the old one.
    QSaveFile file(fileName);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        result.error = FileReasons::writeFailure(errno, folder);
        return result;
    }
    if (const int error = writeAll(file.handle(), bytes)) {
        result.error = FileReasons::writeFailure(error, folder);
        file.cancelWriting();
        return result;
    }
    // Some file systems report a write that cannot be kept only here; commit() ignores it.
    if (::fsync(file.handle()) != 0) {
        result.error = FileReasons::writeFailure(errno, folder);
        file.cancelWriting();
        return result;
    }
    errno = 0;
    if (!file.commit()) {
        result.error = FileReasons::writeFailure(errno, folder);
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
