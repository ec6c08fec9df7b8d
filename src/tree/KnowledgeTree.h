// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringView>

#include <vector>

struct Module1;

// The tables as the tree the game walks from position 1: one node for every question reached
// and for every answer. The walk keeps a stack of its own instead of recursing, reads only
// positions 1 to PositionCount (never past the tables), and shows every position in full once:
// reached again (two links to it, or a loop), it becomes a reference to the full node.
//
// Nodes are numbered in the order of the walk, yes before no, so a node's answers and
// everything under them come after it, and the first node is position 1.
class KnowledgeTree
{
public:
    enum class Kind : quint8 {
        Question,   // a position, shown in full
        Object,     // an answer that is not a link
        Reference,  // a link to a position shown in full elsewhere
        BrokenLink, // a link to no position in use
    };
    enum class Side : quint8 { Root, Yes, No };
    // Why a link leads nowhere.
    enum class Broken : quint8 {
        None,
        NoNumber,   // nothing after the star reads as a number ("*", "*abc")
        Zero,       // the empty record 0
        Negative,   // below 0
        PastCount,  // past PositionCount, within the 1000 positions
        PastTables, // past the 1000 positions, within 16 bits
        Past16Bits, // beyond what a 16-bit position holds
    };

    struct Node
    {
        Kind kind = Kind::Question;
        Side side = Side::Root; // which answer of its parent it is
        Broken broken = Broken::None;
        bool retired = false; // the deletion marker, in any mix of capitals
        bool loop = false;    // a reference to a question above it on its own branch
        // Question and Reference: the position shown. Object and BrokenLink: the position
        // whose answer it is.
        qint16 position = 0;
        int parent = -1;
        int yes = -1; // a question's answers
        int no = -1;
        // The questions above it: 0 for position 1; for an object, the questions the game asks
        // before it guesses it.
        int depth = 0;
        int full = -1; // Reference: the node that shows its position in full
    };

    struct Figures
    {
        int objects = 0;        // different objects reached, capitals not counted
        int places = 0;         // object answers reached: an object that stands twice counts twice
        int retiredObjects = 0; // object answers that carry the deletion marker (in neither)
        int questions = 0;      // positions reached, retired ones left out
        int reachedPositions = 0;      // positions reached, retired ones included
        int unreachedPositions = 0;    // positions in use that no answer leads to
        double averageQuestions = 0.0; // asked before a guess, over the places counted
        int mostQuestions = 0;
        int freePositions = 0; // of the 1000
        int references = 0;    // positions reached a second time
        int loops = 0;         // of them, those that lead back up their own branch
        int brokenLinks = 0;
    };

    // The path of the game in progress: each reply recorded so far, as the question it
    // answered and the answer it took.
    struct Step
    {
        int question = -1;
        Side side = Side::Yes;
        int answer = -1;
    };
    struct GamePath
    {
        std::vector<Step> steps;
        int current = -1; // where the game stands: the question it asks or the object it guesses
    };

    static KnowledgeTree build(const Module1& m);

    int size() const { return int(all.size()); }
    bool isEmpty() const { return all.empty(); }
    const Node& node(int index) const { return all[std::size_t(index)]; }
    const Figures& figures() const { return counted; }

    // The node that shows position in full; -1 when the walk does not reach it.
    int fullNode(int position) const;

    // The stored answer that leads to node: its parent's yes or no answer; empty for the root.
    const QString& answerOf(const Module1& m, int node) const;

    // The positions whose questions the game asks before it comes to node, from position 1 on;
    // their number is node's depth.
    std::vector<qint16> questionsAbove(int node) const;

    // A question or reference reached by a link that names a higher position than the one
    // the link stands at, as learning writes them.
    bool linksForward(int node) const;

    // The text a player sees for node: a question as the game asks it, an object in sentence
    // case, "Position no. 12, shown above" for a reference, and a broken link with its number.
    QString shownText(const Module1& m, int node) const;

    // The questions and objects whose shown text contains text, ignoring case, in walk order.
    std::vector<int> search(const Module1& m, QStringView text) const;

    // From the game state alone: the replies recorded so far (PageBase and CurrentRow) with
    // their sides (YesReplies), walked from position 1. Empty, with no current node, when no
    // game is in progress. It stops where the tables no longer lead on.
    GamePath gamePath(const Module1& m) const;

    // The position the editor opens at for node: a question's own, an answer's question.
    qint16 editPosition(int node) const;

    // One line of figures for the player.
    static QString figuresText(const Figures& figures);

private:
    std::vector<Node> all;
    std::vector<int> fullOf; // by position, 0 to 1000
    Figures counted;
};
