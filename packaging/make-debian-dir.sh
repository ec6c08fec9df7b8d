#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Askalot developers
# SPDX-License-Identifier: MIT
# make-debian-dir.sh [TREE]: copies the Debian packaging into TREE/debian (by default, into the
# tree this script belongs to), where dpkg-buildpackage looks for it. A debian/ already there
# is replaced.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
tree=${1:-$here/..}
rm -rf "$tree/debian"
cp -R "$here/debian" "$tree/debian"
