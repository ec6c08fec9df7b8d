#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Askalot developers
# SPDX-License-Identifier: MIT
# Installs what is missing, builds, and starts the game in the player's own folder.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/scripts/common.sh"

ensure_packages "${BUILD_PACKAGES[@]}" "${PLAY_PACKAGES[@]}"
build "$ROOT/build" >/dev/null
# The guide and the translations are where the build tree has them.
ASKALOT_PROGRAM="$ROOT/build/src/askalot" ASKALOT_SEED="$ROOT/data/objects.lst" \
    ASKALOT_DATA_DIR="$ROOT/build/data" exec "$ROOT/build/src/askalot-launcher.sh" "$@"
