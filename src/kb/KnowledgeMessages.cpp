// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "kb/KnowledgeMessages.h"

#include "kb/FileReasons.h"
#include "kb/KnowledgeFile.h"
#include "kb/PlainFile.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace {

// Turns the outcome of loading, saving or checking the knowledge file into translated text for the
// player. Each method picks its text by the status its object holds and fills the markers from
// that object's other fields; nothing here touches the file or changes any state. Loaded, Saved
// and Unchanged give an empty string, which means there is nothing to tell. Several texts end in a
// bare %1, so the reason put there has to bring its own full stop.
QString linesText(qint64 n)
{
    // Only 1 takes the singular: 0 gives "0 lines" and 7 gives "7 lines".
    return n == 1 ? QCoreApplication::translate("KnowledgeFile", "1 line")
                  : QCoreApplication::translate("KnowledgeFile", "%1 lines").arg(n);
}

} // namespace

// What a plain file that could not be opened is told as: a clause ending in a full stop.
QString KnowledgeMessages::whyNotReadable(const PlainFile& file)
{
    // The kind has to be tested first: openPlainFile leaves error at 0 when it finds something
    // other than a plain file, so readFailure would have no cause to work from.
    if (!file.kind.isEmpty())
        return QCoreApplication::translate("KnowledgeFile", "it is %1, not a file.").arg(file.kind);
    return FileReasons::readFailure(file.error);
}

QString KnowledgeMessages::writeProtected()
{
    return QCoreApplication::translate("KnowledgeFile",
                                       "it is write-protected: you have no permission to "
                                       "change it.");
}

QString KnowledgeMessages::changedWhileSaving()
{
    return QCoreApplication::translate("KnowledgeFile",
                                       "another program changed it while it was being saved.");
}

QString LoadResult::message() const
{
    switch (status) {
    case Loaded:
        return {};
    case CannotOpen:
        return QCoreApplication::translate("KnowledgeFile",
                                           "A required file, Objects.lst, was not found.");
    // Both failures share one text; detail alone tells them apart.
    case CannotRead:
    case ReadError:
        return QCoreApplication::translate("KnowledgeFile",
                                           "The knowledge file, Objects.lst, cannot be read: %1")
            .arg(detail);
    case Empty:
        return QCoreApplication::translate("KnowledgeFile",
                                           "The knowledge file, Objects.lst, is empty.\r\nIt "
                                           "must hold three lines for each position.");
    // With a lineCount of 7 the text says "has 7 lines": two positions take six lines and three
    // take nine, so one line is left over.
    case BadLineCount:
        //: %1 is "1 line" or "<n> lines".
        return QCoreApplication::translate(
                   "KnowledgeFile",
                   "The knowledge file, Objects.lst, has %1.\r\nIt must hold three lines for each "
                   "position, so its number of lines must be a multiple of three.")
            .arg(linesText(lineCount));
    // The limit is written out in the text and does not follow Module1::MaxPositions, so a change
    // to that constant needs a change here and in the translations.
    case TooManyPositions:
        return QCoreApplication::translate("KnowledgeFile",
                                           "The knowledge file, Objects.lst, holds more than 1000 "
                                           "positions.\r\nThe program can hold at most 1000.");
    case TooLarge:
        return QCoreApplication::translate("KnowledgeFile",
                                           "The knowledge file, Objects.lst, is larger than 256 "
                                           "MB, too large to be a knowledge file.");
    // The order of the two arg calls matters: each fills the lowest marker left, so the limit goes
    // to %1 and the line to %2.
    case LineTooLong:
        return QCoreApplication::translate(
                   "KnowledgeFile", "The knowledge file, Objects.lst, has a line longer than %1 "
                                    "characters: line %2.\r\nA question or an object is at most 75 "
                                    "characters long, so the file cannot be used.")
            .arg(MaxLineLength)
            .arg(longLine);
    }
    // Reached only if status holds none of the listed values. The switch has no default, so that a
    // compiler can warn when a new status is left out.
    return {};
}

