// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the data commands of ringwald-cli share: the --data, --csv and --json options, the
// reporting of failures in the program's own words on stderr, and finding a boxer by name.

#include <CLI/CLI.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/league.h"
#include "data/status.h"
#include "records/boxer_record.h"
#include "resources/error_report.h"

namespace ringwald::cli {

enum class OutputFormat { Text, Csv, Json };

struct DataOptions {
  std::optional<std::string> dataDir;  // --data; not given: RINGWALD_DATA or the user's league
  bool csv = false;
  bool json = false;
  OutputFormat format() const {
    return json ? OutputFormat::Json : csv ? OutputFormat::Csv : OutputFormat::Text;
  }
};

// What --data says in every command's help, and the program's own --data (before the command),
// which a command's DataOptions falls back on.
inline constexpr const char* kDataOptionHelp =
    "League folder holding the division files (default: $RINGWALD_DATA, else "
    "$XDG_DATA_HOME/ringwald, else ~/.local/share/ringwald)";
std::optional<std::string>& LeagueFolderOption();

// The league folder a command was given: its own --data, else the program's, else none.
std::optional<std::string> LeagueFolder(const DataOptions& options);

// Adds --data FOLDER and, when `formats`, the mutually exclusive --csv and --json.
void AddDataOptions(CLI::App* command, DataOptions& options, bool formats = true);

// For the length of one command: the league of --data opened (made and seeded on first use), and
// error boxes written to stderr as their text alone, trailing blanks trimmed ("Btrieve Error
// (Operation = 5 Status code = 4)"), then their explanation. A league that cannot be opened (or,
// `forWriting`, written) has been reported on stderr when ok() is false; exitStatus() is then
// the command's exit status.
class DataSession final : public resources::MessagePresenter {
 public:
  explicit DataSession(const DataOptions& options, bool forWriting = false);
  ~DataSession() override;
  DataSession(const DataSession&) = delete;
  DataSession& operator=(const DataSession&) = delete;
  void present(const resources::MessageBox& box) override;
  bool ok() const { return m_exitStatus == 0; }
  int exitStatus() const { return m_exitStatus; }
  // The league the command works on; only when ok().
  data::League& league() { return *m_league; }

 private:
  resources::MessagePresenter* m_previous;
  std::optional<data::League> m_league;
  int m_exitStatus = 0;
};

// A wait for another program that changes the league is told on stderr once it has lasted a
// second ("waiting for another Ringwald program (pid N) that is posting a bout...").
void ShowWaitsOnStderr();

// After a failed data operation (its box already on stderr): a line naming the file and what is
// wrong with it and, where the user can do something, what to do: "command: PATH: access denied;
// the folder or the file is read-only: choose another league folder with --data or
// RINGWALD_DATA", with why the files disagree with the bout log in brackets where that is known.
// Nothing is said for a failure that is not the record manager's. Returns kExitFailure.
int FailedOnData(std::string_view command, const data::Status& failure);

// Finds a boxer of the division's boxer file by name (data::FindBoxerByName): his key. Fails
// with the record manager's failure when the boxer file cannot be read (reported), else with why
// no boxer or more than one fits (a usage error).
data::Result<records::BoxerKey> FindBoxer(const data::League& league, int division,
                                          std::string_view name);

// A field for a CSV line: quoted when it holds a comma, a quote or a line break.
std::string CsvField(std::string_view text);

}  // namespace ringwald::cli
