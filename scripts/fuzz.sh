#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Askalot developers
# SPDX-License-Identifier: MIT
# Usage: scripts/fuzz.sh SECONDS [TARGET...]
# Runs each fuzz target (all of those listed in fuzz/targets unless some are named) for SECONDS,
# starting from its seeds in fuzz/corpus/<target>. The inputs it finds go to
# build-asan/fuzz-corpus/<target> and grow from one run to the next; the repository is never
# written. An input that breaks a rule or makes a sanitizer report is kept in
# build-asan/fuzz-crashes/ and fails the run; replay it with build-asan/fuzz/<target> <file>.
# Each target's outcome, "passed" or "failed", is written to build-asan/fuzz-results.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

seconds=${1:?usage: scripts/fuzz.sh SECONDS [TARGET...]}
shift
targets=("$@")
[ ${#targets[@]} -gt 0 ] || mapfile -t targets <"$ROOT/fuzz/targets"

results=$SANITIZE_BUILD/fuzz-results
rm -f "$results"
ensure_packages "${BUILD_PACKAGES[@]}"
ensure_check_packages
build_sanitized
use_sanitizer_options

crashes=$SANITIZE_BUILD/fuzz-crashes
mkdir -p "$crashes"
failed=0
for target in "${targets[@]}"; do
    corpus=$SANITIZE_BUILD/fuzz-corpus/$target
    log=$SANITIZE_BUILD/fuzz-$target.log
    mkdir -p "$corpus"
    options=(-max_total_time="$seconds" -timeout=10 -print_final_stats=1
        -artifact_prefix="$crashes/$target-")
    [ -f "$ROOT/fuzz/$target.dict" ] && options+=(-dict="$ROOT/fuzz/$target.dict")
    if ! "$SANITIZE_BUILD/fuzz/$target" "${options[@]}" "$corpus" "$ROOT/fuzz/corpus/$target" \
        >"$log" 2>&1; then
        tail -n 40 "$log"
        echo "$target failed; the input is in $crashes, the whole log in $log" >&2
        echo "$target failed" >>"$results"
        failed=1
        continue
    fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "$target: $runs executions in $seconds s, corpus of $(ls "$corpus" | wc -l) found inputs"
    echo "$target passed" >>"$results"
done
exit "$failed"
