// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "kb/Module1.h"
#include "knowledge/KnowledgeOutline.h"

#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

class tst_KnowledgeOutline : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void numbersQuestionsInTheOrderTheyStand();
    void notesBlankLinesAndLineEndsDoNotMatter();
    void faultsAreReportedWithTheirLine_data();
    void faultsAreReportedWithTheirLine();
    void treeLargerThanTheTablesIsRefused();
    void measuresTheQuestionsBeforeEachGuess();

private:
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

QStringList positions(const Module1& m)
{
    QStringList texts;
    for (qint16 p = 1; p <= m.PositionCount; ++p)
        texts << m.QuestionText[p] << m.YesAnswer[p] << m.NoAnswer[p];
    return texts;
}

} // namespace

void tst_KnowledgeOutline::init()
{
    m = std::make_unique<Module1>();
}

void tst_KnowledgeOutline::cleanup()
{
    m.reset();
}

void tst_KnowledgeOutline::numbersQuestionsInTheOrderTheyStand()
{
    const OutlineResult result = readOutline(SmallTree, *m);
    QVERIFY2(result.ok(), qPrintable(result.message()));
    QCOMPARE(m->PositionCount, 4);
    // Each question's yes branch comes before its no branch, so every link leads forward.
    QCOMPARE(positions(*m),
             (QStringList{u"Is it alive"_s, u"*2"_s, u"*3"_s, u"Does it bark"_s, u"a dog"_s,
                          u"a cat"_s, u"Is it bigger than a car"_s, u"a house"_s, u"*4"_s,
                          u"Can you drink from it"_s, u"a cup"_s, u"a spoon"_s}));
}

void tst_KnowledgeOutline::notesBlankLinesAndLineEndsDoNotMatter()
{
    const QByteArray annotated = "# The small tree, with notes\r\n"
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
    const QStringList annotatedTexts = positions(*m);
    QVERIFY(readOutline(SmallTree, *m).ok());
    QCOMPARE(annotatedTexts, positions(*m));
}

void tst_KnowledgeOutline::faultsAreReportedWithTheirLine_data()
{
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
    QTest::newRow("mark without text")
        << "Is it alive?\n+ a dog\n- \n"_ba << 3 << u"text is missing"_s;
    QTest::newRow("line after the tree is complete")
        << "Is it alive?\n+ a dog\n- a cat\n- a cow\n"_ba << 4 << u"answers no question"_s;
    QTest::newRow("same object twice, in other capitals")
        << "Is it alive?\n+ Does it bark?\n  + a dog\n  - A Dog\n- a cup\n"_ba << 4
        << u"\"A Dog\" is in the tree twice"_s;
    QTest::newRow("tab") << "Is it alive?\n+\ta dog\n- a cat\n"_ba << 2 << u"not tabs"_s;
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
    QTest::newRow("object that reads as a link")
        << "Is it alive?\n+ *2\n- a cat\n"_ba << 2 << u"must not begin with \"*\""_s;
    QTest::newRow("question longer than a player may type")
        << "Is it " + QByteArray(70, 'x') + "?\n+ a dog\n- a cat\n"
        << 1 << u"longer than 75 characters"_s;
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
    QVERIFY2(result.error.contains(error), qPrintable(result.error));
    if (line > 0)
        QVERIFY(result.message().startsWith(u"line %1: "_s.arg(line)));
}

void tst_KnowledgeOutline::treeLargerThanTheTablesIsRefused()
{
    // A chain of questions, each with an object on its yes side and the next on its no side.
    const auto chain = [](int questions) -> QByteArray {
        QByteArray outline;
        for (int q = 0; q < questions; ++q) {
            const QByteArray indent(2 * q, ' ');
            outline += (q == 0 ? QByteArray() : QByteArray(2 * (q - 1), ' ') + "- ") + "Question " +
                       QByteArray::number(q) + "?\n";
            outline += indent + "+ object " + QByteArray::number(q) + "\n";
        }
        return outline + QByteArray(2 * (questions - 1), ' ') + "- the last object\n";
    };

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
    QCOMPARE(figures.positions, 4);
    QCOMPARE(figures.deepest, 3);
    QCOMPARE(figures.average, (2 + 2 + 2 + 3 + 3) / 5.0);

    QVERIFY(readOutline("Is it alive?\n+ a dog\n- a stone\n"_ba, *m).ok());
    figures = measureTree(*m);
    QCOMPARE(figures.objects, 2);
    QCOMPARE(figures.deepest, 1);
    QCOMPARE(figures.average, 1.0);
}

QTEST_GUILESS_MAIN(tst_KnowledgeOutline)
#include "tst_knowledgeoutline.moc"
