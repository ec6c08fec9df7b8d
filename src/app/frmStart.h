// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class UiServices;
struct Module1;

// The first window of every run; START counts the start, loads the knowledge file and opens
// the game.
class frmStart : public QWidget
{
    Q_OBJECT

public:
    frmStart(Module1& module, UiServices& ui, QWidget* parent = nullptr);

signals:
    // The tables are loaded and the player knows to think of an object: the game window is
    // wanted. The start window closes right after.
    void gameWanted();

private:
    void Command1_Click();

    Module1& m;
    UiServices& ui;
    QLabel* Label1;
    QPushButton* Command1;
};
