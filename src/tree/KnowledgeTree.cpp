// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "tree/KnowledgeTree.h"

#include "kb/KnowledgeBase.h"
#include "kb/Module1.h"
#include "kb/ObjectCount.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>

namespace {

// Texts marked with QT_TRANSLATE_NOOP in this context, translated where they are used.
QString translated(const char* text)
{
    return QCoreApplication::translate("KnowledgeTree", text);
}

// "1 object", "2 objects": the figure with the word that fits it.
QString withCount(int n, const char* one, const char* many)
{
    // Zero takes the plural text, as in "0 objects". The text for one has no placeholder, so the
    // number is filled into the other alone.
    return n == 1 ? translated(one) : translated(many).arg(n);
}

// answerOf returns a reference, so a node without a parent needs an empty text that outlives the
// call.
const QString NoText;

} // namespace

// Walks the tables from position 1 with a stack of its own instead of recursion. A position gets
// its full question node the first time a link reaches it; later links to it become references
// that are not followed, so the walk ends even when the links form a loop. The figures are then
// counted in a second pass over the finished nodes.
KnowledgeTree KnowledgeTree::build(const Module1& m)
{
    KnowledgeTree tree;
    // Indexed by position, which counts from 1, hence the extra entry; -1 stands for a position
    // not reached yet.
    tree.fullOf.assign(std::size_t(Module1::MaxPositions) + 1, -1);
    // The count is limited to what the tables can hold, so the positions checked against it
    // further down are valid indexes.
    const int count = std::clamp<int>(m.PositionCount, 0, Module1::MaxPositions);
    tree.counted.freePositions = Module1::MaxPositions - count;
    // Empty tables give a tree without any node, not even a root; only the figure of free
    // positions is filled in.
    if (count < 1)
        return tree;

    // An answer still to be placed: the side of the question at node parent. Yes is taken from
    // the stack before no, so the nodes come in walk order.
    struct Pending
    {
        int parent;
        Side side;
    };
    std::vector<Pending> pending;
    std::vector<Node>& nodes = tree.all;
    // Each position becomes a question at most once and brings two answers, so with the root there
    // are at most 2 * count + 1 nodes: 3 positions give up to 7.
    nodes.reserve(std::size_t(2 * count + 1));

    auto addQuestion = [&](Node node) {
        node.kind = Kind::Question;
        node.retired = isDeletionMarker(m.QuestionText[std::size_t(node.position)]);
        const int index = int(nodes.size());
        // Noted before its answers are looked at, so that a link from the question back to itself
        // is already found as a reference.
        tree.fullOf[std::size_t(node.position)] = index;
        nodes.push_back(node);
        // The stack hands out the last entry first: with no pushed before yes, the whole yes
        // branch is walked before the no branch.
        pending.push_back({index, Side::No});
        pending.push_back({index, Side::Yes});
        return index;
    };
    Node root;
    root.position = 1;
    addQuestion(root);

    while (!pending.empty()) {
        const Pending next = pending.back();
        pending.pop_back();
        const Node& parent = nodes[std::size_t(next.parent)];
        const auto at = std::size_t(parent.position);
        const QString& answer = next.side == Side::Yes ? m.YesAnswer[at] : m.NoAnswer[at];

        Node node;
        node.side = next.side;
        node.parent = next.parent;
        node.depth = parent.depth + 1;
        // Objects and broken links keep this value, the position whose row holds their answer.
        // Questions and references replace it below with the position the link leads to.
        node.position = parent.position;
        int index = int(nodes.size());
        if (!IsLink(answer)) {
            node.kind = Kind::Object;
            node.retired = isDeletionMarker(answer);
            nodes.push_back(node);
        } else {
            // The game rounds the number as LinkTarget does; anything outside the positions in
            // use is broken, whatever the game would make of it.
            const LenientNumber number = readLenientNumber(QStringView(answer).mid(1));
            const std::optional<qint16> target = roundToInt16(number.value);
            // The order matters: a text without digits has no number to judge, and target may be
            // read only once it is known to hold a value. With 40 positions in use out of 1000, a
            // link to 40 is followed, 41 is PastCount and 1001 is PastTables.
            if (!number.hasDigits)
                node.broken = Broken::NoNumber;
            else if (!target)
                node.broken = Broken::Past16Bits;
            else if (*target == 0)
                node.broken = Broken::Zero;
            else if (*target < 0)
                node.broken = Broken::Negative;
            else if (*target > Module1::MaxPositions)
                node.broken = Broken::PastTables;
            else if (*target > count)
                node.broken = Broken::PastCount;

            if (node.broken != Broken::None) {
                node.kind = Kind::BrokenLink;
                nodes.push_back(node);
            } else if (const int full = tree.fullOf[std::size_t(*target)]; full >= 0) {
                node.kind = Kind::Reference;
                node.position = *target;
                node.full = full;
                // Climbs from the question that holds the link up to the root. Meeting the linked
                // question on the way means that its own answers lead back to it, a loop;
                // otherwise two branches merely share a position. If question 3 lies below
                // question 1 and links to 1, the climb passes 3, meets 1 and sets loop.
                for (int up = next.parent; up >= 0; up = nodes[std::size_t(up)].parent)
                    node.loop = node.loop || up == full;
                nodes.push_back(node);
            } else {
                node.position = *target;
                index = addQuestion(node);
            }
        }
        // Looked up by index again, because nodes may have been added since parent was taken.
        Node& question = nodes[std::size_t(next.parent)];
        (next.side == Side::Yes ? question.yes : question.no) = index;
    }

    Figures& f = tree.counted;
    long total = 0;
    ObjectCounter counter;
    for (const Node& node : nodes) {
        switch (node.kind) {
        case Kind::Question:
            // A retired question still takes up a position, so it counts as reached but not among
            // the questions.
            ++f.reachedPositions;
            f.questions += node.retired ? 0 : 1;
            break;
        case Kind::Object:
            // Objects the counter refuses are counted as retired and stay out of the average and
            // the maximum. The index comes from the node's address, which works because the vector
            // stores its nodes in one block.
            if (!counter.add(tree.answerOf(m, int(&node - nodes.data())))) {
                ++f.retiredObjects;
            } else {
                total += node.depth;
                f.mostQuestions = std::max(f.mostQuestions, node.depth);
            }
            break;
        case Kind::Reference:
            ++f.references;
            f.loops += node.loop ? 1 : 0;
            break;
        case Kind::BrokenLink:
            ++f.brokenLinks;
            break;
        }
    }
    const ObjectCount objects = counter.count();
    f.objects = objects.objects;
    f.places = objects.places;
    // Cannot fall below zero, as each position has at most one question node.
    f.unreachedPositions = count - f.reachedPositions;
    // The average is taken over places, not over different objects: places at depths 1, 2 and 2
    // give 5 / 3, about 1.67. Without any place it stays 0 instead of dividing by zero.
    f.averageQuestions = f.places > 0 ? double(total) / f.places : 0.0;
    return tree;
}

