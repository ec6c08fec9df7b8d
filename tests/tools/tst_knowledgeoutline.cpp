// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "kb/Module1.h"
#include "knowledge/KnowledgeOutline.h"

#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

// Checks how a text outline of yes/no questions and objects is read into the tables of a Module1,
// and what is reported about it on the way. A test hands readOutline() a text and the tables in m,
// then looks at the returned OutlineResult for the fault and its line, the second places or the
// remarks on wording; after a good read it may also look at the tables, through positions() or
// measureTree(). The two judgements on wording, asksTwoThings() and asksSamePropertyReworded(),
// are tested on plain strings as well. Some tests read several outlines into the same tables in
// turn, so they also rely on a later read replacing the earlier tree.
class tst_KnowledgeOutline : public QObject
{
    Q_OBJECT

private slots:
    // QtTest knows these two by name and runs them around each test function, and around each row
    // again where a test has data rows.
    void init();
    void cleanup();

    // QtTest runs the private slots as tests, except those ending in _data, which it calls first
    // to fill the rows for the test of the same name. Rename the two together: without its rows a
    // test has nothing to fetch.
    void numbersQuestionsInTheOrderTheyStand();
    void notesBlankLinesAndLineEndsDoNotMatter();
    void faultsAreReportedWithTheirLine_data();
    void faultsAreReportedWithTheirLine();
    void secondPlacesStandWhereTheirMarksSay_data();
    void secondPlacesStandWhereTheirMarksSay();
    void secondPlaceMarksThatDoNotFitAreRefused_data();
    void secondPlaceMarksThatDoNotFitAreRefused();
    void treeLargerThanTheTablesIsRefused();
    void measuresTheQuestionsBeforeEachGuess();
    void tellsQuestionsThatAskTwoThings_data();
    void tellsQuestionsThatAskTwoThings();
    void reportsQuestionsThatAskTwoThingsWithTheirLevel();
    void tellsOnePropertyInTwoWordings_data();
    void tellsOnePropertyInTwoWordings();
    void reportsRewordedQuestionsWithTheFirstWording();

private:
    // Exists only between init() and cleanup(); readOutline() fills it, and positions() and
    // measureTree() read it.
    std::unique_ptr<Module1> m;
};

namespace {

// Yes side first, then the no side, each two spaces further in than its question.
const QByteArray SmallTree = "Is it alive?\n"
                             "+ Does it bark?\n"
                             "  + a dog\n"
                             "  - a cat\n"
                             "- Is it bigger than a car?\n"
                             "  + a house\n"
                             "  - Can you drink from it?\n"
                             "    + a cup\n"
                             "    - a spoon\n"_ba;

// A tree with a question on each side of the root, for objects in two places: "Is it alive?"
// is position 1, "Does it bark?" 2 and "Is it bigger than a car?" 3; the lines of its objects
// are 3, 4, 6 and 7, and the marked outlines below add their note above one of them.
QByteArray twoSides(const QByteArray& dogOrCat, const QByteArray& houseOrCup)
{
    return "Is it alive?\n"
           "+ Does it bark?\n"
           "  + a dog\n" +
           dogOrCat +
           "- Is it bigger than a car?\n"
           "  + a house\n" +
           houseOrCup;
}

// Lays the tables out flat for one comparison: question, yes answer and no answer of position 1,
// then of position 2, and so on. Position p starts at index 3 * (p - 1), so the texts of position
// 3 are entries 6 to 8.
QStringList positions(const Module1& m)
{
    QStringList texts;
    // Positions count from 1, so entry 0 of the tables is not looked at, and PositionCount itself
    // is included.
    for (qint16 p = 1; p <= m.PositionCount; ++p)
        texts << m.QuestionText[p] << m.YesAnswer[p] << m.NoAnswer[p];
    return texts;
}

} // namespace

void tst_KnowledgeOutline::init()
{
    // New tables for each run, so a refused outline in one row cannot leave anything behind for
    // the next.
    m = std::make_unique<Module1>();
}

// QtTest calls this after a failed check too, so the tables go even when a test returns early.
void tst_KnowledgeOutline::cleanup()
{
    m.reset();
}

