#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Askalot developers
# SPDX-License-Identifier: MIT
# lintian.sh PACKAGE_DIR DEBIAN_DIR: checks the package that build-package.sh left in
# PACKAGE_DIR with lintian, and fails on any error or warning. Every override in DEBIAN_DIR's
# lintian-overrides files says why, in a comment right above it.
set -euo pipefail
packages=$1
debian=$2

status=0
for overrides in "$debian"/*lintian-overrides "$debian"/source/lintian-overrides; do
    [ -f "$overrides" ] || continue
    previous=
    while IFS= read -r line || [ -n "$line" ]; do
        if [ -n "$line" ] && [ "${line#\#}" = "$line" ] && [ "${previous#\#}" = "$previous" ]; then
            echo "$overrides: this override gives no reason in a comment above it: $line" >&2
            status=1
        fi
        previous=$line
    done <"$overrides"
done

if ! command -v lintian >/dev/null 2>&1; then
    echo "lintian is missing: install the Debian package lintian (./test.sh does)." >&2
    exit 1
fi
changes=("$packages"/askalot_*.changes)
if [ ! -f "${changes[0]}" ]; then
    echo "No package in $packages: the test package_build makes it." >&2
    exit 1
fi
output=$(lintian --display-info --fail-on error,warning "${changes[@]}" 2>&1) || status=1
echo "$output"
if grep -q '^[EW]: ' <<<"$output"; then
    status=1
fi
exit "$status"
