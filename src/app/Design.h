// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>

class QWidget;

// Places and sizes of the windows are designed in twips, 1/1440 inch; this is the one place
// that turns them into pixels, at the primary screen's logical DPI.
namespace Design {

int Twips(int twips);
QSize TwipsSize(int width, int height);
QRect TwipsRect(int left, int top, int width, int height);

// A one-line control's place: as designed, but never less high than the toolkit needs for
// control, its line of text and, for an option button or check box, its indicator. Where the
// fallback font or the style's indicator is taller than the designed line, the control grows
// downwards; its top and width stay as designed.
QRect LineRect(int left, int top, int width, int height, const QWidget* control);

// A design font; a sans-serif face stands in where the family is not installed.
QFont Font(const QString& family, qreal pointSize, bool bold = false);

inline const QString SansSerif = QStringLiteral("MS Sans Serif");

} // namespace Design
