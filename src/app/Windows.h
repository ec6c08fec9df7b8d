// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

class QIcon;
class QString;
class QWidget;

// Showing and closing the program's windows. Every window is deleted when it closes and made
// afresh when it is shown again; the program ends when its last window has closed.
namespace Windows {

void ShowModeless(QWidget* window);

// Shows window over owner and returns only after it has closed; meanwhile no other window
// takes input.
void ShowModal(QWidget* window, QWidget* owner);

void CentreOnScreen(QWidget* window);

// Centres window on the screen the first time it is shown.
void CentreWhenShown(QWidget* window);

// The program's icon in all its sizes, and the id of its desktop entry.
QIcon ProgramIcon();
QString DesktopFileName();

// What the program tells the toolkit about itself before its first window: its name, its
// desktop entry and its icon.
void SetUpApplication();

void SetWaitCursor(QWidget* window);
void SetArrowCursor(QWidget* window);

} // namespace Windows
