// SPDX-License-Identifier: GPL-3.0-or-later
// ringwald-cli backup and restore: the whole league as one archive file.
//   backup FILE [--force] [--data DIR]   writes the league to FILE, consistent while bouts are
//                                        posted; --force replaces an archive already there
//   restore FILE [--data DIR]   replaces the league with FILE's, keeping the old one as a backup

#include <iostream>
#include <memory>
#include <string>

#include "cli/commands.h"
#include "cli/data_cli.h"
#include "data/data_path.h"
#include "data/league_archive.h"
#include "data/league_folder.h"

namespace ringwald::cli {
namespace {

struct ArchiveOptions {
  std::string file;
  bool force = false;
  DataOptions data;
};

}  // namespace

void RegisterLeagueCommands(CLI::App& app, CommandResult& result) {
  auto backup = std::make_shared<ArchiveOptions>();
  CLI::App* backupCommand = app.add_subcommand(
      "backup", "Write the whole league (careers, histories, bout log) to one archive file");
  backupCommand->add_option("FILE", backup->file, "The archive to write (outside the league)")
      ->required();
  backupCommand->add_flag("--force", backup->force,
                          "Replace FILE when it is an archive already (nothing else is replaced)");
  AddDataOptions(backupCommand, backup->data, false);
  backupCommand->footer("Example:\n  ringwald-cli backup ~/ringwald-1991.rwl");
  backupCommand->callback([backup, &result] {
    DataSession session(backup->data);
    if (!session.ok()) {
      result.status = session.exitStatus();
      return;
    }
    std::string summary, error;
    if (!data::BackupLeague(session.league(), backup->file, backup->force, summary, error)) {
      std::cerr << "backup: " << error << '\n';
      result.status = kExitFailure;
      return;
    }
    std::cout << summary << '\n';
  });

  auto restore = std::make_shared<ArchiveOptions>();
  CLI::App* restoreCommand = app.add_subcommand(
      "restore",
      "Replace the league with the one in an archive file; the replaced league is "
      "kept in a dated backup folder");
  restoreCommand->add_option("FILE", restore->file, "The archive to restore")->required();
  AddDataOptions(restoreCommand, restore->data, false);
  restoreCommand->footer("Example:\n  ringwald-cli restore ~/ringwald-1991.rwl");
  restoreCommand->callback([restore, &result] {
    ShowWaitsOnStderr();
    std::string folder, error;
    if (!data::ResolveLeagueFolder(restore->data.dataDir, folder, error)) {
      std::cerr << "restore: " << error << '\n';
      result.status = kExitUsage;
      return;
    }
    std::string summary;
    data::League league(folder);
    if (!data::RestoreLeague(league, restore->file, summary, error)) {
      std::cerr << "restore: " << error << '\n';
      result.status = kExitFailure;
      return;
    }
    std::cout << summary << '\n';
  });
}

}  // namespace ringwald::cli
