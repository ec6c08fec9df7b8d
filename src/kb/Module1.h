// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include "kb/FileStamp.h"
#include "kb/Lesson.h"
#include "kb/MergeRecord.h"

#include <QString>

#include <array>
#include <optional>

// All state the windows share: the knowledge tables, the game in progress and the start counter.
// main() owns the one instance and hands it to every window by reference.
struct Module1
{
    static constexpr qint16 MaxPositions = 1000;
    static constexpr qint16 MaxReplies = 200;

    using TextTable = std::array<QString, MaxPositions + 1>;

    // How a reply came about: chosen by the player, or taken by the game for "not sure" (and
    // then perhaps turned to its other side after a wrong guess), or the player's choice turned
    // to its other side by the game while it keeps guessing.
    enum class ReplyKind : quint8 { Chosen, NotSure, NotSureTriedBothWays, TurnedByGame };

    // Knowledge tables; index 0 is the empty record a link to 0 leads to.
    TextTable QuestionText;
    TextTable YesAnswer;
    TextTable NoAnswer;
    qint16 PositionCount = 0;

    // The game in progress.
    qint16 CurrentRow = 0;
    qint16 PageBase = 0;
    qint16 CurrentPosition = 0;
    QString PendingAnswer;
    qint16 LastBranch = 0;
    std::array<bool, MaxReplies + 1> YesReplies{};
    std::array<ReplyKind, MaxReplies + 1> ReplyKinds{}; // by reply number, as YesReplies
    bool GuessShown = false; // the current row holds a guess of PendingAnswer
    // Whether a No to a guess goes back to a row the player chose and tries its other side
    // (the menu's "Keep guessing"), how often this game has done so, and the reply it last
    // turned (0 when none).
    bool KeepGuessing = false;
    qint16 KeptGuesses = 0;
    qint16 LastTurnedReply = 0;

    // The last lesson of this run, while it may still be taken back.
    std::optional<Lesson> lastLesson;
    // The last merge of another knowledge file in this run, while it may still be taken back.
    std::optional<MergeRecord> lastMerge;

    qint16 RunCount = 0;

    FileStamp fileStamp; // objects.lst as this run last read or wrote it
};
