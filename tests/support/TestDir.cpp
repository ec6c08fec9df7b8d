// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "support/TestDir.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>

// The old state is captured before the body changes it. hadConfigHome is kept apart because
// qgetenv gives an empty value both for an unset variable and for an empty one.
TestDir::TestDir()
    : previousDir(QDir::currentPath())
    , previousConfigHome(qgetenv("XDG_CONFIG_HOME"))
    , hadConfigHome(qEnvironmentVariableIsSet("XDG_CONFIG_HOME"))
{
    QStandardPaths::setTestModeEnabled(true);
    if (!dir.isValid())
        qFatal("cannot create a temporary folder");
    const QString settings = dir.filePath(QStringLiteral("settings"));
    QDir().mkpath(settings);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings);
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings));
    QDir::setCurrent(dir.path());
}

TestDir::~TestDir()
{
    // The body runs before the member dir is destroyed, so the process has left the folder by the
    // time it is removed.
    QDir::setCurrent(previousDir);
    if (hadConfigHome)
        qputenv("XDG_CONFIG_HOME", previousConfigHome);
    else
        qunsetenv("XDG_CONFIG_HOME");
}

void TestDir::write(const QString& name, const QByteArray& bytes) const
{
    QFile file(filePath(name));
    // A short write counts as a failure too, and qFatal ends the whole test program.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the fixture %s", qPrintable(name));
}

QByteArray TestDir::read(const QString& name) const
{
    // A file that cannot be opened reads as empty bytes; exists() tells a missing file from an
    // empty one.
    QFile file(filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool TestDir::exists(const QString& name) const
{
    return QFile::exists(filePath(name));
}

QString TestDir::settingsFile() const
{
    return dir.filePath(QStringLiteral("settings/Askalot/Askalot.ini"));
}

QByteArray crlfLines(const QStringList& lines)
{
    // The lines "a" and "b" give "a\r\nb\r\n"; an empty list gives no bytes.
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toLatin1() + "\r\n";
    return bytes;
}
