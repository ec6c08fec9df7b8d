// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "merge/KnowledgeMerge.h"

#include "kb/Charset.h"
#include "kb/KnowledgeBase.h"
#include "kb/KnowledgeFile.h"
#include "learn/Learning.h"
#include "tree/KnowledgeTree.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <climits>

namespace KnowledgeMerge {

namespace {

// The reference points into the tables, so it shows later changes to that answer. The position is
// not checked here; callers keep it from 1 to the count.
const QString& answerAt(const Module1& m, qint16 position, bool yes)
{
    return yes ? m.YesAnswer[std::size_t(position)] : m.NoAnswer[std::size_t(position)];
}

// An answer that the known-object check takes for an object: not a link, not retired, not
// empty once compared.
bool isObject(const QString& answer)
{
    // The marker is tested on the trimmed text, so spaces around it do not turn a retired answer
    // into an object. The last test keeps the empty key out of the sets and maps that are keyed by
    // comparableObject.
    return !IsLink(answer) && !isDeletionMarker(Learning::trimSpaces(answer)) &&
           !Learning::comparableObject(answer).isEmpty();
}

// The objects the known-object check finds in the tables, as it compares them.
QSet<QString> objectsOf(const Module1& m)
{
    QSet<QString> known;
    // Unlike the file just read, the tables given here come with no check of their count, so it is
    // clamped before it serves as an index.
    const qint16 count = std::clamp<qint16>(m.PositionCount, 0, Module1::MaxPositions);
    for (qint16 p = 1; p <= count; ++p) {
        for (const bool yes : {true, false}) {
            const QString& answer = answerAt(m, p, yes);
            if (isObject(answer))
                known.insert(Learning::comparableObject(answer));
        }
    }
    return known;
}

// The first line, from 1, that holds a character no typed text holds: a control character.
std::optional<qint64> lineWithControls(const Module1& m)
{
    // Lines are numbered as in the file: question, yes answer, no answer for each position. The no
    // answer of position 2 has line index 2, which gives 3 * 1 + 2 + 1 = 6.
    for (qint16 p = 1; p <= m.PositionCount; ++p) {
        const QString* texts[] = {&m.QuestionText[std::size_t(p)], &m.YesAnswer[std::size_t(p)],
                                  &m.NoAnswer[std::size_t(p)]};
        for (int line = 0; line < 3; ++line) {
            for (const QChar c : *texts[line]) {
                const char16_t u = c.unicode();
                // Refuses U+0000 to U+001F except the tab, and U+007F to U+009F.
                if ((u < 0x20 && u != u'\t') || (u >= 0x7F && u <= 0x9F))
                    return qint64(3 * (p - 1) + line + 1);
            }
        }
    }
    return std::nullopt;
}

// Picks the singular text for exactly 1, so 0 takes the plural with its %1 filled in. Both texts
// arrive as variables, which is why callers mark the literals with QT_TRANSLATE_NOOP: the
// translation tools cannot find them here.
QString countText(int n, const char* one, const char* many)
{
    return n == 1 ? QCoreApplication::translate("KnowledgeMerge", one)
                  : QCoreApplication::translate("KnowledgeMerge", many).arg(n);
}

// Gives the second half of the sentence that readSource begins, hence the small first letter and
// the full stop. A loaded file has no reason and gives an empty string.
QString loadReason(const LoadResult& loaded)
{
    switch (loaded.status) {
    case LoadResult::Loaded:
        break;
    case LoadResult::CannotOpen:
        return QCoreApplication::translate("KnowledgeMerge", "it was not found.");
    case LoadResult::CannotRead:
    case LoadResult::ReadError:
        return loaded.detail;
    case LoadResult::Empty:
        return QCoreApplication::translate(
            "KnowledgeMerge", "it is empty. A knowledge file holds three lines for each position.");
    case LoadResult::BadLineCount:
        // The line count is 64 bits wide and countText takes an int, so a huge count is capped at
        // INT_MAX instead of wrapping to a wrong or negative number.
        return QCoreApplication::translate(
                   "KnowledgeMerge",
                   "it has %1, not a multiple of three, so it is not a knowledge file.")
            .arg(countText(int(std::min<qint64>(loaded.lineCount, INT_MAX)),
                           QT_TRANSLATE_NOOP("KnowledgeMerge", "1 line"),
                           QT_TRANSLATE_NOOP("KnowledgeMerge", "%1 lines")));
    case LoadResult::TooManyPositions:
        return QCoreApplication::translate(
            "KnowledgeMerge", "it holds more than 1000 positions, more than the game can hold.");
    case LoadResult::TooLarge:
        return QCoreApplication::translate(
            "KnowledgeMerge", "it is larger than 256 MB, too large to be a knowledge file.");
    case LoadResult::LineTooLong:
        return QCoreApplication::translate(
                   "KnowledgeMerge",
                   "it has a line longer than %1 characters, line %2, so it is not a knowledge "
                   "file.")
            .arg(MaxLineLength)
            .arg(loaded.longLine);
    }
    return {};
}

} // namespace

QString comparableQuestion(QStringView question)
{
    QString text = Learning::trimSpaces(question);
    if (text.endsWith(u'?'))
        text.chop(1);
    return Charset::toLower(Learning::trimSpaces(text));
}

// Returns either the loaded tables, owned by the caller, or the whole refusal as text for the
// player. The checks run from the coarse to the fine: the file must load, then hold plain text,
// then form a tree whose links can be followed.
std::variant<std::unique_ptr<Module1>, QString> readSource(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    const auto refused = [&](const QString& why) {
        // Both values go into one arg call, so a file name that itself contains %1 or %2 is not
        // taken for a place to fill.
        return QCoreApplication::translate("KnowledgeMerge", "%1 cannot be merged: %2")
            .arg(name.isEmpty() ? path : name, why);
    };
    auto b = std::make_unique<Module1>();
    const LoadResult loaded = LoadKnowledgeFile(*b, path);
    if (!loaded.ok())
        return refused(loadReason(loaded));
    if (const auto line = lineWithControls(*b)) {
        return refused(QCoreApplication::translate(
                           "KnowledgeMerge",
                           "line %1 holds characters that no question or object holds, so it is "
                           "not a knowledge file.")
                           .arg(*line));
    }
    // Merge works out a way from position 1 to each object of this file and answers A's questions
    // from it. Broken links or loops would leave objects without a dependable way, so such a file
    // is turned down before a Merge is made.
    const KnowledgeTree::Figures figures = KnowledgeTree::build(*b).figures();
    if (figures.brokenLinks > 0 || figures.loops > 0) {
        return refused(
            QCoreApplication::translate(
                "KnowledgeMerge",
                "its tree has %1 and %2, so the ways to its objects cannot be followed. "
                "The knowledge tree (F3) of the game that made it shows where.")
                .arg(countText(figures.brokenLinks,
                               QT_TRANSLATE_NOOP("KnowledgeMerge", "1 broken link"),
                               QT_TRANSLATE_NOOP("KnowledgeMerge", "%1 broken links")),
                     countText(figures.loops, QT_TRANSLATE_NOOP("KnowledgeMerge", "1 loop"),
                               QT_TRANSLATE_NOOP("KnowledgeMerge", "%1 loops"))));
    }
    return b;
}

// Keeps references to both sets of tables, so they must outlive the Merge. The copies of A are
// taken before the first lesson: cancel writes them back, and conclude compares against them to
// find what the merge changed.
Merge::Merge(Module1& tables, const Module1& source, QString sourceName)
    : a(tables)
    , b(source)
    , source(std::move(sourceName))
    , questionsBefore(tables.QuestionText)
    , yesBefore(tables.YesAnswer)
    , noBefore(tables.NoAnswer)
    , countBefore(tables.PositionCount)
    , lessonBefore(tables.lastLesson)
    , mergeBefore(tables.lastMerge)
    , knownInA(objectsOf(tables))
{
    // The objects of B in the order of its positions, yes before no, each once, with B's way.
    const auto via = Learning::shortestSteps(b);
    // An entry of via is the step that leads into that position on the way from position 1. A
    // position without an entry is passed over, and so are its objects.
    for (qint16 p = 1; p < qint16(via.size()); ++p) {
        if (!via[std::size_t(p)])
            continue;
        for (const bool yes : {true, false}) {
            const QString& answer = answerAt(b, p, yes);
            if (!isObject(answer))
                continue;
            const QString key = Learning::comparableObject(answer);
            Learning::Path way{Learning::Step{p, yes}};
            // Collects the steps from the object back to position 1, then turns them round. If the
            // yes of position 1 leads to 4 and the no of 4 is the object, the way starts as (4,
            // no), (1, yes) and ends as (1, yes), (4, no).
            for (qint16 at = p; at != 1; at = via[std::size_t(at)]->position)
                way.push_back(*via[std::size_t(at)]);
            std::reverse(way.begin(), way.end());
            // Each place of an object is recorded here, while the list of objects below takes only
            // its first. tryObject goes through all the places when it looks for a question that
            // parts two objects. The way is copied here because it is moved from further down.
            waysInB[key].push_back(way);
            if (inB.contains(key))
                continue;
            inB.insert(key, objects.size());
            objects.push_back(Object{answer, std::move(way)});
        }
    }
    count.held = int(objects.size());
}

// Handles up to the given number of objects. False means that either a question waits for reply or
// the steps ran out; the caller tells them apart by the waiting question. While one waits, further
// calls do nothing. An object that asks is not finished, so the next call after the reply takes it
// up again.
bool Merge::advance(int steps)
{
    for (int n = 0; n < steps && !waiting && next < objects.size(); ++n) {
        const Outcome outcome = tryObject();
        if (outcome == Outcome::Ask)
            return false;
        finishObject(outcome);
    }
    return finished();
}

// Tries to place the current object. It can stop with Ask and be called again after the reply: the
// walk then restarts at position 1, but the answers and the candidates kept from before bring it
// to the same place without asking the same thing twice. A changes only in teach, which ends the
// object.
Merge::Outcome Merge::tryObject()
{
    const Object& y = objects[next];
    const QString wanted = Learning::comparableObject(y.text);
    if (knownInA.contains(wanted))
        return Outcome::Known;
    // Comes after the known test, so objects A already has still count as known once the memory is
    // full.
    if (full)
        return Outcome::MemoryFull;
    // Empty means that the object is being tried for the first time; a way has at least one step,
    // so the map is filled afterwards and keeps the player's replies. If a question occurs twice
    // on the way, the answer nearest the root stands.
    if (answers.isEmpty()) {
        for (const Learning::Step& step : y.way) {
            const QString key = comparableQuestion(b.QuestionText[std::size_t(step.position)]);
            if (!answers.contains(key))
                answers.insert(key, step.yes);
        }
    }

    // Play the object against A's tree, with B as the player.
    std::vector<bool> visited(std::size_t(Module1::MaxPositions) + 1, false);
    // Holds the questions met on this walk. They cannot part the new object from the one A
    // guesses, since both lie on the same side of each.
    QSet<QString> asked;
    qint16 p = 1;
    while (true) {
        if (p < 1 || p > a.PositionCount || visited[std::size_t(p)])
            return Outcome::LeftOut; // a link of A's own leads outside its file or round
        visited[std::size_t(p)] = true;
        const QString key = comparableQuestion(a.QuestionText[std::size_t(p)]);
        asked.insert(key);
        const auto side = answers.constFind(key);
        // B's way does not answer this question of A, so the player must, unless objects in need
        // of an answer are to be left out.
        if (side == answers.cend()) {
            if (leaveOutAll)
                return Outcome::LeftOut;
            waiting = Question{Learning::confirmationText(a.QuestionText[std::size_t(p)], y.text),
                               y.text, y.text, a.QuestionText[std::size_t(p)]};
            // Tells reply how to take the answer: here it is the new object's answer to A's
            // question, stored under askedKey so that the next walk gets past this position.
            asked_ = Asked::ObjectAtQuestion;
            askedKey = key;
            return Outcome::Ask;
        }
        const QString& answer = answerAt(a, p, *side);
        if (IsLink(answer)) {
            p = linkedPosition(answer);
            continue;
        }
        if (Learning::comparableObject(answer) == wanted)
            return Outcome::Known;

        // A guesses another object here: B's question where the ways to the two part tells them.
        // Of the places where B knows it, the first whose parting question A has not asked on
        // the way here: one it has asked already was answered the same for both.
        const auto z = waysInB.constFind(Learning::comparableObject(answer));
        if (z != waysInB.cend()) {
            for (const Learning::Path& way : *z) {
                const auto parting = Learning::firstParting(y.way, way);
                if (!parting)
                    continue;
                // At the parting step the two objects answer differently, so y's own answer is the
                // side it takes below the new question, and A's object takes the other.
                const Learning::Step& step = y.way[*parting];
                const QString& question = b.QuestionText[std::size_t(step.position)];
                if (asked.contains(comparableQuestion(question)))
                    continue;
                return teach(p, *side, question, step.yes) ? Outcome::Taught : Outcome::MemoryFull;
            }
        }
        // Otherwise the player tells how the object A guesses answers B's questions on the way to
        // the new one, nearest to it first, of those A has not asked on the way here.
        if (leaveOutAll)
            return Outcome::LeftOut;
        // Built once for each object, since reply counts through the list by index. With a way of
        // three steps whose middle question A has asked, the list is 2, 0. The flag is needed
        // because the list can rightly be empty.
        if (!candidatesMade) {
            QSet<QString> taken;
            for (std::size_t i = y.way.size(); i-- > 0;) {
                const QString q =
                    comparableQuestion(b.QuestionText[std::size_t(y.way[i].position)]);
                if (!asked.contains(q) && !taken.contains(q)) {
                    taken.insert(q);
                    candidates.push_back(i);
                }
            }
            candidatesMade = true;
        }
        // No question is left that could tell the two objects apart, so the object is given up.
        if (candidate >= candidates.size())
            return Outcome::LeftOut;
        const Learning::Step& step = y.way[candidates[candidate]];
        waiting =
            Question{Learning::confirmationText(b.QuestionText[std::size_t(step.position)], answer),
                     y.text, answer, b.QuestionText[std::size_t(step.position)]};
        // Here the answer is about the object A guesses. The place is kept because reply teaches
        // there directly, without walking the tree again.
        asked_ = Asked::GuessedObject;
        guessPosition = p;
        guessSide = *side;
        return Outcome::Ask;
    }
}

// Puts the question in place of the answer at the given position and side, with the new object on
// the side objectYes names. Returns false if no lesson came of it; full is then set and no further
// object is tried.
bool Merge::teach(qint16 position, bool side, const QString& question, bool objectYes)
{
    const Object& y = objects[next];
    const qint16 current = a.CurrentPosition;
    const qint16 branch = a.LastBranch;
    // insertPosition takes no place as an argument; it is set through the position and branch of
    // the game, 1 for yes and -1 for no. Both are put back afterwards, so a merge does not move
    // the running game.
    a.CurrentPosition = position;
    a.LastBranch = side ? 1 : -1;
    const auto taught = Learning::insertPosition(a, question, y.text, objectYes);
    a.CurrentPosition = current;
    a.LastBranch = branch;
    if (!std::holds_alternative<Lesson>(taught)) {
        full = true;
        return false;
    }
    knownInA.insert(Learning::comparableObject(y.text));
    return true;
}

// Takes the player's answer to the waiting question. It never walks the tree itself: either the
// object is finished here, or the next advance goes on with what was stored.
void Merge::reply(Reply answer)
{
    if (!waiting)
        return;
    // Must be cleared before returning, as advance does nothing while a question waits.
    waiting.reset();
    if (answer == Reply::LeaveOut) {
        finishObject(Outcome::LeftOut);
        return;
    }
    const bool yes = answer == Reply::Yes;
    if (asked_ == Asked::ObjectAtQuestion) {
        answers.insert(askedKey, yes); // the walk goes on from there at the next advance
        return;
    }
    const Object& y = objects[next];
    const Learning::Step& step = y.way[candidates[candidate]];
    // The question is of use only if the guessed object answers it differently from the new one.
    // If the new object's answer is yes, a yes here moves on to the next candidate, and a no
    // teaches the question with the new object on its yes side.
    if (yes == step.yes) {
        // The question does not tell the two apart: the next one, at the next advance.
        ++candidate;
        return;
    }
    finishObject(
        teach(guessPosition, guessSide, b.QuestionText[std::size_t(step.position)], step.yes)
            ? Outcome::Taught
            : Outcome::MemoryFull);
}

// Counts the outcome and moves on to the next object. All that was gathered for this one is
// dropped: answers left over would stop tryObject from filling in the next object's way, and an
// old candidate list would index the wrong way. The full flag is kept on purpose, as it holds for
// the rest of the merge.
void Merge::finishObject(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Taught:
        ++count.added;
        break;
    case Outcome::Known:
        ++count.known;
        break;
    case Outcome::LeftOut:
        ++count.leftOut;
        break;
    case Outcome::MemoryFull:
        ++count.memoryFull;
        break;
    // An object that still waits for an answer is not finished, so next must stay where it is.
    case Outcome::Ask:
        return;
    }
    ++next;
    answers.clear();
    candidates.clear();
    candidatesMade = false;
    candidate = 0;
    waiting.reset();
}

