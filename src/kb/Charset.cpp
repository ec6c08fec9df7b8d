// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "kb/Charset.h"

#include <array>

namespace {

// Characters of the bytes 0x80 to 0x9F; the unassigned ones keep their own code point.
constexpr std::array<char16_t, 32> HighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Codes that equal their byte are cast directly, and anything else is searched for in
// HighControls, where entry i belongs to byte 0x80 + i. U+20AC is entry 0 and gives 0x80; U+0178
// is entry 31 and gives 0x9F. U+0081 is found as itself, but U+0080 is in no entry and gives
// nothing.
std::optional<char> byteFor(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (std::size_t i = 0; i < HighControls.size(); ++i) {
        if (HighControls[i] == c)
            return static_cast<char>(0x80 + i);
    }
    return std::nullopt;
}

} // namespace

namespace Charset {

QString decode(QByteArrayView bytes)
{
    // Only the bytes 0x80 to 0x9F stand for other characters than in Latin-1, whose
    // conversion is the toolkit's fastest.
    bool high = false;
    // The unsigned subtraction tests both ends of the range at once: 0x9F gives 0x1F and passes,
    // while 0x41 wraps round to a huge number and fails. The cast is needed because plain char may
    // be signed.
    for (const char b : bytes)
        high |= static_cast<unsigned char>(b) - 0x80u < 0x20u;
    QString text = QString::fromLatin1(bytes);
    if (high) {
        for (QChar& c : text) {
            // Latin-1 gives each byte the code point of its own number, so the code less 0x80 is
            // the index: byte 0x93 arrives as U+0093 and entry 19 makes it U+201C.
            if (c.unicode() >= 0x80 && c.unicode() < 0xA0)
                c = QChar(HighControls[c.unicode() - 0x80]);
        }
    }
    return text;
}

// The caller provides room for text.size() bytes, and no terminating zero is written. On nullptr,
// the bytes before the failing character have already been written.
char* encodeTo(char* out, QStringView text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // The same ranges as in byteFor(), tested here so that ordinary characters skip the call;
        // the two must agree, or canEncode() would promise something else than is written.
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            *out++ = char(u);
        } else if (const auto b = byteFor(u)) {
            *out++ = *b;
        } else {
            return nullptr;
        }
    }
    return out;
}

std::optional<QByteArray> encode(QStringView text)
{
    // One byte for each UTF-16 unit makes this size exact, so success leaves no byte
    // uninitialized.
    QByteArray bytes(text.size(), Qt::Uninitialized);
    if (!encodeTo(bytes.data(), text))
        return std::nullopt;
    return bytes;
}

bool canEncode(QChar c)
{
    return byteFor(c.unicode()).has_value();
}

bool canEncode(QStringView text)
{
    return !firstUnencodable(text).has_value();
}

std::optional<QString> firstUnencodable(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (canEncode(text[i]))
            continue;
        const bool pair =
            text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        return text.mid(i, pair ? 2 : 1).toString();
    }
    return std::nullopt;
}

QChar toUpper(QChar c)
{
    if (c.unicode() < 0x80) // ASCII needs no look-up in the Unicode tables
        return c >= u'a' && c <= u'z' ? QChar(c.unicode() - 0x20) : c;
    const QChar upper = c.toUpper();
    // 'ÿ' becomes U+0178, which has the byte 0x9F.
    return upper != c && canEncode(c) && canEncode(upper) ? upper : c;
}

QChar toLower(QChar c)
{
    if (c.unicode() < 0x80)
        return c >= u'A' && c <= u'Z' ? QChar(c.unicode() + 0x20) : c;
    const QChar lower = c.toLower();
    // Testing c as well keeps a character outside the set as it is, even when its partner is
    // inside: the Kelvin sign U+212A does not turn into 'k'.
    return lower != c && canEncode(c) && canEncode(lower) ? lower : c;
}

QString toUpper(QStringView text)
{
    QString result(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        result[i] = toUpper(text[i]);
    return result;
}

QString toLower(QStringView text)
{
    QString result(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        result[i] = toLower(text[i]);
    return result;
}

} // namespace Charset
