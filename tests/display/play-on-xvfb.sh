#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Askalot developers
# SPDX-License-Identifier: MIT
#
# play-on-xvfb.sh PREFIX APP_ID SCREENSHOTS: plays the program installed in PREFIX on a real X
# display.
#
# A virtual X server (Xvfb) runs the installed game with Qt's xcb platform, started the way a
# desktop starts it: by the Exec line of its installed desktop entry. Real key presses and mouse
# clicks (xdotool) play two starts: the first one seeds the player's folder, greets and ends
# from the menu; the second one plays a game on the player's own knowledge file, changes an
# earlier answer, teaches the game an object, opens the player's guide and the About box from the
# Help menu, retypes a question in the editor, takes the lesson back with Ctrl+Z, is told of an
# object it knows already and opens the list window. On the way objects.lst and the start
# counter in the settings are checked, and a
# screenshot of every window is saved in SCREENSHOTS.
#
# Exit status 77 (a skip) when Xvfb is not installed. When it is installed but cannot start, the
# test fails, unless ASKALOT_ALLOW_SKIPS is set: a machine that has Xvfb can run the test, and a
# run that quietly lost it should be noticed.
set -euo pipefail

prefix=$(cd "$1" && pwd)
app_id=$2
shots=$3
timeout=20 # seconds for any one window to come or go

say() { printf '%s\n' "$*"; }
fail() {
    say "FAILED: $*" >&2
    if [ -n "${DISPLAY:-}" ]; then
        say "Windows on the display:" >&2
        for w in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
            say "  $w \"$(xdotool getwindowname "$w" 2>/dev/null)\"" >&2
        done
        import -silent -window root "$shots/failure.png" 2>/dev/null &&
            say "The screen at the failure: $shots/failure.png" >&2
    fi
    [ -f "${work:-}/program.log" ] && sed 's/^/  program: /' "$work/program.log" >&2
    exit 1
}

if ! command -v Xvfb >/dev/null 2>&1; then
    say "SKIPPED: Xvfb is not installed (Debian package xvfb; ./test.sh installs it)."
    exit 77
fi
for tool in xdotool:xdotool import:imagemagick xprop:x11-utils; do
    command -v "${tool%%:*}" >/dev/null 2>&1 ||
        fail "${tool%%:*} is missing: install the Debian package ${tool#*:} (./test.sh does)"
done

