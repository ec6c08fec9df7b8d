// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

class KnowledgeTree;

// Which questions of a tree show their answers (unfolded) and which hide them (folded), as
// both views of the tree window share it. A node is shown when every question above it is
// unfolded. The nodes of a subtree follow their question in walk order, so a subtree is a run
// of node numbers and each step here is linear in what it touches.
class TreeFolding
{
public:
    // Everything folded but position 1, which shows its two answers.
    void reset(const KnowledgeTree& tree);

    int size() const { return int(open.size()); }
    bool isOpen(int node) const { return open[std::size_t(node)] != 0; }
    bool isQuestion(int node) const { return end[std::size_t(node)] > node + 1; }
    // Sets node's own fold; false when nothing changed (an answer has none).
    bool setOpen(int node, bool unfolded);
    // Unfolds or folds node and every question below it.
    void setOpenBelow(int node, bool unfolded);
    // Unfolds every question above node; true when any was folded.
    bool reveal(int node);
    // Folds everything, then unfolds the way from position 1 to node and the questions of
    // levels below node, so that the answers levels down from it show.
    void openAround(int node, int levels);

    bool isShown(int node) const;
    // The shown nodes in walk order: the rows of the outline without a filter.
    std::vector<int> shownNodes() const;
    bool anyFolded() const;

    // One past the last node under node; node + 1 for an answer.
    int subtreeEnd(int node) const { return end[std::size_t(node)]; }
    // The object answers under node, node itself when it is one.
    int objectsBelow(int node) const { return objects[std::size_t(node)]; }
    int parentOf(int node) const { return parents[std::size_t(node)]; }

private:
    std::vector<char> open;
    std::vector<int> end;
    std::vector<int> objects;
    std::vector<int> parents;
    std::vector<int> depths;
};
