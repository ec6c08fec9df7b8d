#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Askalot developers
# SPDX-License-Identifier: MIT
# Builds the sanitizer build and runs the whole test suite in it; ctest's results go to
# build-asan/Testing/results.xml.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

rm -f "$SANITIZE_BUILD/Testing/results.xml"
ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
ensure_check_packages
build_sanitized
use_sanitizer_options
status=0
run_tests "$SANITIZE_BUILD" || status=$?

# The figures of the random play and of the faults injected.
grep -ho "random play: .*\|faults injected: .*" "$SANITIZE_BUILD/Testing/Temporary/LastTest.log" || true
exit "$status"