work=$(mktemp -d "${TMPDIR:-/tmp}/askalot-display.XXXXXX")
started=()
cleanup() {
    local pid
    for pid in "${started[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${started[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

# The X server picks a free display itself and writes its number once it accepts clients. It
# must not reset when its last client leaves: the game ends more than once here, and a client
# that connects while the server resets (openbox, after the first game) is turned away.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp -noreset 3>"$work/display" \
    >"$work/xvfb.log" 2>&1 &
xvfb=$!
started+=("$xvfb")
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfb" 2>/dev/null || break
    sleep 0.1
done
if [ ! -s "$work/display" ]; then
    sed 's/^/  /' "$work/xvfb.log" >&2
    if [ "${ASKALOT_ALLOW_SKIPS:-0}" != 0 ]; then
        say "SKIPPED: Xvfb is installed but cannot start here (see above)."
        exit 77
    fi
    fail "Xvfb is installed but cannot start here (see above); set ASKALOT_ALLOW_SKIPS=1 to skip"
fi
export DISPLAY=":$(head -n1 "$work/display")"
mkdir -p "$shots"
rm -f "$shots"/*.png

# A player of our own: home, settings, data and runtime folders in the work folder.
export HOME=$work/home
export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share
export XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 LANG=C.UTF-8
unset WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS SESSION_MANAGER QT_SCALE_FACTOR QT_FONT_DPI \
    QT_STYLE_OVERRIDE QT_QPA_PLATFORMTHEME ASKALOT_PROGRAM ASKALOT_SEED ASKALOT_HOME \
    ASKALOT_DATA_DIR || true
# The desktop's viewer, as Qt finds it: xdg-open, here one that tells what it was given.
mkdir -p "$work/bin"
printf '#!/bin/sh\nprintf "%%s\\n" "$*" >>"%s/opened"\n' "$work" >"$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"
export PATH=$work/bin:$PATH
folder=$XDG_DATA_HOME/askalot
settings=$XDG_CONFIG_HOME/Askalot/Askalot.ini

# The command of the installed desktop entry.
desktop=$prefix/share/applications/$app_id.desktop
[ -f "$desktop" ] || fail "no desktop entry at $desktop"
exec_line=$(sed -n '/^\[Desktop Entry\]/,/^\[/{s/^Exec=//p}' "$desktop" | head -n1)
exec_line=${exec_line#\"}
exec_line=${exec_line%\"}
[ -x "$exec_line" ] || fail "the desktop entry's Exec is not a program: $exec_line"

twips() { echo $((($1 * 96 + 720) / 1440)); } # as the program converts at 96 dpi
t0=$(date +%s%N)
elapsed() { echo "$((($(date +%s%N) - t0) / 1000000)) ms"; }

program=
start_program() {
    "$exec_line" >>"$work/program.log" 2>&1 &
    program=$!
    started+=("$program")
}

# window_type WINDOW: normal, dialog or menu, from the window's type hints.
window_type() {
    local type
    type=$(xprop -id "$1" _NET_WM_WINDOW_TYPE 2>/dev/null) || true
    case $type in
    *DIALOG*) echo dialog ;;
    *MENU*) echo menu ;;
    *) echo normal ;;
    esac
}

# wait_window TITLE-REGEX [TYPE]: the id of the shown window whose title matches, once it is up.
wait_window() {
    local pattern=$1 type=${2:-} deadline=$((SECONDS + timeout)) w
    while [ $SECONDS -lt $deadline ]; do
        kill -0 "$program" 2>/dev/null || fail "the program ended while waiting for \"$pattern\""
        for w in $(xdotool search --onlyvisible --name "$pattern" 2>/dev/null); do
            if [ -z "$type" ] || [ "$(window_type "$w")" = "$type" ]; then
                echo "$w"
                return 0
            fi
        done
        sleep 0.05
    done
    fail "no window \"$pattern\" ${type:+($type) }came within $timeout s"
}

# wait_menu: the id of the program's shown popup menu. Qt marks a menu's window as one only the
# first time it is shown; every time, it is a window the window manager is not asked about.
wait_menu() {
    local deadline=$((SECONDS + timeout)) w
    while [ $SECONDS -lt $deadline ]; do
        for w in $(xdotool search --onlyvisible --pid "$program" '' 2>/dev/null); do
            if [ "$(window_type "$w")" = menu ] ||
                xwininfo -id "$w" 2>/dev/null | grep -q 'Override Redirect State: yes'; then
                echo "$w"
                return 0
            fi
        done
        sleep 0.05
    done
    fail "the menu did not open within $timeout s"
}

# wait_gone WINDOW: until the window is no longer shown.
wait_gone() {
    local deadline=$((SECONDS + timeout))
    while [ $SECONDS -lt $deadline ]; do
        xdotool search --onlyvisible --name '' 2>/dev/null | grep -qx "$1" || return 0
        sleep 0.05
    done
    fail "window $1 \"$(xdotool getwindowname "$1")\" did not close within $timeout s"
}

# wait_exit: until the program has ended, with success.
wait_exit() {
    local deadline=$((SECONDS + timeout)) status=0
    while kill -0 "$program" 2>/dev/null; do
        [ $SECONDS -lt $deadline ] || fail "the program did not end within $timeout s"
        sleep 0.05
    done
    wait "$program" || status=$?
    [ "$status" -eq 0 ] || fail "the program ended with status $status"
}

# shot WINDOW NAME: a screenshot once the window has settled (two equal captures in a row).
shot() {
    local previous=$work/previous.ppm current=$work/current.ppm
    import -silent -window "$1" "$previous"
    for _ in $(seq 50); do
        sleep 0.1
        import -silent -window "$1" "$current"
        cmp -s "$previous" "$current" && break
        mv "$current" "$previous"
    done
    convert "$current" "$shots/$2.png"
    say "  screenshot $2.png ($(elapsed))"
}

# has_icon WINDOW: the window carries the program's icon for the title bar and task bar. Qt may
# set the property a moment after the window is shown, so it is given the time of a wait.
has_icon() {
    local deadline=$((SECONDS + timeout))
    while [ $SECONDS -lt $deadline ]; do
        xprop -id "$1" _NET_WM_ICON 2>/dev/null | grep -q 'Icon (16 x 16)' && return 0
        sleep 0.05
    done
    fail "window $1 \"$(xdotool getwindowname "$1")\" has no icon"
}

# There is no window manager to give a window the focus when it comes up or is clicked, so the
# player's hand does: the pointer goes over the window and the window takes the focus, as a
# window manager's click would give it.
point_at() { xdotool mousemove --window "$1" "$2" "$3"; }
focus() {
    point_at "$1" 2 2
    xdotool windowfocus --sync "$1"
}
keys() {
    focus "$1"
    shift
    xdotool key --delay 30 "$@"
}
click() {
    point_at "$1" "$2" "$3"
    xdotool click 1
}

expect_setting() {
    grep -qxF "Data=\"$1\"" "$settings" 2>/dev/null ||
        fail "the start counter should read \"$1\"; $settings holds: $(cat "$settings" 2>/dev/null)"
}

say "Playing the installed game on display $DISPLAY: $exec_line"

# --- The first start: the player's folder is seeded, the welcome asks to read the README. ---
start_program
start=$(wait_window '^Askalot - ')
has_icon "$start"
shot "$start" start-window
click "$start" "$(twips $((1440 + 2265 / 2)))" "$(twips $((2340 + 735 / 2)))"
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
# The menu by its access key, and Exit by its own.
keys "$game" alt+m
menu=$(wait_menu)
shot "$menu" game-menu
xdotool key x
wait_exit
say "  first start: seeded, welcomed, ended from the menu ($(elapsed))"

# --- The second start, on the player's own knowledge file: a game and a lesson. ---
printf '%s\r\n' "Is it alive" "*2" "*4" "Is it an animal" "*3" "a tree" "Does it bark" \
    "a dog" "a cat" "Can you eat it" "bread" "a rock" >"$folder/objects.lst"
start_program
start=$(wait_window '^Askalot - ')
click "$start" "$(twips $((1440 + 2265 / 2)))" "$(twips $((2340 + 735 / 2)))"
intro=$(wait_window '^Askalot$' dialog) # no welcome this time: it would come first
keys "$intro" Return
wait_gone "$intro"
game=$(wait_window '^Askalot$' normal)
expect_setting " 2"

# Rows are placed in twips below the menu bar; a click at the middle of a row's choice.
menu_bar=$(($(xdotool getwindowgeometry "$game" | sed -n 's/.*Geometry: [0-9]*x//p') - $(twips 6135)))
row_y() { echo $((menu_bar + $(twips $((180 + 270 * ($1 - 1)))) + $(twips 195) / 2)); }
yes_x=$(twips $((90 + 200)))
no_x=$(twips $((90 + 630 + 200)))

click "$game" "$yes_x" "$(row_y 1)" # Is it alive? Yes, by the mouse.
keys "$game" y                      # Is it an animal? Yes, by the Y key.
click "$game" "$no_x" "$(row_y 2)"  # Changing the answer on row 2 to No guesses a tree...
click "$game" "$yes_x" "$(row_y 2)" # ...and back to Yes asks whether it barks again.
keys "$game" N                      # Does it bark? No, with Shift: "Is it a cat? "
shot "$game" game-window
keys "$game" n # Not a cat: the learning window takes over.
learning=$(wait_window '^Add item$')
has_icon "$learning"
focus "$learning"
xdotool type --delay 20 "a fox"
xdotool key Tab
xdotool type --delay 20 "Is it wild?"
shot "$learning" learning-window
click "$learning" "$(twips $((2250 + 1095 / 2)))" "$(twips $((2610 + 375 / 2)))"
confirm=$(wait_window '^Add - Step 2$' dialog)
shot "$confirm" confirmation
keys "$confirm" y
wait_gone "$learning"
game=$(wait_window '^Askalot$' normal)
shot "$game" game-window-after-the-lesson

expected=$(printf '%s\r\n' "Is it alive" "*2" "*4" "Is it an animal" "*3" "a tree" \
    "Does it bark" "a dog" "*5" "Can you eat it" "bread" "a rock" "Is it wild" "a fox" "a cat" |
    od -c)
[ "$(od -c <"$folder/objects.lst")" = "$expected" ] ||
    fail "objects.lst after the lesson is not as expected: $(od -c "$folder/objects.lst")"
say "  second start: a game, a changed answer and a lesson, saved ($(elapsed))"

# The window class, which the desktop entry's StartupWMClass names so that a dock groups the
# game's windows under the entry.
startup_class=$(sed -n '/^\[Desktop Entry\]/,/^\[/{s/^StartupWMClass=//p}' "$desktop" | head -n1)
window_class=$(xprop -id "$game" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\([^"]*\)"$/\1/p')
[ -n "$startup_class" ] && [ "$window_class" = "$startup_class" ] ||
    fail "the window class \"$window_class\" is not the desktop entry's \"$startup_class\""

# Help: the player's guide, installed beside the program, in a window of the program's own: the
# desktop's viewer is not asked; Esc closes it.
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
say "  the window class, the guide and the About box ($(elapsed))"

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
expected=$(printf '%s\r\n' "Is it alive" "*2" "*4" "Is it a living animal" "*3" "a tree" \
    "Does it bark" "a dog" "*5" "Can you eat it" "bread" "a rock" "Is it wild" "a fox" "a cat" |
    od -c)
[ "$(od -c <"$folder/objects.lst")" = "$expected" ] ||
    fail "objects.lst after the editor is not as expected: $(od -c "$folder/objects.lst")"

# Ctrl+Z takes the lesson back, asked once: the file is as before the lesson, with the editor's
# edit elsewhere kept.
keys "$game" ctrl+z
undo=$(wait_window '^Undo last lesson$' dialog)
shot "$undo" undo-last-lesson
keys "$undo" y
wait_gone "$undo"
expected=$(printf '%s\r\n' "Is it alive" "*2" "*4" "Is it a living animal" "*3" "a tree" \
    "Does it bark" "a dog" "a cat" "Can you eat it" "bread" "a rock" | od -c)
[ "$(od -c <"$folder/objects.lst")" = "$expected" ] ||
    fail "objects.lst after the undo is not as before the lesson: $(od -c "$folder/objects.lst")"

# A player thinking of a cat who says that it barks, and types the cat after the dog: the game
# tells where it knows it. No goes back to the learning window, where another object is taught.
keys "$game" y y y n # alive, an animal, barks; not "a dog"
learning=$(wait_window '^Add item$')
focus "$learning"
xdotool type --delay 20 "a cat"
xdotool key Tab
xdotool type --delay 20 "Does it purr?"
add_x=$(twips $((2250 + 1095 / 2)))
add_y=$(twips $((2610 + 375 / 2)))
click "$learning" "$add_x" "$add_y"
known=$(wait_window '^Known object$' dialog)
shot "$known" known-object
keys "$known" n
wait_gone "$known"
click "$learning" "$(twips $((90 + 300)))" "$(twips $((360 + 285 / 2)))"
xdotool key ctrl+a
xdotool type --delay 20 "a wolf"
xdotool key Tab
click "$learning" "$add_x" "$add_y"
confirm=$(wait_window '^Add - Step 2$' dialog)
keys "$confirm" n
wait_gone "$learning"
game=$(wait_window '^Askalot$' normal)
grep -q '^Does it purr'$'\r''$' "$folder/objects.lst" ||
    fail "the wolf was not taught after the known object: $(od -c "$folder/objects.lst")"
say "  the lesson taken back, and a known object told ($(elapsed))"

# The knowledge tree (F3): the whole tree, an object found by part of its name and its question
# opened in the editor from the outline, and the picture saved through the file dialog.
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
# The picture is written once the dialog has gone.
deadline=$((SECONDS + timeout))
until grep -q 'A wolf' "$work/tree.svg" 2>/dev/null; do
    [ $SECONDS -lt $deadline ] || fail "the picture of the tree was not saved as $work/tree.svg"
    sleep 0.05
done
shot "$tree" tree-window-found
keys "$tree" Escape
wait_gone "$tree"
say "  the knowledge tree, found, edited and saved ($(elapsed))"

# A player not sure whether a cat barks ("?", typed with Shift on a real keyboard): the game
# takes the side with more objects, and its wrong guess there goes back to the other side, the
# cat, without the learning window.
keys "$game" y y question n n
keys "$game" y
known=$(wait_window '^Narf$' dialog)
keys "$known" Return
wait_gone "$known"
say "  a game answered \"not sure\" and tried the other way ($(elapsed))"

# The list window (F2), with the objects, left with Esc; then the program ends from the menu.
keys "$game" F2
list=$(wait_window '^Display$')
has_icon "$list"
click "$list" "$(twips $((90 + 300)))" "$(twips $((630 + 97)))"
shot "$list" list-window
keys "$list" Escape
wait_gone "$list"
keys "$game" alt+m
wait_menu >/dev/null
xdotool key x
wait_exit
say "  the editor and the list window ($(elapsed))"

# --- Under a window manager (openbox), as on a desktop: the desktop places and frames the
# windows and gives them the keyboard; the player uses the keyboard alone. ---
command -v openbox >/dev/null 2>&1 ||
    fail "openbox is missing: install the Debian package openbox (./test.sh does)"
cat >"$work/openbox.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <focus><focusNew>yes</focusNew><followMouse>no</followMouse></focus>
  <placement><policy>Smart</policy><center>yes</center></placement>
  <theme><name>Clearlooks</name><titleLayout>NLIMC</titleLayout></theme>
  <desktops><number>1</number></desktops>
  <margins><top>0</top><bottom>0</bottom><left>0</left><right>0</right></margins>
  <keyboard><keybind key="A-F4"><action name="Close"/></keybind></keyboard>
  <mouse>
    <context name="Client">
      <mousebind button="Left" action="Press"><action name="Focus"/><action name="Raise"/></mousebind>
    </context>
  </mouse>
</openbox_config>
XML
# start_openbox: the window manager on the display, and the work area it leaves the windows.
start_openbox() {
    local wm_ready= wm_check
    openbox --sm-disable --config-file "$work/openbox.xml" >>"$work/openbox.log" 2>&1 &
    started+=("$!")
    for _ in $(seq 100); do
        wm_check=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | sed -n 's/.*# //p')
        if [ -n "$wm_check" ] && xprop -id "$wm_check" _NET_WM_NAME 2>/dev/null | grep -q Openbox; then
            wm_ready=1
            break
        fi
        sleep 0.1
    done
    [ -n "$wm_ready" ] || fail "openbox did not start: $(cat "$work/openbox.log")"
    read -r area_x area_y area_w area_h < <(xprop -root _NET_WORKAREA | sed 's/.*= //; s/,//g')
}
start_openbox
say "Under openbox, on a work area of ${area_w}x$area_h at $area_x,$area_y ($(elapsed))"

# frame_now WINDOW: "x y width height" of the window with the frame the desktop draws around it,
# as it stands now; nothing, and a failure, while the desktop has not framed it yet.
frame_now() {
    local extents l r t b info x y w h
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ,)
    [ -n "$extents" ] || return 1
    read -r l r t b <<<"$extents"
    info=$(xwininfo -id "$1" 2>/dev/null) || return 1
    x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
    y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
    w=$(sed -n 's/.*Width: *//p' <<<"$info")
    h=$(sed -n 's/.*Height: *//p' <<<"$info")
    echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))"
}

