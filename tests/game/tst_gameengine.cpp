// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "game/GameEngine.h"
#include "kb/KnowledgeBase.h"
#include "kb/KnowledgeFile.h"
#include "kb/Module1.h"
#include "learn/KnownObject.h"
#include "support/Tables.h"

#include <QTest>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;
using namespace GameEngine;

namespace {

// The rows of a ladder as a player sees them, without a window: the prompt on each row.
struct Ladder
{
    Module1& m;
    std::array<QString, LadderRows + 1> prompts;

    explicit Ladder(Module1& module)
        : m(module)
    {
        newGame(m);
        prompts[1] = firstPrompt(m);
    }

    ReplyResult answer(qint16 row, Side side)
    {
        ReplyResult result = reply(m, row, side);
        if (result.outcome == ReplyResult::NextPrompt)
            prompts[m.CurrentRow] = result.prompt;
        return result;
    }
    ReplyResult answerCurrent(Side side) { return answer(m.CurrentRow, side); }
    ReplyResult notSure()
    {
        ReplyResult result = replyNotSure(m);
        if (result.outcome == ReplyResult::NextPrompt)
            prompts[m.CurrentRow] = result.prompt;
        return result;
    }
    QString current() const { return prompts[m.CurrentRow]; }
};

// Eight objects, three questions deep, every question with as many objects on each side.
const QList<Record> BalancedTree = {{u"q1"_s, u"*2"_s, u"*3"_s}, {u"q2"_s, u"*4"_s, u"*5"_s},
                                    {u"q3"_s, u"*6"_s, u"*7"_s}, {u"q4"_s, u"a"_s, u"b"_s},
                                    {u"q5"_s, u"c"_s, u"d"_s},   {u"q6"_s, u"e"_s, u"f"_s},
                                    {u"q7"_s, u"g"_s, u"h"_s}};

// Yes, no, no leads to "far", and yes, no, yes to "near": four objects stand on the no side of
// the first question, one on the other side of the second and of the third.
const QList<Record> HeavyFirstNo = {
    {u"first"_s, u"*2"_s, u"*4"_s},    {u"second"_s, u"beside"_s, u"*3"_s},
    {u"third"_s, u"near"_s, u"far"_s}, {u"fourth"_s, u"*5"_s, u"*6"_s},
    {u"fifth"_s, u"w"_s, u"x"_s},      {u"sixth"_s, u"y"_s, u"z"_s}};

// Position 1 has two objects under its yes and three under its no; position 2 two alike.
const QList<Record> UnevenTree = {{u"is it alive"_s, u"*2"_s, u"*3"_s},
                                  {u"does it bark"_s, u"a dog"_s, u"a cat"_s},
                                  {u"can you sit on it"_s, u"*4"_s, u"a cup"_s},
                                  {u"does it have legs"_s, u"a chair"_s, u"a sofa"_s}};

} // namespace

class tst_GameEngine : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void freshLadderAsksTheRootQuestion();
    void firstReplyFollowsALink();
    void objectAnswerIsGuessedAsStored_data();
    void objectAnswerIsGuessedAsStored();
    void replyToAGuessEndsTheGameAndKeepsTheGuess_data();
    void replyToAGuessEndsTheGameAndKeepsTheGuess();
    void earlierRowUnderAGuessIsAChangedAnswer();
    void replyOnRow22TurnsThePage();
    void changedAnswerReplaysOnlyTheRepliesAbove();
    void changedAnswerOnALaterPageKeepsEarlierPages();
    void loneStarLeadsToTheEmptyRecord();
    void linkOutsideTheTablesLeadsToTheEmptyRecord_data();
    void linkOutsideTheTablesLeadsToTheEmptyRecord();
    void replayFollowsTheTablesAsTheyStandNow();
    void gameStopsAtItsReplyLimit_data();
    void gameStopsAtItsReplyLimit();
    void guessAfterTheLastReplyCanStillBeAnswered();
    void objectsUnderCountsEachPlaceOnce_data();
    void objectsUnderCountsEachPlaceOnce();
    void notSureTakesTheLargerSide_data();
    void notSureTakesTheLargerSide();
    void wrongGuessTurnsTheNotSureRowToItsOtherSide_data();
    void wrongGuessTurnsTheNotSureRowToItsOtherSide();
    void notSureRowsAreTriedLatestFirst();
    void chosenReplyOnANotSureRowIsOrdinary_data();
    void chosenReplyOnANotSureRowIsOrdinary();
    void notSureRowOnAnEarlierPageIsNotTried();
    void notSureCannotAnswerAGuess();
    void notSureFindsEveryShippedObject_data();
    void notSureFindsEveryShippedObject();
    void keepGuessingTurnsUpToThreeRowsThenLearns();
    void keepGuessingTriesTheLikeliestRowFirst();
    void keepGuessingTriesOnlyRowsAboveTheOneItTurned();
    void keepGuessingComesAfterTheNotSureRows();
    void keepGuessingStartsAfreshEachGame();
    void keepGuessingOffLearnsAtOnce();
    void keepGuessingFindsAnswersGivenTheOtherWay();

