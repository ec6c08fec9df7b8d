// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include "ui/UiServices.h"

class QLineEdit;

// QMessageBox, QInputDialog, QFileDialog and the settings store of SettingsStore (an INI file
// per user and application name, through QSettings).
class QtUiServices : public UiServices
{
public:
    Answer messageBox(QWidget* owner, const QString& prompt, Buttons buttons, Icon icon,
                      const QString& title) override;
    Answer messageBoxWithDefault(QWidget* owner, const QString& prompt, Buttons buttons, Icon icon,
                                 const QString& title, Answer enterAnswer) override;
    QString inputBox(QWidget* owner, const QString& prompt, const QString& title,
                     const QString& defaultText) override;
    void aboutQt(QWidget* owner) override;
    QString saveFileName(QWidget* owner, const QString& title, const QString& suggested,
                         const QString& filters, QString* selectedFilter = nullptr,
                         QList<SaveChoice>* choices = nullptr) override;
    QString openFileName(QWidget* owner, const QString& title, const QString& filters) override;
    QString readSetting(const QString& application, const QString& section, const QString& key,
                        const QString& defaultValue, QString* failure = nullptr) override;
    bool saveSetting(const QString& application, const QString& section, const QString& key,
                     const QString& value, QString* failure = nullptr) override;

    // The width at which an input box's field shows a question of the longest length whole:
    // that many letters 'n', the width of an ordinary lower-case letter in the field's font.
    static int fieldWidthForLongestText(const QLineEdit* field);

private:
    Answer nextEnterAnswer = Answer::Yes; // for the next message box only
};
