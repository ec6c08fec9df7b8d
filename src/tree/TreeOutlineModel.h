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
// for them; the model keeps only a few flags a node. A folded question's row tells how many
// objects lie below it. The search's filter is the view's (a QSortFilterProxyModel on
// SearchTextRole, recursive, so that the questions leading to a hit stay); the model marks the
// hits and the part of each row's text that matches.
class TreeOutlineModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    static constexpr int NodeRole = Qt::UserRole + 1;
    // The text a search looks in: a question's or an object's shown text; empty for a
    // reference or a broken link, which no search finds.
    static constexpr int SearchTextRole = Qt::UserRole + 2;
    // Of a hit: where the searched text stands in the row's text, as a QPoint of its start and
    // its length; nothing for any other row.
    static constexpr int MatchRole = Qt::UserRole + 3;

    explicit TreeOutlineModel(const Module1& module, QObject* parent = nullptr);

    // Shows tree (which must outlive the model or the next call) with the hits of searched
    // marked, and the path of the game.
    void show(const KnowledgeTree* tree, const std::vector<int>& hits, const QString& searched,
              const KnowledgeTree::GamePath& path);

    // The folding the rows tell of (which must outlive the model or the next call).
    void setFolding(const TreeFolding* folds) { folding = folds; }
    // node's fold changed, or with below the folds of all under it.
    void foldChanged(int node, bool below);

    // The font of the view, which marked rows are shown in bold or italic.
    void setFont(const QFont& viewFont) { font = viewFont; }

    // The row of node.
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

    bool marked(int node, Mark mark) const { return (marks[std::size_t(node)] & mark) != 0; }
    int childAt(int node, int row) const;
    int rowOf(int node) const;
    QVariant match(int node) const;

    const Module1& m;
    const KnowledgeTree* tree = nullptr;
    const TreeFolding* folding = nullptr;
    QFont font;
    QString search;
    std::vector<quint8> marks;
};
