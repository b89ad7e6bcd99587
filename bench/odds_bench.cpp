// SPDX-License-Identifier: GPL-3.0-or-later
// The exact odds of a 12-round pair over all 65,536 seeds, as ringwald-cli odds and the desktop
// program's Odds window compute them, on every core: in one call (FightAllSeeds), and as the
// window runs it, in batches on workers it can stop (SeedSweep). Times are wall-clock.

#include <benchmark/benchmark.h>

#include "league/seed_sweep.h"
#include "tests/engine/engine_test_support.h"

namespace {

// The engine tests' two records of typical activity (6 falling to 2 over the rounds).
ringwald::engine::BoutRequest TypicalRequest() {
  ringwald::engine::BoutRequest request;
  request.first = ringwald::engine::testing::LoadRecordFixture("puncher.txt");
  request.second = ringwald::engine::testing::LoadRecordFixture("boxer.txt");
  request.rounds = 12;
  request.division = 3;
  return request;
}

// The argument is the number of threads, 0 for every core the bench may run on (so
// `taskset -c 0,1` gives two).
void BM_OddsAllSeeds(benchmark::State& state) {
  const auto request = TypicalRequest();
  const auto threads = static_cast<unsigned>(state.range(0));
  for (auto _ : state) {
    const ringwald::roster::BoutTally tally = ringwald::roster::FightAllSeeds(request, threads);
    benchmark::DoNotOptimize(tally.bouts);
  }
  state.counters["threads"] = threads ? threads : ringwald::roster::DefaultThreads();
}
BENCHMARK(BM_OddsAllSeeds)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// What a sweep costs besides its bouts: 64 seeds (some 40 microseconds of bouts) on `threads`
// threads, so the threads' start, their first Bout and their pair's table are most of it.
void BM_OddsSweepFixedCost(benchmark::State& state) {
  const auto request = TypicalRequest();
  const auto threads = static_cast<unsigned>(state.range(0));
  const ringwald::roster::SeedSample seeds = ringwald::roster::EvenSample(64);
  for (auto _ : state) {
    const ringwald::roster::BoutTally tally = ringwald::roster::FightSeeds(request, seeds, threads);
    benchmark::DoNotOptimize(tally.bouts);
  }
}
BENCHMARK(BM_OddsSweepFixedCost)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_OddsSweep(benchmark::State& state) {
  const auto request = TypicalRequest();
  for (auto _ : state) {
    ringwald::roster::BoutTally tally;
    ringwald::roster::SeedSweep sweep;
    sweep.start(request, 0, [&tally](const ringwald::roster::BoutTally& t, bool) { tally = t; });
    sweep.wait();
    benchmark::DoNotOptimize(tally.bouts);
  }
}
BENCHMARK(BM_OddsSweep)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
