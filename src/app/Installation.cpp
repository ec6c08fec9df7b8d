// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "app/Installation.h"

#include "app/BuildConfig.h"

#include <QCoreApplication>
#include <QDir>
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
    const auto load = [&](const QString& name, const QString& folder) {
        auto* translator = new QTranslator(&app);
        if (translator->load(locale, name, QStringLiteral("_"), folder) &&
            QCoreApplication::installTranslator(translator)) {
            loaded.append(translator->filePath());
        } else {
            delete translator;
        }
    };
    load(QStringLiteral("qtbase"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    load(QStringLiteral("askalot"), translationsFolder());
    return loaded;
}

} // namespace Installation
