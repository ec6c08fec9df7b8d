// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QString>

class QWidget;

// The message box, the input box, the file dialog for saving and the settings store, as every
// window uses them. The program runs on QtUiServices; tests script the boxes.
class UiServices
{
public:
    enum class Buttons { Ok, YesNo, YesNoCancel };
    // Program: the program's own icon, as its About box shows it.
    enum class Icon { Stop, Question, Exclamation, Information, Program };
    enum class Answer { Ok, Yes, No, Cancel };

    virtual ~UiServices() = default;

    // Modal; a CR LF in the prompt starts a new line.
    virtual Answer messageBox(QWidget* owner, const QString& prompt, Buttons buttons, Icon icon,
                              const QString& title) = 0;
    // As messageBox, with the answer that Enter gives named, where Yes (the default of a box with
    // Yes) would lose something.
    virtual Answer messageBoxWithDefault(QWidget* owner, const QString& prompt, Buttons buttons,
                                         Icon icon, const QString& title, Answer enterAnswer)
    {
        static_cast<void>(enterAnswer);
        return messageBox(owner, prompt, buttons, icon, title);
    }

    // Modal; OK gives the field's text, Cancel the empty text.
    virtual QString inputBox(QWidget* owner, const QString& prompt, const QString& title,
                             const QString& defaultText) = 0;

    // A choice offered with a file's name: a check box, its state written back.
    struct SaveChoice
    {
        QString text;
        bool checked = false;
    };

    // Modal; the file the player chose to write, or the empty text when they cancelled. filters
    // are in QFileDialog's form, "SVG picture (*.svg);;PNG picture (*.png)"; selectedFilter,
    // when given, receives the one the player had chosen, as it stands in filters, and names
    // the one the box starts with. A name typed without an ending is given the chosen filter's
    // first before the box asks about replacing a file, so that the file asked about is the
    // file written. choices, when given, are shown in the same box.
    virtual QString saveFileName(QWidget* owner, const QString& title, const QString& suggested,
                                 const QString& filters, QString* selectedFilter = nullptr,
                                 QList<SaveChoice>* choices = nullptr) = 0;

    // Qt's own About box, over owner.
    virtual void aboutQt(QWidget* owner) = 0;

    // Modal; the existing file the player chose to read, or the empty text when they cancelled.
    // A service without file dialogs answers as if the player had cancelled.
    virtual QString openFileName(QWidget* owner, const QString& title, const QString& filters)
    {
        static_cast<void>(owner);
        static_cast<void>(title);
        static_cast<void>(filters);
        return {};
    }

    // The per-user settings store; defaultValue when the entry does not exist. A store that
    // cannot be used never stops the program: reading gives defaultValue and saving gives
    // false, and failure, when given, receives why, in the words the player is told.
    virtual QString readSetting(const QString& application, const QString& section,
                                const QString& key, const QString& defaultValue,
                                QString* failure = nullptr) = 0;
    virtual bool saveSetting(const QString& application, const QString& section, const QString& key,
                             const QString& value, QString* failure = nullptr) = 0;
};
