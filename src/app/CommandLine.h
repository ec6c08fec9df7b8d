// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

// The program's command line: -h/--help and -v/--version, answered in the terminal, and
// --merge FILE, which merges another player's knowledge file without a window; anything else is
// refused. Without arguments the game starts.
namespace CommandLine {

enum class Action {
    Run,     // no arguments: start the game
    Help,    // print the help and end
    Version, // print the version and end
    Refuse,  // print why and end with UsageError
    Merge,   // merge another knowledge file into the player's own, without a window
};

// The exit status of a command line that is refused.
constexpr int UsageError = 2;

struct Request
{
    Action action = Action::Run;
    QString error;     // for Refuse: what is wrong, in one sentence
    QString mergeFile; // for Merge: the file to merge, as given
};

// Reads the arguments that follow the program's name. Needs no application object, so it can
// run before the window system is asked for.
Request read(const QStringList& arguments);

// The texts printed for a request; they need a QCoreApplication (for its translations and, in
// the help, the name it was started by).
QString helpText();
QString versionText();
QString refusalText(const Request& request);

// Prints what request asks for (the help or the version on standard output, a refusal on the
// standard error) and gives the exit status: 0, or UsageError for a refusal.
int answer(const Request& request);

} // namespace CommandLine