private:
    std::unique_ptr<Module1> m;
};

void tst_GameEngine::init()
{
    m = std::make_unique<Module1>();
    makeAnimalTree(*m);
    m->NoAnswer[3] = QString(); // an empty answer is guessed as it stands
}

void tst_GameEngine::freshLadderAsksTheRootQuestion()
{
    m->PageBase = 45;
    m->CurrentRow = 7;
    m->CurrentPosition = 3;
    Ladder ladder(*m);
    QCOMPARE(int(m->PageBase), 1);
    QCOMPARE(int(m->CurrentRow), 1);
    QCOMPARE(int(m->CurrentPosition), 1);
    QCOMPARE(ladder.current(), u"Is it alive?"_s);
}

void tst_GameEngine::firstReplyFollowsALink()
{
    Ladder ladder(*m);
    const ReplyResult result = ladder.answer(1, Side::Yes);
    QCOMPARE(result.outcome, ReplyResult::NextPrompt);
    QVERIFY(!result.pageTurned);
    QCOMPARE(result.prompt, u"Does it bark?"_s);
    QVERIFY(m->YesReplies[1]);
    QCOMPARE(int(m->CurrentRow), 2);
    QCOMPARE(m->PendingAnswer, u"*2"_s);
    QCOMPARE(int(m->LastBranch), 1);
    QCOMPARE(int(m->CurrentPosition), 2); // moved on by the link
}

void tst_GameEngine::objectAnswerIsGuessedAsStored_data()
{
    QTest::addColumn<int>("first");  // 1 yes, 0 no
    QTest::addColumn<int>("second"); // 1 yes, 0 no
    QTest::addColumn<QString>("guess");
    QTest::addColumn<int>("branch");
    QTest::newRow("capitals kept") << 1 << 1 << u"Is it a Dog? "_s << 1;
    QTest::newRow("no side") << 1 << 0 << u"Is it a cat? "_s << -1;
    QTest::newRow("empty answer") << 0 << 0 << u"Is it ? "_s << -1;
}

void tst_GameEngine::objectAnswerIsGuessedAsStored()
{
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(QString, guess);
    QFETCH(int, branch);
    Ladder ladder(*m);
    ladder.answer(1, first ? Side::Yes : Side::No);
    const ReplyResult result = ladder.answer(2, second ? Side::Yes : Side::No);
    QCOMPARE(result.prompt, guess);
    QVERIFY(isGuessPrompt(result.prompt));
    QCOMPARE(int(m->LastBranch), branch);
    QCOMPARE(int(m->CurrentPosition), first ? 2 : 3); // the position whose answer is guessed
}

void tst_GameEngine::replyToAGuessEndsTheGameAndKeepsTheGuess_data()
{
    QTest::addColumn<bool>("yes");
    QTest::addColumn<int>("outcome");
    QTest::newRow("yes: already known") << true << int(ReplyResult::AlreadyKnown);
    QTest::newRow("no: learn") << false << int(ReplyResult::Learn);
}

void tst_GameEngine::replyToAGuessEndsTheGameAndKeepsTheGuess()
{
    QFETCH(bool, yes);
    QFETCH(int, outcome);
    Ladder ladder(*m);
    ladder.answer(1, Side::Yes);
    ladder.answer(2, Side::No);
    const ReplyResult result = ladder.answer(3, yes ? Side::Yes : Side::No);
    QCOMPARE(int(result.outcome), outcome);
    QCOMPARE(int(m->CurrentPosition), 2);
    QCOMPARE(int(m->LastBranch), -1);
    QCOMPARE(m->PendingAnswer, u"a cat"_s);
    QCOMPARE(int(m->CurrentRow), 3);
    QCOMPARE(m->YesReplies[3], yes);

    // A new game begins with the old replies still recorded.
    Ladder next(*m);
    QCOMPARE(next.current(), u"Is it alive?"_s);
    QVERIFY(m->YesReplies[1]);
    QVERIFY(!m->YesReplies[2]);
}

