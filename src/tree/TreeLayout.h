// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

class KnowledgeTree;
class TreeFolding;

// A tidy drawing of the tree: Reingold and Tilford's layout as Walker generalised it, in the
// linear time of Buchheim, Juenger and Leipert ("Improving Walker's algorithm to run in linear
// time", 2002). Each node gets a place across the depth of the tree, in rows from 0: nodes of
// one depth stand at least one row apart, a question stands midway between its yes answer
// (above) and its no answer (below), and subtrees are packed as close as that allows. It runs
// without recursion, so a chain of 1000 positions needs no deep stack.
namespace TreeLayout {

std::vector<double> rows(const KnowledgeTree& tree);
// The same for the nodes folding shows, a folded question standing as a leaf; the rows of
// nodes it hides are 0.
std::vector<double> rows(const KnowledgeTree& tree, const TreeFolding& folding);
// The same, each node as high as extents gives it in rows (1 for a node of one row, by node
// number): the centres of two nodes of one depth stand at least half of the sum of their
// extents apart. folding may be null for the whole tree.
std::vector<double> rows(const KnowledgeTree& tree, const TreeFolding* folding,
                         const std::vector<double>& extents);

} // namespace TreeLayout
