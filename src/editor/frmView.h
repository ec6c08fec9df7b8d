// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include "editor/KnowledgeEdit.h"

#include "ui/AppDialog.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QSlider;
class UiServices;
struct Module1;

// The knowledge editor: shows one position at a time, steps and follows links through the
// tree, retypes its texts, and rewrites the knowledge file whenever it closes.
class frmView : public AppDialog
{
    Q_OBJECT

public:
    frmView(Module1& module, UiServices& ui, QWidget* parent = nullptr);

    // Goes to position by the editor's own navigation steps, as "Re-select position" does; a
    // position outside 1 to PositionCount is not gone to. The window opens at position 1.
    void showAt(qint16 position);

    // Every way out of the window comes here: its buttons, its close box and its keys.
    void done(int result) override;

private:
    void createControls();
    QPushButton* createButton(const char* name, const QString& caption, int left, int top);
    QGroupBox* createFrame(const char* name, const QString& caption, int top, QLabel*& label,
                           const char* labelName);
    void connectControls();

    void Form_Load();
    void Form_Unload();
    void ShowPosition();
    void showLabel1(const QString& text);
    void navigateTo(qint16 position);
    void followLink(const QString& answer);

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void Command7_Click();
    void Command8_Click();
    void Command9_Click();
    void Command12_Click();
    void Slider1_Change(int value);
    void Slider1_Scroll(int value);

    // Asks for the new text until the reply fits; stores a reply that is not empty.
    void editText(KnowledgeEdit::Field field);

    Module1& m;
    UiServices& ui;

    qint16 ViewPosition = 1;
    qint16 BackPosition = 0;

    QLabel* Label1 = nullptr;
    QSlider* Slider1 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QGroupBox* Frame3 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command5 = nullptr;
    QPushButton* Command6 = nullptr;
    QPushButton* Command7 = nullptr;
    QPushButton* Command8 = nullptr;
    QPushButton* Command9 = nullptr;
    QPushButton* Command10 = nullptr;
    QPushButton* Command11 = nullptr;
    QPushButton* Command12 = nullptr;
};
