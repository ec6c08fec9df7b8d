// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "ui/FittingLabel.h"

#include "ui/Design.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

FittingLabel::FittingLabel(QWidget* parent)
    : QLabel(parent)
{}

// The part of the contents its parent does not cut off, in the label's own coordinates: a label 50
// wide at x = 80 in a parent 100 wide has 20 pixels. A label that is a window is not clipped.
QRect FittingLabel::room() const
{
    QRect room = contentsRect();
    if (const QWidget* parent = parentWidget(); parent && !isWindow())
        room &= QRect(mapFromParent(QPoint(0, 0)), parent->size());
    return room;
}

bool FittingLabel::fits(const QFont& font, const QRect& room) const
{
    const QFontMetrics fm(font);
    if (!wordWrap()) {
        const QSize size = fm.size(0, text());
        return size.width() <= room.width() && size.height() <= room.height();
    }
    const int horizontal = int(alignment() & Qt::AlignHorizontal_Mask);
    // The rectangle's height is practically unlimited, so the bounds give the full height of the
    // wrapped text at this width.
    const QRect bounds = fm.boundingRect(QRect(0, 0, room.width(), 100000),
                                         Qt::TextWordWrap | horizontal | Qt::AlignTop, text());
    return bounds.height() <= room.height();
}

// Works out the font and the elided flag together and keeps them until the text, the room's size
// or the font changes. Whatever reads shown or elided calls this first.
void FittingLabel::refit() const
{
    const QRect r = room();
    if (fitted && lastText == text() && lastRoom == r.size())
        return;
    fitted = true;
    lastText = text();
    lastRoom = r.size();
    elided = false;
    shown = text().isEmpty() ? font()
                             : Design::smallerToFit(
                                   font(), [&](const QFont& f) { return fits(f, r); }, &elided);
}

QFont FittingLabel::shownFont() const
{
    refit();
    return shown;
}

bool FittingLabel::isElided() const
{
    refit();
    return elided;
}

bool FittingLabel::event(QEvent* event)
{
    // refit compares text and room but not the font, so a new font has to drop the kept result
    // here.
    if (event->type() == QEvent::FontChange)
        fitted = false;
    return QLabel::event(event);
}

void FittingLabel::paintEvent(QPaintEvent* event)
{
    refit();
    // Set only when it differs, as each setToolTip sends the widget another event; text that is
    // not elided clears the tip.
    if (const QString tip = elided ? text() : QString(); toolTip() != tip)
        setToolTip(tip);
    if (shown == font()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setFont(shown);
    const QRect r = room();
    QString drawn = text();
    if (elided && !wordWrap())
        drawn = QFontMetrics(shown).elidedText(drawn, Qt::ElideRight, r.width());
    // Drawn by hand, the alignment has to be mirrored here for right-to-left layouts.
    const int flags = int(QStyle::visualAlignment(layoutDirection(), alignment())) |
                      (wordWrap() ? int(Qt::TextWordWrap) : 0);
    style()->drawItemText(&painter, r, flags, palette(), isEnabled(), drawn, foregroundRole());
}
