// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include <Qt>

class QDialog;
class QIcon;
class QKeyEvent;
class QPoint;
class QRect;
class QSize;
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

// Shows dialog over owner, which it belongs to, and returns only after it has closed and is
// deleted; meanwhile no other window takes input. It is kept wholly on the screen.
void showModal(QDialog* dialog, QWidget* owner);

// Places window with its frame centred over the frame of over (or on the screen when there is
// none) and wholly on the screen's available area; a window larger than the area keeps its top
// left corner on it. Called again once the desktop has framed the window, as the frame's size
// is only a guess before.
void placeOver(QWidget* window, const QWidget* over);

// Leaves window where the desktop places it, but moves it wholly into the screen's available
// area (its top left corner on it, if it is larger) when that place or the desktop's frame
// would cut it, each time it is shown; a move by the player once it is up stays as it is.
// placeOver does this too.
void keepOnScreen(QWidget* window);

// Moves window wholly into the available area of the screen it is on (the one that holds its
// centre, or else the nearest); one larger than the area keeps its top left corner on it.
void moveOnScreen(QWidget* window);

// Places window beside owner, on the side of it with more room, narrower where that lets it
// stand clear of owner; wholly on owner's screen, over part of owner only where it cannot be
// made narrow enough.
void placeBeside(QWidget* window, const QWidget* owner);

// Where a frame of that size goes: centred on centre, then moved wholly into area.
QPoint framePlace(QSize frame, QPoint centre, const QRect& area);

// Centres window the first time it is shown: over the window it belongs to (the owner it is
// shown modal over), or on the screen when it belongs to none.
void centreWhenShown(QWidget* window);

// Brings the program's windows back to the front, as for a player who starts it again: every
// shown window that is minimised is restored (a modal window and the windows under it alike),
// a modal window goes over the others, and the topmost is activated; false when none is shown.
bool bringToFront();

// Return or Enter on a button of window that has the input focus presses it.
void pressButtonsWithEnter(QWidget* window);

// A key belongs to the window that had the keyboard when it went down: once the program has
// called this, a key that is held, or let go, after another window has come up (a box it
// opened, the window that took the place of its own) never reaches that window.
void keepKeysToTheirWindow();

// Whether key is a repeat of a key held down rather than a new press.
bool isRepeat(const QKeyEvent& key);

// The program's icon in all its sizes, and the id of its desktop entry.
QIcon programIcon();
QString desktopFileName();

void setWaitCursor(QWidget* window);
void setArrowCursor(QWidget* window);

} // namespace AppWindows
