#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Askalot developers
# SPDX-License-Identifier: MIT
# Usage: scripts/summary.sh NAME=RESULTS...
# Prints what ran, as observed: for each ctest results file (JUnit XML, from ctest
# --output-junit) or fuzz results file (lines "<target> passed|failed"), its tests passed,
# failed and skipped, then one line for all of them. A results file that is missing counts as
# one failure: that step did not get as far as running its tests.
set -uo pipefail

total_passed=0
total_failed=0
total_skipped=0
for entry in "$@"; do
    name=${entry%%=*}
    file=${entry#*=}
    passed=0 failed=0 skipped=0
    if [ ! -s "$file" ]; then
        failed=1
        echo "$name: no results (the step stopped before its tests ran)"
    elif [[ $file == *.xml ]]; then
        passed=$(grep -c '<testcase [^>]*status="run"' "$file")
        failed=$(grep -c '<testcase [^>]*status="fail"' "$file")
        skipped=$(grep -c '<testcase [^>]*status="\(notrun\|disabled\)"' "$file")
        echo "$name: $passed passed, $failed failed, $skipped skipped"
    else
        passed=$(grep -c ' passed$' "$file")
        failed=$(grep -c ' failed$' "$file")
        echo "$name: $passed passed, $failed failed"
    fi
    total_passed=$((total_passed + passed))
    total_failed=$((total_failed + failed))
    total_skipped=$((total_skipped + skipped))
done
echo "all: $total_passed passed, $total_failed failed, $total_skipped skipped"
[ "$total_failed" -eq 0 ]