// Puts A back as it was when the Merge was made, with its undo records. The current position and
// branch need no copy, since teach restores them after each lesson.
void Merge::cancel()
{
    a.QuestionText = questionsBefore;
    a.YesAnswer = yesBefore;
    a.NoAnswer = noBefore;
    a.PositionCount = countBefore;
    a.lastLesson = lessonBefore;
    a.lastMerge = mergeBefore;
}

// Closes the merge by recording what undoMerge and redoMerge need. It belongs after the last
// lesson, as anything taught later would be missing from the record.
void Merge::conclude()
{
    // With nothing added, the earlier lesson and the earlier merge stay on record, so they are not
    // lost to a merge that had no effect.
    if (count.added == 0) {
        a.lastLesson = lessonBefore;
        return;
    }
    MergeRecord record;
    record.source = source;
    record.objects = count.added;
    record.countBefore = countBefore;
    // For the old positions only answers are compared, so the record relies on lessons leaving the
    // questions there as they were. Each entry holds both texts: before for the undo, after for
    // the redo and for the check that nobody has edited it since.
    for (qint16 p = 1; p <= countBefore; ++p) {
        for (const bool yes : {true, false}) {
            const QString& before = yes ? yesBefore[std::size_t(p)] : noBefore[std::size_t(p)];
            const QString& after = answerAt(a, p, yes);
            if (before != after)
                record.changed.push_back({p, yes, before, after});
        }
    }
    // With 10 positions before and 13 now, positions 11 to 13 are recorded, and appended[0] stands
    // for position 11.
    for (qint16 p = qint16(countBefore + 1); p <= a.PositionCount; ++p)
        record.appended.push_back({a.QuestionText[std::size_t(p)], a.YesAnswer[std::size_t(p)],
                                   a.NoAnswer[std::size_t(p)]});
    a.lastMerge = std::move(record);
    // The merge takes the place of the single lesson as the last thing recorded.
    a.lastLesson.reset();
}

