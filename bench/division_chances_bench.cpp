// SPDX-License-Identifier: GPL-3.0-or-later
// The Boxers dialog's live chances: one boxer against every other man of a shipped division
// (the heavyweights' champion against the 41 others, 12 rounds) on 2 threads, over the sample the
// dialog fights while the form changes and over all 65,536 seeds once it rests, and as the
// dialog runs it (DivisionChancesRun, one SeedSweep per pair). Times are wall-clock.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "league/division_chances.h"
#include "roster/roster_source.h"

namespace {

struct Division {
  ringwald::records::BoxerRecord boxer;
  std::vector<ringwald::records::BoxerRecord> opponents;
};

const Division& Heavyweights() {
  static const Division division = [] {
    Division d;
    ringwald::roster::DivisionSource source;
    if (!ringwald::roster::ReadDivisionSource(
            std::string(RINGWALD_BUILT_FROM) + "/roster/heavy.toml", source)) {
      return d;
    }
    for (std::size_t i = 0; i < source.boxers.size(); ++i) {
      ringwald::records::BoxerRecord record;
      if (!ringwald::roster::MakeBoxerRecord(source.boxers[i], record)) continue;
      (i == 0 ? d.boxer : d.opponents.emplace_back()) = record;
    }
    return d;
  }();
  return division;
}

// The argument is the seeds of each pair: the live sample, or all of them.
void BM_DivisionChancesTwoThreads(benchmark::State& state) {
  const Division& d = Heavyweights();
  if (d.opponents.empty()) {
    state.SkipWithError("the heavyweight source cannot be read");
    return;
  }
  const auto seeds = ringwald::roster::EvenSample(static_cast<std::uint32_t>(state.range(0)));
  for (auto _ : state) {
    const ringwald::roster::DivisionChances chances =
        ringwald::roster::FightDivision(d.boxer, d.opponents, 12, 0, seeds, 2);
    benchmark::DoNotOptimize(chances.expectedRank);
  }
  state.counters["opponents"] = static_cast<double>(d.opponents.size());
  state.counters["bouts"] =
      benchmark::Counter(static_cast<double>(d.opponents.size()) * static_cast<double>(seeds.count),
                         benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_DivisionChancesTwoThreads)
    ->Arg(ringwald::roster::kLiveSample)
    ->Arg(ringwald::roster::kAllSeeds)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_DivisionChancesRunLiveSample(benchmark::State& state) {
  const Division& d = Heavyweights();
  if (d.opponents.empty()) {
    state.SkipWithError("the heavyweight source cannot be read");
    return;
  }
  for (auto _ : state) {
    ringwald::roster::DivisionChancesRun run;
    double rank = 0;
    run.start(d.boxer, d.opponents, 12, 0,
              ringwald::roster::EvenSample(ringwald::roster::kLiveSample), 2,
              [&rank](const ringwald::roster::DivisionChances& c, bool) { rank = c.expectedRank; });
    run.wait();
    benchmark::DoNotOptimize(rank);
  }
}
BENCHMARK(BM_DivisionChancesRunLiveSample)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
