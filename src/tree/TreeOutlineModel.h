// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include "tree/KnowledgeTree.h"

#include <QAbstractItemModel>
#include <QFont>

#include <vector>

class TreeFolding;
struct Module1;

// The outline of the knowledge tree: one row for each node, position 1 at the top, a
// question's yes and no answers under it. Texts are made from the tables when the view asks
// for them; the model keeps only a few flags a node. With a filter, only the search hits and
// the questions that lead to them are rows. A folded question's row tells how many objects lie
// below it.
class TreeOutlineModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    static constexpr int NodeRole = Qt::UserRole + 1;

    explicit TreeOutlineModel(const Module1& module, QObject* parent = nullptr);

    // Shows tree (which must outlive the model or the next call) with its hits marked, only
    // those and what leads to them when filter is set, and the path of the game.
    void show(const KnowledgeTree* tree, const std::vector<int>& hits, bool filter,
              const KnowledgeTree::GamePath& path);

    // The folding the rows tell of (which must outlive the model or the next call).
    void setFolding(const TreeFolding* folds) { folding = folds; }
    // node's fold changed, or with below the folds of all under it.
    void foldChanged(int node, bool below);

    // The font of the view, which marked rows are shown in bold or italic.
    void setFont(const QFont& viewFont) { font = viewFont; }

    // The row of node; invalid when the filter leaves it out.
    QModelIndex indexOf(int node) const;
    int nodeAt(const QModelIndex& index) const;
    // The text of node's row, as the view shows it.
    QString rowText(int node) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    enum Mark : quint8 { Hit = 1, PathYes = 2, PathNo = 4, GameHere = 8 };

    bool isRow(int node) const { return rows[std::size_t(node)] != 0; }
    bool marked(int node, Mark mark) const { return (marks[std::size_t(node)] & mark) != 0; }
    int childAt(int node, int row) const;
    int rowOf(int node) const;

    const Module1& m;
    const KnowledgeTree* tree = nullptr;
    const TreeFolding* folding = nullptr;
    QFont font;
    bool filtered = false;
    std::vector<char> rows; // by node: whether it is a row of the outline
    std::vector<quint8> marks;
};
