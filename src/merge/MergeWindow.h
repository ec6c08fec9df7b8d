// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include "merge/KnowledgeMerge.h"
#include "ui/AppDialog.h"

#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class UiServices;
struct Module1;

// The window that merges another player's knowledge file: it shows first what the file holds
// and what a merge would do, and changes nothing until Merge; then it asks, one at a time, the
// questions only the player can answer, and saves once at the end. Cancel, Esc or the close box
// before the end leave the tables and the file as they were, and so do Ctrl+W and Ctrl+Q.
class MergeWindow : public AppDialog
{
    Q_OBJECT

public:
    MergeWindow(Module1& module, UiServices& ui, std::unique_ptr<Module1> source,
                const QString& sourceName, QWidget* parent = nullptr);
    ~MergeWindow() override;

    // The file box, then the window over owner, which returns once it has closed; true when the
    // tables changed.
    static bool mergeFromFile(Module1& module, UiServices& ui, QWidget* owner);

    // Every way the window closes comes here: before the end, the merge is cancelled.
    void done(int result) override;

private:
    void createControls();
    void Command1_Click(); // Merge
    void reply(KnowledgeMerge::Merge::Reply answer);
    // Merges on, with the progress shown, until a question waits or all is done.
    void goOn();
    void showQuestion();
    void finish();

    Module1& m;
    UiServices& ui;
    std::unique_ptr<Module1> source;
    QString sourceName;
    KnowledgeMerge::Merge merge;
    bool started = false;
    bool ended = false;
    bool* changed = nullptr; // told once the tables hold the merge

    QLabel* Label1 = nullptr; // what is merged
    QLabel* Label2 = nullptr; // the counts before anything changes
    QLabel* Label3 = nullptr; // the question
    QPushButton* Yes = nullptr;
    QPushButton* No = nullptr;
    QPushButton* LeaveOut = nullptr;
    QProgressBar* Progress = nullptr;
    QPushButton* Command1 = nullptr; // Merge
    QPushButton* Command2 = nullptr; // Cancel
};
