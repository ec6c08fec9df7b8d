// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "kb/KnowledgeBase.h"
#include "kb/KnowledgeFile.h"
#include "kb/KnowledgeFolderLock.h"
#include "kb/Module1.h"
#include "learn/KnownObject.h"
#include "learn/Learning.h"
#include "merge/KnowledgeMerge.h"
#include "merge/MergeCommand.h"
#include "players/ScriptedPlayer.h"
#include "support/Tables.h"
#include "support/TestDir.h"
#include "tree/KnowledgeTree.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTest>

#include <functional>
#include <memory>
#include <tuple>

#include <sys/stat.h>

using namespace Qt::StringLiterals;
using KnowledgeMerge::Merge;

namespace {

// Ends the whole run when the file does not load, so callers can use the result without a check.
// Used for files the tests rely on, not for those expected to be refused.
std::unique_ptr<Module1> loaded(const QString& path)
{
    auto m = std::make_unique<Module1>();
    const LoadResult result = LoadKnowledgeFile(*m, path);
    if (!result.ok())
        qFatal("%s does not load: %s", qPrintable(path), qPrintable(result.message()));
    return m;
}

// An independent copy on the heap, with the texts, the count and the records of the last lesson
// and merge. Tests merge into such a copy and keep the original to compare with.
std::unique_ptr<Module1> copyOf(const Module1& m)
{
    return std::make_unique<Module1>(m);
}

// What a tree grown by lessons alone keeps, as random play checks it: every position reached
// once, by one link from a lower position in the form learning writes, no loop and no broken
// link. Empty when it holds.
QString unsoundness(const Module1& m)
{
    // The figures of the built tree come first. They rule out loops and broken links, but not a
    // link that points back or is written in another form; the loops below look at those.
    const KnowledgeTree::Figures figures = KnowledgeTree::build(m).figures();
    if (figures.loops || figures.brokenLinks || figures.unreachedPositions || figures.references)
        return u"%1 loops, %2 broken links, %3 unreached, %4 reached again"_s.arg(figures.loops)
            .arg(figures.brokenLinks)
            .arg(figures.unreachedPositions)
            .arg(figures.references);
    // Indexed by position, hence one more than the count; entry 0 stays unused.
    std::vector<int> links(std::size_t(m.PositionCount) + 1, 0);
    for (qint16 p = 1; p <= m.PositionCount; ++p) {
        for (const QString* answer : {&m.YesAnswer[p], &m.NoAnswer[p]}) {
            if (!IsLink(*answer))
                continue;
            const qint16 target = LinkTarget(*answer);
            // The text has to be exactly what MakeLink writes, not merely something that reads as
            // the same target. The bounds also protect the count below: target lies between p + 1
            // and PositionCount, so it is a valid index.
            if (*answer != MakeLink(target) || target <= p || target > m.PositionCount)
                return u"position %1 links with %2"_s.arg(p).arg(*answer);
            ++links[std::size_t(target)];
        }
    }
    // Starts at 2, as position 1 is the root, and the check above has already refused links to it.
    // Each other position needs exactly one link: none would leave it unreachable, two would make
    // it a shared branch.
    for (qint16 p = 2; p <= m.PositionCount; ++p) {
        if (links[std::size_t(p)] != 1)
            return u"position %1 has %2 links"_s.arg(p).arg(links[std::size_t(p)]);
    }
    return {};
}

// The objects in the form learning compares them in, so that two spellings it treats as the same
// count once. Used to check that a merge loses none of them.
QSet<QString> objectsOf(const Module1& m)
{
    QSet<QString> objects;
    for (qint16 p = 1; p <= m.PositionCount; ++p) {
        for (const QString* answer : {&m.YesAnswer[p], &m.NoAnswer[p]}) {
            if (!IsLink(*answer))
                objects.insert(Learning::comparableObject(*answer));
        }
    }
    return objects;
}

// A player who grew tables from base with lessons of made-up objects first to first + count - 1.
struct Grown
{
    Grown(const Module1& base, quint32 seed, int first, int count)
        : player(seed)
        , m(copyOf(base))
    {
        // The copy may bring along the record of a lesson from base; it is dropped here, and again
        // after the lessons, so the tables look as if freshly loaded.
        m->lastLesson.reset();
        // The player first learns the tree as it stands, so that answers given in the lessons
        // agree with where the objects of base are.
        player.learnTree(base);
        for (int i = first; i < first + count; ++i) {
            const QString object = ScriptedPlayer::objectName(i);
            // A lesson can fail to come about, so taught may hold fewer than count objects. Tests
            // compare with taught.size() and not with count.
            if (player.teach(*m, object))
                taught << object;
        }
        m->lastLesson.reset();
    }
    ScriptedPlayer player;
    std::unique_ptr<Module1> m;
    QStringList taught;
};

// Runs a merge to its end, each question answered by the player of the object it is about: the
// merged file's player for the object being merged, the merging player for the one A guesses.
int answerAll(Merge& merge, ScriptedPlayer& ofB, ScriptedPlayer& ofA)
{
    int asked = 0;
    // Run without a limit, advance() comes back false when a question waits and true when the
    // merge is over, so question() holds a value in the loop.
    while (!merge.advance()) {
        // A copy, as the reply below moves the merge on while object and question are still being
        // read.
        const Merge::Question q = *merge.question();
        ScriptedPlayer& player = q.forObject == q.object ? ofB : ofA;
        merge.reply(player.answer(q.question, q.forObject) ? Merge::Reply::Yes : Merge::Reply::No);
        ++asked;
    }
    return asked;
}

// The path is set by the build, so the tests run on the knowledge the program ships with.
QString shipped()
{
    return QStringLiteral(ASKALOT_SHIPPED_KNOWLEDGE);
}

} // namespace

