// ringwald-cli: the bout engine and the division data from a terminal.

#include <iostream>

#include "cli/commands.h"
#include "resources/version.h"

int main(int argc, char** argv) {
  CLI::App app{"Ringwald from the terminal: fight bouts, read records and statistics.",
               "ringwald-cli"};
  app.set_version_flag("--version", std::string("ringwald-cli ") + ringwald::resources::kVersion,
                       "Print the version and exit");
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
  ringwald::cli::RegisterRankingsCommand(app, result);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    int code = app.exit(e);
    return code == 0 ? 0 : ringwald::cli::kExitUsage;
  }
  return result.status;
}
