// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// Why a file could not be used, in the player's words rather than the system's: each reason is
// a clause that ends with a full stop, to follow "could not be saved: " and the like.
namespace FileReasons {

// What a path is when it is not a plain file: "a folder", "a named pipe (FIFO)"...; empty for
// a plain file. mode is the st_mode of stat().
QString kindOf(unsigned mode);

// Why a file that is there could not be opened or read; error is an errno value.
QString readFailure(int error);

// Why a file could not be written into folder; error is an errno value, 0 when the system gave
// none (a write cut short, say), in which case the folder's disk is asked what it lacks.
QString writeFailure(int error, const QString& folder);

} // namespace FileReasons
