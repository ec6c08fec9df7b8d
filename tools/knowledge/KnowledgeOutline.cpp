// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "knowledge/KnowledgeOutline.h"

#include "kb/KnowledgeBase.h"
#include "kb/Module1.h"

#include <QSet>

#include <algorithm>
#include <vector>

namespace {

struct Node
{
    int line = 0;
    int depth = 0; // 0 for the root
    char side = 0; // '+' or '-', 0 for the root
    QString text;

    bool isQuestion() const { return text.endsWith(u'?'); }
};

struct Failure
{
    int line;
    QString error;
};

QString sideName(char side)
{
    return side == '+' ? QStringLiteral("yes") : QStringLiteral("no");
}

// Splits the outline into its nodes, checking each line on its own.
std::vector<Node> readNodes(QByteArrayView outline)
{
    std::vector<Node> nodes;
    int lineNumber = 0;
    qsizetype start = 0;
    while (start < outline.size()) {
        qsizetype end = outline.indexOf('\n', start);
        if (end < 0)
            end = outline.size();
        QByteArrayView line = outline.sliced(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (line.endsWith('\r'))
            line.chop(1);

        for (const char c : line) {
            if (c == '\t')
                throw Failure{lineNumber, QStringLiteral("indent with spaces, not tabs")};
            if (c < 0x20 || c > 0x7e)
                throw Failure{lineNumber, QStringLiteral("only plain ASCII text is allowed")};
        }
        qsizetype indent = 0;
        while (indent < line.size() && line[indent] == ' ')
            ++indent;
        if (indent == line.size() || line[indent] == '#')
            continue;

        Node node;
        node.line = lineNumber;
        QByteArrayView text = line.sliced(indent);
        if (nodes.empty()) {
            if (indent != 0 || text.startsWith("+ ") || text.startsWith("- "))
                throw Failure{lineNumber, QStringLiteral("the first line must be the root "
                                                         "question, unindented and unmarked")};
        } else {
            if (indent % 2 != 0)
                throw Failure{lineNumber, QStringLiteral("indent by two spaces a level")};
            if (!text.startsWith("+ ") && !text.startsWith("- "))
                throw Failure{lineNumber,
                              QStringLiteral("an answer must start with \"+ \" or \"- \"")};
            node.depth = int(indent / 2) + 1;
            node.side = text[0];
            text = text.sliced(2);
        }
        node.text = QString::fromLatin1(text);
        if (node.text.isEmpty())
            throw Failure{lineNumber, QStringLiteral("the text is missing")};
        if (node.text.startsWith(u' ') || node.text.endsWith(u' '))
            throw Failure{lineNumber,
                          QStringLiteral("the text must not begin or end with a space")};
        nodes.push_back(std::move(node));
    }
    return nodes;
}

class TreeBuilder
{
public:
    TreeBuilder(const std::vector<Node>& nodes, Module1& m)
        : nodes(nodes)
        , m(m)
    {}

    void build()
    {
        if (nodes.empty())
            throw Failure{0, QStringLiteral("the outline holds no question")};
        if (!nodes.front().isQuestion())
            throw Failure{nodes.front().line,
                          QStringLiteral("the root must be a question ending in \"?\"")};
        for (qint16 p = 0; p <= Module1::MaxPositions; ++p) {
            m.QuestionText[p].clear();
            m.YesAnswer[p].clear();
            m.NoAnswer[p].clear();
        }
        m.PositionCount = 0;
        answer(0);
        if (next < nodes.size())
            throw Failure{nodes[next].line,
                          QStringLiteral("this line answers no question: the question above "
                                         "it already has its yes and its no answer")};
    }

private:
    // Reads the node at `at` and everything under it; gives what its parent stores as the
    // answer: a link to the new position for a question, the text itself for an object.
    QString answer(std::size_t at)
    {
        const Node& node = nodes[at];
        next = at + 1;
        if (!node.isQuestion())
            return object(node);

        QString question = node.text;
        question.chop(1);
        if (question.isEmpty() || question.endsWith(u'?'))
            throw Failure{node.line, QStringLiteral("a question ends in a single \"?\"")};
        if (question.size() > MaxQuestionLength)
            throw Failure{
                node.line,
                QStringLiteral("the question is longer than %1 characters").arg(MaxQuestionLength)};
        if (m.PositionCount == Module1::MaxPositions)
            throw Failure{
                node.line,
                QStringLiteral("the tree needs more than %1 positions").arg(Module1::MaxPositions)};
        const qint16 position = ++m.PositionCount;
        m.QuestionText[position] = question;
        m.YesAnswer[position] = branch(at, '+');
        m.NoAnswer[position] = branch(at, '-');
        return MakeLink(position);
    }

    QString branch(std::size_t question, char side)
    {
        const Node& parent = nodes[question];
        const QString expected = QStringLiteral("the question on line %1 needs its %2 answer "
                                                "here, indented %3 spaces after \"%4 \"")
                                     .arg(parent.line)
                                     .arg(sideName(side))
                                     .arg(2 * parent.depth)
                                     .arg(QLatin1Char(side));
        if (next == nodes.size())
            throw Failure{parent.line,
                          QStringLiteral("the question has no %1 answer").arg(sideName(side))};
        const Node& node = nodes[next];
        if (node.depth != parent.depth + 1 || node.side != side)
            throw Failure{node.line, expected};
        return answer(next);
    }

    QString object(const Node& node)
    {
        if (node.text.size() > MaxObjectLength)
            throw Failure{
                node.line,
                QStringLiteral("the object is longer than %1 characters").arg(MaxObjectLength)};
        if (IsLink(node.text))
            throw Failure{node.line, QStringLiteral("an object must not begin with \"*\"")};
        const QString key = node.text.toLower();
        if (seen.contains(key))
            throw Failure{node.line, QStringLiteral("\"%1\" is in the tree twice").arg(node.text)};
        seen.insert(key);
        return node.text;
    }

    const std::vector<Node>& nodes;
    Module1& m;
    std::size_t next = 0;
    QSet<QString> seen;
};

void measure(const Module1& m, qint16 position, int depth, TreeFigures& figures, long& total)
{
    ++figures.positions;
    for (const QString* answer : {&m.YesAnswer[position], &m.NoAnswer[position]}) {
        if (IsLink(*answer)) {
            measure(m, LinkTarget(*answer), depth + 1, figures, total);
        } else {
            ++figures.objects;
            total += depth;
            figures.deepest = std::max(figures.deepest, depth);
        }
    }
}

} // namespace

QString OutlineResult::message() const
{
    if (line == 0)
        return error;
    return QStringLiteral("line %1: %2").arg(line).arg(error);
}

OutlineResult readOutline(QByteArrayView outline, Module1& m)
{
    OutlineResult result;
    try {
        const std::vector<Node> nodes = readNodes(outline);
        TreeBuilder(nodes, m).build();
    } catch (const Failure& failure) {
        result.line = failure.line;
        result.error = failure.error;
    }
    return result;
}

TreeFigures measureTree(const Module1& m)
{
    TreeFigures figures;
    if (m.PositionCount < 1)
        return figures;
    long total = 0;
    measure(m, 1, 1, figures, total);
    figures.average = double(total) / figures.objects;
    return figures;
}