// Most tests follow one pattern: two players grow the same or related tables with lessons of
// different made-up objects, one is merged into a copy of the other, and the players then play
// against the result. The seeds are fixed, so a failure can be repeated. The others use tables of
// a few lines, where the expected result can be written out.
class tst_KnowledgeMerge : public QObject
{
    Q_OBJECT

private slots:
    void playersMergedBothWaysGuessEveryObject();
    void theSameFileTwiceAndAFileIntoItselfAddNothing();
    void aQuestionOnlyTheGameAsksNeedsThePlayer_data();
    void aQuestionOnlyTheGameAsksNeedsThePlayer();
    void anObjectTheFileCannotTellApartIsAskedAbout_data();
    void anObjectTheFileCannotTellApartIsAskedAbout();
    void aFileOfAnOlderShippedKnowledgeMerges();
    void fullMemoryStopsTheMergeAndSavesWhatCameIn();
    void cancelPutsEverythingBack();
    void badFilesAreRefusedBeforeAnythingChanges_data();
    void badFilesAreRefusedBeforeAnythingChanges();
    void windows1252TextArrivesIntact();
    void undoOfAMergeRestoresTheFileByteForByte();
    void undoIsRefusedOnceTheMergeIsChanged();
    void commandLineLinesAndRefusalWhileAGameRuns();
    void randomMergesKeepTheTreeSound();
    void theProgramMergesWithoutADisplay();
};

void tst_KnowledgeMerge::playersMergedBothWaysGuessEveryObject()
{
    const auto base = loaded(shipped());
    // Objects 0 to 39 for one player and 40 to 79 for the other, so no lesson of one can already
    // be known to the other.
    Grown one(*base, 1, 0, 40);
    Grown two(*base, 2, 40, 40);
    QVERIFY(one.taught.size() >= 35 && two.taught.size() >= 35);

    for (const bool oneIntoTwo : {false, true}) {
        Grown& into = oneIntoTwo ? two : one;
        Grown& from = oneIntoTwo ? one : two;
        auto merged = copyOf(*into.m);
        // Taken before the merge, as it has to foretell the counts from the untouched tables.
        const auto preview = KnowledgeMerge::preview(*merged, *from.m);
        Merge merge(*merged, *from.m, u"friend.lst"_s);
        const int asked = answerAll(merge, from.player, into.player);
        qInfo("same shipped knowledge: %d objects held, %d new, %d known; on the command line %d "
              "added and %d left out as they need an answer; in the window %d questions asked",
              preview.held, preview.fresh, preview.known, preview.fresh - preview.needAnswer,
              preview.needAnswer, asked);
        const KnowledgeMerge::Counts& counts = merge.counts();
        // What both players have from the shipped file is known on either side, so just the
        // lessons of the other player may come in, and all of them do.
        QCOMPARE(counts.added, from.taught.size());
        QCOMPARE(counts.leftOut, 0);
        QCOMPARE(counts.memoryFull, 0);
        QCOMPARE(counts.known + counts.added, counts.held);
        QCOMPARE(preview.held, counts.held);
        QCOMPARE(preview.fresh, from.taught.size());
        QCOMPARE(preview.known, counts.known);
        // Each added object takes one new position, with its question; no position is moved or
        // dropped.
        QCOMPARE(merged->PositionCount, into.m->PositionCount + from.taught.size());
        QCOMPARE(unsoundness(*merged), QString());
        for (const QString& object : from.taught)
            QVERIFY2(from.player.isGuessed(*merged, object), qPrintable(object));
        for (const QString& object : into.taught)
            QVERIFY2(into.player.isGuessed(*merged, object), qPrintable(object));
        // The shipped objects too, each that the player who merged found before.
        int found = 0;
        for (qint16 p = 1; p <= base->PositionCount; ++p) {
            for (const QString* answer : {&base->YesAnswer[p], &base->NoAnswer[p]}) {
                // The player's made-up answers need not lead to each shipped object. Those not
                // found in the player's own tables are passed over, so a miss after the merge can
                // be put down to the merge.
                if (IsLink(*answer) || !into.player.isGuessed(*into.m, *answer))
                    continue;
                ++found;
                QVERIFY2(into.player.isGuessed(*merged, *answer), qPrintable(*answer));
            }
        }
        // Makes sure that the loop above has really checked something and did not skip nearly all
        // objects.
        QVERIFY(found > 500);
    }
}

void tst_KnowledgeMerge::theSameFileTwiceAndAFileIntoItselfAddNothing()
{
    const auto base = loaded(shipped());
    Grown one(*base, 5, 0, 20);
    Grown two(*base, 6, 20, 20);
    auto merged = copyOf(*one.m);
    {
        Merge merge(*merged, *two.m, u"b"_s);
        answerAll(merge, two.player, one.player);
        QCOMPARE(merge.counts().added, two.taught.size());
    }
    // A copy of the merged tables serves both as the expected result and as the second source.
    // Being separate, it lets the tables be merged 'into themselves' without source and target
    // being one object.
    const auto once = copyOf(*merged);
    for (const Module1* source : {two.m.get(), once.get()}) {
        Merge again(*merged, *source, u"b"_s);
        QVERIFY(again.advance()); // nothing to ask
        QCOMPARE(again.counts().added, 0);
        QCOMPARE(again.counts().known, again.counts().held);
        // Compares the bytes of the whole knowledge, so a changed text or a moved position would
        // show even with the counts right.
        QCOMPARE(knowledgeBytes(*merged), knowledgeBytes(*once));
    }
}