void tst_KnowledgeOutline::numbersQuestionsInTheOrderTheyStand()
{
    const OutlineResult result = readOutline(SmallTree, *m);
    QVERIFY2(result.ok(), qPrintable(result.message()));
    // SmallTree has four lines with a question and five with an object; only the questions take a
    // position.
    QCOMPARE(m->PositionCount, 4);
    // Each question's yes branch comes before its no branch, so every link leads forward.
    QCOMPARE(positions(*m),
             (QStringList{u"Is it alive"_s, u"*2"_s, u"*3"_s, u"Does it bark"_s, u"a dog"_s,
                          u"a cat"_s, u"Is it bigger than a car"_s, u"a house"_s, u"*4"_s,
                          u"Can you drink from it"_s, u"a cup"_s, u"a spoon"_s}));
}

void tst_KnowledgeOutline::notesBlankLinesAndLineEndsDoNotMatter()
{
    // The same tree as SmallTree with CR LF ends, an indented note, a line of spaces only and no
    // line end after the last object. The second note begins almost like a second-place mark, but
    // "places" must not be taken for one, or the read would fail over a malformed mark.
    const QByteArray annotated = "# The small tree, with notes\r\n"
                                 "# Second places are marked where people split\r\n"
                                 "\r\n"
                                 "Is it alive?\r\n"
                                 "  # animals\r\n"
                                 "+ Does it bark?\r\n"
                                 "  + a dog\r\n"
                                 "      \r\n"
                                 "  - a cat\r\n"
                                 "- Is it bigger than a car?\r\n"
                                 "  + a house\r\n"
                                 "  - Can you drink from it?\r\n"
                                 "    + a cup\r\n"
                                 "    - a spoon"_ba;
    QVERIFY(readOutline(annotated, *m).ok());
    // Copied out now, because the next read puts its own tree into the same tables.
    const QStringList annotatedTexts = positions(*m);
    QVERIFY(readOutline(SmallTree, *m).ok());
    QCOMPARE(annotatedTexts, positions(*m));
}