// Runs the real merge on a copy of A and reports its counts, so the tables themselves are
// untouched. Objects that would need the player are left out instead of asked about.
Preview preview(const Module1& a, const Module1& b)
{
    auto copy = std::make_unique<Module1>(a);
    Merge merge(*copy, b, QString());
    merge.setLeaveOutWhenAsked(true);
    merge.advance();
    const Counts& counts = merge.counts();
    // The second figure is every object A does not know, including those left out: 12 held, 5
    // known and 2 left out give 12, 7, 5, 2.
    return Preview{counts.held, counts.held - counts.known, counts.known, counts.leftOut};
}

// Tells why the last merge cannot be undone, or nothing if it can. Undo writes the recorded texts
// over the tables, so all it would overwrite or clear must still be exactly what the merge wrote,
// or later edits would be lost.
std::optional<UndoRefusal> undoRefusal(const Module1& m)
{
    if (!m.lastMerge)
        return UndoRefusal::NoMerge;
    const MergeRecord& merge = *m.lastMerge;
    const qsizetype count = merge.countBefore + qsizetype(merge.appended.size());
    // Extra positions have their own reason, so this test stands before the general one on the
    // count.
    if (m.PositionCount > count)
        return UndoRefusal::MorePositions;
    // Also keeps the indices of the loop below within the tables.
    if (m.PositionCount != count || merge.countBefore < 1 || count > Module1::MaxPositions)
        return UndoRefusal::Changed;
    for (std::size_t i = 0; i < merge.appended.size(); ++i) {
        const auto p = std::size_t(merge.countBefore) + 1 + i;
        const MergeRecord::Position& wrote = merge.appended[i];
        if (m.QuestionText[p] != wrote.question || m.YesAnswer[p] != wrote.yesAnswer ||
            m.NoAnswer[p] != wrote.noAnswer)
            return UndoRefusal::Changed;
    }
    // Answers at old positions that the merge did not change are not compared, since the undo
    // leaves them alone.
    for (const MergeRecord::Answer& answer : merge.changed) {
        if (answerAt(m, answer.position, answer.yes) != answer.after)
            return UndoRefusal::Changed;
    }
    return std::nullopt;
}

