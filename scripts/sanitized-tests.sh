#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Askalot developers
# SPDX-License-Identifier: MIT
# Builds the sanitizer build and runs the whole test suite in it.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${CHECK_PACKAGES[@]}"
build_sanitized
use_sanitizer_options
ctest --test-dir "$SANITIZE_BUILD" --output-on-failure --parallel "$(nproc)"

# The figures of the random play and of the faults injected.
grep -ho "random play: .*\|faults injected: .*" "$SANITIZE_BUILD/Testing/Temporary/LastTest.log" || true
