// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "editor/Browser.h"

#include "kb/KnowledgeBase.h"
#include "kb/Module1.h"

#include <QRegularExpression>

#include <algorithm>

namespace Browser {

namespace {

bool LinksTo(QStringView answer, qint16 position)
{
    return IsLink(answer) && LinkNumber(answer) == double(position);
}

EditReply CheckReply(QStringView reply, qsizetype maxLength, const QString& tooLong)
{
    EditReply result;
    if (reply.size() > maxLength) {
        result.outcome = EditReply::Refused;
        result.message = tooLong;
    } else if (reply.isEmpty()) {
        result.outcome = EditReply::Unchanged;
    } else if (const QString reason = UnstorableReason(reply); !reason.isEmpty()) {
        result.outcome = EditReply::Refused;
        result.message = reason;
    } else {
        result.outcome = EditReply::Store;
    }
    return result;
}

} // namespace

QString PositionCaption(qint16 position)
{
    return QStringLiteral("Position number: ") + QString::number(position);
}

QString AnswerCaption(QStringView answer)
{
    if (IsLink(answer))
        return QStringLiteral("Position no. ") + FormatNumber(LinkNumber(answer));
    return SentenceCase(answer);
}

int TickSpacing(qint16 positionCount)
{
    return positionCount / 14;
}

qint16 BackSearch(const Module1& m, qint16 viewPosition)
{
    for (qint16 k = std::min(viewPosition, Module1::MaxPositions); k >= 1; --k) {
        if (LinksTo(m.YesAnswer[k], viewPosition) || LinksTo(m.NoAnswer[k], viewPosition))
            return k;
    }
    return 0;
}

QString BackCaption(qint16 viewPosition, qint16 backPosition)
{
    if (viewPosition == 1)
        return QStringLiteral("Cannot go back");
    if (backPosition == 0)
        return QStringLiteral("Cannot go back - no position found");
    return QStringLiteral("&Back in thread (No. ") + QString::number(backPosition) + u')';
}

std::optional<qint16> FollowLink(const Module1& m, QStringView answer)
{
    if (!IsLink(answer))
        return std::nullopt;
    const auto target = RoundToInt16(LinkNumber(answer));
    const qint16 last = std::min(m.PositionCount, Module1::MaxPositions);
    if (!target || *target < 1 || *target > last)
        return std::nullopt;
    return target;
}

QString MissingPositionText(QStringView answer, qint16 positionCount)
{
    return AnswerCaption(answer) +
           QStringLiteral(" does not exist.\r\nThe positions go from 1 to ") +
           QString::number(positionCount) + u'.';
}

QString EditQuestionTitle(qint16 position)
{
    return QStringLiteral("Edit question number ") + QString::number(position);
}

QString EditYesPrompt()
{
    return QStringLiteral("Enter in the object for if the user chooses yes.\r\nIf you wish to type "
                          "in a position number, type a *, then the number, e.g. *450 to go to "
                          "position 450.");
}

QString EditNoPrompt()
{
    return QStringLiteral("Enter in the object for if the user chooses no.\r\nIf you wish to type "
                          "in a position number, type a *, then the number, e.g. *511 to go to "
                          "position 511.");
}

QString EditYesTitle(qint16 position)
{
    return QStringLiteral("Edit YES answer, number ") + QString::number(position);
}

QString EditNoTitle(qint16 position)
{
    return QStringLiteral("Edit NO answer, number ") + QString::number(position);
}

QString AnswerEditDefault(QStringView answer)
{
    return IsLink(answer) ? answer.toString() : SentenceCase(answer);
}

EditReply CheckQuestionReply(QStringView reply)
{
    return CheckReply(reply, MaxQuestionLength, QuestionTooLong);
}

EditReply CheckAnswerReply(QStringView reply)
{
    return CheckReply(reply, MaxObjectLength, ObjectTooLong);
}

std::optional<double> ReadPositionNumber(QStringView reply)
{
    static const QRegularExpression number(QStringLiteral(
        "\\A[ \\t]*[+-]?(?:[0-9]+(?:\\.[0-9]*)?|\\.[0-9]+)(?:[eE][+-]?[0-9]+)?[ \\t]*\\z"));
    if (!number.match(reply).hasMatch())
        return std::nullopt;
    return ReadLenientNumber(reply).value;
}

PositionReply ReadPositionReply(QStringView reply, qint16 positionCount)
{
    PositionReply result;
    if (reply.isEmpty())
        return result;
    const std::optional<double> number = ReadPositionNumber(reply);
    if (!number || !(*number >= 1.0 && *number <= double(positionCount))) {
        result.outcome = PositionReply::OutOfRange;
        return result;
    }
    result.outcome = PositionReply::Go;
    result.position = RoundToInt16(*number).value_or(0);
    return result;
}

} // namespace Browser
