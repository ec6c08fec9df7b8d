#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Askalot developers
# SPDX-License-Identifier: MIT
# build-package.sh SOURCE OUT: builds the binary Debian package of the tree SOURCE from a clean
# copy of it in OUT, and prints the package's path. The copy holds what git tracks (with its
# changes not yet committed, and new files that git does not ignore), or, outside a git
# clone, the tree without its build folders; no build of SOURCE leaks in. OUT keeps the
# package, its .changes and .buildinfo, and the build's log, build.log.
#
# DEB_BUILD_OPTIONS may add options of its own; nocheck and parallel (the number of
# processors, or ASKALOT_PACKAGE_JOBS) are always given.
set -euo pipefail
source=$(cd "$1" && pwd -P)
mkdir -p "$2"
out=$(cd "$2" && pwd)

for tool in dpkg-buildpackage dh; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "$tool is missing: install the Debian packages dpkg-dev and debhelper" \
            "(./package.sh and ./test.sh do)." >&2
        exit 1
    fi
done

version=$(dpkg-parsechangelog -l "$source/packaging/debian/changelog" -S Version)
arch=$(dpkg-architecture -qDEB_HOST_ARCH)
copy=$out/askalot-$version
rm -rf "$copy"
rm -f "$out"/askalot_* "$out"/askalot-dbgsym_* "$out/build.log"
mkdir -p "$copy"

if git -C "$source" rev-parse --show-toplevel >/dev/null 2>&1 &&
    [ "$(git -C "$source" rev-parse --show-toplevel)" = "$source" ]; then
    # A file deleted but not yet committed is left out.
    git -C "$source" ls-files -z --cached |
        (cd "$source" && while IFS= read -r -d '' file; do
            if [ -e "$file" ] || [ -L "$file" ]; then printf '%s\0' "$file"; fi
        done) |
        tar -C "$source" --null --no-recursion -T - -cf - | tar -C "$copy" -xf -
else
    # OUT too, when it is inside the tree.
    touch "$out/.askalot-package-folder"
    tar -C "$source" --exclude-tag-all=CMakeCache.txt --exclude-tag-all=.askalot-package-folder \
        --exclude=./.git --exclude=./debian -cf - . |
        tar -C "$copy" -xf -
fi
"$source/packaging/make-debian-dir.sh" "$copy"

jobs=${ASKALOT_PACKAGE_JOBS:-$(nproc)}
echo "Building the package in $copy (log: $out/build.log)" >&2
if ! (cd "$copy" && DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:+$DEB_BUILD_OPTIONS }nocheck parallel=$jobs" \
    dpkg-buildpackage -us -uc -b) >"$out/build.log" 2>&1; then
    tail -n 40 "$out/build.log" >&2
    echo "The package build failed; its log is $out/build.log" >&2
    exit 1
fi
# The copy with its build folder is large, and nothing of it is needed any more.
rm -rf "$copy"

package=$out/askalot_${version}_$arch.deb
if [ ! -f "$package" ]; then
    echo "The build made no $package" >&2
    exit 1
fi
echo "$package"
