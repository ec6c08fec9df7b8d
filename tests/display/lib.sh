# SPDX-FileCopyrightText: 2026 The Askalot developers
# SPDX-License-Identifier: MIT
# shellcheck shell=bash
#
# lib.sh: what the real-display journeys share. A journey is a bash script run as
#   journey.sh PREFIX APP_ID SCREENSHOTS
# that sources this file and calls display_start [WIDTHxHEIGHT]: a virtual X server (Xvfb) of
# its own, a player of its own (home, settings, data and runtime folders in a work folder), and
# the installed game started by the Exec line of its installed desktop entry with Qt's xcb
# platform. Real key presses and mouse clicks (xdotool) play it; what to click is found from the
# program itself, as a screen reader finds it: the program's probe (ui/WidgetProbe, switched on
# by ASKALOT_WIDGET_PROBE) writes the role, accessible name, description, state and place of
# every element of its shown windows on demand. Every wait waits for a state, polled, with a
# time limit; a screenshot of every window is saved in SCREENSHOTS.
#
# Exit status 77 (a skip) when Xvfb is not installed. When it is installed but cannot start, the
# journey fails, unless ASKALOT_ALLOW_SKIPS is set: a machine that has Xvfb can run the test, and
# a run that quietly lost it should be noticed.
set -euo pipefail

prefix=$(cd "$1" && pwd)
app_id=$2
shots=$3
journey=$(basename "$0" .sh)
timeout=20 # seconds for any one window or state to come or go
poll=0.05  # the interval at which every wait below looks again

say() { printf '%s\n' "$*"; }
fail() {
    say "FAILED ($journey): $*" >&2
    if [ -n "${DISPLAY:-}" ]; then
        say "Windows on the display:" >&2
        for w in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
            say "  $w \"$(xdotool getwindowname "$w" 2>/dev/null)\"" >&2
        done
        import -silent -window root "$shots/failure.png" 2>/dev/null &&
            say "The screen at the failure: $shots/failure.png" >&2
    fi
    [ -s "${work:-}/widgets" ] && sed 's/^/  last probe: /' "$work/widgets" | head -n 200 >&2
    [ -f "${work:-}/program.log" ] && sed 's/^/  program: /' "$work/program.log" >&2
    exit 1
}

if ! command -v Xvfb >/dev/null 2>&1; then
    say "SKIPPED: Xvfb is not installed (Debian package xvfb; ./test.sh installs it)."
    exit 77
fi
for tool in xdotool:xdotool import:imagemagick xprop:x11-utils openbox:openbox; do
    command -v "${tool%%:*}" >/dev/null 2>&1 ||
        fail "${tool%%:*} is missing: install the Debian package ${tool#*:} (./test.sh does)"
done

work=$(mktemp -d "${TMPDIR:-/tmp}/askalot-$journey.XXXXXX")
started=()
program=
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

t0=$(date +%s%N)
elapsed() { echo "$((($(date +%s%N) - t0) / 1000000)) ms"; }