void tst_GameEngine::earlierRowUnderAGuessIsAChangedAnswer()
{
    // The guess stands on the current row only: a reply above it goes back in the game.
    Ladder ladder(*m);
    ladder.answer(1, Side::Yes);
    ladder.answer(2, Side::Yes);
    QCOMPARE(ladder.current(), u"Is it a Dog? "_s);
    ReplyResult result = ladder.answer(1, Side::No);
    QCOMPARE(result.outcome, ReplyResult::NextPrompt);
    QCOMPARE(result.prompt, u"Can you sit on it?"_s);
    // Row 3 is a question's row again once the game gets there.
    result = ladder.answer(2, Side::Yes);
    QCOMPARE(result.prompt, u"Is it a chair? "_s);
    QCOMPARE(ladder.answer(3, Side::No).outcome, ReplyResult::Learn);
    QCOMPARE(m->PendingAnswer, u"a chair"_s);
}

void tst_GameEngine::replyOnRow22TurnsThePage()
{
    makeChain(*m, 30);
    Ladder ladder(*m);
    for (int row = 1; row < 22; ++row)
        QCOMPARE(ladder.answerCurrent(Side::Yes).pageTurned, false);
    QCOMPARE(int(m->CurrentRow), 22);
    QCOMPARE(ladder.current(), u"Question 22?"_s);

    const ReplyResult turn = ladder.answer(22, Side::Yes);
    QVERIFY(turn.pageTurned);
    QCOMPARE(int(m->PageBase), 23);
    QCOMPARE(int(m->CurrentRow), 1);
    QCOMPARE(turn.prompt, u"Question 23?"_s);

    // Row 1 of page 2 is reply 23; its replay walks replies 1 to 22.
    const ReplyResult next = ladder.answer(1, Side::No);
    QVERIFY(!m->YesReplies[23]);
    QCOMPARE(int(m->CurrentPosition), 23);
    QCOMPARE(next.prompt, u"Is it object 23? "_s);
    QCOMPARE(int(m->CurrentRow), 2);
}

void tst_GameEngine::changedAnswerReplaysOnlyTheRepliesAbove()
{
    makeChain(*m, 10);
    Ladder ladder(*m);
    for (int row = 1; row <= 5; ++row)
        ladder.answerCurrent(Side::Yes);
    QCOMPARE(int(m->CurrentRow), 6);

    const ReplyResult result = ladder.answer(3, Side::No);
    QCOMPARE(int(m->CurrentRow), 4);
    QCOMPARE(int(m->CurrentPosition), 3);
    QCOMPARE(m->PendingAnswer, u"object 3"_s);
    QCOMPARE(result.prompt, u"Is it object 3? "_s);
    QVERIFY(m->YesReplies[4] && m->YesReplies[5]); // stale, unread until answered again
}

void tst_GameEngine::changedAnswerOnALaterPageKeepsEarlierPages()
{
    makeChain(*m, 40);
    Ladder ladder(*m);
    for (int reply = 1; reply <= 25; ++reply)
        ladder.answerCurrent(Side::Yes);
    QCOMPARE(int(m->PageBase), 23);
    QCOMPARE(int(m->CurrentRow), 4);

    const ReplyResult result = ladder.answer(1, Side::No);
    QCOMPARE(int(m->CurrentPosition), 23);
    QCOMPARE(result.prompt, u"Is it object 23? "_s);
    QCOMPARE(int(m->PageBase), 23);
    QCOMPARE(int(m->CurrentRow), 2);
}

void tst_GameEngine::loneStarLeadsToTheEmptyRecord()
{
    m->YesAnswer[1] = u"*"_s;
    Ladder ladder(*m);
    const ReplyResult result = ladder.answer(1, Side::Yes);
    QCOMPARE(int(m->CurrentPosition), 0);
    QCOMPARE(result.prompt, u"?"_s);
    QVERIFY(!isGuessPrompt(result.prompt));

    // The empty record's answers are empty objects.
    const ReplyResult guess = ladder.answer(2, Side::No);
    QCOMPARE(guess.prompt, u"Is it ? "_s);
    QCOMPARE(int(m->CurrentPosition), 0);
}

void tst_GameEngine::linkOutsideTheTablesLeadsToTheEmptyRecord_data()
{
    QTest::addColumn<QString>("link");
    QTest::newRow("past the tables") << u"*1001"_s;
    QTest::newRow("negative") << u"*-2"_s;
    QTest::newRow("beyond 16 bits") << u"*99999"_s;
    QTest::newRow("beyond a double") << u"*1e999"_s;
}

void tst_GameEngine::linkOutsideTheTablesLeadsToTheEmptyRecord()
{
    QFETCH(QString, link);
    m->NoAnswer[1] = link;
    Ladder ladder(*m);
    QCOMPARE(ladder.answer(1, Side::No).prompt, u"?"_s);
    QCOMPARE(int(m->CurrentPosition), 0);
    QCOMPARE(ladder.answer(2, Side::Yes).prompt, u"Is it ? "_s);
    QCOMPARE(int(m->CurrentPosition), 0); // the replay decoded the same link to 0
}

