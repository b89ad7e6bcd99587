// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Each command of ringwald-cli lives in its own source file and adds itself to the app here.
// A command's callback sets the exit status through the CommandResult it is given.

#include <CLI/CLI.hpp>
#include <initializer_list>
#include <string>

namespace ringwald::cli {

// Exit statuses: 0 success, 1 a failure in the program's own words, 2 a usage error.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

struct CommandResult {
  int status = kExitOk;
};

// Ends a command's help with the command lines given, each as typed after "ringwald-cli ".
inline void SetExamples(CLI::App* command, std::initializer_list<const char*> lines) {
  std::string text = lines.size() > 1 ? "Examples:" : "Example:";
  for (const char* line : lines) text += std::string("\n  ringwald-cli ") + line;
  command->footer(text);
}

// fight: one narrated bout (cmd_fight.cpp).
void RegisterFightCommand(CLI::App& app, CommandResult& result);

// roster, odds, season, calibrate: the shipped roster and what it produces (cmd_roster.cpp,
// cmd_odds.cpp, cmd_season.cpp, cmd_calibrate.cpp).
void RegisterRosterCommand(CLI::App& app, CommandResult& result);
void RegisterOddsCommand(CLI::App& app, CommandResult& result);
void RegisterSeasonCommand(CLI::App& app, CommandResult& result);
void RegisterCalibrateCommand(CLI::App& app, CommandResult& result);

// boxers, record, stats: the division data as the desktop windows show it (cmd_boxers.cpp,
// cmd_record.cpp, cmd_stats.cpp).
void RegisterBoxersCommand(CLI::App& app, CommandResult& result);
void RegisterRecordCommand(CLI::App& app, CommandResult& result);
void RegisterStatsCommand(CLI::App& app, CommandResult& result);

// bouts, replay, undo: the league's bout log (cmd_bouts.cpp).
void RegisterBoutLogCommands(CLI::App& app, CommandResult& result);

// backup, restore: the whole league as one archive (cmd_league.cpp).
void RegisterLeagueCommands(CLI::App& app, CommandResult& result);

// titles: the championships, and vacating one (cmd_titles.cpp).
void RegisterTitlesCommand(CLI::App& app, CommandResult& result);

// boxer: one boxer made, changed, shown, imported and exported, and his chances (cmd_boxer.cpp).
void RegisterBoxerCommand(CLI::App& app, CommandResult& result);
// rankings: a division ranked by its posted results (cmd_rankings.cpp).
void RegisterRankingsCommand(CLI::App& app, CommandResult& result);

}  // namespace ringwald::cli
