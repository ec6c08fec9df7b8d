// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "ui/AppDialog.h"

#include "ui/AppWindows.h"
#include "ui/UiServices.h"

#include <QAction>
#include <QByteArray>
#include <QEvent>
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

const QString SettingsApplication = QStringLiteral("Askalot");
const QString PlaceKey = QStringLiteral("Window");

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

void AppDialog::keepBeside(UiServices& ui, const QString& section)
{
    placeStore = &ui;
    placeSection = section;
    QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    if (owner)
        owner->installEventFilter(this);
    const QByteArray kept = QByteArray::fromBase64(
        ui.readSetting(SettingsApplication, section, PlaceKey, QString()).toLatin1());
    // The screens may have changed since: the place comes back wholly on one of them.
    if (!kept.isEmpty() && restoreGeometry(kept))
        AppWindows::moveOnScreen(this);
    else if (owner)
        AppWindows::placeBeside(this, owner);
    AppWindows::keepOnScreen(this);
}

void AppDialog::done(int result)
{
    // A store that cannot be used costs only the place next time.
    if (placeStore)
        placeStore->saveSetting(SettingsApplication, placeSection, PlaceKey,
                                QString::fromLatin1(saveGeometry().toBase64()));
    QDialog::done(result);
}

bool AppDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (placeStore && event->type() == QEvent::Close && parentWidget() &&
        watched == parentWidget()->window() && isVisible())
        close();
    return QDialog::eventFilter(watched, event);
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
