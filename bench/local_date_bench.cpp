// SPDX-License-Identifier: GPL-3.0-or-later
// The local dates a posting reads: a season's next date (CalendarDaysLater) and a bout's date
// as text (IsoDate), under the system's zone (TZ unset, as the programs usually run) and under
// a zone TZ names. Each posting reads about five local times.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "data/local_date.h"
#include "tests/support/scoped_tz.h"

namespace {

using ringwald::testing::ScopedTz;

void LocalDatesOfABout(benchmark::State& state, const char* tz) {
  ScopedTz zone(tz ? std::optional<std::string>(tz) : std::nullopt);
  std::int64_t moment = 1767225600;  // 2026-01-01 00:00 UTC
  for (auto _ : state) {
    moment = ringwald::data::CalendarDaysLater(moment, 1);
    benchmark::DoNotOptimize(ringwald::data::IsoDate(moment));
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

void BM_LocalDatesSystemZone(benchmark::State& state) { LocalDatesOfABout(state, nullptr); }
BENCHMARK(BM_LocalDatesSystemZone);

void BM_LocalDatesNamedZone(benchmark::State& state) { LocalDatesOfABout(state, "Europe/Berlin"); }
BENCHMARK(BM_LocalDatesNamedZone);

}  // namespace

BENCHMARK_MAIN();
