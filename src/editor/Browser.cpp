// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "editor/Browser.h"

#include "kb/KnowledgeBase.h"
#include "kb/Module1.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <algorithm>

namespace Browser {

namespace {

// The link's number is compared unrounded, so a link written as 12.4 counts as no link to position
// 12, although followLink would round it and go there.
bool linksTo(QStringView answer, qint16 position)
{
    return IsLink(answer) && linkNumber(answer) == double(position);
}

EditReply checkReply(QStringView reply, qsizetype maxLength, const QString& tooLong)
{
    EditReply result;
    // The length is tested before anything else, and a reply of exactly maxLength characters still
    // passes. An empty reply is sorted out next, so unstorableReason only sees text that has
    // content and fits.
    if (reply.size() > maxLength) {
        result.outcome = EditReply::Refused;
        result.message = tooLong;
    } else if (reply.isEmpty()) {
        result.outcome = EditReply::Unchanged;
    } else if (const QString reason = unstorableReason(reply); !reason.isEmpty()) {
        result.outcome = EditReply::Refused;
        result.message = reason;
    } else {
        result.outcome = EditReply::Store;
    }
    return result;
}

} // namespace

QString positionCaption(qint16 position)
{
    return QCoreApplication::translate("Browser", "Position number: %1").arg(position);
}

QString answerCaption(QStringView answer)
{
    if (IsLink(answer))
        return QCoreApplication::translate("Browser", "Position no. %1")
            .arg(formatNumber(linkNumber(answer)));
    return SentenceCase(answer);
}

int tickSpacing(qint16 positionCount)
{
    // Integer division drops the remainder: 30 positions give a tick every 2, and fewer than 14
    // give 0.
    return positionCount / 14;
}

qint16 backSearch(const Module1& m, qint16 viewPosition)
{
    // The scan starts at viewPosition itself, so a position that links to itself is its own
    // result. Links from higher positions are not looked at. If positions 5 and 9 both link to 12,
    // the answer is 9. The upper bound keeps k inside the tables.
    for (qint16 k = std::min(viewPosition, Module1::MaxPositions); k >= 1; --k) {
        if (linksTo(m.YesAnswer[k], viewPosition) || linksTo(m.NoAnswer[k], viewPosition))
            return k;
    }
    return 0;
}

QString backCaption(qint16 viewPosition, qint16 backPosition)
{
    // Position 1 is tested first because the caller may pass a backPosition left over from an
    // earlier position.
    if (viewPosition == 1)
        return QCoreApplication::translate("Browser", "Cannot go back");
    if (backPosition == 0)
        return QCoreApplication::translate("Browser", "Cannot go back - no position found");
    return QCoreApplication::translate("Browser", "&Back in thread (No. %1)").arg(backPosition);
}

std::optional<qint16> followLink(const Module1& m, QStringView answer)
{
    if (!IsLink(answer))
        return std::nullopt;
    // Rounding comes before the range test here, so a link to 3.4 leads to position 3. The upper
    // end is the smaller of the count and the table size, so the result can index the tables.
    const auto target = roundToInt16(linkNumber(answer));
    const qint16 last = std::min(m.PositionCount, Module1::MaxPositions);
    if (!target || *target < 1 || *target > last)
        return std::nullopt;
    return target;
}

QString missingPositionText(QStringView answer, qint16 positionCount)
{
    // Both values go into one arg call, which fills the placeholders in a single pass. A "%2"
    // inside the answer's own text is therefore left as it is.
    return QCoreApplication::translate("Browser",
                                       "%1 does not exist.\r\nThe positions go from 1 to %2.")
        .arg(answerCaption(answer), QString::number(positionCount));
}

QString editQuestionTitle(qint16 position)
{
    return QCoreApplication::translate("Browser", "Edit question number %1").arg(position);
}

QString editYesPrompt()
{
    return QCoreApplication::translate(
        "Browser", "Enter in the object for if the user chooses yes.\r\nIf you wish to type in a "
                   "position number, type a *, then the number, e.g. *450 to go to position 450.");
}

QString editNoPrompt()
{
    return QCoreApplication::translate(
        "Browser", "Enter in the object for if the user chooses no.\r\nIf you wish to type in a "
                   "position number, type a *, then the number, e.g. *511 to go to position 511.");
}

QString editYesTitle(qint16 position)
{
    return QCoreApplication::translate("Browser", "Edit YES answer, number %1").arg(position);
}

QString editNoTitle(qint16 position)
{
    return QCoreApplication::translate("Browser", "Edit NO answer, number %1").arg(position);
}

QString answerEditDefault(QStringView answer)
{
    // A link keeps its stored form, so accepting the default unchanged stores a link again and not
    // its caption.
    return IsLink(answer) ? answer.toString() : SentenceCase(answer);
}

EditReply checkQuestionReply(QStringView reply)
{
    return checkReply(reply, MaxQuestionLength, QuestionTooLong);
}

EditReply checkAnswerReply(QStringView reply)
{
    return checkReply(reply, MaxObjectLength, ObjectTooLong);
}

std::optional<double> readPositionNumber(QStringView reply)
{
    // The anchors make the whole reply count: "12abc" and a lone "." are refused, while "5.", ".5"
    // and "1e2" are accepted. The expression is static, so it is built only once.
    static const QRegularExpression number(QStringLiteral(
        "\\A[ \\t]*[+-]?(?:[0-9]+(?:\\.[0-9]*)?|\\.[0-9]+)(?:[eE][+-]?[0-9]+)?[ \\t]*\\z"));
    if (!number.match(reply).hasMatch())
        return std::nullopt;
    return readLenientNumber(reply).value;
}

PositionReply readPositionReply(QStringView reply, qint16 positionCount)
{
    PositionReply result;
    if (reply.isEmpty())
        return result;
    const std::optional<double> number = readPositionNumber(reply);
    // With 20 positions, "20.4" and "0.9" are both refused, although rounding would bring them
    // into range. "2.5" is accepted and goes to position 2.
    if (!number || !(*number >= 1.0 && *number <= double(positionCount))) {
        result.outcome = PositionReply::OutOfRange;
        return result;
    }
    result.outcome = PositionReply::Go;
    // The number already lies between 1 and a qint16 count, so rounding always has a result and
    // the 0 is never used.
    result.position = roundToInt16(*number).value_or(0);
    return result;
}

} // namespace Browser
