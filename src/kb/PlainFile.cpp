// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "kb/PlainFile.h"

#include "kb/FileReasons.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Checks the path with stat before opening it, then the open descriptor with fstat, since another
// file may have taken the place in between. On failure fd stays -1, and either kind or error says
// why.
PlainFile openPlainFile(const QString& fileName)
{
    PlainFile file;
    const QByteArray path = QFile::encodeName(fileName);
    struct stat status;
    if (::stat(path.constData(), &status) != 0) {
        // ENOTDIR means that something on the way to the file is not a folder.
        file.missing = errno == ENOENT || errno == ENOTDIR;
        file.error = errno;
        return file;
    }
    if (!S_ISREG(status.st_mode)) {
        file.kind = FileReasons::kindOf(status.st_mode);
        return file;
    }
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        file.missing = errno == ENOENT;
        file.error = errno;
        return file;
    }
    if (::fstat(fd, &status) != 0) {
        // Kept before close, which may overwrite errno.
        file.error = errno;
        ::close(fd);
        return file;
    }
    if (!S_ISREG(status.st_mode)) {
        file.kind = FileReasons::kindOf(status.st_mode);
        ::close(fd);
        return file;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    file.fd = fd;
    file.size = status.st_size;
    return file;
}
