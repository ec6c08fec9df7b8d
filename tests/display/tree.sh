#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Askalot developers
# SPDX-License-Identifier: MIT
#
# tree.sh PREFIX APP_ID SCREENSHOTS: the knowledge tree on a real X display (lib.sh): an object
# found by part of its name and its question opened in the editor from the outline, and the
# picture saved through the file dialog; then, under a window manager, the tree window beside the
# game, and the tree as a map on the knowledge that ships: it opens readable at the game's
# position, a far search hit and every fold come whole into view, and the saved pictures are
# readable.
. "$(dirname "$0")/lib.sh"
display_start
knowledge "${players_knowledge[@]}"

# The knowledge tree (F3): the whole tree, an object found by part of its name and its question
# opened in the editor from the outline, and the picture saved through the file dialog.
to_the_game
keys "$game" F3
tree=$(wait_window '^Knowledge tree$')
has_icon "$tree"
shot "$tree" tree-window
keys "$tree" ctrl+f
xdotool type --delay 20 "wolf"
xdotool key --delay 30 Return Tab Return
editor=$(wait_window '^Edit the list$')
keys "$editor" alt+r
wait_gone "$editor"
keys "$tree" ctrl+s
save=$(wait_window '^Save picture$' dialog)
keys "$save" ctrl+a
xdotool type --delay 20 "$work/tree.svg"
xdotool key Return
wait_gone "$save"
wait_file "$work/tree.svg" 'A wolf' "the picture of the tree" # written once the dialog has gone
shot "$tree" tree-window-found
keys "$tree" Escape
wait_gone "$tree"
quit_from_menu "$game"
say "  the knowledge tree, found, edited and saved ($(elapsed))"

# The knowledge tree (F3) under the window manager: a window of the game window's, beside it and
# on the screen, left with Esc.
start_openbox
wm_to_the_game
wm_keys "$game" F3
tree=$(wait_window '^Knowledge tree$')
owned "$tree" "$game"
on_screen "the tree window" "$tree"
screen_shot wm-tree-window-over-the-game
wm_keys "$tree" Escape
wait_gone "$tree"
wm_quit "$game"

# selection TREE: "x y width height" of the picture's selected box, and "x y width height
# text-height" of the view it is shown in, on two lines, as the program places them.
selection() {
    probe
    element "$1" Viewport "Picture of the tree" ||
        fail "the tree window has no picture: $(cut -f2,8 "$work/widgets" | tr '\n' ' ')"
    element "$1" Selection "Picture of the tree" || echo none
}
# whole_in_view WHAT TREE: the selected box stands whole in the picture, its text at least the
# desktop's 9-point text of 12 pixels high.
whole_in_view() {
    local found view box vx vy vw vh text bx by bw bh
    found=$(selection "$2")
    { read -r view && read -r box; } <<<"$found"
    read -r vx vy vw vh _ <<<"$view"
    [ "$box" != none ] || fail "$1: no selected box in the picture"
    read -r bx by bw bh _ <<<"$box"
    [ "$bx" -ge "$vx" ] && [ "$by" -ge "$vy" ] && [ $((bx + bw)) -le $((vx + vw)) ] &&
        [ $((by + bh)) -le $((vy + vh)) ] ||
        fail "$1: the selected box (${bw}x$bh+$bx+$by) is cut off at the edge of the picture" \
            "(${vw}x$vh+$vx+$vy)"
    text=$(awk -F'\t' '$2 == "Viewport" { print int($9); exit }' "$work/widgets")
    [ "$text" -ge 12 ] || fail "$1: the texts stand $text pixels high, smaller than the normal size"
}
# picture_part TREE SHOT OUT: the picture's view, as the program places it, cut from the
# window's screenshot, to compare.
picture_part() {
    local wx wy vx vy vw vh
    read -r wx wy _ <<<"$(awk -F'\t' -v win="$1" '$1 == win { print $3, $4; exit }' "$work/widgets")"
    read -r vx vy vw vh _ <<<"$(element "$1" Viewport "Picture of the tree")"
    convert "$shots/$2.png" -crop "${vw}x$vh+$((vx - wx))+$((vy - wy))" +repage "$3"
}
# wait_selection TREE REGEX: until the picture's selection is described as REGEX matches.
wait_selection() {
    local deadline=$((SECONDS + timeout))
    until probe && awk -F'\t' -v win="$1" -v pattern="$2" '
        $1 == win && $2 == "Selection" && $9 ~ pattern { found = 1 } END { exit !found }' \
        "$work/widgets"; do
        [ $SECONDS -lt $deadline ] ||
            fail "the picture's selection did not come to \"$2\" within $timeout s"
        sleep "$poll"
    done
}
# wait_outline TREE STATE: until the outline's selected row is in STATE (expanded or collapsed).
wait_outline() {
    local deadline=$((SECONDS + timeout))
    until probe && awk -F'\t' -v win="$1" -v state="$2" '
        $1 == win && $2 == "TreeItem" && ("," $7 ",") ~ ",selected," &&
        ("," $7 ",") ~ ("," state ",") { found = 1 } END { exit !found }' "$work/widgets"; do
        [ $SECONDS -lt $deadline ] || fail "the outline's selected row was not $2 within $timeout s"
        sleep "$poll"
    done
}
# save_picture TREE FILE FOLDED PATH: Ctrl+S, the file named in the one box with its two
# choices, each kept (y) or cleared (n), and the file there.
save_picture() {
    local box
    wm_keys "$1" ctrl+s
    box=$(wait_window '^Save picture$' dialog)
    wm_keys "$box" ctrl+a
    xdotool type --delay 10 "$2"
    # An access key clicks its check box once the press has shown, 100 ms later.
    [ "$3" = y ] || { xdotool key --delay 30 alt+f && sleep 0.3; }
    [ "$4" = y ] || { xdotool key --delay 30 alt+w && sleep 0.3; }
    xdotool key Return
    wait_gone "$box"
    wait_file "$2" "" "the picture of the tree"
}