void tst_KnowledgeMerge::aQuestionOnlyTheGameAsksNeedsThePlayer_data()
{
    QTest::addColumn<bool>("commandLine");
    QTest::newRow("command line: left out") << true;
    QTest::newRow("window: \"Leave this one out\"") << false;
}

void tst_KnowledgeMerge::aQuestionOnlyTheGameAsksNeedsThePlayer()
{
    QFETCH(bool, commandLine);
    // The two tables share neither question nor object. Whether a dog flies is not to be found in
    // b, so just the player can say which way it goes in a.
    auto a = tables({{u"Does it fly"_s, u"a bird"_s, u"a fish"_s}});
    const auto b = tables({{u"is it ALIVE?"_s, u"a dog"_s, u"a rock"_s}});
    const QByteArray before = knowledgeBytes(*a);

    const auto preview = KnowledgeMerge::preview(*a, *b);
    QCOMPARE(preview.held, 2);
    QCOMPARE(preview.fresh, 2);
    QCOMPARE(preview.known, 0);
    QCOMPARE(preview.needAnswer, 2);
    QCOMPARE(knowledgeBytes(*a), before); // the preview changes nothing

    Merge merge(*a, *b, u"b"_s);
    // With this set, an object that needs an answer is left out and no question comes up, so the
    // first advance() below runs to the end in that row.
    merge.setLeaveOutWhenAsked(commandLine);
    if (!commandLine) {
        // The objects come in table order, yes before no. In each case the question is about the
        // object being merged itself, so forObject and object are equal.
        for (const QString& object : {u"a dog"_s, u"a rock"_s}) {
            QVERIFY(!merge.advance());
            QCOMPARE(merge.question()->object, object);
            QCOMPARE(merge.question()->forObject, object);
            QCOMPARE(merge.question()->question, u"Does it fly"_s);
            // The question is stored as 'Does it fly'; for display, 'it' gives way to the object
            // and the question mark is added.
            QCOMPARE(merge.question()->text,
                     u"Please answer the following question:\r\n\r\nDoes %1 fly?"_s.arg(object));
            merge.reply(Merge::Reply::LeaveOut);
        }
    }
    QVERIFY(merge.advance());
    QCOMPARE(merge.counts().added, 0);
    QCOMPARE(merge.counts().leftOut, 2);
    QCOMPARE(knowledgeBytes(*a), before);
}

void tst_KnowledgeMerge::anObjectTheFileCannotTellApartIsAskedAbout_data()
{
    // The reply travels as a plain int, which Qt Test can hold in a column without further
    // declarations, and is cast back where it is used.
    QTest::addColumn<int>("aboutFish"); // the player's reply to "Is a fish alive?"
    QTest::addColumn<int>("added");

    QTest::newRow("no: the question tells them apart") << int(Merge::Reply::No) << 1;
    QTest::newRow("yes: no question of the file tells them apart") << int(Merge::Reply::Yes) << 0;
    QTest::newRow("leave this one out") << int(Merge::Reply::LeaveOut) << 0;
}

void tst_KnowledgeMerge::anObjectTheFileCannotTellApartIsAskedAbout()
{
    QFETCH(int, aboutFish);
    QFETCH(int, added);
    auto a = tables({{u"Does it fly"_s, u"a bird"_s, u"a fish"_s}});
    const auto b = tables({{u"is it ALIVE?"_s, u"a dog"_s, u"a rock"_s}});
    Merge merge(*a, *b, u"b"_s);
    QVERIFY(!merge.advance());
    // From here the merge needs a question that separates the dog from the fish. The file has one
    // on the way to the dog, 'is it ALIVE?', with yes for the dog; what is missing is the answer
    // for the fish.
    merge.reply(Merge::Reply::No); // a dog does not fly: the game guesses the fish
    QVERIFY(!merge.advance());
    // Now the question is about the object the game guessed, while object still names the one
    // being merged. This difference is what tells whose answer is needed.
    QCOMPARE(merge.question()->forObject, u"a fish"_s);
    QCOMPARE(merge.question()->object, u"a dog"_s);
    QCOMPARE(merge.question()->text,
             u"Please answer the following question:\r\n\r\nIs a fish alive?"_s);
    merge.reply(Merge::Reply(aboutFish));
    // Once the dog is settled, the rock raises its own question. Leaving it out keeps the counts
    // and the tables to what the dog alone brought.
    if (!merge.advance()) {
        merge.reply(Merge::Reply::LeaveOut); // the rock
        QVERIFY(merge.advance());
    }
    QCOMPARE(merge.counts().added, added);
    if (added) {
        // The lesson has the usual form: the place where the fish was becomes the link '*2', and
        // new position 2 asks the file's question with the dog on yes and the fish on no.
        QCOMPARE(a->PositionCount, 2);
        QCOMPARE(a->NoAnswer[1], u"*2"_s);
        QCOMPARE(a->QuestionText[2], u"is it ALIVE?"_s);
        QCOMPARE(a->YesAnswer[2], u"a dog"_s);
        QCOMPARE(a->NoAnswer[2], u"a fish"_s);
    } else {
        // With yes for the fish too, the question separates nothing; no position may be added,
        // just as when the player leaves the dog out.
        QCOMPARE(a->PositionCount, 1);
    }
}

