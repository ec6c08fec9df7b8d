// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

class QWidget;
class UiServices;
struct Module1;

// Rewrites the knowledge file from the tables after a lesson, or after one was taken back; when
// the file cannot be written the player is told in the "Not saved" box over owner, and false
// comes back.
bool saveLessonFile(Module1& m, UiServices& ui, QWidget* owner);
