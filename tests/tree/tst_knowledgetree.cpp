// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "game/GameEngine.h"
#include "kb/KnowledgeBase.h"
#include "kb/KnowledgeFile.h"
#include "kb/Module1.h"
#include "support/Tables.h"
#include "tree/KnowledgeTree.h"
#include "tree/TreeFolding.h"
#include "tree/TreeLayout.h"

#include <QTest>

#include <algorithm>
#include <map>
#include <memory>

using namespace Qt::StringLiterals;
using Kind = KnowledgeTree::Kind;
using Side = KnowledgeTree::Side;
using Broken = KnowledgeTree::Broken;

namespace {

using Records = QList<Record>;

// Gives outline() a suffix for each way a link can be broken. None yields an empty string, so the
// caller can append the result for every node without testing it first. The switch has no default,
// which lets a compiler warn when a new enumerator gets no case here.
const char* brokenName(Broken broken)
{
    switch (broken) {
    case Broken::None:
        return "";
    case Broken::NoNumber:
        return " (no number)";
    case Broken::Zero:
        return " (zero)";
    case Broken::Negative:
        return " (negative)";
    case Broken::PastCount:
        return " (past the count)";
    case Broken::PastTables:
        return " (past 1000)";
    case Broken::Past16Bits:
        return " (past 16 bits)";
    }
    return "?";
}

// The tree as an indented outline: two spaces a level, "+" for a yes answer and "-" for a no
// answer, then the shown text, and what kind of node it is where the text does not tell.
QStringList outline(const Module1& m, const KnowledgeTree& tree)
{
    QStringList lines;
    // Going up by index is enough to draw the tree: nodes are stored in walk order, so a question
    // comes before everything below it, and its depth alone gives the indent.
    for (int i = 0; i < tree.size(); ++i) {
        const KnowledgeTree::Node& n = tree.node(i);
        QString line = QString(2 * n.depth, u' ');
        if (n.side != Side::Root)
            line += n.side == Side::Yes ? u"+ "_s : u"- "_s;
        // Only questions get their position number here. References and broken links already carry
        // one in their shown text.
        if (n.kind == Kind::Question)
            line += QString::number(n.position) + u". "_s;
        line += tree.shownText(m, i);
        if (n.retired)
            line += u" (retired)"_s;
        if (n.loop)
            line += u" (loop)"_s;
        line += QString::fromLatin1(brokenName(n.broken));
        lines << line;
    }
    return lines;
}

// The expected figures of one row, filled by position, so the order of the members matters. {2, 2,
// 0, 1, 1, 0, 2, 1.5} reads: two objects, two questions, none unreached, one reference, which is
// also a loop, nothing broken, at most 2 questions and 1.5 on average.
struct FigureRow
{
    int objects, questions, unreached, references, loops, broken, most;
    double average;
    int places = -1; // where not the same as objects
};

} // namespace

// Qt Test carries column values in QVariant, so both types must be known to the meta-type system.
// The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Records)
Q_DECLARE_METATYPE(FigureRow)

class tst_KnowledgeTree : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs each private slot as a test. Where a slot of the same name ending in _data
    // exists, it runs first, and the test is then repeated once for each row it made.
    void walk_data();
    void walk();
    void fullPositionsLargeTables_data();
    void fullPositionsLargeTables();
    void shippedKnowledgeAsTheGamePlaysIt();
    void search_data();
    void search();
    void gamePath_data();
    void gamePath();
    void layoutIsTidy_data();
    void layoutIsTidy();
    void layoutOfABalancedTreeIsExact();
    void foldedQuestionsStandAsLeaves();
};

