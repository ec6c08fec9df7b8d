// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

// Acts on the next modal window once it is up: arm it before the call that blocks, and check
// ran() afterwards (a failed check inside the action cannot stop the test by itself, so the
// action records what it saw). The window is closed after the action if it is still open.
class ModalWatcher : public QObject
{
    Q_OBJECT

public:
    using Action = std::function<void(QWidget* modal)>;
    explicit ModalWatcher(Action action, int timeoutMs = 10000);

    bool ran() const { return done; }

    // Waits for a modal window over this one, which is up already.
    void skip(QWidget* window) { skipped = window; }

private:
    void poll();

    Action action;
    QTimer timer;
    int remaining;
    bool done = false;
    QPointer<QWidget> skipped;
};
