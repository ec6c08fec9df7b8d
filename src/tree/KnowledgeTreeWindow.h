// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include "tree/KnowledgeTree.h"
#include "tree/TreeFolding.h"

#include "ui/AppDialog.h"

#include <vector>

class QLabel;
class QLineEdit;
class QModelIndex;
class QPushButton;
class QSplitter;
class QTreeView;
class TreeOutlineModel;
class TreePicture;
class UiServices;
struct Module1;

// The knowledge tree window: the whole tree as an outline and as a picture, a search over
// both, the path of the game in progress, the figures of the tree, and the knowledge editor at
// any question. It reads the tables; only the editor it opens changes them.
class KnowledgeTreeWindow : public AppDialog
{
    Q_OBJECT

public:
    KnowledgeTreeWindow(Module1& module, UiServices& ui, QWidget* parent = nullptr);
    ~KnowledgeTreeWindow() override;

    // The tables may have changed (the editor has closed): walks them afresh and shows them,
    // keeping the search and the folds, with the node of position keep selected.
    void showKnowledge(qint16 keep);
    // The game moved on, or the tables changed with a lesson: shows the game's way as it now
    // is. The selection follows where the game stands, unless the player has moved it, and
    // stays in view.
    void followGame();

signals:
    // The knowledge editor at position, shown modal over the tree window.
    void editorWanted(qint16 position);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Every way out of the window comes here: its close box and its keys.
    void done(int result) override;

private:
    void createControls();
    void createActions();

    // Walks the tables afresh and shows them, keeping the search; selects the node of position
    // keep where there is one.
    void rebuild(qint16 keep);
    void fitOutlineWidth();
    // The outline's rows open and closed as the folding has them.
    void foldOutline();
    // Unfolds (or folds) node, or with below every question under it as well, in both views.
    void fold(int node, bool unfold, bool below);
    // Unfolds what hides node in both views.
    void reveal(int node);
    // Scrolls the outline across so that the start of index's row shows.
    void followAcross(const QModelIndex& index);
    void search(const QString& text);
    void showHitCount();
    void stepHit(int by);
    // Selects node in both views and brings it into sight, with its answers when unfoldIt.
    void select(int node, bool unfoldIt = false);
    void selectInOutline(int node);
    void activate(int node);
    void openEditor(qint16 position);
    void savePicture();
    // Empty when the picture was written, else why it was not.
    QString writePicture(const QString& fileName, bool wholeTree, bool withPath) const;

    Module1& m;
    UiServices& ui;
    KnowledgeTree tree;
    KnowledgeTree::GamePath path;
    TreeFolding folding;
    std::vector<int> hits;
    int currentHit = -1;
    bool syncing = false;
    bool outlineMoved = false;
    bool firstShow = true;
    bool following = false;
    // The node selected where the game stood; another selection is the player's.
    int followedNode = -1;
    QString lastPicture;

    QLineEdit* searchField = nullptr;
    QLabel* hitCount = nullptr;
    QSplitter* splitter = nullptr;
    QTreeView* outline = nullptr;
    TreeOutlineModel* model = nullptr;
    TreePicture* picture = nullptr;
    QLabel* figures = nullptr;
    QPushButton* zoomInButton = nullptr;
    QPushButton* zoomOutButton = nullptr;
    QPushButton* fitButton = nullptr;
    QPushButton* saveButton = nullptr;
};