void tst_GameEngine::replayFollowsTheTablesAsTheyStandNow()
{
    Ladder ladder(*m);
    ladder.answer(1, Side::Yes); // at "Does it bark?"
    // The editor retypes the link while the game waits; the next reply replays through it.
    m->YesAnswer[1] = u"*3"_s;
    const ReplyResult result = ladder.answer(2, Side::Yes);
    QCOMPARE(int(m->CurrentPosition), 3);
    QCOMPARE(result.prompt, u"Is it a chair? "_s);
}

void tst_GameEngine::gameStopsAtItsReplyLimit_data()
{
    QTest::addColumn<bool>("loop");
    QTest::newRow("a chain deeper than 200") << false;
    QTest::newRow("a link loop") << true;
}

void tst_GameEngine::gameStopsAtItsReplyLimit()
{
    QFETCH(bool, loop);
    makeChain(*m, 300);
    if (loop)
        m->YesAnswer[5] = u"*2"_s;
    Ladder ladder(*m);
    for (int reply = 1; reply < 200; ++reply)
        QCOMPARE(ladder.answerCurrent(Side::Yes).outcome, ReplyResult::NextPrompt);
    QCOMPARE(int(m->PageBase), 199);
    QCOMPARE(int(m->CurrentRow), 2);
    QCOMPARE(ladder.answerCurrent(Side::Yes).outcome, ReplyResult::TooLong);
}

void tst_GameEngine::guessAfterTheLastReplyCanStillBeAnswered()
{
    makeChain(*m, 300);
    m->YesAnswer[200] = u"a needle"_s;
    Ladder ladder(*m);
    for (int reply = 1; reply < 200; ++reply)
        ladder.answerCurrent(Side::Yes);
    const ReplyResult last = ladder.answerCurrent(Side::Yes);
    QCOMPARE(last.outcome, ReplyResult::NextPrompt);
    QCOMPARE(last.prompt, u"Is it a needle? "_s);
    // Reply 201 answers the guess; it is not recorded anywhere.
    QCOMPARE(ladder.answerCurrent(Side::No).outcome, ReplyResult::Learn);
    QCOMPARE(int(m->CurrentPosition), 200);
    QCOMPARE(int(m->LastBranch), 1);
}

void tst_GameEngine::objectsUnderCountsEachPlaceOnce_data()
{
    QTest::addColumn<QList<Record>>("records");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("objects");
    QTest::newRow("an object") << UnevenTree << u"a dog"_s << 1;
    QTest::newRow("an empty object") << UnevenTree << QString() << 1;
    QTest::newRow("a question") << UnevenTree << u"*2"_s << 2;
    QTest::newRow("questions under questions") << UnevenTree << u"*3"_s << 3;
    QTest::newRow("the whole tree") << UnevenTree << u"*1"_s << 5;
    // The editor can make links meet or loop: the count still ends, and counts a place once.
    QTest::newRow("two links to one question")
        << QList<Record>{{u"q1"_s, u"*2"_s, u"*2"_s}, {u"q2"_s, u"a dog"_s, u"a cat"_s}} << u"*1"_s
        << 2;
    QTest::newRow("a loop") << QList<Record>{{u"q1"_s, u"*2"_s, u"a cup"_s},
                                             {u"q2"_s, u"*1"_s, u"a cat"_s}}
                            << u"*1"_s << 2;
    QTest::newRow("a link to itself") << QList<Record>{{u"q1"_s, u"*1"_s, u"*1"_s}} << u"*1"_s << 0;
    QTest::newRow("the empty record") << UnevenTree << u"*"_s << 2;
    QTest::newRow("outside the tables") << UnevenTree << u"*5000"_s << 2;
}

void tst_GameEngine::objectsUnderCountsEachPlaceOnce()
{
    QFETCH(QList<Record>, records);
    QFETCH(QString, answer);
    QFETCH(int, objects);
    auto tablesOf = tables(records);
    QCOMPARE(objectsUnder(*tablesOf, answer), objects);
}

void tst_GameEngine::notSureTakesTheLargerSide_data()
{
    QTest::addColumn<QList<int>>("chosen"); // the replies before "not sure", 1 yes, 0 no
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("prompt");
    QTest::newRow("more under no") << QList<int>{} << false << u"Can you sit on it?"_s;
    QTest::newRow("more under yes") << QList<int>{0} << true << u"Does it have legs?"_s;
    QTest::newRow("alike: yes") << QList<int>{1} << true << u"Is it a dog? "_s;
}

