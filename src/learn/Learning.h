// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringView>

#include <optional>
#include <variant>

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

// Why no lesson can be made from the guess in progress.
enum class Refusal {
    MemoryFull,
    // The guess came from position 0 or one past PositionCount, reached by a link typed in the
    // editor: the file never holds that record, so a link to the new position would be lost.
    OutsideTheFile,
};

// Nothing when a lesson can be made from the guess in progress now; otherwise why not.
std::optional<Refusal> refusal(const Module1& m);
// What the player is told of a refusal.
QString refusalMessage(Refusal why);

// Why a typed object cannot be taken as it stands (one that begins with "*" would be read as a
// link to another position and never be guessed); empty when it can.
QString unusableObjectReason(QStringView object);

// What a lesson did to the tables: the position it appended with the texts it wrote there, and
// the answer it turned into a link to that position with the text that answer held before (the
// wrongly guessed object, as it stood when the lesson was made).
struct Lesson
{
    qint16 newPosition = 0;
    qint16 linkPosition = 0;
    bool linkOnYes = true;
    QString replacedText;
    QString question;
    QString yesAnswer;
    QString noAnswer;
};

// Appends a position asking question, with object on the side the player's answer names and the
// wrongly guessed object on the other, and turns the guessed object's answer (side LastBranch
// of CurrentPosition, read from the table now) into a link to it. Nothing changes when the
// lesson is refused.
std::variant<Lesson, Refusal> insertPosition(Module1& m, const QString& question,
                                             const QString& object, bool objectIsYes);

} // namespace Learning
