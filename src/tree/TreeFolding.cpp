// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "tree/TreeFolding.h"

#include "tree/KnowledgeTree.h"

// Keeps one open flag per node beside tables worked out once from the tree. reset fills them and
// has to run again when the tree changes, since the other methods index by node number and never
// look at the tree. Upward steps follow parents, downward steps sweep up to end, so nothing
// recurses.
void TreeFolding::reset(const KnowledgeTree& tree)
{
    const auto n = std::size_t(tree.size());
    open.assign(n, 0);
    end.assign(n, 0);
    objects.assign(n, 0);
    parents.assign(n, -1);
    depths.assign(n, 0);
    // From the last node back: a question's answers and all below them come after it.
    for (int v = int(n) - 1; v >= 0; --v) {
        const KnowledgeTree::Node& node = tree.node(v);
        const auto i = std::size_t(v);
        parents[i] = node.parent;
        depths[i] = node.depth;
        if (node.kind == KnowledgeTree::Kind::Question) {
            // The no answer's nodes come last, so the question's run ends where theirs does: with
            // question 0 and plain answers 1 and 2, end[2] is 3 and so is end[0].
            end[i] = end[std::size_t(node.no)];
            objects[i] = objects[std::size_t(node.yes)] + objects[std::size_t(node.no)];
        } else {
            end[i] = v + 1;
            objects[i] = node.kind == KnowledgeTree::Kind::Object ? 1 : 0;
        }
    }
    if (n > 0)
        setOpen(0, true);
}

bool TreeFolding::setOpen(int node, bool unfolded)
{
    // The range test stands first because isQuestion and isOpen index without a check.
    if (node < 0 || node >= size() || !isQuestion(node) || isOpen(node) == unfolded)
        return false;
    open[std::size_t(node)] = unfolded ? 1 : 0;
    return true;
}

void TreeFolding::setOpenBelow(int node, bool unfolded)
{
    if (node < 0 || node >= size())
        return;
    for (int v = node; v < end[std::size_t(node)]; ++v)
        open[std::size_t(v)] = unfolded && isQuestion(v) ? 1 : 0;
}

bool TreeFolding::reveal(int node)
{
    bool changed = false;
    if (node < 0 || node >= size())
        return false;
    // Goes all the way up even past an open question, since one above it may still be folded.
    for (int up = parents[std::size_t(node)]; up >= 0; up = parents[std::size_t(up)]) {
        if (!open[std::size_t(up)]) {
            open[std::size_t(up)] = 1;
            changed = true;
        }
    }
    return changed;
}

void TreeFolding::openAround(int node, int levels)
{
    open.assign(open.size(), 0);
    if (node < 0 || node >= size())
        node = 0;
    if (open.empty())
        return;
    reveal(node);
    // With node at depth 2 and levels 1, deepest is 3: only node itself opens, and its answers at
    // depth 3 show.
    const int deepest = depths[std::size_t(node)] + levels;
    for (int v = node; v < end[std::size_t(node)]; ++v) {
        if (isQuestion(v) && depths[std::size_t(v)] < deepest)
            open[std::size_t(v)] = 1;
    }
}

bool TreeFolding::isShown(int node) const
{
    if (node < 0 || node >= size())
        return false;
    for (int up = parents[std::size_t(node)]; up >= 0; up = parents[std::size_t(up)]) {
        if (!open[std::size_t(up)])
            return false;
    }
    return true;
}

std::vector<int> TreeFolding::shownNodes() const
{
    std::vector<int> shown;
    for (int v = 0; v < size();) {
        shown.push_back(v);
        // A folded question hides its run of nodes.
        v = isQuestion(v) && !isOpen(v) ? end[std::size_t(v)] : v + 1;
    }
    return shown;
}

bool TreeFolding::anyFolded() const
{
    for (int v = 0; v < size(); ++v) {
        if (isQuestion(v) && !isOpen(v))
            return true;
    }
    return false;
}
