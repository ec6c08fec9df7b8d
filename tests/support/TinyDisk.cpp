// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "support/TinyDisk.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <unistd.h>

bool runCommand(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // A program that does not start, crashes, returns a code other than 0 or runs longer than 10
    // seconds counts as failed.
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

TinyDisk::TinyDisk(const QString& folder, qint64 bytes, int inodes)
    : path(folder)
{
    // The folder is made even where the mount is then not tried.
    QDir().mkpath(path);
    if (::geteuid() != 0) {
        reason = QStringLiteral("only root can mount a small tmpfs, and this test runs as user %1")
                     .arg(::geteuid());
        return;
    }
    QString options = QStringLiteral("size=%1").arg(bytes);
    // Without a positive count tmpfs keeps its own inode limit; 65536 bytes and 10 inodes give
    // "size=65536,nr_inodes=10".
    if (inodes > 0)
        options += QStringLiteral(",nr_inodes=%1").arg(inodes);
    mounted = runCommand(QStringLiteral("mount"),
                         {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                          options, QStringLiteral("tmpfs"), path});
    if (!mounted)
        reason = QStringLiteral("running as root, and no tmpfs can be mounted here");
}

bool TinyDisk::machineCanMount()
{
    // The probe mounts once per process and later calls reuse the answer.
    static const bool can = [] {
        if (::geteuid() != 0)
            return false;
        QTemporaryDir folder;
        // The probe disk is a temporary, unmounted at the end of this statement and so before
        // folder is removed.
        return folder.isValid() &&
               TinyDisk(folder.filePath(QStringLiteral("probe")), 65536).isMounted();
    }();
    return can;
}

TinyDisk::~TinyDisk()
{
    // The lazy option detaches the disk even while files on it are open.
    if (mounted)
        runCommand(QStringLiteral("umount"), {QStringLiteral("-l"), path});
}

QString TinyDisk::filePath(const QString& name) const
{
    return QDir(path).filePath(name);
}