# display_start [WIDTHxHEIGHT]: an X server of the journey's own (1280x1024 unless told), and
# the player, the desktop's viewer and the probe's folder in the work folder. The server picks a
# free display itself and writes its number once it accepts clients. It must not reset when its
# last client leaves: the game ends more than once, and a client that connects while the server
# resets (openbox, after a game) is turned away.
display_start() {
    local size=${1:-1280x1024} xvfb
    Xvfb -displayfd 3 -screen 0 "${size}x24" -dpi 96 -nolisten tcp -noreset 3>"$work/display" \
        >"$work/xvfb.log" 2>&1 &
    xvfb=$!
    started+=("$xvfb")
    until [ -s "$work/display" ]; do
        if ! kill -0 "$xvfb" 2>/dev/null; then
            sed 's/^/  /' "$work/xvfb.log" >&2
            if [ "${ASKALOT_ALLOW_SKIPS:-0}" != 0 ]; then
                say "SKIPPED: Xvfb is installed but cannot start here (see above)."
                exit 77
            fi
            fail "Xvfb is installed but cannot start here (see above); set ASKALOT_ALLOW_SKIPS=1" \
                "to skip"
        fi
        sleep "$poll"
    done
    DISPLAY=":$(head -n1 "$work/display")"
    export DISPLAY
    mkdir -p "$shots"
    rm -f "$shots"/*.png

    export HOME=$work/home
    export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share
    export XDG_RUNTIME_DIR=$work/runtime
    mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    export QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 LANG=C.UTF-8
    unset WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS SESSION_MANAGER QT_SCALE_FACTOR QT_FONT_DPI \
        QT_STYLE_OVERRIDE QT_QPA_PLATFORMTHEME ASKALOT_PROGRAM ASKALOT_SEED ASKALOT_HOME \
        ASKALOT_DATA_DIR || true
    # The program's probe, in a folder of the player's own that nobody else may enter.
    probe_dir=$work/probe
    mkdir -m 700 "$probe_dir"
    export ASKALOT_WIDGET_PROBE=$probe_dir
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
    say "Journey $journey on display $DISPLAY ($size): $exec_line"
}

# knowledge LINE...: the player's knowledge file, written with the lines given, as the game
# writes it (CR LF), after one start already counted, so that no welcome comes.
knowledge() {
    mkdir -p "$folder" "$(dirname "$settings")"
    printf '%s\r\n' "$@" >"$folder/objects.lst"
    printf '[Settings]\nData=" 1"\n' >"$settings"
}
# The player's knowledge as the game and the lesson journeys leave it: alive, a living animal,
# barks, purrs: a dog; barks, does not purr: a wolf; does not bark: a cat; not alive, eaten:
# bread, else a rock; alive, no animal: a tree.
# shellcheck disable=SC2034 # used by the journeys
players_knowledge=("Is it alive" "*2" "*4" "Is it a living animal" "*3" "a tree" "Does it bark"
    "*5" "a cat" "Can you eat it" "bread" "a rock" "Does it purr" "a dog" "a wolf")

# A question of the longest length, 75 characters.
# shellcheck disable=SC2034 # used by the journeys
long_question="Is it a big animal that people keep at home, on a farm or in a zoo for fur?"

# expect_file WHAT LINE...: objects.lst holds exactly the lines given, each ended by CR LF, once
# the game has written it (a save comes a moment after the box that asked for it has gone).
expect_file() {
    local what=$1 expected deadline=$((SECONDS + timeout))
    shift
    expected=$(printf '%s\r\n' "$@" | od -c)
    until [ "$(od -c <"$folder/objects.lst")" = "$expected" ]; do
        [ $SECONDS -lt $deadline ] ||
            fail "objects.lst $what is not as expected: $(od -c "$folder/objects.lst")"
        sleep "$poll"
    done
}

expect_setting() {
    grep -qxF "Data=\"$1\"" "$settings" 2>/dev/null ||
        fail "the start counter should read \"$1\"; $settings holds: $(cat "$settings" 2>/dev/null)"
}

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
        sleep "$poll"
    done
    fail "no window \"$pattern\" ${type:+($type) }came within $timeout s"
}

# no_window TITLE-REGEX: no such window is shown now.
no_window() {
    [ -z "$(xdotool search --onlyvisible --name "$1" 2>/dev/null)" ] || fail "a box \"$1\" came up"
}

# wait_menu: the id of the program's shown popup menu, once the program tells of it, so that a
# key pressed next goes to the menu and not to the window under it. Qt marks a menu's window as
# one only the first time it is shown; every time, it is a window the window manager is not
# asked about.
wait_menu() {
    local deadline=$((SECONDS + timeout)) w
    while [ $SECONDS -lt $deadline ]; do
        for w in $(xdotool search --onlyvisible --pid "$program" '' 2>/dev/null); do
            if [ "$(window_type "$w")" = menu ] ||
                xwininfo -id "$w" 2>/dev/null | grep -q 'Override Redirect State: yes'; then
                probe
                if awk -F'\t' -v win="$w" '$1 == win && $2 == "MenuItem" { found = 1 }
                    END { exit !found }' "$work/widgets"; then
                    echo "$w"
                    return 0
                fi
            fi
        done
        sleep "$poll"
    done
    fail "the menu did not open within $timeout s"
}

# wait_gone WINDOW: until the window is no longer shown.
wait_gone() {
    local deadline=$((SECONDS + timeout))
    while [ $SECONDS -lt $deadline ]; do
        xdotool search --onlyvisible --name '' 2>/dev/null | grep -qx "$1" || return 0
        sleep "$poll"
    done
    fail "window $1 \"$(xdotool getwindowname "$1")\" did not close within $timeout s"
}

# wait_exit: until the program has ended, with success.
wait_exit() {
    local deadline=$((SECONDS + timeout)) status=0
    while kill -0 "$program" 2>/dev/null; do
        [ $SECONDS -lt $deadline ] || fail "the program did not end within $timeout s"
        sleep "$poll"
    done
    wait "$program" || status=$?
    [ "$status" -eq 0 ] || fail "the program ended with status $status"
}

# wait_file FILE PATTERN WHAT: until FILE exists and holds PATTERN (any content when empty).
wait_file() {
    local deadline=$((SECONDS + timeout))
    until [ -s "$1" ] && { [ -z "$2" ] || grep -q "$2" "$1" 2>/dev/null; }; do
        [ $SECONDS -lt $deadline ] || fail "$3 was not saved as $1 within $timeout s"
        sleep "$poll"
    done
}

# shot WINDOW NAME: a screenshot once the window has settled (two equal captures in a row).
shot() {
    local previous=$work/previous.ppm current=$work/current.ppm
    import -silent -window "$1" "$previous"
    for _ in $(seq 50); do
        sleep 0.1 # the interval between two captures that must agree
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
        sleep "$poll"
    done
    fail "window $1 \"$(xdotool getwindowname "$1")\" has no icon"
}

# --- The program's own description of its windows. ---

# probe: the probe's description of the shown windows, asked afresh, in $work/widgets.
probe() {
    local deadline=$((SECONDS + timeout))
    rm -f "$probe_dir/widgets"
    : >"$probe_dir/ask"
    until [ ! -e "$probe_dir/ask" ] && [ -s "$probe_dir/widgets" ]; do
        kill -0 "$program" 2>/dev/null || fail "the program ended while asked for its windows"
        [ $SECONDS -lt $deadline ] || fail "the program did not describe its windows within" \
            "$timeout s: is its probe (ASKALOT_WIDGET_PROBE) built in?"
        sleep "$poll"
    done
    cp "$probe_dir/widgets" "$work/widgets"
}

# element WINDOW ROLE NAME [DESCRIPTION [STATE]]: "x y width height states" of the first
# element of the last probe in WINDOW (any window when empty) with that role and accessible
# name, and the description and state when given (a description of "*" is any); fails quietly
# when there is none.
element() {
    awk -F'\t' -v win="$1" -v role="$2" -v name="$3" -v desc="${4-*}" -v state="${5:-}" '
        (win == "" || $1 == win) && $2 == role && $8 == name && (desc == "*" || $9 == desc) &&
        (state == "" || ("," $7 ",") ~ ("," state ",")) {
            print $3, $4, $5, $6, $7; found = 1; exit
        }
        END { exit !found }' "$work/widgets"
}

# wait_element WINDOW ROLE NAME [DESCRIPTION [STATE]]: as element, asking the probe until the
# element is there.
wait_element() {
    local deadline=$((SECONDS + timeout))
    while :; do
        probe
        element "$@" && return 0
        [ $SECONDS -lt $deadline ] ||
            fail "no element $2 \"$3\"${4:+ described \"$4\"}${5:+ ($5)} in window $1 within $timeout s"
        sleep "$poll"
    done
}

# click_element WINDOW ROLE NAME [DESCRIPTION]: a click of the mouse in the middle of the
# element, as the probe places it. The click is aimed from the window's corner: a window may
# still be moved after it is shown (the start window is centred once it is), and a place on the
# screen read before would then miss.
click_element() {
    local found x y w h wx wy
    found=$(wait_element "$@")
    read -r x y w h _ <<<"$found"
    read -r wx wy <<<"$(awk -F'\t' -v win="$1" '$1 == win { print $3, $4; exit }' "$work/widgets")"
    xdotool mousemove --window "$1" $((x - wx + w / 2)) $((y - wy + h / 2)) click 1
}

# wait_focus WINDOW ROLE NAME: until the element has the keyboard.
wait_focus() { wait_element "$1" "$2" "$3" '*' focused >/dev/null; }

# --- Without a window manager. ---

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

# to_the_game: the program started, START clicked and the introduction passed with Return; sets
# start and game.
to_the_game() {
    start_program
    start=$(wait_window '^Askalot - ')
    click_element "$start" Button START
    intro=$(wait_window '^Askalot$' dialog)
    keys "$intro" Return
    wait_gone "$intro"
    game=$(wait_window '^Askalot$' normal)
}

# choose GAME YES-OR-NO PROMPT: a click on the row's Yes or No, found by the row's prompt (the
# choices' description, as a screen reader reads it).
choose() { click_element "$1" RadioButton "$2" "$3"; }

# quit_from_menu GAME: the game menu by its access key, and Exit by its own; the program ends.
quit_from_menu() {
    keys "$1" alt+m
    wait_menu >/dev/null
    xdotool key x
    wait_exit
}

# --- Under a window manager (openbox), as on a desktop: the desktop places and frames the
# windows and gives them the keyboard; the player uses the keyboard alone. ---

# start_openbox: the window manager on the display, and the work area it leaves the windows.
start_openbox() {
    local wm_check deadline=$((SECONDS + timeout))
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
    openbox --sm-disable --config-file "$work/openbox.xml" >>"$work/openbox.log" 2>&1 &
    started+=("$!")
    # Openbox tells that it runs a moment before it tells the work area.
    local area=
    while :; do
        wm_check=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | sed -n 's/.*# //p')
        if [ -n "$wm_check" ] && xprop -id "$wm_check" _NET_WM_NAME 2>/dev/null | grep -q Openbox
        then
            area=$(xprop -root _NET_WORKAREA 2>/dev/null |
                sed -n 's/^_NET_WORKAREA(CARDINAL) = \([0-9]*\), \([0-9]*\), \([0-9]*\), \([0-9]*\).*/\1 \2 \3 \4/p')
            [ -z "$area" ] || break
        fi
        [ $SECONDS -lt $deadline ] || fail "openbox did not start: $(cat "$work/openbox.log")"
        sleep "$poll"
    done
    read -r area_x area_y area_w area_h <<<"$area"
    say "Under openbox, on a work area of ${area_w}x$area_h at $area_x,$area_y ($(elapsed))"
}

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
        sleep 0.1 # two readings this far apart must agree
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

