// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "app/Design.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace Design {

// Rounds to the nearest pixel: at 96 dpi, also assumed without a screen, 1000 twips are 66.67 and
// give 67.
int Twips(int twips)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal dpi = screen ? screen->logicalDotsPerInch() : 96.0;
    return int(std::lround(twips * dpi / 1440.0));
}

QSize TwipsSize(int width, int height)
{
    return {Twips(width), Twips(height)};
}

// Each value is rounded by itself, so left plus width can differ by a pixel from their rounded
// sum.
QRect TwipsRect(int left, int top, int width, int height)
{
    return {Twips(left), Twips(top), Twips(width), Twips(height)};
}

QFont Font(const QString& family, qreal pointSize, bool bold)
{
    QFont font(family);
    font.setStyleHint(QFont::SansSerif);
    // Must be above zero, or Qt ignores it.
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

} // namespace Design
