// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "kb/KnowledgeFileCheck.h"

#include "kb/FileReasons.h"
#include "kb/PlainFile.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Tells whether the file at a path still holds the bytes of a given stamp. checkKnowledgeFile
// opens the file, records its identity, then reads through the same descriptor and compares
// contents, so the recorded times and size do not decide the answer. identityAt gives the identity
// alone, by path, for comparing two looks.
FileIdentity identityOf(const struct stat& status)
{
    FileIdentity identity;
    identity.exists = true;
    identity.device = quint64(status.st_dev);
    identity.inode = quint64(status.st_ino);
    identity.mode = unsigned(status.st_mode);
    identity.size = qint64(status.st_size);
    // Seconds and nanoseconds become one count: 5 s and 7 ns give 5000000007.
    identity.modified = qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    identity.changed = qint64(status.st_ctim.tv_sec) * 1000000000 + status.st_ctim.tv_nsec;
    return identity;
}

// Up to limit bytes of an open file and one more, to tell a longer file; false on a read error.
bool readUpTo(int fd, qint64 limit, QByteArray& bytes, int& error)
{
    // With a limit of 10, a file of 12 bytes yields 11, which cannot equal the 10 known ones.
    bytes.resize(qsizetype(limit + 1));
    qsizetype got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, std::size_t(bytes.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = errno;
            return false;
        }
        if (n == 0)
            break;
        got += n;
    }
    bytes.resize(got);
    return true;
}

} // namespace

FileIdentity identityAt(const QString& path)
{
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) {
        FileIdentity identity;
        // The other fields keep their defaults, so two failed looks with the same error compare
        // equal.
        identity.error = errno;
        return identity;
    }
    return identityOf(status);
}

FileCheck checkKnowledgeFile(const FileStamp& known, const QString& fileName)
{
    FileCheck check;
    const PlainFile plain = openPlainFile(fileName);
    // Taken before the bytes are read, so that a write while they are read moves it too.
    struct stat status;
    // The descriptor describes the very file read below, even if another takes its name meanwhile.
    if (plain.isOpen() && ::fstat(plain.fd, &status) == 0)
        check.found = identityOf(status);
    else
        check.found = identityAt(fileName);
    if (plain.missing) {
        // A file absent both then and now counts as unchanged.
        check.change = known.known ? FileCheck::Removed : FileCheck::Unchanged;
        return check;
    }
    // Tested before isOpen(), so that the kind is told rather than a read failure.
    if (!plain.kind.isEmpty()) {
        check.change = FileCheck::NotAFile;
        check.detail = plain.kind;
        return check;
    }
    if (!plain.isOpen()) {
        check.change = FileCheck::Unreadable;
        check.detail = FileReasons::readFailure(plain.error);
        return check;
    }
    QByteArray now;
    int error = 0;
    const bool read = readUpTo(plain.fd, known.content.size(), now, error);
    ::close(plain.fd);
    if (!read) {
        check.change = FileCheck::Unreadable;
        check.detail = FileReasons::readFailure(error);
    } else if (!known.known || now != known.content) {
        // Without a known stamp, even an empty file counts as changed.
        check.change = FileCheck::Changed;
    }
    return check;
}
