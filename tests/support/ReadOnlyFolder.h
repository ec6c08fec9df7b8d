// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <memory>

class TinyDisk;

// A folder, filled with the given files, that nobody may write into while the object lives:
// its permissions are taken away, or, for root (whom permissions do not stop), a small tmpfs is
// mounted there read-only where the machine allows it.
class ReadOnlyFolder
{
public:
    using Files = QList<QPair<QString, QByteArray>>;
    ReadOnlyFolder(const QString& path, const Files& files);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    // Whether one can be made here: always for a user, for root only where a tmpfs mounts.
    static bool machineCanMakeOne();

    bool isReadOnly() const { return readOnly; }
    QString whyNot() const { return reason; }
    QString filePath(const QString& name) const;
    QByteArray read(const QString& name) const;

private:
    QString path;
    std::unique_ptr<TinyDisk> disk; // for root, whom permissions do not stop
    bool readOnly = false;
    QString reason;
};

// Sets or clears the immutable flag of a file, which stops root too; false where the file
// system has no such flag.
bool setImmutable(const QString& path, bool immutable);
