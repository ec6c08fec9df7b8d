// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
// Any bytes as the knowledge file: the loader either refuses them and leaves the tables alone,
// or fills them so that saving and loading again gives back the same tables and the same bytes,
// and a lesson taken back leaves them so; the tree window's walk stays within them.
#include "FuzzSupport.h"

#include "editor/Browser.h"
#include "game/GameEngine.h"
#include "kb/KnowledgeBase.h"
#include "kb/KnowledgeFile.h"
#include "kb/Module1.h"
#include "learn/KnownObject.h"
#include "learn/Learning.h"
#include "listing/Listing.h"
#include "tree/KnowledgeTree.h"
#include "tree/TreeLayout.h"

#include <QBuffer>

#include <cstdint>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

LoadResult load(QByteArray bytes, Module1& m)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return readKnowledge(buffer, m);
}

bool sameTables(const Module1& a, const Module1& b)
{
    return a.PositionCount == b.PositionCount && a.QuestionText == b.QuestionText &&
           a.YesAnswer == b.YesAnswer && a.NoAnswer == b.NoAnswer;
}

void fillWithSentinels(Module1& m)
{
    m.PositionCount = 7;
    m.QuestionText[1] = u"sentinel"_s;
    m.NoAnswer[Module1::MaxPositions] = u"last"_s;
}

// The loader fills the tables whole or not at all, so the sentinels tell whether it wrote.
bool sentinelsKept(const Module1& m)
{
    return m.PositionCount == 7 && m.QuestionText[1] == u"sentinel"_s &&
           m.NoAnswer[Module1::MaxPositions] == u"last"_s;
}

// A game on the loaded tables, the replies taken from the file's own bytes, to its end.
void playOneGame(Module1& m, const QByteArray& bytes)
{
    GameEngine::newGame(m);
    for (qsizetype k = 0;; ++k) {
        const bool yes = (bytes.at(k % bytes.size()) >> (k / bytes.size()) % 8) & 1;
        const qint16 row = m.CurrentRow;
        const GameEngine::ReplyResult result =
            GameEngine::reply(m, row, yes ? GameEngine::Side::Yes : GameEngine::Side::No);
        if (result.outcome != GameEngine::ReplyResult::NextPrompt)
            return;
        require(m.CurrentPosition >= 0 && m.CurrentPosition <= Module1::MaxPositions,
                "the game left the tables");
        require(m.PageBase + m.CurrentRow - 1 <= Module1::MaxReplies + 1,
                "the game went past 200 replies");
    }
}

// The tree window's walk of the tables, with the path of the game that just ended: every
// position shown in full once, every link within the positions in use, and a tidy layout.
void walkTheTree(const Module1& m, const QByteArray& bytes)
{
    const KnowledgeTree tree = KnowledgeTree::build(m);
    const int count = m.PositionCount;
    require(tree.size() >= 3 && tree.size() <= 2 * count + 1, "the tree has a wrong size");
    const KnowledgeTree::Figures& f = tree.figures();
    require(f.reachedPositions + f.unreachedPositions == count, "positions are lost in the walk");
    require(f.objects <= f.places, "more objects than places");
    require(f.places + f.retiredObjects + f.references + f.brokenLinks == f.reachedPositions + 1,
            "the answers of the walk do not add up");
    for (int i = 0; i < tree.size(); ++i) {
        const KnowledgeTree::Node& n = tree.node(i);
        require(n.parent < i && (i == 0 || n.parent >= 0), "a node comes before its question");
        if (n.kind == KnowledgeTree::Kind::Question || n.kind == KnowledgeTree::Kind::Reference)
            require(n.position >= 1 && n.position <= count, "a node outside the file");
        if (n.kind == KnowledgeTree::Kind::Reference)
            require(n.full >= 0 && n.full < i && tree.node(n.full).position == n.position,
                    "a reference to the wrong position");
        tree.shownText(m, i);
    }
    require(TreeLayout::rows(tree).size() == std::size_t(tree.size()), "a node was not laid out");
    const QString part = QString::fromLatin1(bytes.left(2));
    for (int hit : tree.search(m, part))
        require(tree.shownText(m, hit).contains(part, Qt::CaseInsensitive), "a wrong search hit");
    const KnowledgeTree::GamePath path = tree.gamePath(m);
    require(path.steps.size() <= std::size_t(Module1::MaxReplies), "a game path too long");
    require(path.current >= 0 && path.current < tree.size(), "the game stands nowhere");
}

