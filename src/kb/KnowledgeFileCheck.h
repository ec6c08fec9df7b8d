// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include "kb/FileStamp.h"

#include <QString>

// What a look at a path found, enough to tell any change made after it on a local disk: another
// file in its place, or the same file written to (which moves its change time, to the
// nanosecond where the system keeps fine times, and otherwise at least to the next tick of its
// clock after the file's last change), or something where nothing was.
struct FileIdentity
{
    bool exists = false;
    int error = 0; // why it could not be looked at, when it is not there to see
    quint64 device = 0;
    quint64 inode = 0;
    unsigned mode = 0;
    qint64 size = 0;
    qint64 modified = 0; // nanoseconds
    qint64 changed = 0;  // nanoseconds

    bool operator==(const FileIdentity&) const = default;
};

// The file at path, a link followed, as it is now.
FileIdentity identityAt(const QString& path);

// What the file on disk is now, beside the stamp of what this run last read or wrote.
struct FileCheck
{
    enum Change {
        Unchanged,
        Changed,    // other bytes, or a file this run has never read or written
        Removed,    // gone since it was read or written
        NotAFile,   // replaced by a folder, a named pipe...
        Unreadable, // there, but it cannot be read to tell
    };
    Change change = Unchanged;
    QString detail;     // what it is (NotAFile), or why it cannot be read (Unreadable)
    FileIdentity found; // what was there as the check began to look

    bool unchanged() const { return change == Unchanged; }
    // The question put to the player before the file is written over (Yes writes it), and
    // the title of its box.
    QString question() const;
    static QString title();
};

FileCheck checkKnowledgeFile(const FileStamp& known, const QString& fileName = KnowledgeFileName);