void tst_KnowledgeOutline::faultsAreReportedWithTheirLine_data()
{
    // The column names and types must match the QFETCH lines of the test, and the values of a row
    // follow the order of the columns: outline, line, then a part of the error text.
    QTest::addColumn<QByteArray>("outline");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("error");

    QTest::newRow("nothing but notes") << "# empty\n\n"_ba << 0 << u"holds no question"_s;
    QTest::newRow("root is an object") << "a dog\n"_ba << 1 << u"root must be a question"_s;
    QTest::newRow("root indented")
        << "  Is it alive?\n+ a dog\n- a cat\n"_ba << 1 << u"root question, unindented"_s;
    QTest::newRow("root marked") << "+ Is it alive?\n+ a dog\n- a cat\n"_ba << 1
                                 << u"root question, unindented and unmarked"_s;
    QTest::newRow("no answer missing")
        << "Is it alive?\n+ a dog\n"_ba << 1 << u"has no no answer"_s;
    QTest::newRow("yes answer missing at the end")
        << "Is it alive?\n"_ba << 1 << u"has no yes answer"_s;
    QTest::newRow("no answer before the yes answer")
        << "Is it alive?\n- a cat\n+ a dog\n"_ba << 2 << u"needs its yes answer here"_s;
    QTest::newRow("answer too far in") << "Is it alive?\n+ a dog\n  - a cat\n"_ba << 3
                                       << u"needs its no answer here, indented 0 spaces"_s;
    QTest::newRow("answer of an object")
        << "Is it alive?\n+ a dog\n  + a puppy\n  - a cat\n- a cup\n"_ba << 3
        << u"needs its no answer here"_s;
    QTest::newRow("odd indent") << "Is it alive?\n+ a dog\n - a cat\n"_ba << 3
                                << u"two spaces a level"_s;
    QTest::newRow("answer without a mark")
        << "Is it alive?\n+ a dog\na cat\n"_ba << 3 << u"must start with \"+ \" or \"- \""_s;
    QTest::newRow("mark without a space")
        << "Is it alive?\n+ a dog\n-a cat\n"_ba << 3 << u"must start with \"+ \" or \"- \""_s;
    // The mark and its space are there, so the missing text must be named, not the mark and not
    // the space at the end of the line.
    QTest::newRow("mark without text")
        << "Is it alive?\n+ a dog\n- \n"_ba << 3 << u"text is missing"_s;
    QTest::newRow("line after the tree is complete")
        << "Is it alive?\n+ a dog\n- a cat\n- a cow\n"_ba << 4 << u"answers no question"_s;
    // Objects are compared without regard to capitals, while the message quotes the text as it
    // stands on the later line and gives the line of the earlier one.
    QTest::newRow("same object twice, in other capitals")
        << "Is it alive?\n+ Does it bark?\n  + a dog\n  - A Dog\n- a cup\n"_ba << 4
        << u"\"A Dog\" is in the tree twice (also on line 3)"_s;
    QTest::newRow("tab") << "Is it alive?\n+\ta dog\n- a cat\n"_ba << 2 << u"not tabs"_s;
    // The two bytes are one accented letter in UTF-8; neither is ASCII.
    QTest::newRow("letter beyond ASCII")
        << "Is it alive?\n+ a caf\xc3\xa9\n- a cat\n"_ba << 2 << u"plain ASCII"_s;
    QTest::newRow("space at the end")
        << "Is it alive?\n+ a dog \n- a cat\n"_ba << 2 << u"must not begin or end with a space"_s;
    QTest::newRow("two spaces after the mark")
        << "Is it alive?\n+  a dog\n- a cat\n"_ba << 2 << u"must not begin or end with a space"_s;
    QTest::newRow("two question marks")
        << "Is it alive??\n+ a dog\n- a cat\n"_ba << 1 << u"single \"?\""_s;
    QTest::newRow("question of a question mark alone")
        << "?\n+ a dog\n- a cat\n"_ba << 1 << u"single \"?\""_s;
    // In the tables an answer such as "*2" is a link to position 2, so an object written that way
    // could not be told from a link.
    QTest::newRow("object that reads as a link")
        << "Is it alive?\n+ *2\n- a cat\n"_ba << 2 << u"must not begin with \"*\""_s;
    QTest::newRow("object that is the deletion marker")
        << "Is it alive?\n+ a dog\n- Deleted\n"_ba << 3
        << u"\"Deleted\" is the word that retires"_s;
    // The word is refused in other capitals and as a question too, with its question mark left
    // aside in the comparison.
    QTest::newRow("question that is the deletion marker")
        << "Is it alive?\n+ DELETED?\n  + a dog\n  - a cat\n- a cup\n"_ba << 2
        << u"\"DELETED?\" is the word that retires"_s;
    // "Is it " and 70 letters make 76 characters before the question mark is even counted, so the
    // text is over the limit of 75 either way.
    QTest::newRow("question longer than a player may type")
        << "Is it " + QByteArray(70, 'x') + "?\n+ a dog\n- a cat\n"
        << 1 << u"longer than 75 characters"_s;
    // "a " and 59 letters make 61 characters, one over the limit of 60; the mark "+ " is not part
    // of the text.
    QTest::newRow("object longer than a player may type")
        << "Is it alive?\n+ a " + QByteArray(59, 'x') + "\n- a cat\n"
        << 2 << u"longer than 60 characters"_s;
}

void tst_KnowledgeOutline::faultsAreReportedWithTheirLine()
{
    QFETCH(QByteArray, outline);
    QFETCH(int, line);
    QFETCH(QString, error);

    const OutlineResult result = readOutline(outline, *m);
    QVERIFY(!result.ok());
    QCOMPARE(result.line, line);
    // Only a part of the error is compared, so a row names the words that tell its fault from the
    // others; the line must match exactly.
    QVERIFY2(result.error.contains(error), qPrintable(result.error));
    if (line > 0)
        QVERIFY(result.message().startsWith(u"line %1: "_s.arg(line)));
}