# The tree as a map, on the knowledge that ships.
cp "$prefix/share/askalot/objects.lst" "$folder/objects.lst"
wm_to_the_game "on the shipped knowledge"
wm_keys "$game" y n y n y # five questions into the shipped tree
wm_keys "$game" F3
tree=$(wait_window '^Knowledge tree$')
on_screen "the tree window on the shipped knowledge" "$tree"
wm_keys "$tree"
shot "$tree" wm-tree-opens-at-the-game
whole_in_view "at opening, the game's position" "$tree"
# Beside the game the window is narrow, narrower than a long question's box: the player makes
# it as large as a map wants, and the view follows.
xdotool windowmove "$tree" 96 60 windowsize "$tree" 1088 870
deadline=$((SECONDS + timeout))
until probe && [ "$(awk -F'\t' '$2 == "Viewport" { print $5; exit }' "$work/widgets")" -ge 700 ]; do
    [ $SECONDS -lt $deadline ] || fail "the tree window did not grow to 1088x870"
    sleep "$poll"
done
# A hit far from the start: the third of three, an object thirteen questions down.
wm_keys "$tree" ctrl+f
xdotool type --delay 20 "valley"
xdotool key --delay 30 Return Return Return
wait_element "$tree" StaticText "3 of 3 found" >/dev/null
shot "$tree" wm-tree-search-hit-far-away
whole_in_view "a search hit far from the start" "$tree"
# Folding and unfolding from the keyboard in the outline: Left to the hit's question, Left
# folds it, Right unfolds it as it was: nothing in the picture moved.
xdotool key Tab Left
wait_selection "$tree" '^[0-9]+\. ' # a question, numbered
shot "$tree" wm-tree-question-of-the-hit
whole_in_view "the question above the hit" "$tree"
picture_part "$tree" wm-tree-question-of-the-hit "$work/before.png"
xdotool key Left
wait_outline "$tree" collapsed
shot "$tree" wm-tree-question-folded
whole_in_view "the folded question" "$tree"
picture_part "$tree" wm-tree-question-folded "$work/folded.png"
xdotool key Right
wait_outline "$tree" expanded
shot "$tree" wm-tree-question-unfolded
whole_in_view "the unfolded question" "$tree"
picture_part "$tree" wm-tree-question-unfolded "$work/after.png"
[ "$(compare -metric AE "$work/before.png" "$work/folded.png" null: 2>&1 || true)" != 0 ] ||
    fail "Left on an unfolded question did not fold it in the picture"
[ "$(compare -metric AE "$work/before.png" "$work/after.png" null: 2>&1 || true)" = 0 ] ||
    fail "Right on the folded question did not unfold it as it was, where it was"
# The whole tree as a PNG with the game's way, texts at the normal size; as folded as an SVG,
# in the window's own family of fonts.
save_picture "$tree" "$work/tree-whole.png" n y
read -r png_w png_h <<<"$(identify -format '%w %h' "$work/tree-whole.png")"
[ "$png_w" -ge 3500 ] && [ "$png_h" -ge 7000 ] ||
    fail "the whole shipped tree as a PNG is only $png_w x $png_h pixels: its texts are too small"
save_picture "$tree" "$work/tree-folded.svg" y n
family=$(sed -n 's/.*font-family="\([^"]*\)".*/\1/p' "$work/tree-folded.svg" | sort -u)
[ -n "$family" ] && [ "$(wc -l <<<"$family")" -eq 1 ] ||
    fail "the SVG should name one family of fonts, not: $family"
fc-list : family | tr ',' '\n' | grep -qxF "$family" ||
    fail "the SVG asks for the font \"$family\", which this desktop does not have"
grep -q '>valley<\|>A valley<' "$work/tree-folded.svg" ||
    fail "the SVG as folded does not hold the search hit's text as text"
wm_keys "$tree" Escape
wait_gone "$tree"
wm_quit "$game"
say "  the knowledge tree on the shipped knowledge: readable at opening, far hits and folds" \
    "whole in view, a ${png_w}x$png_h PNG and an SVG in \"$family\" ($(elapsed))"
passed
