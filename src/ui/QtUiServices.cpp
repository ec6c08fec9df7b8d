// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "ui/QtUiServices.h"

#include "kb/SettingsStore.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace {

QString displayText(const QString& text)
{
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return shown;
}

QMessageBox::Icon boxIcon(UiServices::Icon icon)
{
    switch (icon) {
    case UiServices::Icon::Stop:
        return QMessageBox::Critical;
    case UiServices::Icon::Question:
        return QMessageBox::Question;
    case UiServices::Icon::Exclamation:
        return QMessageBox::Warning;
    case UiServices::Icon::Information:
        return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons boxButtons(UiServices::Buttons buttons)
{
    switch (buttons) {
    case UiServices::Buttons::Ok:
        return QMessageBox::Ok;
    case UiServices::Buttons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case UiServices::Buttons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

UiServices::Answer answerFor(int button)
{
    switch (button) {
    case QMessageBox::Yes:
        return UiServices::Answer::Yes;
    case QMessageBox::No:
        return UiServices::Answer::No;
    case QMessageBox::Cancel:
        return UiServices::Answer::Cancel;
    default:
        return UiServices::Answer::Ok;
    }
}

} // namespace

UiServices::Answer QtUiServices::messageBox(QWidget* owner, const QString& prompt, Buttons buttons,
                                            Icon icon, const QString& title)
{
    QMessageBox box(boxIcon(icon), title, displayText(prompt), boxButtons(buttons), owner);
    box.setTextFormat(Qt::PlainText); // texts typed by the player must never become markup
    if (buttons != Buttons::Ok)
        box.setDefaultButton(QMessageBox::Yes);
    return answerFor(box.exec());
}

QString QtUiServices::inputBox(QWidget* owner, const QString& prompt, const QString& title,
                               const QString& defaultText)
{
    QInputDialog dialog(owner);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(title);
    dialog.setLabelText(displayText(prompt));
    dialog.setTextValue(defaultText);
    return dialog.exec() == QDialog::Accepted ? dialog.textValue() : QString();
}

QString QtUiServices::saveFileName(QWidget* owner, const QString& title, const QString& suggested,
                                   const QString& filters)
{
    // The dialog asks itself before it replaces a file.
    return QFileDialog::getSaveFileName(owner, title, suggested, filters);
}

QString QtUiServices::readSetting(const QString& application, const QString& section,
                                  const QString& key, const QString& defaultValue, QString* failure)
{
    return SettingsStore::read(application, section, key, defaultValue, failure);
}

bool QtUiServices::saveSetting(const QString& application, const QString& section,
                               const QString& key, const QString& value, QString* failure)
{
    return SettingsStore::save(application, section, key, value, failure);
}
