#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Askalot developers
# SPDX-License-Identifier: MIT
#
# lesson.sh PREFIX APP_ID SCREENSHOTS: games and lessons on a real X display (lib.sh), on the
# player's own knowledge file: answers by the mouse and by the keys, a changed answer, a lesson
# saved, a question retyped in the editor, the lesson taken back with Ctrl+Z, an object it knows
# already told, a game answered "not sure"; then, under a window manager, the keys on the
# known-object box, the arrows, held keys, a lesson by the keyboard and a learning window left
# with Esc.
. "$(dirname "$0")/lib.sh"
display_start

# The second start, on the player's own knowledge file: a game and a lesson.
knowledge "Is it alive" "*2" "*4" "Is it an animal" "*3" "a tree" "Does it bark" "a dog" \
    "a cat" "Can you eat it" "bread" "a rock"
to_the_game # no welcome this time: it would come first
expect_setting " 2"

choose "$game" Yes "Is it alive?"    # Yes, by the mouse.
keys "$game" y                       # Is it an animal? Yes, by the Y key.
choose "$game" No "Is it an animal?" # Changing the answer on row 2 to No guesses a tree...
wait_element "$game" RadioButton Yes "Is it a tree? " >/dev/null
choose "$game" Yes "Is it an animal?" # ...and back to Yes asks whether it barks again.
wait_element "$game" RadioButton Yes "Does it bark?" >/dev/null
keys "$game" N # Does it bark? No, with Shift: "Is it a cat? "
wait_element "$game" RadioButton Yes "Is it a cat? " >/dev/null
shot "$game" game-window
keys "$game" n # Not a cat: the learning window takes over.
learning=$(wait_window '^Add item$')
has_icon "$learning"
focus "$learning"
xdotool type --delay 20 "a fox"
xdotool key Tab
xdotool type --delay 20 "Is it wild?"
shot "$learning" learning-window
click_element "$learning" Button Add
confirm=$(wait_window '^Add - Step 2$' dialog)
shot "$confirm" confirmation
keys "$confirm" y
wait_gone "$learning"
game=$(wait_window '^Askalot$' normal)
shot "$game" game-window-after-the-lesson
expect_file "after the lesson" "Is it alive" "*2" "*4" "Is it an animal" "*3" "a tree" \
    "Does it bark" "a dog" "*5" "Can you eat it" "bread" "a rock" "Is it wild" "a fox" "a cat"
say "  second start: a game, a changed answer and a lesson, saved ($(elapsed))"

# The knowledge editor (F1): a step up by its access key, the question there retyped in its
# input box, and closed by its own access key; the file is rewritten with the edit on closing.
keys "$game" F1
editor=$(wait_window '^Edit the list$')
has_icon "$editor"
keys "$editor" alt+u
keys "$editor" alt+e
edit=$(wait_window '^Edit question number 2$' dialog)
shot "$edit" edit-question
keys "$edit" ctrl+a
xdotool type --delay 20 "Is it a living animal"
xdotool key Return
wait_gone "$edit"
shot "$editor" editor
keys "$editor" alt+r
wait_gone "$editor"
expect_file "after the editor" "Is it alive" "*2" "*4" "Is it a living animal" "*3" "a tree" \
    "Does it bark" "a dog" "*5" "Can you eat it" "bread" "a rock" "Is it wild" "a fox" "a cat"

# Ctrl+Z takes the lesson back, asked once: the file is as before the lesson, with the editor's
# edit elsewhere kept.
keys "$game" ctrl+z
undo=$(wait_window '^Undo last lesson$' dialog)
shot "$undo" undo-last-lesson
keys "$undo" y
wait_gone "$undo"
expect_file "after the undo, as before the lesson," "Is it alive" "*2" "*4" \
    "Is it a living animal" "*3" "a tree" "Does it bark" "a dog" "a cat" "Can you eat it" \
    "bread" "a rock"

