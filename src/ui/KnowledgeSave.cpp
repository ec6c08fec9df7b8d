// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "ui/KnowledgeSave.h"

#include "kb/KnowledgeFile.h"
#include "kb/Module1.h"
#include "ui/UiServices.h"

namespace KnowledgeSave {

bool saveTables(Module1& m, UiServices& ui, QWidget* owner)
{
    const FileCheck check = checkKnowledgeFile(m.fileStamp);
    if (!check.unchanged()) {
        const auto answer = ui.messageBox(owner, check.question(), UiServices::Buttons::YesNo,
                                          UiServices::Icon::Question, FileCheck::title());
        if (answer != UiServices::Answer::Yes)
            return false;
    }

    SaveResult saved = SaveKnowledgeFile(m);
    if (saved.ok || saved.replaced)
        m.fileStamp = std::move(saved.written);
    if (saved.ok)
        return true;
    // The old file is still in place; whether anything is lost depends on what it holds.
    ui.messageBox(owner, saved.message(!saved.replaced && fileHoldsTables(m)),
                  UiServices::Buttons::Ok, UiServices::Icon::Exclamation, SaveFailedTitle);
    return false;
}

} // namespace KnowledgeSave
