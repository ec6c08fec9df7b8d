// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include "kb/FileStamp.h"
#include "kb/KnowledgeFileCheck.h"
#include "kb/TranslatableText.h"

#include <QString>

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
    // What became of the save; exactly one of these happens.
    enum Outcome {
        Saved,      // the new file is in place, and the disk keeps it
        NotYetSafe, // the new file is in place, but its folder could not be synced, so a power
                    // cut may still bring back the old one: the save does not count as done
        Failed,     // nothing written, the old file as it was; error says why
        // Nothing written: the file was no longer what the check before the save found, at the
        // last look before the new file would have taken its place, or right after.
        ChangedMeanwhile,
    };
    Outcome outcome = Failed;
    QString error;     // why, for every outcome but Saved: a clause ending in a full stop
    FileStamp written; // what the file holds now, for Saved and NotYetSafe

    bool ok() const { return outcome == Saved; }
    // Whether the file holds the tables now, safe on the disk or not.
    bool inPlace() const { return outcome == Saved || outcome == NotYetSafe; }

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

// Saving the tables. The windows save through KnowledgeSave::saveTables (src/ui), which checks
// the file first, asks "File changed" when another program has changed it, and tells a failure;
// code without windows that saves on the player's behalf checks the file with
// checkKnowledgeFile and calls the second SaveKnowledgeFile below with what the check found. The
// first writes over whatever is there, for tools and tests. Neither changes the tables: for
// Saved and NotYetSafe, the caller puts the result's written into m.fileStamp, so that the next
// check knows the file as this run wrote it.

// Writes positions 1 to PositionCount. The old file is replaced only once the new one is
// complete, and the save counts as done once its folder is synced too, so that the new file
// outlives a power cut; a failure leaves the old file as it was. Temporary files of an earlier
// save that was cut short are removed first.
SaveResult SaveKnowledgeFile(const Module1& m, const QString& fileName = KnowledgeFileName);

// As SaveKnowledgeFile, over a file that must still be as found saw it (found is what
// checkKnowledgeFile told just before, and the player agreed to replace when it was not
// unchanged). Once the new file is written, the file is looked at again, bytes and all, right
// before the new file takes its place; and where the system can exchange two names in one step,
// once more right after, when the old file has left its name and no other program can reach it
// by it any more. When it is no longer what found saw (or, when found saw it unchanged, what the
// stamp of the tables holds), the old file is left or put back as it was, and the outcome is
// ChangedMeanwhile: the caller checks again and asks the player.
SaveResult SaveKnowledgeFile(const Module1& m, const FileCheck& found,
                             const QString& fileName = KnowledgeFileName);

// The bytes of the file for the tables as they stand; empty with error set when they would not
// load back the same: PositionCount outside 1 to 1000, or a text that holds a line feed or a
// character the file's character set has no byte for.
QByteArray knowledgeBytes(const Module1& m, QString* error = nullptr);

// Whether the file holds exactly what the tables would be saved as.
bool fileHoldsTables(const Module1& m, const QString& fileName = KnowledgeFileName);