# A player thinking of a cat who says that it barks, and types the cat after the dog: the game
# tells where it knows it. No goes back to the learning window, where another object is taught.
keys "$game" y y y n # alive, an animal, barks; not "a dog"
learning=$(wait_window '^Add item$')
focus "$learning"
xdotool type --delay 20 "a cat"
xdotool key Tab
xdotool type --delay 20 "Does it purr?"
click_element "$learning" Button Add
known=$(wait_window '^Known object$' dialog)
shot "$known" known-object
keys "$known" n
wait_gone "$known"
click_element "$learning" EditableText "What was the object?"
wait_focus "$learning" EditableText "What was the object?"
xdotool key ctrl+a
xdotool type --delay 20 "a wolf"
xdotool key Tab
click_element "$learning" Button Add
confirm=$(wait_window '^Add - Step 2$' dialog)
keys "$confirm" n
wait_gone "$learning"
game=$(wait_window '^Askalot$' normal)
wait_file "$folder/objects.lst" '^Does it purr'$'\r''$' "the wolf, taught after the known object,"
say "  the lesson taken back, and a known object told ($(elapsed))"

# A player not sure whether a cat barks ("?", typed with Shift on a real keyboard): the game
# takes the side with more objects, and its wrong guess there goes back to the other side, the
# cat, without the learning window.
keys "$game" y y question n n
keys "$game" y
known=$(wait_window '^Narf$' dialog)
keys "$known" Return
wait_gone "$known"
quit_from_menu "$game"
expect_file "after the games" "${players_knowledge[@]}"
say "  a game answered \"not sure\" and tried the other way ($(elapsed))"

# Under the window manager, the keyboard alone.
start_openbox
wm_to_the_game

# Y then Enter, and Y then Space, on the known-object box: the next game begins unanswered.
# The knowledge: alive, a living animal, barks, purrs: a dog; not alive, not eaten: a rock.
narf=$(answer_known "$game" y y y y y)
owned "$narf" "$game"
placed "the known-object box" "$narf" "$game"
screen_shot wm-known-object-over-the-game
wm_keys "$narf" Return
wait_gone "$narf"
shot "$game" wm-game-after-y-then-return
# The arrow keys move between the choices and rows already answered, and change no answer: not
# alive, then, after the arrows, eaten: "Is it bread? ".
narf=$(answer_known "$game" n Right Left Down Up y y)
wm_keys "$narf" Return
wait_gone "$narf"
narf=$(answer_known "$game" n n y)
wm_keys "$narf" space
wait_gone "$narf"
narf=$(answer_known "$game" n n y)
wm_keys "$narf" KP_Enter
wait_gone "$narf"
narf=$(answer_known "$game" n n y)
wm_keys "$narf" Return
wait_gone "$narf"
say "  Y, then Return, Space or Enter on the box: the next game begins unanswered; arrows" \
    "change no answer ($(elapsed))"

# A No held down on a guess: the learning window, placed by the desktop, comes up on the screen,
# and the held key types nothing into it. Enter in a text box does not press "Add"; on "Add" it
# does, and a Y held down on the confirmation does not answer the new game.
wm_keys "$game" n y # not alive, eaten: "Is it bread? "
hold "$game" n
learning=$(wait_window '^Add item$')
on_screen "the learning window" "$learning"
wm_keys "$learning" a space b u n Tab
xdotool type --delay 20 "Is it round"
# Return in the question's box, then Tab: once the keyboard is on "Add", the Return has been
# seen, and it brought no box.
xdotool key Return Tab
wait_focus "$learning" Button Add
no_window '^Add - Step 2$'
screen_shot wm-learning-window
xdotool key Return
confirm=$(wait_window '^Add - Step 2$' dialog)
owned "$confirm" "$learning"
placed "the confirmation" "$confirm" "$learning"
screen_shot wm-confirmation-over-the-learning-window
hold "$confirm" y
wait_gone "$learning"
game=$(wait_window '^Askalot$' normal)
placed "the game window after the lesson" "$game"
wait_file "$folder/objects.lst" "^Is it round"$'\r'"\$" "the lesson's question, as typed,"
wait_file "$folder/objects.lst" "^a bun"$'\r'"\$" "the lesson's object, as typed,"
narf=$(answer_known "$game" n n y)
wm_keys "$narf" Return
wait_gone "$narf"
say "  held keys, Enter and the lesson by the keyboard, nothing answered twice ($(elapsed))"

# A guess answered No, and the learning window left with Esc: the program ends, nothing saved.
saved=$(od -c "$folder/objects.lst")
wm_keys "$game" n n n # not alive, not eaten: "Is it a rock? ", no
learning=$(wait_window '^Add item$')
wm_keys "$learning" Escape
wait_exit
[ "$(od -c "$folder/objects.lst")" = "$saved" ] || fail "Esc on the learning window changed objects.lst"
passed
