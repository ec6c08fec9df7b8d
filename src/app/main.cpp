// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "app/CommandLine.h"
#include "app/frmStart.h"
#include "app/Installation.h"
#include "app/ProgramSetUp.h"
#include "app/SingleCopy.h"
#include "app/StartFolder.h"
#include "app/WindowFlow.h"
#include "kb/Module1.h"
#include "merge/MergeCommand.h"
#include "ui/QtUiServices.h"
#include "ui/WidgetProbe.h"

#include <QApplication>
#include <QDir>
#include <QLocale>

#include <cstdio>
#include <memory>

int main(int argc, char* argv[])
{
    // The command line is read before the window system is asked for: --help and --version
    // answer in a terminal without a display, and touch nothing of the player's; --merge
    // merges a file into the knowledge file of the player's folder (the working folder, unless the
    // installed command names one), without a display either.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    if (CommandLine::read(arguments).action != CommandLine::Action::Run) {
        QCoreApplication terminal(argc, argv);
        Installation::loadTranslations(terminal, QLocale());
        // Read again now that the translations are loaded, so that a refusal is in the
        // player's language.
        const auto request = CommandLine::read(arguments);
        if (request.action == CommandLine::Action::Merge) {
            // The installed command names the player's folder and its seed as for a game; with
            // no window to tell a failure in, it goes to the terminal.
            const QByteArray playerFolder = qgetenv("ASKALOT_PLAYER_FOLDER");
            const QByteArray seed = qgetenv("ASKALOT_SEED_FILE");
            QString failure =
                playerFolder.isEmpty() ? QString() : StartFolder::prepareFolder(playerFolder, seed);
            if (failure.isEmpty())
                failure = StartFolder::workingFolderFailure();
            if (!failure.isEmpty()) {
                failure.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
                std::fputs((failure + u'\n').toLocal8Bit().constData(), stderr);
                return 1;
            }
            const auto merged = MergeCommand::run(QDir::currentPath(), request.mergeFile);
            std::fputs(merged.output.toLocal8Bit().constData(), stdout);
            std::fputs(merged.error.toLocal8Bit().constData(), stderr);
            return merged.status;
        }
        return CommandLine::answer(request);
    }

    // The desktop's token for this start, taken before the window system can use it up: a
    // later copy passes it on, so that the first may come forward.
    const QByteArray activationToken = SingleCopy::activationToken();
    QApplication app(argc, argv);
    ProgramSetUp::setUpApplication();

    auto module = std::make_unique<Module1>();
    QtUiServices ui;
    // The installed command names the player's folder and the knowledge file to seed it with;
    // whatever goes wrong there, or with the folder's name, is told here, in a box.
    const QByteArray playerFolder = qgetenv("ASKALOT_PLAYER_FOLDER");
    const QByteArray seed = qgetenv("ASKALOT_SEED_FILE");
    qunsetenv("ASKALOT_PLAYER_FOLDER");
    qunsetenv("ASKALOT_SEED_FILE");
    if (!playerFolder.isEmpty() && !StartFolder::prepare(ui, playerFolder, seed))
        return 1;
    if (!StartFolder::checkWorkingFolder(ui))
        return 1;
    // One copy for each knowledge folder, held until the program ends; a later copy ends here,
    // before it counts a start or opens any file.
    SingleCopy copy(QDir::currentPath());
    copy.setActivationToken(activationToken);
    // A logout or a closed terminal ends the game without leaving the lock behind, from the
    // moment the lock is taken.
    copy.endCleanlyOnSignals();
    if (const auto claim = copy.claim(ui); claim != SingleCopy::Claim::First)
        return claim == SingleCopy::Claim::Raised ? 0 : 1;
    // Only for the real-display tests, when they ask for it.
    const auto probe = WidgetProbe::fromEnvironment();
    auto* start = WindowFlow::startWindow(*module, ui);
    start->show();
    return QApplication::exec();
}
