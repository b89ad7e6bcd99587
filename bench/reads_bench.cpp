// SPDX-License-Identifier: GPL-3.0-or-later
// The peak memory and time of the commands that read a league, at 100,000 posted bouts: `bouts`
// (the whole log, one division's and one boxer's bouts), `rankings`, `record`, `backup` and
// `restore`, each run as its own process and measured by the system (the child's peak resident
// set). The league is generated once, by seasons of every division posted in groups, and kept in
// the temporary folder for the next runs.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/league.h"
#include "data/league_folder.h"
#include "data/posting.h"
#include "league/season.h"
#include "roster/division_roster.h"

namespace {

using namespace ringwald;
namespace fs = std::filesystem;

constexpr std::uint64_t kBouts = 100'000;

// The league of at least kBouts bouts, made on the first run.
const std::string& BigLeague() {
  static const std::string folder = [] {
    const fs::path path = fs::temp_directory_path() / "ringwald-bench-100k";
    const fs::path made = path / "MADE";
    if (fs::exists(made)) return path.string();
    fs::remove_all(path);
    fs::copy(data::ShippedRosterFolder(), path, fs::copy_options::recursive);
    data::League league(path.string());
    if (!data::RecoverPendingBouts(league)) std::abort();
    std::uint64_t posted = 0;
    std::time_t start = 700'000'000;
    while (posted < kBouts) {
      for (int division = 0; division < 13 && posted < kBouts; ++division) {
        roster::SeasonOptions options;
        options.division = division;
        options.rounds = 3;
        options.seed = static_cast<std::uint16_t>(posted);
        options.start = start;
        roster::SeasonReport report;
        if (!roster::RunSeason(league, options, report) || report.postingFailures) {
          std::abort();
        }
        posted += report.posted;
      }
      start += 200 * 86400;  // every season fits in the days before the next
    }
    std::ofstream(made) << posted << '\n';
    return path.string();
  }();
  return folder;
}

// Runs the CLI with `args` and returns its peak resident set in MiB.
double PeakMiB(const std::vector<std::string>& args) {
  const pid_t child = ::fork();
  if (child == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
    std::vector<char*> argv{const_cast<char*>(RINGWALD_CLI)};
    std::vector<std::string> copies = args;
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(RINGWALD_CLI, argv.data());
    ::_exit(127);
  }
  int status = 0;
  struct rusage usage {};
  if (::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0) {
    std::abort();
  }
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void Command(benchmark::State& state, const std::vector<std::string>& args) {
  const std::string& league = BigLeague();
  std::vector<std::string> full = args;
  full.push_back("--data");
  full.push_back(league);
  double peak = 0;
  for (auto _ : state) peak = std::max(peak, PeakMiB(full));
  state.counters["peak MiB"] = peak;
}

void BoutsAll(benchmark::State& state) { Command(state, {"bouts"}); }
BENCHMARK(BoutsAll)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void BoutsJson(benchmark::State& state) { Command(state, {"bouts", "--json"}); }
BENCHMARK(BoutsJson)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// The first of the heavyweights, by his last name.
std::string FirstHeavyweight() {
  roster::DivisionBoxers heavy;
  if (!roster::LoadDivision(data::League(BigLeague()), 0, heavy)) std::abort();
  const records::BoxerKey& key = heavy.keys.front();
  return {key.begin(), std::find(key.begin(), key.begin() + 20, ' ')};
}

void BoutsOfOneHeavyweight(benchmark::State& state) {
  Command(state, {"bouts", "--division", "heavy", "--boxer", FirstHeavyweight()});
}
BENCHMARK(BoutsOfOneHeavyweight)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// One division's bouts: read through the log's indexes (the division's entries, and its boxers'
// bouts for their histories) instead of the whole log.
void BoutsOfOneDivision(benchmark::State& state) {
  Command(state, {"bouts", "--division", "heavy"});
}
BENCHMARK(BoutsOfOneDivision)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// One boxer's bouts in every division: his bouts through the log's boxer indexes, merged in log
// order, instead of the whole log.
void BoutsOfOneBoxer(benchmark::State& state) {
  Command(state, {"bouts", "--boxer", FirstHeavyweight()});
}
BENCHMARK(BoutsOfOneBoxer)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// One division's rankings: its entries, and its boxers' histories.
void RankingsOfOneDivision(benchmark::State& state) { Command(state, {"rankings", "heavy"}); }
BENCHMARK(RankingsOfOneDivision)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// One boxer's record: his history, the log's title bouts and vacatings, and (in JSON) his bouts.
void RecordOfOneBoxer(benchmark::State& state) {
  Command(state, {"record", "--division", "heavy", FirstHeavyweight()});
}
BENCHMARK(RecordOfOneBoxer)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void RecordOfOneBoxerJson(benchmark::State& state) {
  Command(state, {"record", "--division", "heavy", FirstHeavyweight(), "--json"});
}
BENCHMARK(RecordOfOneBoxerJson)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void Backup(benchmark::State& state) {
  const std::string archive = (fs::temp_directory_path() / "ringwald-bench-100k.rwl").string();
  fs::remove(archive);
  Command(state, {"backup", archive, "--force"});
  fs::remove(archive);
}
BENCHMARK(Backup)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// The league restored from its archive into a folder of its own (the big league is left as it
// is): the archive made once before the timings, the restored folder removed after each.
void Restore(benchmark::State& state) {
  const std::string tag = std::to_string(::getpid());
  const fs::path temp = fs::temp_directory_path();
  const std::string archive = (temp / ("ringwald-bench-100k-" + tag + ".rwl")).string();
  const fs::path into = temp / ("ringwald-bench-restored-" + tag);
  fs::remove(archive);
  fs::remove_all(into);
  if (PeakMiB({"backup", archive, "--data", BigLeague()}) <= 0) std::abort();
  double peak = 0;
  for (auto _ : state) {
    peak = std::max(peak, PeakMiB({"restore", archive, "--data", into.string()}));
    state.PauseTiming();
    fs::remove_all(into);
    state.ResumeTiming();
  }
  state.counters["peak MiB"] = peak;
  fs::remove(archive);
}
BENCHMARK(Restore)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
