// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "support/ReadOnlyFolder.h"
#include "support/TinyDisk.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// Fills a folder with files and then shuts it against writing: by remounting a tmpfs for root, by
// permission bits for any other user. The files have to be written first, while the folder still
// takes them. Only root gets a disk object, and the destructor tells the two ways apart by it. A
// failed step leaves readOnly false and the cause in reason. setImmutable() works apart from the
// class, on a single path.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

ReadOnlyFolder::ReadOnlyFolder(const QString& folder, const Files& files)
    : path(folder)
{
    QDir().mkpath(path);
    const bool root = ::geteuid() == 0;
    if (root) {
        disk = std::make_unique<TinyDisk>(path, 1024 * 1024);
        if (!disk->isMounted()) {
            reason = disk->whyNot();
            return;
        }
    }
    for (const auto& [name, bytes] : files) {
        if (!writeFile(filePath(name), bytes)) {
            reason = QStringLiteral("cannot write the fixture ") + name;
            return;
        }
    }
    if (root) {
        readOnly = runCommand(QStringLiteral("mount"),
                              {QStringLiteral("-o"), QStringLiteral("remount,ro"), path});
        if (!readOnly)
            reason = QStringLiteral("cannot remount the tmpfs read-only");
    } else {
        // The execute permission stays, since without it the files inside could not be reached.
        readOnly = QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner);
        if (!readOnly)
            reason = QStringLiteral("cannot take the write permission away");
    }
}

ReadOnlyFolder::~ReadOnlyFolder()
{
    // Without the write permission back, the files in the folder could not be deleted afterwards.
    // With a disk, the permissions were never changed.
    if (!disk)
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QString ReadOnlyFolder::filePath(const QString& name) const
{
    return QDir(path).filePath(name);
}

QByteArray ReadOnlyFolder::read(const QString& name) const
{
    QFile file(filePath(name));
    // A file that cannot be opened gives the same empty result as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool setImmutable(const QString& path, bool immutable)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    // Setting replaces the whole set of flags, so the current ones are read first and just this
    // bit is changed.
    flags = immutable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return done;
}

bool ReadOnlyFolder::machineCanMakeOne()
{
    return ::geteuid() != 0 || TinyDisk::machineCanMount();
}