# frame WINDOW: the window's frame as frame_now gives it, once the desktop has framed it and it
# stays where it is.
frame() {
    local deadline=$((SECONDS + timeout)) now previous=
    while [ $SECONDS -lt $deadline ]; do
        if now=$(frame_now "$1"); then
            [ "$now" = "$previous" ] && echo "$now" && return 0
            previous=$now
        fi
        sleep 0.1
    done
    fail "window $1 \"$(xdotool getwindowname "$1")\" was not framed within $timeout s"
}

# The places are the desktop's to give, in its own time and maybe in more than one move (a
# window is mapped where it asked to be, then moved onto the screen): each check below waits
# until what it checks holds on two readings in a row, and fails with the reason it did not
# when the time is up.

# on_screen NAME WINDOW: the window, with its frame, lies wholly on the work area.
on_screen() { until_placed on_screen_now "$@"; }
on_screen_now() {
    local wx wy ww wh
    read -r wx wy ww wh <<<"$2"
    [ "$wx" -ge "$area_x" ] && [ "$wy" -ge "$area_y" ] &&
        [ $((wx + ww)) -le $((area_x + area_w)) ] && [ $((wy + wh)) -le $((area_y + area_h)) ] ||
        { echo "$1 at ${ww}x$wh+$wx+$wy is not wholly on the screen" && return 1; }
}