void tst_KnowledgeTree::walk_data()
{
    // A record holds a question, its yes answer and its no answer. The first record is position 1,
    // the next is position 2, and so on.
    QTest::addColumn<Records>("records");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<FigureRow>("figures");

    // The capitals are mixed on purpose: the shown text has a capital first letter and small
    // letters after it, whatever is stored.
    QTest::newRow("a single position")
        << Records{{u"is it ALIVE"_s, u"a Cow"_s, u"a rock"_s}}
        << QStringList{u"1. Is it alive?"_s, u"  + A cow"_s, u"  - A rock"_s}
        << FigureRow{2, 1, 0, 0, 0, 0, 1, 1.0};

    // Shown once in full where the walk first comes to it, the yes side first.
    QTest::newRow("two links to one position")
        << Records{{u"is it alive"_s, u"*2"_s, u"*2"_s},
                   {u"does it bark"_s, u"a dog"_s, u"a cat"_s}}
        << QStringList{u"1. Is it alive?"_s, u"  + 2. Does it bark?"_s, u"    + A dog"_s,
                       u"    - A cat"_s, u"  - Position no. 2, shown above"_s}
        << FigureRow{2, 2, 0, 1, 0, 0, 2, 2.0};

    // The link back counts both as a reference and as a loop, but not as a place where something
    // is guessed. That leaves a cat after 2 questions and a rock after 1, so the average is 1.5.
    QTest::newRow("a loop back to position 1")
        << Records{{u"is it alive"_s, u"*2"_s, u"a rock"_s},
                   {u"does it bark"_s, u"*1"_s, u"a cat"_s}}
        << QStringList{u"1. Is it alive?"_s, u"  + 2. Does it bark?"_s,
                       u"    + Position no. 1, shown above (loop)"_s, u"    - A cat"_s,
                       u"  - A rock"_s}
        << FigureRow{2, 2, 0, 1, 1, 0, 2, 1.5};

    // The shortest loop possible. The reference names a position whose own answers are still being
    // walked, and the walk must end there instead of going down again.
    QTest::newRow("a position that links to itself")
        << Records{{u"is it alive"_s, u"*1"_s, u"a rock"_s}}
        << QStringList{u"1. Is it alive?"_s, u"  + Position no. 1, shown above (loop)"_s,
                       u"  - A rock"_s}
        << FigureRow{1, 1, 0, 1, 1, 0, 1, 1.0};

    // Position 3 is in use but nothing leads to it; positions 4 to 1000 are inside the tables
    // but outside the file, and never read.
    QTest::newRow("links to 0, past the count, past 1000, past 16 bits")
        << Records{{u"q"_s, u"*0"_s, u"*2"_s},
                   {u"r"_s, u"*4"_s, u"*3"_s},
                   {u"s"_s, u"*1001"_s, u"*70000"_s}}
        << QStringList{u"1. Q?"_s,
                       u"  + Broken link to position no. 0 (zero)"_s,
                       u"  - 2. R?"_s,
                       u"    + Broken link to position no. 4 (past the count)"_s,
                       u"    - 3. S?"_s,
                       u"      + Broken link to position no. 1001 (past 1000)"_s,
                       u"      - Broken link to position no. 70000 (past 16 bits)"_s}
        << FigureRow{0, 3, 0, 0, 0, 4, 0, 0.0};

    // A star with no number after it reads as 0, yet is told apart from a typed 0 by its reason.
    // 1e400 is more than a double can hold and becomes inf, which must be reported like any other
    // number past 16 bits.
    QTest::newRow("a lone star, no number, a negative one, a huge one")
        << Records{{u"q"_s, u"*"_s, u"*2"_s},
                   {u"r"_s, u"*abc"_s, u"*3"_s},
                   {u"s"_s, u"*-4"_s, u"*1e400"_s}}
        << QStringList{u"1. Q?"_s,
                       u"  + Broken link to position no. 0 (no number)"_s,
                       u"  - 2. R?"_s,
                       u"    + Broken link to position no. 0 (no number)"_s,
                       u"    - 3. S?"_s,
                       u"      + Broken link to position no. -4 (negative)"_s,
                       u"      - Broken link to position no. inf (past 16 bits)"_s}
        << FigureRow{0, 3, 0, 0, 0, 4, 0, 0.0};

    // The game rounds as LinkTarget does, and so does the walk; spaces are read past.
    QTest::newRow("links as a player may type them")
        << Records{{u"q"_s, u"* 2"_s, u"*2.5"_s}, {u"r"_s, u"a cow"_s, u"*1.4"_s}}
        << QStringList{u"1. Q?"_s, u"  + 2. R?"_s, u"    + A cow"_s,
                       u"    - Position no. 1, shown above (loop)"_s,
                       u"  - Position no. 2, shown above"_s}
        << FigureRow{1, 2, 0, 2, 1, 0, 2, 2.0};

    // A retired question is not counted among the questions, but the walk goes on through it and
    // it still costs a reply. A cat therefore stands after 2 questions although only 1 question is
    // counted.
    QTest::newRow("the deletion marker in any capitals")
        << Records{{u"is it alive"_s, u"*2"_s, u"deleted"_s},
                   {u"DELETED"_s, u"Deleted"_s, u"a cat"_s},
                   {u"unreached"_s, u"a dog"_s, u"a hen"_s}}
        << QStringList{u"1. Is it alive?"_s, u"  + 2. Deleted? (retired)"_s,
                       u"    + Deleted (retired)"_s, u"    - A cat"_s, u"  - Deleted (retired)"_s}
        << FigureRow{1, 1, 1, 0, 0, 0, 2, 2.0};

    // Counted once as an object, in capitals or not, and twice as a place to be guessed at.
    QTest::newRow("an object that stands twice")
        << Records{{u"is it alive"_s, u"*2"_s, u"a cat"_s},
                   {u"does it purr"_s, u"A Cat"_s, u"a dog"_s}}
        << QStringList{u"1. Is it alive?"_s, u"  + 2. Does it purr?"_s, u"    + A cat"_s,
                       u"    - A dog"_s, u"  - A cat"_s}
        << FigureRow{2, 2, 0, 0, 0, 0, 2, 5.0 / 3, 3};

    // An empty question is shown as the bare question mark, and an empty answer still takes its
    // place as a leaf and counts as an object.
    QTest::newRow("an empty answer is an object")
        << Records{{QString(), QString(), u"a rock"_s}}
        << QStringList{u"1. ?"_s, u"  + "_s, u"  - A rock"_s}
        << FigureRow{2, 1, 0, 0, 0, 0, 1, 1.0};
}

