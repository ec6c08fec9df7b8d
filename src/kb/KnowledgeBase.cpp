// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "kb/KnowledgeBase.h"

#include "kb/Charset.h"
#include "kb/Module1.h"

#include <QCoreApplication>
#include <QLocale>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

// Only the ASCII digits count, unlike QChar::isDigit(), which takes those of other scripts too;
// the reader narrows each accepted character to a char, which would garble them.
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// strtod() of the C locale, whatever locale the application runs in.
double parseCDouble(const std::string& number)
{
    // Created once, at the first call, and kept for the life of the process. Under a locale with a
    // decimal comma, plain strtod() would stop at the point and read "1.5" as 1.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return strtod_l(number.c_str(), nullptr, cLocale);
}

} // namespace

// Collects the accepted characters in number and converts them in one go at the end. "- 1 2.5e x"
// is gathered as "-12.5e", loses the "e" as no digit follows, and gives -12.5.
LenientNumber readLenientNumber(QStringView text)
{
    std::string number; // ASCII of the accepted characters, blanks removed
    bool hasDigits = false;
    qsizetype i = 0;
    auto skipBlanks = [&] {
        while (i < text.size() && isBlank(text[i]))
            ++i;
    };
    auto takeDigits = [&] {
        bool any = false;
        // Blanks are skipped before the first digit and after each one, so "1 000" reads as 1000
        // and i ends on a character that is not blank, ready for the test for a point or an
        // exponent.
        for (skipBlanks(); i < text.size() && isDigit(text[i]); skipBlanks()) {
            number += char(text[i++].unicode());
            any = true;
        }
        return any;
    };

    skipBlanks();
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        number += char(text[i++].unicode());
    hasDigits = takeDigits();
    if (i < text.size() && text[i] == u'.') {
        number += '.';
        ++i;
        // takeDigits() must stand first: after "1." a true hasDigits would short-circuit the call
        // and leave the fraction unread.
        hasDigits = takeDigits() || hasDigits;
    }
    if (!hasDigits)
        return {};

    // An exponent counts only when at least one digit follows it.
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        const qsizetype mark = i;
        const std::size_t kept = number.size();
        number += 'e';
        ++i;
        skipBlanks();
        if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
            number += char(text[i++].unicode());
        if (!takeDigits()) {
            number.resize(kept);
            i = mark;
        }
    }
    return {parseCDouble(number), true};
}

std::optional<qint16> roundToInt16(double value)
{
    // Infinity, which an overlong number gives, and NaN are turned away before the cast, which is
    // undefined for values that qint16 cannot hold.
    if (!std::isfinite(value))
        return std::nullopt;
    const double rounded = std::nearbyint(value); // the default mode rounds halves to even
    // The range is tested after rounding: 32767.4 is accepted as 32767, while 32767.5 rounds to
    // 32768 and is refused.
    if (rounded < -32768.0 || rounded > 32767.0)
        return std::nullopt;
    return static_cast<qint16>(rounded);
}

bool IsLink(QStringView answer)
{
    return answer.startsWith(u'*');
}

double linkNumber(QStringView answer)
{
    // The first character is dropped unchecked, so callers ask IsLink() first; a lone "*" gives 0.
    return readLenientNumber(answer.mid(1)).value;
}

qint16 LinkTarget(QStringView answer)
{
    // "*12.5" gives 12 and "*13.5" gives 14, while "*40000" does not fit and gives 0.
    return roundToInt16(linkNumber(answer)).value_or(0);
}

qint16 linkedPosition(QStringView answer)
{
    const qint16 target = LinkTarget(answer);
    return target >= 0 && target <= Module1::MaxPositions ? target : 0;
}

QString MakeLink(qint16 position)
{
    return u'*' + QString::number(position);
}

QString formatNumber(double value)
{
    if (value == 0.0)
        return QStringLiteral("0"); // no "-0"
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString SentenceCase(QStringView text)
{
    if (text.isEmpty())
        return {};
    QString result = Charset::toLower(text);
    // Taken from text rather than from the lowered result; "IS IT BIG" becomes "Is it big", and
    // names inside the sentence lose their capitals too.
    result[0] = Charset::toUpper(text[0]);
    return result;
}

QString QuestionCaption(QStringView text)
{
    QString caption = SentenceCase(text);
    if (!text.endsWith(u'?'))
        caption += u'?';
    return caption;
}

bool isDeletionMarker(QStringView text)
{
    // Comparing the lengths first spares most texts the capitalized copy. Blanks are not trimmed,
    // so " deleted" is no marker.
    return text.size() == DeletedMarker.size() && Charset::toUpper(text) == DeletedMarker;
}

QString unstorableReason(QStringView text)
{
    // Tested separately because both characters have a byte in the set and would pass
    // firstUnencodable(), yet would break the file's count of three lines a position.
    if (text.contains(u'\r') || text.contains(u'\n'))
        return QCoreApplication::translate("KnowledgeBase",
                                           "The knowledge file cannot store a line "
                                           "break.\r\nPlease type the text on one line.");
    if (const auto c = Charset::firstUnencodable(text)) {
        return QCoreApplication::translate("KnowledgeBase",
                                           "The knowledge file cannot store the character "
                                           "\"%1\".\r\nPlease type the text without it.")
            .arg(*c);
    }
    return {};
}