# placed NAME WINDOW [OWNER]: the window lies wholly on the work area and, where it can, centred
# over its owner's frame (or the work area) to within the width of its own frame; where it
# cannot, it stands against the edge.
placed() { until_placed placed_now "$@"; }
placed_now() {
    local name=$1 wx wy ww wh ox=$area_x oy=$area_y ow=$area_w oh=$area_h slack=$4
    on_screen_now "$name" "$2" || return 1
    read -r wx wy ww wh <<<"$2"
    [ -z "$3" ] || read -r ox oy ow oh <<<"$3"
    placed_axis "$name" across "$wx" "$ww" "$ox" "$ow" "$area_x" "$area_w" $((slack + 2)) &&
        placed_axis "$name" "up and down" "$wy" "$wh" "$oy" "$oh" "$area_y" "$area_h" $((slack + 2))
}
edge_gap=2
placed_axis() {
    local name=$1 which=$2 start=$3 size=$4 owner_start=$5 owner_size=$6 area_start=$7 area_size=$8
    local slack=$9 centred=$((owner_start + owner_size / 2 - size / 2)) off
    if [ "$centred" -ge "$area_start" ] && [ $((centred + size)) -le $((area_start + area_size)) ]; then
        off=$((start - centred))
        [ "${off#-}" -le "$slack" ] ||
            { echo "$name is not centred $which over its owner: $off pixels off (at $start, $size" \
                "long, over its owner at $owner_start, $owner_size long)" && return 1; }
    else
        # Against the edge, to within edge_gap pixels: the program places a box before the
        # desktop has framed it, and on a busy desktop the box's size as the program saw it then
        # may still settle by a pixel.
        [ $((start - area_start)) -le "$edge_gap" ] ||
            [ $((area_start + area_size - start - size)) -le "$edge_gap" ] ||
            { echo "$name would stick out $which, but is not against the screen's edge (at" \
                "$start, $size long, over its owner at $owner_start, $owner_size long, on the work" \
                "area at $area_start, $area_size long)" && return 1; }
    fi
}