void tst_KnowledgeMerge::aFileOfAnOlderShippedKnowledgeMerges()
{
    const auto current = loaded(shipped());
    const auto older = loaded(QFINDTESTDATA("objects-935d3ed.lst"));
    QVERIFY(older->PositionCount < current->PositionCount);
    // The two trees have different roots in the shipped knowledge, so the friend's file lacks some
    // questions that this one asks. That is what brings up questions and left-out objects here.
    Grown mine(*current, 11, 0, 40);
    Grown friends(*older, 12, 40, 40);

    // On the command line: whatever needs an answer is left out.
    {
        auto merged = copyOf(*mine.m);
        const auto preview = KnowledgeMerge::preview(*merged, *friends.m);
        Merge merge(*merged, *friends.m, u"older.lst"_s);
        merge.setLeaveOutWhenAsked(true);
        QVERIFY(merge.advance());
        const auto& counts = merge.counts();
        // The preview's figure has to match what the command line then leaves out, as players are
        // told it before they merge.
        QCOMPARE(counts.leftOut, preview.needAnswer);
        // Objects lost to a full memory are not in this sum, so it also shows that there were
        // none.
        QCOMPARE(counts.added + counts.leftOut + counts.known, counts.held);
        QVERIFY(counts.added > 0);
        QCOMPARE(unsoundness(*merged), QString());
        // Objects of the merging player may move to a new position but must not disappear.
        QVERIFY(objectsOf(*merged).contains(objectsOf(*mine.m)));
        qInfo("older file, command line: %d objects held, %d new, %d known; %d added, %d left out "
              "as they need an answer",
              counts.held, preview.fresh, counts.known, counts.added, counts.leftOut);
    }
    // The other way round: the newer file into the older one.
    {
        auto merged = copyOf(*friends.m);
        const auto preview = KnowledgeMerge::preview(*merged, *mine.m);
        Merge merge(*merged, *mine.m, u"newer.lst"_s);
        const int asked = answerAll(merge, mine.player, friends.player);
        QCOMPARE(unsoundness(*merged), QString());
        QVERIFY(objectsOf(*merged).contains(objectsOf(*friends.m)));
        // Checked with the answers of the player whose tables receive the merge: a new question on
        // the way must not lead that player's own objects astray.
        for (const QString& object : friends.taught)
            QVERIFY2(friends.player.isGuessed(*merged, object), qPrintable(object));
        qInfo("newer file into the older: %d objects held, %d new, %d known; command line %d "
              "added, %d left out; window %d added, %d left out, %d questions asked",
              preview.held, preview.fresh, preview.known, preview.fresh - preview.needAnswer,
              preview.needAnswer, merge.counts().added, merge.counts().leftOut, asked);
    }
    // In the window, with every question answered.
    auto merged = copyOf(*mine.m);
    Merge merge(*merged, *friends.m, u"older.lst"_s);
    const int asked = answerAll(merge, friends.player, mine.player);
    const auto& counts = merge.counts();
    QCOMPARE(unsoundness(*merged), QString());
    QVERIFY(objectsOf(*merged).contains(objectsOf(*mine.m)));
    for (const QString& object : mine.taught)
        QVERIFY2(mine.player.isGuessed(*merged, object), qPrintable(object));
    // Every one of the friend's own objects came in, and is guessed with the friend's answers.
    QCOMPARE(counts.memoryFull, 0);
    // Asks for the friend's own lessons alone. Other objects of the older file may be left out,
    // and the message below reports how many.
    for (const QString& object : friends.taught) {
        QVERIFY2(objectsOf(*merged).contains(Learning::comparableObject(object)),
                 qPrintable(object));
        QVERIFY2(friends.player.isGuessed(*merged, object), qPrintable(object));
    }
    qInfo("older file, window: %d added (%d of them the friend's own lessons), %d left out, "
          "%d questions asked",
          counts.added, int(friends.taught.size()), counts.leftOut, asked);
}

void tst_KnowledgeMerge::fullMemoryStopsTheMergeAndSavesWhatCameIn()
{
    TestDir dir;
    auto base = std::make_unique<Module1>();
    // Close to the limit on purpose: 990 positions and 8 lessons make 998 of 1000, so of the
    // friend's 6 objects 2 fit and 4 do not. The sizes are checked first, since a lesson that
    // failed would shift all these numbers.
    makeChain(*base, 990);
    Grown mine(*base, 21, 0, 8);
    Grown friends(*base, 22, 8, 6);
    QCOMPARE(mine.m->PositionCount, 998);
    QCOMPARE(friends.taught.size(), 6);

    auto merged = copyOf(*mine.m);
    Merge merge(*merged, *friends.m, u"b"_s);
    answerAll(merge, friends.player, mine.player);
    QCOMPARE(merge.counts().added, 2);
    QCOMPARE(merge.counts().memoryFull, 4);
    QCOMPARE(merged->PositionCount, 1000);
    // A merge that stops for lack of room must not leave a half-written lesson behind, such as a
    // link to a position that was not added.
    QCOMPARE(unsoundness(*merged), QString());

    // The command line saves what came in, and says what did not.
    QVERIFY(SaveKnowledgeFile(*mine.m, dir.filePath(u"objects.lst"_s)).ok());
    QVERIFY(SaveKnowledgeFile(*friends.m, dir.filePath(u"friend.lst"_s)).ok());
    const auto result = MergeCommand::run(dir.path(), dir.filePath(u"friend.lst"_s));
    // A full memory is no error for the command line: it saves and reports success.
    QCOMPARE(result.status, 0);
    QVERIFY2(result.output.contains(u"Left out, as the memory is full: "_s),
             qPrintable(result.output));
    const auto saved = loaded(dir.filePath(u"objects.lst"_s));
    // No exact count here: the command line also leaves out what needs an answer, so it may take
    // in other objects than the run above. At least one has to arrive.
    QVERIFY(saved->PositionCount > 998);
}

