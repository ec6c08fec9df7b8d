// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

// Runs program with arguments and waits for it (10 s at most); true when it exits with 0.
bool runCommand(const QString& program, const QStringList& arguments);

// A tmpfs of the given size, and with room for the given number of files and folders (its own
// root counts as one; 0 for tmpfs's default), mounted on a folder for as long as the object
// lives. Only root can mount it, and only where the machine allows it; whyNot() says why not.
class TinyDisk
{
public:
    TinyDisk(const QString& path, qint64 bytes, int inodes = 0);
    ~TinyDisk();
    TinyDisk(const TinyDisk&) = delete;
    TinyDisk& operator=(const TinyDisk&) = delete;

    // Whether this run can mount one: root, on a machine that lets root mount (a container
    // may not). Tried once, on a folder of its own.
    static bool machineCanMount();

    bool isMounted() const { return mounted; }
    QString whyNot() const { return reason; }
    QString filePath(const QString& name) const;

private:
    QString path;
    bool mounted = false;
    QString reason;
};