# until_placed CHECK NAME WINDOW [OWNER]: CHECK NAME FRAME OWNER-FRAME SLACK on the frames of the
# window and its owner, read afresh, until it holds on two readings in a row that are the same.
until_placed() {
    local check=$1 name=$2 window=$3 owner=${4:-} deadline=$((SECONDS + timeout))
    local now owner_now slack reading previous= why="$name was not framed within $timeout s"
    while [ $SECONDS -lt $deadline ]; do
        if now=$(frame_now "$window") && { [ -z "$owner" ] || owner_now=$(frame_now "$owner"); }
        then
            slack=$(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,/\n/g' | sort -n |
                tail -n1)
            reading="$now/${owner_now:-}/$slack"
            if why=$("$check" "$name" "$now" "${owner_now:-}" "$slack"); then
                [ "$reading" = "$previous" ] && return 0
                previous=$reading
            else
                previous=
            fi
        fi
        sleep 0.1
    done
    fail "$why; $(frames_told "$window" "$owner")"
}

# frames_told WINDOW [OWNER]: the windows' client geometry and frame extents, for a failure.
frames_told() {
    local w
    for w in "$@"; do
        [ -n "$w" ] || continue
        printf '%s: %s, frame %s; ' "$(xdotool getwindowname "$w" 2>/dev/null)" \
            "$(xwininfo -id "$w" 2>/dev/null | sed -n 's/.*-geometry //p')" \
            "$(xprop -id "$w" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p')"
    done
}

# owned WINDOW OWNER: the window is told to the desktop as a dialog that belongs to OWNER.
owned() {
    xprop -id "$1" WM_TRANSIENT_FOR | grep -q "# $(printf '0x%x' "$2")\$" ||
        fail "window $1 \"$(xdotool getwindowname "$1")\" does not belong to its owner $2"
    [ "$(window_type "$1")" = dialog ] ||
        fail "window $1 \"$(xdotool getwindowname "$1")\" is not a dialog"
}

