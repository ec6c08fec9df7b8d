#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Askalot developers
# SPDX-License-Identifier: MIT
#
# editor.sh PREFIX APP_ID SCREENSHOTS: the knowledge editor and the list window on a real X
# display (lib.sh): the list with its objects; then, under a window manager, the editor and its
# input box over their owners with room for the longest question, an edit written on Esc, the
# list window over the game, and all three kept on the screen over a game window in the
# screen's corner.
. "$(dirname "$0")/lib.sh"
display_start
knowledge "${players_knowledge[@]}"

# The list window (F2), with the objects, left with Esc; then the program ends from the menu.
to_the_game
keys "$game" F2
list=$(wait_window '^Display$')
has_icon "$list"
click_element "$list" RadioButton Objects
wait_element "$list" ListItem "A wolf" >/dev/null
shot "$list" list-window
keys "$list" Escape
wait_gone "$list"
quit_from_menu "$game"
say "  the list window ($(elapsed))"

start_openbox
wm_to_the_game

# The editor (F1): a dialog of the game window, over it; Return on the button that has the
# focus presses it; its input box is over it and has room for a whole question; Esc closes
# the input box, and the editor as its close box does, writing the file.
wm_keys "$game" F1
editor=$(wait_window '^Edit the list$')
owned "$editor" "$game"
placed "the editor" "$editor" "$game"
screen_shot wm-editor-over-the-game
wm_keys "$editor" Tab Tab Return # "Go to 'yes' position", from the slider
wm_keys "$editor" alt+e
edit=$(wait_window '^Edit question number 2$' dialog)
owned "$edit" "$editor"
placed "the input box" "$edit" "$editor"
read -r _ _ edit_width _ <<<"$(frame "$edit")"
# A question of 75 letters 'n', as the offscreen tests measure it, takes 570 pixels here.
[ "$edit_width" -ge 590 ] || fail "the input box is $edit_width pixels wide: too narrow"
screen_shot wm-edit-question-over-the-editor
# A question of the longest length, 75 characters, shows whole in the field.
wm_keys "$edit" ctrl+a
xdotool type --delay 5 "$long_question"
shot "$edit" wm-edit-question-of-75-characters
wm_keys "$edit" Escape
wait_gone "$edit"
wm_keys "$editor" alt+e
edit=$(wait_window '^Edit question number 2$' dialog)
wm_keys "$edit" ctrl+a
xdotool type --delay 20 "Is it an animal"
xdotool key Return
wait_gone "$edit"
wm_keys "$editor" Escape
wait_gone "$editor"
wait_file "$folder/objects.lst" "^Is it an animal"$'\r'"\$" "the edit, written by Esc on the editor,"

# The list window (F2): a dialog of the game window, over it, left with Esc.
wm_keys "$game" F2
list=$(wait_window '^Display$')
owned "$list" "$game"
placed "the list window" "$list" "$game"
screen_shot wm-list-window-over-the-game
wm_keys "$list" Escape
wait_gone "$list"
say "  the editor, its input box and the list over their owners, left with Esc ($(elapsed))"

# With the game window in the screen's bottom right corner, what comes up over it stays on the
# screen.
read -r _ _ game_w game_h <<<"$(frame "$game")"
xdotool windowmove "$game" $((area_x + area_w - game_w + 40)) $((area_y + area_h - game_h + 40))
deadline=$((SECONDS + timeout))
while :; do
    read -r gx _ _ _ <<<"$(frame "$game")"
    [ $((gx + game_w)) -lt $((area_x + area_w)) ] || break
    [ $SECONDS -lt $deadline ] || fail "the game window was not moved into the corner"
    sleep "$poll"
done
wm_keys "$game" F1
editor=$(wait_window '^Edit the list$')
placed "the editor over a game window in the corner" "$editor" "$game"
wm_keys "$editor" alt+e
edit=$(wait_window '^Edit question number 1$' dialog)
placed "the input box over an editor in the corner" "$edit" "$editor"
screen_shot wm-edit-question-in-the-corner
close_input_box
list_placed "over a game window in the corner" "$game" wm-list-window-in-the-corner
wm_quit "$game"
say "  over a game window in the corner: the editor, its input box and the list on the screen" \
    "($(elapsed))"
passed
