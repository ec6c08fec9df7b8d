#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Askalot developers
# SPDX-License-Identifier: MIT
# validate.sh PACKAGE TOOL ARGS...: runs a validator that Debian packages, and says which package
# to install when it is missing (./test.sh installs it).
set -euo pipefail
package=$1
tool=$2
shift 2
if ! command -v "$tool" >/dev/null 2>&1; then
    echo "$tool is missing: install the Debian package $package (./test.sh does)." >&2
    exit 1
fi
"$tool" "$@"
