// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

// The rows of the benchmark's table, in the order askalot_bench prints them (it refuses to print
// a table whose rows are not these). The developer documentation quotes the table, and its test
// checks the quote has these rows, whatever its figures.
inline constexpr std::string_view BenchmarkRows[] = {
    "load 1000 positions (floor: read, split, decode) [3x]",
    "  (floor: QFile read of the bytes alone)",
    "save 1000 positions (floor: QFile write) [3x]",
    "  (floor: the same write, fsyncs and rename) [3x]",
    "  of it: turning the tables into bytes",
    "refuse a 25 MB file of one line [< 1 frame]",
    "refuse a 200 MB file of one line [< 1 frame]",
    "reply at reply 200, engine [< 1 frame]",
    "not sure at the root of 1000, engine [< 1 frame]",
    "200-reply game, ladder window",
    "  one reply of it, with repaint [< 1 frame]",
    "open start window [< 1 frame]",
    "open game window [< 1 frame]",
    "open learning window [< 1 frame]",
    "open editor [< 1 frame]",
    "open list, 1000 questions [< 1 frame]",
    "open knowledge tree, 1000 balanced [< 1 frame]",
    "open knowledge tree, 1000 in a chain [< 1 frame]",
    "tree: search keystroke, balanced [< 1 frame]",
    "tree: search keystroke, chain [< 1 frame]",
    "tree: unfold or fold all, balanced [< 1 frame]",
    "tree: unfold or fold all, chain [< 1 frame]",
    "tree: zoom step, balanced [< 1 frame]",
    "tree: zoom step, chain [< 1 frame]",
    "editor: slider to 1000 of 1000 [< 1 frame]",
    "editor: up/down one position at 1000 [< 1 frame]",
    "list: 1000 questions (floor: bare list) [2x]",
    "  (floor: sorted alike, in one go) [2x]",
    "  (floor: sorted texts alone, in one go)",
    "list: 2000 objects (floor: bare list) [2x]",
    "  (floor: sorted alike, in one go) [2x]",
    "  (floor: sorted texts alone, in one go)",
    "start-up to start window (floor: bare Qt) [1.2x]",
    "start-up to first question (floor: bare Qt)",
    "  (floor: two windows, a menu bar, 22 rows)",
    "  (floor: the same, the start counted, file read) [1.2x]",
    "peak memory after play (floor: bare Qt)",
    "  (floor: two windows, a menu bar, 22 rows)",
    "  (floor: the same, a sorted list, an editor) [1.2x]",
    "4 other users' callers in a loop: key [< 1 frame]",
    "  longest turn of the event loop [< 1 frame]",
    "  without them: key reaches window [< 1 frame]",
    "  calls the callers made, thousands a second",
    "3 own callers in a loop, 1000 held: key [< 1 frame]",
    "  longest turn of the event loop [< 1 frame]",
    "  calls the callers made, thousands a second",
    "  descriptors left open after them",
    "  memory kept after them",
};