void tst_GameEngine::notSureTakesTheLargerSide()
{
    QFETCH(QList<int>, chosen);
    QFETCH(bool, yes);
    QFETCH(QString, prompt);
    fill(*m, UnevenTree);
    Ladder ladder(*m);
    for (int reply : chosen)
        ladder.answerCurrent(reply ? Side::Yes : Side::No);
    const qint16 row = m->CurrentRow;
    QVERIFY(canAnswerNotSure(*m));
    const ReplyResult result = ladder.notSure();
    QCOMPARE(result.outcome, ReplyResult::NextPrompt);
    QCOMPARE(result.prompt, prompt);
    QCOMPARE(int(result.answeredRow), int(row));
    QCOMPARE(result.answeredSide == Side::Yes, yes);
    // Recorded as any reply on that row, and known as "not sure".
    QCOMPARE(m->YesReplies[row], yes);
    QCOMPARE(int(m->LastBranch), yes ? 1 : -1);
    QCOMPARE(int(m->CurrentRow), row + 1);
    QVERIFY(isNotSure(*m, row));
    for (qint16 above = 1; above < row; ++above)
        QVERIFY(!isNotSure(*m, above));
}

void tst_GameEngine::wrongGuessTurnsTheNotSureRowToItsOtherSide_data()
{
    QTest::addColumn<bool>("rightAtLast");
    QTest::newRow("the other side is right") << true;
    QTest::newRow("both sides wrong") << false;
}

void tst_GameEngine::wrongGuessTurnsTheNotSureRowToItsOtherSide()
{
    QFETCH(bool, rightAtLast);
    fill(*m, UnevenTree);
    Ladder ladder(*m);
    ladder.answer(1, Side::Yes);
    ladder.notSure(); // alike: yes
    QCOMPARE(ladder.current(), u"Is it a dog? "_s);

    // As if the player had clicked No on row 2: the game goes on from row 3.
    const ReplyResult retry = ladder.answer(3, Side::No);
    QCOMPARE(retry.outcome, ReplyResult::NextPrompt);
    QCOMPARE(int(retry.answeredRow), 2);
    QVERIFY(retry.answeredSide == Side::No);
    QCOMPARE(retry.prompt, u"Is it a cat? "_s);
    QCOMPARE(int(m->CurrentRow), 3);
    QVERIFY(!m->YesReplies[2]);
    QVERIFY(m->YesReplies[1]);
    QVERIFY(isNotSure(*m, 2)); // still a "not sure" row, now tried both ways

    const ReplyResult last = ladder.answer(3, rightAtLast ? Side::Yes : Side::No);
    QCOMPARE(last.outcome, rightAtLast ? ReplyResult::AlreadyKnown : ReplyResult::Learn);
    QCOMPARE(int(last.answeredRow), 0);
    // The lesson goes where the last guess stood.
    QCOMPARE(int(m->CurrentPosition), 2);
    QCOMPARE(int(m->LastBranch), -1);
    QCOMPARE(m->PendingAnswer, u"a cat"_s);
}

void tst_GameEngine::notSureRowsAreTriedLatestFirst()
{
    fill(*m, UnevenTree);
    Ladder ladder(*m);
    ladder.notSure(); // no: three objects under it
    ladder.notSure(); // yes: two against one
    ladder.notSure(); // alike: yes
    QCOMPARE(ladder.current(), u"Is it a chair? "_s);

    const auto wrong = [&](int row, const QString& next) {
        const ReplyResult result = ladder.answerCurrent(Side::No);
        QCOMPARE(result.outcome, ReplyResult::NextPrompt);
        QCOMPARE(int(result.answeredRow), row);
        QCOMPARE(result.prompt, next);
        QCOMPARE(int(m->CurrentRow), row + 1);
    };
    wrong(3, u"Is it a sofa? "_s);
    wrong(2, u"Is it a cup? "_s);
    wrong(1, u"Does it bark?"_s);
    // Row 1 was tried both ways, and rows 2 and 3 went away with their marks.
    QVERIFY(isNotSure(*m, 1));
    QVERIFY(!isNotSure(*m, 2));
    ladder.answerCurrent(Side::Yes);
    QCOMPARE(ladder.current(), u"Is it a dog? "_s);
    QCOMPARE(ladder.answerCurrent(Side::No).outcome, ReplyResult::Learn);
    QCOMPARE(m->PendingAnswer, u"a dog"_s);
    QCOMPARE(int(m->CurrentPosition), 2);
    QCOMPARE(int(m->LastBranch), 1);
}

void tst_GameEngine::chosenReplyOnANotSureRowIsOrdinary_data()
{
    QTest::addColumn<bool>("same");
    QTest::newRow("the side the game took") << true;
    QTest::newRow("the other side") << false;
}

