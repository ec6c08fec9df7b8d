#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Askalot developers
# SPDX-License-Identifier: MIT
# Installs what is missing, builds, and runs every test: headless on Qt's offscreen platform,
# and the installed game on a virtual X server; then the whole suite again under the
# sanitizers, and each fuzz target for a short while. Every step runs even when one before it
# failed; the last line sums up what was observed to pass, fail and be skipped.
# Usage: ./test.sh [-j JOBS]: the build and ctest run JOBS jobs at once (ASKALOT_JOBS does the
# same); one for each core unless told.
set -euo pipefail
while [ $# -gt 0 ]; do
    case $1 in
    -j | --jobs)
        [ $# -ge 2 ] || { echo "Usage: $0 [-j JOBS]" >&2; exit 2; }
        export ASKALOT_JOBS=$2
        shift 2
        ;;
    -j* | --jobs=*)
        value=${1#--jobs=}
        export ASKALOT_JOBS=${value#-j}
        shift
        ;;
    *)
        echo "Usage: $0 [-j JOBS]" >&2
        exit 2
        ;;
    esac
done
source "$(dirname "${BASH_SOURCE[0]}")/scripts/common.sh"

ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
rm -f "$ROOT/build/Testing/results.xml"
status=0
if build "$ROOT/build"; then
    run_tests "$ROOT/build" || status=1
else
    status=1
fi
"$ROOT/scripts/sanitized-tests.sh" || status=1
"$ROOT/scripts/fuzz.sh" 20 || status=1

"$ROOT/scripts/summary.sh" "tests=$ROOT/build/Testing/results.xml" \
    "sanitized tests=$SANITIZE_BUILD/Testing/results.xml" \
    "fuzz targets=$SANITIZE_BUILD/fuzz-results" || status=1
exit "$status"
