// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "game/GameEngine.h"
#include "kb/KnowledgeBase.h"
#include "kb/Module1.h"
#include "support/Tables.h"

#include <QTest>

#include <array>
#include <memory>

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
    QString current() const { return prompts[m.CurrentRow]; }
};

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

QTEST_GUILESS_MAIN(tst_GameEngine)
#include "tst_gameengine.moc"
