// SPDX-License-Identifier: GPL-3.0-or-later
// What a bout costs the desktop program's open windows as the league grows: a league of 42
// heavyweights with 0, 10,000 and 100,000 posted bouts (each built once, outside the timing, by
// posting synthetic results in one posting action), and
//  - BM_RankingsLoad: the division's rankings read whole (the Rankings window opening, the
//    rankings command): it reads the log and every history, so it grows with the league;
//  - BM_BoutWithWindowsOpen: one bout posted between two boxers while the division's Rankings and
//    Statistics windows and both boxers' Record windows are open, and each window taking it, as
//    the Bout window has them do; the figure to hold steady from 0 to 100,000 bouts;
//  - BM_WindowsTakeABout: the same with the posting left out of the timing, the windows' part
//    alone;
//  - BM_RankingsWindowOpen, BM_RecordWindowOpen: a window's first load at 100,000 bouts, all of
//    them heavyweight or one in nine (the others of a second division).
// The windows run on Qt's offscreen platform. The leagues are made under TMPDIR, which is
// /dev/shm when the caller names none and the machine has it: building 110,000 bouts then takes
// seconds rather than one disk sync each, and the posting timed is the program's own work (the
// disk's part of a posting is timed by ringwald_bench_btrieve). Times are wall-clock.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTextDocument>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/boxer_name.h"
#include "data/division_files.h"
#include "data/league.h"
#include "data/posting.h"
#include "league/rankings.h"
#include "league/season.h"
#include "tests/support/scratch_dir.h"
#include "ui/text_pane.h"
#include "views/championships_window.h"
#include "views/rankings_window.h"
#include "views/record_window.h"
#include "views/statistics_window.h"

