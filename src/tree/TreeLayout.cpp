// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "tree/TreeLayout.h"

#include "tree/KnowledgeTree.h"
#include "tree/TreeFolding.h"

#include <algorithm>

namespace TreeLayout {

namespace {

// The names follow the paper. Every question has exactly two children, yes (number 1) and no
// (number 2); threads join the contours of subtrees and stand only on leaves.
class Walker
{
public:
    Walker(const KnowledgeTree& tree, const TreeFolding* folding,
           const std::vector<double>* extents = nullptr)
        : t(tree)
        , folds(folding)
        , sizes(extents)
        , n(std::size_t(tree.size()))
        , prelim(n, 0.0)
        , mod(n, 0.0)
        , shift(n, 0.0)
        , change(n, 0.0)
        , midpoint(n, 0.0)
        , thread(n, -1)
        , ancestor(n)
    {
        for (std::size_t v = 0; v < n; ++v)
            ancestor[v] = int(v);
        if (folds) {
            order = folds->shownNodes();
        } else {
            order.resize(n);
            for (std::size_t v = 0; v < n; ++v)
                order[v] = int(v);
        }
    }

    std::vector<double> run()
    {
        if (n == 0)
            return {};
        // The first walk visits a node after everything under it: nodes come in walk order, so
        // from the last one back. A child's own preliminary place depends on its left sibling,
        // so its parent sets it, in the order of the children, as the paper's recursion does.
        for (auto v = order.rbegin(); v != order.rend(); ++v) {
            if (!isLeaf(*v))
                placeChildren(*v);
        }
        prelim[0] = isLeaf(0) ? 0.0 : midpoint[0];

        // The second walk: a node's place is its preliminary one plus the modifiers of all the
        // nodes above it; parents come before their children.
        std::vector<double> x(n, 0.0), modsum(n, 0.0);
        x[0] = prelim[0];
        double least = x[0];
        for (std::size_t i = 1; i < order.size(); ++i) {
            const auto v = std::size_t(order[i]);
            const auto p = std::size_t(t.node(int(v)).parent);
            modsum[v] = modsum[p] + mod[p];
            x[v] = prelim[v] + modsum[v];
            least = std::min(least, x[v]);
        }
        for (int v : order)
            x[std::size_t(v)] -= least;
        return x;
    }

private:
    // How far apart the centres of two neighbours of one depth stand at least.
    double distance(int a, int b) const
    {
        if (!sizes)
            return 1.0;
        return ((*sizes)[std::size_t(a)] + (*sizes)[std::size_t(b)]) / 2;
    }

    bool isLeaf(int v) const
    {
        return t.node(v).kind != KnowledgeTree::Kind::Question || (folds && !folds->isOpen(v));
    }
    int yes(int v) const { return t.node(v).yes; }
    int no(int v) const { return t.node(v).no; }
    int nextLeft(int v) const { return isLeaf(v) ? thread[std::size_t(v)] : yes(v); }
    int nextRight(int v) const { return isLeaf(v) ? thread[std::size_t(v)] : no(v); }
    double& at(std::vector<double>& values, int v) { return values[std::size_t(v)]; }

    void placeChildren(int v)
    {
        const int first = yes(v);
        const int second = no(v);
        at(prelim, first) = isLeaf(first) ? 0.0 : at(midpoint, first);
        at(prelim, second) = at(prelim, first) + distance(first, second);
        if (!isLeaf(second))
            at(mod, second) = at(prelim, second) - at(midpoint, second);
        apportion(second, first, first);
        executeShifts(v);
        at(midpoint, v) = (at(prelim, first) + at(prelim, second)) / 2;
    }

    // Moves the subtree of v (the no answer) away from that of its left sibling until their
    // contours are distance() apart at every depth, and threads the shorter contour on. With two
    // children there is no later sibling, so the default ancestor it would pass on is not kept.
    void apportion(int v, int leftSibling, int defaultAncestor)
    {
        int vip = v, vop = v;
        int vim = leftSibling;
        int vom = leftSibling; // the leftmost sibling
        double sip = at(mod, vip), sop = at(mod, vop), sim = at(mod, vim), som = at(mod, vom);
        while (nextRight(vim) >= 0 && nextLeft(vip) >= 0) {
            vim = nextRight(vim);
            vip = nextLeft(vip);
            vom = nextLeft(vom);
            vop = nextRight(vop);
            ancestor[std::size_t(vop)] = v;
            const double gap =
                (at(prelim, vim) + sim) - (at(prelim, vip) + sip) + distance(vim, vip);
            if (gap > 0) {
                moveSubtree(ancestorOf(vim, v, defaultAncestor), v, gap);
                sip += gap;
                sop += gap;
            }
            sim += at(mod, vim);
            sip += at(mod, vip);
            som += at(mod, vom);
            sop += at(mod, vop);
        }
        if (nextRight(vim) >= 0 && nextRight(vop) < 0) {
            thread[std::size_t(vop)] = nextRight(vim);
            at(mod, vop) += sim - sop;
        }
        if (nextLeft(vip) >= 0 && nextLeft(vom) < 0) {
            thread[std::size_t(vom)] = nextLeft(vip);
            at(mod, vom) += sip - som;
        }
    }

    int ancestorOf(int vim, int v, int defaultAncestor) const
    {
        const int a = ancestor[std::size_t(vim)];
        return t.node(a).parent == t.node(v).parent ? a : defaultAncestor;
    }

    static int number(const KnowledgeTree::Node& node)
    {
        return node.side == KnowledgeTree::Side::No ? 2 : 1;
    }

    void moveSubtree(int wm, int wp, double amount)
    {
        const int subtrees = number(t.node(wp)) - number(t.node(wm));
        const double share = subtrees > 0 ? amount / subtrees : amount;
        at(change, wp) -= share;
        at(shift, wp) += amount;
        at(change, wm) += share;
        at(prelim, wp) += amount;
        at(mod, wp) += amount;
    }

    void executeShifts(int v)
    {
        double total = 0.0, changes = 0.0;
        for (int w : {no(v), yes(v)}) {
            at(prelim, w) += total;
            at(mod, w) += total;
            changes += at(change, w);
            total += at(shift, w) + changes;
        }
    }

    const KnowledgeTree& t;
    const TreeFolding* folds;
    const std::vector<double>* sizes;
    std::size_t n;
    std::vector<double> prelim, mod, shift, change, midpoint;
    std::vector<int> thread, ancestor;
    std::vector<int> order; // the nodes laid out, in walk order
};

} // namespace

std::vector<double> rows(const KnowledgeTree& tree)
{
    return Walker(tree, nullptr).run();
}

std::vector<double> rows(const KnowledgeTree& tree, const TreeFolding& folding)
{
    return Walker(tree, &folding).run();
}

std::vector<double> rows(const KnowledgeTree& tree, const TreeFolding* folding,
                         const std::vector<double>& extents)
{
    return Walker(tree, folding, &extents).run();
}

} // namespace TreeLayout
