// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringView>

#include <optional>

struct Module1;

// What the learning window does without a window: checking and phrasing what the player typed,
// and growing the tree by one position.
namespace Learning {

inline const QString NoObjectPrompt = QStringLiteral("Please type in a question.");

// Leading and trailing spaces removed; other blanks stay.
QString trimSpaces(QStringView text);

// The prompt above the question box while the object box holds objectBox.
QString distinguishingPrompt(QStringView objectBox, QStringView guessed);

// An object needs an article in front ("a ", "an ", "the ") or to be a plural (ending in "s");
// otherwise the entry with "a " or "an " in front is suggested. Nothing for an empty object or
// an accepted one.
std::optional<QString> suggestedEntry(QStringView object);

// The text of the box that offers the suggestion.
QString recommendationText(QStringView object, QStringView suggestion);

// Removes one trailing "?"; true when there was one.
bool stripTrailingQuestionMark(QString& question);

// The question phrased for the new object, as the confirmation box shows it.
QString confirmationText(QStringView question, QStringView object);

enum class InsertResult {
    Inserted,
    MemoryFull,
    // The guess came from position 0 or one past PositionCount, reached by a link typed in the
    // editor: the file never holds that record, so a link to the new position would be lost.
    OutsideTheFile,
};

// Whether a lesson can be made from the guess in progress now, and if not, why (as the player
// is told).
InsertResult canLearn(const Module1& m);
QString cannotLearnMessage(InsertResult why);

// Why a typed object cannot be taken as it stands (one that begins with "*" would be read as a
// link to another position and never be guessed); empty when it can.
QString unusableObjectReason(QStringView object);

// Appends a position asking question, with object on the side the player's answer names and the
// wrongly guessed object on the other, and turns the guessed object's answer (side LastBranch
// of CurrentPosition, read from the table now) into a link to it.
InsertResult insertPosition(Module1& m, const QString& question, const QString& object,
                            bool objectIsYes);

} // namespace Learning
