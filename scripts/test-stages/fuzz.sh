#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The libFuzzer targets, built with clang and the sanitizers in build-fuzz, each run for a short
# bounded time from its seeds and the corpus of earlier runs. A crash, a sanitizer report or a
# difference from the record manager's model fails the stage and leaves the input in
# build-fuzz/findings.
set -euo pipefail

here=${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}
build=$here/build-fuzz
jobs=$(nproc 2>/dev/null || echo 2)
seconds=${RINGWALD_FUZZ_SECONDS:-20}

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link \
  -DRINGWALD_GUI=OFF -DRINGWALD_BENCH=OFF -DRINGWALD_FUZZ=ON \
  -DRINGWALD_SANITIZE=address,undefined >/dev/null
cmake --build "$build" -j "$jobs" --target ringwald_fuzzers

export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
mkdir -p "$build/findings"
status=0
for fuzzer in "$build"/bin/fuzz_*; do
  name=$(basename "$fuzzer")
  corpus=$build/corpus/$name
  mkdir -p "$corpus"
  seeds=()
  [ -d "$here/tests/fuzz/corpus/$name" ] && seeds+=("$here/tests/fuzz/corpus/$name")
  echo "-- $name (${seconds}s)"
  if ! "$fuzzer" -max_total_time="$seconds" -runs=2000000 -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$build/findings/$name-" \
      "$corpus" "${seeds[@]}" >"$build/findings/$name.log" 2>&1; then
    echo "$name failed; its output:"
    tail -n 40 "$build/findings/$name.log"
    status=1
  else
    grep -E '^stat::number_of_executed_units' "$build/findings/$name.log" || true
  fi
done
exit $status
