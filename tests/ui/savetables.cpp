// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
// Loads objects.lst from the working directory and saves two versions of the tables over it, as
// the windows do, telling on its standard output each box shown ("box", its title and its text,
// answered No) and each save's outcome ("saved true" or "saved false"). Before the second save it
// clears ASKALOT_SHIM_FAIL_FOLDER_SYNC, so that under syscallshim only the first folder sync
// fails. tst_knowledgesave runs it.
#include "kb/KnowledgeFile.h"
#include "kb/Module1.h"
#include "kb/SaveLoopContents.h"
#include "ui/KnowledgeSave.h"
#include "ui/QtUiServices.h"

#include <QByteArray>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

class PrintedUi : public QtUiServices
{
public:
    Answer messageBox(QWidget*, const QString& prompt, Buttons, Icon, const QString& title) override
    {
        std::printf("box %s\n%s\n", title.toUtf8().constData(), prompt.toUtf8().constData());
        return Answer::No;
    }
};

// The tables of version, with the stamp of the file as this run last read or wrote it.
void take(Module1& m, int version)
{
    const auto tables = saveLoopContents(version);
    m.PositionCount = tables->PositionCount;
    for (int p = 1; p <= Module1::MaxPositions; ++p) {
        m.QuestionText[p] = tables->QuestionText[p];
        m.YesAnswer[p] = tables->YesAnswer[p];
        m.NoAnswer[p] = tables->NoAnswer[p];
    }
}

} // namespace

int main()
{
    auto m = std::make_unique<Module1>();
    if (!LoadKnowledgeFile(*m).ok()) {
        std::printf("not loaded\n");
        return 1;
    }
    PrintedUi ui;
    for (int version = 1; version <= 2; ++version) {
        take(*m, version);
        std::printf("saved %s\n", KnowledgeSave::saveTables(*m, ui, nullptr) ? "true" : "false");
        ::unsetenv("ASKALOT_SHIM_FAIL_FOLDER_SYNC");
    }
    return 0;
}
