#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Askalot developers
# SPDX-License-Identifier: MIT
# Installs what is missing, builds, and runs every test: headless on Qt's offscreen platform,
# and the installed game on a virtual X server; then the whole suite again under the
# sanitizers, and each fuzz target for a short while.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/scripts/common.sh"

ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
build "$ROOT/build"
ctest --test-dir "$ROOT/build" --output-on-failure --parallel "$(nproc)"

"$ROOT/scripts/sanitized-tests.sh"
"$ROOT/scripts/fuzz.sh" 20

# Reaching here, everything passed: both suites and the three fuzz targets.
count() { ctest --test-dir "$1" -N | sed -n 's/^Total Tests: //p'; }
echo "all: $(($(count "$ROOT/build") + $(count "$SANITIZE_BUILD") + 3)) passed, 0 failed"
