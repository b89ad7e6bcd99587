// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/data_cli.h"

#include <iostream>

#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/output.h"
#include "cli/progress.h"
#include "data/boxer_file.h"
#include "data/boxer_lookup.h"
#include "data/boxer_name.h"
#include "data/btrieve.h"
#include "data/data_failure.h"
#include "data/data_path.h"
#include "data/league.h"
#include "data/league_archive.h"
#include "data/league_folder.h"
#include "data/posting.h"

namespace ringwald::cli {

std::optional<std::string>& LeagueFolderOption() {
  static std::optional<std::string> folder;
  return folder;
}

std::optional<std::string> LeagueFolder(const DataOptions& options) {
  return options.dataDir ? options.dataDir : LeagueFolderOption();
}

void AddDataOptions(CLI::App* command, DataOptions& options, bool formats) {
  command->add_option("--data", options.dataDir, kDataOptionHelp)->type_name("FOLDER");
  if (formats) {
    CLI::Option* csv = command->add_flag("--csv", options.csv, "Print comma-separated values");
    CLI::Option* json = command->add_flag("--json", options.json, "Print JSON");
    csv->excludes(json);
  }
}

DataSession::DataSession(const DataOptions& options, bool forWriting)
    : m_previous(resources::SetMessagePresenter(this)) {
  ShowWaitsOnStderr();
  data::LeagueOpening league = data::OpenLeague(LeagueFolder(options), forWriting);
  const bool readable = league.readable();
  if (league.seeded) {
    std::cerr << "made a new league in " << league.folder;
    if (!league.seededFrom.empty()) {
      std::cerr << " from the one beside the program in " << league.seededFrom
                << ", which is no longer used";
    }
    std::cerr << '\n';
  }
  for (const std::string& kept : league.kept) {
    std::cerr << (kept == league.folder
                      ? "the league that a killed restore or reset was putting in place is now in "
                      : "a whole league that a killed restore or reset left was kept in ")
              << kept << '\n';
  }
  for (const std::string& note : league.setAside) std::cerr << note << '\n';
  if (league.problem != data::LeagueProblem::None) std::cerr << league.message << '\n';
  if (!readable || league.problem != data::LeagueProblem::None) {
    m_exitStatus = league.problem == data::LeagueProblem::EmptyOption ? kExitUsage : kExitFailure;
  }
  m_league = std::move(league.league);
}

DataSession::~DataSession() {
  // A bout that another program left cut short, set aside by this command's posting.
  if (m_league) {
    for (const std::string& note : m_league->takeSetAsideNotes()) std::cerr << note << '\n';
  }
  resources::SetMessagePresenter(m_previous);
}

void DataSession::present(const resources::MessageBox& box) {
  std::string_view text = box.text;
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  // The explanation follows from FailedOnData, with the command's name.
  std::cerr << text << '\n';
}

void ShowWaitsOnStderr() {
  data::SetWaitNotice([](const std::string& text) { std::cerr << text << std::endl; });
  // Ctrl+C ends a wait at once: by default it ends the program, and where a command catches it
  // (a season, which stops between two bouts) the wait ends instead of running out.
  data::SetWaitCancel([] { return StopOnInterrupt::StopRequested(); });
}

int FailedOnData(std::string_view command, const data::Status& failure) {
  if (failure.isRecordManager()) std::cerr << Said(command) << failure.messageWithProblem() << '\n';
  return kExitFailure;
}

data::Result<records::BoxerKey> FindBoxer(const data::League& league, int division,
                                          std::string_view name) {
  std::vector<records::BoxerKey> keys;
  if (const data::Status listed = data::ListBoxerKeys(league, division, keys); !listed) {
    return listed;
  }
  const data::BoxerMatch match = data::FindBoxerByName(keys, name);
  if (!match.found()) return data::Status::Failed(BoxerNotFound(division, name, keys, match));
  return keys[match.fits.front()];
}

std::string CsvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  // An inner quote is doubled: a"b,c becomes "a""b,c".
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

}  // namespace ringwald::cli
