// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QStringList>

class QWidget;

// Every text of window that is not shown whole: a label, button, option button, text box,
// frame caption or menu title whose text does not fit the part of it that is visible (inside
// its parents), an option button's indicator that is cut off, and a title that the title bar
// cannot hold. Each entry names the control, its text, and the room it needs and has.
QStringList clippedTexts(QWidget* window);
