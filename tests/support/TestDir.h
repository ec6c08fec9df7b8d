// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A fresh temporary folder that is the working directory and holds the settings store for as
// long as the object lives (XDG_CONFIG_HOME points there, and Qt's own user settings path);
// the old working directory and XDG_CONFIG_HOME come back afterwards.
class TestDir
{
public:
    TestDir();
    ~TestDir();
    TestDir(const TestDir&) = delete;
    TestDir& operator=(const TestDir&) = delete;

    bool isValid() const { return dir.isValid(); }
    QString path() const { return dir.path(); }
    QString filePath(const QString& name) const { return dir.filePath(name); }

    void write(const QString& name, const QByteArray& bytes) const;
    QByteArray read(const QString& name) const;
    bool exists(const QString& name) const;

    // The settings store as an INI file, for tests that look at how it was written.
    QString settingsFile() const;

private:
    QTemporaryDir dir;
    QString previousDir;
    QByteArray previousConfigHome;
    bool hadConfigHome = false;
};

// Knowledge file bytes from lines: every line ends with CR LF.
QByteArray crlfLines(const QStringList& lines);
