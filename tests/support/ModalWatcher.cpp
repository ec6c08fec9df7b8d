// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "support/ModalWatcher.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

// Looks every 10 ms for a visible modal window other than the skipped one and hands it to the
// action, giving up with a warning after timeoutMs / 10 fruitless rounds, 1000 for 10000 ms.
ModalWatcher::ModalWatcher(Action act, int timeoutMs)
    : action(std::move(act))
    , remaining(timeoutMs / 10)
{
    timer.setInterval(10);
    connect(&timer, &QTimer::timeout, this, &ModalWatcher::poll);
    timer.start();
}

void ModalWatcher::poll()
{
    QPointer<QWidget> modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible() || modal == skipped) {
        if (--remaining <= 0) {
            timer.stop();
            qWarning("ModalWatcher: no modal window came up");
        }
        return;
    }
    // Stopped before the action, which may run an event loop in which poll() would act a second
    // time.
    timer.stop();
    done = true;
    action(modal);
    // The action may have deleted the window, which leaves the QPointer null.
    if (modal && modal->isVisible())
        modal->close();
}
