#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Askalot developers
# SPDX-License-Identifier: MIT
# Installs what is missing, builds, and starts the game in the player's own folder.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/scripts/common.sh"

ensure_packages "${BUILD_PACKAGES[@]}"
build "$ROOT/build" >/dev/null
ASKALOT_PROGRAM="$ROOT/build/src/askalot" ASKALOT_SEED="$ROOT/data/objects.lst" \
    exec "$ROOT/build/src/askalot-launcher.sh" "$@"
