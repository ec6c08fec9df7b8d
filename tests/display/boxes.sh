#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Askalot developers
# SPDX-License-Identifier: MIT
#
# boxes.sh PREFIX APP_ID SCREENSHOTS: the Help menu's windows and the boxes over the game on a
# real X display (lib.sh): the player's guide in a window of the program's own, searched and
# left with Esc, and the About box; then, under a window manager, the known-object box and the
# About box over the game window, the tree window and the guide beside it, all wholly on the
# screen.
. "$(dirname "$0")/lib.sh"
display_start
knowledge "${players_knowledge[@]}"

# Help: the player's guide, installed beside the program, in a window of the program's own: the
# desktop's viewer is not asked; Esc closes it.
to_the_game
keys "$game" alt+h
menu=$(wait_menu)
shot "$menu" help-menu
xdotool key g
guide_window=$(wait_window "^Player's guide\$" dialog)
shot "$guide_window" guide-window
keys "$guide_window" ctrl+f
xdotool type --delay 20 "knowledge editor"
shot "$guide_window" guide-window-find
keys "$guide_window" Escape
# The first Esc clears the find bar; the second closes the guide.
keys "$guide_window" Escape
wait_gone "$guide_window"
[ ! -s "$work/opened" ] || fail "the guide went to the desktop's viewer: $(cat "$work/opened")"
# The About box, over the game window.
keys "$game" alt+h
wait_menu >/dev/null
xdotool key a
about=$(wait_window '^About Askalot$' dialog)
shot "$about" about
keys "$about" Return
wait_gone "$about"
quit_from_menu "$game"
say "  the guide and the About box ($(elapsed))"

# Under the window manager: the known-object box (alive, a living animal, barks, purrs: a dog),
# then the tree, the guide and the About box, over the game.
start_openbox
wm_to_the_game
narf=$(answer_known "$game" y y y y y)
owned "$narf" "$game"
placed "the known-object box" "$narf" "$game"
screen_shot wm-known-object-over-the-game
wm_keys "$narf" Return
wait_gone "$narf"
help_windows "over the game" "$game"
wm_quit "$game"
say "  the known-object box, the tree, the guide and the About box over the game ($(elapsed))"
passed