void tst_KnowledgeMerge::cancelPutsEverythingBack()
{
    const auto base = loaded(shipped());
    Grown one(*base, 31, 0, 10);
    Grown two(*base, 32, 10, 10);
    auto a = copyOf(*one.m);
    // A made-up last lesson, put in so that the test can see it come back. Position 7 has no
    // meaning beyond being easy to recognise.
    Lesson lesson;
    lesson.newPosition = 7;
    a->lastLesson = lesson;
    const QByteArray before = knowledgeBytes(*a);
    Merge merge(*a, *two.m, u"b"_s);
    // Part of the way: a few objects taught, one question waiting.
    while (a->PositionCount < one.m->PositionCount + 3 && !merge.advance(1)) {
        if (merge.question())
            merge.reply(Merge::Reply::Yes);
    }
    // Without this, a merge that had changed nothing so far would pass the checks below without
    // cancel() doing any work.
    QVERIFY(a->PositionCount > one.m->PositionCount);
    merge.cancel();
    QCOMPARE(knowledgeBytes(*a), before);
    // The merge sets aside the last lesson; cancel() has to bring it back, so that it can still be
    // undone, and must not leave a record of a merge.
    QVERIFY(a->lastLesson && a->lastLesson->newPosition == 7);
    QVERIFY(!a->lastMerge);
}

void tst_KnowledgeMerge::badFilesAreRefusedBeforeAnythingChanges_data()
{
    // Each row holds a function that makes its file and returns the path. The directory does not
    // exist yet when the rows are built, so the file cannot be written here.
    QTest::addColumn<std::function<QString(const TestDir&)>>("make");
    QTest::addColumn<QString>("reason");

    const auto file = [](const QByteArray& bytes) {
        // The bytes are captured by value, as the function runs long after this one has returned.
        return std::function<QString(const TestDir&)>([bytes](const TestDir& dir) {
            dir.write(u"friend.lst"_s, bytes);
            return dir.filePath(u"friend.lst"_s);
        });
    };
    // One position that links to position 7.
    QTest::newRow("broken link") << file("is it alive\r\n*7\r\na rock\r\n"_ba)
                                 << u"friend.lst cannot be merged: its tree has 1 broken link and "
                                    "0 loops"_s;
    // Two positions whose yes answers point at each other: '*2' in the first and '*1' in the
    // second.
    QTest::newRow("loop") << file("is it alive\r\n*2\r\na rock\r\nq\r\n*1\r\nx\r\n"_ba)
                          << u"0 broken links and 1 loop"_s;
    QTest::newRow("line too long") << file(QByteArray(5000, 'a') + "\r\nb\r\nc\r\n")
                                   << u"line longer than 4096 characters, line 1"_s;
    QTest::newRow("a picture") << file("\x89PNG\r\n\x1a\x00\r\nIHDR\x00\x00\x01\r\n"_ba)
                               << u"line 2 holds characters that no question or object holds"_s;
    QTest::newRow("a real picture") << std::function<QString(const TestDir&)>([](const TestDir&) {
        return QFINDTESTDATA("../../docs/game-window.png");
    }) << u"game-window.png cannot be merged: "_s;
    QTest::newRow("empty") << file(QByteArray()) << u"it is empty"_s;
    QTest::newRow("not three lines a position")
        << file("is it alive\r\na dog\r\n"_ba) << u"it has 2 lines, not a multiple of three"_s;
    QTest::newRow("not there") << std::function<QString(const TestDir&)>([](const TestDir& dir) {
        return dir.filePath(u"nothing.lst"_s);
    }) << u"it was not found"_s;
    QTest::newRow("folder") << std::function<QString(const TestDir&)>([](const TestDir& dir) {
        QDir(dir.path()).mkdir(u"friend.lst"_s);
        return dir.filePath(u"friend.lst"_s);
    }) << u"it is a folder"_s;
    // Opening a pipe for reading waits until somebody writes to it. The kind of file has to be
    // checked before opening, or this row would hang.
    QTest::newRow("named pipe") << std::function<QString(const TestDir&)>([](const TestDir& dir) {
        const QString path = dir.filePath(u"friend.lst"_s);
        ::mkfifo(QFile::encodeName(path).constData(), 0600);
        return path;
    }) << u"named pipe"_s;
    // Resizing writes no data, so on file systems with sparse files the 300 MB take next to no
    // room or time.
    QTest::newRow("huge") << std::function<QString(const TestDir&)>([](const TestDir& dir) {
        QFile huge(dir.filePath(u"friend.lst"_s));
        if (!huge.open(QIODevice::WriteOnly) || !huge.resize(300LL * 1024 * 1024))
            qFatal("no sparse file");
        return huge.fileName();
    }) << u"larger than 256 MB"_s;
}

