// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
// What the About box tells of the knowledge file, without a window.
#include "app/About.h"
#include "kb/KnowledgeFile.h"
#include "kb/Module1.h"
#include "kb/ObjectCount.h"
#include "listing/Listing.h"
#include "support/Tables.h"
#include "support/TestDir.h"
#include "tree/KnowledgeTree.h"

#include <QDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {} // namespace

class tst_About : public QObject
{
    Q_OBJECT

private slots:
    void countsWhatTheTablesHold_data();
    void countsWhatTheTablesHold();
    void fullTablesHaveNoFreePosition();
    void differentObjectsAreCountedOnce_data();
    void differentObjectsAreCountedOnce();
    void shippedKnowledgeCountsAsTheTreeCountsIt();
    void textTellsTheProgramAndTheFigures();
    void knowledgeFileIsTheWorkingFoldersObjectsLst();
};

void tst_About::countsWhatTheTablesHold_data()
{
    QTest::addColumn<QList<Record>>("records");
    QTest::addColumn<int>("count"); // PositionCount, -1 for as many as there are records
    QTest::addColumn<int>("objects");
    QTest::addColumn<int>("questions");
    QTest::addColumn<int>("free");

    QTest::newRow("empty tables") << QList<Record>() << -1 << 0 << 0 << 1000;
    QTest::newRow("one position") << QList<Record>{{u"Is it alive"_s, u"a cow"_s, u"a rock"_s}}
                                  << -1 << 2 << 1 << 999;
    QTest::newRow("links are not objects")
        << QList<Record>{{u"Is it alive"_s, u"*2"_s, u"a rock"_s},
                         {u"Does it bark"_s, u"a dog"_s, u"a cat"_s}}
        << -1 << 3 << 2 << 998;
    // The editor's way of retiring a text: the list window leaves such objects out in any
    // capitals, but a question only as stored exactly.
    QTest::newRow("retired objects and questions")
        << QList<Record>{{u"Is it alive"_s, u"*2"_s, u"DELETED"_s},
                         {u"DELETED"_s, u"deleted"_s, u"a cat"_s},
                         {u"Deleted"_s, u"Deleted"_s, u"*1"_s}}
        << -1 << 1 << 2 << 997;
    QTest::newRow("an object twice counts twice")
        << QList<Record>{{u"Is it alive"_s, u"a cat"_s, u"*2"_s},
                         {u"Is it a pet"_s, u"a cat"_s, u"a rock"_s}}
        << -1 << 3 << 2 << 998;
    QTest::newRow("positions past the count are not looked at")
        << QList<Record>{{u"Is it alive"_s, u"a cow"_s, u"a rock"_s},
                         {u"Left over"_s, u"a ghost"_s, u"a shadow"_s}}
        << 1 << 2 << 1 << 999;
    // A count beyond the tables (never loaded) is held at the 1000 they have; their empty texts
    // count as the list window shows them, as empty entries.
    QTest::newRow("count beyond the tables")
        << QList<Record>{{u"Q"_s, u"a"_s, u"b"_s}} << 2000 << 2000 << 1000 << 0;
    QTest::newRow("negative count")
        << QList<Record>{{u"Q"_s, u"a"_s, u"b"_s}} << -5 << 0 << 0 << 1000;
}

void tst_About::countsWhatTheTablesHold()
{
    QFETCH(QList<Record>, records);
    QFETCH(int, count);
    QFETCH(int, objects);
    QFETCH(int, questions);
    QFETCH(int, free);
    auto m = tables(records);
    if (count != -1)
        m->PositionCount = qint16(count);
    const About::KnowledgeFigures figures = About::knowledgeFigures(*m);
    QCOMPARE(figures.objects, objects);
    QCOMPARE(figures.questions, questions);
    QCOMPARE(figures.freePositions, free);
    // The figures are what the list window shows.
    QCOMPARE(figures.objects, int(Listing::objectEntries(*m).size()));
    QCOMPARE(figures.questions, int(Listing::questionEntries(*m).size()));
}

void tst_About::fullTablesHaveNoFreePosition()
{
    Module1 m;
    makeChain(m, Module1::MaxPositions);
    const About::KnowledgeFigures figures = About::knowledgeFigures(m);
    QCOMPARE(figures.freePositions, 0);
    QCOMPARE(figures.questions, 1000);
    QCOMPARE(figures.objects, 1001); // a no on every position, and the last yes
}