// Having no merge shares the closing text below the switch.
QString undoRefusalMessage(UndoRefusal why)
{
    switch (why) {
    case UndoRefusal::NoMerge:
        break;
    case UndoRefusal::MorePositions:
        return QCoreApplication::translate("KnowledgeMerge",
                                           "The last merge cannot be taken back: more positions "
                                           "have been added after it.");
    case UndoRefusal::Changed:
        return QCoreApplication::translate("KnowledgeMerge",
                                           "The last merge cannot be taken back: the editor has "
                                           "changed a question or an answer it wrote.");
    }
    return QCoreApplication::translate("KnowledgeMerge", "There is no merge to take back.");
}

// The number and the name are filled in by one arg call, so a file name containing %1 or %2 is
// shown as it is.
QString undoDescription(const MergeRecord& merge)
{
    return merge.objects == 1
               ? QCoreApplication::translate("KnowledgeMerge", "Undo merge of 1 object from %1")
                     .arg(merge.source)
               : QCoreApplication::translate("KnowledgeMerge", "Undo merge of %1 objects from %2")
                     .arg(QString::number(merge.objects), merge.source);
}

QString undoQuestion(const MergeRecord& merge)
{
    return QCoreApplication::translate(
               "KnowledgeMerge",
               "%1?\r\n\r\nAskalot will forget every object and question the merge taught it, and "
               "the knowledge file is written back as it was before the merge. A new game "
               "begins.")
        .arg(undoDescription(merge));
}