void tst_KnowledgeOutline::secondPlacesStandWhereTheirMarksSay_data()
{
    QTest::addColumn<QByteArray>("outline");
    // For each marked place: its line, the object, the question its mark names and the
    // position that question was given.
    QTest::addColumn<QStringList>("secondPlaces");

    QTest::newRow("on both sides of the root")
        << twoSides("  - a cat\n", "  # second place: Is it alive?\n  - a cat\n")
        << QStringList{u"8 a cat / Is it alive? / 1"_s};
    QTest::newRow("the mark on the place that stands first")
        << twoSides("  # second place: Is it alive?\n  - a cat\n", "  - a cat\n")
        << QStringList{u"5 a cat / Is it alive? / 1"_s};
    QTest::newRow("on both sides of a question further down")
        << "Is it alive?\n"
           "+ a dog\n"
           "- Is it bigger than a car?\n"
           "  + a house\n"
           "  - Can you drink from it?\n"
           "    + a cup\n"
           "    # second place: Is it bigger than a car?\n"
           "    - a house\n"_ba
        << QStringList{u"8 a house / Is it bigger than a car? / 2"_s};
    QTest::newRow("as both answers of one question")
        << "Is it alive?\n+ Does it bark?\n  + a dog\n  # second place: Does it bark?\n"
           "  - a dog\n- a cup\n"_ba
        << QStringList{u"5 a dog / Does it bark? / 2"_s};
    QTest::newRow("in other capitals, the mark and the object")
        << twoSides("  - a cat\n", "  # Second place: Is it alive?\n  - A Cat\n")
        << QStringList{u"8 A Cat / Is it alive? / 1"_s};
    QTest::newRow("three places, each mark naming a question where they part")
        << twoSides("  # second place: Does it bark?\n  - a dog\n",
                    "  # second place: Is it alive?\n  - a dog\n")
        << QStringList{u"5 a dog / Does it bark? / 2"_s, u"9 a dog / Is it alive? / 1"_s};
    // Marks of different objects may name the same question; only the marks of one object must
    // differ.
    QTest::newRow("two objects with a second place each")
        << twoSides("  # second place: Is it alive?\n  - a house\n",
                    "  # second place: Is it alive?\n  - a dog\n")
        << QStringList{u"5 a house / Is it alive? / 1"_s, u"9 a dog / Is it alive? / 1"_s};
}

void tst_KnowledgeOutline::secondPlacesStandWhereTheirMarksSay()
{
    QFETCH(QByteArray, outline);
    QFETCH(QStringList, secondPlaces);

    const OutlineResult result = readOutline(outline, *m);
    QVERIFY2(result.ok(), qPrintable(result.message()));
    QStringList read;
    for (const SecondPlace& place : result.secondPlaces) {
        // Each arg() call fills the lowest markers still open: the line takes %1, the object and
        // the question %2 and %3, the position %4.
        read << u"%1 %2 / %3 / %4"_s.arg(place.line)
                    .arg(place.object, place.question)
                    .arg(place.position);
    }
    QCOMPARE(read, secondPlaces);
    // The file has the object in each of its places, as the game reaches them.
    const TreeFigures figures = measureTree(*m);
    // Each marked place adds one place without adding an object: with three dogs and a house there
    // are 4 places and 2 objects, so 2 marks. In the row with "A Cat" the sum comes out as 1 only
    // if both spellings count as one object.
    QCOMPARE(figures.places - figures.objects, qsizetype(secondPlaces.size()));
}