// Gives -1 both for a number outside the table and for a position the walk never reached.
int KnowledgeTree::fullNode(int position) const
{
    if (position < 0 || position >= int(fullOf.size()))
        return -1;
    return fullOf[std::size_t(position)];
}

// The text stands in the parent's row, in the table of the node's side. For a question or a
// reference it is therefore the link that leads there, not the question's text. The reference
// points into m.
const QString& KnowledgeTree::answerOf(const Module1& m, int index) const
{
    const Node& n = node(index);
    if (n.parent < 0)
        return NoText;
    const auto at = std::size_t(node(n.parent).position);
    return n.side == Side::Yes ? m.YesAnswer[at] : m.NoAnswer[at];
}

// A node at depth 3 has questions at depths 2, 1 and 0 above it. Each is written to the slot of
// its own depth while climbing, so the list runs from the root down without being reversed.
std::vector<qint16> KnowledgeTree::questionsAbove(int index) const
{
    std::vector<qint16> positions(std::size_t(node(index).depth));
    for (int up = node(index).parent; up >= 0; up = node(up).parent)
        positions[std::size_t(node(up).depth)] = node(up).position;
    return positions;
}

// Only questions below the root and references were reached by a working link. Forward means to a
// higher position: from 4 to 9 it is, from 9 to 4 or from 4 to itself it is not.
bool KnowledgeTree::linksForward(int index) const
{
    const Node& n = node(index);
    if (n.parent < 0 || (n.kind != Kind::Question && n.kind != Kind::Reference))
        return false;
    return n.position > node(n.parent).position;
}

QString KnowledgeTree::shownText(const Module1& m, int index) const
{
    const Node& n = node(index);
    switch (n.kind) {
    case Kind::Question:
        return QuestionCaption(m.QuestionText[std::size_t(n.position)]);
    case Kind::Object:
        return SentenceCase(answerOf(m, index));
    case Kind::Reference:
        return QCoreApplication::translate("KnowledgeTree", "Position no. %1, shown above")
            .arg(n.position);
    case Kind::BrokenLink:
        return QCoreApplication::translate("KnowledgeTree", "Broken link to position no. %1")
            .arg(formatNumber(linkNumber(answerOf(m, index))));
    }
    return {};
}

