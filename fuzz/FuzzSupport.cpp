// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "FuzzSupport.h"

#include "kb/Charset.h"

#include <QByteArray>

#include <cstdio>
#include <cstdlib>

namespace {

QByteArray printable(const QString& text)
{
    QByteArray shown;
    for (const QChar c : text) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7F && c != u'\\')
            shown += char(c.unicode());
        else
            shown += "\\u" + QByteArray::number(c.unicode(), 16).rightJustified(4, '0');
    }
    return shown;
}

} // namespace

void broken(const char* rule, const QString& a, const QString& b)
{
    std::fprintf(stderr, "Broken: %s\n  first text:  \"%s\"\n  second text: \"%s\"\n", rule,
                 printable(a).constData(), printable(b).constData());
    std::abort();
}

QString consumeText(FuzzedDataProvider& data, std::size_t maxBytes)
{
    const bool utf16 = data.ConsumeBool();
    const std::string bytes = data.ConsumeRandomLengthString(maxBytes);
    if (!utf16)
        return Charset::decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    QString text;
    // Low byte first: 3D D8 gives the unit D83D. An odd last byte is dropped.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        text += QChar(char16_t(static_cast<unsigned char>(bytes[i]) |
                               static_cast<unsigned char>(bytes[i + 1]) << 8));
    return text;
}
