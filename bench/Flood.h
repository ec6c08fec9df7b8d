// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// How the first copy's window answers while callers connect to its socket in a loop and hang
// up at once, from processes of another user (of the user nobody, when run as root; of this
// user otherwise, which costs the first copy more).
struct FloodFigures
{
    double longestKeyWaitMs = 0; // from a key posted to the window to its arrival
    double longestTurnMs = 0;    // between two turns of the event loop
    double callsPerSecond = 0;   // connections the callers made
    bool otherUser = false;
    int extraDescriptors = 0;  // open after the flood, beyond those open before it
    double extraMemoryMiB = 0; // held after the flood, beyond what was held before it
};

// A first copy in folder, with callers processes calling for ms milliseconds (none: the same
// measure without a flood).
FloodFigures measureFlood(const QString& folder, int callers, int ms);

// The same, with callers processes of this user calling in a loop and one more that keeps a
// thousand connections open at once, connecting again as the first copy hangs up on them.
FloodFigures measureOwnFlood(const QString& folder, int callers, int ms);
