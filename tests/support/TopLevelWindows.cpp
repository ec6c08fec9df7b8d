// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "support/TopLevelWindows.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTest>
#include <QWidget>

QStringList takeLeftoverWindows()
{
    // Windows closed with WA_DeleteOnClose go on the next pass of the event loop.
    for (int i = 0; i < 20 && !QApplication::topLevelWidgets().isEmpty(); ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTest::qWait(10);
    }
    // Menus and other popups are windows too, but they belong to a window and go with it.
    QStringList names;
    QList<QPointer<QWidget>> left;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->parentWidget())
            continue;
        names << (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                            : w->objectName());
        left << w;
    }
    for (const QPointer<QWidget>& w : left)
        delete w.data();
    return names;
}

QWidget* openWindow(const QString& name)
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == name && w->isVisible() && !w->parentWidget())
            return w;
    }
    return nullptr;
}