void tst_KnowledgeTree::walk()
{
    QFETCH(Records, records);
    QFETCH(QStringList, expected);
    QFETCH(FigureRow, figures);
    // The pointer is const but the tables are not, so the loop below can still write to them.
    const auto m = tables(records);
    // Texts beyond the file that a walk must never show.
    for (std::size_t p = records.size() + 1; p <= Module1::MaxPositions; ++p)
        m->QuestionText[p] = u"never shown"_s;
    // Built only after the filling above, so that a walk reading beyond the count would show up in
    // the outline.
    const KnowledgeTree tree = KnowledgeTree::build(*m);
    // The outline comes before the figures because a failed QCOMPARE ends the test, and a wrong
    // node explains more than a wrong count.
    QCOMPARE(outline(*m, tree), expected);

    const KnowledgeTree::Figures& f = tree.figures();
    QCOMPARE(f.objects, figures.objects);
    // A negative value in the row stands for the usual case, where each object stands in one place
    // only.
    QCOMPARE(f.places, figures.places < 0 ? figures.objects : figures.places);
    QCOMPARE(f.questions, figures.questions);
    QCOMPARE(f.unreachedPositions, figures.unreached);
    QCOMPARE(f.references, figures.references);
    QCOMPARE(f.loops, figures.loops);
    QCOMPARE(f.brokenLinks, figures.broken);
    QCOMPARE(f.mostQuestions, figures.most);
    // The average is taken over places, not over different objects. Where a cat stands twice, the
    // guesses come after 2, 2 and 1 questions, giving 5 / 3 and not 5 / 2.
    QCOMPARE(f.averageQuestions, figures.average);
    // Free positions follow from the number of records alone. A position that is unreached or
    // retired is still in use.
    QCOMPARE(f.freePositions, Module1::MaxPositions - int(records.size()));

    // Every reference points at the full node of its position, which comes before it.
    for (int i = 0; i < tree.size(); ++i) {
        const KnowledgeTree::Node& n = tree.node(i);
        // Because the full node has a smaller index, the player has already met it further up when
        // reading from the top.
        if (n.kind == Kind::Reference) {
            QVERIFY(n.full >= 0 && n.full < i);
            QCOMPARE(tree.node(n.full).position, n.position);
        }
        // This also shows that no position is drawn in full twice: fullNode() returns one index,
        // so a second question node of the same position would fail here.
        if (n.kind == Kind::Question)
            QCOMPARE(tree.fullNode(n.position), i);
    }
}