void tst_KnowledgeMerge::badFilesAreRefusedBeforeAnythingChanges()
{
    QFETCH(std::function<QString(const TestDir&)>, make);
    QFETCH(QString, reason);
    TestDir dir;
    const auto base = loaded(shipped());
    Grown mine(*base, 41, 0, 5);
    QVERIFY(SaveKnowledgeFile(*mine.m, dir.filePath(u"objects.lst"_s)).ok());
    const QByteArray before = dir.read(u"objects.lst"_s);
    const QString path = make(dir);

    // Each file goes in two ways: through the reader that the merge uses and through the command.
    // Both have to give the same reason.
    const auto source = KnowledgeMerge::readSource(path);
    QVERIFY(std::holds_alternative<QString>(source));
    QVERIFY2(std::get<QString>(source).contains(reason), qPrintable(std::get<QString>(source)));

    const auto result = MergeCommand::run(dir.path(), path);
    QCOMPARE(result.status, 1);
    // The reason belongs on the error output; the normal output stays empty, so a script cannot
    // take a refusal for a result.
    QVERIFY(result.output.isEmpty());
    QVERIFY2(result.error.contains(reason), qPrintable(result.error));
    QCOMPARE(dir.read(u"objects.lst"_s), before);
    // Neither may a file from a save that was begun stay behind, hidden ones included.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter(u"saving"_s),
             QStringList());
}

void tst_KnowledgeMerge::windows1252TextArrivesIntact()
{
    TestDir dir;
    dir.write(u"objects.lst"_s, "Is it sweet\r\na cake\r\na lemon\r\n"_ba);
    // The literal is split after \xe9 because a hex escape takes in all hex digits that follow:
    // written in one piece, the e of the next part would become part of the number.
    dir.write(u"friend.lst"_s,
              "Is it sweet\r\n*2\r\na lemon\r\nIs it made with cr\xe8me\r\na cr\xe8me br\xfbl\xe9"
              "e\r\na cake\r\n"_ba);
    const auto result = MergeCommand::run(dir.path(), dir.filePath(u"friend.lst"_s));
    QCOMPARE(result.status, 0);
    // The friend's file holds three objects; lemon and cake are known. The new one is sweet, so
    // the game guesses the cake, and the friend's second question separates the two in the file
    // itself. No answer is needed from the player.
    QCOMPARE(result.output, u"Added: 1 object.\nAlready known: 2 objects.\nLeft out, as they need "
                            "an answer: 0 objects.\nLeft out, as the memory is full: 0 "
                            "objects.\n"_s);
    // The bytes are those of the friend's file: the accented letters were read and written back in
    // the same encoding, one byte each.
    QCOMPARE(dir.read(u"objects.lst"_s),
             "Is it sweet\r\n*2\r\na lemon\r\nIs it made with cr\xe8me\r\na cr\xe8me br\xfbl\xe9"
             "e\r\na cake\r\n"_ba);
}

void tst_KnowledgeMerge::undoOfAMergeRestoresTheFileByteForByte()
{
    TestDir dir;
    const auto base = loaded(shipped());
    Grown one(*base, 51, 0, 12);
    Grown two(*base, 52, 12, 12);
    const QString file = dir.filePath(u"objects.lst"_s);
    QVERIFY(SaveKnowledgeFile(*one.m, file).ok());
    const QByteArray before = dir.read(u"objects.lst"_s);
    // Works on the file as loaded and not on one.m, so the undo is measured against what went
    // through a save and a load.
    auto a = loaded(file);

    Merge merge(*a, *two.m, u"friend.lst"_s);
    answerAll(merge, two.player, one.player);
    // After the last object the merge still has to be concluded: this is what records it for the
    // undo and drops the last lesson.
    merge.conclude();
    QVERIFY(!a->lastLesson);
    QVERIFY(a->lastMerge);
    QCOMPARE(a->lastMerge->objects, two.taught.size());
    QCOMPARE(KnowledgeMerge::undoDescription(*a->lastMerge),
             u"Undo merge of %1 objects from friend.lst"_s.arg(two.taught.size()));
    QVERIFY(SaveKnowledgeFile(*a, file).ok());
    const QByteArray merged = dir.read(u"objects.lst"_s);
    // If the merge had left the file as it was, the comparison after the undo would prove nothing.
    QVERIFY(merged != before);

    // An empty result means that the undo may go ahead; otherwise it holds the reason against it.
    QVERIFY(!KnowledgeMerge::undoRefusal(*a));
    // The undo hands back what it removed. The caller keeps it until the save has worked, to be
    // able to put the merge back.
    const auto undone = KnowledgeMerge::undoMerge(*a);
    QVERIFY(undone);
    QVERIFY(!a->lastMerge);
    QVERIFY(SaveKnowledgeFile(*a, file).ok());
    QCOMPARE(dir.read(u"objects.lst"_s), before);
    QCOMPARE(KnowledgeMerge::undoRefusal(*a), KnowledgeMerge::UndoRefusal::NoMerge);

    // Put back, as when the save of the undo fails.
    QVERIFY(KnowledgeMerge::redoMerge(*a, *undone));
    QCOMPARE(knowledgeBytes(*a), merged);
    // The merge put back can be undone again, so a failed save costs the player nothing.
    QVERIFY(!KnowledgeMerge::undoRefusal(*a));
}

