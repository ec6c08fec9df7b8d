// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "tree/TreeOutlineDelegate.h"

#include "tree/TreeOutlineModel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>
#include <QStyle>

#include <algorithm>

namespace {

// Draws an outline row in two passes: the style paints the item without its text, then the text
// goes on top, cut to the visible width and with the search match filled in. paint and shown both
// prepare the option with initStyleOption, measure with textRect and cut with fit, so these steps
// must stay alike for shown to report what is painted. The match comes from the model as a point,
// x being its start and y its length.
const QColor MatchFill(0xf9, 0xa8, 0x25);
const QColor MatchText(0x20, 0x20, 0x20);

} // namespace

TreeOutlineDelegate::Shown TreeOutlineDelegate::fit(const QString& text, QPoint match,
                                                    const QFontMetrics& fm, int width)
{
    const int from = match.x();
    const int length = match.y();
    // A match that does not lie wholly inside text counts as none: start 8 and length 3 in a text
    // of 10 letters is dropped.
    const bool marked = from >= 0 && length > 0 && from + length <= text.size();
    if (fm.horizontalAdvance(text) <= width)
        return {text, marked ? from : -1, marked ? length : 0};
    // The ellipsis takes the last place in cut, so one letter less than its size survives. With 12
    // characters in cut, a match ending at 11 is whole, while one ending at 12 goes on to the
    // steps below.
    const QString cut = fm.elidedText(text, Qt::ElideRight, width);
    // Cut after the match (or no match): the start of the text, the match in it.
    if (!marked || cut.size() - 1 >= from + length)
        return {cut, marked ? from : -1, marked ? length : 0};
    // Cut before the match ends: as much of the start as leaves room for the match, then the
    // match and what follows it as far as it goes.
    const QString ellipsis(QChar(0x2026));
    const QString part = text.mid(from, length);
    const int partWidth = fm.horizontalAdvance(part);
    // Room for the match and one ellipsis is set aside first: of a width of 100, with a match of
    // 30 and an ellipsis of 8, the head may take 62.
    const QString head =
        fm.elidedText(text.left(from), Qt::ElideRight,
                      std::max(0, width - partWidth - fm.horizontalAdvance(ellipsis)));
    const QString start = head.endsWith(ellipsis) ? head : head + ellipsis;
    const int room = width - fm.horizontalAdvance(start) - partWidth;
    if (room < 0) {
        // Too narrow for the whole match: as much of it as fits.
        const QString cutPart = fm.elidedText(start + part, Qt::ElideRight, width);
        // The last character of cutPart is the ellipsis and does not count as match: 4 characters
        // after a start of 1 leave 2 marked. The lower bound of 0 covers a cut that falls within
        // start.
        return {cutPart, int(start.size()),
                std::max(0, int(cutPart.size()) - 1 - int(start.size()))};
    }
    const QString tail = fm.elidedText(text.mid(from + length), Qt::ElideRight, room);
    // The mark is given in the shortened string, so it begins after start and no longer at from.
    return {start + part + tail, int(start.size()), length};
}

QRect TreeOutlineDelegate::textRect(const QStyleOptionViewItem& option) const
{
    const QWidget* widget = option.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    QRect rect = style->subElementRect(QStyle::SE_ItemViewItemText, &option, widget);
    if (const auto* view = qobject_cast<const QAbstractItemView*>(widget)) {
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        // A row may reach past the viewport, so its right edge is pulled in. QRect's right edge is
        // inclusive, hence the - 1: a viewport of 300 and a margin of 3 give at most 296. The
        // width can come out as zero or less, which paint tests for.
        rect.setRight(std::min(rect.right(), view->viewport()->width() - 1 - margin));
    }
    return rect;
}

TreeOutlineDelegate::Shown TreeOutlineDelegate::shown(const QModelIndex& index) const
{
    // Needs the item view as the delegate's parent; otherwise the result is empty with no mark.
    const auto* view = qobject_cast<const QAbstractItemView*>(parent());
    if (!view || !index.isValid())
        return {};
    QStyleOptionViewItem option;
    option.initFrom(view->viewport());
    option.widget = view;
    option.rect = view->visualRect(index);
    initStyleOption(&option, index);
    // A row without a match gives an invalid variant, which toPoint turns into (0, 0); fit reads
    // the length 0 as no mark.
    return fit(option.text, index.data(TreeOutlineModel::MatchRole).toPoint(),
               QFontMetrics(option.font), textRect(option).width());
}

void TreeOutlineDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString text = opt.text;
    const QVariant match = index.data(TreeOutlineModel::MatchRole);
    // The row as the style draws it (its background, the selection, the focus), without text.
    opt.text.clear();
    const QWidget* widget = opt.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    // The text goes back before textRect hands opt to the style, because shown measures with the
    // text in place and both need the same rectangle.
    opt.text = text;

    const QRect rect = textRect(opt);
    if (rect.width() <= 0)
        return;
    const QFontMetrics fm(opt.font);
    const Shown row =
        fit(text, match.isValid() ? match.toPoint() : QPoint(-1, 0), fm, rect.width());
    const bool selected = opt.state & QStyle::State_Selected;
    const QPalette::ColorGroup group = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (opt.state & QStyle::State_Active) ? QPalette::Normal
                                                                            : QPalette::Inactive;
    // The model's own colour applies to unselected rows only, so that a selected row keeps the
    // palette's contrast with the highlight.
    QColor colour = opt.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);
    if (!selected && index.data(Qt::ForegroundRole).canConvert<QBrush>())
        colour = index.data(Qt::ForegroundRole).value<QBrush>().color();

    // The view uses the same painter for other rows, so both ways out below must restore the font,
    // pen and clip.
    painter->save();
    painter->setFont(opt.font);
    painter->setClipRect(rect);
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    if (row.markFrom < 0 || row.markLength <= 0) {
        painter->setPen(colour);
        painter->drawText(rect, flags, row.text);
        painter->restore();
        return;
    }
    const QString before = row.text.left(row.markFrom);
    const QString part = row.text.mid(row.markFrom, row.markLength);
    const QString after = row.text.mid(row.markFrom + row.markLength);
    QRect place = rect;
    painter->setPen(colour);
    painter->drawText(place, flags, before);
    place.setLeft(place.left() + fm.horizontalAdvance(before));
    const QRect mark(place.left(), rect.top() + 1, fm.horizontalAdvance(part), rect.height() - 2);
    painter->fillRect(mark, MatchFill);
    painter->setPen(MatchText);
    painter->drawText(place, flags, part);
    // right() is the last pixel inside the mark: from 50 with a width of 30 it is 79, and the rest
    // of the text starts at 80.
    place.setLeft(mark.right() + 1);
    painter->setPen(colour);
    painter->drawText(place, flags, after);
    painter->restore();
}