void tst_KnowledgeTree::fullPositionsLargeTables_data()
{
    // The two rows are opposite extremes of shape with the same number of questions: 1000 levels
    // of questions against 10.
    QTest::addColumn<bool>("deep");
    QTest::newRow("a chain of 1000 questions") << true;
    QTest::newRow("a balanced tree of 1000 questions") << false;
}

void tst_KnowledgeTree::fullPositionsLargeTables()
{
    QFETCH(bool, deep);
    auto m = std::make_unique<Module1>();
    if (deep) {
        makeChain(*m, Module1::MaxPositions);
    } else {
        m->PositionCount = Module1::MaxPositions;
        // Numbered like a binary heap: position p leads to 2p and 2p + 1. Each position from 2 to
        // 1000 is linked to exactly once, so no references arise. Position 500 links to 1000 on
        // yes and has an object on no, and from 501 on both answers are objects.
        for (int p = 1; p <= Module1::MaxPositions; ++p) {
            m->QuestionText[p] = u"question %1"_s.arg(p);
            m->YesAnswer[p] = 2 * p <= 1000 ? MakeLink(qint16(2 * p)) : u"object %1"_s.arg(2 * p);
            m->NoAnswer[p] =
                2 * p + 1 <= 1000 ? MakeLink(qint16(2 * p + 1)) : u"object %1"_s.arg(2 * p + 1);
        }
    }
    const KnowledgeTree tree = KnowledgeTree::build(*m);
    // Every question has two answers, and with no references or broken links that makes one more
    // object than there are questions: 1000 + 1001 nodes.
    QCOMPARE(tree.size(), 2001);
    const KnowledgeTree::Figures& f = tree.figures();
    QCOMPARE(f.objects, 1001);
    QCOMPARE(f.questions, 1000);
    QCOMPARE(f.freePositions, 0);
    QCOMPARE(f.unreachedPositions, 0);
    if (deep) {
        // The no answer of position p takes p questions; "the end" takes 1000.
        QCOMPARE(f.mostQuestions, 1000);
        // The no answers add up to 1 + 2 + ... + 1000 = 500500, and the last yes adds another
        // 1000.
        QCOMPARE(f.averageQuestions, (500500.0 + 1000.0) / 1001.0);
    } else {
        // Positions 501 to 511 hold two objects a level higher than those of 512 to 1000;
        // position 500 has one (its no answer would be 1001).
        QCOMPARE(f.mostQuestions, 10);
        // Positions 501 to 511 hold 22 objects and position 500 one more, which makes 23 after 9
        // questions. The 489 positions from 512 to 1000 hold the other 978, after 10 questions.
        QCOMPARE(f.averageQuestions, (23 * 9 + 978 * 10) / 1001.0);
    }
    for (int i = 1; i < tree.size(); ++i)
        QVERIFY(!tree.linksForward(i) || tree.node(i).position > tree.node(0).position);
}

