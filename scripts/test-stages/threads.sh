#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The code that runs on several threads, built and run under ThreadSanitizer in build-tsan beside
# the normal build: the seed sweep, a boxer's chances against his division and the calibration
# (league tests), the odds and calibrate commands of ringwald-cli, and the Odds window's and the
# Boxers dialog's workers inside the desktop program. Only the targets of those tests are built.
set -euo pipefail

here=${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}
build=$here/build-tsan
jobs=$(nproc 2>/dev/null || echo 2)

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DRINGWALD_BENCH=OFF -DRINGWALD_SANITIZE=thread >/dev/null
gui=$(sed -n 's/^RINGWALD_GUI:BOOL=//p' "$build/CMakeCache.txt")
targets=(league_tests roster_cli_tests roster_data)
tests='^league\.(SeedSweep|DivisionChances|Calibration)\.|^roster\.RosterCli\.(Odds|Calibrate)'
if [ "$gui" = ON ]; then
  targets+=(league_windows_test views_boxer_editor_test)
  tests+='|^gui\.(league_windows_test|views_boxer_editor_test)$'
fi
cmake --build "$build" -j "$jobs" --target "${targets[@]}"

# Qt and the C++ library are not built with the sanitizer: what they do inside themselves (Qt's
# own thread pool drawing the charts, for one) is left out, while every access of the program's
# own code is checked. The tests start ringwald-cli from a process that already has threads.
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:ignore_noninstrumented_modules=1:die_after_fork=0
export QT_QPA_PLATFORM=offscreen
# A kernel that spreads mappings over more address bits than ThreadSanitizer expects makes it
# stop at start; the tests then run with the address space laid out in order.
run=()
if setarch "$(uname -m)" -R true 2>/dev/null; then
  run=(setarch "$(uname -m)" -R)
fi
"${run[@]}" ctest --test-dir "$build" -j "$jobs" --output-on-failure --timeout 900 -R "$tests"
