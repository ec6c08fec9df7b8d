// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QStyledItemDelegate>

// The outline's rows as the player can read them: a text cut where the view's visible part
// ends, with an ellipsis after its last whole letter, however far the view is scrolled across;
// and in a search hit the part that matches, marked, kept in sight where the row is cut.
class TreeOutlineDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    struct Shown
    {
        QString text;
        int markFrom = -1; // the marked part of text, from its start, or -1
        int markLength = 0;
    };
    // What the row of index shows in the view as it stands now.
    Shown shown(const QModelIndex& index) const;
    // text cut to width in fm with the part at match (start and length) kept in sight.
    static Shown fit(const QString& text, QPoint match, const QFontMetrics& fm, int width);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    // Where the row's text stands, up to the right edge of what the view shows.
    QRect textRect(const QStyleOptionViewItem& option) const;
};
