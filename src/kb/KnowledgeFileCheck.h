// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include "kb/FileStamp.h"

#include <QString>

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
    QString detail; // what it is (NotAFile), or why it cannot be read (Unreadable)

    bool unchanged() const { return change == Unchanged; }
    // The question put to the player before the file is written over (Yes writes it), and
    // the title of its box.
    QString question() const;
    static QString title();
};

FileCheck checkKnowledgeFile(const FileStamp& known, const QString& fileName = KnowledgeFileName);
