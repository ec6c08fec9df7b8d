// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "tree/TreeOutlineModel.h"

#include "tree/TreeFolding.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QPoint>

namespace {

using Kind = KnowledgeTree::Kind;
using Side = KnowledgeTree::Side;

} // namespace

// Offers the tree to Qt views as a model of one column whose indexes carry the node number as
// their internal id, so index, parent and data find the node without any object per row. Node 0 is
// the single top row, and a question has its yes answer at row 0 and its no answer at row 1. show
// sets the tree, the search and the marks that data turns into words, colours and type. The tree
// is held by pointer and must outlive its use here. Folding changes a row's text but never which
// rows exist.
TreeOutlineModel::TreeOutlineModel(const Module1& module, QObject* parent)
    : QAbstractItemModel(parent)
    , m(module)
{}

void TreeOutlineModel::show(const KnowledgeTree* shown, const std::vector<int>& hits,
                            const QString& searched, const KnowledgeTree::GamePath& path)
{
    // The reset makes every index handed out before invalid, so a view's selection has to be set
    // again after show.
    beginResetModel();
    tree = shown;
    search = searched;
    // One set of flags per node, cleared for each show. The hits and steps index it unchecked, so
    // they must belong to this same tree.
    marks.assign(std::size_t(tree ? tree->size() : 0), 0);
    for (int hit : hits)
        marks[std::size_t(hit)] |= Hit;
    // Flags are added, not replaced: a question answered yes at one step and no at another keeps
    // both, which rowText words as "yes, then no".
    for (const KnowledgeTree::Step& step : path.steps)
        marks[std::size_t(step.question)] |= step.side == Side::Yes ? PathYes : PathNo;
    if (path.current >= 0)
        marks[std::size_t(path.current)] |= GameHere;
    endResetModel();
}

void TreeOutlineModel::foldChanged(int node, bool below)
{
    if (!tree || node < 0 || node >= tree->size())
        return;
    if (below) {
        // Many rows at once: the views ask for what they show again.
        emit layoutAboutToBeChanged();
        // No row has moved, so nothing needs doing between the two signals, and persistent indexes
        // still name the same nodes.
        emit layoutChanged();
        return;
    }
    // The object count in the row's text comes and goes with the fold, so the roles built on that
    // text are announced.
    const QModelIndex row = indexOf(node);
    if (row.isValid())
        emit dataChanged(row, row, {Qt::DisplayRole, Qt::ToolTipRole, Qt::AccessibleTextRole});
}

int TreeOutlineModel::childAt(int node, int row) const
{
    const KnowledgeTree::Node& n = tree->node(node);
    // The -1 for an answer or a row beyond 1 becomes an invalid index in index().
    if (n.kind != Kind::Question || row < 0 || row > 1)
        return -1;
    return row == 0 ? n.yes : n.no;
}

int TreeOutlineModel::rowOf(int node) const
{
    // Must agree with childAt, or index and parent would contradict each other. Node 0 has no
    // sibling and needs row 0, as index() gives it.
    return tree->node(node).side == Side::No ? 1 : 0;
}

QModelIndex TreeOutlineModel::indexOf(int node) const
{
    if (!tree || node < 0 || node >= tree->size())
        return {};
    return createIndex(rowOf(node), 0, quintptr(node));
}

int TreeOutlineModel::nodeAt(const QModelIndex& index) const
{
    // The id means a node only for indexes this model made.
    return index.isValid() ? int(index.internalId()) : -1;
}

QModelIndex TreeOutlineModel::index(int row, int column, const QModelIndex& parent) const
{
    if (!tree || tree->isEmpty() || column != 0 || row < 0)
        return {};
    if (!parent.isValid())
        return row == 0 ? createIndex(0, 0, quintptr(0)) : QModelIndex();
    const int child = childAt(nodeAt(parent), row);
    return child >= 0 ? createIndex(row, 0, quintptr(child)) : QModelIndex();
}

QModelIndex TreeOutlineModel::parent(const QModelIndex& child) const
{
    if (!child.isValid())
        return {};
    const int up = tree->node(nodeAt(child)).parent;
    // The row is the parent's own place among its siblings, not the child's. Node 0 has a negative
    // parent, which ends the climb with an invalid index.
    return up >= 0 ? createIndex(rowOf(up), 0, quintptr(up)) : QModelIndex();
}

int TreeOutlineModel::rowCount(const QModelIndex& parent) const
{
    if (!tree || tree->isEmpty())
        return 0;
    if (!parent.isValid())
        return 1;
    // By Qt's convention only indexes of column 0 have children.
    if (parent.column() != 0)
        return 0;
    return tree->node(nodeAt(parent)).kind == Kind::Question ? 2 : 0;
}

int TreeOutlineModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QString TreeOutlineModel::rowText(int node) const
{
    // The text grows outwards from the node's own words: position, then side, then count, then
    // game. A folded question may read "Yes: 2. Is it big?  (3 objects)  (this game: yes)". match
    // relies on the own words staying in one piece.
    const KnowledgeTree::Node& n = tree->node(node);
    QString text = tree->shownText(m, node);
    if (n.kind == Kind::Question)
        text = tr("%1. %2").arg(n.position).arg(text);
    if (n.side == Side::Yes)
        text = tr("Yes: %1").arg(text);
    else if (n.side == Side::No)
        text = tr("No: %1").arg(text);

    // While searching, every row that leads to a hit shows, folded or not: no count.
    if (folding && search.isEmpty() && n.kind == Kind::Question && node < folding->size() &&
        !folding->isOpen(node)) {
        // The size test before this keeps the unchecked lookups inside the folding's arrays,
        // should it have been reset for a smaller tree.
        const int count = folding->objectsBelow(node);
        text += count == 1 ? tr("  (1 object)") : tr("  (%1 objects)").arg(count);
    }

    // The game's path in words as well as in type, for a screen reader and for print.
    if (marked(node, GameHere))
        text += tr("  (this game is here)");
    else if (marked(node, PathYes) && marked(node, PathNo))
        text += tr("  (this game: yes, then no)");
    else if (marked(node, PathYes))
        text += tr("  (this game: yes)");
    else if (marked(node, PathNo))
        text += tr("  (this game: no)");
    return text;
}

QVariant TreeOutlineModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int node = nodeAt(index);
    const KnowledgeTree::Node& n = tree->node(node);
    switch (role) {
    case Qt::DisplayRole:
        return rowText(node);
    case Qt::ToolTipRole:
        // The whole text, which the row may show cut short.
        if (n.kind == Kind::Reference)
            return tr("%1\nPress Enter to go to position no. %2")
                .arg(rowText(node))
                .arg(n.position);
        return tr("%1\nPress Enter to open position no. %2 in the editor")
            .arg(rowText(node))
            .arg(tree->editPosition(node));
    case Qt::ForegroundRole:
        // On a hit's own light background, dark text in a dark theme too.
        if (marked(node, Hit) && !n.retired && n.kind != Kind::BrokenLink)
            return QBrush(QColor(0x20, 0x20, 0x20));
        // A retired node or a broken link keeps its grey or red even as a hit, and grey wins where
        // both hold.
        if (n.retired)
            return QBrush(QColor(0x80, 0x80, 0x80));
        if (n.kind == Kind::BrokenLink)
            return QBrush(QColor(0xb7, 0x1c, 0x1c));
        return {};
    case Qt::BackgroundRole:
        if (marked(node, Hit))
            return QBrush(QColor(0xff, 0xee, 0x80));
        return {};
    case Qt::FontRole:
        // Tested before the reference case, so a reference where the game stands is bold and not
        // italic.
        if (marks[std::size_t(node)] & (PathYes | PathNo | GameHere)) {
            QFont bold = font;
            bold.setBold(true);
            return bold;
        }
        if (n.kind == Kind::Reference) {
            QFont italic = font;
            italic.setItalic(true);
            return italic;
        }
        return {};
    case NodeRole:
        return node;
    case SearchTextRole:
        // Other kinds give an empty text, so that a search over this role does not find the words
        // shown for references or broken links.
        if (n.kind == Kind::Question || n.kind == Kind::Object)
            return tree->shownText(m, node);
        return QString();
    case MatchRole:
        return match(node);
    default:
        return {};
    }
}

QVariant TreeOutlineModel::match(int node) const
{
    if (!marked(node, Hit) || search.isEmpty())
        return {};
    // In the node's own text, after what the row puts before it ("Yes: 2. ").
    const QString row = rowText(node);
    const QString own = tree->shownText(m, node);
    // Searching the own text first keeps a search for "yes" from marking the prefix or the game's
    // words. For "big" in "Yes: 2. Is it big?" the own text starts at 8 and the match at 6 within
    // it, giving the point (14, 3).
    const qsizetype at = own.indexOf(search, 0, Qt::CaseInsensitive);
    const qsizetype start = row.indexOf(own);
    if (at < 0 || start < 0)
        return {};
    return QPoint(int(start + at), int(search.size()));
}

Qt::ItemFlags TreeOutlineModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Agrees with rowCount, which gives 0 for all but questions, and spares the views from asking
    // for children.
    if (tree->node(nodeAt(index)).kind != Kind::Question)
        flags |= Qt::ItemNeverHasChildren;
    return flags;
}
