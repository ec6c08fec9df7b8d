// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <vector>

// What a merge of another player's knowledge file did to the tables, so that it can be taken
// back as one step: the positions it appended, as it left them, and the answers of the positions
// that were there before that it turned into links, with what they held before and after.
struct MergeRecord
{
    struct Answer
    {
        qint16 position = 0;
        bool yes = true;
        QString before;
        QString after;
    };
    struct Position
    {
        QString question;
        QString yesAnswer;
        QString noAnswer;
    };

    QString source;  // the merged file's name, as the player is told it
    int objects = 0; // objects taught
    qint16 countBefore = 0;
    std::vector<Answer> changed;
    std::vector<Position> appended; // positions countBefore + 1 on
};
