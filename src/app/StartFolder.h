// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

class UiServices;

// The folder the game plays in, made sure of before anything else happens there: every failure
// is told in a box that names the folder and the cause, once, and the program then ends.
namespace StartFolder {

// Makes the player's folder where it is missing, seeds it with the knowledge file the game
// comes with (seed) where it has none, never overwriting one, and makes it the working folder.
// For the installed command, which names both.
bool prepare(UiServices& ui, const QByteArray& folder, const QByteArray& seed);
// As prepare, for a start without a window: the text prepare would show, or the empty text.
QString prepareFolder(const QByteArray& folder, const QByteArray& seed);

// Whether the working folder's name can be used: a name that is not valid text in the system's
// character set cannot be written back, so the lock and every save would fail there for a
// false reason ("its folder is no longer there").
bool checkWorkingFolder(UiServices& ui);
// As checkWorkingFolder, for a start without a window: the text it would show, or the empty text.
QString workingFolderFailure();

// Whether a file name in the system's encoding comes back unchanged from the program's text.
bool nameIsText(const QByteArray& name);

} // namespace StartFolder