namespace {

using namespace ringwald;

constexpr int kDivision = 0;
constexpr std::size_t kBoxers = 42;

constexpr int kOtherDivision = 1;

records::BoxerRecord Boxer(std::size_t i, const std::string& division = "HEAVY") {
  records::BoxerRecord record;
  std::string code(3, 'A');
  for (std::size_t v = i, c = 3; c-- > 0; v /= 26) code[c] = static_cast<char>('A' + v % 26);
  const records::BoxerKey key = data::MakeBoxerKey(division + code, "FIRST", "USA");
  std::copy(key.begin(), key.end(), record.bytes.begin());
  const std::string profile = division.substr(0, 2) + code + " 79 A B C none 0 1 0 X 40 0";
  std::copy(profile.begin(), profile.end(), record.bytes.begin() + records::kProfileOffset);
  return record;
}

// A heavyweight league with `bouts` posted bouts: round robins of the division one after the
// other, a minute apart, the results spread over wins of either corner, draws and stoppages. With
// `others` > 0, each heavyweight bout is followed by as many bouts of a second division (42
// cruiserweights), as a league of many divisions holds them.
class BenchLeague {
 public:
  explicit BenchLeague(std::uint64_t bouts, int others = 0) {
    for (std::size_t i = 0; i < kBoxers; ++i) boxers.push_back(Boxer(i));
    if (!data::WriteDivisionFiles(files, kDivision, boxers, {})) std::abort();
    std::vector<records::BoxerRecord> cruisers;
    for (std::size_t i = 0; others > 0 && i < kBoxers; ++i) cruisers.push_back(Boxer(i, "CRUIS"));
    if (others > 0 && !data::WriteDivisionFiles(files, kOtherDivision, cruisers, {})) std::abort();
    const auto began = std::chrono::steady_clock::now();
    {
      data::PostingAction action(files);
      roster::SeasonOptions options;
      std::size_t next = 0;
      while (posted < bouts) {
        roster::ForEachSeasonBout(kBoxers, options, [&](const roster::SeasonBout& b) {
          post(b.first, b.second);
          for (int i = 0; i < others && posted < bouts; ++i, ++next) {
            post(next % kBoxers, (next / kBoxers + next + 1) % kBoxers, &cruisers, kOtherDivision);
          }
          return posted < bouts;
        });
      }
      if (!action.finish()) std::abort();
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::fprintf(stderr, "a league of %llu bouts built in %.1f s\n",
                 static_cast<unsigned long long>(posted), seconds);
  }

  // Posts one more bout between boxers `a` and `b` (of `of`, the heavyweights unless given).
  void post(std::size_t a, std::size_t b, const std::vector<records::BoxerRecord>* of = nullptr,
            int division = kDivision) {
    if (of == nullptr) of = &boxers;
    if (a == b) b = (b + 1) % of->size();
    data::FinishedBout bout;
    bout.division = division;
    bout.scheduledRounds = 10;
    bout.seed = static_cast<std::uint16_t>(posted);
    const std::uint64_t kind = (posted * 2654435761u) >> 7;
    static constexpr records::BoutResult kResults[] = {
        records::BoutResult::Decision, records::BoutResult::Ko, records::BoutResult::Tko,
        records::BoutResult::Decision, records::BoutResult::Draw};
    bout.result = kResults[kind % std::size(kResults)];
    if (bout.result == records::BoutResult::Draw) {
      bout.winner = data::BoutWinner::None;
    } else {
      bout.winner = (kind / 5) % 2 == 0 ? data::BoutWinner::First : data::BoutWinner::Second;
    }
    bout.stoppageRound =
        bout.result == records::BoutResult::Ko || bout.result == records::BoutResult::Tko
            ? 1 + static_cast<std::uint16_t>(kind % 10)
            : 0;
    bout.first = (*of)[a];
    bout.second = (*of)[b];
    if (!data::PostBout(files, bout, m_when)) std::abort();
    m_when += 60;
    ++posted;
  }

  ringwald::testing::ScratchDir dir{"ringwald-bench-windows"};
  data::League files{dir.path()};
  std::vector<records::BoxerRecord> boxers;
  std::uint64_t posted = 0;

 private:
  std::int64_t m_when = 1'000'000'000;
};

// One league per size (and share of other bouts), built the first time a benchmark asks for it
// and shared by all of them.
BenchLeague& LeagueOf(std::uint64_t bouts, int others = 0) {
  static std::map<std::pair<std::uint64_t, int>, std::unique_ptr<BenchLeague>> leagues;
  auto& league = leagues[{bouts, others}];
  if (!league) league = std::make_unique<BenchLeague>(bouts, others);
  return *league;
}

// The heavyweights' share of the leagues of the first-load benchmarks: one bout in nine, as in a
// league of every division (11,193 of 100,462 in ringwald_bench_reads' league).
constexpr int kOthersPerHeavyweightBout = 8;

// A window opening on a league of range(0) bouts, range(1) of other divisions for each
// heavyweight bout: what it reads of the log before it shows.
void BM_RankingsWindowOpen(benchmark::State& state) {
  BenchLeague& league =
      LeagueOf(static_cast<std::uint64_t>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) {
    std::unique_ptr<views::RankingsWindow> window =
        views::RankingsWindow::Create(league.files, kDivision);
    if (!window) std::abort();
  }
  state.counters["bouts"] = static_cast<double>(league.posted);
}

void BM_RecordWindowOpen(benchmark::State& state) {
  BenchLeague& league =
      LeagueOf(static_cast<std::uint64_t>(state.range(0)), static_cast<int>(state.range(1)));
  views::RecordRequest request;
  request.division = kDivision;
  request.record = league.boxers[0];
  for (auto _ : state) {
    std::unique_ptr<views::RecordWindow> window =
        views::RecordWindow::Create(league.files, request);
    if (!window) std::abort();
  }
  state.counters["bouts"] = static_cast<double>(league.posted);
}

void BM_RankingsLoad(benchmark::State& state) {
  BenchLeague& league = LeagueOf(static_cast<std::uint64_t>(state.range(0)));
  for (auto _ : state) {
    roster::Rankings rankings;
    if (!roster::LoadRankings(league.files, kDivision, rankings)) std::abort();
    benchmark::DoNotOptimize(rankings.bouts);
  }
  state.counters["bouts"] = static_cast<double>(league.posted);
}

// The four windows a bout between boxers 0 and 1 shows in.
struct OpenWindows {
  std::unique_ptr<views::RankingsWindow> rankings;
  std::unique_ptr<views::StatisticsWindow> statistics;
  std::unique_ptr<views::RecordWindow> first, second;

