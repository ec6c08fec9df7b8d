// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// The start counter kept in the settings store: application "Askalot", section "Settings",
// key "Data", as text.
namespace StartupCounter {

inline const QString Application = QStringLiteral("Askalot");
inline const QString Section = QStringLiteral("Settings");
inline const QString Key = QStringLiteral("Data");
inline const QString Default = QStringLiteral("0");

// The count of this start: the stored value read leniently, plus one, rounded half to even.
// A sum beyond the 16-bit range is held at its nearest end.
qint16 countThisStart(const QString& stored);

// The count is kept between 20000 and 30000 once it has passed 30000.
qint16 wrap(qint16 runCount);

// The stored form: a space or a minus sign, then the digits.
QString toText(qint16 runCount);

// What the player is told when the count cannot be read or stored, with the reason the settings
// store gave; the game goes on.
QString notKeptMessage(const QString& reason);

} // namespace StartupCounter
