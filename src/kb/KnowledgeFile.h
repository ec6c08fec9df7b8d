// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include "kb/TranslatableText.h"

#include <QString>

class QIODevice;
struct Module1;

// The knowledge file: three lines a position (question, yes answer, no answer), CR LF line
// ends, in the working directory unless a caller names another file.
inline const QString KnowledgeFileName = QStringLiteral("objects.lst");

struct LoadResult
{
    enum Status {
        Loaded,
        CannotOpen,
        Empty,
        BadLineCount,     // not a multiple of three
        TooManyPositions, // more than 1000
        TooLarge,
        ReadError,
    };
    Status status = CannotOpen;
    qint64 lineCount = 0; // as far as it was counted
    QString detail;       // the system's reason, for CannotOpen and ReadError

    bool ok() const { return status == Loaded; }
    // What the player is told when the file cannot be used.
    QString message() const;
};

struct SaveResult
{
    bool ok = false;
    QString error; // why the file could not be written, when !ok

    // What the player is told when the file could not be written.
    QString message() const;
};

inline constexpr TranslatableText SaveFailedTitle{"KnowledgeFile",
                                                  QT_TRANSLATE_NOOP("KnowledgeFile", "Not saved")};

// Largest file the loader reads; anything bigger cannot be a knowledge file of 1000 positions
// of reasonable texts and is refused before it takes the memory.
constexpr qint64 MaxKnowledgeFileSize = 256LL * 1024 * 1024;

// Fills the tables and PositionCount only when the whole file fits; otherwise they stay as
// they were.
LoadResult LoadKnowledgeFile(Module1& m, const QString& fileName = KnowledgeFileName);
LoadResult readKnowledge(QIODevice& device, Module1& m);

// Writes positions 1 to PositionCount. The old file is replaced only once the new one is
// complete, so a failure leaves it as it was.
SaveResult SaveKnowledgeFile(const Module1& m, const QString& fileName = KnowledgeFileName);

// The bytes of the file for the tables as they stand; empty with error set when they would not
// load back the same: PositionCount outside 1 to 1000, or a text that holds a line feed or a
// character the file's character set has no byte for.
QByteArray knowledgeBytes(const Module1& m, QString* error = nullptr);
