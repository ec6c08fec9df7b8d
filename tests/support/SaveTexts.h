// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QRegularExpression>
#include <QString>

// What the windows' shared save tells the player, as the window tests expect it.

// Asked before a save over a knowledge file that another program has changed.
inline const QString FileChangedQuestion = QStringLiteral(
    "Another program has changed the knowledge file, Objects.lst, since Askalot last read or "
    "saved it.\r\n\r\nReplace it with what the game knows now? No leaves the file as it is: what "
    "the game has learnt since stays in the game until it ends, and the next save asks again.");

// A save that failed and left the old file in place, whatever the reason.
inline const QRegularExpression NotSavedKeepingTheOldFile(
    QStringLiteral("^The knowledge file, Objects.lst, could not be saved: .+\\r\\n\\r\\nThe file "
                   "keeps what it held before\\."));

// A failed save of an undone lesson, which the game then puts back.
inline const QRegularExpression UndoNotSavedKeepingTheLesson(QStringLiteral(
    "^The knowledge file, Objects.lst, could not be saved: .+\\r\\n\\r\\nThe file keeps what it "
    "held before\\. The lesson has not been undone: the game keeps it too, and it can be undone "
    "once the file can be written\\.$"));
