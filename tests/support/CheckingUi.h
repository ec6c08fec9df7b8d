// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include "ui/QtUiServices.h"

#include <QList>
#include <QStringList>

// Long questions and objects of ordinary words, at the lengths the boxes allow.
extern const QStringList LongQuestions;
extern const QString LongObject;

// Real boxes, each checked while it is up and then answered: a message box with the next of
// answers (OK when none is left), an input box with the next of replies (Cancel for an empty
// one). Every text not shown whole, and a box that did not come up, is added to problems.
class CheckingUi : public QtUiServices
{
public:
    QStringList problems;
    QStringList titles;
    QList<Answer> answers;
    QStringList replies;

    QString inputBox(QWidget* owner, const QString& prompt, const QString& title,
                     const QString& defaultText) override;
    Answer messageBox(QWidget* owner, const QString& prompt, Buttons buttons, Icon icon,
                      const QString& title) override;
};
