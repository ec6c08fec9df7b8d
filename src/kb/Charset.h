// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

// The knowledge file's 8-bit character set: Windows-1252, with its five unassigned bytes
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) read as the C1 control characters of the same number, so that
// every byte decodes to exactly one character and encodes back to the same byte.
namespace Charset {

QString decode(QByteArrayView bytes);

// Empty when some character has no byte in the set.
std::optional<QByteArray> encode(QStringView text);

// Writes the bytes of text from out on, one for each character, and gives the end of what it
// wrote; nullptr when some character has no byte in the set.
char* encodeTo(char* out, QStringView text);

bool canEncode(QChar c);
bool canEncode(QStringView text);

// The first character of text that has no byte in the set, if any: both halves of a surrogate
// pair, or an unpaired half alone.
std::optional<QString> firstUnencodable(QStringView text);

// Simple case mapping, applied only when the partner is itself in the set: 'ß' and 'µ' stay.
QChar toUpper(QChar c);
QChar toLower(QChar c);
QString toUpper(QStringView text);
QString toLower(QStringView text);

} // namespace Charset
