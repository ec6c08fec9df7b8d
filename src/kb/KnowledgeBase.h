// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// A number read the lenient way: blanks (spaces and tabs) are skipped wherever they stand, an
// optional sign, digits, an optional fraction and an optional exponent are taken, and reading
// stops at the first character that cannot continue the number.
struct LenientNumber
{
    double value = 0.0; // 0 when no digit was read; +-infinity when too large for a double
    bool hasDigits = false;
};

LenientNumber readLenientNumber(QStringView text);

// Rounds to the nearest whole number, an exact half to the even neighbour; empty when the
// result lies outside the 16-bit signed range.
std::optional<qint16> roundToInt16(double value);

// Answers whose first character is "*" name another position.
bool IsLink(QStringView answer);

// The number after the star, read leniently and rounded half to even; 0 when it is beyond the
// 16-bit range. The result is not checked against the tables.
qint16 LinkTarget(QStringView answer);

// The number after the star as written, before rounding.
double linkNumber(QStringView answer);

// The position a link leads to in play: its target when it lies within the tables (0 to 1000),
// otherwise the empty record 0.
qint16 linkedPosition(QStringView answer);

QString MakeLink(qint16 position);

// Shortest decimal form of a number as read, as in "Position no. 12".
QString formatNumber(double value);

QString SentenceCase(QStringView text);
QString QuestionCaption(QStringView text);

// The deletion marker in any mix of capitals.
bool isDeletionMarker(QStringView text);

inline const QString DeletedMarker = QStringLiteral("DELETED");

// Why a typed text cannot go into the knowledge file as it stands (a line break, or a character
// its character set has no byte for), as the player is told; empty when it can.
QString unstorableReason(QStringView text);

// The longest texts a player may type: an object (or, in the editor, a link typed as an
// answer) and a question.
constexpr qsizetype MaxObjectLength = 60;
constexpr qsizetype MaxQuestionLength = 75;
