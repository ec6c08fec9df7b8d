#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Askalot developers
# SPDX-License-Identifier: MIT
# Installs what is missing, builds the Debian package from a clean copy of the tree into
# build-deb/, checks it with lintian, and prints the package's path.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/scripts/common.sh"

ensure_packages "${BUILD_PACKAGES[@]}" "${PACKAGING_PACKAGES[@]}"
package=$("$ROOT/packaging/build-package.sh" "$ROOT" "$ROOT/build-deb")
# Every error and warning fails; the notes (I:) are shown too.
lintian --display-info --fail-on error,warning "${package%.deb}.changes"
echo "$package"