# beside NAME WINDOW OWNER: the window lies wholly on the work area and clear of its owner's
# frame; where the screen has not that much room beside the owner, it stands against the edge.
beside() { until_placed beside_now "$@"; }
beside_now() {
    local name=$1 wx wy ww wh ox oy ow oh
    on_screen_now "$name" "$2" || return 1
    read -r wx wy ww wh <<<"$2"
    read -r ox oy ow oh <<<"$3"
    [ $((wx + ww)) -le "$ox" ] || [ "$wx" -ge $((ox + ow)) ] ||
        [ $((wy + wh)) -le "$oy" ] || [ "$wy" -ge $((oy + oh)) ] ||
        [ $((wx - area_x)) -le "$edge_gap" ] ||
        [ $((area_x + area_w - wx - ww)) -le "$edge_gap" ] ||
        { echo "$name at ${ww}x$wh+$wx+$wy stands over its owner at ${ow}x$oh+$ox+$oy, though" \
            "not against the screen's edge" && return 1; }
}

# until_placed CHECK NAME WINDOW [OWNER]: CHECK NAME FRAME OWNER-FRAME SLACK on the frames of the
# window and its owner, read afresh, until it holds on two readings in a row that are the same.
until_placed() {
    local check=$1 name=$2 window=$3 owner=${4:-} deadline=$((SECONDS + timeout))
    local now owner_now slack reading previous="" why="$name was not framed within $timeout s"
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
        sleep 0.1 # two readings this far apart must agree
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
        sleep "$poll"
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
    sleep 1 # longer than the X server's delay before a held key repeats (660 ms by default)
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
        sleep "$poll"
    done
    fail "neither the known-object box nor the learning window came after the keys $*"
}

