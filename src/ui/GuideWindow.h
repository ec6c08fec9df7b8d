// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

class QDialog;
class QString;
class QWidget;
class UiServices;

// The player's guide in a window of the program's own, so that it shows on every desktop and
// offline: the installed web page with its pictures, its own links followed inside, links that
// lead outside handed to the desktop's browser. Ctrl+F finds a text in it, Esc closes it.
namespace GuideWindow {

// A window over the page at file, belonging to owner, deleted when it closes, to be shown by the
// caller; a box through ui tells of a link the desktop could not open.
QDialog* create(const QString& file, UiServices& ui, QWidget* owner = nullptr);

} // namespace GuideWindow
