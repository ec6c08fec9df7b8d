#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Askalot developers
# SPDX-License-Identifier: MIT
#
# start.sh PREFIX APP_ID SCREENSHOTS: the first start on a real X display (lib.sh): the player's
# folder is seeded, the welcome asks to read the README, the start counter is kept, the windows
# carry the program's icon and the desktop entry's window class, and the game ends from the
# menu; then, under a window manager, the start window, the introduction and the game window
# each placed where they belong.
. "$(dirname "$0")/lib.sh"
display_start

# The first start: the player's folder is seeded, the welcome asks to read the README.
start_program
start=$(wait_window '^Askalot - ')
has_icon "$start"
shot "$start" start-window
click_element "$start" Button START
welcome=$(wait_window '^Welcome$' dialog)
has_icon "$welcome"
shot "$welcome" welcome
keys "$welcome" Return
wait_gone "$welcome"
intro=$(wait_window '^Askalot$' dialog)
shot "$intro" introduction
keys "$intro" Return
wait_gone "$intro"
game=$(wait_window '^Askalot$' normal)
has_icon "$game"
shot "$game" game-window-first-start
cmp -s "$folder/objects.lst" "$prefix/share/askalot/objects.lst" ||
    fail "the player's folder was not seeded with the shipped knowledge file"
expect_setting " 1"

# The window class, which the desktop entry's StartupWMClass names so that a dock groups the
# game's windows under the entry.
startup_class=$(sed -n '/^\[Desktop Entry\]/,/^\[/{s/^StartupWMClass=//p}' "$desktop" | head -n1)
window_class=$(xprop -id "$game" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\([^"]*\)"$/\1/p')
[ -n "$startup_class" ] && [ "$window_class" = "$startup_class" ] ||
    fail "the window class \"$window_class\" is not the desktop entry's \"$startup_class\""

# The menu by its access key, and Exit by its own.
keys "$game" alt+m
menu=$(wait_menu)
shot "$menu" game-menu
xdotool key x
wait_exit
say "  first start: seeded, welcomed, the window class, ended from the menu ($(elapsed))"

# Under the window manager: START and the introduction with Return, each placed; the
# introduction belongs to the start window.
start_openbox
start_program
start=$(wait_window '^Askalot - ')
placed "the start window" "$start"
screen_shot wm-start-window # its title whole in the title bar
wm_keys "$start" Return
intro=$(wait_window '^Askalot$' dialog)
owned "$intro" "$start"
placed "the introduction" "$intro" "$start"
wm_keys "$intro" Return
game=$(wait_window '^Askalot$' normal)
placed "the game window" "$game"
shot "$game" wm-game-window
expect_setting " 2"
wm_quit "$game"
say "  under the window manager: the start window, the introduction and the game placed" \
    "($(elapsed))"
passed
