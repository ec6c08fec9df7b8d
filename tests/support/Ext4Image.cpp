// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "support/Ext4Image.h"

#include "support/TinyDisk.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <unistd.h>

namespace {

// Builds an ext4 file system inside an ordinary file and mounts it through a loop device by
// running the mkfs.ext4, mount and umount commands. The public constructor formats a new image
// before mounting it, while powerCut() copies the image file and hands the copy to the private
// constructor, which only mounts it. The mounted flag that mount() sets decides whether the
// destructor has anything to unmount. A failed step leaves its text in reason.
QString mkfs()
{
    return QStandardPaths::findExecutable(QStringLiteral("mkfs.ext4"),
                                          {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
}

} // namespace

bool Ext4Image::machineCanMount()
{
    return QFile::exists(QStringLiteral("/dev/loop-control")) && !mkfs().isEmpty() &&
           TinyDisk::machineCanMount();
}

Ext4Image::Ext4Image(const QString& imageFile, const QString& mountPoint)
    : image(imageFile)
    , path(mountPoint)
{
    if (!machineCanMount()) {
        reason = QStringLiteral("a loop-mounted ext4 image needs root, loop devices and "
                                "mkfs.ext4, and this machine lacks one of them");
        return;
    }
    QFile file(image);
    // The length set here, 32 * 1024 * 1024 = 33554432 bytes, is what mkfs.ext4 takes as the size
    // of the file system, as it is given none.
    if (!file.open(QIODevice::WriteOnly) || !file.resize(32 * 1024 * 1024)) {
        reason = QStringLiteral("cannot make the image file");
        return;
    }
    file.close();
    // Everything written at once, so that no background work writes to the disk later.
    if (!runCommand(mkfs(), {QStringLiteral("-q"), QStringLiteral("-F"), QStringLiteral("-E"),
                             QStringLiteral("lazy_itable_init=0,lazy_journal_init=0"), image})) {
        reason = QStringLiteral("mkfs.ext4 failed on the image");
        return;
    }
    mount(QStringLiteral("loop,commit=600"));
}

Ext4Image::Ext4Image(Copy, const QString& imageFile, const QString& mountPoint)
    : image(imageFile)
    , path(mountPoint)
{
    // The copy is not formatted: that would wipe out the very state it was made to show.
    mount(QStringLiteral("loop"));
}

void Ext4Image::mount(const QString& options)
{
    QDir().mkpath(path);
    mounted = runCommand(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("ext4"),
                                                   QStringLiteral("-o"), options, image, path});
    if (!mounted)
        reason = QStringLiteral("the ext4 image cannot be loop-mounted here");
}

Ext4Image::~Ext4Image()
{
    if (mounted)
        runCommand(QStringLiteral("umount"), {path});
}

QString Ext4Image::filePath(const QString& name) const
{
    return QDir(path).filePath(name);
}

std::unique_ptr<Ext4Image> Ext4Image::powerCut(const QString& copyFile,
                                               const QString& mountPoint) const
{
    // QFile::copy() refuses to overwrite, so an earlier copy of this name has to go first.
    QFile::remove(copyFile);
    if (!QFile::copy(image, copyFile))
        return nullptr;
    // std::make_unique cannot reach the private constructor. A pointer that is not null may still
    // hold an image that failed to mount, so isMounted() has to be asked too.
    return std::unique_ptr<Ext4Image>(new Ext4Image(Copy{}, copyFile, mountPoint));
}
