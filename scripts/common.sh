# SPDX-FileCopyrightText: 2026 The Askalot developers
# SPDX-License-Identifier: MIT
# Shared by play.sh and test.sh: installs the Debian packages that are missing, then configures
# (once) and builds (incrementally).

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# How many jobs the build and ctest run at once: ASKALOT_JOBS (./test.sh -j N sets it), or one
# for each core.
JOBS=${ASKALOT_JOBS:-$(nproc)}
if ! [[ $JOBS =~ ^[1-9][0-9]*$ ]]; then
    echo "The number of jobs must be a whole number from 1 up, not \"$JOBS\"." >&2
    exit 2
fi

# ensure_packages PACKAGE...: installs those not yet installed, through sudo when not root.
ensure_packages() {
    local missing=() package
    for package in "$@"; do
        if ! dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null | grep -qx installed; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null 2>&1; then
            echo "These Debian packages are missing: ${missing[*]}" >&2
            echo "Install them as root (apt-get install ${missing[*]}), or install sudo." >&2
            exit 1
        fi
        sudo=(sudo)
    fi
    echo "Installing Debian packages: ${missing[*]}"
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq \
        --no-install-recommends "${missing[@]}"
}

BUILD_PACKAGES=(cmake ninja-build g++ qt6-base-dev qt6-svg-dev fonts-dejavu-core)
# What playing needs besides: Qt's own texts (the standard buttons) in the player's language, and
# xdg-open for the player's guide of the Help menu.
PLAY_PACKAGES=(qt6-translations-l10n xdg-utils)
# What the tests need besides: the validators of the desktop entry and the AppStream metadata,
# man and groff for the manual page, Qt's lupdate and lrelease for the translations with Qt's
# own catalogues, and a virtual X server with a hand for the keyboard and mouse, window
# properties, screenshots and a light window manager, so that windows are placed, framed and
# given the keyboard as on a desktop; Google Benchmark, whose every benchmark the tests run once,
# and clang-format, which checks that the code is formatted.
TEST_PACKAGES=(desktop-file-utils appstream man-db groff-base qt6-l10n-tools
    qt6-translations-l10n xvfb xdotool x11-utils imagemagick openbox libbenchmark-dev
    clang-format)
# What ./package.sh needs besides building: debhelper and dpkg-dev build the Debian package,
# lintian checks it, and lrelease (in qt6-l10n-tools) compiles its translations. The test
# command builds and checks the package too.
PACKAGING_PACKAGES=(debhelper dpkg-dev lintian qt6-l10n-tools)
TEST_PACKAGES+=("${PACKAGING_PACKAGES[@]}")
# For the sanitizer build and the fuzz targets: clang, with its sanitizer and libFuzzer runtimes.
CHECK_PACKAGES=(clang)

# ensure_check_packages: clang, and the runtimes of the clang that is there (their package is
# named after its major version, which moves with the distribution).
ensure_check_packages() {
    ensure_packages "${CHECK_PACKAGES[@]}"
    local major
    major=$(clang -dumpversion | cut -d. -f1)
    ensure_packages "libclang-rt-$major-dev"
}

# build DIR [CMAKE_ARGS...]: configures DIR the first time, then builds what changed.
build() {
    local dir=$1
    shift
    if [ ! -f "$dir/build.ninja" ]; then
        cmake -S "$ROOT" -B "$dir" -G Ninja "$@"
    else
        # Configured again each time (it is quick), so that a tool installed since the first
        # time, such as the test command's lupdate after a ./play.sh, is found.
        cmake -S "$ROOT" -B "$dir" >/dev/null
    fi
    cmake --build "$dir" --parallel "$JOBS"
}

# The sanitizer build: clang with AddressSanitizer and UndefinedBehaviorSanitizer, Qt's
# assertions on, and the fuzz targets.
SANITIZE_BUILD=$ROOT/build-asan
build_sanitized() {
    build "$SANITIZE_BUILD" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
        "-DCMAKE_CXX_FLAGS_DEBUG=-g -O1" -DASKALOT_SANITIZE=ON -DASKALOT_FUZZ=ON
}

# Any sanitizer report, a leak included, ends the program that made it with a failure. The
# sanitizers split their options at spaces and colons: a path is quoted whole.
use_sanitizer_options() {
    export ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1:detect_stack_use_after_return=1
    export UBSAN_OPTIONS=halt_on_error=1:abort_on_error=1:print_stacktrace=1
    export LSAN_OPTIONS="suppressions=\"$ROOT/scripts/lsan.supp\":print_suppressions=0"
}

# run_tests DIR: runs the test suite of DIR, with ctest's results in DIR/Testing/results.xml.
run_tests() {
    local dir=$1
    rm -f "$dir/Testing/results.xml"
    ctest --test-dir "$dir" --output-on-failure --parallel "$JOBS" \
        --output-junit "$dir/Testing/results.xml"
}
