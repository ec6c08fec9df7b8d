// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "support/PlayerKeys.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QString>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <chrono>
#include <thread>

namespace {

QString keyText(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        const char letter = char('a' + (key - Qt::Key_A));
        return QString(
            QChar::fromLatin1(modifiers & Qt::ShiftModifier ? char(letter - 32) : letter));
    }
    switch (key) {
    case Qt::Key_Space:
        return QStringLiteral(" ");
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QStringLiteral("\r");
    case Qt::Key_Escape:
        return QStringLiteral("\x1b");
    case Qt::Key_Tab:
        return QStringLiteral("\t");
    default:
        return {};
    }
}

bool send(bool down, Qt::Key key, Qt::KeyboardModifiers modifiers, bool repeat)
{
    QWindow* window = PlayerKeys::keyboardWindow();
    if (!window)
        return false;
    // A finger takes a moment between letting a key go and pressing one: the program takes a
    // press of the very millisecond of a release for a held key's repeat, as the desktop's
    // repeats come.
    if (down && !repeat)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    QTest::simulateEvent(window, down, key, modifiers, keyText(key, modifiers), repeat);
    return true;
}

// A key event at a moment of the test's choosing, delivered as the window system delivers one:
// to the window that has the keyboard, a press first offered to the shortcuts.
bool sendAt(bool down, Qt::Key key, Qt::KeyboardModifiers modifiers, ulong timestamp)
{
    QWindow* window = PlayerKeys::keyboardWindow();
    if (!window)
        return false;
    const QString text = keyText(key, modifiers);
    if (down && qt_sendShortcutOverrideEvent(window, timestamp, key, modifiers, text))
        return true;
    QKeyEvent event(down ? QEvent::KeyPress : QEvent::KeyRelease, key, modifiers, text);
    event.setTimestamp(timestamp);
    QSpontaneKeyEvent::setSpontaneous(&event);
    QCoreApplication::sendEvent(window, &event);
    QCoreApplication::processEvents();
    return true;
}

// When the presses of one key went down, as the program was told.
class PressTimes : public QObject
{
public:
    explicit PressTimes(Qt::Key watched)
        : key(watched)
    {
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == key)
            last = static_cast<QKeyEvent*>(event)->timestamp();
        return false;
    }

    ulong last = 0;

private:
    Qt::Key key;
};

} // namespace

namespace PlayerKeys {

QWindow* keyboardWindow()
{
    return QGuiApplication::focusWindow();
}

bool hasKeyboard(const QWidget* window)
{
    return window && window->windowHandle() && keyboardWindow() == window->windowHandle();
}

bool waitForKeyboard(const QWidget* window, int timeoutMs)
{
    const QPointer<const QWidget> watched(window);
    return QTest::qWaitFor([&] { return hasKeyboard(watched); }, timeoutMs);
}

bool press(Qt::Key key, Qt::KeyboardModifiers modifiers, bool repeat)
{
    return send(true, key, modifiers, repeat);
}

bool release(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    return send(false, key, modifiers, false);
}

bool type(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    if (!press(key, modifiers))
        return false;
    release(key, modifiers); // to the window that has the keyboard by then, if any
    return true;
}

bool typeText(const QString& text)
{
    for (QChar c : text) {
        const char16_t letter = c.toLower().unicode();
        Qt::Key key = Qt::Key_unknown;
        if (letter == u' ')
            key = Qt::Key_Space;
        else if (letter >= u'a' && letter <= u'z')
            key = Qt::Key(Qt::Key_A + (letter - u'a'));
        if (key == Qt::Key_unknown || !type(key, c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier))
            return false;
    }
    return true;
}

bool hold(Qt::Key key, int repeats, Qt::KeyboardModifiers modifiers, Repeats how)
{
    PressTimes pressed(key);
    if (!press(key, modifiers) || pressed.last == 0)
        return false;
    const ulong down = pressed.last;
    for (int i = 0; i < repeats; ++i) {
        if (how == Repeats::Flagged) {
            if (!send(false, key, modifiers, true) || !press(key, modifiers, true))
                return false;
        } else {
            // Apart from the moment, nothing tells such a repeat from a new press.
            const ulong moment = down + 30 * ulong(i + 1);
            if (!sendAt(false, key, modifiers, moment) || !sendAt(true, key, modifiers, moment))
                return false;
        }
    }
    release(key, modifiers);
    return true;
}

} // namespace PlayerKeys
