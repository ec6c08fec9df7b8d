// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

// The knowledge file: three lines a position (question, yes answer, no answer), CR LF line
// ends, in the working directory unless a caller names another file.
inline const QString KnowledgeFileName = QStringLiteral("objects.lst");

// The knowledge file as this run last read or wrote it, byte for byte, so that a save can tell
// whether another program has changed it since. The bytes themselves rather than a hash: the
// file is small (the loader refuses anything past 3000 lines of 4096 characters), a copy costs
// less than hashing it, and the comparison is exact. Its times are left out: a file touched
// with the same bytes loses nothing when it is written over.
struct FileStamp
{
    bool known = false; // false until this run has read or written the file
    QByteArray content;
};
