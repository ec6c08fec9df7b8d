// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "ui/AppDialog.h"

#include "ui/AppWindows.h"

#include <QAction>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>

namespace {

// The desktop's keys for an action, with the usual one where it names it not.
QList<QKeySequence> keysOf(QKeySequence::StandardKey key, QKeySequence usual)
{
    QList<QKeySequence> keys = QKeySequence::keyBindings(key);
    if (!keys.contains(usual))
        keys.append(usual);
    return keys;
}

} // namespace

AppDialog::AppDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, (flags & ~Qt::WindowType_Mask) | Qt::Dialog)
{
    auto* close = new QAction(this);
    close->setObjectName(QStringLiteral("closeWindowAction"));
    close->setShortcuts(keysOf(QKeySequence::Close, QKeySequence(Qt::CTRL | Qt::Key_W)));
    connect(close, &QAction::triggered, this, &QWidget::close);
    addAction(close);

    auto* quit = new QAction(this);
    quit->setObjectName(QStringLiteral("quitAction"));
    quit->setShortcuts(keysOf(QKeySequence::Quit, QKeySequence(Qt::CTRL | Qt::Key_Q)));
    connect(quit, &QAction::triggered, this, &AppDialog::quit);
    addAction(quit);
}

void AppDialog::keyPressEvent(QKeyEvent* event)
{
    // QDialog's own Enter presses a default button, which a button with the focus becomes and
    // stays once it loses the focus, and it presses it again for every repeat of a held key: so
    // the buttons here are no default buttons, and the press is told from its repeats.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        auto* button = qobject_cast<QPushButton*>(focusWidget());
        if (button && button->window() == this && button->isEnabled() &&
            !AppWindows::isRepeat(*event))
            button->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void AppDialog::quit()
{
    // The program ends when its main window closes: this window closes first, as Esc closes it,
    // then the windows it belongs to, up to the one that belongs to none.
    QPointer<QWidget> top = parentWidget() ? parentWidget()->window() : nullptr;
    while (top && top->parentWidget())
        top = top->parentWidget()->window();
    close();
    if (top)
        top->close();
}
