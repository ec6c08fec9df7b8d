// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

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

    // The object the player taught: the answer of the new position that was not moved there.
    const QString& learntObject() const { return yesAnswer == replacedText ? noAnswer : yesAnswer; }
};