void tst_About::differentObjectsAreCountedOnce_data()
{
    QTest::addColumn<QList<Record>>("records");
    QTest::addColumn<int>("different");
    QTest::addColumn<int>("places");
    QTest::addColumn<QString>("line"); // as the About box tells it

    QTest::newRow("every object once")
        << QList<Record>{{u"Is it alive"_s, u"a cow"_s, u"a rock"_s}} << 2 << 2 << u"Objects: 2"_s;
    QTest::newRow("an object in two places")
        << QList<Record>{{u"Is it alive"_s, u"a cat"_s, u"*2"_s},
                         {u"Is it a pet"_s, u"a cat"_s, u"a rock"_s}}
        << 2 << 3 << u"Objects: 2 in 3 places"_s;
    // Capitals are not counted, also beyond ASCII: the tables' own case mapping.
    QTest::newRow("the same object in other capitals")
        << QList<Record>{{u"Is it alive"_s, u"A CAT"_s, u"*2"_s},
                         {u"Is it a pet"_s, u"a cat"_s, u"*3"_s},
                         {u"Is it cold"_s, u"\u00c9clair"_s, u"\u00e9clair"_s}}
        << 2 << 4 << u"Objects: 2 in 4 places"_s;
    // The deletion marker and links are no objects, in any capitals.
    QTest::newRow("retired answers and links")
        << QList<Record>{{u"Is it alive"_s, u"*2"_s, u"Deleted"_s},
                         {u"Is it a pet"_s, u"DELETED"_s, u"a rock"_s}}
        << 1 << 1 << u"Objects: 1"_s;
}

void tst_About::differentObjectsAreCountedOnce()
{
    QFETCH(QList<Record>, records);
    QFETCH(int, different);
    QFETCH(int, places);
    QFETCH(QString, line);
    const auto m = tables(records);
    const ObjectCount count = countObjects(*m);
    QCOMPARE(count.objects, different);
    QCOMPARE(count.places, places);

    // The tree window counts the same, where the game reaches every position.
    const KnowledgeTree::Figures tree = KnowledgeTree::build(*m).figures();
    QCOMPARE(tree.objects, different);
    QCOMPARE(tree.places, places);

    const About::KnowledgeFigures figures = About::knowledgeFigures(*m);
    QCOMPARE(figures.objects, places);
    QCOMPARE(figures.objects - figures.morePlaces, different);
    const QStringList lines = About::aboutText(figures, u"objects.lst"_s).split(u"\r\n"_s);
    QVERIFY2(lines.contains(line), qPrintable(lines.join(u" | "_s)));
}

void tst_About::shippedKnowledgeCountsAsTheTreeCountsIt()
{
    // The figures of the knowledge the game ships with: the About box and the tree window tell
    // the same numbers of different objects and of places.
    auto m = std::make_unique<Module1>();
    const LoadResult loaded = LoadKnowledgeFile(*m, QStringLiteral(ASKALOT_SHIPPED_KNOWLEDGE));
    QVERIFY2(loaded.ok(), qPrintable(loaded.message()));
    const KnowledgeTree::Figures tree = KnowledgeTree::build(*m).figures();
    const About::KnowledgeFigures figures = About::knowledgeFigures(*m);
    QVERIFY(tree.objects < tree.places); // some objects stand in two places
    const QString line = u"Objects: %1 in %2 places"_s.arg(tree.objects).arg(tree.places);
    QVERIFY2(About::aboutText(figures, u"objects.lst"_s).contains(line + u"\r\n"_s),
             qPrintable(line));
    QVERIFY(KnowledgeTree::figuresText(tree).startsWith(
        u"%1 objects in %2 places"_s.arg(tree.objects).arg(tree.places)));
    qInfo("%s", qPrintable(line));
}

void tst_About::textTellsTheProgramAndTheFigures()
{
    About::KnowledgeFigures figures;
    figures.objects = 383;
    figures.questions = 382;
    figures.freePositions = 618;
    QCOMPARE(About::aboutTitle(), u"About Askalot"_s);
    QCOMPARE(About::aboutText(figures, u"/home/player/.local/share/askalot/objects.lst"_s),
             u"Askalot "_s + QStringLiteral(ASKALOT_VERSION) +
                 u"\r\n\r\n"
                 "The guessing game that learns: think of an object, and Askalot asks yes/no "
                 "questions, guesses, and learns from its mistakes.\r\n\r\n"
                 "Website: https://askalot.github.io/\r\n"
                 "Released under the MIT licence.\r\n"
                 "Written by the Askalot developers.\r\n\r\n"
                 "What it knows now:\r\n"
                 "Objects: 383\r\n"
                 "Questions: 382\r\n"
                 "Free positions: 618 of 1000\r\n\r\n"
                 "Knowledge file: /home/player/.local/share/askalot/objects.lst"_s);
    // A path is shown as it is, whatever it holds.
    QVERIFY(About::aboutText(figures, u"/tmp/%1 %2/objects.lst"_s)
                .endsWith(u"Knowledge file: /tmp/%1 %2/objects.lst"_s));
}

void tst_About::knowledgeFileIsTheWorkingFoldersObjectsLst()
{
    TestDir dir; // the working folder for as long as it lives
    QCOMPARE(About::knowledgeFilePath(), QDir(dir.path()).absoluteFilePath(u"objects.lst"_s));
    QCOMPARE(About::knowledgeFilePath(), QFileInfo(KnowledgeFileName).absoluteFilePath());
}

QTEST_GUILESS_MAIN(tst_About)
#include "tst_about.moc"
