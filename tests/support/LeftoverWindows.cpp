// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "support/LeftoverWindows.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QTest>
#include <QWidget>

QStringList takeLeftoverWindows()
{
    // Windows closed with WA_DeleteOnClose go on the next pass of the event loop.
    for (int i = 0; i < 50 && !QApplication::topLevelWidgets().isEmpty(); ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTest::qWait(10);
    }
    QStringList names;
    const auto left = QApplication::topLevelWidgets();
    for (QWidget* w : left) {
        names << (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                            : w->objectName());
    }
    qDeleteAll(left);
    return names;
}
