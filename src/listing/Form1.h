// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include "ui/AppDialog.h"

#include <QStringList>

class QLabel;
class QListWidget;
class QRadioButton;

struct Module1;

// The list window: every question or every object of the tables, in alphabetical order. It only
// reads the tables.
class Form1 : public AppDialog
{
    Q_OBJECT

public:
    explicit Form1(Module1& module, QWidget* parent = nullptr);

private:
    void Form_Load();
    void Option1_Click();
    void Option2_Click();
    void fill(QStringList entries);

    const Module1& m;
    QLabel* Label1;
    QRadioButton* Option1;
    QRadioButton* Option2;
    QListWidget* List;
};
