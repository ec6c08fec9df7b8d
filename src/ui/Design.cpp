// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "ui/Design.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>

#include <algorithm>

#include <cmath>

namespace Design {

// Rounds to the nearest pixel, with 96 DPI assumed while there is no screen: 100 twips are then
// 100 * 96 / 1440 = 6.67, so 7 pixels.
int twips(int twips)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal dpi = screen ? screen->logicalDotsPerInch() : 96.0;
    return int(std::lround(twips * dpi / 1440.0));
}

QSize twipsSize(int width, int height)
{
    return {twips(width), twips(height)};
}

// Each value is rounded on its own, so the right edge can differ by a pixel from the rounded sum:
// at 96 DPI a left and a width of 22 twips give 1 + 1 = 2 pixels, where 44 twips give 3.
QRect twipsRect(int left, int top, int width, int height)
{
    return {twips(left), twips(top), twips(width), twips(height)};
}

QRect lineRect(int left, int top, int width, int height, const QWidget* control)
{
    int needed = QFontMetrics(control->font()).height();
    if (auto* button = qobject_cast<const QAbstractButton*>(control);
        button && button->isCheckable()) {
        QStyleOptionButton option;
        option.initFrom(button);
        const bool radio = qobject_cast<const QRadioButton*>(button);
        needed = std::max(needed,
                          button->style()->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorHeight
                                                             : QStyle::PM_IndicatorHeight,
                                                       &option, button));
    }
    QRect rect = twipsRect(left, top, width, height);
    rect.setHeight(std::max(rect.height(), needed));
    return rect;
}

QFont smallerToFit(const QFont& font, const std::function<bool(const QFont&)>& fits, bool* cut)
{
    if (cut)
        *cut = false;
    if (fits(font))
        return font;
    // A font sized in pixels reports a point size of -1; the steps then count from 9 points.
    const qreal design = font.pointSizeF() > 0 ? font.pointSizeF() : 9.0;
    QFont smaller = font;
    // Whole twentieths, largest first, so the first that fits is the largest: from 19 down to 14
    // (0.7 * 20), which takes a 10 point font from 9.5 to 7 points.
    for (int step = 19; step >= int(std::lround(MinimumFitScale * 20)); --step) {
        smaller.setPointSizeF(design * step / 20.0);
        if (fits(smaller))
            return smaller;
    }
    if (cut)
        *cut = true;
    return smaller;
}

QFont font(const QString& family, qreal pointSize, bool bold)
{
    QFont designed(family);
    designed.setStyleHint(QFont::SansSerif);
    designed.setPointSizeF(pointSize);
    designed.setBold(bold);
    return designed;
}

} // namespace Design
