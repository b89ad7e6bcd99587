// SPDX-License-Identifier: GPL-3.0-or-later
// ringwald-cli boxers: a division's boxers as the fight card lists them.
//   boxers DIVISION [--csv | --json] [--data DIR]   (or --division DIVISION, as elsewhere)

#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/data_cli.h"
#include "cli/json_output.h"
#include "cli/output.h"
#include "data/boxer_file.h"
#include "data/boxer_name.h"
#include "data/btrieve.h"
#include "data/division_name.h"

namespace ringwald::cli {
namespace {

struct BoxersOptions {
  DataOptions data;
  DivisionWords division;
};

int RunBoxers(const BoxersOptions& options) {
  const std::optional<int> divisionFound = DivisionArgument("boxers", options.division);
  if (!divisionFound) return kExitUsage;
  const int division = *divisionFound;
  DataSession session(options.data);
  if (!session.ok()) return session.exitStatus();
  std::vector<records::BoxerKey> keys;
  const data::Status listed = data::ListBoxerKeys(session.league(), division, keys);
  if (!listed && !listed.cutShort()) return FailedOnData("boxers", listed);
  switch (options.data.format()) {
    case OutputFormat::Text:
      for (const auto& key : keys) std::cout << data::FormatBoxerName(key) << '\n';
      break;
    case OutputFormat::Csv:
      std::cout << CsvRecord({"last", "first", "qualifier", "name"});
      for (const auto& key : keys) {
        std::cout << CsvRecord({data::LastNameOf(key), data::FirstNameOf(key),
                                data::QualifierOf(key), data::FormatBoxerName(key)});
      }
      break;
    case OutputFormat::Json: {
      nlohmann::ordered_json list = nlohmann::ordered_json::array();
      for (const auto& key : keys) {
        list.push_back(BoxerJson(key));
      }
      nlohmann::ordered_json out;
      out["division"] = data::DivisionName(division);
      out["boxers"] = std::move(list);
      PrintJson(out);
      break;
    }
  }
  // A read error after the first boxer ends the list as the fight card's does, but a script
  // must learn of it.
  if (!listed) return FailedOnData("boxers", listed);
  return kExitOk;
}

}  // namespace

void RegisterBoxersCommand(CLI::App& app, CommandResult& result) {
  auto options = std::make_shared<BoxersOptions>();
  CLI::App* boxers =
      app.add_subcommand("boxers", "List a division's boxers as the fight card shows them");
  AddDivisionArguments(boxers, options->division);
  AddDataOptions(boxers, options->data);
  SetExamples(boxers, {"boxers heavyweight", "boxers \"jr. welterweight\" --json"});
  boxers->callback([options, &result] { result.status = RunBoxers(*options); });
}

}  // namespace ringwald::cli