# wm_keys WINDOW KEY...: keys for the window that the desktop has given the keyboard to.
wm_keys() {
    local deadline=$((SECONDS + timeout)) w=$1
    shift
    until [ "$(xdotool getwindowfocus 2>/dev/null)" = "$w" ]; do
        [ $SECONDS -lt $deadline ] ||
            fail "the desktop did not give the keyboard to \"$(xdotool getwindowname "$w")\""
        sleep 0.05
    done
    [ $# -eq 0 ] || xdotool key --delay 30 "$@"
}

# screen_shot NAME: the whole screen, with the frames the desktop draws, to show where the
# windows stand.
screen_shot() { shot root "$1"; }

# hold WINDOW KEY: the key held down long enough to repeat, then let go.
hold() {
    wm_keys "$1"
    xdotool keydown "$2"
    sleep 1
    xdotool keyup "$2"
}

# answer_known GAME KEYS...: the keys play a game from its first row to a guess that is known,
# so the known-object box comes; a row answered before would have led elsewhere.
answer_known() {
    local game=$1 w
    shift
    wm_keys "$game" "$@"
    local deadline=$((SECONDS + timeout))
    while [ $SECONDS -lt $deadline ]; do
        w=$(xdotool search --onlyvisible --name '^(Narf|Add item)$' 2>/dev/null | head -n1)
        if [ -n "$w" ]; then
            [ "$(xdotool getwindowname "$w")" = Narf ] ||
                fail "the keys $* did not reach a known object: the first row was answered already"
            echo "$w"
            return 0
        fi
        sleep 0.05
    done
    fail "neither the known-object box nor the learning window came after the keys $*"
}

no_box_within() { # TITLE-REGEX SECONDS
    sleep "$2"
    [ -z "$(xdotool search --onlyvisible --name "$1" 2>/dev/null)" ] || fail "a box \"$1\" came up"
}

# help_windows WHEN GAME: the knowledge tree (F3), the player's guide and the About box, each
# over the game window and wholly on the screen, each closed from the keyboard.
# open_input_box WHEN [SHOT]: starts the program and goes on, with Return, to the game window,
# then opens the editor (F1) and its input box for question 1 (Alt+E), checking that each
# window is placed; SHOT names a screenshot of the start window. Sets start, intro, game, editor
# and edit.
open_input_box() {
    local when=$1 shot_name=${2:-}
    start_program
    start=$(wait_window '^Askalot - ')
    placed "the start window $when" "$start"
    [ -z "$shot_name" ] || screen_shot "$shot_name"
    wm_keys "$start" Return
    intro=$(wait_window '^Askalot$' dialog)
    placed "the introduction $when" "$intro" "$start"
    wm_keys "$intro" Return
    game=$(wait_window '^Askalot$' normal)
    placed "the game window $when" "$game"
    wm_keys "$game" F1
    editor=$(wait_window '^Edit the list$')
    placed "the editor $when" "$editor" "$game"
    wm_keys "$editor" alt+e
    edit=$(wait_window '^Edit question number 1$' dialog)
    placed "the input box $when" "$edit" "$editor"
}

help_windows() {
    local when=$1 game=$2 tree guide_window about
    wm_keys "$game" F3
    tree=$(wait_window '^Knowledge tree$')
    on_screen "the tree window $when" "$tree"
    wm_keys "$tree" Escape
    wait_gone "$tree"
    wm_keys "$game" alt+h
    wait_menu >/dev/null
    xdotool key g
    guide_window=$(wait_window "^Player's guide\$" dialog)
    owned "$guide_window" "$game"
    on_screen "the guide $when" "$guide_window"
    screen_shot "wm-guide-${when// /-}"
    wm_keys "$guide_window" Escape
    wait_gone "$guide_window"
    wm_keys "$game" alt+h
    wait_menu >/dev/null
    xdotool key a
    about=$(wait_window '^About Askalot$' dialog)
    owned "$about" "$game"
    placed "the About box $when" "$about" "$game"
    wm_keys "$about" Return
    wait_gone "$about"
}

# The third start: START and the introduction with Return.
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
long_question="Is it a big animal that people keep at home, on a farm or in a zoo for fur?"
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
grep -q "^Is it an animal"$'\r'"\$" "$folder/objects.lst" ||
    fail "Esc on the editor did not write the edit into objects.lst"

# The list window (F2): a dialog of the game window, over it, left with Esc.
wm_keys "$game" F2
list=$(wait_window '^Display$')
owned "$list" "$game"
placed "the list window" "$list" "$game"
screen_shot wm-list-window-over-the-game
wm_keys "$list" Escape
wait_gone "$list"

# The knowledge tree (F3): a dialog of the game window, over it and on the screen, left with Esc.
wm_keys "$game" F3
tree=$(wait_window '^Knowledge tree$')
owned "$tree" "$game"
on_screen "the tree window" "$tree"
screen_shot wm-tree-window-over-the-game
wm_keys "$tree" Escape
wait_gone "$tree"
help_windows "over the game" "$game"
say "  the editor, its input box, the list, the tree, the guide and the About box over their" \
    "owners, left with Esc ($(elapsed))"

# With the game window in the screen's bottom right corner, what comes up over it stays on the
# screen.
read -r _ _ game_w game_h <<<"$(frame "$game")"
xdotool windowmove "$game" $((area_x + area_w - game_w + 40)) $((area_y + area_h - game_h + 40))
for _ in $(seq 50); do
    read -r gx gy _ _ <<<"$(frame "$game")"
    [ $((gx + game_w)) -ge $((area_x + area_w)) ] && break
    sleep 0.1
done
wm_keys "$game" F1
editor=$(wait_window '^Edit the list$')
placed "the editor over a game window in the corner" "$editor" "$game"
wm_keys "$editor" alt+e
edit=$(wait_window '^Edit question number 1$' dialog)
placed "the input box over an editor in the corner" "$edit" "$editor"
screen_shot wm-edit-question-in-the-corner
wm_keys "$edit" Escape
wait_gone "$edit"
wm_keys "$editor" Escape
wait_gone "$editor"
wm_keys "$game" F2
list=$(wait_window '^Display$')
placed "the list window over a game window in the corner" "$list" "$game"
screen_shot wm-list-window-in-the-corner
wm_keys "$list" Escape
wait_gone "$list"

# A No held down on a guess: the learning window, placed by the desktop, comes up on the screen,
# and the held key types nothing into it. Enter in a text box does not press "Add"; on "Add" it
# does, and a Y held down on the confirmation does not answer the new game.
wm_keys "$game" n y # not alive, eaten: "Is it bread? "
hold "$game" n
learning=$(wait_window '^Add item$')
on_screen "the learning window" "$learning"
wm_keys "$learning" a space b u n Tab
xdotool type --delay 20 "Is it round"
xdotool key Return
no_box_within '^Add - Step 2$' 0.5
screen_shot wm-learning-window
xdotool key Tab Return
confirm=$(wait_window '^Add - Step 2$' dialog)
owned "$confirm" "$learning"
placed "the confirmation" "$confirm" "$learning"
screen_shot wm-confirmation-over-the-learning-window
hold "$confirm" y
wait_gone "$learning"
game=$(wait_window '^Askalot$' normal)
placed "the game window after the lesson" "$game"
grep -q "^Is it round"$'\r'"\$" "$folder/objects.lst" && grep -q "^a bun"$'\r'"\$" "$folder/objects.lst" ||
    fail "the lesson was not saved as typed: $(od -c "$folder/objects.lst" | tail -n 8)"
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

# Twice the size: the windows and boxes placed as before, the input box twice as wide.
export QT_SCALE_FACTOR=2
open_input_box "at twice the size" wm-start-window-twice-the-size
read -r _ _ edit_width _ <<<"$(frame "$edit")"
[ "$edit_width" -ge 1180 ] || fail "the input box at twice the size is $edit_width pixels wide"
screen_shot wm-edit-question-twice-the-size
wm_keys "$edit" ctrl+a
xdotool type --delay 5 "$long_question"
shot "$edit" wm-edit-question-of-75-characters-twice-the-size
wm_keys "$edit" Escape
wait_gone "$edit"
wm_keys "$editor" Escape
wait_gone "$editor"
wm_keys "$game" F2
list=$(wait_window '^Display$')
placed "the list window at twice the size" "$list" "$game"
screen_shot wm-list-window-twice-the-size
wm_keys "$list" Escape
wait_gone "$list"
help_windows "at twice the size" "$game"
wm_keys "$game" alt+m
wait_menu >/dev/null
xdotool key x
wait_exit
# The learning window, placed by the desktop, wholly on the screen at twice the size too.
start_program
start=$(wait_window '^Askalot - ')
wm_keys "$start" Return
intro=$(wait_window '^Askalot$' dialog)
wm_keys "$intro" Return
game=$(wait_window '^Askalot$' normal)
wm_keys "$game" n n n # not alive, not eaten: "Is it a rock? ", no
learning=$(wait_window '^Add item$')
on_screen "the learning window at twice the size" "$learning"
screen_shot wm-learning-window-twice-the-size
wm_keys "$learning" Escape
wait_exit
unset QT_SCALE_FACTOR
say "  twice the size: the windows and boxes over their owners and on the screen ($(elapsed))"
# --- The knowledge tree as a map, on the knowledge that ships, under the window manager: it
# opens readable at the game's position, a far search hit and every fold come whole into view,
# and the saved pictures are readable. ---
# selected_box SHOT: where the picture's selection ring stands in the window's screenshot, as
# "width height x y", judged in the picture's part of the window (right of the outline, between
# the search row and the buttons), and "cut" when it touches that part's edge.
selected_box() {
    local size w h x0 y0 x1 y1 box bw bh bx by
    size=$(identify -format '%w %h' "$shots/$1.png")
    read -r w h <<<"$size"
    x0=$((w * 27 / 100)) y0=48 x1=$((w - 14)) y1=$((h - 72))
    # The selection is drawn in the palette's highlight colour, Fusion's #308cc6.
    box=$(convert "$shots/$1.png" -crop "$((x1 - x0))x$((y1 - y0))+$x0+$y0" +repage -fuzz 3% \
        -fill black +opaque '#308cc6' -fill white -opaque '#308cc6' -trim \
        -format '%w %h %X %Y' info: 2>/dev/null) || true
    read -r bw bh bx by <<<"$box"
    bx=${bx#+} by=${by#+}
    if [ -z "$bw" ] || [ "$bw" -le 1 ]; then
        echo "none"
    elif [ "$bx" -le 2 ] || [ "$by" -le 2 ] || [ $((bx + bw)) -ge $((x1 - x0 - 2)) ] ||
        [ $((by + bh)) -ge $((y1 - y0 - 2)) ]; then
        echo "cut $bw $bh $((bx + x0)) $((by + y0))"
    else
        echo "$bw $bh $((bx + x0)) $((by + y0))"
    fi
}
# whole_in_view WHAT SHOT: the selected box stands whole in the picture, its text (the ring is
# the box, 2 x 3 pixels of padding and 2 x 4.5 of ring) at least the desktop's 9-point text of
# 12 pixels.
whole_in_view() {
    local box
    box=$(selected_box "$2")
    case $box in
    none) fail "$1: no selected box in the picture ($2.png)" ;;
    cut*) fail "$1: the selected box is cut off at the edge of the picture ($box, $2.png)" ;;
    esac
    read -r _ bh _ _ <<<"$box"
    [ "$bh" -ge $((12 + 6 + 9)) ] ||
        fail "$1: the selected box is $bh pixels high, too small for text of the normal size"
}
# picture_part SHOT OUT: the picture's part of the window's screenshot, to compare.
picture_part() {
    local w h
    read -r w h <<<"$(identify -format '%w %h' "$shots/$1.png")"
    convert "$shots/$1.png" -crop "$((w - 14 - w * 27 / 100))x$((h - 72 - 48))+$((w * 27 / 100))+48" \
        +repage "$2"
}
# save_picture TREE FILE FOLDED-ANSWER PATH-ANSWER: Ctrl+S, the two questions answered, the
# file named, and the file there.
save_picture() {
    local box
    wm_keys "$1" ctrl+s
    box=$(wait_window '^Save picture$' dialog)
    wm_keys "$box" "$3"
    wait_gone "$box"
    box=$(wait_window '^Save picture$' dialog)
    wm_keys "$box" "$4"
    wait_gone "$box"
    box=$(wait_window '^Save picture$' dialog)
    wm_keys "$box" ctrl+a
    xdotool type --delay 10 "$2"
    xdotool key Return
    wait_gone "$box"
    local deadline=$((SECONDS + timeout))
    until [ -s "$2" ]; do
        [ $SECONDS -lt $deadline ] || fail "the picture of the tree was not saved as $2"
        sleep 0.05
    done
    sleep 0.5 # written whole: it is renamed into place once complete
}

