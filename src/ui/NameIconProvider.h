// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QCoreApplication>
#include <QFileIconProvider>

// Icons and kinds of files for the file dialog, judged by name and by what the system says a
// file is (a folder or not), never by its contents. Qt's own provider reads a file to find
// its type: a file under /proc or a named pipe then blocks the dialog, and a folder of many
// files makes it slow.
class NameIconProvider : public QFileIconProvider
{
    Q_DECLARE_TR_FUNCTIONS(NameIconProvider)

public:
    NameIconProvider();

    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;
};