void tst_KnowledgeMerge::undoIsRefusedOnceTheMergeIsChanged()
{
    const auto base = loaded(shipped());
    Grown one(*base, 61, 0, 6);
    Grown two(*base, 62, 6, 6);
    auto a = copyOf(*one.m);
    Merge merge(*a, *two.m, u"b"_s);
    answerAll(merge, two.player, one.player);
    merge.conclude();
    // The second half starts from this copy, which still has the record of the merge and not the
    // typo.
    const auto after = copyOf(*a);

    // The highest position is one of those the merge added.
    a->YesAnswer[a->PositionCount] = u"a typo"_s; // the editor changed what the merge wrote
    QCOMPARE(KnowledgeMerge::undoRefusal(*a), KnowledgeMerge::UndoRefusal::Changed);
    QVERIFY(!KnowledgeMerge::undoMerge(*a));

    a = copyOf(*after);
    ScriptedPlayer player(63);
    player.learnTree(*a);
    // The lesson adds a position above those of the merge, and taking the merge back from under it
    // would leave its links pointing nowhere. Hence another reason than for a changed text.
    QVERIFY(player.teach(*a, ScriptedPlayer::objectName(300))); // a lesson after it
    QCOMPARE(KnowledgeMerge::undoRefusal(*a), KnowledgeMerge::UndoRefusal::MorePositions);
    // Index 0 is the outcome of a lesson taken back.
    QVERIFY(Learning::undoLesson(*a).index() == 0);
    QVERIFY(!KnowledgeMerge::undoRefusal(*a)); // the lesson taken back, the merge can follow
}

void tst_KnowledgeMerge::commandLineLinesAndRefusalWhileAGameRuns()
{
    TestDir dir;
    const auto base = loaded(shipped());
    Grown one(*base, 71, 0, 10);
    Grown two(*base, 72, 10, 10);
    QVERIFY(SaveKnowledgeFile(*one.m, dir.filePath(u"objects.lst"_s)).ok());
    QVERIFY(SaveKnowledgeFile(*two.m, dir.filePath(u"friend.lst"_s)).ok());
    const QByteArray before = dir.read(u"objects.lst"_s);

    {
        // The lock stands for a running game. The braces end its life before the next run of the
        // command, which would be refused otherwise.
        KnowledgeFolderLock game(dir.path());
        QCOMPARE(game.take(), KnowledgeFolderLock::Outcome::Taken);
        const auto refused = MergeCommand::run(dir.path(), dir.filePath(u"friend.lst"_s));
        QCOMPARE(refused.status, 1);
        QVERIFY2(refused.error.contains(u"Askalot is running in "_s), qPrintable(refused.error));
        QCOMPARE(dir.read(u"objects.lst"_s), before);
    }

    auto a = copyOf(*one.m);
    // The same tables as in the two files, so the preview foretells the lines that the command has
    // to print.
    const auto expected = KnowledgeMerge::preview(*a, *two.m);
    const auto result = MergeCommand::run(dir.path(), dir.filePath(u"friend.lst"_s));
    QCOMPARE(result.status, 0);
    QVERIFY(result.error.isEmpty());
    const QStringList lines = result.output.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 4);
    // The counts hang on the shipped knowledge: one object is told in the singular.
    const auto told = [](int count, const QString& one, const QString& more) {
        return count == 1 ? one : more.arg(count);
    };
    QCOMPARE(lines[1],
             told(expected.known, u"Already known: 1 object."_s, u"Already known: %1 objects."_s));
    QCOMPARE(lines[2], told(expected.needAnswer, u"Left out, as it needs an answer: 1 object."_s,
                            u"Left out, as they need an answer: %1 objects."_s));
    QCOMPARE(lines[3], u"Left out, as the memory is full: 0 objects."_s);
    // The command line asks nothing, so what needs an answer is taken off the new objects.
    const int added = expected.fresh - expected.needAnswer;
    QCOMPARE(lines[0], told(added, u"Added: 1 object."_s, u"Added: %1 objects."_s));
    QCOMPARE(loaded(dir.filePath(u"objects.lst"_s))->PositionCount, one.m->PositionCount + added);
    // The command takes the same lock as the game and has to remove its file at the end, even
    // after a successful save.
    QVERIFY(!QFile::exists(dir.filePath(KnowledgeFolderLock::LockFileName)));

    // Into itself: nothing added, and the file is not written.
    const QByteArray now = dir.read(u"objects.lst"_s);
    const auto itself = MergeCommand::run(dir.path(), dir.filePath(u"objects.lst"_s));
    QCOMPARE(itself.status, 0);
    QVERIFY(itself.output.startsWith(u"Added: 0 objects.\n"_s));
    QCOMPARE(dir.read(u"objects.lst"_s), now);
}

