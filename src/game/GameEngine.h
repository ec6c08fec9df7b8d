// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringView>

struct Module1;

// The game without windows: the replies of a game are kept as yes/no flags, and after each one
// the position is found again by walking from position 1 along them.
namespace GameEngine {

constexpr qint16 LadderRows = 22;

enum class Side { Yes, No };

struct ReplyResult
{
    enum Outcome {
        AlreadyKnown, // yes to a guess: a new game begins
        Learn,        // no to a guess: the learning window takes over
        NextPrompt,   // prompt stands on row CurrentRow (of a new page when pageTurned)
        TooLong,      // the game has no room for another reply: a new game begins
    };
    Outcome outcome = NextPrompt;
    bool pageTurned = false;
    QString prompt;
    // The row the game answered itself, before the prompt (0 when none), and the side it took:
    // the row answered "not sure", or such a row turned to its other side after a wrong guess.
    qint16 answeredRow = 0;
    Side answeredSide = Side::Yes;
    // The answered row was one the player chose, turned by the game as it keeps guessing.
    bool keptGuessing = false;
};

// While it keeps guessing, at most this many guesses follow the first wrong one in a game.
constexpr qint16 MaxKeptGuesses = 3;

// A fresh ladder: page 1, row 1, position 1.
void newGame(Module1& m);

// The prompt of row 1 of a fresh ladder.
QString firstPrompt(const Module1& m);

// The prompt of a guess: the object exactly as stored between "Is it " and "? ".
QString guessPrompt(QStringView object);
bool isGuessPrompt(QStringView prompt);

// Sets CurrentPosition to the position that reply n answers.
void ReplayPath(Module1& m, qint16 n);

// The prompt after a reply; follows PendingAnswer when it is a link.
QString NextPrompt(Module1& m);

// A reply on ladder row index (1 to 22). A guess stands only on the current row. A no to a
// guess turns the latest row answered "not sure" and not yet tried the other way to its other
// side, as a reply on that row would. When there is none and the game keeps guessing, it turns
// the row keptGuessRow names, up to MaxKeptGuesses times a game; only then does the game learn.
ReplyResult reply(Module1& m, qint16 index, Side side);

// The objects an answer leads to: 1 for an object, for a link those under its position, each
// position counted once however many links lead to it.
int objectsUnder(const Module1& m, QStringView answer);

// The side "not sure" takes at position: the one with more objects under it, yes when alike.
Side notSureSide(const Module1& m, qint16 position);

// "Not sure" can answer the current row while it holds a question, not a guess.
bool canAnswerNotSure(const Module1& m);

// "Not sure" on the current row: the reply notSureSide gives, recorded as any reply on that row.
// Only while canAnswerNotSure.
ReplyResult replyNotSure(Module1& m);

// Whether row (1 to 22) above the current row was answered "not sure" by the game.
bool isNotSure(const Module1& m, qint16 row);

// The row a game that keeps guessing turns after a wrong guess; 0 when none is left.
qint16 keptGuessRow(const Module1& m);

} // namespace GameEngine
