#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Askalot developers
# SPDX-License-Identifier: MIT
# Starts Askalot in the player's own folder, which holds the knowledge file objects.lst. The
# first start seeds it with the knowledge file that ships with the game; a player's file is
# never overwritten.
set -euo pipefail

here=$(cd "$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")" && pwd)
program=${ASKALOT_PROGRAM:-$here/../libexec/askalot/askalot}
seed=${ASKALOT_SEED:-$here/../share/askalot/objects.lst}
folder=${ASKALOT_HOME:-${XDG_DATA_HOME:-$HOME/.local/share}/askalot}

if [ -z "${QT_QPA_PLATFORM:-}" ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "Askalot is a desktop game and needs a graphical display, but none was found" >&2
    echo "(neither DISPLAY nor WAYLAND_DISPLAY is set). Start it from a desktop session." >&2
    exit 1
fi

mkdir -p "$folder"
if [ ! -e "$folder/objects.lst" ]; then
    # Copy beside it and move into place, so that an interrupted copy never looks like a file.
    cp "$seed" "$folder/.objects.lst.seed"
    mv -n "$folder/.objects.lst.seed" "$folder/objects.lst"
    rm -f "$folder/.objects.lst.seed"
fi

cd "$folder"
exec "$program" "$@"
