// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>

class QWidget;

// Places and sizes of the windows are designed in twips, 1/1440 inch; this is the one place
// that turns them into pixels, at the primary screen's logical DPI.
namespace Design {

int twips(int twips);
QSize twipsSize(int width, int height);
QRect twipsRect(int left, int top, int width, int height);

// A one-line control's place: as designed, but never less high than the toolkit needs for
// control, its line of text and, for an option button or check box, its indicator. Where the
// fallback font or the style's indicator is taller than the designed line, the control grows
// downwards; its top and width stay as designed.
QRect lineRect(int left, int top, int width, int height, const QWidget* control);

// Texts from the knowledge file, or captions longer in the fallback font than in the designed
// one, may be drawn smaller where they do not fit: font itself when fits(font), else the
// largest size of it, in steps of a twentieth, down to MinimumFitScale of it, that fits; the
// smallest one, with *cut set, when none does.
inline constexpr qreal MinimumFitScale = 0.7;
QFont smallerToFit(const QFont& font, const std::function<bool(const QFont&)>& fits,
                   bool* cut = nullptr);

// A design font; a sans-serif face stands in where the family is not installed.
QFont font(const QString& family, qreal pointSize, bool bold = false);

inline const QString SansSerif = QStringLiteral("MS Sans Serif");

} // namespace Design