// Checks the tree against the game itself. For each object it reads the replies off the tree,
// gives them to GameEngine, and compares the guess, the number of replies and the positions asked.
void tst_KnowledgeTree::shippedKnowledgeAsTheGamePlaysIt()
{
    auto m = std::make_unique<Module1>();
    const LoadResult loaded = LoadKnowledgeFile(*m, QStringLiteral(ASKALOT_SHIPPED_KNOWLEDGE));
    QVERIFY2(loaded.ok(), qPrintable(loaded.message()));
    const KnowledgeTree tree = KnowledgeTree::build(*m);
    const KnowledgeTree::Figures& f = tree.figures();
    // Equal only if no position in the file is retired or unreached. The places are then one more,
    // as in any tree where each question has two answers.
    QCOMPARE(f.questions, int(m->PositionCount));
    QCOMPARE(f.places, int(m->PositionCount) + 1);
    QVERIFY(f.objects <= f.places);
    // One sum covers all three: none of these counts can be below 0, so a total of 0 means that
    // each is 0.
    QCOMPARE(f.references + f.brokenLinks + f.unreachedPositions, 0);

    // Every object is guessed after as many replies as the game takes to reach it.
    long total = 0;
    int most = 0;
    for (int i = 0; i < tree.size(); ++i) {
        const KnowledgeTree::Node& n = tree.node(i);
        if (n.kind != Kind::Object)
            continue;
        std::vector<bool> replies;
        // The climb meets the last reply first, so each one is put in at the front. An object
        // under the no of position 2, itself under the yes of position 1, gives no and then yes on
        // the way up and ends as {yes, no}.
        for (int up = i; tree.node(up).parent >= 0; up = tree.node(up).parent)
            replies.insert(replies.begin(), tree.node(up).side == Side::Yes);
        // A new game for each object, so that nothing from the replies given for the one before
        // carries over.
        GameEngine::newGame(*m);
        QString prompt = GameEngine::firstPrompt(*m);
        std::vector<qint16> asked;
        for (std::size_t r = 0; r < replies.size(); ++r) {
            // A guess before the replies run out would mean that the game reaches an object sooner
            // than the tree says.
            QVERIFY(!GameEngine::isGuessPrompt(prompt));
            // Position and row must both be read before reply(), which moves the game on. The row
            // comes from the game and not from r, since rows count within a page of the ladder.
            asked.push_back(m->CurrentPosition);
            const auto row = qint16(m->CurrentRow);
            prompt = GameEngine::reply(*m, row,
                                       replies[r] ? GameEngine::Side::Yes : GameEngine::Side::No)
                         .prompt;
        }
        // Compares the whole prompt, so the object itself must agree and not just the fact that a
        // guess is made.
        QCOMPARE(prompt, GameEngine::guessPrompt(tree.answerOf(*m, i)));
        QCOMPARE(int(replies.size()), n.depth);
        // questionsAbove() must list the positions from the root down, in the order the game asked
        // them.
        QCOMPARE(tree.questionsAbove(i), asked);
        total += n.depth;
        most = std::max(most, n.depth);
    }
    QCOMPARE(f.mostQuestions, most);
    // Divided by places, because the loop above adds a depth for each object node, the repeated
    // ones included.
    QCOMPARE(f.averageQuestions, double(total) / f.places);
    // Checks nothing; it puts the figures of the shipped file into the test log.
    qInfo("%s", qPrintable(KnowledgeTree::figuresText(f)));
}

void tst_KnowledgeTree::search_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("hits");
    // Empty text finds nothing, although an empty string is contained in every text.
    QTest::newRow("nothing typed") << QString() << QStringList{};
    QTest::newRow("in an object, other capitals") << u"DOG"_s << QStringList{u"A dog"_s};
    QTest::newRow("in questions and objects, in walk order")
        << u"it"_s << QStringList{u"Is it alive?"_s, u"Does it bark?"_s, u"Can you sit on it?"_s};
    // The texts as shown: the added "?" is found, the stored capitals are not needed.
    QTest::newRow("as the game shows the question")
        << u"alive?"_s << QStringList{u"Is it alive?"_s};
    // A cup is not among the hits because search() replaces that answer with a link before the
    // tree is built.
    QTest::newRow("objects as shown") << u"a c"_s << QStringList{u"A cat"_s, u"A chair"_s};
    // The tree searched does hold a reference with these words, so an empty result means that
    // references are left out.
    QTest::newRow("not in references") << u"shown above"_s << QStringList{};
    QTest::newRow("no match") << u"zebra"_s << QStringList{};
}

void tst_KnowledgeTree::search()
{
    QFETCH(QString, text);
    QFETCH(QStringList, hits);
    auto m = std::make_unique<Module1>();
    makeAnimalTree(*m);
    // Takes the place of "a cup" and gives the tree a reference to position 2, which the walk has
    // already shown in full.
    m->NoAnswer[3] = u"*2"_s;
    const KnowledgeTree tree = KnowledgeTree::build(*m);
    QStringList found;
    // The hits are node indices. Turning them into shown texts keeps their order, so the
    // comparison checks walk order too.
    for (int hit : tree.search(*m, text))
        found << tree.shownText(*m, hit);
    QCOMPARE(found, hits);
}