void tst_GameEngine::chosenReplyOnANotSureRowIsOrdinary()
{
    QFETCH(bool, same);
    fill(*m, UnevenTree);
    Ladder ladder(*m);
    ladder.answer(1, Side::Yes);
    ladder.notSure(); // yes
    ladder.answer(2, same ? Side::Yes : Side::No);
    QVERIFY(!isNotSure(*m, 2));
    QCOMPARE(ladder.current(), same ? u"Is it a dog? "_s : u"Is it a cat? "_s);
    QCOMPARE(ladder.answerCurrent(Side::No).outcome, ReplyResult::Learn);
}

void tst_GameEngine::notSureRowOnAnEarlierPageIsNotTried()
{
    makeChain(*m, 30);
    Ladder ladder(*m);
    for (int row = 1; row < 22; ++row)
        ladder.answerCurrent(Side::Yes);
    const ReplyResult turn = ladder.notSure(); // yes: the chain goes on that way
    QVERIFY(turn.pageTurned);
    QCOMPARE(int(turn.answeredRow), 22);
    QVERIFY(m->YesReplies[22]);
    QCOMPARE(turn.prompt, u"Question 23?"_s);
    ladder.answerCurrent(Side::No);
    // Its row can no longer be changed, so the game learns.
    QCOMPARE(ladder.answerCurrent(Side::No).outcome, ReplyResult::Learn);
    QCOMPARE(m->PendingAnswer, u"object 23"_s);
}

void tst_GameEngine::notSureCannotAnswerAGuess()
{
    Ladder ladder(*m);
    QVERIFY(canAnswerNotSure(*m));
    ladder.answer(1, Side::Yes);
    QVERIFY(canAnswerNotSure(*m));
    ladder.answer(2, Side::No);
    QCOMPARE(ladder.current(), u"Is it a cat? "_s);
    QVERIFY(!canAnswerNotSure(*m));
    // Back above the guess, a question can be answered so again.
    ladder.answer(1, Side::No);
    QVERIFY(canAnswerNotSure(*m));
    ladder.answer(2, Side::Yes);
    QVERIFY(!canAnswerNotSure(*m));
    newGame(*m);
    QVERIFY(canAnswerNotSure(*m));
}

void tst_GameEngine::notSureFindsEveryShippedObject_data()
{
    QTest::addColumn<bool>("everywhere");
    QTest::newRow("not sure at one question of the way") << false;
    QTest::newRow("not sure at every question of the way") << true;
}

void tst_GameEngine::notSureFindsEveryShippedObject()
{
    // A player thinks of an object of the shipped knowledge and answers truly, but "not sure"
    // where the row says; off the way to the object, yes. Either side of a question the player
    // cannot decide must lead to the object without a lesson.
    QFETCH(bool, everywhere);
    QVERIFY(LoadKnowledgeFile(*m, QStringLiteral(ASKALOT_SHIPPED_KNOWLEDGE)).ok());
    for (qint16 p = 1; p <= m->PositionCount; ++p) {
        const std::optional<Learning::Path> way = Learning::pathTo(*m, p);
        QVERIFY(way);
        for (const bool yes : {true, false}) {
            const QString object = yes ? m->YesAnswer[p] : m->NoAnswer[p];
            if (IsLink(object))
                continue;
            Learning::Path path = *way;
            path.push_back({p, yes});
            QVERIFY(path.size() < std::size_t(LadderRows)); // all on one page
            for (std::size_t unsure = 0; unsure < (everywhere ? 1 : path.size()); ++unsure) {
                Ladder ladder(*m);
                ReplyResult result;
                for (int reply = 0; reply < 10000; ++reply) {
                    if (m->GuessShown) {
                        result =
                            ladder.answerCurrent(m->PendingAnswer == object ? Side::Yes : Side::No);
                        if (result.outcome != ReplyResult::NextPrompt)
                            break;
                        continue;
                    }
                    const auto step = std::find_if(path.begin(), path.end(), [&](const auto& s) {
                        return s.position == m->CurrentPosition;
                    });
                    if (step != path.end() &&
                        (everywhere || std::size_t(step - path.begin()) == unsure))
                        result = ladder.notSure();
                    else
                        result = ladder.answerCurrent(step == path.end() || step->yes ? Side::Yes
                                                                                      : Side::No);
                    QCOMPARE(result.outcome, ReplyResult::NextPrompt);
                }
                QVERIFY2(result.outcome == ReplyResult::AlreadyKnown,
                         qPrintable(u"%1, not sure at %2: the game learns"_s.arg(object).arg(
                             everywhere ? u"every question"_s : QString::number(unsure + 1))));
            }
        }
    }
}