void tst_KnowledgeOutline::secondPlaceMarksThatDoNotFitAreRefused_data()
{
    QTest::addColumn<QByteArray>("outline");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("error");

    QTest::newRow("twice without a mark") << twoSides("  - a cat\n", "  - a cat\n") << 7
                                          << u"\"a cat\" is in the tree twice (also on line 4)"_s;
    QTest::newRow("three places with one mark")
        << twoSides("  # second place: Does it bark?\n  - a dog\n", "  - a dog\n") << 8
        << u"\"a dog\" is in the tree twice (also on line 3)"_s;
    QTest::newRow("naming a question on the path of neither place")
        << "Is it alive?\n"
           "+ Does it bark?\n"
           "  + a dog\n"
           "  - a cat\n"
           "- Is it bigger than a car?\n"
           "  # second place: Can you drink from it?\n"
           "  + a cat\n"
           "  - Can you drink from it?\n"
           "    + a cup\n"
           "    - a spoon\n"_ba
        << 6
        << u"the places of \"a cat\" part at \"Is it alive?\" (line 1), not at \"Can you "
           "drink from it?\""_s;
    QTest::newRow("naming a question on the path of one place only")
        << twoSides("  - a cat\n", "  # second place: Is it bigger than a car?\n  - a cat\n") << 7
        << u"part at \"Is it alive?\" (line 1), not at \"Is it bigger than a car?\""_s;
    QTest::newRow("naming a question above the one where they part")
        << "Is it made?\n+ a car\n- Is it alive?\n  + Does it bark?\n    + a dog\n"
           "    # second place: Is it made?\n    - a dog\n  - a cup\n"_ba
        << 6 << u"part at \"Does it bark?\" (line 4), not at \"Is it made?\""_s;
    QTest::newRow("naming a question that the tree does not ask")
        << twoSides("  - a cat\n", "  # second place: Does it purr?\n  - a cat\n") << 7
        << u"not at \"Does it purr?\""_s;
    // The words "second place" may be in other capitals, but the question must be written as the
    // tree has it.
    QTest::newRow("naming the question in other capitals")
        << twoSides("  - a cat\n", "  # second place: IS IT ALIVE?\n  - a cat\n") << 7
        << u"not at \"IS IT ALIVE?\""_s;
    QTest::newRow("three places, marks naming one question where another is missing")
        << twoSides("  # second place: Does it bark?\n  - a dog\n",
                    "  # second place: Does it bark?\n  - a dog\n")
        << 8 << u"part at \"Is it alive?\" (line 1), not at \"Does it bark?\""_s;
    QTest::newRow("three places, both marks naming the same question")
        << twoSides("  # second place: Is it alive?\n  - a dog\n",
                    "  # second place: Is it alive?\n  - a dog\n")
        << 4 << u"the mark on line 8 names \"Is it alive?\" already"_s;
    QTest::newRow("an object in one place only")
        << twoSides("  # second place: Is it alive?\n  - a cat\n", "  - a cup\n") << 4
        << u"\"a cat\" is marked as a second place, but it stands nowhere else"_s;
    // One place has to stay unmarked as the one the others are second to; the fault goes to the
    // last mark.
    QTest::newRow("every place marked") << twoSides("  # second place: Is it alive?\n  - a cat\n",
                                                    "  # second place: Is it alive?\n  - a cat\n")
                                        << 8 << u"every place of \"a cat\" is marked"_s;
    QTest::newRow("above a question")
        << "Is it alive?\n# second place: Is it alive?\n+ Does it bark?\n  + a dog\n  - a cat\n"
           "- a cup\n"_ba
        << 2 << u"stands above an object, not above a question"_s;
    // A mark counts for the very next line only, so a blank line or another note, harmless
    // elsewhere, is a fault between a mark and its object.
    QTest::newRow("a blank line before the object")
        << twoSides("  - a cat\n", "  # second place: Is it alive?\n\n  - a cat\n") << 7
        << u"directly above the object it marks"_s;
    QTest::newRow("another note before the object")
        << twoSides("  - a cat\n", "  # second place: Is it alive?\n  # the cat again\n"
                                   "  - a cat\n")
        << 7 << u"directly above the object it marks"_s;
    QTest::newRow("at the end of the outline")
        << twoSides("  - a cat\n", "  - a cup\n# second place: Is it alive?\n") << 8
        << u"directly above the object it marks"_s;
    // A line that starts like a mark but is not written out fully is refused; read as a plain
    // note, it would leave the object below it unmarked.
    QTest::newRow("without its question mark")
        << twoSides("  - a cat\n", "  # second place: Is it alive\n  - a cat\n") << 7
        << u"a second-place mark reads \"# second place: \""_s;
    QTest::newRow("without its colon")
        << twoSides("  - a cat\n", "  # second place Is it alive?\n  - a cat\n") << 7
        << u"a second-place mark reads \"# second place: \""_s;
    QTest::newRow("without a question") << twoSides("  - a cat\n", "  # second place:\n  - a cat\n")
                                        << 7 << u"a second-place mark reads \"# second place: \""_s;
}