// The replies given so far number pageBase + currentRow - 2. Page base 1 with row 4 means 3
// replies, and page base 23 with row 3 means 24. Whatever stands in the replies after that is left
// over and must not be followed.
void tst_KnowledgeTree::gamePath_data()
{
    QTest::addColumn<Records>("records");
    QTest::addColumn<int>("pageBase");
    QTest::addColumn<int>("currentRow");
    QTest::addColumn<QString>("replies");   // Y or N for reply 1 on; later ones are left over
    QTest::addColumn<QStringList>("steps"); // position and side of each reply recorded
    QTest::addColumn<QString>("current");   // the shown text where the game stands

    const Records animals{{u"is it alive"_s, u"*2"_s, u"a rock"_s},
                          {u"does it bark"_s, u"a dog"_s, u"*3"_s},
                          {u"does it purr"_s, u"a cat"_s, u"a fish"_s}};
    // Page base and row are both 0 here, which must give no steps and no current node.
    QTest::newRow("no game") << animals << 0 << 0 << QString() << QStringList{} << QString();
    // Row 1 of the first page means 0 replies given, so the four left over from before count for
    // nothing.
    QTest::newRow("a fresh ladder")
        << animals << 1 << 1 << u"NNNN"_s << QStringList{} << u"Is it alive?"_s;
    QTest::newRow("two replies, a question on row 3")
        << animals << 1 << 3 << u"YNYY"_s << QStringList{u"1 yes"_s, u"2 no"_s}
        << u"Does it purr?"_s;
    QTest::newRow("a guess on row 4")
        << animals << 1 << 4 << u"YNY"_s << QStringList{u"1 yes"_s, u"2 no"_s, u"3 yes"_s}
        << u"A cat"_s;
    // The replies of rows further down were given before an answer above them was changed.
    QTest::newRow("a changed answer leaves old replies below")
        << animals << 1 << 2 << u"NYY"_s << QStringList{u"1 no"_s} << u"A rock"_s;

    Records chain;
    for (int p = 1; p <= 30; ++p)
        chain.append({u"question %1"_s.arg(p), MakeLink(qint16(p + 1)), u"object %1"_s.arg(p)});
    // The loop gave position 30 a link to 31, which is not in the records. An object in its place
    // keeps the chain whole.
    chain.last().yes = u"the end"_s;
    QStringList onPage2;
    for (int p = 1; p <= 24; ++p)
        onPage2 << u"%1 yes"_s.arg(p);
    QTest::newRow("on the second page")
        << chain << 23 << 3 << QString(30, u'Y') << onPage2 << u"Question 25?"_s;

    // The no answer of position 1 is only a reference to position 2. The path must go on from the
    // full node, or its second step would have no answers to choose from.
    QTest::newRow("through a position reached twice")
        << Records{{u"is it alive"_s, u"*2"_s, u"*2"_s},
                   {u"does it bark"_s, u"a dog"_s, u"a cat"_s}}
        << 1 << 3 << u"NY"_s << QStringList{u"1 no"_s, u"2 yes"_s} << u"A dog"_s;
    // Each yes leads back to position 1, so the same question is recorded three times. The game
    // then stands on the full question and not on the reference to it.
    QTest::newRow("round a loop") << Records{{u"is it alive"_s, u"*1"_s, u"a rock"_s}} << 1 << 4
                                  << u"YYY"_s << QStringList{u"1 yes"_s, u"1 yes"_s, u"1 yes"_s}
                                  << u"Is it alive?"_s;
    // The editor made position 2's no answer an object after the game passed it.
    QTest::newRow("tables changed under the game")
        << Records{{u"is it alive"_s, u"*2"_s, u"a rock"_s},
                   {u"does it bark"_s, u"a dog"_s, u"a cat"_s}}
        << 1 << 5 << u"YNNN"_s << QStringList{u"1 yes"_s, u"2 no"_s} << u"A cat"_s;
    // Two replies were given, but the first already leads nowhere. The path stops on the broken
    // link and the second reply is not used.
    QTest::newRow("a broken link ends the path")
        << Records{{u"is it alive"_s, u"*9"_s, u"a rock"_s}} << 1 << 3 << u"YY"_s
        << QStringList{u"1 yes"_s} << u"Broken link to position no. 9"_s;
    // Page base 199 with row 22 would mean 219 replies. The path has to stop at 200, even though
    // the loop could be followed for ever.
    QTest::newRow("no more than 200 replies")
        << Records{{u"is it alive"_s, u"*1"_s, u"a rock"_s}} << 199 << 22 << QString(200, u'Y')
        << QStringList(200, u"1 yes"_s) << u"Is it alive?"_s;
}