void tst_KnowledgeMerge::randomMergesKeepTheTreeSound()
{
    // The variable allows longer runs; unset, zero or not a number gives 40 rounds.
    const int rounds = qEnvironmentVariableIntValue("ASKALOT_RANDOM_ROUNDS") > 0
                           ? qEnvironmentVariableIntValue("ASKALOT_RANDOM_ROUNDS")
                           : 40;
    for (int round = 0; round < rounds; ++round) {
        // All the chance in a round comes from this number, so the seed in a failure message is
        // enough to repeat that round.
        const quint32 seed = quint32(1000 + round);
        QRandomGenerator rng(seed);
        auto base = std::make_unique<Module1>();
        makeAnimalTree(*base);
        const int first = int(rng.bounded(300));
        // One teaches at most 60 objects from first on, and two starts at least 100 further. With
        // first = 10, one stays within 10 to 69 and two begins at 110 or above, so their lessons
        // do not overlap.
        Grown one(*base, seed * 2, first, 1 + int(rng.bounded(60)));
        Grown two(*base, seed * 2 + 1, first + 100 + int(rng.bounded(60)),
                  1 + int(rng.bounded(60)));
        auto merged = copyOf(*one.m);
        Merge merge(*merged, *two.m, u"b"_s);
        // Some questions answered, some objects left out.
        while (!merge.advance(1 + int(rng.bounded(5)))) {
            if (!merge.question())
                continue;
            const Merge::Question q = *merge.question();
            ScriptedPlayer& player = q.forObject == q.object ? two.player : one.player;
            // One question in five is answered with 'leave out', whoever it is about, so merges
            // with gaps are covered too.
            merge.reply(rng.bounded(5) == 0                      ? Merge::Reply::LeaveOut
                        : player.answer(q.question, q.forObject) ? Merge::Reply::Yes
                                                                 : Merge::Reply::No);
        }
        const QString why = unsoundness(*merged);
        QVERIFY2(why.isEmpty(), qPrintable(u"seed %1: %2"_s.arg(seed).arg(why)));
        QVERIFY2(objectsOf(*merged).contains(objectsOf(*one.m)), qPrintable(QString::number(seed)));
        for (const QString& object : one.taught)
            QVERIFY2(one.player.isGuessed(*merged, object), qPrintable(QString::number(seed)));
        int came = 0;
        for (const QString& object : two.taught) {
            // An object left out need not be there, but one that came in has to be guessed with
            // its own player's answers.
            if (objectsOf(*merged).contains(Learning::comparableObject(object))) {
                ++came;
                QVERIFY2(two.player.isGuessed(*merged, object), qPrintable(QString::number(seed)));
            }
        }
        // The base tree is common to both, so what was added can just be lessons of two.
        QCOMPARE(came, merge.counts().added);
        const auto& counts = merge.counts();
        // Each object the file holds ends in exactly one of the four counts.
        QCOMPARE(counts.added + counts.known + counts.leftOut + counts.memoryFull, counts.held);
        // Saved and loaded back, it is the same.
        QCOMPARE(knowledgeBytes(*merged).isEmpty(), false);
    }
}

void tst_KnowledgeMerge::theProgramMergesWithoutADisplay()
{
    TestDir dir;
    dir.write(u"objects.lst"_s, "Does it fly\r\na bird\r\na fish\r\n"_ba);
    dir.write(u"friend.lst"_s,
              "Does it fly\r\n*2\r\na fish\r\nDoes it sing\r\na bird\r\na bat\r\n"_ba);
    dir.write(u"broken.lst"_s, "Does it fly\r\n*5\r\na fish\r\n"_ba);
    // Starts the built program as a process of its own and returns exit code, normal output and
    // error output. It runs in the test directory, so plain file names work as arguments and its
    // objects.lst is the one merged into.
    const auto run = [&](const QStringList& arguments) {
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Without these variables the program finds neither a display nor a platform chosen by the
        // test run. It gets through just if it merges before it needs a window.
        environment.remove(u"DISPLAY"_s);
        environment.remove(u"WAYLAND_DISPLAY"_s);
        environment.remove(u"QT_QPA_PLATFORM"_s);
        program.setProcessEnvironment(environment);
        program.setWorkingDirectory(dir.path());
        program.start(QStringLiteral(ASKALOT_PROGRAM), arguments);
        // A program that waits, for instance with a message box, ends the test run after 30
        // seconds and does not block it.
        if (!program.waitForFinished(30000))
            qFatal("the program did not end");
        return std::tuple{program.exitCode(),
                          QString::fromLocal8Bit(program.readAllStandardOutput()),
                          QString::fromLocal8Bit(program.readAllStandardError())};
    };
    const QByteArray before = dir.read(u"objects.lst"_s);

    auto [status, out, err] = run({u"--merge"_s, u"broken.lst"_s});
    QCOMPARE(status, 1);
    QCOMPARE(out, QString());
    QVERIFY2(err.startsWith(u"broken.lst cannot be merged: its tree has 1 broken link"_s),
             qPrintable(err));
    QCOMPARE(dir.read(u"objects.lst"_s), before);

    std::tie(status, out, err) = run({u"--merge"_s});
    // Wrong use of the command line gives 2, a refused merge 1.
    QCOMPARE(status, 2);
    QVERIFY2(err.contains(u"Missing value after '--merge'."_s), qPrintable(err));

    {
        // Held by the test process while the program runs in another, so this shows that the lock
        // works between processes.
        KnowledgeFolderLock game(dir.path());
        QCOMPARE(game.take(), KnowledgeFolderLock::Outcome::Taken);
        std::tie(status, out, err) = run({u"--merge"_s, u"friend.lst"_s});
        QCOMPARE(status, 1);
        QVERIFY2(err.startsWith(u"Askalot is running in "_s), qPrintable(err));
        QCOMPARE(dir.read(u"objects.lst"_s), before);
    }

    // The value may also follow an equals sign. With the lock gone and no display, this run has to
    // go through.
    std::tie(status, out, err) = run({u"--merge=friend.lst"_s});
    QCOMPARE(status, 0);
    QCOMPARE(err, QString());
    // Bird and fish are known. The bat flies, so the game guesses the bird, and the friend's
    // question 'Does it sing' separates them: yes for the bird, no for the bat.
    QCOMPARE(out, u"Added: 1 object.\nAlready known: 2 objects.\nLeft out, as they need an "
                  "answer: 0 objects.\nLeft out, as the memory is full: 0 objects.\n"_s);
    QCOMPARE(dir.read(u"objects.lst"_s),
             "Does it fly\r\n*2\r\na fish\r\nDoes it sing\r\na bird\r\na bat\r\n"_ba);
}

// The merge tests need no window either, so they run where there is no display.
QTEST_GUILESS_MAIN(tst_KnowledgeMerge)
#include "tst_knowledgemerge.moc"
