// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "knowledge/KnowledgeOutline.h"

#include "kb/KnowledgeBase.h"
#include "kb/Module1.h"
#include "tree/KnowledgeTree.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace {

struct Node
{
    int line = 0;
    int depth = 0; // 0 for the root
    char side = 0; // '+' or '-', 0 for the root
    QString text;
    int markLine = 0; // the line of the second-place mark above it, 0 when unmarked
    QString markQuestion;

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

constexpr QByteArrayView MarkPrefix = "second place: ";

// The question that a note names when it is a second-place mark, nothing for any other note.
// The mark's words may be in any capitals; a note that begins with them but is not a mark of
// the right form is refused, so that a mistyped mark is not taken for an ordinary note.
std::optional<QString> markedQuestion(QByteArrayView note, int lineNumber)
{
    QByteArrayView text = note.sliced(1); // after the "#"
    while (text.startsWith(' '))
        text = text.sliced(1);
    const auto startsWith = [&](QByteArrayView prefix) {
        return text.size() >= prefix.size() &&
               text.first(prefix.size()).compare(prefix, Qt::CaseInsensitive) == 0;
    };
    // "second place" as words of their own: "second places" begins an ordinary note.
    const QByteArrayView words = MarkPrefix.chopped(2);
    if (!startsWith(words) ||
        (text.size() > words.size() && text[words.size()] != ':' && text[words.size()] != ' '))
        return std::nullopt;
    const QByteArrayView question =
        startsWith(MarkPrefix) ? text.sliced(MarkPrefix.size()) : QByteArrayView();
    if (question.isEmpty() || !question.endsWith('?') || question.startsWith(' ') ||
        question.endsWith(' '))
        throw Failure{lineNumber,
                      QStringLiteral("a second-place mark reads \"# second place: \" and then "
                                     "the question where the places part, with its \"?\"")};
    return QString::fromLatin1(question);
}

// Splits the outline into its nodes, checking each line on its own, and gives each object the
// second-place mark that stands directly above it.
std::vector<Node> readNodes(QByteArrayView outline)
{
    std::vector<Node> nodes;
    int lineNumber = 0;
    int markLine = 0;
    QString markQuestion;
    const auto markWithoutObject = [&] {
        return Failure{markLine, QStringLiteral("a second-place mark must stand directly "
                                                "above the object it marks")};
    };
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
        if (indent == line.size() || line[indent] == '#') {
            if (markLine != 0)
                throw markWithoutObject();
            if (indent < line.size()) {
                if (std::optional<QString> question =
                        markedQuestion(line.sliced(indent), lineNumber)) {
                    markLine = lineNumber;
                    markQuestion = std::move(*question);
                }
            }
            continue;
        }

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
        if (markLine != 0) {
            if (node.isQuestion())
                throw Failure{markLine, QStringLiteral("a second-place mark stands above an "
                                                       "object, not above a question")};
            node.markLine = std::exchange(markLine, 0);
            node.markQuestion = std::exchange(markQuestion, QString());
        }
        nodes.push_back(std::move(node));
    }
    if (markLine != 0)
        throw markWithoutObject();
    return nodes;
}

// The game's editor takes this text for a retired one, which the lists leave out.
Failure deletionMarker(const Node& node)
{
    return {node.line, QStringLiteral("\"%1\" is the word that retires a text in the editor, "
                                      "in any capitals")
                           .arg(node.text)};
}

// The question where two places part: the last position that both paths pass.
qint16 partingPosition(const std::vector<qint16>& a, const std::vector<qint16>& b)
{
    const auto endA = std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first;
    Q_ASSERT(endA != a.begin());
    return *(endA - 1);
}

class TreeBuilder
{
public:
    TreeBuilder(const std::vector<Node>& nodes, Module1& m)
        : nodes(nodes)
        , m(m)
    {}

    QList<SecondPlace> build()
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
        questionNodes.assign(std::size_t(Module1::MaxPositions) + 1, nullptr);
        answer(0);
        if (next < nodes.size())
            throw Failure{nodes[next].line,
                          QStringLiteral("this line answers no question: the question above "
                                         "it already has its yes and its no answer")};
        return checkSecondPlaces();
    }