void tst_KnowledgeTree::gamePath()
{
    QFETCH(Records, records);
    QFETCH(int, pageBase);
    QFETCH(int, currentRow);
    QFETCH(QString, replies);
    QFETCH(QStringList, steps);
    QFETCH(QString, current);
    const auto m = tables(records);
    m->PageBase = qint16(pageBase);
    m->CurrentRow = qint16(currentRow);
    // Replies are numbered from 1, so the first letter goes to index 1.
    for (qsizetype k = 0; k < replies.size(); ++k)
        m->YesReplies[std::size_t(k + 1)] = replies[k] == u'Y';
    const KnowledgeTree tree = KnowledgeTree::build(*m);
    const KnowledgeTree::GamePath path = tree.gamePath(*m);

    QStringList taken;
    for (const KnowledgeTree::Step& step : path.steps) {
        const KnowledgeTree::Node& question = tree.node(step.question);
        QCOMPARE(question.kind, Kind::Question);
        // The answer of a step is the question's own child node on that side, which may be a
        // reference, while the next step starts from the full node.
        QCOMPARE(step.answer, step.side == Side::Yes ? question.yes : question.no);
        taken << u"%1 %2"_s.arg(question.position).arg(step.side == Side::Yes ? u"yes"_s : u"no"_s);
    }
    QCOMPARE(taken, steps);
    // A negative index means that no game is in progress and is compared as an empty text.
    QCOMPARE(path.current >= 0 ? tree.shownText(*m, path.current) : QString(), current);
}

void tst_KnowledgeTree::layoutIsTidy_data()
{
    QTest::addColumn<Records>("records");
    // Above 0, makeChain() fills the tables with that many positions; at 0 the records are used as
    // they stand.
    QTest::addColumn<int>("chain");
    QTest::newRow("one position") << Records{{u"q"_s, u"a"_s, u"b"_s}} << 0;
    // The answers lead down by turns on the yes and the no side, so shallow and deep branches
    // stand next to each other and have to be fitted together.
    QTest::newRow("lopsided") << Records{{u"q"_s, u"*2"_s, u"a"_s},
                                         {u"r"_s, u"b"_s, u"*3"_s},
                                         {u"s"_s, u"*4"_s, u"c"_s},
                                         {u"t"_s, u"d"_s, u"*5"_s},
                                         {u"u"_s, u"e"_s, u"f"_s}}
                              << 0;
    QTest::newRow("references and a loop")
        << Records{{u"q"_s, u"*2"_s, u"*3"_s}, {u"r"_s, u"*3"_s, u"*1"_s}, {u"s"_s, u"a"_s, u"b"_s}}
        << 0;
    QTest::newRow("a chain of 1000") << Records{} << 1000;
}

void tst_KnowledgeTree::layoutIsTidy()
{
    QFETCH(Records, records);
    QFETCH(int, chain);
    auto m = tables(records);
    if (chain > 0)
        makeChain(*m, qint16(chain));
    const KnowledgeTree tree = KnowledgeTree::build(*m);
    const std::vector<double> rows = TreeLayout::rows(tree);
    QCOMPARE(int(rows.size()), tree.size());
    // Rows start at exactly 0, with no empty space above the topmost node.
    QCOMPARE(*std::min_element(rows.begin(), rows.end()), 0.0);

    // Down each depth the nodes keep the walk's order, at least a row apart.
    std::map<int, double> lowest;
    for (int i = 0; i < tree.size(); ++i) {
        const KnowledgeTree::Node& n = tree.node(i);
        // Comparing with the last node seen at the same depth is enough, since nodes come in walk
        // order, from the top down. The small allowance takes up rounding from the repeated
        // halving.
        if (const auto above = lowest.find(n.depth); above != lowest.end())
            QVERIFY2(rows[std::size_t(i)] >= above->second + 1.0 - 1e-9,
                     qPrintable(QString::number(i)));
        lowest[n.depth] = rows[std::size_t(i)];
        // A question stands midway between its answers, yes above no: with answers on rows 0 and 1
        // it stands on 0.5.
        if (n.kind == Kind::Question) {
            const double yes = rows[std::size_t(n.yes)];
            const double no = rows[std::size_t(n.no)];
            QVERIFY(yes < no);
            QCOMPARE(rows[std::size_t(i)], (yes + no) / 2);
        }
    }
    // Packed: a chain stands in a staircase no taller than its objects.
    if (chain > 0)
        QVERIFY(*std::max_element(rows.begin(), rows.end()) <= double(chain) + 1);
}

