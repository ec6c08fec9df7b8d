// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "learn/KnownObject.h"

#include "kb/Charset.h"
#include "kb/KnowledgeBase.h"
#include "kb/Module1.h"
#include "learn/Learning.h"

#include <QCoreApplication>

#include <algorithm>
#include <limits>

namespace Learning {

namespace {

// Looks for a typed object among the answers in the tables and works out how the current game
// relates to the best match. knownObject normalises both texts with comparableObject, finds the
// shortest walks once through Ways and rebuilds the game's own walk with gamePath. Each matching
// answer is then ranked by how far those two walks agree, and knownObjectMessage turns the winner
// into text. The tables are only read, and walks stay between position 1 and the clamped
// PositionCount.
const QString& answerAt(const Module1& m, qint16 position, bool yes)
{
    return yes ? m.YesAnswer[position] : m.NoAnswer[position];
}

qint16 positionsInFile(const Module1& m)
{
    // A negative count becomes 0, which leaves the loops nothing to visit, and a count that is too
    // large cannot lead indexing past MaxPositions.
    return std::clamp<qint16>(m.PositionCount, 0, Module1::MaxPositions);
}

// The shortest walks from position 1 to every position they reach within the file.
class Ways
{
public:
    // The search runs once here, so each call of to() only traces steps back. The result describes
    // the tables as they stood at construction.
    explicit Ways(const Module1& m)
        : via(shortestSteps(m))
    {}
    std::optional<Path> to(qint16 position) const;

private:
    std::vector<std::optional<Step>> via;
};

std::optional<Path> Ways::to(qint16 position) const
{
    // The range is tested before via is indexed. Position 1 passes because its slot is filled, and
    // gives an empty path rather than nothing.
    if (position < 1 || std::size_t(position) >= via.size() || !via[std::size_t(position)])
        return std::nullopt;
    Path path;
    // Each slot names the step before it, so the walk is collected backwards. With via[5] = {3,
    // no} and via[3] = {1, yes}, position 5 collects {3, no}, {1, yes}, and the reversal puts {1,
    // yes} first.
    for (qint16 p = position; p != 1; p = via[std::size_t(p)]->position)
        path.push_back(*via[std::size_t(p)]);
    std::reverse(path.begin(), path.end());
    return path;
}

std::size_t commonSteps(const Path& a, const Path& b)
{
    // A step counts only when position and side both agree: {1, yes}, {2, no} against {1, yes},
    // {2, yes} gives 1.
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    return i;
}

QString yesOrNo(bool yes)
{
    return yes ? QCoreApplication::translate("Learning", "Yes")
               : QCoreApplication::translate("Learning", "No");
}

} // namespace

std::vector<std::optional<Step>> shortestSteps(const Module1& m)
{
    const qint16 count = positionsInFile(m);
    // One slot more than the count lets positions serve as indexes; slot 0 stays empty.
    std::vector<std::optional<Step>> via(std::size_t(std::max<qint16>(count, 0)) + 1);
    if (count < 1)
        return via;
    via[1] = Step{0, true}; // reached, with no step before it
    std::vector<qint16> queue{1};
    // Breadth first: the queue grows while it is read, so it is walked by index, because push_back
    // may move its elements. Positions leave it in order of distance, which makes the first step
    // recorded for a target a shortest one.
    for (std::size_t i = 0; i < queue.size(); ++i) {
        const qint16 p = queue[i];
        for (const bool yes : {true, false}) {
            const QString& answer = answerAt(m, p, yes);
            if (!IsLink(answer))
                continue;
            const qint16 target = linkedPosition(answer);
            // Skipping a target that already has a step ends cycles and keeps the earlier, shorter
            // walk.
            if (target < 1 || target > count || via[std::size_t(target)])
                continue;
            via[std::size_t(target)] = Step{p, yes};
            queue.push_back(target);
        }
    }
    return via;
}

std::optional<Path> pathTo(const Module1& m, qint16 position)
{
    return Ways(m).to(position);
}

Path gamePath(const Module1& m)
{
    const qint16 count = positionsInFile(m);
    // The guess stands on the current row; the replies before it are the game's way there.
    const int replies = std::min(m.PageBase + m.CurrentRow - 2, int(Module1::MaxReplies));
    Path path;
    qint16 at = 1;
    // Replies are numbered from 1. If PageBase + CurrentRow is 4, replies 1 and 2 are replayed; a
    // sum of 2 or less gives an empty path. The range of at is tested before the tables are read
    // with it.
    for (int k = 1; k <= replies && at >= 1 && at <= count; ++k) {
        const bool yes = m.YesReplies[std::size_t(k)];
        path.push_back({at, yes});
        at = linkedPosition(answerAt(m, at, yes));
    }
    return path;
}

std::optional<std::size_t> firstParting(const Path& a, const Path& b)
{
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        // Different questions at the same step mean that no single answer can be named as the
        // point of parting.
        if (a[i].position != b[i].position)
            return std::nullopt;
        if (a[i].yes != b[i].yes)
            return i;
    }
    return std::nullopt;
}

