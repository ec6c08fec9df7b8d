// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include "game/GameEngine.h"

#include <QMainWindow>
#include <QPointer>

#include <array>

class QAction;
class QFrame;
class QKeyEvent;
class QLabel;
class QRadioButton;
class UiServices;
struct Module1;

// The game window: the question ladder of 22 rows, each with Yes, No and the row's prompt.
class frmMain2 : public QMainWindow
{
    Q_OBJECT

public:
    frmMain2(Module1& module, UiServices& ui, QWidget* parent = nullptr);

    static constexpr int Rows = GameEngine::LadderRows;

    // The game that follows a lesson says what was learnt, until its first answer.
    void noteLesson();

signals:
    // A No to a guess: the learning window is wanted; the game window closes right after.
    void learningWanted();
    // The editor and the list of the menu, each shown modal over the game window; the signal
    // returns only once the window has closed.
    void editorWanted();
    void listWanted();
    // The knowledge tree and the player's guide, beside the game window; the About box over it.
    void treeWanted();
    void guideWanted();
    void aboutWanted();
    // "Merge knowledge from a file...": the file box and the merge window over the game window;
    // the signal returns once they have closed.
    void mergeWanted();
    // The game moved on (a reply, an answer changed, a new game), or the tables it plays on may
    // have changed (the editor has closed).
    void gameChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createLadder();
    void createMenu();
    void createHelpMenu();
    void createNote();

    void Form_Load();
    void Form_KeyPress(QChar key);
    // The arrow keys move the focus from choice to choice of the ladder and never choose.
    bool moveFocusByArrow(QWidget* focused, const QKeyEvent& key);
    void Yes_Click(int Index);
    void No_Click(int Index);
    void reply(int index, GameEngine::Side side);
    // The game answers the current row itself: the side with more objects under it.
    void mnuNotSure_Click();
    void showReply(const GameEngine::ReplyResult& result);
    void RefreshLadder(const QString& prompt);
    void ClearLadderPage();
    void mnuEdit_Click();
    void mnuShow_Click();
    void mnuTree_Click();
    // Asks for a window of the menu, under the hourglass when asked for, and brings the undo up
    // to date once it has closed.
    enum class Cursor { Arrow, Wait };
    void showOwned(void (frmMain2::*wanted)(), Cursor cursor);
    void mnuUndo_Click();
    // A fresh ladder, as after a Yes to a guess; nothing is asked and no file changes.
    void mnuNewGame_Click();
    // Takes back the last merge, when it is the last step that changed the tables.
    void undoMerge();
    void mnuMerge_Click();
    void mnuExit_Click();
    // Turns keeping guessing on or off, and keeps the choice for the next start.
    void mnuKeepGuessing_Click(bool checked);
    // Enables "Undo last lesson" exactly while the last lesson can be taken back, and says in
    // its tool tip what it would do or why it cannot.
    void updateUndo();
    void mnuGuide_Click();
    void mnuAbout_Click();

    // Every prompt goes on its row through here.
    void setPrompt(int row, const QString& prompt);
    void clearChoice(int row);
    void setRowBold(int row, bool bold);
    // A row the game answered "not sure" has its prompt in italics, and says so to a screen
    // reader.
    void setRowNotSure(int row, bool notSure);
    void updateNotSure();
    // A short note below the ladder: what the game did on its own, or what was learnt or
    // forgotten; empty to clear it.
    void setNote(const QString& text);

    Module1& m;
    UiServices& ui;
    // Control arrays indexed by row from 1; index 0 is unused.
    std::array<QFrame*, Rows + 1> Frame1{};
    std::array<QRadioButton*, Rows + 1> Yes{};
    std::array<QRadioButton*, Rows + 1> No{};
    std::array<QLabel*, Rows + 1> Label1{};
    QAction* mnuEdit = nullptr;
    QAction* mnuShow = nullptr;
    QAction* mnuTree = nullptr;
    QAction* mnuUndo = nullptr;
    QAction* mnuNotSure = nullptr;
    QAction* mnuNewGame = nullptr;
    QAction* mnuExit = nullptr;
    QAction* mnuKeepGuessing = nullptr;
    QAction* mnuMerge = nullptr;
    QLabel* note = nullptr;
    QAction* mnuGuide = nullptr;
    QAction* mnuAbout = nullptr;
    QAction* mnuAboutQt = nullptr;

    // The key press being passed up from widget to parent, and where it was last seen.
    const QEvent* keyInFlight = nullptr;
    QPointer<QWidget> keyReceiver;
};
