// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include <Qt>

class QString;
class QWidget;
class QWindow;

// Keys as a player's keyboard gives them: to the window that has the keyboard at that moment,
// through the window system's path (shortcuts first, then the control with the focus and on up
// to its parents), the way the desktop delivers a real key. A key held down repeats until it
// is let go.
namespace PlayerKeys {

// The window that takes the keyboard now, or none.
QWindow* keyboardWindow();

// Whether window takes the keyboard now; waiting until it does, false if it has not within
// timeoutMs. A dialog counts as active with its owner (it shares the owner's activation) before
// the keyboard has come to it, so being active is not enough to type into it.
bool hasKeyboard(const QWidget* window);
bool waitForKeyboard(const QWidget* window, int timeoutMs = 5000);

// Goes down (or, with repeat, repeats as a held key does); false when no window takes keys.
bool press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool repeat = false);
bool release(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// Down and up again at once; the release goes to the window that has the keyboard by then, if
// any (the press may have closed a window or opened another).
bool type(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// Each letter (with Shift for a capital) and space of text, typed in turn.
bool typeText(const QString& text);

// How a held key repeats: as a release and a press that both say they repeat, as most desktops
// give them; or as a release and a press that do not say so, at one and the same moment, as
// some desktops and input methods give them.
enum class Repeats { Flagged, SameMoment };

// Held down: the times it repeats, then let go.
bool hold(Qt::Key key, int repeats, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
          Repeats how = Repeats::Flagged);

} // namespace PlayerKeys
