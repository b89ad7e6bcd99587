// SPDX-License-Identifier: GPL-3.0-or-later
// ringwald-cli titles: the championships, as the bout log decides them (docs/championships.md).
//   titles [--division D] [--json] [--data DIR]   every class's champion, or one class's lineage
//   titles vacate DIVISION [--data DIR]            the champion of a class gives the title up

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
#include "data/division_name.h"
#include "data/local_date.h"
#include "data/posting.h"
#include "data/titles.h"

namespace ringwald::cli {
namespace {

struct TitlesOptions {
  DataOptions data;
  std::string division;
};

struct VacateOptions {
  std::string division;
};

using data::ChampionName;

// The method and round of a won bout in the commands' one vocabulary.
nlohmann::ordered_json MethodFields(records::BoutResult result, std::uint16_t round,
                                    std::uint16_t rounds) {
  nlohmann::ordered_json fields = ResultFields(result, records::Standing::Won, round, rounds);
  fields.erase("outcome");
  return fields;
}

nlohmann::ordered_json ReignJson(const data::Reign& r) {
  nlohmann::ordered_json reign;
  reign["champion"] = BoxerJson(r.champion);
  nlohmann::ordered_json won;
  won["number"] = r.wonIn;
  won["date"] = data::IsoDate(r.wonAt);
  won["vacant"] = r.wonVacant;
  won["over"] = BoxerJson(r.beaten);
  won.update(MethodFields(r.wonBy, r.wonInRound, r.wonRounds));
  reign["won"] = std::move(won);
  reign["defences"] = r.defences;
  if (r.end == data::ReignEnd::Holding) {
    reign["ended"] = nullptr;
  } else {
    nlohmann::ordered_json ended;
    ended["how"] = r.end == data::ReignEnd::Lost ? "lost" : "vacated";
    ended["number"] = r.endedIn;
    ended["date"] = data::IsoDate(r.endedAt);
    if (r.end == data::ReignEnd::Lost) {
      ended["to"] = BoxerJson(r.lostTo);
      ended.update(MethodFields(r.lostBy, r.lostInRound, r.lostRounds));
    }
    reign["ended"] = std::move(ended);
  }
  return reign;
}

nlohmann::ordered_json TitleJson(const data::DivisionTitle& title, bool lineage) {
  nlohmann::ordered_json out;
  out["division"] = data::DivisionName(title.division);
  const data::Reign* reign = title.champion();
  out["champion"] = reign ? BoxerJson(reign->champion) : nullptr;
  out["since"] = reign ? nlohmann::ordered_json(data::IsoDate(reign->wonAt)) : nullptr;
  out["defences"] = reign ? nlohmann::ordered_json(reign->defences) : nullptr;
  if (lineage) {
    nlohmann::ordered_json reigns = nlohmann::ordered_json::array();
    for (const data::Reign& r : title.reigns) reigns.push_back(ReignJson(r));
    out["lineage"] = std::move(reigns);
  }
  return out;
}

// "Heavyweight  SMITH JOHN (USA)  since 1992-03-14  2 defences", or "Heavyweight  vacant".
std::string TitleLine(const data::DivisionTitle& title) {
  const data::Reign* reign = title.champion();
  std::string line = data::DivisionName(title.division) + '\t';
  if (!reign) return line + "vacant";
  return line + ChampionName(reign->champion) + "\tsince " + data::IsoDate(reign->wonAt) + '\t' +
         data::DefencesWords(reign->defences);
}

// One reign of a lineage: who, how it was won, the defences, how it ended.
std::string ReignLine(const data::Reign& r) {
  return ChampionName(r.champion) + '\t' + data::HowWonWords(r) + '\t' +
         data::DefencesWords(r.defences) + '\t' + data::HowEndedWords(r);
}

int RunTitles(const TitlesOptions& options) {
  std::optional<int> division;
  if (!options.division.empty()) {
    division = DivisionArgument("titles", options.division);
    if (!division) return kExitUsage;
  }
  DataSession session(options.data);
  if (!session.ok()) return session.exitStatus();
  data::Championships titles;
  if (const data::Status read = data::ReadChampionships(session.league(), titles); !read) {
    return FailedOnData("titles", read);
  }

  if (options.data.format() == OutputFormat::Json) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const data::DivisionTitle& title : titles.titles) {
      if (division && title.division != *division) continue;
      list.push_back(TitleJson(title, division.has_value()));
    }
    nlohmann::ordered_json out;
    out["titles"] = std::move(list);
    PrintJson(out);
    return kExitOk;
  }
  TextTable table(std::cout);
  if (!division) {
    for (const data::DivisionTitle& title : titles.titles) table.add(TitleLine(title));
    return kExitOk;
  }
  const data::DivisionTitle& title = titles.of(*division);
  table.add(TitleLine(title));
  for (const data::Reign& r : title.reigns) table.add(ReignLine(r));
  return kExitOk;
}

int RunVacate(const VacateOptions& options, const DataOptions& data) {
  const std::optional<int> division = DivisionArgument("titles vacate", options.division);
  if (!division) return kExitUsage;
  DataSession session(data, true);
  if (!session.ok()) return session.exitStatus();
  data::Championships before;
  if (const data::Status read = data::ReadChampionships(session.league(), before); !read) {
    return FailedOnData("titles vacate", read);
  }
  std::uint32_t number = 0;
  const data::Result<data::VacateOutcome> vacated =
      data::VacateTitle(session.league(), *division, std::time(nullptr), &number);
  if (!vacated) return FailedOnData("titles vacate", vacated.status());
  switch (*vacated) {
    case data::VacateOutcome::Vacated: {
      const data::Reign* reign = before.of(*division).champion();
      std::cout << "vacated: the " << data::DivisionName(*division) << " title";
      if (reign) std::cout << " of " << ChampionName(reign->champion);
      std::cout << ", entry " << number << '\n';
      return kExitOk;
    }
    case data::VacateOutcome::AlreadyVacant:
      std::cerr << Said("titles vacate") << "the " << data::DivisionName(*division)
                << " title is vacant already\n";
      return kExitFailure;
  }
  return kExitFailure;
}

}  // namespace

void RegisterTitlesCommand(CLI::App& app, CommandResult& result) {
  auto options = std::make_shared<TitlesOptions>();
  CLI::App* titles = app.add_subcommand(
      "titles", "Show every weight class's champion, or one class's lineage with --division");
  titles
      ->add_option("--division", options->division,
                   "Only this weight class, with its lineage: 0 to 12 or a name")
      ->type_name("DIVISION");
  AddDataOptions(titles, options->data, false);
  titles->add_flag("--json", options->data.json,
                   "Print one JSON object per weight class: division, champion (or null), since "
                   "and defences, and with --division the lineage");
  titles->require_subcommand(0, 1);

  auto vacate = std::make_shared<VacateOptions>();
  CLI::App* give = titles->add_subcommand(
      "vacate", "Vacate a weight class's title: its champion gives it up (undo takes it back)");
  give->add_option("DIVISION", vacate->division, "The weight class: 0 to 12 or a name")
      ->type_name("")
      ->required();
  give->fallthrough();  // --data after the division is the titles command's
  SetExamples(give, {"titles vacate heavyweight --data ~/ringwald-1991"});

  SetExamples(titles,
              {"titles", "titles --division heavyweight --json", "titles vacate heavyweight"});
  titles->callback([options, vacate, give, &result] {
    result.status = give->parsed() ? RunVacate(*vacate, options->data) : RunTitles(*options);
  });
}

}  // namespace ringwald::cli
