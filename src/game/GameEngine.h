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
};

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

// A reply on ladder row index (1 to 22). A guess stands only on the current row.
ReplyResult reply(Module1& m, qint16 index, Side side);

} // namespace GameEngine