// The four objects take rows 0 to 3. Position 2 then stands between 0 and 1 at 0.5, position 3
// between 2 and 3 at 2.5, and position 1 between those two at 1.5. Halves are exact in a double,
// so the lists can be compared as they are.
void tst_KnowledgeTree::layoutOfABalancedTreeIsExact()
{
    auto m = std::make_unique<Module1>();
    makeAnimalTree(*m);
    const KnowledgeTree tree = KnowledgeTree::build(*m);
    const std::vector<double> rows = TreeLayout::rows(tree);
    // Walk order: 1, 2, a dog, a cat, 3, a chair, a cup.
    QCOMPARE(rows, (std::vector<double>{1.5, 0.5, 0, 1, 2.5, 2, 3}));
}

void tst_KnowledgeTree::foldedQuestionsStandAsLeaves()
{
    auto m = std::make_unique<Module1>();
    makeAnimalTree(*m);
    // Walk order: 1, 2, a dog, a cat, 3, a chair, a cup.
    const KnowledgeTree tree = KnowledgeTree::build(*m);
    TreeFolding folding;
    // After a reset only the root is unfolded.
    folding.reset(tree);
    QCOMPARE(folding.objectsBelow(0), 4);
    QCOMPARE(folding.objectsBelow(1), 2);
    // The end is one past the last node of the branch: position 2 with its two answers is nodes 1,
    // 2 and 3.
    QCOMPARE(folding.subtreeEnd(1), 4);
    QVERIFY(!folding.setOpen(2, true)); // an answer has no fold

    // Position 1 shows its answers, both folded: they stand as leaves.
    QCOMPARE(folding.shownNodes(), (std::vector<int>{0, 1, 4}));
    // The result is still indexed by node and not by place among the shown ones, which is why
    // position 3 is read at index 4.
    std::vector<double> rows = TreeLayout::rows(tree, folding);
    QCOMPARE(rows[0], 0.5);
    QCOMPARE(rows[1], 0.0);
    QCOMPARE(rows[4], 1.0);

    // Position 2 unfolded: its answers take the rows and 3 moves down beside them.
    QVERIFY(folding.setOpen(1, true));
    QCOMPARE(folding.shownNodes(), (std::vector<int>{0, 1, 2, 3, 4}));
    rows = TreeLayout::rows(tree, folding);
    // A dog and a cat take rows 0 and 1, which puts position 2 on 0.5. Position 3 is at the same
    // depth, so it stands a full row lower on 1.5, and position 1 halfway between them on 1.0.
    QCOMPARE(rows[0], 1.0);
    QCOMPARE(rows[1], 0.5);
    QCOMPARE(rows[2], 0.0);
    QCOMPARE(rows[3], 1.0);
    QCOMPARE(rows[4], 1.5);
    QVERIFY(folding.anyFolded());

    // Around "a chair": the way to it and nothing else; all of it; none of it.
    folding.openAround(5, 3);
    // Node 1 was unfolded before this call and is folded again, so openAround() also closes what
    // is off the way.
    QCOMPARE(folding.shownNodes(), (std::vector<int>{0, 1, 4, 5, 6}));
    QVERIFY(!folding.isShown(2));
    folding.setOpenBelow(0, true);
    QVERIFY(!folding.anyFolded());
    // With nothing folded, the layout must be the same as the one made without any folding.
    QCOMPARE(TreeLayout::rows(tree, folding), TreeLayout::rows(tree));
    // The question named is folded along with all below it, so only the root is left to show.
    folding.setOpenBelow(0, false);
    QCOMPARE(folding.shownNodes(), std::vector<int>{0});
    // Reveal unfolds the questions above the node and returns whether that changed anything, so
    // the second call for the same node returns false.
    QVERIFY(folding.reveal(6));
    QCOMPARE(folding.shownNodes(), (std::vector<int>{0, 1, 4, 5, 6}));
    QVERIFY(!folding.reveal(6));
}

// Starts without the GUI application, as nothing here needs a window. The moc file is included
// below because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_KnowledgeTree)
#include "tst_knowledgetree.moc"