void tst_KnowledgeOutline::secondPlaceMarksThatDoNotFitAreRefused()
{
    QFETCH(QByteArray, outline);
    QFETCH(int, line);
    QFETCH(QString, error);

    const OutlineResult result = readOutline(outline, *m);
    QVERIFY(!result.ok());
    QCOMPARE(result.line, line);
    QVERIFY2(result.error.contains(error), qPrintable(result.error));
    QVERIFY(result.secondPlaces.isEmpty());
}

void tst_KnowledgeOutline::treeLargerThanTheTablesIsRefused()
{
    // A chain of questions, each with an object on its yes side and the next on its no side.
    const auto chain = [](int questions) -> QByteArray {
        QByteArray outline;
        for (int q = 0; q < questions; ++q) {
            const QByteArray indent(2 * q, ' ');
            // The root has neither mark nor indent. A later question is the no answer of the one
            // before it and so stands one level less deep than its own answers.
            outline += (q == 0 ? QByteArray() : QByteArray(2 * (q - 1), ' ') + "- ") + "Question " +
                       QByteArray::number(q) + "?\n";
            outline += indent + "+ object " + QByteArray::number(q) + "\n";
        }
        return outline + QByteArray(2 * (questions - 1), ' ') + "- the last object\n";
    };

    // Tables filled to the last position are still accepted; one question more is not.
    OutlineResult result = readOutline(chain(Module1::MaxPositions), *m);
    QVERIFY2(result.ok(), qPrintable(result.message()));
    QCOMPARE(m->PositionCount, Module1::MaxPositions);

    result = readOutline(chain(Module1::MaxPositions + 1), *m);
    QCOMPARE(result.line, 2 * Module1::MaxPositions + 1);
    QVERIFY(result.error.contains(u"more than 1000 positions"_s));
}

void tst_KnowledgeOutline::measuresTheQuestionsBeforeEachGuess()
{
    QVERIFY(readOutline(SmallTree, *m).ok());
    TreeFigures figures = measureTree(*m);
    QCOMPARE(figures.objects, 5);
    QCOMPARE(figures.places, 5);
    QCOMPARE(figures.positions, 4);
    QCOMPARE(figures.deepest, 3);
    // Two questions come before the dog, the cat and the house, three before the cup and the
    // spoon: 12 / 5 = 2.4.
    QCOMPARE(figures.average, (2 + 2 + 2 + 3 + 3) / 5.0);

    QVERIFY(readOutline("Is it alive?\n+ a dog\n- a stone\n"_ba, *m).ok());
    figures = measureTree(*m);
    QCOMPARE(figures.objects, 2);
    QCOMPARE(figures.deepest, 1);
    QCOMPARE(figures.average, 1.0);

    // A second place counts as a place of its own, in the average too.
    QVERIFY(readOutline(twoSides("  - a cat\n", "  # second place: Is it alive?\n  - a cat\n"), *m)
                .ok());
    figures = measureTree(*m);
    QCOMPARE(figures.objects, 3);
    QCOMPARE(figures.places, 4);
    // Four places with two questions before each give 8 / 4 = 2.0; dividing by the 3 objects
    // instead would give about 2.67.
    QCOMPARE(figures.average, 2.0);
}

