#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Askalot developers
# SPDX-License-Identifier: MIT
# manual-page.sh PREFIX: the installed manual page renders without a single warning of groff or
# man, has the sections a player looks for, and names installed files that are there.
set -euo pipefail
prefix=$1
page=$prefix/share/man/man6/askalot.6
for tool in man:man-db groff:groff-base; do
    if ! command -v "${tool%%:*}" >/dev/null 2>&1; then
        echo "${tool%%:*} is missing: install the Debian package ${tool#*:} (./test.sh does)." >&2
        exit 1
    fi
done
[ -f "$page" ] || { echo "no manual page at $page" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings=all,mac -l "$page" >"$work/page" 2>"$work/warnings" ||
    status=$?
if [ "$status" -ne 0 ] || [ -s "$work/warnings" ]; then
    echo "man failed (status $status) or warned on $page:" >&2
    cat "$work/warnings" >&2
    exit 1
fi

for section in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" FILES ENVIRONMENT \
    "STARTING AFRESH"; do
    grep -qx "$section" "$work/page" || { echo "no section $section" >&2; exit 1; }
done
for text in "askalot - the guessing game that learns" "-h, --help" "-v, --version" \
    XDG_DATA_HOME XDG_CONFIG_HOME HOME "~/.local/share/askalot/objects.lst" \
    "~/.config/Askalot/Askalot.ini"; do
    grep -qF -- "$text" "$work/page" || { echo "the page does not tell \"$text\"" >&2; exit 1; }
done
# The installed files it names by their full paths are there. A long path may be broken after
# a slash, at the end of a line: the lines are joined to find it.
sed -e ':a' -e 'N' -e '$!ba' -e 's/\/\n */\//g' "$work/page" >"$work/joined"
for path in "$prefix/share/askalot/objects.lst" "$prefix/share/askalot/guide/index.html"; do
    [ -f "$path" ] || { echo "missing: $path" >&2; exit 1; }
    grep -qF -- "$path" "$work/joined" || { echo "the page does not name $path" >&2; exit 1; }
done
echo "The manual page renders without warnings and names what is installed."
