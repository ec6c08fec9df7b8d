// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "app/ProgramSetUp.h"

#include "app/BuildConfig.h"
#include "app/Installation.h"
#include "ui/AppWindows.h"

#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QLocale>
#include <QString>

namespace ProgramSetUp {

void setUpApplication()
{
    // The name is also the window class the desktop entry's StartupWMClass names.
    QGuiApplication::setApplicationName(QStringLiteral("Askalot"));
    QGuiApplication::setApplicationVersion(QString::fromLatin1(BuildConfig::Version));
    QGuiApplication::setDesktopFileName(AppWindows::desktopFileName());
    QGuiApplication::setWindowIcon(AppWindows::programIcon());
    Installation::loadTranslations(*qApp, QLocale());
    AppWindows::keepKeysToTheirWindow();
}

} // namespace ProgramSetUp