void tst_KnowledgeOutline::tellsQuestionsThatAskTwoThings_data()
{
    QTest::addColumn<QString>("question");
    QTest::addColumn<bool>("twoThings");

    // Two parts joined after a comma.
    QTest::newRow("comma, or is it")
        << u"Is it bread, or does it come in bread or a bun?"_s << true;
    // The second part need not be a question in itself: a comma followed by "or" is enough.
    QTest::newRow("comma, or a second property")
        << u"Is it made of paper, or used at school?"_s << true;
    QTest::newRow("comma, and does it")
        << u"Is it made of glass, and does it go into a lamp?"_s << true;
    QTest::newRow("comma, or in other capitals")
        << u"Is it a tool, OR something you keep?"_s << true;
    // The example at the end is left out of the judgement, but the ", or" before it still counts.
    QTest::newRow("two parts before an example")
        << u"Is it a plant, or a part of one, like a leaf?"_s << true;
    // A list of four kinds or more.
    QTest::newRow("list of six kinds")
        << u"Is it food or drink, a vehicle, a building, a room or a place?"_s << true;
    // Counts as a list although no comma stands before "and": two commas and the "and" separate
    // four kinds.
    QTest::newRow("list of four kinds with and")
        << u"Is it for building, mending, cleaning and gardening?"_s << true;
    QTest::newRow("list of four kinds")
        << u"Is it an insect, a spider, a worm or another creepy-crawly?"_s << true;

    // Alternatives of one property.
    QTest::newRow("two alternatives") << u"Is it meat or fish?"_s << false;
    QTest::newRow("spread on bread or toast") << u"Do you spread it on bread or toast?"_s << false;
    // Three kinds are still one property; the fourth makes the difference, as in the list of
    // insect, spider, worm and creepy-crawly above.
    QTest::newRow("three alternatives") << u"Is it red, yellow or green?"_s << false;
    QTest::newRow("comma without a second part") << u"Is it small, as small as a mouse?"_s << false;
    // What counts, said in examples.
    QTest::newRow("examples in parentheses")
        << u"Is it an animal (birds, fish, insects and spiders too)?"_s << false;
    // Four animals are listed, but after "like" they only explain what a mammal is and are not
    // counted as kinds.
    QTest::newRow("examples after like")
        << u"Is it a mammal, like a dog, a cow, a whale or a bat?"_s << false;
    // Without the parentheses this is "a fruit, a nut or a berry", a list of three; the comma
    // after them must not make it look longer.
    QTest::newRow("examples in parentheses, then a list of three")
        << u"Is it a fruit (tomatoes too), a nut or a berry?"_s << false;
    QTest::newRow("plain question") << u"Does it have fur?"_s << false;
    // "stand", "for", "ordered" and "brands" hold the letters of "and" or "or"; only whole words
    // may join two parts.
    QTest::newRow("words that hold or and and") << u"Does it stand for ordered brands?"_s << false;
}

void tst_KnowledgeOutline::tellsQuestionsThatAskTwoThings()
{
    QFETCH(QString, question);
    QFETCH(bool, twoThings);
    QCOMPARE(asksTwoThings(question), twoThings);
}

void tst_KnowledgeOutline::reportsQuestionsThatAskTwoThingsWithTheirLevel()
{
    const QByteArray outline = "Is it alive, or was it once?\n"
                               "+ Does it bark?\n"
                               "  + a dog\n"
                               "  - a cat\n"
                               "- Is it bigger than a car?\n"
                               "  + a house\n"
                               "  - Is it a cup, a mug, a glass or a bowl?\n"
                               "    + a cup\n"
                               "    - a spoon\n"_ba;
    const OutlineResult result = readOutline(outline, *m);
    QVERIFY2(result.ok(), qPrintable(result.message()));
    QCOMPARE(result.twoPartQuestions.size(), 2);
    QCOMPARE(result.twoPartQuestions[0].line, 1);
    // The level counts the questions from the root down to this one, itself included. It does not
    // follow from the indent alone, since the root and its answers both stand at 0 spaces.
    QCOMPARE(result.twoPartQuestions[0].level, 1);
    QCOMPARE(result.twoPartQuestions[0].question, u"Is it alive, or was it once?"_s);
    QCOMPARE(result.twoPartQuestions[1].line, 7);
    QCOMPARE(result.twoPartQuestions[1].level, 3);
    QCOMPARE(result.twoPartQuestions[1].question, u"Is it a cup, a mug, a glass or a bowl?"_s);

    // A tree without them reports none.
    QVERIFY(readOutline(SmallTree, *m).ok());
    // The read is checked just before, so the empty list is known to come from a tree that was
    // accepted.
    QVERIFY(readOutline(SmallTree, *m).twoPartQuestions.isEmpty());
}

