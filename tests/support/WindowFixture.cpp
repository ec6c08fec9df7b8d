// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "support/WindowFixture.h"

#include "support/TopLevelWindows.h"
#include "ui/AppWindows.h"

#include <QStringList>

void WindowFixture::start()
{
    dir.reset(); // the old folder gives back the working directory before the new one takes it
    dir = std::make_unique<TestDir>();
    m = std::make_unique<Module1>();
    ui = std::make_unique<ScriptedUi>();
    AppWindows::keepKeysToTheirWindow(); // as the program does before its first window
}

QString WindowFixture::finish(bool windowsMayStay)
{
    const QStringList left = takeLeftoverWindows();
    QStringList problems;
    if (!ui->done())
        problems << ui->report();
    if (!windowsMayStay && !left.isEmpty())
        problems << QStringLiteral("windows left open: ") + left.join(QStringLiteral(", "));
    ui.reset();
    m.reset();
    dir.reset();
    return problems.join(u'\n');
}
