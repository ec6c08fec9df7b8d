// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include "kb/Lesson.h"
#include "kb/TranslatableText.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <variant>

struct Module1;

// What the learning window does without a window: checking and phrasing what the player typed,
// and growing the tree by one position.
namespace Learning {

inline constexpr TranslatableText NoObjectPrompt{
    "Learning", QT_TRANSLATE_NOOP("Learning", "Please type in a question.")};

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
// What the player is told of a refusal; a full memory names the last lesson when it can still
// be taken back to make room.
QString refusalMessage(Refusal why, const Module1& m);

// Why a typed object cannot be taken as it stands (one that begins with "*" would be read as a
// link to another position and never be guessed); empty when it can.
QString unusableObjectReason(QStringView object);

// The record of a lesson, as the game state holds the last one.
using Lesson = ::Lesson;

// Appends a position asking question, with object on the side the player's answer names and the
// wrongly guessed object on the other, and turns the guessed object's answer (side LastBranch
// of CurrentPosition, read from the table now) into a link to it; the lesson becomes the last
// lesson of the run. Nothing changes when the lesson is refused.
std::variant<Lesson, Refusal> insertPosition(Module1& m, const QString& question,
                                             const QString& object, bool objectIsYes);

// Why the last lesson of this run cannot be taken back exactly.
enum class UndoRefusal {
    NoLesson,      // none learnt since the program started, or it has been taken back
    MorePositions, // positions were appended after it
    Changed,       // the lesson's position or its link no longer hold what the lesson wrote
};

// Nothing when the last lesson can be taken back now; otherwise why not.
std::optional<UndoRefusal> undoRefusal(const Module1& m);
// Why the lesson cannot be taken back, as the menu item's tool tip tells it.
QString undoRefusalMessage(UndoRefusal why);
// What taking the lesson back does, as the menu item's tool tip tells it.
QString undoDescription(const Lesson& lesson);
// The question asked before the lesson is taken back.
QString undoQuestion(const Lesson& lesson);

// Takes the last lesson back: the guessed object returns to its place, and the lesson's
// position is emptied and given up. Nothing changes when it is refused.
std::variant<Lesson, UndoRefusal> undoLesson(Module1& m);
// Puts a lesson that undoLesson took back in again, as the last lesson of the run, when the
// tables still stand as undoLesson left them; false, with nothing changed, otherwise.
bool redoLesson(Module1& m, const Lesson& lesson);

} // namespace Learning
