// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "editor/Browser.h"
#include "editor/KnowledgeEdit.h"
#include "game/GameEngine.h"
#include "kb/KnowledgeBase.h"
#include "kb/KnowledgeFile.h"
#include "kb/Module1.h"
#include "learn/KnownObject.h"
#include "learn/Learning.h"
#include "listing/Listing.h"
#include "merge/KnowledgeMerge.h"
#include "support/TestDir.h"

#include <QRandomGenerator>
#include <QSet>
#include <QStringList>
#include <QTest>

#include <array>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;
using GameEngine::ReplyResult;
using GameEngine::Side;

namespace {

// The rounds of the default run; ASKALOT_RANDOM_ROUNDS asks for more, ASKALOT_RANDOM_SEED
// replays the one round of that seed.
constexpr quint32 BaseSeed = 20260101;
constexpr int DefaultRounds = 300;

struct Totals
{
    qint64 rounds = 0;
    qint64 merges = 0;
    qint64 mergedObjects = 0;
    qint64 mergeLeftOut = 0;
    qint64 games = 0;
    qint64 replies = 0;
    qint64 changedAnswers = 0;
    qint64 pagesTurned = 0;
    qint64 tooLong = 0;
    qint64 lessons = 0;
    qint64 cancelled = 0;
    qint64 refusedTexts = 0;
    qint64 memoryFull = 0;
    qint64 outsideTheFile = 0;
    qint64 objectsAsLinks = 0;
    qint64 exits = 0;
    qint64 edits = 0;
    qint64 editorMoves = 0;
    qint64 refusedEdits = 0;
    qint64 saves = 0;
    qint64 knownObjects = 0;
    qint64 undone = 0;
    qint64 undoRefused = 0;
    qint64 undoSaveFailed = 0;
    qint64 notSure = 0;
    qint64 notSureRetries = 0;
    qint64 objectsThought = 0;
    qint64 objectsReached = 0;
    qint64 objectsPastThePage = 0;
};

bool sameTables(const Module1& a, const Module1& b)
{
    return a.PositionCount == b.PositionCount && a.QuestionText == b.QuestionText &&
           a.YesAnswer == b.YesAnswer && a.NoAnswer == b.NoAnswer;
}

QString& answerOf(Module1& m, qint16 position, bool yes)
{
    return yes ? m.YesAnswer[position] : m.NoAnswer[position];
}

// Whether the object named is where answer leads: the answer itself, or an answer of a position
// that the links from it reach, found by a plain search of the tree.
bool leadsTo(const Module1& m, const QString& answer, const QString& object)
{
    if (!IsLink(answer))
        return answer == object;
    std::vector<bool> seen(Module1::MaxPositions + 1, false);
    std::vector<qint16> ahead{linkedPosition(answer)};
    while (!ahead.empty()) {
        const qint16 at = ahead.back();
        ahead.pop_back();
        if (seen[std::size_t(at)])
            continue;
        seen[std::size_t(at)] = true;
        for (const QString* side : {&m.YesAnswer[at], &m.NoAnswer[at]}) {
            if (IsLink(*side))
                ahead.push_back(linkedPosition(*side));
            else if (*side == object)
                return true;
        }
    }
    return false;
}

// Every object a game can reach from the first question, each once.
QStringList reachableObjects(const Module1& m)
{
    QStringList objects;
    std::vector<bool> seen(Module1::MaxPositions + 1, false);
    std::vector<qint16> ahead{1};
    while (!ahead.empty()) {
        const qint16 at = ahead.back();
        ahead.pop_back();
        if (seen[std::size_t(at)])
            continue;
        seen[std::size_t(at)] = true;
        for (const QString* side : {&m.YesAnswer[at], &m.NoAnswer[at]}) {
            if (IsLink(*side))
                ahead.push_back(linkedPosition(*side));
            else if (!objects.contains(*side))
                objects.append(*side);
        }
    }
    return objects;
}

// One round: a random tree in the knowledge file, then games on it with the lessons, the
// editor sessions and the exits a player might make, each step checked against the rules.
class Round
{
public:
    Round(quint32 seed, const QString& file, Totals& totals)
        : rng(seed)
        , doubts(~seed)
        , file(file)
        , totals(totals)
    {}

    bool play();
    QString failure;

private:
    bool fail(const QString& what);
    QString words(int most);
    QString object();
    QString question();
    QString link();
    void makeTree();
    bool start();
    bool playGame();
    bool playGameThinkingOf();
    bool lesson();
    bool editorSession();
    bool edit(qint16 view);
    bool saveAndReload();
    bool checkOutsideTheFileEmpty();
    bool checkGrownByLearningOnly();
    bool checkMergeIntoTheStart(const Module1& before);
    bool checkKnownObject(const QString& typed, qint16 guessed, bool guessedYes);
    bool checkWalk(const Learning::Path& path, qint16 to);
    bool undo();

