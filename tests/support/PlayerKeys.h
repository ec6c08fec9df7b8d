// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include <Qt>

class QString;
class QWindow;

// Keys as a player's keyboard gives them: to the window that has the keyboard at that moment,
// through the window system's path (shortcuts first, then the control with the focus and on up
// to its parents), the way the desktop delivers a real key. A key held down repeats until it
// is let go.
namespace PlayerKeys {

// The window that takes the keyboard now, or none.
QWindow* keyboardWindow();

// Goes down (or, with repeat, repeats as a held key does); false when no window takes keys.
bool press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool repeat = false);
bool release(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// Down and up again at once; the release goes to the window that has the keyboard by then, if
// any (the press may have closed a window or opened another).
bool type(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// Each letter (with Shift for a capital) and space of text, typed in turn.
bool typeText(const QString& text);

// Held down: the times it repeats, then let go.
bool hold(Qt::Key key, int repeats, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

} // namespace PlayerKeys
