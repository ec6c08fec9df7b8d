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
#include "tree/KnowledgeTreeWindow.h"
#include "ui/AppWindows.h"
#include "ui/GuideWindow.h"
#include "ui/UiServices.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// The guide in a window of the program's own, over the game window, so that it shows on every
// desktop and offline; a box says so when it is not installed.
void showGuide(QWidget* game, UiServices& ui)
{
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
    AppWindows::showModal(GuideWindow::create(guide, ui, game), game);
}

void showAbout(QWidget* game, Module1& m, UiServices& ui)
{
    ui.messageBox(game, About::aboutText(About::knowledgeFigures(m), About::knowledgeFilePath()),
                  UiServices::Buttons::Ok, UiServices::Icon::Information, About::aboutTitle());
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
    QObject::connect(game, &frmMain2::learningWanted, game,
                     [&m, &ui] { AppWindows::showModeless(learningWindow(m, ui)); });
    QObject::connect(game, &frmMain2::editorWanted, game,
                     [&m, &ui, game] { AppWindows::showModal(new frmView(m, ui, game), game); });
    QObject::connect(game, &frmMain2::listWanted, game,
                     [&m, game] { AppWindows::showModal(new Form1(m, game), game); });
    QObject::connect(game, &frmMain2::treeWanted, game,
                     [&m, &ui, game] { AppWindows::showModal(treeWindow(m, ui, game), game); });
    QObject::connect(game, &frmMain2::guideWanted, game, [&ui, game] { showGuide(game, ui); });
    QObject::connect(game, &frmMain2::aboutWanted, game,
                     [&m, &ui, game] { showAbout(game, m, ui); });
    return game;
}

frmAdd* learningWindow(Module1& m, UiServices& ui)
{
    auto* learning = new frmAdd(m, ui);
    QObject::connect(learning, &frmAdd::gameWanted, learning,
                     [&m, &ui] { AppWindows::showModeless(gameWindow(m, ui)); });
    return learning;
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
