#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Askalot developers
# SPDX-License-Identifier: MIT
# Installs what is missing, builds an optimised tree with the benchmarks, and prints their table.
# Extra arguments go to Google Benchmark (for example --benchmark_filter=Load).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/scripts/common.sh"

ensure_packages "${BUILD_PACKAGES[@]}" libbenchmark-dev
build "$ROOT/build-bench" -DCMAKE_BUILD_TYPE=Release -DASKALOT_BENCHMARKS=ON -DBUILD_TESTING=OFF
"$ROOT/build-bench/bench/askalot_bench" "$@"
