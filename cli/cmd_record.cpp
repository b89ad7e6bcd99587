// SPDX-License-Identifier: GPL-3.0-or-later
// ringwald-cli record: one boxer's fight history as the Record window shows it, oldest first.
//   record DIVISION BOXER [--csv | --json] [--data FOLDER]   (or --division DIVISION BOXER)

#include <algorithm>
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
#include "data/bout_log.h"
#include "data/boxer_file.h"
#include "data/boxer_name.h"
#include "data/division_name.h"
#include "data/history_file.h"
#include "data/history_record.h"
#include "data/local_date.h"
#include "data/posting.h"
#include "data/titles.h"
#include "resources/string_ids.h"
#include "resources/string_table.h"

namespace ringwald::cli {
namespace {

struct RecordOptions {
  DataOptions data;
  DivisionWords division;
  std::string boxer;
};

int RunRecord(RecordOptions options) {
  // With --division, the one word is the boxer.
  if (!options.division.option.empty() && options.boxer.empty()) {
    std::swap(options.boxer, options.division.word);
  }
  if (options.boxer.empty() &&
      (!options.division.word.empty() || !options.division.option.empty())) {
    std::cerr << Said("record") << "give the division and the boxer: record DIVISION BOXER\n";
    return kExitUsage;
  }
  const std::optional<int> divisionFound = DivisionArgument("record", options.division);
  if (!divisionFound) return kExitUsage;
  const int division = *divisionFound;
  DataSession session(options.data);
  if (!session.ok()) return session.exitStatus();
  records::BoxerKey key;
  const data::Result<records::BoxerKey> named =
      FindBoxer(session.league(), division, options.boxer);
  if (!named) {
    if (named.status().isRecordManager()) return FailedOnData("record", named.status());
    std::cerr << Said("record") << named.status().message() << '\n';
    return kExitUsage;
  }
  key = *named;
  records::BoxerRecord boxer;
  if (const data::Status read = data::ReadBoxer(session.league(), division, key, boxer); !read) {
    return FailedOnData("record", read);
  }

  std::vector<std::uint32_t> titleDates;
  if (const data::Status read = data::TitleBoutDates(session.league(), key, titleDates); !read) {
    return FailedOnData("record", read);
  }
  auto isTitle = [&](std::uint32_t date) {
    return std::binary_search(titleDates.begin(), titleDates.end(), date);
  };
  // The bout log knows how each logged bout ended where the history line does not (who stopped
  // it): this boxer's side of his logged bouts, by the date of his history record.
  std::map<std::uint32_t, nlohmann::ordered_json> logged;
  if (options.data.format() != OutputFormat::Text) {
    const data::Status listed =
        data::ListBoxerBouts(session.league(), key, [&](const data::LoggedBout& e) {
          const data::FinishedBout& b = e.bout;
          if (e.state == data::BoutState::Undone) return true;
          for (int side = 0; side < 2; ++side) {
            if (KeyOf(side == 0 ? b.first : b.second) != key) continue;
            logged[side == 0 ? e.sides[0].date : e.sides[1].date] = ResultFields(
                b.result, data::StandingOf(b, side), b.stoppageRound, b.scheduledRounds);
          }
          return true;
        });
    if (!listed) return FailedOnData("record", listed);
  }
  auto resultOf = [&](const data::HistoryEntry& entry) {
    auto found = logged.find(static_cast<std::uint32_t>(entry.date));
    return found != logged.end() ? found->second : ResultFields(entry.resultText);
  };
  std::vector<data::HistoryEntry> bouts;
  const OutputFormat format = options.data.format();
  TextTable table(std::cout);
  if (format == OutputFormat::Text)
    table.add(std::string(resources::LoadString(resources::kStrRecordHeader)));
  const data::Status listed = data::ListHistory(
      session.league(), data::HistoryStemOf(boxer), [&](const data::HistoryRecord& r) {
        data::HistoryEntry entry = data::ParseHistoryRecord(r);
        if (format == OutputFormat::Text) {
          std::string line = data::FormatHistoryLine(entry);
          if (isTitle(static_cast<std::uint32_t>(entry.date)))
            line += '\t' + std::string(resources::LoadString(resources::kStrTitleBoutMark));
          table.add(line);
        } else {
          bouts.push_back(entry);
        }
        return true;
      });

  table.print();
  if (format == OutputFormat::Csv) {
    std::cout << CsvRecord({"date", "opponent", "title", "outcome", "method", "round", "wins",
                            "losses", "draws", "kos"});
    for (const auto& b : bouts) {
      const nlohmann::ordered_json result = resultOf(b);
      std::cout << CsvRecord({data::IsoDate(b.date), data::FormatBoxerName(b.opponent),
                              isTitle(static_cast<std::uint32_t>(b.date)) ? "true" : "false",
                              result["outcome"].get<std::string>(),
                              result["method"].get<std::string>(),
                              result["round"].is_null() ? std::string() : result["round"].dump(),
                              std::to_string(b.wins), std::to_string(b.losses),
                              std::to_string(b.draws), std::to_string(b.kos)});
    }
  } else if (format == OutputFormat::Json) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& b : bouts) {
      nlohmann::ordered_json bout;
      bout["date"] = data::IsoDate(b.date);
      bout["opponent"] = BoxerJson(b.opponent);
      bout["title"] = isTitle(static_cast<std::uint32_t>(b.date));
      bout.update(resultOf(b));
      bout["wins"] = b.wins;
      bout["losses"] = b.losses;
      bout["draws"] = b.draws;
      bout["kos"] = b.kos;
      list.push_back(std::move(bout));
    }
    nlohmann::ordered_json out;
    out["boxer"] = BoxerJson(key);
    out["division"] = data::DivisionName(division);
    out["bouts"] = std::move(list);
    PrintJson(out);
  }
  return listed ? kExitOk : FailedOnData("record", listed);
}

}  // namespace

void RegisterRecordCommand(CLI::App& app, CommandResult& result) {
  auto options = std::make_shared<RecordOptions>();
  CLI::App* record =
      app.add_subcommand("record", "Show a boxer's fight history as the Record window does");
  AddDivisionArguments(record, options->division);
  record
      ->add_option("BOXER", options->boxer,
                   "The boxer as the fight card shows him, or a unique start of his last name")
      ->type_name("NAME");
  AddDataOptions(record, options->data);
  SetExamples(record, {"record heavyweight BORYSENKO", "record --division heavyweight BORYSENKO"});
  record->callback([options, &result] { result.status = RunRecord(*options); });
}

}  // namespace ringwald::cli