    QRandomGenerator rng;
    // Whether a player answers "not sure", drawn apart from rng, so that a round of players who
    // never do plays as it would without it.
    QRandomGenerator doubts;
    bool doubter = false;
    QString file;
    Totals& totals;
    std::unique_ptr<Module1> m = std::make_unique<Module1>();
    bool cleanTree = false; // grown from one position by learning alone, so far
    bool loopsOnly = false; // every answer a link within the file
    bool edits = false;
    bool editedSinceReply = false;
    bool editedSinceLesson = false;
    QByteArray fileBeforeLesson; // the file the last lesson was made on
    int games = 0;
    std::array<QString, GameEngine::LadderRows + 1> rows; // the prompts shown, by row
    std::array<Side, Module1::MaxReplies + 1> sides{};    // the replies of this game
    // For each reply of this game: answered "not sure" and not yet turned to its other side.
    std::array<bool, Module1::MaxReplies + 1> untried{};
};

#define CHECK(condition, what)                                                                     \
    do {                                                                                           \
        if (!(condition))                                                                          \
            return fail(what + u" ("_s + QStringLiteral(#condition) + u')');                       \
    } while (false)

bool Round::fail(const QString& what)
{
    failure = what + u"; position count %1, current position %2, row %3, page base %4"_s
                         .arg(m->PositionCount)
                         .arg(m->CurrentPosition)
                         .arg(m->CurrentRow)
                         .arg(m->PageBase);
    return false;
}

QString Round::words(int most)
{
    static const QStringList Words = {
        u"it"_s, u"them"_s, u"its"_s,  u"It"_s,       u"a"_s,        u"an"_s,    u"the"_s,
        u"A"_s,  u"cow"_s,  u"dog"_s,  u"elephant"_s, u"Umbrella"_s, u"shoes"_s, u"grass"_s,
        u"is"_s, u"Does"_s, u"purr"_s, u"bigger"_s,   u"than"_s,     u"TV"_s,    u"DELETED"_s,
        u"?"_s,  u"??"_s,   u"café"_s, u"€uro"_s,     u"ÿ"_s,        u"\t"_s,    u"hour"_s,
        u"*"_s,  u"*12"_s,  u"x"_s,    u"Œuvre"_s,
    };
    // Now and then something the file cannot hold, as pasted into a box.
    static const QStringList Odd = {
        u"\u03C0"_s, u"\U0001F600"_s,       u"\n"_s, u"\r\n"_s, QString(QChar(0)),
        u"\u0081"_s, QString(QChar(0xD800))};
    QString text;
    const int count = int(rng.bounded(most + 1));
    for (int i = 0; i < count; ++i) {
        if (i > 0 || rng.bounded(8) == 0)
            text += rng.bounded(6) == 0 ? u"  "_s : u" "_s;
        text +=
            rng.bounded(40) == 0 ? Odd[rng.bounded(Odd.size())] : Words[rng.bounded(Words.size())];
    }
    if (rng.bounded(8) == 0)
        text += u' ';
    if (rng.bounded(30) == 0)
        text += QString(int(rng.bounded(90)), u'w');
    return text;
}

QString Round::object()
{
    return words(4);
}

QString Round::question()
{
    QString text = words(7);
    if (rng.bounded(2))
        text += u'?';
    return text;
}

// A link as a hand-made file or the editor may hold it: within the file, at 0, past the file,
// beyond the tables, negative, beyond 16 bits, a loop, or not a number at all.
QString Round::link()
{
    const int count = qMax<int>(1, m->PositionCount);
    switch (rng.bounded(14)) {
    case 0:
        return u"*0"_s;
    case 1:
        return MakeLink(qint16(qMin(count + 1, 1000)));
    case 2:
        return u"*%1"_s.arg(count + 1 + int(rng.bounded(qMax(1, 1000 - count))));
    case 3:
        return u"*1001"_s;
    case 4:
        return u"*-%1"_s.arg(1 + rng.bounded(40000));
    case 5:
        return u"*%1"_s.arg(32767 + rng.bounded(100000));
    case 6:
        return u"*99999999999999999999"_s;
    case 7:
        return u"*1e300"_s;
    case 8:
        return u"* %1.5"_s.arg(rng.bounded(count));
    case 9:
        return rng.bounded(2) ? u"*"_s : u"*abc"_s;
    default:
        return MakeLink(qint16(1 + rng.bounded(count)));
    }
}

void Round::makeTree()
{
    *m = Module1();
    loopsOnly = false;
    cleanTree = rng.bounded(3) == 0;
    if (cleanTree) {
        m->PositionCount = 1;
        m->QuestionText[1] = u"Is it alive"_s;
        m->YesAnswer[1] = u"a cow"_s;
        m->NoAnswer[1] = u"a rock"_s;
        return;
    }
    const int kind = int(rng.bounded(10));
    m->PositionCount = qint16(kind < 7   ? 1 + rng.bounded(40)
                              : kind < 9 ? 1 + rng.bounded(1000)
                                         : 995 + rng.bounded(6));
    auto storable = [this](QString text) {
        while (!unstorableReason(text).isEmpty())
            text = words(3);
        return text;
    };
    // Out of ten answers, this many are links.
    // With all of them links within the file, every game runs in loops to its 200th reply.
    const int links = int(rng.bounded(14));
    loopsOnly = links > 10;
    auto answer = [&] {
        if (links > 10)
            return MakeLink(qint16(1 + rng.bounded(int(m->PositionCount))));
        return int(rng.bounded(10)) < links ? link() : storable(object());
    };
    for (int p = 1; p <= m->PositionCount; ++p) {
        m->QuestionText[p] = storable(question());
        m->YesAnswer[p] = answer();
        m->NoAnswer[p] = answer();
    }
}

bool Round::saveAndReload()
{
    const SaveResult saved = SaveKnowledgeFile(*m, file);
    CHECK(saved.ok(), u"a save failed: "_s + saved.error);
    ++totals.saves;
    auto loaded = std::make_unique<Module1>();
    const LoadResult result = LoadKnowledgeFile(*loaded, file);
    CHECK(result.ok(), u"a saved file does not load: "_s + result.message());
    CHECK(sameTables(*loaded, *m), u"saving and loading changed the tables"_s);
    return true;
}

// The program starts: the tables are what the file holds.
bool Round::start()
{
    auto loaded = std::make_unique<Module1>();
    const LoadResult result = LoadKnowledgeFile(*loaded, file);
    CHECK(result.ok(), u"the file does not load at the start: "_s + result.message());
    CHECK(sameTables(*loaded, *m), u"the file lost what the program held"_s);
    m = std::move(loaded);
    CHECK(Learning::undoRefusal(*m) == Learning::UndoRefusal::NoLesson,
          u"a lesson of the run before may be taken back"_s);
    return true;
}

bool Round::checkOutsideTheFileEmpty()
{
    CHECK(m->QuestionText[0].isEmpty() && m->YesAnswer[0].isEmpty() && m->NoAnswer[0].isEmpty(),
          u"index 0 was written"_s);
    for (int p = m->PositionCount + 1; p <= Module1::MaxPositions; ++p) {
        CHECK(m->QuestionText[p].isEmpty() && m->YesAnswer[p].isEmpty() && m->NoAnswer[p].isEmpty(),
              u"position %1, past PositionCount, was written"_s.arg(p));
    }
    return true;
}

// A tree grown by learning alone: every position after the first is the target of exactly one
// link, held by a lower position, and no link leads anywhere else.
bool Round::checkGrownByLearningOnly()
{
    std::vector<int> links(std::size_t(m->PositionCount) + 1, 0);
    for (qint16 p = 1; p <= m->PositionCount; ++p) {
        for (const QString* answer : {&m->YesAnswer[p], &m->NoAnswer[p]}) {
            if (!IsLink(*answer))
                continue;
            const qint16 target = LinkTarget(*answer);
            CHECK(*answer == MakeLink(target), u"learning made the link "_s + *answer);
            CHECK(target > p && target <= m->PositionCount,
                  u"position %1 links to %2"_s.arg(p).arg(target));
            ++links[std::size_t(target)];
        }
    }
    for (qint16 p = 2; p <= m->PositionCount; ++p)
        CHECK(links[std::size_t(p)] == 1, u"position %1 has %2 links"_s.arg(p).arg(links[p]));
    return true;
}

bool Round::play()
{
    ++totals.rounds;
    makeTree();
    edits = (!cleanTree && !loopsOnly) || rng.bounded(4) == 0;
    doubter = doubts.bounded(3) == 0;
    const SaveResult saved = SaveKnowledgeFile(*m, file);
    CHECK(saved.ok(), u"the random tree cannot be saved: "_s + saved.error);
    const auto before = std::make_unique<Module1>(*m);
    if (!start())
        return false;
    const int gamesToPlay =
        loopsOnly ? 2 + int(rng.bounded(6)) : 5 + int(rng.bounded(cleanTree ? 60 : 30));
    for (games = 0; games < gamesToPlay;) {
        if (!(doubter && doubts.bounded(3) == 0 ? playGameThinkingOf() : playGame()))
            return false;
    }
    return !cleanTree || edits || checkMergeIntoTheStart(*before);
}

// The round's lessons, merged into the tree it began with as a friend's file would be, come in
// without a question, nothing of the tree is lost, and the merged tree keeps every check of a
// tree grown by lessons.
bool Round::checkMergeIntoTheStart(const Module1& before)
{
    ++totals.merges;
    auto merged = std::make_unique<Module1>(before);
    KnowledgeMerge::Merge merge(*merged, *m, u"round"_s);
    merge.setLeaveOutWhenAsked(true);
    CHECK(merge.advance(), u"the merge did not end"_s);
    const KnowledgeMerge::Counts& counts = merge.counts();
    CHECK(counts.memoryFull == 0, u"the merge found the memory full"_s);
    CHECK(merged->PositionCount == before.PositionCount + counts.added,
          u"the merge appended another number of positions"_s);
    totals.mergedObjects += counts.added;
    totals.mergeLeftOut += counts.leftOut;
    // Every object comes in, but for those whose way asks one question twice with either answer
    // or parts from the object found there at a question the tree asks already (random typing
    // repeats questions): those are left out, and counted.
    const auto objectsOf = [](const Module1& t) {
        QSet<QString> objects;
        for (qint16 p = 1; p <= t.PositionCount; ++p) {
            for (const QString* answer : {&t.YesAnswer[p], &t.NoAnswer[p]}) {
                if (!IsLink(*answer) && !isDeletionMarker(Learning::trimSpaces(*answer)) &&
                    !Learning::comparableObject(*answer).isEmpty())
                    objects.insert(Learning::comparableObject(*answer));
            }
        }
        return objects;
    };
    const QSet<QString> after = objectsOf(*merged);
    CHECK(after.contains(objectsOf(before)), u"the merge lost an object of the tree"_s);
    CHECK(objectsOf(*m).subtract(after).size() == counts.leftOut,
          u"an object neither came in nor was left out"_s);
    std::swap(m, merged);
    const bool sound = checkGrownByLearningOnly() && checkOutsideTheFileEmpty();
    std::swap(m, merged);
    return sound;
}

bool Round::playGame()
{
    // "Undo last lesson" from the game window's menu, now and then.
    if (m->lastLesson && rng.bounded(4) == 0 && !undo())
        return false;
    GameEngine::newGame(*m);
    rows.fill(QString());
    rows[1] = GameEngine::firstPrompt(*m);
    // Some players keep to one side and never go back, which follows a loop of links to the end
    // of the game.
    const int keepsTo = rng.bounded(3) == 0 ? 1 + int(rng.bounded(2)) : 0;
    CHECK(rows[1] == QuestionCaption(m->QuestionText[1]), u"row 1 is not the root question"_s);
    for (;;) {
        // The editor opens from the ladder's menu; the rows shown stay as they were.
        if (edits && rng.bounded(25) == 0 && !editorSession())
            return false;

        qint16 row = !keepsTo && rng.bounded(6) == 0 ? qint16(1 + rng.bounded(int(m->CurrentRow)))
                                                     : m->CurrentRow;
        Side side = keepsTo && rng.bounded(20) ? (keepsTo == 1 ? Side::Yes : Side::No)
                    : rng.bounded(2)           ? Side::Yes
                                               : Side::No;
        int n = row + m->PageBase - 1;
        const qint16 pageBase = m->PageBase;
        const QString prompt = rows[row];
        CHECK(!prompt.isNull(), u"a reply on row %1, which is not shown"_s.arg(row));
        // The guess that reply 200 leads to may still be answered; nothing more.
        const bool guess = GameEngine::isGuessPrompt(prompt);
        CHECK(n >= 1 && (n <= Module1::MaxReplies || (guess && n == Module1::MaxReplies + 1)),
              u"reply %1 is shown"_s.arg(n));
        if (row != m->CurrentRow)
            ++totals.changedAnswers;
        CHECK(GameEngine::canAnswerNotSure(*m) == !GameEngine::isGuessPrompt(rows[m->CurrentRow]),
              u"\"not sure\" is offered on a guess, or not on a question"_s);
        const bool notSure = doubter && !guess && row == m->CurrentRow && doubts.bounded(3) == 0;
        const qint16 currentRow = m->CurrentRow;

        const ReplyResult result =
            notSure ? GameEngine::replyNotSure(*m) : GameEngine::reply(*m, row, side);
        ++totals.replies;
        // A No to a guess may go back to a row of the page answered "not sure" and not yet tried
        // the other way; which one, the games of a player who thinks of an object check.
        const qint16 retried = notSure ? 0 : result.answeredRow;
        if (notSure) {
            CHECK(result.answeredRow == row, u"\"not sure\" answered another row"_s);
            side = result.answeredSide;
            ++totals.notSure;
        } else if (retried) {
            CHECK(guess && side == Side::No, u"the game answered a row itself"_s);
            CHECK(retried >= 1 && retried < currentRow,
                  u"a No to a guess went back to row %1, not above it"_s.arg(retried));
            const int k = retried + m->PageBase - 1;
            CHECK(untried[std::size_t(k)],
                  u"a No to a guess went back to row %1, not answered \"not sure\" or tried both "
                  "ways already"_s.arg(retried));
            CHECK(result.answeredSide != sides[std::size_t(k)],
                  u"the row answered \"not sure\" was not turned to its other side"_s);
            // From here on as the player's click on that row.
            row = retried;
            side = result.answeredSide;
            n = k;
            untried[std::size_t(k)] = false;
            ++totals.notSureRetries;
        } else {
            CHECK(result.answeredRow == 0, u"the game answered a row itself"_s);
        }
        const bool yes = side == Side::Yes;
        CHECK(n > Module1::MaxReplies || m->YesReplies[std::size_t(n)] == yes,
              u"reply %1 was not recorded"_s.arg(n));
        if (n <= Module1::MaxReplies && !retried)
            untried[std::size_t(n)] = notSure;

        if (guess && !retried) {
            CHECK(result.outcome == (yes ? ReplyResult::AlreadyKnown : ReplyResult::Learn),
                  u"a reply to a guess did not end the game"_s);
            ++games;
            ++totals.games;
            if (yes)
                return true;
            return lesson();
        }
        if (result.outcome == ReplyResult::TooLong) {
            CHECK(n == Module1::MaxReplies, u"a game ended at reply %1"_s.arg(n));
            ++totals.tooLong;
            ++games;
            ++totals.games;
            return true;
        }
        CHECK(result.outcome == ReplyResult::NextPrompt, u"a question ended the game"_s);
        CHECK(n < Module1::MaxReplies || GameEngine::isGuessPrompt(result.prompt),
              u"reply 200 asks for a 201st"_s);
        sides[std::size_t(n)] = side;
        editedSinceReply = false;

        // The walk from position 1 along the replies before this one, through the tables as
        // they stand now.
        qint16 at = 1;
        for (int k = 1; k < n; ++k)
            at = linkedPosition(answerOf(*m, at, sides[std::size_t(k)] == Side::Yes));
        CHECK(m->LastBranch == (yes ? 1 : -1), u"LastBranch is not the side replied"_s);
        CHECK(m->PendingAnswer == answerOf(*m, at, yes),
              u"PendingAnswer is not the answer replied to"_s);
        CHECK(m->CurrentPosition >= 0 && m->CurrentPosition <= Module1::MaxPositions,
              u"the game left the tables"_s);
        if (IsLink(m->PendingAnswer)) {
            CHECK(m->CurrentPosition == linkedPosition(m->PendingAnswer),
                  u"the game did not follow the link"_s);
            CHECK(result.prompt == QuestionCaption(m->QuestionText[m->CurrentPosition]),
                  u"the next question is not the linked position's"_s);
        } else {
            CHECK(m->CurrentPosition == at, u"a guess names another position"_s);
            CHECK(result.prompt == GameEngine::guessPrompt(m->PendingAnswer),
                  u"the guess is not the object as stored"_s);
        }

        const bool turn = row == GameEngine::LadderRows;
        CHECK(result.pageTurned == turn, u"the page turned on row %1"_s.arg(row));
        CHECK(m->CurrentRow == (turn ? 1 : row + 1), u"the next row is wrong"_s);
        CHECK(m->PageBase == (turn ? pageBase + GameEngine::LadderRows : pageBase),
              u"the page base is wrong"_s);
        if (turn) {
            ++totals.pagesTurned;
            rows.fill(QString());
        }
        for (int r = m->CurrentRow + 1; r <= GameEngine::LadderRows; ++r)
            rows[std::size_t(r)] = QString();
        rows[std::size_t(m->CurrentRow)] = result.prompt;
    }
}

// A game of a player who thinks of one of the objects the game can reach, answers every question
// as it leads to that object (either way where both do), or "not sure" now and then, and any way
// at all where neither way leads to it. Whatever side the game takes for "not sure", it must
// come to the object before it asks to learn: a wrong guess turns a row answered "not sure" to
// its other side, and only the rows of the page can be turned.
bool Round::playGameThinkingOf()
{
    const QStringList objects = reachableObjects(*m);
    if (objects.isEmpty())
        return playGame(); // links only, all in loops
    const QString thought = objects[qsizetype(doubts.bounded(int(objects.size())))];
    ++totals.objectsThought;
    GameEngine::newGame(*m);
    QString prompt = GameEngine::firstPrompt(*m);
    bool pageTurned = false;
    for (;;) {
        ReplyResult result;
        if (GameEngine::isGuessPrompt(prompt)) {
            const bool right = m->PendingAnswer == thought;
            result = GameEngine::reply(*m, m->CurrentRow, right ? Side::Yes : Side::No);
            ++totals.replies;
            if (right) {
                CHECK(result.outcome == ReplyResult::AlreadyKnown,
                      u"a Yes to the guess did not end the game"_s);
                ++totals.objectsReached;
                break;
            }
            if (result.outcome == ReplyResult::Learn) {
                CHECK(pageTurned, u"the game asks to learn, but a row answered \"not sure\" on "
                                  "this page leads to "_s +
                                      thought);
                ++totals.objectsPastThePage;
                break;
            }
            CHECK(result.answeredRow >= 1, u"a No to a wrong guess went back to no row"_s);
            ++totals.notSureRetries;
        } else {
            const qint16 at = m->CurrentPosition;
            const bool yes = leadsTo(*m, m->YesAnswer[at], thought);
            const bool no = leadsTo(*m, m->NoAnswer[at], thought);
            if ((yes || no) && doubts.bounded(3) == 0) {
                result = GameEngine::replyNotSure(*m);
                ++totals.notSure;
            } else {
                const bool either = yes == no;
                const Side side = either ? (doubts.bounded(2) ? Side::Yes : Side::No)
                                  : yes  ? Side::Yes
                                         : Side::No;
                result = GameEngine::reply(*m, m->CurrentRow, side);
            }
            ++totals.replies;
        }
        pageTurned = pageTurned || result.pageTurned;
        if (result.outcome == ReplyResult::TooLong) {
            ++totals.tooLong;
            ++totals.objectsPastThePage;
            break;
        }
        CHECK(result.outcome == ReplyResult::NextPrompt, u"a question ended the game"_s);
        prompt = result.prompt;
    }
    ++games;
    ++totals.games;
    return true;
}

// No to a guess: the learning window, with the object and the question typed at random, the
// recommendation and the confirmation answered at random, or the program left.
bool Round::lesson()
{
    const qint16 guessed = m->CurrentPosition;
    const bool guessedYes = m->LastBranch > 0;
    CHECK(editedSinceReply || m->PendingAnswer == answerOf(*m, guessed, guessedYes),
          u"the guess is not the answer on side LastBranch of CurrentPosition"_s);

    for (int attempt = 0; attempt < 4; ++attempt) {
        // What the boxes hold once the focus has left them.
        QString objectBox = Learning::trimSpaces(object().left(MaxObjectLength));
        if (const auto suggestion = Learning::suggestedEntry(objectBox)) {
            CHECK(!Learning::suggestedEntry(*suggestion),
                  u"the suggestion "_s + *suggestion + u" is refused in turn"_s);
            if (rng.bounded(2))
                objectBox = suggestion->left(MaxObjectLength);
        }
        QString questionBox = Learning::trimSpaces(question().left(MaxQuestionLength));
        if (!unstorableReason(objectBox).isEmpty() || !unstorableReason(questionBox).isEmpty()) {
            ++totals.refusedTexts; // refused as typed; the player types again
            continue;
        }
        if (questionBox.isEmpty())
            continue; // "Add" stays disabled

        Learning::stripTrailingQuestionMark(questionBox);
        const QString confirmation = Learning::confirmationText(questionBox, objectBox);
        CHECK(confirmation.endsWith(u'?') || confirmation.endsWith(objectBox + u'.'),
              u"the confirmation is neither a question nor a request for the object"_s);
        const int button = int(rng.bounded(10));
        if (button == 0) {
            ++totals.cancelled;
            continue;
        }

        if (!checkKnownObject(objectBox, guessed, guessedYes))
            return false;
        const bool objectIsYes = button % 2 == 1;
        const auto before = std::make_unique<Module1>(*m);
        const auto inserted = Learning::insertPosition(*m, questionBox, objectBox, objectIsYes);
        const auto* refused = std::get_if<Learning::Refusal>(&inserted);
        if (before->PositionCount >= Module1::MaxPositions || guessed < 1 ||
            guessed > before->PositionCount) {
            const auto expected = before->PositionCount >= Module1::MaxPositions
                                      ? Learning::Refusal::MemoryFull
                                      : Learning::Refusal::OutsideTheFile;
            CHECK(refused && *refused == expected, u"a lesson that cannot be kept was taken"_s);
            CHECK(sameTables(*m, *before), u"a refused lesson changed the tables"_s);
            ++(expected == Learning::Refusal::MemoryFull ? totals.memoryFull
                                                         : totals.outsideTheFile);
            break;
        }
        const auto* lesson = std::get_if<Learning::Lesson>(&inserted);
        CHECK(lesson, u"a lesson was refused"_s);

        // Appended, and only the guessed answer turned into a link to it.
        const auto n = qint16(before->PositionCount + 1);
        const QString former = answerOf(*before, guessed, guessedYes);
        CHECK(m->PositionCount == n, u"the new position was not appended"_s);
        CHECK(answerOf(*m, guessed, guessedYes) == MakeLink(n),
              u"the guessed answer is not a link to the new position"_s);
        CHECK(editedSinceReply || !IsLink(former), u"learning changed a link"_s);
        CHECK(m->QuestionText[n] == questionBox, u"the new question is not as typed"_s);
        CHECK(m->YesAnswer[n] == (objectIsYes ? objectBox : former) &&
                  m->NoAnswer[n] == (objectIsYes ? former : objectBox),
              u"the objects are on the wrong sides"_s);
        CHECK(lesson->newPosition == n && lesson->linkPosition == guessed &&
                  lesson->linkOnYes == guessedYes && lesson->replacedText == former &&
                  lesson->question == m->QuestionText[n] && lesson->yesAnswer == m->YesAnswer[n] &&
                  lesson->noAnswer == m->NoAnswer[n],
              u"the lesson's record does not say what it did"_s);
        answerOf(*before, guessed, guessedYes) = MakeLink(n);
        before->PositionCount = n;
        before->QuestionText[n] = m->QuestionText[n];
        before->YesAnswer[n] = m->YesAnswer[n];
        before->NoAnswer[n] = m->NoAnswer[n];
        CHECK(sameTables(*m, *before), u"learning changed another text"_s);
        CHECK(!Learning::undoRefusal(*m), u"a lesson cannot be taken back right after it"_s);
        answerOf(*before, guessed, guessedYes) = former;
        before->PositionCount = qint16(n - 1);
        before->QuestionText[n].clear();
        before->YesAnswer[n].clear();
        before->NoAnswer[n].clear();
        fileBeforeLesson = knowledgeBytes(*before);
        editedSinceLesson = false;
        ++totals.lessons;
        if (IsLink(objectBox)) {
            // The learning window takes an object that begins with a star, which then reads as
            // a link of the player's making.
            ++totals.objectsAsLinks;
            cleanTree = false;
        }

        if (!saveAndReload() || !checkOutsideTheFileEmpty())
            return false;
        if (cleanTree && !checkGrownByLearningOnly())
            return false;
        return true; // a new game window opens
    }

    // "Exit": the program ends, and the next run starts from the file.
    ++totals.exits;
    return start();
}

// The editor: it moves about the tree as its buttons do (following links, going back in the
// thread, a typed position number), edits questions, answers and links as its commands take
// them, and rewrites the file as it closes. The list window then lists what the tables hold.
bool Round::editorSession()
{
    qint16 view = 1;
    const int steps = 1 + int(rng.bounded(8));
    for (int i = 0; i < steps; ++i) {
        CHECK(view >= 1 && view <= m->PositionCount, u"the editor shows position %1"_s.arg(view));
        switch (rng.bounded(7)) {
        case 0:
        case 1: {
            ++totals.editorMoves;
            const QString& answer = rng.bounded(2) ? m->YesAnswer[view] : m->NoAnswer[view];
            if (const auto target = Browser::followLink(*m, answer)) {
                CHECK(*target >= 1 && *target <= m->PositionCount && IsLink(answer),
                      u"the editor followed "_s + answer + u" outside the file"_s);
                view = *target;
            }
            break;
        }
        case 2: {
            ++totals.editorMoves;
            const qint16 back = Browser::backSearch(*m, view);
            CHECK(back >= 0 && back <= view,
                  u"back in the thread from %1 is %2"_s.arg(view).arg(back));
            if (back > 0) {
                CHECK(linkNumber(m->YesAnswer[back]) == view ||
                          linkNumber(m->NoAnswer[back]) == view,
                      u"position %1 does not link back to %2"_s.arg(back).arg(view));
                view = back;
            }
            break;
        }
        case 3: {
            const QString reply =
                rng.bounded(2) ? u" %1.5 "_s.arg(rng.bounded(1100) - 50) : link().mid(1);
            const Browser::PositionReply go = Browser::readPositionReply(reply, m->PositionCount);
            if (go.outcome == Browser::PositionReply::Go) {
                CHECK(go.position >= 1 && go.position <= m->PositionCount,
                      u"re-selecting "_s + reply + u" went outside the file"_s);
                view = go.position;
            }
            break;
        }
        default:
            if (!edit(view))
                return false;
            break;
        }
    }
    if (!saveAndReload() || !checkOutsideTheFileEmpty())
        return false;

    // The list window reads what the tables hold, markers left out.
    qsizetype questions = 0;
    qsizetype objects = 0;
    for (qint16 p = 1; p <= m->PositionCount; ++p) {
        questions += m->QuestionText[p] != DeletedMarker ? 1 : 0;
        for (const QString* answer : {&m->YesAnswer[p], &m->NoAnswer[p]})
            objects += !IsLink(*answer) && SentenceCase(*answer) != u"Deleted"_s ? 1 : 0;
    }
    CHECK(Listing::questionEntries(*m).size() == questions, u"the question list is wrong"_s);
    CHECK(Listing::objectEntries(*m).size() == objects, u"the object list is wrong"_s);
    return true;
}

// One edit command on the position shown, with the input box answered at random until the
// reply is taken or left empty.
bool Round::edit(qint16 view)
{
    const auto field = KnowledgeEdit::Field(rng.bounded(3));
    const bool isQuestion = field == KnowledgeEdit::Field::Question;
    if (isDeletionMarker(KnowledgeEdit::storedText(*m, view, field)))
        return true; // its edit command is disabled
    const QString shown = KnowledgeEdit::editBox(*m, view, field).defaultText;
    for (;;) {
        QString reply;
        switch (rng.bounded(9)) {
        case 0:
            reply = shown; // the default confirmed
            break;
        case 1:
            reply = isQuestion ? question() : object();
            break;
        case 2:
            reply = rng.bounded(2) ? DeletedMarker : u"deleted"_s;
            break;
        case 3:
            reply = MakeLink(view); // a loop onto itself
            break;
        case 4:
            reply = QString(); // cancelled
            break;
        case 5:
            reply = QString(int(MaxObjectLength + rng.bounded(30)), u'l');
            break;
        default:
            reply = isQuestion ? question() : link();
            break;
        }
        const Browser::EditReply checked = KnowledgeEdit::checkReply(field, reply);
        const qsizetype longest = isQuestion ? MaxQuestionLength : MaxObjectLength;
        const bool refuse = reply.size() > longest || !unstorableReason(reply).isEmpty();
        CHECK((checked.outcome == Browser::EditReply::Refused) == refuse,
              u"the editor judged the reply "_s + reply + u" wrongly"_s);
        if (refuse) {
            ++totals.refusedEdits; // refused with its message; the input box comes back
            continue;
        }
        if (checked.outcome == Browser::EditReply::Store) {
            CHECK(!reply.isEmpty(), u"the editor stores an empty reply"_s);
            CHECK(KnowledgeEdit::storeText(*m, view, field, reply),
                  u"the editor could not store at the position shown"_s);
            ++totals.edits;
            cleanTree = false;
            editedSinceReply = true;
            editedSinceLesson = true;
        }
        return true;
    }
}

// A walk that pathTo gives: from position 1, each step's answer a link to the next step's
// position within the file, no position twice, and the last one leading to position to.
bool Round::checkWalk(const Learning::Path& path, qint16 to)
{
    std::vector<bool> seen(std::size_t(m->PositionCount) + 1, false);
    qint16 at = 1;
    for (const Learning::Step& step : path) {
        CHECK(step.position == at && at >= 1 && at <= m->PositionCount && !seen[std::size_t(at)],
              u"a walk to %1 goes astray at %2"_s.arg(to).arg(step.position));
        seen[std::size_t(at)] = true;
        const QString& answer = answerOf(*m, at, step.yes);
        CHECK(IsLink(answer), u"a walk to %1 passes an object"_s.arg(to));
        at = linkedPosition(answer);
    }
    CHECK(at == to, u"a walk to %1 ends at %2"_s.arg(to).arg(at));
    return true;
}

// What the learning window tells of a typed object the tables know, against the tables.
bool Round::checkKnownObject(const QString& typed, qint16 guessed, bool guessedYes)
{
    const QString wanted = Learning::comparableObject(typed);
    const auto known = Learning::knownObject(*m, typed);
    if (!known) {
        for (qint16 p = 1; p <= m->PositionCount; ++p) {
            for (const bool yes : {true, false}) {
                const QString& answer = answerOf(*m, p, yes);
                CHECK(wanted.isEmpty() || IsLink(answer) ||
                          isDeletionMarker(Learning::trimSpaces(answer)) ||
                          Learning::comparableObject(answer) != wanted,
                      u"the known object "_s + answer + u" was missed"_s);
            }
        }
        return true;
    }
    ++totals.knownObjects;
    const Learning::Step place = known->place;
    CHECK(place.position >= 1 && place.position <= m->PositionCount,
          u"a known object outside the file"_s);
    const QString& answer = answerOf(*m, place.position, place.yes);
    CHECK(known->object == answer && !IsLink(answer) && !isDeletionMarker(answer) &&
              !wanted.isEmpty() && Learning::comparableObject(answer) == wanted,
          u"the known object "_s + answer + u" is not what was typed: "_s + typed);
    const auto path = Learning::pathTo(*m, place.position);
    using Way = Learning::KnownObject::Way;
    switch (known->way) {
    case Way::Guessed:
        CHECK(place.position == guessed && place.yes == guessedYes,
              u"the known object is not the guess"_s);
        break;
    case Way::Unreachable:
        CHECK(!path, u"a reachable object is told as unreachable"_s);
        break;
    case Way::Parted: {
        CHECK(path, u"the way to an unreachable object parted"_s);
        if (!checkWalk(*path, place.position))
            return false;
        // The player answered that question the other way than the way to the object.
        const Learning::Step parting = known->parting;
        auto full = *path;
        full.push_back(place);
        CHECK(std::find(full.begin(), full.end(), Learning::Step{parting.position, !parting.yes}) !=
                  full.end(),
              u"the parting question is not on the way to the object"_s);
        const Learning::Path game = Learning::gamePath(*m);
        CHECK(std::find(game.begin(), game.end(), parting) != game.end(),
              u"the parting answer is not the player's"_s);
        break;
    }
    case Way::NoParting:
        CHECK(path && checkWalk(*path, place.position), u"no way to a reachable object"_s);
        break;
    }
    const QString text = Learning::knownObjectMessage(*m, *known);
    CHECK(text.contains(known->object) && text.endsWith(u"Teach it here as well?"_s),
          u"the known object's box does not name it"_s);
    return true;
}

// "Undo last lesson": taken back where the tables still hold the lesson as it was made, with
// every other text kept; refused otherwise, changing nothing.
bool Round::undo()
{
    const Learning::Lesson lesson = *m->lastLesson;
    const qint16 n = lesson.newPosition;
    const auto refused = Learning::undoRefusal(*m);
    CHECK(editedSinceLesson || !refused, u"an untouched lesson cannot be taken back"_s);
    const auto before = std::make_unique<Module1>(*m);
    const auto undone = Learning::undoLesson(*m);
    if (refused) {
        ++totals.undoRefused;
        CHECK(std::holds_alternative<Learning::UndoRefusal>(undone) &&
                  std::get<Learning::UndoRefusal>(undone) == *refused,
              u"the undo did not refuse as it said"_s);
        CHECK(sameTables(*m, *before), u"a refused undo changed the tables"_s);
        const bool asWritten =
            before->PositionCount == n &&
            answerOf(*before, lesson.linkPosition, lesson.linkOnYes) == MakeLink(n) &&
            before->QuestionText[n] == lesson.question &&
            before->YesAnswer[n] == lesson.yesAnswer && before->NoAnswer[n] == lesson.noAnswer;
        CHECK(!asWritten, u"the undo refused a lesson the tables still hold as written"_s);
        return true;
    }
    CHECK(std::holds_alternative<Learning::Lesson>(undone), u"the undo did nothing"_s);
    ++totals.undone;

    auto expected = std::make_unique<Module1>(*before);
    answerOf(*expected, lesson.linkPosition, lesson.linkOnYes) = lesson.replacedText;
    expected->PositionCount = qint16(n - 1);
    expected->QuestionText[n].clear();
    expected->YesAnswer[n].clear();
    expected->NoAnswer[n].clear();
    CHECK(sameTables(*m, *expected), u"the undo did not give back the tables before the lesson"_s);
    CHECK(editedSinceLesson || knowledgeBytes(*m) == fileBeforeLesson,
          u"the file after the undo is not the file before the lesson"_s);
    CHECK(Learning::undoRefusal(*m) == Learning::UndoRefusal::NoLesson,
          u"a lesson can be taken back twice"_s);

    // A save that fails puts the lesson back, to be taken back later.
    if (rng.bounded(4) == 0) {
        ++totals.undoSaveFailed;
        CHECK(Learning::redoLesson(*m, std::get<Learning::Lesson>(undone)),
              u"a lesson taken back cannot be put back"_s);
        CHECK(sameTables(*m, *before) && !Learning::undoRefusal(*m),
              u"the lesson put back is not as it was"_s);
        return true;
    }
    if (!saveAndReload() || !checkOutsideTheFileEmpty())
        return false;
    return !cleanTree || checkGrownByLearningOnly();
}

} // namespace

class tst_RandomPlay : public QObject
{
    Q_OBJECT

private slots:
    void randomGamesKeepTheTablesSound();
};

void tst_RandomPlay::randomGamesKeepTheTablesSound()
{
    TestDir dir;
    const QString file = dir.filePath(KnowledgeFileName);
    quint32 first = BaseSeed;
    int rounds = qEnvironmentVariableIsSet("ASKALOT_RANDOM_ROUNDS")
                     ? qEnvironmentVariableIntValue("ASKALOT_RANDOM_ROUNDS")
                     : DefaultRounds;
    if (qEnvironmentVariableIsSet("ASKALOT_RANDOM_SEED")) {
        first = qEnvironmentVariable("ASKALOT_RANDOM_SEED").toUInt();
        rounds = 1;
    }

    Totals totals;
    for (int i = 0; i < rounds; ++i) {
        const quint32 seed = first + quint32(i);
        Round round(seed, file, totals);
        QVERIFY2(round.play(),
                 qPrintable(round.failure + u"\nReplay with ASKALOT_RANDOM_SEED=%1"_s.arg(seed)));
    }
    qInfo("random play: %lld rounds, %lld games, %lld replies (%lld changed answers, %lld pages "
          "turned, %lld games at 200 replies), %lld lessons (%lld cancelled, %lld refused as the "
          "memory was "
          "full, %lld refused as the guess lay outside the file, %lld typed texts refused, %lld "
          "objects that read as links), %lld exits, %lld edits (%lld refused) and %lld moves in "
          "the editor, %lld saves, %lld known objects typed, %lld lessons taken back (%lld "
          "refused, %lld put back after a failed save)",
          totals.rounds, totals.games, totals.replies, totals.changedAnswers, totals.pagesTurned,
          totals.tooLong, totals.lessons, totals.cancelled, totals.memoryFull,
          totals.outsideTheFile, totals.refusedTexts, totals.objectsAsLinks, totals.exits,
          totals.edits, totals.refusedEdits, totals.editorMoves, totals.saves, totals.knownObjects,
          totals.undone, totals.undoRefused, totals.undoSaveFailed);
    qInfo("random play: %lld rows answered \"not sure\", %lld of them tried the other way after a "
          "wrong guess; %lld objects thought of, %lld of them reached, %lld past the first page",
          totals.notSure, totals.notSureRetries, totals.objectsThought, totals.objectsReached,
          totals.objectsPastThePage);
    qInfo("random play: %lld rounds' lessons merged into the tree they began with: %lld objects "
          "came in, %lld left out",
          totals.merges, totals.mergedObjects, totals.mergeLeftOut);
}

QTEST_GUILESS_MAIN(tst_RandomPlay)
#include "tst_randomplay.moc"
