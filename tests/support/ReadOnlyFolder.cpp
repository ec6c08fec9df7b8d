// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "support/ReadOnlyFolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <unistd.h>

namespace {

bool run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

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
        if (!run(QStringLiteral("mount"),
                 {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                  QStringLiteral("size=1m"), QStringLiteral("tmpfs"), path})) {
            reason = QStringLiteral("running as root, and no tmpfs can be mounted here");
            return;
        }
        mounted = true;
    }
    for (const auto& [name, bytes] : files) {
        if (!writeFile(filePath(name), bytes)) {
            reason = QStringLiteral("cannot write the fixture ") + name;
            return;
        }
    }
    if (root) {
        readOnly = run(QStringLiteral("mount"),
                       {QStringLiteral("-o"), QStringLiteral("remount,ro"), path});
        if (!readOnly)
            reason = QStringLiteral("cannot remount the tmpfs read-only");
    } else {
        readOnly = QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner);
        if (!readOnly)
            reason = QStringLiteral("cannot take the write permission away");
    }
}

ReadOnlyFolder::~ReadOnlyFolder()
{
    if (mounted)
        run(QStringLiteral("umount"), {QStringLiteral("-l"), path});
    else
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QString ReadOnlyFolder::filePath(const QString& name) const
{
    return QDir(path).filePath(name);
}

QByteArray ReadOnlyFolder::read(const QString& name) const
{
    QFile file(filePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