cp "$folder/objects.lst" "$work/players-objects.lst" # the player's own, back afterwards
cp "$prefix/share/askalot/objects.lst" "$folder/objects.lst"
start_program
start=$(wait_window '^Askalot - ')
wm_keys "$start" Return
intro=$(wait_window '^Askalot$' dialog)
wm_keys "$intro" Return
game=$(wait_window '^Askalot$' normal)
wm_keys "$game" y n y n y # five questions into the shipped tree
wm_keys "$game" F3
tree=$(wait_window '^Knowledge tree$')
on_screen "the tree window on the shipped knowledge" "$tree"
wm_keys "$tree"
shot "$tree" wm-tree-opens-at-the-game
whole_in_view "at opening, the game's position" wm-tree-opens-at-the-game
# A hit far from the start: the third of three, an object thirteen questions down.
wm_keys "$tree" ctrl+f
xdotool type --delay 20 "valley"
xdotool key --delay 30 Return Return Return
shot "$tree" wm-tree-search-hit-far-away
whole_in_view "a search hit far from the start" wm-tree-search-hit-far-away
# Folding and unfolding from the keyboard in the outline: Left to the hit's question, Left
# folds it, Right unfolds it as it was: nothing in the picture moved.
xdotool key Tab Left
shot "$tree" wm-tree-question-of-the-hit
whole_in_view "the question above the hit" wm-tree-question-of-the-hit
xdotool key Left
shot "$tree" wm-tree-question-folded
whole_in_view "the folded question" wm-tree-question-folded
xdotool key Right
shot "$tree" wm-tree-question-unfolded
whole_in_view "the unfolded question" wm-tree-question-unfolded
picture_part wm-tree-question-of-the-hit "$work/before.png"
picture_part wm-tree-question-folded "$work/folded.png"
picture_part wm-tree-question-unfolded "$work/after.png"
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
wm_keys "$game" alt+m
wait_menu >/dev/null
xdotool key x
wait_exit
cp "$work/players-objects.lst" "$folder/objects.lst"
say "  the knowledge tree on the shipped knowledge: readable at opening, far hits and folds" \
    "whole in view, a ${png_w}x$png_h PNG and an SVG in \"$family\" ($(elapsed))"