# wm_to_the_game [WHEN [SHOT]]: the program started and, with Return, on to the game window,
# each window placed; SHOT names a screenshot of the start window. Sets start, intro and game.
wm_to_the_game() {
    local when=${1:-} shot_name=${2:-}
    start_program
    start=$(wait_window '^Askalot - ')
    placed "the start window${when:+ $when}" "$start"
    [ -z "$shot_name" ] || screen_shot "$shot_name"
    wm_keys "$start" Return
    intro=$(wait_window '^Askalot$' dialog)
    placed "the introduction${when:+ $when}" "$intro" "$start"
    wm_keys "$intro" Return
    game=$(wait_window '^Askalot$' normal)
    placed "the game window${when:+ $when}" "$game"
}

# open_input_box WHEN [SHOT]: as wm_to_the_game, then the editor (F1) and its input box for
# question 1 (Alt+E), each placed. Sets start, intro, game, editor and edit.
open_input_box() {
    wm_to_the_game "$@"
    wm_keys "$game" F1
    editor=$(wait_window '^Edit the list$')
    placed "the editor $1" "$editor" "$game"
    wm_keys "$editor" alt+e
    edit=$(wait_window '^Edit question number 1$' dialog)
    placed "the input box $1" "$edit" "$editor"
}

# close_input_box: Esc on the input box, then on the editor.
close_input_box() {
    wm_keys "$edit" Escape
    wait_gone "$edit"
    wm_keys "$editor" Escape
    wait_gone "$editor"
}

