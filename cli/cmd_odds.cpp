// SPDX-License-Identifier: GPL-3.0-or-later
// ringwald-cli odds: the exact outcome distribution of a pair over all 65,536 seeds.
//   odds --division D --rounds N [--json] [--timings] [--threads T] FIRST SECOND
// Every bout the desktop program could produce for the pair is fought, silently and on every
// core; nothing is posted.

#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/data_cli.h"
#include "cli/json_output.h"
#include "cli/output.h"
#include "cli/text_table.h"
#include "data/boxer_lookup.h"
#include "data/boxer_name.h"
#include "data/division_name.h"
#include "engine/bout.h"
#include "league/seed_sweep.h"
#include "roster/division_roster.h"
#include "roster/roster_source.h"

namespace ringwald::cli {
namespace {

using records::BoutResult;

// Counts how often each ending comes up when one pair of boxers is fought from every seed.
// RegisterOddsCommand binds the command line to an OddsOptions and its callback hands that to
// RunOdds, which checks the arguments before it opens the data. The two names are then resolved to
// indexes in the loaded division, one BoutRequest goes to roster::FightAllSeeds, and the tally
// ends in PrintText or PrintJson. Both printers walk kEndings, so their rows and keys keep one
// order.
struct OddsOptions {
  std::string division;
  std::string rounds;
  std::string first;
  std::string second;
  bool json = false;
  bool timings = false;
  // Zero means the option was not given, and RunOdds then asks roster::DefaultThreads. The range
  // check on --threads starts at 1, so zero cannot be typed.
  unsigned threads = 0;
  DataOptions data;
};

// The value of result is cast to an index into the tally's wins and losses, so each entry must
// stay within those arrays. The key strings are the JSON names that scripts read, so changing one
// changes the output format.
constexpr struct {
  BoutResult result;
  const char* label;
  const char* key;
} kEndings[] = {
    {BoutResult::Ko, "KO", "ko"},
    {BoutResult::Tko, "Referee TKO", "referee_tko"},
    {BoutResult::PhysicianTko, "Physician TKO", "physician_tko"},
    {BoutResult::Decision, "Decision", "decision"},
};

// The 100.0 makes the arithmetic floating point, so nothing is cut to a whole number: 16384 of
// 65536 gives 25.0. A total of zero gives 0.0 instead of a division by zero.
double Pct(std::uint32_t n, std::uint32_t of) { return of ? 100.0 * n / of : 0.0; }

void PrintText(const std::string& division, const std::string& first, const std::string& second,
               long rounds, const roster::BoutTally& t, double ms, unsigned threads) {
  std::printf("%s, %ld rounds, all %u seeds\n", division.c_str(), rounds, t.bouts);
  std::printf("First:  %s\nSecond: %s\n\n", first.c_str(), second.c_str());
  std::printf("%-16s %8s %7s %8s %7s\n", "First boxer", "wins", "%", "losses", "%");
  for (const auto& e : kEndings) {
    auto i = static_cast<std::size_t>(e.result);
    std::printf("%-16s %8u %6.2f%% %8u %6.2f%%\n", e.label, t.wins[i], Pct(t.wins[i], t.bouts),
                t.losses[i], Pct(t.losses[i], t.bouts));
  }
  std::printf("%-16s %8u %6.2f%% %8u %6.2f%%\n", "Total", t.firstWins(),
              Pct(t.firstWins(), t.bouts), t.firstLosses(), Pct(t.firstLosses(), t.bouts));
  std::printf("%-16s %8u %6.2f%%\n\n", "Draws", t.draws, Pct(t.draws, t.bouts));
  std::printf("Stoppages by round (either boxer):\n");
  // Rounds index the array directly, so slot 0 is not read and the array needs at least rounds + 1
  // slots: a 12-round bout reads slots 1 to 12.
  for (long r = 1; r <= rounds; ++r) {
    auto n = t.stoppageRound[static_cast<std::size_t>(r)];
    std::printf("  round %2ld %8u %6.2f%%\n", r, n, Pct(n, t.bouts));
  }
  if (t.unfinished) std::printf("Bouts not fought to their end: %u\n", t.unfinished);
  // RunOdds passes -1.0 when --timings is absent, so the sign, not zero, says whether there is a
  // time to print.
  if (ms >= 0.0) std::printf("\nFought %u bouts in %.1f ms on %u threads\n", t.bouts, ms, threads);
}

// Piped: what was fought on stderr, and on stdout one tab-separated table of every count, a
// line for each way the bout can end and for each round a stoppage can come in.
void PrintTable(const std::string& division, const std::string& first, const std::string& second,
                long rounds, const roster::BoutTally& t, double ms, unsigned threads) {
  std::fprintf(stderr, "%s, %ld rounds, all %u seeds\nFirst:  %s\nSecond: %s\n", division.c_str(),
               rounds, t.bouts, first.c_str(), second.c_str());
  auto row = [&t](const std::string& what, std::uint32_t n) {
    std::printf("%s\t%u\t%.2f\n", what.c_str(), n, Pct(n, t.bouts));
  };
  std::printf("Result\tBouts\t%%\n");
  for (const auto& e : kEndings)
    row(std::string("First boxer wins by ") + e.label, t.wins[static_cast<std::size_t>(e.result)]);
  for (const auto& e : kEndings)
    row(std::string("First boxer loses by ") + e.label,
        t.losses[static_cast<std::size_t>(e.result)]);
  row("Draw", t.draws);
  for (long r = 1; r <= rounds; ++r) {
    row("Stopped in round " + std::to_string(r), t.stoppageRound[static_cast<std::size_t>(r)]);
  }
  if (t.unfinished) row("Not fought to the end", t.unfinished);
  if (ms >= 0.0)
    std::fprintf(stderr, "Fought %u bouts in %.1f ms on %u threads\n", t.bouts, ms, threads);
}

void PrintOddsJson(const std::string& division, const records::BoxerKey& first,
                   const records::BoxerKey& second, long rounds, const roster::BoutTally& t,
                   double ms, unsigned threads) {
  nlohmann::ordered_json out;
  out["division"] = division;
  out["rounds"] = rounds;
  out["first"] = BoxerJson(first);
  out["second"] = BoxerJson(second);
  out["seeds"] = t.bouts;
  nlohmann::ordered_json wins, losses;
  for (const auto& e : kEndings) {
    auto i = static_cast<std::size_t>(e.result);
    wins[e.key] = t.wins[i];
    losses[e.key] = t.losses[i];
  }
  wins["total"] = t.firstWins();
  losses["total"] = t.firstLosses();
  out["first_wins"] = wins;
  out["first_losses"] = losses;
  out["draws"] = t.draws;
  nlohmann::ordered_json histogram = nlohmann::ordered_json::array();
  for (long r = 1; r <= rounds; ++r)
    histogram.push_back(t.stoppageRound[static_cast<std::size_t>(r)]);
  out["stoppages_by_round"] = histogram;
  out["unfinished"] = t.unfinished;
  if (ms >= 0.0) {
    out["milliseconds"] = ms;
    out["threads"] = threads;
  }
  PrintJson(out);
}

int RunOdds(const OddsOptions& o) {
  const std::optional<int> divisionFound = DivisionArgument("odds", o.division);
  if (!divisionFound) return kExitUsage;
  const int division = *divisionFound;
  const std::optional<std::uint16_t> rounds = BoutLengthArgument("odds", o.rounds);
  if (!rounds) return kExitUsage;
  DataSession session(o.data);
  if (!session.ok()) return session.exitStatus();
  roster::DivisionBoxers boxers;
  if (const data::Status loaded = roster::LoadDivision(session.league(), division, boxers);
      !loaded) {
    return FailedOnData("odds", loaded);
  }
  std::size_t first = 0;
  std::size_t second = 0;
  for (auto [name, index] : {std::pair{&o.first, &first}, std::pair{&o.second, &second}}) {
    const data::BoxerMatch match = data::FindBoxerByName(boxers.keys, *name);
    if (!match.found()) {
      std::cerr << Said("odds") << BoxerNotFound(division, *name, boxers.keys, match) << '\n';
      return kExitUsage;
    }
    *index = match.fits.front();
  }
  if (!TwoBoxersArgument("odds", boxers.keys[first], boxers.keys[second])) return kExitUsage;
  auto request = std::make_unique<engine::BoutRequest>();
  request->first = boxers.records[first];
  request->second = boxers.records[second];
  request->rounds = *rounds;
  request->division = division;

  unsigned threads = o.threads ? o.threads : roster::DefaultThreads();
  auto started = std::chrono::steady_clock::now();
  roster::BoutTally tally = roster::FightAllSeeds(*request, threads);
  double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();

  if (!o.timings) ms = -1.0;  // the figures alone, the same on every run
  std::string firstName = data::FormatBoxerName(boxers.keys[first]);
  std::string secondName = data::FormatBoxerName(boxers.keys[second]);
  if (o.json) {
    PrintOddsJson(data::DivisionName(division), boxers.keys[first], boxers.keys[second], *rounds,
                  tally, ms, threads);
  } else if (StdoutIsTerminal()) {
    PrintText(data::DivisionName(division), firstName, secondName, *rounds, tally, ms, threads);
  } else {
    PrintTable(data::DivisionName(division), firstName, secondName, *rounds, tally, ms, threads);
  }
  return kExitOk;
}

}  // namespace

void RegisterOddsCommand(CLI::App& app, CommandResult& result) {
  auto options = std::make_shared<OddsOptions>();
  CLI::App* odds = app.add_subcommand(
      "odds", "Fight a pair over all 65,536 seeds and print the exact distribution of results");
  odds->add_option("--division", options->division, "Division by number or name")
      ->type_name("DIVISION")
      ->required();
  AddRoundsOption(odds, options->rounds);
  odds->add_flag("--json", options->json, "Print the figures as JSON");
  AddDataOptions(odds, options->data, false);
  odds->add_flag("--timings", options->timings,
                 "Also print how long the bouts took, and on how many threads");
  odds->add_option("--threads", options->threads,
                   "Threads to fight on, 1 to 1024 (default: every core)")
      ->type_name("NUMBER")
      ->check(WholeNumber(1, 1024));
  odds->add_option("FIRST", options->first,
                   "First boxer: his name as listed, or a last-name prefix")
      ->type_name("NAME")
      ->required();
  odds->add_option("SECOND", options->second, "Second boxer")->type_name("NAME")->required();
  SetExamples(odds, {"odds --division heavyweight --rounds 12 BORYSENKO KENMAN"});
  odds->callback([options, &result] { result.status = RunOdds(*options); });
}

}  // namespace ringwald::cli
