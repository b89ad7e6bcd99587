// ringwald-cli roster: the division files from the human-readable sources and back.
//   roster build SRC DATA    writes the divisions of the sources in SRC into program directory DATA
//   roster export DATA DIR   writes the divisions of DATA back as sources into DIR

#include <iostream>
#include <string>

#include "cli/commands.h"
#include "roster/roster_build.h"

namespace ringwald::cli {

void RegisterRosterCommand(CLI::App& app, CommandResult& result) {
  CLI::App* roster = app.add_subcommand(
      "roster", "Build the division files from the roster sources, or export them");
  roster->require_subcommand(1);

  struct Paths {
    std::string from;
    std::string to;
  };
  auto build = std::make_shared<Paths>();
  CLI::App* buildCommand =
      roster->add_subcommand("build", "Write the division files of DATA from the sources in SRC");
  buildCommand->add_option("SRC", build->from, "Folder of the .toml sources, one per division")
      ->required();
  buildCommand->add_option("DATA", build->to, "Program directory to write the divisions into")
      ->required();
  buildCommand->callback([build, &result] {
    std::string error, summary;
    if (!roster::BuildRoster(build->from, build->to, error, &summary)) {
      std::cerr << "roster build: " << error << '\n';
      result.status = kExitFailure;
      return;
    }
    std::cout << summary << '\n';
  });

  auto exported = std::make_shared<Paths>();
  CLI::App* exportCommand =
      roster->add_subcommand("export", "Write the divisions of DATA back as sources into DIR");
  exportCommand->add_option("DATA", exported->from, "Program directory holding the divisions")
      ->required();
  exportCommand->add_option("DIR", exported->to, "Folder to write the .toml sources into")
      ->required();
  exportCommand->callback([exported, &result] {
    std::string error, summary;
    if (!roster::ExportRoster(exported->from, exported->to, error, &summary)) {
      std::cerr << "roster export: " << error << '\n';
      result.status = kExitFailure;
      return;
    }
    std::cout << summary << '\n';
  });
}

}  // namespace ringwald::cli
