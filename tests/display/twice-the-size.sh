#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Askalot developers
# SPDX-License-Identifier: MIT
#
# twice-the-size.sh PREFIX APP_ID SCREENSHOTS: the game at twice the size (QT_SCALE_FACTOR=2)
# under a window manager, on a real X display (lib.sh): the windows and boxes placed as at the
# normal size, the input box twice as wide, and the learning window wholly on the screen.
. "$(dirname "$0")/lib.sh"
display_start
knowledge "${players_knowledge[@]}"
start_openbox
export QT_SCALE_FACTOR=2

open_input_box "at twice the size" wm-start-window-twice-the-size
read -r _ _ edit_width _ <<<"$(frame "$edit")"
[ "$edit_width" -ge 1180 ] || fail "the input box at twice the size is $edit_width pixels wide"
screen_shot wm-edit-question-twice-the-size
wm_keys "$edit" ctrl+a
xdotool type --delay 5 "$long_question"
shot "$edit" wm-edit-question-of-75-characters-twice-the-size
close_input_box
list_placed "at twice the size" "$game" wm-list-window-twice-the-size
help_windows "at twice the size" "$game"
wm_quit "$game"

# The learning window, placed by the desktop, wholly on the screen at twice the size too.
wm_to_the_game "at twice the size"
wm_keys "$game" n n n # not alive, not eaten: "Is it a rock? ", no
learning=$(wait_window '^Add item$')
on_screen "the learning window at twice the size" "$learning"
screen_shot wm-learning-window-twice-the-size
wm_keys "$learning" Escape
wait_exit
say "  twice the size: the windows and boxes over their owners and on the screen ($(elapsed))"
passed
