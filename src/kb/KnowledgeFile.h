// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include "kb/FileStamp.h"
#include "kb/KnowledgeFileCheck.h"
#include "kb/TranslatableText.h"

#include <QString>

#include <functional>

class QIODevice;
struct Module1;

struct LoadResult
{
    enum Status {
        Loaded,
        CannotOpen, // not there
        CannotRead, // there, but not a plain file, or not to be opened
        Empty,
        BadLineCount,     // not a multiple of three
        TooManyPositions, // more than 1000
        TooLarge,
        LineTooLong, // longer than MaxLineLength
        ReadError,
    };
    Status status = CannotOpen;
    qint64 lineCount = 0; // as far as it was counted
    qint64 longLine = 0;  // the number, from 1, of the line that is too long
    QString detail;       // why, for CannotRead and ReadError: a clause ending in a full stop

    bool ok() const { return status == Loaded; }
    // What the player is told when the file cannot be used.
    QString message() const;
};

struct SaveResult
{
    bool ok = false;
    QString error; // why the file could not be written, when !ok: a clause ending in a full stop
    // The new file is in place, but its folder could not be synced, so a power cut may still
    // bring back the old one; the save does not count as done.
    bool replaced = false;
    FileStamp written; // what the file holds now, when ok or replaced
    // Nothing was written: the file was no longer what the check before the save found, at the
    // last look before the new file would have taken its place.
    bool changedMeanwhile = false;

    // What the player is told when the file could not be written; nothingLost when the file
    // holds all that the tables hold even so.
    QString message(bool nothingLost = false) const;
    // What the player is told when the save of an undone lesson failed, so that the lesson is
    // put back into the tables: the file and the game keep it.
    QString undoMessage() const;
    // The title of the box that tells either.
    QString title() const;
};

inline constexpr TranslatableText SaveFailedTitle{"KnowledgeFile",
                                                  QT_TRANSLATE_NOOP("KnowledgeFile", "Not saved")};
// The new file is in place, but the disk may not keep it yet.
inline constexpr TranslatableText SavedNotYetSafeTitle{
    "KnowledgeFile", QT_TRANSLATE_NOOP("KnowledgeFile", "Saved, but not yet safe")};

// Largest file the loader reads; anything bigger cannot be a knowledge file of 1000 positions
// of reasonable texts and is refused before it takes the memory.
constexpr qint64 MaxKnowledgeFileSize = 256LL * 1024 * 1024;

// Longest line the loader takes, far above the 75 characters a player can type: a file with a
// longer line is refused as malformed, so no text is ever too long to show or to search at once.
// It also bounds the file itself to 3000 such lines, about 12 MB.
constexpr qsizetype MaxLineLength = 4096;

// Fills the tables, PositionCount and the stamp only when the whole file fits; otherwise they
// stay as they were. Only a plain file, or a link to one, is opened.
LoadResult LoadKnowledgeFile(Module1& m, const QString& fileName = KnowledgeFileName);
LoadResult readKnowledge(QIODevice& device, Module1& m);

// Writes positions 1 to PositionCount. The old file is replaced only once the new one is
// complete, and the save counts as done once its folder is synced too, so that the new file
// outlives a power cut; a failure leaves the old file as it was. Temporary files of an earlier
// save that was cut short are removed first.
SaveResult SaveKnowledgeFile(const Module1& m, const QString& fileName = KnowledgeFileName);

// As SaveKnowledgeFile, over a file that must still be as found saw it: once the new file is
// written, and again right before it takes the old one's place, the file is looked at once more,
// and when it is no longer what found saw (or, when found saw it unchanged, what the stamp of
// the tables holds), nothing is written and changedMeanwhile is set. afterLastCheck, when given,
// runs just after the last look at the bytes, where another program's change is hardest to see.
SaveResult SaveKnowledgeFile(const Module1& m, const FileCheck& found,
                             const QString& fileName = KnowledgeFileName,
                             const std::function<void()>& afterLastCheck = {});

// The bytes of the file for the tables as they stand; empty with error set when they would not
// load back the same: PositionCount outside 1 to 1000, or a text that holds a line feed or a
// character the file's character set has no byte for.
QByteArray knowledgeBytes(const Module1& m, QString* error = nullptr);

// Whether the file holds exactly what the tables would be saved as.
bool fileHoldsTables(const Module1& m, const QString& fileName = KnowledgeFileName);
