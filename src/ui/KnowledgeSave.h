// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

class QWidget;
class UiServices;
struct Module1;

// The one way a window saves the tables to the knowledge file: after a lesson or its undo, and
// as the editor closes.
namespace KnowledgeSave {

// What the tables hold that the file does not: what a failed save tells the player.
enum class Change {
    Learnt, // a lesson or edits, which stay in the tables when the save fails
    Undone, // a lesson taken back, which the caller puts back when the save fails
};

// Looks first whether the file is still what this run last read or wrote. When another program
// has changed, removed or replaced it, the player is asked whether to write over it; No (and
// Enter) leaves the file as it is and the tables as they are, and the next save asks again. The
// file is looked at once more right before the new one takes its place, and a change found then
// is looked at and asked about again. A failed save is
// told in a box over owner, and so is a new file the disk may not keep after a power cut. True
// once the file holds the tables.
bool saveTables(Module1& m, UiServices& ui, QWidget* owner, Change change = Change::Learnt);

} // namespace KnowledgeSave
