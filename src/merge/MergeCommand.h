// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// askalot --merge FILE: merges FILE into the knowledge file of folder, the one a game started
// there uses, without a window, leaving out every object that needs the player's answer.
namespace MergeCommand {

struct Result
{
    int status = 0; // 0 once merged (or nothing to merge), 1 when nothing was changed for a reason
    QString output; // the lines of the outcome, each ending in a line feed
    QString error;  // why nothing was changed, ending in a line feed
};

// Refuses while a game holds folder's lock, and changes nothing on any error.
Result run(const QString& folder, const QString& file);

} // namespace MergeCommand
