// SPDX-License-Identifier: GPL-3.0-or-later
// ringwald-cli stats: a division's career figures as the Statistics window shows them.
//   stats DIVISION [--sort name|wins|losses|kos|winpct|kopct] [--csv | --json] [--data DIR]
//   (or --division DIVISION, as the commands that fight take it)

#include <charconv>
#include <iostream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/data_cli.h"
#include "cli/json_output.h"
#include "cli/output.h"
#include "cli/text_table.h"
#include "data/boxer_name.h"
#include "data/btrieve.h"
#include "data/division_name.h"
#include "data/ratings_file.h"
#include "data/ratings_record.h"
#include "data/text_scan.h"
#include "resources/string_ids.h"
#include "resources/string_table.h"

namespace ringwald::cli {
namespace {

// The Statistics window's sort orders and the ratings keys they read along.
const std::map<std::string, int> kSortKeys = {{"name", 0}, {"wins", 1},   {"losses", 2},
                                              {"kos", 4},  {"winpct", 5}, {"kopct", 6}};

struct StatsOptions {
  DataOptions data;
  DivisionWords division;
  // Must be a name in kSortKeys, since it is looked up there when --sort is not given.
  std::string sort = "name";
};

int RunStats(const StatsOptions& options) {
  const std::optional<int> divisionFound = DivisionArgument("stats", options.division);
  if (!divisionFound) return kExitUsage;
  const int division = *divisionFound;
  DataSession session(options.data);
  if (!session.ok()) return session.exitStatus();
  const OutputFormat format = options.data.format();
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  TextTable table(std::cout);
  if (format == OutputFormat::Text)
    table.add(std::string(resources::LoadString(resources::kStrStatisticsHeader)));
  if (format == OutputFormat::Csv)
    std::cout << CsvRecord({"name", "wins", "losses", "draws", "win_pct", "kos", "ko_pct"});
  const data::Status listed = data::ListRatings(
      session.league(), division, kSortKeys.at(options.sort), [&](const data::RatingsRecord& r) {
        data::CareerLine line = data::ParseCareerLine(r);
        std::string name = data::FormatBoxerName(data::RatingsKey(r));
        switch (format) {
          case OutputFormat::Text:
            table.add(data::FormatStatisticsLine(r));
            break;
          case OutputFormat::Csv:
            std::cout << CsvRecord({name, std::to_string(line.wins), std::to_string(line.losses),
                                    std::to_string(line.draws), data::FormatFixed3(line.winPct, 0),
                                    std::to_string(line.kos), data::FormatFixed3(line.koPct, 0)});
            break;
          case OutputFormat::Json:
            list.push_back(CareerJson(r));
            break;
        }
        return true;
      });
  table.print();
  if (!listed && !listed.cutShort()) return FailedOnData("stats", listed);
  if (format == OutputFormat::Json) {
    nlohmann::ordered_json out;
    out["division"] = data::DivisionName(division);
    out["sort"] = options.sort;
    out["boxers"] = std::move(list);
    PrintJson(out);
  }
  // The window shows what it read before a read error; a script must learn of it.
  if (!listed) return FailedOnData("stats", listed);
  return kExitOk;
}

}  // namespace

void RegisterStatsCommand(CLI::App& app, CommandResult& result) {
  auto options = std::make_shared<StatsOptions>();
  CLI::App* stats =
      app.add_subcommand("stats", "Show a division's career figures as the Statistics window does");
  AddDivisionArguments(stats, options->division);
  stats->add_option("--sort", options->sort, "Order: name, wins, losses, kos, winpct or kopct")
      ->type_name("ORDER")
      ->check(Choices("order", {"name", "wins", "losses", "kos", "winpct", "kopct"}));
  AddDataOptions(stats, options->data);
  SetExamples(stats, {"stats heavyweight --sort wins"});
  stats->callback([options, &result] { result.status = RunStats(*options); });
}

}  // namespace ringwald::cli
