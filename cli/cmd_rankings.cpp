// SPDX-License-Identifier: GPL-3.0-or-later
// ringwald-cli rankings: a division ranked by an Elo rating over its posted results, as the
// desktop program's Rankings window shows it.
//   rankings DIVISION [--csv | --json] [--data DIR]   (or --division DIVISION)

#include <cmath>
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
#include "data/data_failure.h"
#include "data/division_name.h"
#include "league/rankings.h"

namespace ringwald::cli {
namespace {

// Prints a division's Elo ranking as text, CSV or JSON. RunRankings, started by the callback set
// in RegisterRankingsCommand, resolves the division, opens the data session and has
// roster::LoadRankings fill one Rankings object; the switch after that only formats it. Notes and
// errors go to stderr, which leaves stdout to the chosen format. A boxer whose rank is not above
// zero counts as unranked, and CSV and JSON then leave out his rank and rating.
constexpr const char* kTextHeader = "Rank\tName\tRating\tRecord\tKO's\tLast 5\tStreak";

struct RankingsOptions {
  DataOptions data;
  DivisionWords division;
};

// Any source other than BoutLog is reported as "histories", so a new RankingSource value needs its
// own case here.
const char* SourceName(roster::RankingSource source) {
  return source == roster::RankingSource::BoutLog ? "bout_log" : "histories";
}

// Turns a text such as WLD into ["W","L","D"]. Each character is wrapped in a string because a
// bare char would become a number in the JSON, and starting from array() makes an empty text give
// [] rather than null.
nlohmann::ordered_json Last5(const std::string& results) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (char c : results) list.push_back(std::string(1, c));
  return list;
}

int RunRankings(const RankingsOptions& options) {
  const std::optional<int> divisionFound = DivisionArgument("rankings", options.division);
  if (!divisionFound) return kExitUsage;
  const int division = *divisionFound;
  DataSession session(options.data);
  if (!session.ok()) return session.exitStatus();
  roster::Rankings rankings;
  if (const data::Status loaded = roster::LoadRankings(session.league(), division, rankings);
      !loaded) {
    if (loaded.isRecordManager()) return FailedOnData("rankings", loaded);
    std::cerr << Said("rankings") << loaded.message() << '\n';
    return kExitFailure;
  }
  for (const std::string& note : rankings.skipped) std::cerr << Said("rankings") << note << '\n';

  switch (options.data.format()) {
    case OutputFormat::Text:
      // What the table is over, on stderr: stdout is the table alone.
      std::cerr << data::DivisionName(division) << ": " << rankings.bouts
                << " bouts rated (Elo, start " << roster::kEloStart << ", K " << roster::kEloK
                << ")\n";
      {
        TextTable table(std::cout);
        table.add(kTextHeader);
        for (const roster::Standing& s : rankings.standings)
          table.add(roster::FormatRankingLine(s));
      }
      break;
    case OutputFormat::Csv:
      std::cout << CsvRecord(
          {"rank", "name", "rating", "wins", "losses", "draws", "kos", "last5", "streak"});
      for (const roster::Standing& s : rankings.standings) {
        const bool ranked = s.rank > 0;
        std::cout << CsvRecord({ranked ? std::to_string(s.rank) : "", s.name,
                                ranked ? std::to_string(roster::ShownRating(s.rating)) : "",
                                std::to_string(s.wins), std::to_string(s.losses),
                                std::to_string(s.draws), std::to_string(s.kos), s.last5, s.streak});
      }
      break;
    case OutputFormat::Json: {
      nlohmann::ordered_json list = nlohmann::ordered_json::array();
      for (const roster::Standing& s : rankings.standings) {
        const bool ranked = s.rank > 0;
        nlohmann::ordered_json boxer;
        boxer["rank"] = ranked ? nlohmann::ordered_json(s.rank) : nlohmann::ordered_json();
        boxer["boxer"] = BoxerJson(s.key);
        // One decimal: enough to tell boxers apart without showing the arithmetic's noise.
        boxer["rating"] = ranked ? nlohmann::ordered_json(std::round(s.rating * 10.0) / 10.0)
                                 : nlohmann::ordered_json();
        boxer["wins"] = s.wins;
        boxer["losses"] = s.losses;
        boxer["draws"] = s.draws;
        boxer["kos"] = s.kos;
        boxer["last5"] = Last5(s.last5);
        boxer["streak"] = s.streak;
        list.push_back(std::move(boxer));
      }
      nlohmann::ordered_json out;
      out["division"] = data::DivisionName(division);
      out["rating_system"] = "elo";
      out["start_rating"] = roster::kEloStart;
      out["k"] = roster::kEloK;
      out["source"] = SourceName(rankings.source);
      out["bouts"] = rankings.bouts;
      out["boxers"] = std::move(list);
      PrintJson(out);
      break;
    }
  }
  // Ranked without a file that is damaged: named above, and the ranking is not whole.
  return rankings.damaged ? kExitFailure : kExitOk;
}

}  // namespace

void RegisterRankingsCommand(CLI::App& app, CommandResult& result) {
  auto options = std::make_shared<RankingsOptions>();
  CLI::App* rankings = app.add_subcommand(
      "rankings", "Rank a division's boxers by an Elo rating over their posted results");
  AddDivisionArguments(rankings, options->division);
  AddDataOptions(rankings, options->data);
  SetExamples(rankings, {"rankings heavyweight"});
  rankings->callback([options, &result] { result.status = RunRankings(*options); });
}

}  // namespace ringwald::cli
