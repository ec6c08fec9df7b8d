// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include <Qt>

class QIcon;
class QString;
class QWidget;

// Showing and closing the program's windows. Every window is deleted when it closes and made
// afresh when it is shown again; the program ends when its last window has closed.
namespace AppWindows {

enum class Minimize { No, Yes };

// A window with a fixed single border and a title: a system menu and a close box, a minimise
// button when asked for, never a maximise button.
Qt::WindowFlags fixedWindowFlags(Minimize minimize);

void showModeless(QWidget* window);

// Shows window over owner and returns only after it has closed; meanwhile no other window
// takes input.
void showModal(QWidget* window, QWidget* owner);

void centreOnScreen(QWidget* window);

// Centres window on the screen the first time it is shown.
void centreWhenShown(QWidget* window);

// The program's icon in all its sizes, and the id of its desktop entry.
QIcon programIcon();
QString desktopFileName();

// What the program tells the toolkit about itself before its first window: its name and
// version, its desktop entry and its icon; and the translations for the user's language.
void setUpApplication();

void setWaitCursor(QWidget* window);
void setArrowCursor(QWidget* window);

} // namespace AppWindows