void tst_GameEngine::keepGuessingTurnsUpToThreeRowsThenLearns()
{
    fill(*m, BalancedTree);
    m->KeepGuessing = true;
    Ladder ladder(*m);
    for (int row = 1; row <= 3; ++row)
        ladder.answerCurrent(Side::Yes);
    QCOMPARE(ladder.current(), u"Is it a? "_s);

    // Every row weighs alike here (its other side's objects, doubled a row further down), so
    // the latest goes first; each turn leaves only the rows above it to try.
    const auto wrong = [&](int row, Side taken, const QString& next) {
        const ReplyResult result = ladder.answerCurrent(Side::No);
        QCOMPARE(result.outcome, ReplyResult::NextPrompt);
        QVERIFY(result.keptGuessing);
        QCOMPARE(int(result.answeredRow), row);
        QVERIFY(result.answeredSide == taken);
        QCOMPARE(result.prompt, next);
        QCOMPARE(int(m->CurrentRow), row + 1);
        QVERIFY(m->ReplyKinds[std::size_t(row)] == Module1::ReplyKind::TurnedByGame);
        QVERIFY(!isNotSure(*m, qint16(row)));
    };
    wrong(3, Side::No, u"Is it b? "_s);
    wrong(2, Side::No, u"Q5?"_s);
    ladder.answerCurrent(Side::Yes);
    QCOMPARE(ladder.current(), u"Is it c? "_s);
    wrong(1, Side::No, u"Q3?"_s);
    ladder.answerCurrent(Side::No);
    ladder.answerCurrent(Side::Yes);
    QCOMPARE(ladder.current(), u"Is it g? "_s);
    QCOMPARE(int(m->KeptGuesses), 3);

    // Three guesses more were the last: the lesson goes where the last guess stood.
    const ReplyResult last = ladder.answerCurrent(Side::No);
    QCOMPARE(last.outcome, ReplyResult::Learn);
    QVERIFY(!last.keptGuessing);
    QCOMPARE(m->PendingAnswer, u"g"_s);
    QCOMPARE(int(m->CurrentPosition), 7);
    QCOMPARE(int(m->LastBranch), 1);
}

void tst_GameEngine::keepGuessingTriesTheLikeliestRowFirst()
{
    // A row weighs the objects on its other side, times 0.8 for every No below it and 0.2 for
    // every Yes: after yes, no, no the first row weighs 4 x 0.8 x 0.8, the second 1 x 0.8 and
    // the third 1, so the first goes first, though it is the earliest.
    fill(*m, HeavyFirstNo);
    m->KeepGuessing = true;
    Ladder ladder(*m);
    for (const Side side : {Side::Yes, Side::No, Side::No})
        ladder.answerCurrent(side);
    QCOMPARE(ladder.current(), u"Is it far? "_s);
    QCOMPARE(int(keptGuessRow(*m)), 1);
    const ReplyResult first = ladder.answerCurrent(Side::No);
    QCOMPARE(int(first.answeredRow), 1);
    QCOMPARE(first.prompt, u"Fourth?"_s);

    // After yes, no, yes the Yes below makes the first row weigh 4 x 0.8 x 0.2, less than the
    // third's 1: a Yes is more likely the truth about an object that is there.
    Ladder again(*m);
    for (const Side side : {Side::Yes, Side::No, Side::Yes})
        again.answerCurrent(side);
    QCOMPARE(again.current(), u"Is it near? "_s);
    const ReplyResult result = again.answerCurrent(Side::No);
    QCOMPARE(int(result.answeredRow), 3);
    QCOMPARE(result.prompt, u"Is it far? "_s);
}

void tst_GameEngine::keepGuessingTriesOnlyRowsAboveTheOneItTurned()
{
    fill(*m, HeavyFirstNo);
    m->KeepGuessing = true;
    Ladder ladder(*m);
    for (const Side side : {Side::Yes, Side::No, Side::No})
        ladder.answerCurrent(side);
    QCOMPARE(int(ladder.answerCurrent(Side::No).answeredRow), 1);
    ladder.answerCurrent(Side::Yes);
    ladder.answerCurrent(Side::Yes);
    QCOMPARE(ladder.current(), u"Is it w? "_s);
    // The rows below the turned one were asked only because of the turn: none is left above it.
    QCOMPARE(int(keptGuessRow(*m)), 0);
    QCOMPARE(ladder.answerCurrent(Side::No).outcome, ReplyResult::Learn);
    QCOMPARE(m->PendingAnswer, u"w"_s);
}