// Takes the merge back in the tables and hands its record to the caller, who can pass it to
// redoMerge. When undoRefusal objects, nothing is changed and nothing is returned.
std::optional<MergeRecord> undoMerge(Module1& m)
{
    if (undoRefusal(m))
        return std::nullopt;
    // The record is moved out first, because the reset on the next line would destroy it while the
    // loops still need it.
    MergeRecord merge = std::move(*m.lastMerge);
    m.lastMerge.reset();
    for (const MergeRecord::Answer& answer : merge.changed)
        (answer.yes ? m.YesAnswer : m.NoAnswer)[std::size_t(answer.position)] = answer.before;
    // Empties the positions the merge appended, so that no text stays behind above the restored
    // count.
    for (std::size_t i = 0; i < merge.appended.size(); ++i) {
        const auto p = std::size_t(merge.countBefore) + 1 + i;
        m.QuestionText[p].clear();
        m.YesAnswer[p].clear();
        m.NoAnswer[p].clear();
    }
    m.PositionCount = merge.countBefore;
    return merge;
}

// Writes an undone merge into the tables again. The tables must be as they were before the merge:
// the same count, and the old text in each answer to be changed. All tests come before the first
// write, so false means that nothing has been touched.
bool redoMerge(Module1& m, const MergeRecord& merge)
{
    const qsizetype count = merge.countBefore + qsizetype(merge.appended.size());
    if (m.PositionCount != merge.countBefore || count > Module1::MaxPositions)
        return false;
    for (const MergeRecord::Answer& answer : merge.changed) {
        if (answerAt(m, answer.position, answer.yes) != answer.before)
            return false;
    }
    for (const MergeRecord::Answer& answer : merge.changed)
        (answer.yes ? m.YesAnswer : m.NoAnswer)[std::size_t(answer.position)] = answer.after;
    for (std::size_t i = 0; i < merge.appended.size(); ++i) {
        const auto p = std::size_t(merge.countBefore) + 1 + i;
        m.QuestionText[p] = merge.appended[i].question;
        m.YesAnswer[p] = merge.appended[i].yesAnswer;
        m.NoAnswer[p] = merge.appended[i].noAnswer;
    }
    m.PositionCount = qint16(count);
    // Puts the merge back on record, so it can be undone again.
    m.lastMerge = merge;
    return true;
}

// Gives four lines in a fixed order, also for counts of 0, which read "Added: 0 objects." and so
// on.
QStringList outcomeLines(const Counts& counts)
{
    QStringList lines{
        countText(counts.added, QT_TRANSLATE_NOOP("KnowledgeMerge", "Added: 1 object."),
                  QT_TRANSLATE_NOOP("KnowledgeMerge", "Added: %1 objects.")),
        countText(counts.known, QT_TRANSLATE_NOOP("KnowledgeMerge", "Already known: 1 object."),
                  QT_TRANSLATE_NOOP("KnowledgeMerge", "Already known: %1 objects.")),
        countText(
            counts.leftOut,
            QT_TRANSLATE_NOOP("KnowledgeMerge", "Left out, as it needs an answer: 1 object."),
            QT_TRANSLATE_NOOP("KnowledgeMerge", "Left out, as they need an answer: %1 objects.")),
        countText(
            counts.memoryFull,
            QT_TRANSLATE_NOOP("KnowledgeMerge", "Left out, as the memory is full: 1 object."),
            QT_TRANSLATE_NOOP("KnowledgeMerge", "Left out, as the memory is full: %1 objects.")),
    };
    return lines;
}

} // namespace KnowledgeMerge
