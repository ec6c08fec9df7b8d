// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "game/GameEngine.h"

#include "kb/KnowledgeBase.h"
#include "kb/Module1.h"

#include <QCoreApplication>

#include <algorithm>
#include <bitset>
#include <cmath>
#include <vector>

namespace GameEngine {

void newGame(Module1& m)
{
    m.PageBase = 1;
    m.CurrentPosition = 1;
    m.CurrentRow = 1;
    m.GuessShown = false;
    m.KeptGuesses = 0;
    m.LastTurnedReply = 0;
}

QString firstPrompt(const Module1& m)
{
    return QuestionCaption(m.QuestionText[m.CurrentPosition]);
}

QString guessPrompt(QStringView object)
{
    // The question mark and the space after it stay out of the translation: every guess ends
    // in them whatever the language.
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

namespace {

using ReplyKind = Module1::ReplyKind;

int replyNumber(const Module1& m, qint16 row)
{
    return row + m.PageBase - 1;
}

bool recorded(int n)
{
    return n >= 1 && n <= Module1::MaxReplies;
}

// The latest row above the current one that the game answered "not sure" and has not yet
// turned to its other side; 0 when there is none. Earlier pages can no longer be changed.
qint16 untriedNotSureRow(const Module1& m)
{
    for (qint16 row = qint16(m.CurrentRow - 1); row >= 1; --row) {
        const int n = replyNumber(m, row);
        if (recorded(n) && m.ReplyKinds[n] == ReplyKind::NotSure)
            return row;
    }
    return 0;
}

// The game turns row to its other side, as a reply on that row would, and marks it so.
ReplyResult turnRow(Module1& m, qint16 row, ReplyKind kind)
{
    const int k = replyNumber(m, row);
    const Side other = m.YesReplies[k] ? Side::No : Side::Yes;
    ReplyResult result = reply(m, row, other);
    m.ReplyKinds[k] = kind;
    result.answeredRow = row;
    result.answeredSide = other;
    result.keptGuessing = kind == ReplyKind::TurnedByGame;
    return result;
}

} // namespace

ReplyResult reply(Module1& m, qint16 index, Side side)
{
    const bool yes = side == Side::Yes;
    const int n = replyNumber(m, index);
    if (recorded(n)) {
        m.YesReplies[n] = yes;
        m.ReplyKinds[n] = ReplyKind::Chosen;
    }

    ReplyResult result;
    if (m.GuessShown && index == m.CurrentRow) {
        if (const qint16 row = yes ? 0 : untriedNotSureRow(m))
            return turnRow(m, row, ReplyKind::NotSureTriedBothWays);
        if (const qint16 row = yes || m.KeptGuesses >= MaxKeptGuesses ? 0 : keptGuessRow(m)) {
            ++m.KeptGuesses;
            m.LastTurnedReply = qint16(replyNumber(m, row));
            return turnRow(m, row, ReplyKind::TurnedByGame);
        }
        result.outcome = yes ? ReplyResult::AlreadyKnown : ReplyResult::Learn;
        return result;
    }
    if (!recorded(n)) {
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

int objectsUnder(const Module1& m, QStringView answer)
{
    if (!IsLink(answer))
        return 1;
    // Links may join branches or loop back; each position is counted once.
    std::bitset<Module1::MaxPositions + 1> seen;
    std::vector<qint16> ahead{linkedPosition(answer)};
    int objects = 0;
    while (!ahead.empty()) {
        const qint16 position = ahead.back();
        ahead.pop_back();
        if (seen.test(std::size_t(position)))
            continue;
        seen.set(std::size_t(position));
        for (const QString* side : {&m.YesAnswer[position], &m.NoAnswer[position]}) {
            if (IsLink(*side))
                ahead.push_back(linkedPosition(*side));
            else
                ++objects;
        }
    }
    return objects;
}

Side notSureSide(const Module1& m, qint16 position)
{
    return objectsUnder(m, m.YesAnswer[position]) >= objectsUnder(m, m.NoAnswer[position])
               ? Side::Yes
               : Side::No;
}

bool canAnswerNotSure(const Module1& m)
{
    return m.CurrentRow >= 1 && !m.GuessShown;
}

ReplyResult replyNotSure(Module1& m)
{
    Q_ASSERT(canAnswerNotSure(m));
    const qint16 row = m.CurrentRow;
    const int n = replyNumber(m, row);
    ReplayPath(m, qint16(n)); // the position whose question the row shows
    const Side side = notSureSide(m, m.CurrentPosition);
    ReplyResult result = reply(m, row, side);
    if (recorded(n))
        m.ReplyKinds[n] = ReplyKind::NotSure;
    result.answeredRow = row;
    result.answeredSide = side;
    return result;
}

bool isNotSure(const Module1& m, qint16 row)
{
    const int n = replyNumber(m, row);
    return row >= 1 && row < m.CurrentRow && recorded(n) &&
           (m.ReplyKinds[n] == ReplyKind::NotSure ||
            m.ReplyKinds[n] == ReplyKind::NotSureTriedBothWays);
}

qint16 keptGuessRow(const Module1& m)
{
    if (!m.KeepGuessing)
        return 0;
    // Which row the player most likely answered the other way. The rows below one the game has
    // turned were asked only because of that turn, so only the rows above it are candidates;
    // among them, the one where the player's object most likely lies on the other side. A
    // player wrong at a row answers every row below it about an object that is not there, and
    // then mostly says No, as nothing there fits: a Yes further down is four times as likely
    // to be the truth about an object that is there. So the weight of a row is the number of
    // objects on its other side, times 0.8 for every No and 0.2 for every Yes below it.
    //
    // Measured on the shipped knowledge (621 objects), every place of every object played with
    // one question on its way answered the other way, up to three guesses more, with the
    // player's answers below a wrong one No four times in five: this order finds 58% of them
    // (70% where the wrong answer is at a question the knowledge marks as split, with an
    // object on both sides). With those answers at random instead, it finds 49% (53%). Against
    // it, with answers mostly No (at random): the other side's objects times 2 to the power of
    // the row, 41% (48%), and 47% (64%) at split questions; latest row first 34% (40%); the
    // other side's share of the row's objects 49% (47%); latest first with the rows below a
    // turned one still candidates, 27% at random.
    const int bound = m.LastTurnedReply > 0 ? m.LastTurnedReply : replyNumber(m, m.CurrentRow);
    const int first = replyNumber(m, 1);
    const int last = std::min(replyNumber(m, m.CurrentRow) - 1, int(Module1::MaxReplies));
    struct Candidate
    {
        int reply;
        int objects;
    };
    std::vector<Candidate> candidates;
    qint16 position = 1;
    for (int n = 1; n < bound && recorded(n); ++n) {
        const bool yes = m.YesReplies[n];
        if (n >= first && m.ReplyKinds[n] == ReplyKind::Chosen)
            candidates.push_back(
                {n, objectsUnder(m, yes ? m.NoAnswer[position] : m.YesAnswer[position])});
        position = linkedPosition(yes ? m.YesAnswer[position] : m.NoAnswer[position]);
    }
    qint16 best = 0;
    double bestWeight = -1;
    double below = 1; // the product of the factors of the replies below the candidate
    int next = last;
    for (auto c = candidates.rbegin(); c != candidates.rend(); ++c) {
        for (; next > c->reply; --next)
            below *= m.YesReplies[next] ? 0.2 : 0.8;
        const double weight = c->objects * below;
        if (weight > bestWeight) { // the later row among equals
            best = qint16(c->reply - first + 1);
            bestWeight = weight;
        }
    }
    return best;
}

} // namespace GameEngine