QString SaveResult::message(bool nothingLost) const
{
    if (outcome == Saved)
        return {};
    // Has to be told apart before the failure texts below: here the new file is already written
    // and only its safety on the disk is in doubt, so "could not be saved" would be untrue.
    if (outcome == NotYetSafe) {
        return QCoreApplication::translate(
                   "KnowledgeFile",
                   "The knowledge file, Objects.lst, has been written, but the system "
                   "could not make sure that the disk keeps it: %1\r\n\r\nIf the computer "
                   "loses power in the next few seconds, the file may come back as it "
                   "was before. The game keeps what it knows until it ends, and saves it "
                   "again at the next lesson or the next closing of the editor.")
            .arg(error);
    }
    // Every outcome but Saved and NotYetSafe comes here. The opening is the same for all;
    // nothingLost only chooses the paragraph that follows it.
    const QString failed =
        QCoreApplication::translate("KnowledgeFile",
                                    "The knowledge file, Objects.lst, could not be saved: %1")
            .arg(error);
    if (nothingLost) {
        return failed + u"\r\n\r\n"_s +
               QCoreApplication::translate(
                   "KnowledgeFile",
                   "The file keeps what it held before, which is all that the game "
                   "knows: nothing is lost.");
    }
    return failed + u"\r\n\r\n"_s +
           QCoreApplication::translate(
               "KnowledgeFile",
               "The file keeps what it held before. The changes since it was last saved "
               "stay in the game until it ends, and are saved at the next lesson or the "
               "next closing of the editor, if the file can be written by then.");
}

// A failed undo needs its own ending: the lesson still stands in the game and in the file, so
// message()'s promise to save the changes later would not fit.
QString SaveResult::undoMessage() const
{
    // Gives the ordinary text, which is empty after Saved, and leaves nothingLost at its declared
    // default.
    if (inPlace())
        return message();
    return QCoreApplication::translate("KnowledgeFile",
                                       "The knowledge file, Objects.lst, could not be saved: %1")
               .arg(error) +
           u"\r\n\r\n"_s +
           QCoreApplication::translate(
               "KnowledgeFile", "The file keeps what it held before. The lesson has not been "
                                "undone: the game keeps it too, and it can be undone once the "
                                "file can be written.");
}

// Saved gets the failure title too, so the title means something only when message() has a text to
// show.
QString SaveResult::title() const
{
    return outcome == NotYetSafe ? SavedNotYetSafeTitle.text() : SaveFailedTitle.text();
}

QString FileCheck::title()
{
    return QCoreApplication::translate("KnowledgeFile", "File changed");
}

QString FileCheck::question() const
{
    // Explains the No button for the three cases where something still stands at the file's place;
    // Removed has its own wording, as there is no file to leave as it is.
    const QString keep = QCoreApplication::translate(
        "KnowledgeFile", "No leaves the file as it is: what the game has learnt "
                         "since stays in the game until it ends, and the next save "
                         "asks again.");
    switch (change) {
    case Unchanged:
        return {};
    // The text ends in a space because keep is joined straight on; a translation that drops it
    // runs the two sentences together.
    case Changed:
        return QCoreApplication::translate(
                   "KnowledgeFile",
                   "Another program has changed the knowledge file, Objects.lst, since "
                   "Askalot last read or saved it.\r\n\r\nReplace it with what the game "
                   "knows now? ") +
               keep;
    case Removed:
        return QCoreApplication::translate(
                   "KnowledgeFile",
                   "The knowledge file, Objects.lst, has been removed or renamed since "
                   "Askalot last read or saved it.\r\n\r\nSave what the game knows now as "
                   "a new Objects.lst? ") +
               QCoreApplication::translate(
                   "KnowledgeFile",
                   "No leaves it missing: what the game has learnt since stays in the "
                   "game until it ends, and the next save asks again.");
    // Here detail stands in the middle of a sentence, so it must be a noun phrase without a full
    // stop. The arg call binds before the +, so it fills only the first text and never looks at
    // keep.
    case NotAFile:
        return QCoreApplication::translate(
                   "KnowledgeFile",
                   "The knowledge file, Objects.lst, has been replaced by %1 since Askalot "
                   "last read or saved it.\r\n\r\nReplace it with what the game knows "
                   "now? ")
                   .arg(detail) +
               keep;
    // Here detail is a whole clause with its full stop, as a new paragraph follows it.
    case Unreadable:
        return QCoreApplication::translate(
                   "KnowledgeFile",
                   "The knowledge file, Objects.lst, can no longer be read, so Askalot "
                   "cannot tell whether another program has changed it: %1\r\n\r\n"
                   "Replace it with what the game knows now? ")
                   .arg(detail) +
               keep;
    }
    return {};
}
