// SPDX-License-Identifier: GPL-3.0-or-later
// ringwald-cli backup and restore: the whole league as one archive file.
//   backup FILE [--force] [--data DIR]   writes the league to FILE, consistent while bouts are
//                                        posted; --force replaces an archive already there
//   restore FILE [--data DIR]   replaces the league with FILE's, keeping the old one as a backup

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include "cli/commands.h"
#include "cli/data_cli.h"
#include "cli/output.h"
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

// backup -: the archive is written whole to a scratch file first (an archive is made beside its
// name and renamed into place), then copied to stdout; what was written is said on stderr.
int BackupToStdout(const data::League& league) {
  std::error_code ignored;
  const std::filesystem::path scratch = std::filesystem::temp_directory_path(ignored) /
                                        ("ringwald-backup-" + std::to_string(::getpid()) + ".rwl");
  const data::Result<std::string> written = data::BackupLeague(league, scratch.string(), false);
  if (!written.ok()) {
    std::cerr << Said("backup") << written.status().message() << '\n';
    std::filesystem::remove(scratch, ignored);
    return kExitFailure;
  }
  std::string summary = *written;
  std::ifstream in(scratch, std::ios::binary);
  std::cout << in.rdbuf();
  const bool read = !in.bad();
  in.close();
  std::filesystem::remove(scratch, ignored);
  if (!read) {
    std::cerr << Said("backup") << scratch.string() << ": cannot read the archive back\n";
    return kExitFailure;
  }
  // The summary names the scratch file: the archive went to stdout.
  if (std::size_t at = summary.find(scratch.string()); at != std::string::npos) {
    summary.replace(at, scratch.string().size(), "standard output");
  }
  std::cerr << summary << '\n';
  return kExitOk;
}

}  // namespace

void RegisterLeagueCommands(CLI::App& app, CommandResult& result) {
  auto backup = std::make_shared<ArchiveOptions>();
  CLI::App* backupCommand = app.add_subcommand(
      "backup", "Write the whole league (careers, histories, bout log) to one archive file");
  backupCommand
      ->add_option("FILE", backup->file,
                   "The archive to write (outside the league), or - for stdout")
      ->type_name("")
      ->required();
  backupCommand->add_flag("--force", backup->force,
                          "Replace FILE when it is an archive already (nothing else is replaced)");
  AddDataOptions(backupCommand, backup->data, false);
  SetExamples(backupCommand,
              {"backup ~/ringwald-1991.rwl", "backup - | ssh host 'cat > league.rwl'"});
  backupCommand->callback([backup, &result] {
    DataSession session(backup->data);
    if (!session.ok()) {
      result.status = session.exitStatus();
      return;
    }
    if (backup->file == "-") {
      result.status = BackupToStdout(session.league());
      return;
    }
    const data::Result<std::string> summary =
        data::BackupLeague(session.league(), backup->file, backup->force);
    if (!summary.ok()) {
      std::cerr << Said("backup") << summary.status().message() << '\n';
      result.status = kExitFailure;
      return;
    }
    std::cout << *summary << '\n';
  });

  auto restore = std::make_shared<ArchiveOptions>();
  CLI::App* restoreCommand = app.add_subcommand(
      "restore",
      "Replace the league with the one in an archive file; the replaced league is "
      "kept in a dated backup folder");
  restoreCommand->add_option("FILE", restore->file, "The archive to restore")
      ->type_name("")
      ->required();
  AddDataOptions(restoreCommand, restore->data, false);
  restoreCommand->footer("Example:\n  ringwald-cli restore ~/ringwald-1991.rwl");
  restoreCommand->callback([restore, &result] {
    ShowWaitsOnStderr();
    const data::Result<std::string> folder = data::ResolveLeagueFolder(LeagueFolder(restore->data));
    if (!folder.ok()) {
      std::cerr << Said("restore") << folder.status().message() << '\n';
      result.status = kExitUsage;
      return;
    }
    data::League league(*folder);
    const data::Result<std::string> summary = data::RestoreLeague(league, restore->file);
    if (!summary.ok()) {
      std::cerr << Said("restore") << summary.status().message() << '\n';
      result.status = kExitFailure;
      return;
    }
    std::cout << *summary << '\n';
  });
}

}  // namespace ringwald::cli
