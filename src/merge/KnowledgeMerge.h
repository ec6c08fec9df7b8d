// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include "kb/MergeRecord.h"
#include "kb/Module1.h"
#include "learn/KnownObject.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <limits>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

// Merging another player's knowledge file B into the tables A: every object of B that A does not
// know is played against A's tree with B's answers, and taught where A's questions lead it, with
// B's question that tells it from the object found there, as a lesson would teach it.
namespace KnowledgeMerge {

// A question as the game compares questions: without surrounding spaces, one final "?" and
// case.
QString comparableQuestion(QStringView question);

// B read from path, or why it cannot be merged, in the words the player is told: the reasons the
// game gives for its own file, and also a file that holds characters no typed text holds (a
// picture, say), or whose tree has broken links or loops.
std::variant<std::unique_ptr<Module1>, QString> readSource(const QString& path);

// How the objects of B fared.
struct Counts
{
    int held = 0;       // different objects B's tree leads to
    int added = 0;      // taught to A
    int known = 0;      // A knew them already
    int leftOut = 0;    // they needed an answer of the player that was not given
    int memoryFull = 0; // not taken in: A's 1000 positions were all in use

    bool operator==(const Counts&) const = default;
};

// What the window shows before anything changes: how many objects B holds, how many of them are
// new and known, and how many a merge would ask about (left out when none is answered).
struct Preview
{
    int held = 0;
    int fresh = 0;
    int known = 0;
    int needAnswer = 0;
};
Preview preview(const Module1& a, const Module1& b);

class Merge
{
public:
    enum class Reply { Yes, No, LeaveOut };

    // A question only the player can answer for the object being merged.
    struct Question
    {
        QString text;      // the question phrased for forObject, as the lesson phrases it
        QString object;    // the object of B being merged
        QString forObject; // the object the answer is about (object, or the one A guesses)
        QString question;  // the question as stored
    };

    // Works on a's tables directly; b must outlive the merge. source names B for the undo.
    Merge(Module1& a, const Module1& b, QString source);

    // Merges object after object, at most steps of them, until a question waits or all are done;
    // true once all are done.
    bool advance(int steps = std::numeric_limits<int>::max());
    // Answers the waiting question, or, without asking, leaves every such object out (as the
    // command line does).
    void reply(Reply answer);
    void setLeaveOutWhenAsked(bool leaveOut) { leaveOutAll = leaveOut; }

    const std::optional<Question>& question() const { return waiting; }
    bool finished() const { return next >= objects.size() && !waiting; }
    int done() const { return int(next); }
    int total() const { return int(objects.size()); }
    const Counts& counts() const { return count; }

    // Puts the tables back as they stood before the merge began.
    void cancel();
    // Once finished: the merge becomes the step "Undo last lesson" takes back, and the last
    // lesson is forgotten. Nothing when nothing was taught.
    void conclude();

private:
    struct Object
    {
        QString text;
        Learning::Path way; // B's way to it, ending with the step onto its place
    };
    enum class Outcome { Taught, Known, Ask, LeftOut, MemoryFull };

    Outcome tryObject();
    bool teach(qint16 position, bool side, const QString& question, bool objectYes);
    void finishObject(Outcome outcome);

    Module1& a;
    const Module1& b;
    QString source;
    Module1::TextTable questionsBefore, yesBefore, noBefore;
    qint16 countBefore = 0;
    std::optional<Lesson> lessonBefore;
    std::optional<MergeRecord> mergeBefore;
    QSet<QString> knownInA; // the objects of A, as the known-object check compares them

    std::vector<Object> objects;
    QHash<QString, std::size_t> inB;                     // comparable object -> index in objects
    QHash<QString, std::vector<Learning::Path>> waysInB; // comparable object -> ways to its places
    std::size_t next = 0;
    Counts count;
    bool leaveOutAll = false;
    bool full = false;

    // The object in progress.
    QHash<QString, bool> answers;        // comparable question -> the side for the object
    std::vector<std::size_t> candidates; // steps of its way still to try for the one A guesses
    std::optional<Question> waiting;
    // What the waiting question is about.
    enum class Asked { ObjectAtQuestion, GuessedObject } asked_ = Asked::ObjectAtQuestion;
    QString askedKey;
    qint16 guessPosition = 0;
    bool guessSide = true;
    std::size_t candidate = 0;
    bool candidatesMade = false;
};

// Nothing when the last merge can be taken back now; otherwise why not.
enum class UndoRefusal { NoMerge, MorePositions, Changed };
std::optional<UndoRefusal> undoRefusal(const Module1& m);
// Why the merge cannot be taken back, as the menu item's tool tip tells it.
QString undoRefusalMessage(UndoRefusal why);
// "Undo merge of 37 objects from friend.lst", as the menu item's tool tip and the box say it.
QString undoDescription(const MergeRecord& merge);
QString undoQuestion(const MergeRecord& merge);
// Takes the last merge back, leaving the tables as they were before it. Nothing changes when it
// is refused.
std::optional<MergeRecord> undoMerge(Module1& m);
// Puts a merge that undoMerge took back in again, when the tables stand as it left them.
bool redoMerge(Module1& m, const MergeRecord& merge);

// The lines that tell the player how a merge fared, one for each kind of outcome.
QStringList outcomeLines(const Counts& counts);

} // namespace KnowledgeMerge
