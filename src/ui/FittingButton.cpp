// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "ui/FittingButton.h"

#include "ui/Design.h"

#include <QFontMetrics>
#include <QStyleOptionButton>
#include <QStylePainter>

FittingButton::FittingButton(const QString& text, QWidget* parent)
    : QPushButton(text, parent)
{}

// Measured afresh on each call against the contents rectangle the style leaves, so it follows the
// current text, font, icon and size.
QFont FittingButton::shownFont(bool* cut) const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    const QRect room = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    int iconWidth = 0;
    // An icon 16 pixels wide takes 20 pixels from the caption's room.
    if (!icon().isNull())
        iconWidth = iconSize().width() + 4;
    return Design::smallerToFit(
        font(),
        [&](const QFont& candidate) {
            // The flag keeps an ampersand that marks a mnemonic out of the width.
            const QSize size = QFontMetrics(candidate).size(Qt::TextShowMnemonic, text());
            return size.width() + iconWidth <= room.width() && size.height() <= room.height();
        },
        cut);
}

void FittingButton::paintEvent(QPaintEvent*)
{
    // As QPushButton paints itself, in the font that fits.
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QFont shown = shownFont();
    painter.setFont(shown);
    // initStyleOption filled in the metrics of the button's own font; they must match the font set
    // on the painter.
    option.fontMetrics = QFontMetrics(shown);
    painter.drawControl(QStyle::CE_PushButton, option);
}
