// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "ui/KnowledgeSave.h"

#include "kb/KnowledgeFile.h"
#include "kb/Module1.h"
#include "ui/UiServices.h"

namespace KnowledgeSave {

bool saveTables(Module1& m, UiServices& ui, QWidget* owner, Change change)
{
    // A file changed between the look and the save is looked at and asked about again; a file
    // that another program keeps changing stops the save after a few rounds, told as a failure.
    constexpr int Rounds = 3;
    SaveResult saved;
    for (int round = 1; round <= Rounds; ++round) {
        const FileCheck check = checkKnowledgeFile(m.fileStamp);
        if (!check.unchanged()) {
            // Enter leaves the other program's file as it is: nothing is lost either way.
            const auto answer = ui.messageBoxWithDefault(
                owner, check.question(), UiServices::Buttons::YesNo, UiServices::Icon::Question,
                FileCheck::title(), UiServices::Answer::No);
            if (answer != UiServices::Answer::Yes)
                return false;
        }
        saved = SaveKnowledgeFile(m, check);
        if (saved.outcome != SaveResult::ChangedMeanwhile)
            break;
    }

    const bool written = saved.inPlace();
    if (written)
        m.fileStamp = std::move(saved.written);
    if (saved.ok())
        return true;
    // Either the old file is still in place, and whether anything is lost depends on what it
    // holds and on what the caller does next, or the new one is but the disk may not keep it.
    const QString message = written                    ? saved.message()
                            : change == Change::Undone ? saved.undoMessage()
                                                       : saved.message(fileHoldsTables(m));
    ui.messageBox(owner, message, UiServices::Buttons::Ok, UiServices::Icon::Exclamation,
                  saved.title());
    return written;
}

} // namespace KnowledgeSave
