// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

class QCoreApplication;
class QLocale;

// Where the installed program finds what it ships with besides the knowledge file, and the
// translations it loads.
namespace Installation {

// The folder of the installed data: share/askalot beside the program's own folder, or the
// folder that $ASKALOT_DATA_DIR names (a build tree, the tests).
QString dataFolder();

// The player's guide, a web page with its pictures beside it.
QString playerGuide();

// The program's own catalogues, askalot_<language>.qm.
QString translationsFolder();

// Loads the program's catalogue for locale where one exists and then, only then, Qt's own
// translations (standard buttons, the input box, the command line's texts) for the language of
// that catalogue, so that the player sees one language; gives the files loaded. The translators
// belong to app.
QStringList loadTranslations(QCoreApplication& app, const QLocale& locale);

} // namespace Installation
