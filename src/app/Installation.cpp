// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "app/Installation.h"

#include "app/BuildConfig.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace Installation {

QString dataFolder()
{
    const QString chosen = qEnvironmentVariable("ASKALOT_DATA_DIR");
    if (!chosen.isEmpty())
        return QDir::cleanPath(chosen);
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + u'/' +
                           QString::fromUtf8(BuildConfig::DataFromProgram));
}

QString playerGuide()
{
    return dataFolder() + QStringLiteral("/guide/index.html");
}

QString translationsFolder()
{
    return dataFolder() + QStringLiteral("/translations");
}

QStringList loadTranslations(QCoreApplication& app, const QLocale& locale)
{
    QStringList loaded;
    const auto install = [&](QTranslator* translator, bool found) {
        if (found && QCoreApplication::installTranslator(translator)) {
            loaded.append(translator->filePath());
            return true;
        }
        delete translator;
        return false;
    };
    auto* own = new QTranslator(&app);
    if (!install(own, own->load(locale, QStringLiteral("askalot"), QStringLiteral("_"),
                                translationsFolder())))
        return loaded;
    // Qt's texts (the standard buttons, the input box) only in a language the program speaks
    // too, and in the one it found for the player: never "Ja" beside an English question.
    const QString prefix = QStringLiteral("askalot_");
    const QString language = QFileInfo(own->filePath()).completeBaseName().mid(prefix.size());
    auto* qt = new QTranslator(&app);
    install(qt, qt->load(QStringLiteral("qtbase_") + language,
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
    return loaded;
}

} // namespace Installation