private:
    struct Place
    {
        const Node* node;
        std::vector<qint16> path; // the positions asked on the way, from position 1
    };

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
        if (isDeletionMarker(question))
            throw deletionMarker(node);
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
        questionNodes[std::size_t(position)] = &node;
        path.push_back(position);
        m.YesAnswer[position] = branch(at, '+');
        m.NoAnswer[position] = branch(at, '-');
        path.pop_back();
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
        if (isDeletionMarker(node.text))
            throw deletionMarker(node);
        const QString key = node.text.toLower();
        std::vector<Place>& placesOfObject = places[key];
        if (node.markLine == 0) {
            const auto unmarked =
                std::find_if(placesOfObject.begin(), placesOfObject.end(),
                             [](const Place& p) { return p.node->markLine == 0; });
            if (unmarked != placesOfObject.end())
                throw Failure{node.line,
                              QStringLiteral("\"%1\" is in the tree twice (also on line %2); where "
                                             "people really split on a question for it, mark one "
                                             "place \"# second place: \" and that question")
                                  .arg(node.text)
                                  .arg(unmarked->node->line)};
        }
        if (placesOfObject.empty())
            order.push_back(key);
        placesOfObject.push_back({&node, path});
        return node.text;
    }

    // Each marked place must part from another place of the same object at the question its
    // mark names, and no two marks of an object may name the same question. With one place
    // left unmarked, the k - 1 marks of an object in k places then name every question where
    // its places part.
    QList<SecondPlace> checkSecondPlaces() const
    {
        QList<SecondPlace> secondPlaces;
        std::vector<Failure> failures;
        for (const QString& key : order) {
            const std::vector<Place>& placesOfObject = *places.constFind(key);
            struct Mark
            {
                const Node* node;
                std::vector<qint16> parting; // where this place parts from each other place
            };
            std::vector<Mark> marks;
            for (const Place& place : placesOfObject) {
                if (place.node->markLine == 0)
                    continue;
                Mark mark{place.node, {}};
                for (const Place& other : placesOfObject) {
                    if (&other == &place)
                        continue;
                    const qint16 p = partingPosition(place.path, other.path);
                    if (std::find(mark.parting.begin(), mark.parting.end(), p) ==
                        mark.parting.end())
                        mark.parting.push_back(p);
                }
                marks.push_back(std::move(mark));
            }
            if (marks.empty())
                continue;
            if (marks.size() == placesOfObject.size()) {
                const Node& last = *marks.back().node;
                failures.push_back(
                    {last.markLine,
                     placesOfObject.size() == 1
                         ? QStringLiteral("\"%1\" is marked as a second place, but it stands "
                                          "nowhere else in the tree")
                               .arg(last.text)
                         : QStringLiteral("every place of \"%1\" is marked as a second place; "
                                          "leave one of them unmarked")
                               .arg(last.text)});
                continue;
            }
            // A place with fewer questions to choose from is matched first, so that a fault is
            // reported at the mark that has to change.
            std::stable_sort(marks.begin(), marks.end(), [](const Mark& a, const Mark& b) {
                return a.parting.size() < b.parting.size();
            });
            QHash<qint16, int> namedBy; // position, and the line of the mark that names it
            for (const Mark& mark : marks) {
                const Node& node = *mark.node;
                const auto named =
                    std::find_if(mark.parting.begin(), mark.parting.end(), [&](qint16 p) {
                        return questionNodes[std::size_t(p)]->text == node.markQuestion;
                    });
                QStringList questions;
                for (const qint16 p : mark.parting) {
                    const Node& question = *questionNodes[std::size_t(p)];
                    questions
                        << QStringLiteral("\"%1\" (line %2)").arg(question.text).arg(question.line);
                }
                if (named == mark.parting.end()) {
                    failures.push_back(
                        {node.markLine,
                         QStringLiteral("the places of \"%1\" part at %2, not at \"%3\"")
                             .arg(node.text, questions.join(u" and "), node.markQuestion)});
                    break;
                }
                if (namedBy.contains(*named)) {
                    failures.push_back(
                        {node.markLine,
                         QStringLiteral("the mark on line %1 names \"%2\" already; this place "
                                        "of \"%3\" parts from the others at %4")
                             .arg(namedBy.value(*named))
                             .arg(node.markQuestion, node.text, questions.join(u" and "))});
                    break;
                }
                namedBy.insert(*named, node.markLine);
                secondPlaces.push_back({node.line, node.text, node.markQuestion, *named});
            }
        }
        if (!failures.empty())
            throw *std::min_element(
                failures.begin(), failures.end(),
                [](const Failure& a, const Failure& b) { return a.line < b.line; });
        std::sort(secondPlaces.begin(), secondPlaces.end(),
                  [](const SecondPlace& a, const SecondPlace& b) { return a.line < b.line; });
        return secondPlaces;
    }

    const std::vector<Node>& nodes;
    Module1& m;
    std::size_t next = 0;
    std::vector<qint16> path;
    std::vector<const Node*> questionNodes;    // by position
    QHash<QString, std::vector<Place>> places; // by object in small letters
    std::vector<QString> order;                // the objects in the order they first stand
};

