// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include "kb/TranslatableText.h"

#include <QString>
#include <QStringView>

#include <optional>

struct Module1;

// What the knowledge editor does without a window: the captions of the position on display, the
// search for the position that links to it, the links it may follow, and the reading of what the
// player types into its input boxes.
namespace Browser {

// "Position number: 12"
QString positionCaption(qint16 position);

// A link as "Position no. " and its number as written (unrounded); an object in sentence case.
QString answerCaption(QStringView answer);

// Tick marks every PositionCount / 14 positions (whole part); 0 means none.
int tickSpacing(qint16 positionCount);
constexpr int SliderPageStep = 3;
constexpr int SliderSingleStep = 1;

// The highest position from viewPosition down to 1 with a yes or no link whose number, as
// written, is viewPosition; 0 when there is none.
qint16 backSearch(const Module1& m, qint16 viewPosition);

// The caption of "Back in thread" for backPosition as backSearch found it (not looked at for
// position 1).
QString backCaption(qint16 viewPosition, qint16 backPosition);

// The position a link answer leads to, when that is a position in use (1 to PositionCount).
std::optional<qint16> followLink(const Module1& m, QStringView answer);

// What the player is told when followLink finds no position to go to.
QString missingPositionText(QStringView answer, qint16 positionCount);

// Input box texts of the edit commands.
inline constexpr TranslatableText EditQuestionPrompt{
    "Browser", QT_TRANSLATE_NOOP("Browser", "Enter in the new question.")};
QString editQuestionTitle(qint16 position);
QString editYesPrompt();
QString editNoPrompt();
QString editYesTitle(qint16 position);
QString editNoTitle(qint16 position);
inline constexpr TranslatableText SelectPrompt{
    "Browser", QT_TRANSLATE_NOOP("Browser", "Enter the position number to go to.")};
inline constexpr TranslatableText SelectTitle{"Browser",
                                              QT_TRANSLATE_NOOP("Browser", "New position number")};

inline constexpr TranslatableText TryAgainTitle{"Browser",
                                                QT_TRANSLATE_NOOP("Browser", "Try again")};
inline constexpr TranslatableText QuestionTooLong{
    "Browser", QT_TRANSLATE_NOOP("Browser", "That question is too long.")};
inline constexpr TranslatableText ObjectTooLong{
    "Browser", QT_TRANSLATE_NOOP("Browser", "That object is too long.")};
inline constexpr TranslatableText OutOfRange{"Browser",
                                             QT_TRANSLATE_NOOP("Browser", "Out of range.")};

// The default text of an answer's input box: a link as stored, an object as shown.
QString answerEditDefault(QStringView answer);

// What becomes of a reply to an edit command.
struct EditReply
{
    enum Outcome {
        Store,     // store the reply exactly as typed
        Unchanged, // an empty reply (or Cancel): nothing changes
        Refused,   // tell the player why, then ask again
    };
    Outcome outcome = Unchanged;
    QString message; // for Refused
};

EditReply checkQuestionReply(QStringView reply);
EditReply checkAnswerReply(QStringView reply);

// A reply to "Re-select position".
struct PositionReply
{
    enum Outcome {
        Go,         // to position
        Unchanged,  // an empty reply (or Cancel)
        OutOfRange, // not a number, or not within 1 to PositionCount
    };
    Outcome outcome = Unchanged;
    qint16 position = 0;
};

// A whole reply that is one decimal number: blanks around it, an optional sign, digits with an
// optional fraction (either side of the point may be empty, not both), an optional exponent.
std::optional<double> readPositionNumber(QStringView reply);

// The range test is made on the number as typed, then it is rounded half to even.
PositionReply readPositionReply(QStringView reply, qint16 positionCount);

} // namespace Browser
