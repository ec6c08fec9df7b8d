#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Askalot developers
# SPDX-License-Identifier: MIT
#
# small-screen.sh PREFIX APP_ID SCREENSHOTS: a small screen, 800x600, under a window manager, on
# a real X display (lib.sh): every window and box wholly on it, and Ctrl+Q, the desktop's key
# for quitting, ends the game as Exit does.
. "$(dirname "$0")/lib.sh"
display_start 800x600
knowledge "${players_knowledge[@]}"
start_openbox

open_input_box "on a small screen"
close_input_box
list_placed "on a small screen" "$game"
help_windows "on a small screen" "$game"
wm_keys "$game" ctrl+q
wait_exit

wm_to_the_game "on a small screen"
wm_keys "$game" n n n # not alive, not eaten: "Is it a rock? ", no
learning=$(wait_window '^Add item$')
on_screen "the learning window on a small screen" "$learning"
screen_shot wm-learning-window-on-a-small-screen
wm_keys "$learning" a space b a l l Tab
xdotool type --delay 20 "Is it round"
xdotool key Tab Return
confirm=$(wait_window '^Add - Step 2$' dialog)
placed "the confirmation on a small screen" "$confirm" "$learning"
wm_keys "$confirm" y
wait_gone "$learning"
game=$(wait_window '^Askalot$' normal)
placed "the game window after the lesson on a small screen" "$game"
wm_keys "$game" ctrl+q
wait_exit
say "  a small screen: every window and box wholly on it, Ctrl+Q quits ($(elapsed))"
passed
