// SPDX-License-Identifier: GPL-3.0-or-later
// ringwald-cli: the bout engine and the division data from a terminal.

#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/commands.h"
#include "cli/suggest.h"
#include "resources/version.h"

namespace {

// The leading words of the command line that should name commands, checked before CLI11 parses
// them, so that a mistyped command gets the nearest ones and the list. An empty string when
// every such word names a command.
std::string UnknownCommand(CLI::App& app, int argc, char** argv) {
  CLI::App* level = &app;
  std::string path = app.get_name();
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    if (word.empty() || word.front() == '-') return {};
    std::vector<std::string> names;
    CLI::App* next = nullptr;
    for (CLI::App* sub : level->get_subcommands([](CLI::App*) { return true; })) {
      names.push_back(sub->get_name());
      if (sub->get_name() == word) next = sub;
    }
    if (names.empty()) return {};
    if (next == nullptr) return path + ": " + ringwald::cli::NotAChoice(word, "command", names);
    level = next;
    path += " " + next->get_name();
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Ringwald from the terminal: fight bouts, read records and statistics.",
               "ringwald-cli"};
  app.set_version_flag("--version",
                       std::string("ringwald-cli ") + ringwald::resources::kVersion + "\n" +
                           ringwald::resources::kLicenceNotice,
                       "Print the version and licence and exit");
  app.require_subcommand(1);
  ringwald::cli::CommandResult result;
  // Commands register here.
  ringwald::cli::RegisterFightCommand(app, result);
  ringwald::cli::RegisterRosterCommand(app, result);
  ringwald::cli::RegisterOddsCommand(app, result);
  ringwald::cli::RegisterSeasonCommand(app, result);
  ringwald::cli::RegisterCalibrateCommand(app, result);
  ringwald::cli::RegisterBoxersCommand(app, result);
  ringwald::cli::RegisterRecordCommand(app, result);
  ringwald::cli::RegisterStatsCommand(app, result);
  ringwald::cli::RegisterBoutLogCommands(app, result);
  ringwald::cli::RegisterRankingsCommand(app, result);
  ringwald::cli::RegisterTitlesCommand(app, result);
  ringwald::cli::RegisterLeagueCommands(app, result);
  if (std::string unknown = UnknownCommand(app, argc, argv); !unknown.empty()) {
    std::cerr << unknown << "\nRun '" << app.get_name() << " --help' for more.\n";
    return ringwald::cli::kExitUsage;
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    int code = app.exit(e);
    return code == 0 ? 0 : ringwald::cli::kExitUsage;
  }
  return result.status;
}
