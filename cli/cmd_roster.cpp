// SPDX-License-Identifier: GPL-3.0-or-later
// ringwald-cli roster: the division files from the human-readable sources and back.
//   roster build SRC DATA [--reset]   makes DATA a new league of the sources in SRC
//   roster update [SRC] [--dry-run]   merges the sources (the installed ones by default) into the
//                                     league, careers kept
//   roster export DATA DIR            writes the divisions of DATA back as sources into DIR

#include <iostream>
#include <string>

#include "cli/commands.h"
#include "cli/data_cli.h"
#include "cli/output.h"
#include "data/league_folder.h"
#include "roster/roster_build.h"
#include "roster/roster_update.h"

namespace ringwald::cli {

void RegisterRosterCommand(CLI::App& app, CommandResult& result) {
  CLI::App* roster = app.add_subcommand(
      "roster", "Build the division files from the roster sources, or export them");
  roster->require_subcommand(1);
  SetExamples(roster,
              {"roster build roster ~/leagues/trial", "roster export ~/leagues/trial sources"});

  struct Paths {
    std::string from;
    std::string to;
    bool reset = false;
  };
  auto build = std::make_shared<Paths>();
  CLI::App* buildCommand = roster->add_subcommand(
      "build", "Make DATA a new league of the sources in SRC (a league there is refused)");
  buildCommand->add_option("SRC", build->from, "Folder of the .toml sources, one per division")
      ->type_name("FOLDER")
      ->required();
  buildCommand->add_option("DATA", build->to, "Folder to make the new league in")
      ->type_name("FOLDER")
      ->required();
  buildCommand->add_flag("--reset", build->reset,
                         "Replace a league in DATA: it is moved whole to a dated backup folder");
  buildCommand->footer("Example:\n  ringwald-cli roster build roster ~/leagues/new");
  buildCommand->callback([build, &result] {
    const data::Result<std::string> summary =
        roster::BuildRoster(build->from, build->to, build->reset);
    if (!summary.ok()) {
      std::cerr << Said("roster build") << summary.status().message() << '\n';
      result.status = kExitFailure;
      return;
    }
    std::cout << *summary << '\n';
  });

  struct Update {
    std::string from;
    bool dryRun = false;
    DataOptions data;
  };
  auto update = std::make_shared<Update>();
  CLI::App* updateCommand = roster->add_subcommand(
      "update",
      "Merge the sources in SRC into the league: new boxers at 0-0-0, changed profiles "
      "rewritten, careers and histories kept");
  update->from = data::ShippedDataFolder() + "/roster-sources";
  updateCommand
      ->add_option("SRC", update->from,
                   "Folder of the .toml sources, one per division (default: the "
                   "shipped roster's sources, share/ringwald/roster-sources)")
      ->type_name("FOLDER");
  updateCommand->add_flag("--dry-run", update->dryRun, "Say what would change, write nothing");
  AddDataOptions(updateCommand, update->data, false);
  SetExamples(updateCommand, {"roster update --dry-run", "roster update ~/my-roster"});
  updateCommand->callback([update, &result] {
    DataSession session(update->data, !update->dryRun);
    if (!session.ok()) {
      result.status = session.exitStatus();
      return;
    }
    const data::Result<std::string> report =
        roster::UpdateRoster(session.league(), update->from, update->dryRun);
    if (!report.ok()) {
      std::cerr << Said("roster update") << report.status().message() << '\n';
      result.status = kExitFailure;
      return;
    }
    std::cout << *report << '\n';
  });

  auto exported = std::make_shared<Paths>();
  CLI::App* exportCommand =
      roster->add_subcommand("export", "Write the divisions of DATA back as sources into DIR");
  exportCommand->add_option("DATA", exported->from, "League folder holding the divisions")
      ->type_name("FOLDER")
      ->required();
  exportCommand->add_option("DIR", exported->to, "Folder to write the .toml sources into")
      ->type_name("FOLDER")
      ->required();
  SetExamples(exportCommand, {"roster export ~/.local/share/ringwald sources"});
  exportCommand->callback([exported, &result] {
    const data::Result<std::string> summary = roster::ExportRoster(exported->from, exported->to);
    if (!summary.ok()) {
      std::cerr << Said("roster export") << summary.status().message() << '\n';
      result.status = kExitFailure;
      return;
    }
    std::cout << *summary << '\n';
  });
}

}  // namespace ringwald::cli
