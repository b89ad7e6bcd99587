// SPDX-License-Identifier: GPL-3.0-or-later
// ringwald-cli calibrate: how the roster's bouts end, per division and bout length.
//   calibrate [--division D] [--rounds N] [--seeds K]
// Every ordered pair of each division over all 65,536 seeds (or an even sample of K seeds),
// best against worst, mirror bouts, and the narration messages of one season. Posts nothing.

#include <chrono>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/data_cli.h"
#include "cli/output.h"
#include "cli/progress.h"
#include "data/boxer_file.h"
#include "data/data_failure.h"
#include "data/data_path.h"
#include "league/calibration.h"
#include "roster/division_roster.h"
#include "roster/roster_source.h"

namespace ringwald::cli {
namespace {

struct CalibrateOptions {
  std::string division;
  std::vector<std::string> rounds;
  std::uint32_t seeds = 0;
  unsigned threads = 0;
  DataOptions data;
};

int RunCalibrate(const CalibrateOptions& o) {
  std::vector<int> divisions;
  if (o.division.empty()) {
    for (int d = 0; d < data::kDivisionCount; ++d) divisions.push_back(d);
  } else {
    const std::optional<int> division = DivisionArgument("calibrate", o.division);
    if (!division) return kExitUsage;
    divisions.push_back(*division);
  }
  std::vector<long> lengths;
  for (const std::string& typed : o.rounds) {
    const std::optional<std::uint16_t> rounds = BoutLengthArgument("calibrate", typed);
    if (!rounds) return kExitUsage;
    lengths.push_back(*rounds);
  }
  if (lengths.empty()) lengths = {10, 12};
  DataSession session(o.data);
  if (!session.ok()) return session.exitStatus();
  roster::SeedSample seeds = roster::EvenSample(o.seeds);
  // Every ordered pair of a division and every mirror bout, over the sample, for each length.
  std::uint64_t total = 0;
  for (int division : divisions) {
    std::vector<records::BoxerKey> keys;
    if (const data::Status listed = data::ListBoxerKeys(session.league(), division, keys);
        listed || listed.cutShort()) {
      total += static_cast<std::uint64_t>(keys.size()) * keys.size() * seeds.count;
    }
  }
  total *= lengths.size();
  ProgressBar bar("calibrate:", "bouts", total);
  std::uint64_t before = 0;  // the bouts of the divisions done
  auto started = std::chrono::steady_clock::now();
  for (long rounds : lengths) {
    std::vector<roster::DivisionCalibration> all;
    for (int division : divisions) {
      roster::DivisionCalibration c;
      if (const data::Status calibrated = roster::CalibrateDivision(
              session.league(), division, static_cast<std::uint16_t>(rounds), seeds, o.threads, c,
              [&](std::uint64_t done) { bar.update(before + done); });
          !calibrated) {
        bar.clear();
        if (calibrated.isRecordManager()) return FailedOnData("calibrate", calibrated);
        std::cerr << Said("calibrate") << calibrated.message() << '\n';
        return kExitFailure;
      }
      before += static_cast<std::uint64_t>(c.boxers) * c.boxers * c.seedsPerPair;
      bar.clear();
      std::cout << roster::FormatCalibration(c);
      FlushStdout();  // each division's report as soon as it is there
      all.push_back(std::move(c));
    }
    if (all.size() > 1) std::cout << roster::FormatCalibrationSummary(all);
    std::cout << '\n';
  }
  bar.clear();
  double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::cout << "Calibrated in " << s << " s\n";
  return kExitOk;
}

}  // namespace

void RegisterCalibrateCommand(CLI::App& app, CommandResult& result) {
  auto options = std::make_shared<CalibrateOptions>();
  CLI::App* calibrate = app.add_subcommand(
      "calibrate", "How the roster's bouts end: stoppages, draws, cuts, favourites, mirror bouts");
  calibrate->add_option("--division", options->division, "One division (default: all thirteen)")
      ->type_name("DIVISION");
  calibrate
      ->add_option("--rounds", options->rounds, "Bout length, may be repeated (default: 10 and 12)")
      ->type_name("NUMBER");
  calibrate
      ->add_option("--seeds", options->seeds,
                   "Seeds per pair, 1 to 65536, spread evenly (default: all 65,536)")
      ->type_name("NUMBER")
      ->check(WholeNumber(1, 65536));
  calibrate->add_option("--threads", options->threads, "Threads, 1 to 1024 (default: every core)")
      ->type_name("NUMBER")
      ->check(WholeNumber(1, 1024));
  AddDataOptions(calibrate, options->data, false);
  SetExamples(calibrate, {"calibrate --division heavyweight --rounds 12 --seeds 1024"});
  calibrate->callback([options, &result] { result.status = RunCalibrate(*options); });
}

}  // namespace ringwald::cli