// Compares with the text as shown, not as stored, and returns the hits in walk order. References
// and broken links are passed over, so a shared question is found once, at its full node. An empty
// text would match everything and gives no hits instead.
std::vector<int> KnowledgeTree::search(const Module1& m, QStringView text) const
{
    std::vector<int> hits;
    if (text.isEmpty())
        return hits;
    for (int i = 0; i < size(); ++i) {
        const Kind kind = all[std::size_t(i)].kind;
        if ((kind == Kind::Question || kind == Kind::Object) &&
            shownText(m, i).contains(text, Qt::CaseInsensitive))
            hits.push_back(i);
    }
    return hits;
}

// Follows the replies of the running game from the root. The path is empty when there are no nodes
// or when the row or page base is below 1.
KnowledgeTree::GamePath KnowledgeTree::gamePath(const Module1& m) const
{
    GamePath path;
    if (all.empty() || m.CurrentRow < 1 || m.PageBase < 1)
        return path;
    // The replies given so far are those of earlier pages plus the rows above the current one:
    // PageBase 5 and CurrentRow 3 make 4 + 2 = 6. The limit keeps k within the stored replies,
    // which are read from 1 on.
    const int replies = std::min<int>(m.PageBase - 1 + m.CurrentRow - 1, Module1::MaxReplies);
    int at = 0;
    for (int k = 1; k <= replies; ++k) {
        const Node& question = node(at);
        if (question.kind != Kind::Question)
            break; // the tables were changed under the game: it no longer leads on from here
        const Side side = m.YesReplies[std::size_t(k)] ? Side::Yes : Side::No;
        const int answer = side == Side::Yes ? question.yes : question.no;
        path.steps.push_back({at, side, answer});
        const Node& reached = node(answer);
        // The step records the reference itself, but the walk goes on at the full question it
        // stands for, as only that one has answers. In a loop the same question can therefore
        // appear in several steps.
        at = reached.kind == Kind::Reference ? reached.full : answer;
    }
    path.current = at;
    return path;
}

// The position whose row holds the node's text: a question's own, otherwise the parent's. For a
// reference this differs from its position, which is the one linked to.
qint16 KnowledgeTree::editPosition(int index) const
{
    const Node& n = node(index);
    if (n.kind == Kind::Question || n.parent < 0)
        return n.position;
    return node(n.parent).position;
}

QString KnowledgeTree::figuresText(const Figures& f)
{
    QStringList parts;
    QString objects = withCount(f.objects, QT_TRANSLATE_NOOP("KnowledgeTree", "1 object"),
                                QT_TRANSLATE_NOOP("KnowledgeTree", "%1 objects"));
    // The places are added only when some object stands in more than one, as in "12 objects in 14
    // places".
    if (f.places != f.objects) {
        objects = QCoreApplication::translate("KnowledgeTree", "%1 in %2 places")
                      .arg(objects)
                      .arg(f.places);
    }
    parts << QCoreApplication::translate("KnowledgeTree", "%1 and %2")
                 .arg(objects,
                      withCount(f.questions, QT_TRANSLATE_NOOP("KnowledgeTree", "1 question"),
                                QT_TRANSLATE_NOOP("KnowledgeTree", "%1 questions")));
    if (f.places > 0) {
        parts << QCoreApplication::translate("KnowledgeTree",
                                             "a guess after %1 questions on average, at most %2")
                     .arg(QString::number(f.averageQuestions, 'f', 2))
                     .arg(f.mostQuestions);
    }
    parts << QCoreApplication::translate("KnowledgeTree", "%1 of %2 positions free")
                 .arg(f.freePositions)
                 .arg(Module1::MaxPositions);
    if (f.references > 0)
        parts << withCount(f.references,
                           QT_TRANSLATE_NOOP("KnowledgeTree", "1 position reached again"),
                           QT_TRANSLATE_NOOP("KnowledgeTree", "%1 positions reached again"));
    if (f.brokenLinks > 0)
        parts << withCount(f.brokenLinks, QT_TRANSLATE_NOOP("KnowledgeTree", "1 broken link"),
                           QT_TRANSLATE_NOOP("KnowledgeTree", "%1 broken links"));
    if (f.unreachedPositions > 0)
        parts << withCount(f.unreachedPositions,
                           QT_TRANSLATE_NOOP("KnowledgeTree", "1 position no answer leads to"),
                           QT_TRANSLATE_NOOP("KnowledgeTree", "%1 positions no answer leads to"));
    return parts.join(QStringLiteral("; "));
}
