// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include "app/UiServices.h"

// QMessageBox, QInputDialog and QSettings (an INI file per user and application name).
class QtUiServices : public UiServices
{
public:
    Answer MsgBox(QWidget* owner, const QString& prompt, Buttons buttons, Icon icon,
                  const QString& title) override;
    QString InputBox(QWidget* owner, const QString& prompt, const QString& title,
                     const QString& defaultText) override;
    QString GetSetting(const QString& application, const QString& section, const QString& key,
                       const QString& defaultValue) override;
    void SaveSetting(const QString& application, const QString& section, const QString& key,
                     const QString& value) override;
};
