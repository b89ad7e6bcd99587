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

namespace {

// Sets TZ (or unsets it for nullopt) while a benchmark runs.
class ScopedTz {
 public:
  explicit ScopedTz(const char* value) {
    if (const char* old = std::getenv("TZ")) m_old = old;
    if (value) {
      ::setenv("TZ", value, 1);
    } else {
      ::unsetenv("TZ");
    }
  }
  ~ScopedTz() {
    if (m_old) {
      ::setenv("TZ", m_old->c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
  }
  ScopedTz(const ScopedTz&) = delete;
  ScopedTz& operator=(const ScopedTz&) = delete;

 private:
  std::optional<std::string> m_old;
};

void LocalDatesOfABout(benchmark::State& state, const char* tz) {
  ScopedTz zone(tz);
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
