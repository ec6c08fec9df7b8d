// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

class KnowledgeTreeWindow;
class QWidget;
class UiServices;
class frmAdd;
class frmMain2;
class frmStart;
struct Module1;

// Which window follows which: the game after the start window and after a lesson, the lesson
// after a wrong guess, and the windows that the game's menu and the tree open over themselves.
// The windows only say what they want next; each window made here is joined up so that what it
// wants opens. No window knows another.
namespace WindowFlow {

// Made and joined up, not shown yet.
frmStart* startWindow(Module1& module, UiServices& ui);
frmMain2* gameWindow(Module1& module, UiServices& ui);
frmAdd* learningWindow(Module1& module, UiServices& ui);
KnowledgeTreeWindow* treeWindow(Module1& module, UiServices& ui, QWidget* owner = nullptr);

} // namespace WindowFlow