QString comparableObject(QStringView object)
{
    // Spaces go first, since a leading one would hide the article.
    QString text = Charset::toLower(trimSpaces(object));
    for (const QStringView article : {u"a ", u"an ", u"the "}) {
        if (text.startsWith(article)) {
            // Trimmed again because more spaces may follow the article: "The  Cow" becomes "cow".
            // Only one article is removed, so "a the cow" becomes "the cow".
            text = trimSpaces(QStringView(text).mid(article.size()));
            break;
        }
    }
    return text;
}

std::optional<KnownObject> knownObject(const Module1& m, QStringView typed)
{
    const QString wanted = comparableObject(typed);
    // An empty text would otherwise match every blank answer.
    if (wanted.isEmpty())
        return std::nullopt;
    const qint16 count = positionsInFile(m);
    const Ways ways(m);
    const Path game = gamePath(m);
    const Step guessed{m.CurrentPosition, m.LastBranch > 0};

    std::optional<KnownObject> best;
    int bestRank = 0;
    for (qint16 p = 1; p <= count; ++p) {
        for (const bool yes : {true, false}) {
            const QString& answer = answerAt(m, p, yes);
            if (IsLink(answer) || isDeletionMarker(trimSpaces(answer)) ||
                comparableObject(answer) != wanted)
                continue;
            KnownObject known;
            known.place = {p, yes};
            known.object = answer;
            // Rank 1 is for a match no walk reaches, whose way keeps its default, Unreachable. It
            // still beats the starting bestRank of 0.
            int rank = 1;
            if (m.LastBranch != 0 && known.place == guessed) {
                known.way = KnownObject::Way::Guessed;
                rank = std::numeric_limits<int>::max();
            } else if (auto path = ways.to(p)) {
                // The walk ends at the position's question, so the answer's own side is added; a
                // parting at that last question would otherwise go unnoticed.
                path->push_back(known.place);
                const auto parting = firstParting(game, *path);
                known.way = parting ? KnownObject::Way::Parted : KnownObject::Way::NoParting;
                if (parting) {
                    known.parting = game[*parting];
                    const std::size_t reply = *parting + 1; // the game's way starts at reply 1
                    known.partingByGame = reply < m.ReplyKinds.size() &&
                                          m.ReplyKinds[reply] != Module1::ReplyKind::Chosen;
                }
                // A reachable place ranks at least 2, above an unreachable one. Common steps count
                // double so that the point for a parting only settles ties: three common steps
                // without a parting give 8, two with one give 7.
                rank = 2 + 2 * int(commonSteps(game, *path)) + (parting ? 1 : 0);
            }
            // Only a strictly higher rank replaces the best, so the first place found wins among
            // equals.
            if (rank > bestRank) {
                best = known;
                bestRank = rank;
            }
        }
    }
    return best;
}

QString knownObjectMessage(const Module1& m, const KnownObject& known)
{
    const QString side = known.place.yes
                             ? QCoreApplication::translate("Learning", "the 'yes' answer")
                             : QCoreApplication::translate("Learning", "the 'no' answer");
    const QString position = QString::number(known.place.position);
    QString text;
    switch (known.way) {
    case KnownObject::Way::Parted:
    case KnownObject::Way::NoParting:
        // All values go into one arg call, so a "%1" typed within an object is not taken for a
        // placeholder.
        text = QCoreApplication::translate("Learning",
                                           "Askalot already knows %1: it is %2 of position %3.")
                   .arg(known.object, side, position);
        break;
    case KnownObject::Way::Guessed:
        text = QCoreApplication::translate("Learning", "Askalot already knows %1: it is %2 of "
                                                       "position %3, the object it has just "
                                                       "guessed.")
                   .arg(known.object, side, position);
        break;
    case KnownObject::Way::Unreachable:
        text = QCoreApplication::translate("Learning", "Askalot already knows %1: it is %2 of "
                                                       "position %3, which no game reaches from "
                                                       "the first question.")
                   .arg(known.object, side, position);
        break;
    }
    // The parting fields are filled in only for Parted. The two walks answer that question
    // differently, so the way to the object is the opposite of the game's answer.
    if (known.way == KnownObject::Way::Parted) {
        const qint16 asked = known.parting.position;
        const QString question = QuestionCaption(m.QuestionText[std::size_t(asked)]);
        text += QStringLiteral("\r\n") +
                (known.partingByGame
                     ? QCoreApplication::translate("Learning",
                                                   "On the way to it, the game asks \"%1\": "
                                                   "Askalot chose %2 there itself; the way to %3 "
                                                   "is %4.")
                     : QCoreApplication::translate("Learning",
                                                   "On the way to it, the game asks \"%1\": "
                                                   "you answered %2; the way to %3 is %4."))
                    .arg(question, yesOrNo(known.parting.yes), known.object,
                         yesOrNo(!known.parting.yes));
    }
    return text + QStringLiteral("\r\n\r\n") +
           QCoreApplication::translate("Learning", "Teach it here as well?");
}

} // namespace Learning
