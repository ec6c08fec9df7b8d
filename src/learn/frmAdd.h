// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class UiServices;
struct Module1;

// The learning window: takes the object the player meant and a question that tells it apart
// from the wrong guess, and "Add" grows the tree by one question.
class frmAdd : public QWidget
{
    Q_OBJECT

public:
    frmAdd(Module1& module, UiServices& ui, QWidget* parent = nullptr);

signals:
    // A new game: after the lesson, or after a guess that no lesson can be made from. The
    // learning window closes right after.
    void gameWanted();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();

    void Text1_Change();
    void Text1_LostFocus();
    void Text2_Change();
    void Text2_LostFocus();
    void Command1_Click();
    void Command2_Click();

    // Puts back the last usable text of box when the new one cannot go into the file or, in
    // the object box, would not be an object; the player is told why.
    bool refuseUnusable(QLineEdit* box, QString& lastUsable);
    void trim(QLineEdit* box);

    Module1& m;
    UiServices& ui;
    QLabel* Label1;
    QLineEdit* Text1;
    QLabel* Label4;
    QLabel* Label2;
    QLineEdit* Text2;
    QPushButton* Command1;
    QPushButton* Command2;
    QString storable1;
    QString storable2;
};