// Where the game ended: the object it guessed is looked for as a known object, and a lesson
// made there and taken back gives the file back byte for byte.
void learnAndTakeBack(Module1& m, const QByteArray& saved)
{
    if (const auto known = Learning::knownObject(m, m.PendingAnswer)) {
        require(known->place.position >= 1 && known->place.position <= m.PositionCount,
                "a known object outside the file");
        require(Learning::knownObjectMessage(m, *known).contains(known->object),
                "the known object's box does not name it");
    }
    if (const auto path = Learning::pathTo(m, m.PositionCount))
        require(path->size() < std::size_t(m.PositionCount), "a walk longer than the file");
    if (Learning::refusal(m))
        return;
    const auto lesson = Learning::insertPosition(m, u"Is it new"_s, u"a new thing"_s, true);
    require(std::holds_alternative<Learning::Lesson>(lesson), "a lesson was refused");
    require(!Learning::undoRefusal(m), "a lesson cannot be taken back right after it");
    require(std::holds_alternative<Learning::Lesson>(Learning::undoLesson(m)),
            "the lesson was not taken back");
    require(knowledgeBytes(m) == saved, "a lesson taken back left the file changed");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    // Kept from one input to the next: a fresh Module1 costs more than most inputs.
    static const auto m = std::make_unique<Module1>();
    static const auto again = std::make_unique<Module1>();
    fillWithSentinels(*m);

    const LoadResult result = load(bytes, *m);
    if (!result.ok()) {
        require(sentinelsKept(*m), "a refused file changed the tables");
        require(result.status != LoadResult::CannotOpen && result.status != LoadResult::ReadError &&
                    result.status != LoadResult::CannotRead,
                "a buffer in memory failed to read");
        require(result.status != LoadResult::LineTooLong || result.longLine == result.lineCount + 1,
                "a line too long is not the line after those read");
        require((result.status == LoadResult::Empty) == bytes.isEmpty(),
                "only an empty file is refused as empty");
        require(!result.message().isEmpty(), "a refused file has no message");
        return 0;
    }

    const qint16 count = m->PositionCount;
    require(count >= 1 && count <= Module1::MaxPositions, "PositionCount outside 1 to 1000");
    require(result.lineCount == 3 * count, "line count and PositionCount disagree");
    require(m->QuestionText[0].isEmpty() && m->YesAnswer[0].isEmpty() && m->NoAnswer[0].isEmpty(),
            "index 0 was filled");
    for (int p = count + 1; p <= Module1::MaxPositions; ++p) {
        require(m->QuestionText[p].isEmpty() && m->YesAnswer[p].isEmpty() &&
                    m->NoAnswer[p].isEmpty(),
                "a position past PositionCount kept a text");
    }
    for (int p = 1; p <= count; ++p) {
        for (const QString* text : {&m->QuestionText[p], &m->YesAnswer[p], &m->NoAnswer[p]}) {
            require(!text->contains(u'\n'), "a loaded text holds a line feed", *text);
            require(text->size() <= MaxLineLength, "a loaded text is longer than a line may be");
        }
    }

    // The editor's links and the game stay within the tables, whatever the file holds.
    for (qint16 p = 1; p <= count; ++p) {
        for (const QString* answer : {&m->YesAnswer[p], &m->NoAnswer[p]}) {
            if (const auto target = Browser::followLink(*m, *answer))
                require(*target >= 1 && *target <= count, "the editor follows a link outside");
        }
    }
    const qint16 back = Browser::backSearch(*m, count);
    require(back >= 0 && back <= count, "back in the thread leaves the file");
    require(Listing::questionEntries(*m).size() <= count &&
                Listing::objectEntries(*m).size() <= 2 * count,
            "the lists hold more than the tables");
    playOneGame(*m, bytes);
    walkTheTree(*m, bytes);

    QString error;
    const QByteArray saved = knowledgeBytes(*m, &error);
    require(error.isEmpty() && !saved.isEmpty(), "loaded tables cannot be saved", error);
    require(saved.count('\n') == 3 * count && saved.endsWith("\r\n"),
            "the saved file is not three CR LF lines a position");

    require(load(saved, *again).ok(), "a saved file does not load");
    require(sameTables(*m, *again), "saving and loading changed the tables");
    require(knowledgeBytes(*again) == saved, "saving twice gave other bytes");
    learnAndTakeBack(*m, saved);
    return 0;
}
