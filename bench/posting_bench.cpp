// SPDX-License-Identifier: GPL-3.0-or-later
// Posting against the disk: a raw 4 KiB write and fdatasync (the disk's price of one durable
// write, measured first, in the same run and folder); a season of the shipped heavyweights (42
// boxers, 861 bouts, one action posting in groups) per bout in syncs and in those raw writes'
// worth of time; one bout posted on its own (its own action) and in a desktop session's action;
// and the reading of a division that
// `odds` does before its first bout.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "data/boxer_file.h"
#include "data/btrieve_testing.h"
#include "data/league.h"
#include "data/league_folder.h"
#include "data/posting.h"
#include "league/season.h"
#include "roster/division_roster.h"
#include "tests/support/scratch_dir.h"

namespace {

using namespace ringwald;
namespace fs = std::filesystem;

// The raw write's time in ms, once measured; the season bench divides by it.
double g_rawMs = 0;

// A league of the shipped roster, copied afresh.
struct ShippedLeague {
  ringwald::testing::ScratchDir dir{"ringwald-bench-posting"};
  data::League league{dir.path() + "/league"};
  ShippedLeague() {
    std::error_code error;
    fs::copy(data::ShippedRosterFolder(), league.folder(), fs::copy_options::recursive, error);
    if (error || !data::RecoverPendingBouts(league)) std::abort();
  }
};

// A 4 KiB block written and synced with fdatasync, over and over at the same place.
void RawWriteAndSync(benchmark::State& state) {
  ringwald::testing::ScratchDir dir{"ringwald-bench-posting"};
  const std::string path = dir.path() + "/raw";
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) std::abort();
  char block[4096] = {};
  long writes = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    block[0] = static_cast<char>(writes);
    if (::pwrite(fd, block, sizeof block, 0) != sizeof block || ::fdatasync(fd) != 0) std::abort();
    ++writes;
  }
  const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
  ::close(fd);
  g_rawMs = took.count() / static_cast<double>(writes);
  state.counters["ms"] = g_rawMs;
}
BENCHMARK(RawWriteAndSync)->Unit(benchmark::kMicrosecond)->MinTime(1.0)->UseRealTime();

// A season of the shipped heavyweights, 12 rounds, as `ringwald-cli season` posts it: the first
// of a new league (which makes every boxer's history file), or with `seasonsBefore` seasons
// posted first, untimed (every posting then writes to files that are there).
void Seasons(benchmark::State& state, int seasonsBefore) {
  double seconds = 0;
  long syncs = 0, bouts = 0;
  for (auto _ : state) {
    ShippedLeague shipped;
    roster::SeasonOptions options;
    options.division = 0;  // Heavyweight
    options.rounds = 12;
    options.seed = 1;
    options.start = 1'800'000'000;
    for (int before = 0; before < seasonsBefore; ++before) {
      roster::SeasonReport earlier;
      if (!roster::RunSeason(shipped.league, options, earlier)) std::abort();
      options.start += 100 * 86400;
    }
    roster::SeasonReport report;
    const long before = data::SyncsSoFar();
    const auto start = std::chrono::steady_clock::now();
    if (!roster::RunSeason(shipped.league, options, report) || report.posted != 861) {
      std::abort();
    }
    const double took =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(took);
    seconds += took;
    syncs += data::SyncsSoFar() - before;
    bouts += static_cast<long>(report.posted);
  }
  const double msPerBout = 1000 * seconds / static_cast<double>(bouts);
  state.counters["ms/bout"] = msPerBout;
  state.counters["syncs/bout"] = static_cast<double>(syncs) / static_cast<double>(bouts);
  if (g_rawMs > 0) state.counters["raw syncs' time/bout"] = msPerBout / g_rawMs;
}
void SeasonOfTheHeavyweights(benchmark::State& state) { Seasons(state, 0); }
BENCHMARK(SeasonOfTheHeavyweights)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

void SecondSeasonOfTheHeavyweights(benchmark::State& state) { Seasons(state, 1); }
BENCHMARK(SecondSeasonOfTheHeavyweights)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseManualTime();

// One bout posted on its own, as `ringwald-cli fight` posts it (`inSession` false), or as the
// desktop program's fight card posts it, within the session's action.
void OneBout(benchmark::State& state, bool inSession) {
  ShippedLeague shipped;
  std::optional<data::PostingAction> session;
  if (inSession) session.emplace(shipped.league);
  std::vector<records::BoxerKey> keys;
  records::BoxerRecord boxers[2];
  if (!data::ListBoxerKeys(shipped.league, 0, keys) || keys.size() < 2 ||
      !data::ReadBoxer(shipped.league, 0, keys[0], boxers[0]) ||
      !data::ReadBoxer(shipped.league, 0, keys[1], boxers[1])) {
    std::abort();
  }
  data::FinishedBout bout;
  bout.division = 0;
  bout.scheduledRounds = 10;
  bout.result = records::BoutResult::Decision;
  bout.winner = data::BoutWinner::First;
  bout.first = boxers[0];
  bout.second = boxers[1];
  std::time_t when = 1'800'000'000;
  const long before = data::SyncsSoFar();
  long posted = 0;
  for (auto _ : state) {
    if (!data::PostBout(shipped.league, bout, when++)) std::abort();
    ++posted;
  }
  const double syncs = static_cast<double>(data::SyncsSoFar() - before);
  state.counters["syncs/bout"] = syncs / static_cast<double>(posted);
}
void OneBoutAlone(benchmark::State& state) { OneBout(state, false); }
BENCHMARK(OneBoutAlone)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

void OneBoutInADesktopSession(benchmark::State& state) { OneBout(state, true); }
BENCHMARK(OneBoutInADesktopSession)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

// What `odds` and the desktop's Odds window read before the first bout: a division's boxers.
void ReadTheHeavyweights(benchmark::State& state) {
  ShippedLeague shipped;
  for (auto _ : state) {
    roster::DivisionBoxers boxers;
    if (!roster::LoadDivision(shipped.league, 0, boxers) || boxers.keys.size() < 2) std::abort();
    benchmark::DoNotOptimize(boxers);
  }
}
BENCHMARK(ReadTheHeavyweights)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