  explicit OpenWindows(BenchLeague& league) {
    rankings = views::RankingsWindow::Create(league.files, kDivision);
    statistics = views::StatisticsWindow::Create(league.files, kDivision);
    views::RecordRequest request;
    request.division = kDivision;
    request.record = league.boxers[0];
    first = views::RecordWindow::Create(league.files, request);
    request.record = league.boxers[1];
    second = views::RecordWindow::Create(league.files, request);
    if (!rankings || !statistics || !first || !second) std::abort();
  }
  void takeBout() {
    // As the Bout window has them do: Statistics, both Records, Rankings.
    if (!statistics->takeBout() || !first->takeBout() || !second->takeBout() ||
        !rankings->takeBout()) {
      std::abort();
    }
  }
};

void BoutWithWindows(benchmark::State& state, bool timePosting) {
  BenchLeague& league = LeagueOf(static_cast<std::uint64_t>(state.range(0)));
  const std::uint64_t before = league.posted;
  OpenWindows windows(league);
  for (auto _ : state) {
    if (!timePosting) state.PauseTiming();
    league.post(0, 1);
    if (!timePosting) state.ResumeTiming();
    windows.takeBout();
  }
  state.counters["bouts"] = static_cast<double>(before);
  state.counters["record_lines"] =
      static_cast<double>(windows.first->pane()->document()->blockCount());
}

void BM_BoutWithWindowsOpen(benchmark::State& state) { BoutWithWindows(state, true); }
void BM_WindowsTakeABout(benchmark::State& state) { BoutWithWindows(state, false); }

BENCHMARK(BM_RankingsLoad)
    ->Arg(0)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_BoutWithWindowsOpen)
    ->Arg(0)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_WindowsTakeABout)
    ->Arg(0)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The Statistics and Championships windows on their own, each taking a bout (the posting left
// out of the timing) as the Bout window has it do, and refilled after it instead, as each did
// before it followed the log:
//  - BM_StatisticsTakeABout / BM_StatisticsRefill: the division's Statistics window in its order
//    by wins, after a bout between boxers 0 and 1 (both rows move);
//  - BM_ChampionshipsTakeABout / BM_ChampionshipsRefill: the Championships window after a title
//    bout between boxers 0 and 1 (the heavyweights' line and lineage change);
//  - BM_AllWindowsTakeABout: Rankings, Statistics, both Records and Championships after a title
//    bout, the posting left out.
void PostTitleBout(BenchLeague& league) {
  static std::int64_t when = 2'000'000'000;
  data::FinishedBout bout;
  bout.division = kDivision;
  bout.scheduledRounds = 12;
  bout.seed = static_cast<std::uint16_t>(league.posted);
  bout.result = records::BoutResult::Decision;
  bout.winner = league.posted % 3 == 0 ? data::BoutWinner::Second : data::BoutWinner::First;
  bout.first = league.boxers[0];
  bout.second = league.boxers[1];
  bout.title = true;
  if (!data::PostBout(league.files, bout, when += 60)) std::abort();
  ++league.posted;
}

template <typename Window>
void TakeOrRefill(benchmark::State& state, Window& window, BenchLeague& league, bool take,
                  void (*post)(BenchLeague&)) {
  const std::uint64_t before = league.posted;
  for (auto _ : state) {
    state.PauseTiming();
    post(league);
    state.ResumeTiming();
    if (!(take ? window.takeBout() : window.refresh())) std::abort();
  }
  state.counters["bouts"] = static_cast<double>(before);
}

void PostPlainBout(BenchLeague& league) { league.post(0, 1); }

void StatisticsBout(benchmark::State& state, bool take) {
  BenchLeague& league = LeagueOf(static_cast<std::uint64_t>(state.range(0)));
  auto window = views::StatisticsWindow::Create(league.files, kDivision);
  if (!window || !views::SortStatistics(*window, views::kSortCommandBase + 1)) std::abort();
  TakeOrRefill(state, *window, league, take, PostPlainBout);
}

void ChampionshipsBout(benchmark::State& state, bool take) {
  BenchLeague& league = LeagueOf(static_cast<std::uint64_t>(state.range(0)));
  auto window = views::ChampionshipsWindow::Create(league.files);
  if (!window) std::abort();
  window->selectDivision(kDivision);
  TakeOrRefill(state, *window, league, take, PostTitleBout);
}

// A division of range(0) boxers (heavyweights, alone in their league) that has fought two round
// robins' worth of bouts spread over the boxers, for the Statistics window in a division far
// bigger than a shipped one: its refill reads every boxer's ratings, its taking a bout two rows.
struct BigDivision {
  explicit BigDivision(std::size_t boxerCount) {
    for (std::size_t i = 0; i < boxerCount; ++i) boxers.push_back(Boxer(i));
    if (!data::WriteDivisionFiles(files, kDivision, boxers, {})) std::abort();
    data::PostingAction action(files);
    for (std::size_t i = 0; i < 2 * boxerCount; ++i) post(i % boxerCount, (i * 7 + 1) % boxerCount);
    if (!action.finish()) std::abort();
  }
  void post(std::size_t a, std::size_t b) {
    if (a == b) b = (b + 1) % boxers.size();
    data::FinishedBout bout;
    bout.division = kDivision;
    bout.scheduledRounds = 10;
    bout.result = posted % 4 == 0 ? records::BoutResult::Ko : records::BoutResult::Decision;
    bout.stoppageRound = bout.result == records::BoutResult::Ko ? 3 : 0;
    bout.winner = posted % 3 == 0 ? data::BoutWinner::Second : data::BoutWinner::First;
    bout.first = boxers[a];
    bout.second = boxers[b];
    if (!data::PostBout(files, bout, when += 60)) std::abort();
    ++posted;
  }
  ringwald::testing::ScratchDir dir{"ringwald-bench-big-division"};
  data::League files{dir.path()};
  std::vector<records::BoxerRecord> boxers;
  std::uint64_t posted = 0;
  std::int64_t when = 1'000'000'000;
};

void StatisticsBoutInABigDivision(benchmark::State& state, bool take) {
  static std::unique_ptr<BigDivision> division;
  if (!division) division = std::make_unique<BigDivision>(static_cast<std::size_t>(state.range(0)));
  auto window = views::StatisticsWindow::Create(division->files, kDivision);
  if (!window || !views::SortStatistics(*window, views::kSortCommandBase + 1)) std::abort();
  for (auto _ : state) {
    state.PauseTiming();
    division->post(0, 1);
    state.ResumeTiming();
    if (!(take ? window->takeBout() : window->refresh())) std::abort();
  }
  state.counters["boxers"] = static_cast<double>(division->boxers.size());
}

void BM_StatisticsTakeABoutInABigDivision(benchmark::State& state) {
  StatisticsBoutInABigDivision(state, true);
}
void BM_StatisticsRefillInABigDivision(benchmark::State& state) {
  StatisticsBoutInABigDivision(state, false);
}

void BM_StatisticsTakeABout(benchmark::State& state) { StatisticsBout(state, true); }
void BM_StatisticsRefill(benchmark::State& state) { StatisticsBout(state, false); }
void BM_ChampionshipsTakeABout(benchmark::State& state) { ChampionshipsBout(state, true); }
void BM_ChampionshipsRefill(benchmark::State& state) { ChampionshipsBout(state, false); }

void BM_AllWindowsTakeABout(benchmark::State& state) {
  BenchLeague& league = LeagueOf(static_cast<std::uint64_t>(state.range(0)));
  const std::uint64_t before = league.posted;
  OpenWindows windows(league);
  auto titles = views::ChampionshipsWindow::Create(league.files);
  if (!titles) std::abort();
  for (auto _ : state) {
    state.PauseTiming();
    PostTitleBout(league);
    state.ResumeTiming();
    windows.takeBout();
    if (!titles->takeBout()) std::abort();
  }
  state.counters["bouts"] = static_cast<double>(before);
}

BENCHMARK(BM_StatisticsTakeABout)
    ->Arg(0)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_StatisticsRefill)
    ->Arg(0)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_StatisticsTakeABoutInABigDivision)
    ->Arg(1'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_StatisticsRefillInABigDivision)
    ->Arg(1'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ChampionshipsTakeABout)
    ->Arg(0)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ChampionshipsRefill)
    ->Arg(0)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_AllWindowsTakeABout)
    ->Arg(0)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_RankingsWindowOpen)
    ->Args({100'000, 0})
    ->Args({100'000, kOthersPerHeavyweightBout})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_RecordWindowOpen)
    ->Args({100'000, 0})
    ->Args({100'000, kOthersPerHeavyweightBout})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  // The windows need a display; the offscreen platform is one, unless the caller names another.
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  std::error_code ec;
  if (std::getenv("TMPDIR") == nullptr && std::filesystem::is_directory("/dev/shm", ec)) {
    ::setenv("TMPDIR", "/dev/shm", 1);
  }
  std::fprintf(stderr, "leagues under %s\n", std::filesystem::temp_directory_path(ec).c_str());
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