# list_placed WHEN GAME [SHOT]: the list window (F2) over the game window, left with Esc.
list_placed() {
    local list
    wm_keys "$2" F2
    list=$(wait_window '^Display$')
    placed "the list window $1" "$list" "$2"
    [ -z "${3:-}" ] || screen_shot "$3"
    wm_keys "$list" Escape
    wait_gone "$list"
}

# help_windows WHEN GAME: the knowledge tree (F3) and the player's guide beside the game window,
# and the About box over it, each wholly on the screen and closed from the keyboard.
help_windows() {
    local when=$1 game=$2 tree guide_window about
    wm_keys "$game" F3
    tree=$(wait_window '^Knowledge tree$')
    beside "the tree window $when" "$tree" "$game"
    # The game goes on while the tree is open beside it, and the tree stays.
    xdotool windowactivate "$game" 2>/dev/null || true
    wm_keys "$game" y
    wait_element "$game" RadioButton Yes "Is it a living animal?" >/dev/null
    xdotool search --sync --name '^Knowledge tree$' >/dev/null ||
        fail "the tree window went when the game was answered $when"
    beside "the tree window $when, after an answer in the game" "$tree" "$game"
    screen_shot "wm-tree-beside-the-game-${when// /-}"
    xdotool windowactivate "$tree" 2>/dev/null || true
    wm_keys "$tree" Escape
    wait_gone "$tree"
    wm_keys "$game" alt+h
    wait_menu >/dev/null
    xdotool key g
    guide_window=$(wait_window "^Player's guide\$" dialog)
    owned "$guide_window" "$game"
    beside "the guide $when" "$guide_window" "$game"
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

# wm_quit GAME: Exit from the game menu, under the window manager.
wm_quit() {
    wm_keys "$1" alt+m
    wait_menu >/dev/null
    xdotool key x
    wait_exit
}

passed() { say "PASSED: $journey in $(elapsed); screenshots in $shots"; }