QList<TwoPartQuestion> twoPartQuestions(const std::vector<Node>& nodes)
{
    QList<TwoPartQuestion> found;
    for (const Node& node : nodes) {
        if (node.isQuestion() && asksTwoThings(node.text))
            found.push_back({node.line, node.depth + 1, node.text});
    }
    return found;
}

// The question without what stands in parentheses, which only says what counts.
QString withoutParentheses(const QString& question)
{
    QString text;
    int open = 0;
    for (const QChar c : question) {
        if (c == u'(')
            ++open;
        else if (c == u')')
            open = qMax(0, open - 1);
        else if (open == 0)
            text += c;
    }
    return text;
}

// The question without its parentheses, its "?" and runs of spaces, in small letters.
QString bareQuestion(const QString& question)
{
    QString text = withoutParentheses(question).simplified();
    if (text.endsWith(u'?'))
        text.chop(1);
    return text.trimmed().toLower();
}

QList<RewordedQuestion> rewordedQuestions(const std::vector<Node>& nodes)
{
    QList<RewordedQuestion> found;
    std::vector<const Node*> earlier; // one node for each wording met so far
    for (const Node& node : nodes) {
        if (!node.isQuestion())
            continue;
        bool known = false;
        for (const Node* first : earlier) {
            if (first->text.compare(node.text, Qt::CaseInsensitive) == 0) {
                known = true;
            } else if (asksSamePropertyReworded(first->text, node.text)) {
                found.push_back({node.line, node.text, first->line, first->text});
                break;
            }
        }
        if (!known)
            earlier.push_back(&node);
    }
    return found;
}

} // namespace

bool asksSamePropertyReworded(const QString& question, const QString& other)
{
    if (question.compare(other, Qt::CaseInsensitive) == 0)
        return false;
    const QString a = bareQuestion(question);
    const QString b = bareQuestion(other);
    if (a == b)
        return true;
    const QString& shorter = a.size() < b.size() ? a : b;
    const QString& longer = a.size() < b.size() ? b : a;
    return !shorter.isEmpty() && (longer.startsWith(shorter + u',') ||
                                  longer.startsWith(shorter + QLatin1String(" like ")));
}

bool asksTwoThings(const QString& question)
{
    // What stands in parentheses or after "like" only says what counts.
    QString text = withoutParentheses(question);
    const qsizetype like = text.indexOf(QLatin1String(" like "), 0, Qt::CaseInsensitive);
    if (like >= 0)
        text.truncate(like);
    if (text.endsWith(u'?'))
        text.chop(1);
    text = text.simplified();
    if (text.contains(QLatin1String(", or "), Qt::CaseInsensitive) ||
        text.contains(QLatin1String(", and "), Qt::CaseInsensitive))
        return true;
    // The kinds of a list stand between commas and before its last "or" or "and".
    qsizetype kinds = 1 + text.count(u',');
    for (const QLatin1String joint : {QLatin1String(" or "), QLatin1String(" and ")})
        kinds += text.count(joint, Qt::CaseInsensitive);
    return kinds >= 4;
}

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
        result.secondPlaces = TreeBuilder(nodes, m).build();
        result.twoPartQuestions = twoPartQuestions(nodes);
        result.rewordedQuestions = rewordedQuestions(nodes);
    } catch (const Failure& failure) {
        result.line = failure.line;
        result.error = failure.error;
    }
    return result;
}

TreeFigures measureTree(const Module1& m)
{
    // The outline refuses the deletion marker, so every object answer is counted.
    const KnowledgeTree::Figures f = KnowledgeTree::build(m).figures();
    TreeFigures figures;
    figures.objects = f.objects;
    figures.places = f.places;
    figures.positions = f.reachedPositions;
    figures.deepest = f.mostQuestions;
    figures.average = f.averageQuestions;
    return figures;
}