void tst_KnowledgeOutline::tellsOnePropertyInTwoWordings_data()
{
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("other");
    QTest::addColumn<bool>("reworded");

    QTest::newRow("parenthesised part added")
        << u"Does it use electricity?"_s << u"Does it use electricity (batteries too)?"_s << true;
    QTest::newRow("parenthesised part changed")
        << u"Does it live in water (rivers too)?"_s
        << u"Does it live in water (the sea and rivers too)?"_s << true;
    // With the part in the middle gone, the words on both sides must meet as if it had never been
    // there, whatever spaces are left.
    QTest::newRow("parenthesised part in the middle")
        << u"Is it made from milk (milk itself too) or cream?"_s
        << u"Is it made from milk or cream?"_s << true;
    QTest::newRow("qualifier after a comma")
        << u"Is it hard?"_s << u"Is it hard, to keep your head safe?"_s << true;
    QTest::newRow("qualifier after like")
        << u"Is it long and thin like a snake?"_s << u"Is it long and thin?"_s << true;
    QTest::newRow("capitals and spaces")
        << u"Is it  white?"_s << u"Is it White, with a long neck?"_s << true;

    // Equal wordings are the same question, not a reworded one, and a difference in capitals alone
    // does not change that.
    QTest::newRow("the same words") << u"Is it white?"_s << u"Is it white?"_s << false;
    QTest::newRow("the same words in other capitals")
        << u"Is it white?"_s << u"Is it WHITE?"_s << false;
    // Cutting both at the comma would leave "Does it have a long" twice. A shared beginning is not
    // enough; one question must be the other without its addition.
    QTest::newRow("begin alike up to a comma")
        << u"Does it have a long, thin body?"_s << u"Does it have a long, bare tail?"_s << false;
    // Words added without a comma, "like" or parentheses change the property asked about, so they
    // are not a mere qualifier.
    QTest::newRow("one word more without a comma")
        << u"Is it long?"_s << u"Is it long and thin?"_s << false;
    QTest::newRow("another property")
        << u"Is it made of glass?"_s << u"Is it made of paper?"_s << false;
    // Cut before its example, the second question still begins with the letters of the first, but
    // "toolbox" is another word than "tool".
    QTest::newRow("a longer word")
        << u"Is it a tool?"_s << u"Is it a toolbox, like a chest?"_s << false;
}

void tst_KnowledgeOutline::tellsOnePropertyInTwoWordings()
{
    QFETCH(QString, question);
    QFETCH(QString, other);
    QFETCH(bool, reworded);
    QCOMPARE(asksSamePropertyReworded(question, other), reworded);
    // Neither wording counts as the original, so the answer must be the same with the two swapped.
    QCOMPARE(asksSamePropertyReworded(other, question), reworded);
}

void tst_KnowledgeOutline::reportsRewordedQuestionsWithTheFirstWording()
{
    const QByteArray outline = "Does it use electricity (batteries too)?\n"
                               "+ Does it bark?\n"
                               "  + a robot dog\n"
                               "  - a radio\n"
                               "- Does it bark?\n"
                               "  + a dog\n"
                               "  - Does it use electricity?\n"
                               "    + a lamp\n"
                               "    - a cup\n"_ba;
    const OutlineResult result = readOutline(outline, *m);
    QVERIFY2(result.ok(), qPrintable(result.message()));
    // "Does it bark?" twice in the same words is one question asked in two places.
    QCOMPARE(result.rewordedQuestions.size(), 1);
    QCOMPARE(result.rewordedQuestions[0].line, 7);
    QCOMPARE(result.rewordedQuestions[0].question, u"Does it use electricity?"_s);
    QCOMPARE(result.rewordedQuestions[0].firstLine, 1);
    QCOMPARE(result.rewordedQuestions[0].first, u"Does it use electricity (batteries too)?"_s);

    QVERIFY(readOutline(SmallTree, *m).ok());
    QVERIFY(readOutline(SmallTree, *m).rewordedQuestions.isEmpty());
}

// Runs with a QCoreApplication only, so the test needs no display.
QTEST_GUILESS_MAIN(tst_KnowledgeOutline)
#include "tst_knowledgeoutline.moc"
