// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "app/WindowFlow.h"

#include "app/About.h"
#include "app/frmStart.h"
#include "app/Installation.h"
#include "editor/frmView.h"
#include "game/frmMain2.h"
#include "learn/frmAdd.h"
#include "listing/Form1.h"
#include "merge/MergeWindow.h"
#include "tree/KnowledgeTreeWindow.h"
#include "ui/AppDialog.h"
#include "ui/AppWindows.h"
#include "ui/GuideWindow.h"
#include "ui/UiServices.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

const QString GuideName = QStringLiteral("GuideWindow");
const QString TreeSection = QStringLiteral("Knowledge tree");
const QString GuideSection = QStringLiteral("Player's guide");

// Which of the windows beside the game are open.
struct Companions
{
    bool tree = false;
    bool guide = false;
};

KnowledgeTreeWindow* openTree(const QWidget* game)
{
    return game->findChild<KnowledgeTreeWindow*>(QString(), Qt::FindDirectChildrenOnly);
}

QDialog* openGuide(const QWidget* game)
{
    return game->findChild<QDialog*>(GuideName, Qt::FindDirectChildrenOnly);
}

// The window is open already: it comes to the front instead of another one.
void bringUp(QWidget* window)
{
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

// The knowledge tree beside the game, belonging to it: it follows the game as it is played.
void showTree(frmMain2* game, Module1& m, UiServices& ui)
{
    if (KnowledgeTreeWindow* open = openTree(game)) {
        bringUp(open);
        return;
    }
    KnowledgeTreeWindow* tree = WindowFlow::treeWindow(m, ui, game);
    QObject::connect(game, &frmMain2::gameChanged, tree, &KnowledgeTreeWindow::followGame);
    tree->keepBeside(ui, TreeSection);
    AppWindows::showModeless(tree);
}

// The guide in a window of the program's own, beside the game window, so that it shows on every
// desktop and offline; a box says so when it is not installed.
void showGuide(QWidget* game, UiServices& ui)
{
    if (QDialog* open = openGuide(game)) {
        bringUp(open);
        return;
    }
    const QString guide = QDir::toNativeSeparators(Installation::playerGuide());
    if (!QFileInfo(guide).isFile()) {
        ui.messageBox(game,
                      QCoreApplication::translate(
                          "WindowFlow",
                          "The player's guide was not found: %1\r\nIt is installed with the game; "
                          "installing the game again puts it back.")
                          .arg(guide),
                      UiServices::Buttons::Ok, UiServices::Icon::Exclamation,
                      QCoreApplication::translate("WindowFlow", "Askalot"));
        return;
    }
    QDialog* window = GuideWindow::create(guide, ui, game);
    window->setObjectName(GuideName);
    static_cast<AppDialog*>(window)->keepBeside(ui, GuideSection);
    AppWindows::showModeless(window);
}

// The learning window, then the game with the windows that were open beside the last one.
frmAdd* learningThen(Module1& m, UiServices& ui, Companions open)
{
    auto* learning = new frmAdd(m, ui);
    QObject::connect(learning, &frmAdd::gameWanted, learning, [&m, &ui, open] {
        frmMain2* game = WindowFlow::gameWindow(m, ui);
        game->noteLesson();
        AppWindows::showModeless(game);
        if (open.tree)
            showTree(game, m, ui);
        if (open.guide)
            showGuide(game, ui);
    });
    return learning;
}

void showAbout(QWidget* game, Module1& m, UiServices& ui)
{
    ui.messageBox(game, About::aboutText(About::knowledgeFigures(m), About::knowledgeFilePath()),
                  UiServices::Buttons::Ok, UiServices::Icon::Program, About::aboutTitle());
}

} // namespace

namespace WindowFlow {

frmStart* startWindow(Module1& m, UiServices& ui)
{
    auto* start = new frmStart(m, ui);
    QObject::connect(start, &frmStart::gameWanted, start,
                     [&m, &ui] { AppWindows::showModeless(gameWindow(m, ui)); });
    return start;
}

frmMain2* gameWindow(Module1& m, UiServices& ui)
{
    auto* game = new frmMain2(m, ui);
    // The windows beside the game close with it; they come back beside the game that follows
    // the lesson.
    QObject::connect(game, &frmMain2::learningWanted, game, [&m, &ui, game] {
        const Companions open{openTree(game) != nullptr, openGuide(game) != nullptr};
        AppWindows::showModeless(learningThen(m, ui, open));
    });
    QObject::connect(game, &frmMain2::editorWanted, game,
                     [&m, &ui, game] { AppWindows::showModal(new frmView(m, ui, game), game); });
    QObject::connect(game, &frmMain2::listWanted, game,
                     [&m, game] { AppWindows::showModal(new Form1(m, game), game); });
    QObject::connect(game, &frmMain2::treeWanted, game, [&m, &ui, game] { showTree(game, m, ui); });
    QObject::connect(game, &frmMain2::guideWanted, game, [&ui, game] { showGuide(game, ui); });
    QObject::connect(game, &frmMain2::aboutWanted, game,
                     [&m, &ui, game] { showAbout(game, m, ui); });
    QObject::connect(game, &frmMain2::mergeWanted, game,
                     [&m, &ui, game] { MergeWindow::mergeFromFile(m, ui, game); });
    return game;
}

frmAdd* learningWindow(Module1& m, UiServices& ui)
{
    return learningThen(m, ui, {});
}

KnowledgeTreeWindow* treeWindow(Module1& m, UiServices& ui, QWidget* owner)
{
    auto* tree = new KnowledgeTreeWindow(m, ui, owner);
    QObject::connect(tree, &KnowledgeTreeWindow::editorWanted, tree,
                     [&m, &ui, tree](qint16 position) {
                         auto* editor = new frmView(m, ui, tree);
                         editor->showAt(position);
                         // The editor saved the tables as it closed: the tree shows them as
                         // they now are.
                         QObject::connect(editor, &QDialog::finished, tree,
                                          [tree, position] { tree->showKnowledge(position); });
                         AppWindows::showModal(editor, tree);
                     });
    return tree;
}

} // namespace WindowFlow
