// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QFileInfo>
#include <QProcessEnvironment>
#include <QString>

// Has a child started with environment load the library at path before any other. The loader
// splits LD_PRELOAD at spaces and colons, with no way to quote: the library goes by its bare
// name, found in its folder through LD_LIBRARY_PATH, which a space does not split.
inline void preloadLibrary(QProcessEnvironment& environment, const QString& path)
{
    const QFileInfo library(path);
    const QString searched = environment.value(QStringLiteral("LD_LIBRARY_PATH"));
    environment.insert(QStringLiteral("LD_LIBRARY_PATH"),
                       searched.isEmpty() ? library.absolutePath()
                                          : library.absolutePath() + u':' + searched);
    environment.insert(QStringLiteral("LD_PRELOAD"), library.fileName());
}
