// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "learn/LessonSave.h"

#include "kb/KnowledgeFile.h"
#include "kb/Module1.h"
#include "ui/UiServices.h"

// Saves the tables through SaveKnowledgeFile and returns its ok flag; only a failure opens a box,
// showing the message from the save result.
bool saveLessonFile(Module1& m, UiServices& ui, QWidget* owner)
{
    const SaveResult saved = SaveKnowledgeFile(m);
    if (!saved.ok) {
        ui.messageBox(owner, saved.message(), UiServices::Buttons::Ok,
                      UiServices::Icon::Exclamation, SaveFailedTitle);
    }
    return saved.ok;
}
