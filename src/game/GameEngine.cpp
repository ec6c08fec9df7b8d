// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "game/GameEngine.h"

#include "kb/KnowledgeBase.h"
#include "kb/Module1.h"

#include <QCoreApplication>

#include <algorithm>

namespace GameEngine {

void newGame(Module1& m)
{
    m.PageBase = 1;
    m.CurrentPosition = 1;
    m.CurrentRow = 1;
    m.GuessShown = false;
}

QString firstPrompt(const Module1& m)
{
    return QuestionCaption(m.QuestionText[m.CurrentPosition]);
}

QString guessPrompt(QStringView object)
{
    // The question mark and the space after it stay out of the translation: they are how a
    // ladder row is known to hold a guess.
    //: The guess on a ladder row; %1 is the object as stored. The game adds "? " itself.
    return QCoreApplication::translate("GameEngine", "Is it %1").arg(object) + QStringLiteral("? ");
}

bool isGuessPrompt(QStringView prompt)
{
    return prompt.endsWith(u"? ");
}

void ReplayPath(Module1& m, qint16 n)
{
    m.CurrentPosition = 1;
    const qint16 last = std::min<qint16>(n - 1, Module1::MaxReplies);
    for (qint16 k = 1; k <= last; ++k) {
        const QString& answer =
            m.YesReplies[k] ? m.YesAnswer[m.CurrentPosition] : m.NoAnswer[m.CurrentPosition];
        m.CurrentPosition = linkedPosition(answer);
    }
}

QString NextPrompt(Module1& m)
{
    if (IsLink(m.PendingAnswer)) {
        m.CurrentPosition = linkedPosition(m.PendingAnswer);
        return QuestionCaption(m.QuestionText[m.CurrentPosition]);
    }
    return guessPrompt(m.PendingAnswer);
}

ReplyResult reply(Module1& m, qint16 index, Side side)
{
    const bool yes = side == Side::Yes;
    const int n = index + m.PageBase - 1;
    if (n >= 1 && n <= Module1::MaxReplies)
        m.YesReplies[n] = yes;

    ReplyResult result;
    if (m.GuessShown && index == m.CurrentRow) {
        result.outcome = yes ? ReplyResult::AlreadyKnown : ReplyResult::Learn;
        return result;
    }
    if (n < 1 || n > Module1::MaxReplies) {
        result.outcome = ReplyResult::TooLong;
        return result;
    }

    m.CurrentRow = qint16(index + 1);
    ReplayPath(m, qint16(n));
    m.PendingAnswer = yes ? m.YesAnswer[m.CurrentPosition] : m.NoAnswer[m.CurrentPosition];
    m.LastBranch = yes ? 1 : -1;
    if (index == LadderRows) {
        m.CurrentRow = 1;
        m.PageBase = qint16(m.PageBase + LadderRows);
        result.pageTurned = true;
    }
    result.prompt = NextPrompt(m);
    m.GuessShown = !IsLink(m.PendingAnswer);
    // After the last reply a game can record, only a guess may still be answered.
    if (n == Module1::MaxReplies && !m.GuessShown)
        result.outcome = ReplyResult::TooLong;
    return result;
}

} // namespace GameEngine