void tst_GameEngine::keepGuessingComesAfterTheNotSureRows()
{
    fill(*m, BalancedTree);
    m->KeepGuessing = true;
    Ladder ladder(*m);
    ladder.answerCurrent(Side::Yes);
    ladder.notSure(); // alike: yes
    ladder.answerCurrent(Side::Yes);
    QCOMPARE(ladder.current(), u"Is it a? "_s);
    const ReplyResult notSure = ladder.answerCurrent(Side::No);
    QCOMPARE(int(notSure.answeredRow), 2);
    QVERIFY(!notSure.keptGuessing);
    ladder.answerCurrent(Side::Yes);
    QCOMPARE(ladder.current(), u"Is it c? "_s);
    // The "not sure" row has been tried both ways; the rows the player chose come next, and the
    // "not sure" row is not one of them.
    const ReplyResult kept = ladder.answerCurrent(Side::No);
    QVERIFY(kept.keptGuessing);
    QCOMPARE(int(kept.answeredRow), 3);
    QCOMPARE(kept.prompt, u"Is it d? "_s);
    const ReplyResult next = ladder.answerCurrent(Side::No);
    QVERIFY(next.keptGuessing);
    QCOMPARE(int(next.answeredRow), 1);
}

void tst_GameEngine::keepGuessingStartsAfreshEachGame()
{
    fill(*m, BalancedTree);
    m->KeepGuessing = true;
    for (int game = 1; game <= 2; ++game) {
        Ladder ladder(*m);
        for (int row = 1; row <= 3; ++row)
            ladder.answerCurrent(Side::Yes);
        int kept = 0;
        ReplyResult result;
        while ((result = ladder.answerCurrent(m->GuessShown ? Side::No : Side::Yes)).outcome ==
               ReplyResult::NextPrompt)
            kept += result.keptGuessing ? 1 : 0;
        QCOMPARE(result.outcome, ReplyResult::Learn);
        QCOMPARE(kept, int(MaxKeptGuesses));
    }
}

void tst_GameEngine::keepGuessingOffLearnsAtOnce()
{
    fill(*m, BalancedTree);
    Ladder ladder(*m);
    for (int row = 1; row <= 3; ++row)
        ladder.answerCurrent(Side::Yes);
    QCOMPARE(int(keptGuessRow(*m)), 0);
    QCOMPARE(ladder.answerCurrent(Side::No).outcome, ReplyResult::Learn);
    QCOMPARE(m->PendingAnswer, u"a"_s);
}

void tst_GameEngine::keepGuessingFindsAnswersGivenTheOtherWay()
{
    // A player thinks of an object of the shipped knowledge and answers one question of the way
    // to it the other way, every time it is asked; off the way, as a coin that falls the same
    // way for the same object and question. Keeping guessing must find more of them than the
    // game without it, which finds only those that stand on both sides of that question.
    QVERIFY(LoadKnowledgeFile(*m, QStringLiteral(ASKALOT_SHIPPED_KNOWLEDGE)).ok());
    int games = 0;
    std::array<int, 2> found{};
    for (qint16 p = 1; p <= m->PositionCount; ++p) {
        const std::optional<Learning::Path> way = Learning::pathTo(*m, p);
        QVERIFY(way);
        for (const bool yes : {true, false}) {
            const QString object = yes ? m->YesAnswer[p] : m->NoAnswer[p];
            if (IsLink(object))
                continue;
            Learning::Path path = *way;
            path.push_back({p, yes});
            for (std::size_t wrong = 0; wrong < path.size(); ++wrong) {
                ++games;
                for (const bool keep : {false, true}) {
                    m->KeepGuessing = keep;
                    Ladder ladder(*m);
                    ReplyResult result;
                    for (int reply = 0; reply < 1000; ++reply) {
                        if (m->GuessShown) {
                            const bool right = Learning::comparableObject(m->PendingAnswer) ==
                                               Learning::comparableObject(object);
                            result = ladder.answerCurrent(right ? Side::Yes : Side::No);
                        } else {
                            const auto step =
                                std::find_if(path.begin(), path.end(), [&](const auto& s) {
                                    return s.position == m->CurrentPosition;
                                });
                            bool side = qHash(object + QString::number(m->CurrentPosition)) & 1;
                            if (step != path.end())
                                side = step->yes != (std::size_t(step - path.begin()) == wrong);
                            result = ladder.answerCurrent(side ? Side::Yes : Side::No);
                        }
                        if (result.outcome != ReplyResult::NextPrompt)
                            break;
                    }
                    QVERIFY(result.outcome != ReplyResult::NextPrompt);
                    found[keep] += result.outcome == ReplyResult::AlreadyKnown ? 1 : 0;
                }
            }
        }
    }
    const auto percent = [&](int n) {
        return 100.0 * n / games;
    };
    qInfo("One answer the other way, %d games: found without keeping guessing %.1f%%, with it "
          "%.1f%%",
          games, percent(found[0]), percent(found[1]));
    QVERIFY(found[1] > 4 * found[0]);
    QVERIFY(percent(found[1]) >= 40);
}

QTEST_GUILESS_MAIN(tst_GameEngine)
#include "tst_gameengine.moc"