# --- A small screen, 800x600, under the window manager: every window and box wholly on it. ---
Xvfb -displayfd 3 -screen 0 800x600x24 -dpi 96 -nolisten tcp -noreset 3>"$work/small-display" \
    >"$work/small-xvfb.log" 2>&1 &
started+=("$!")
for _ in $(seq 100); do
    [ -s "$work/small-display" ] && break
    sleep 0.1
done
[ -s "$work/small-display" ] || fail "Xvfb did not start at 800x600: $(cat "$work/small-xvfb.log")"
export DISPLAY=":$(head -n1 "$work/small-display")"
start_openbox
say "On a small screen under openbox, a work area of ${area_w}x$area_h at $area_x,$area_y" \
    "($(elapsed))"
open_input_box "on a small screen"
wm_keys "$edit" Escape
wait_gone "$edit"
wm_keys "$editor" Escape
wait_gone "$editor"
wm_keys "$game" F2
list=$(wait_window '^Display$')
placed "the list window on a small screen" "$list" "$game"
wm_keys "$list" Escape
wait_gone "$list"
help_windows "on a small screen" "$game"
# Ctrl+Q, the desktop's key for quitting, ends the game as Exit does.
wm_keys "$game" ctrl+q
wait_exit
start_program
start=$(wait_window '^Askalot - ')
wm_keys "$start" Return
intro=$(wait_window '^Askalot$' dialog)
wm_keys "$intro" Return
game=$(wait_window '^Askalot$' normal)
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
say "PASSED: the installed game played on a real X display in $(elapsed); screenshots in $shots"
