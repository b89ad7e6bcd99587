#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every test suite that needs no display, built and run under AddressSanitizer and
# UndefinedBehaviorSanitizer in build-asan beside the normal build.
set -euo pipefail

here=${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}
build=$here/build-asan
jobs=$(nproc 2>/dev/null || echo 2)

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DRINGWALD_GUI=OFF -DRINGWALD_BENCH=OFF -DRINGWALD_SANITIZE=address,undefined >/dev/null
cmake --build "$build" -j "$jobs"

export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The stopped-poster test runs once more when it fails, as in the normal build (scripts/dev).
racing='StoppedPosterHoldsUpNoReader'
ctest --test-dir "$build" -j "$jobs" --output-on-failure --timeout 900 -E "^gui\\.|$racing"
ctest --test-dir "$build" --output-on-failure --timeout 900 -R "$racing" --repeat until-pass:2
