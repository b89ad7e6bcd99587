// SPDX-License-Identifier: GPL-3.0-or-later
// ringwald-cli bouts, replay and undo on a league seeded from the shipped roster: a posted bout
// is fought again byte for byte, undone back to the very figures before it, and listed.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "cli_run.h"
#include "tests/support/scratch_dir.h"

namespace ringwald::cli {
namespace {

namespace fs = std::filesystem;
using testing::CliRun;
using testing::RunCli;

// Read in binary so that no byte is translated. A file that cannot be opened gives an empty
// string.
std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Runs `sql` on the log's database and returns the first column of its first row ("" if none).
std::string OnLog(const std::string& log, const std::string& sql) {
  sqlite3* db = nullptr;
  std::string first;
  if (sqlite3_open(log.c_str(), &db) == SQLITE_OK) {
    sqlite3_exec(
        db, sql.c_str(),
        [](void* out, int, char** values, char**) {
          if (values[0]) *static_cast<std::string*>(out) = values[0];
          return 0;
        },
        &first, nullptr);
  }
  sqlite3_close(db);
  return first;
}

class CliBoutLog : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("TZ", "UTC", 1);
    // The league folder is only named here, not created. The boxers command that follows is the
    // first to use it, and the names it prints are the ones the tests fight with.
    m_league = m_dir.path() + "/league";
    CliRun boxers = Run({"boxers", "middle", "--csv"});
    ASSERT_EQ(boxers.status, 0) << boxers.err;
    std::istringstream lines(boxers.out);
    std::string line;
    std::getline(lines, line);  // the header
    while (std::getline(lines, line)) {
      std::string name = line.substr(0, line.find(','));
      // Only the first column, the last name, is kept, without its quotes: a field of 7 characters
      // such as "SMITH" in quotes gives substr(1, 5).
      if (!name.empty() && name.front() == '"') name = name.substr(1, name.size() - 2);
      names.push_back(name);
    }
    // The tests index names from 0 to 3.
    ASSERT_GE(names.size(), 4u);
  }

  CliRun Run(std::vector<std::string> args) {
    args.push_back("--data");
    args.push_back(m_league);
    return RunCli(args);
  }

  std::vector<std::string> NamesOf(const std::string& division) {
    std::vector<std::string> found;
    std::istringstream lines(Run({"boxers", division, "--csv"}).out);
    std::string line;
    std::getline(lines, line);  // the header
    while (std::getline(lines, line)) {
      std::string name = line.substr(0, line.find(','));
      if (!name.empty() && name.front() == '"') name = name.substr(1, name.size() - 2);
      found.push_back(name);
    }
    return found;
  }

  // names[a] takes the first corner and names[b] the second. Rounds and seed stay text because
  // they are passed on as typed arguments.
  CliRun Fight(std::size_t a, std::size_t b, const char* rounds, const char* seed) {
    return Run(
        {"fight", "--division", "middle", "--rounds", rounds, "--seed", seed, names[a], names[b]});
  }

  // What the stats and both record commands show of the division.
  std::string Figures(std::size_t a, std::size_t b) {
    // Three listings joined into one string, so a single comparison covers the division's ratings
    // and both boxers' histories.
    return Run({"stats", "middle"}).out + Run({"record", "--division", "middle", names[a]}).out +
           Run({"record", "--division", "middle", names[b]}).out;
  }

  ::ringwald::testing::ScratchDir m_dir;
  std::string m_league;
  std::vector<std::string> names;
};

TEST_F(CliBoutLog, APostedBoutReplaysByteForByteAndUndoesToTheFiguresBeforeIt) {
  ASSERT_EQ(Fight(2, 3, "10", "77").status, 0);
  const std::string before = Figures(0, 1);
  CliRun fight = Fight(0, 1, "15", "4242");
  ASSERT_EQ(fight.status, 0) << fight.err;
  EXPECT_EQ(fight.err, "BOUT number=2 seed=4242\n");
  EXPECT_NE(Figures(0, 1), before);

  CliRun replay = Run({"replay", "2"});
  ASSERT_EQ(replay.status, 0) << replay.err;
  EXPECT_EQ(replay.out, fight.out);
  EXPECT_EQ(replay.err, fight.err);
  // As JSON: the logged bout's number and seed, and the same narration line for line.
  CliRun json = Run({"replay", "2", "--json"});
  ASSERT_EQ(json.status, 0) << json.err;
  const auto doc = nlohmann::json::parse(json.out);
  EXPECT_EQ(doc["number"], 2);
  EXPECT_EQ(doc["seed"], 4242);
  EXPECT_EQ(doc["division"], "Middleweight");
  std::string narration;
  for (const auto& line : doc["narration"]) narration += line.get<std::string>() + '\n';
  EXPECT_EQ(fight.out, narration);
  EXPECT_NE(Figures(0, 1), before) << "a replay posts nothing";

  // Nothing is undone unasked: --dry-run says what, a script without --yes is refused, the
  // terminal's user answers the question.
  const auto posted = Figures(0, 1);
  CliRun dry = Run({"undo", "--dry-run"});
  ASSERT_EQ(dry.status, 0) << dry.err;
  EXPECT_EQ(dry.out.rfind("would undo: bout 2, ", 0), 0u) << dry.out;
  CliRun unasked = Run({"undo"});
  EXPECT_EQ(unasked.status, 2);
  EXPECT_NE(unasked.err.find("; give --yes to undo without a question"), std::string::npos)
      << unasked.err;
  std::vector<std::string> onTerminal = {"undo", "--data", m_league};
  CliRun declined = testing::RunCliOnTerminal(onTerminal, "\n");
  EXPECT_EQ(declined.status, 1) << declined.out;
  EXPECT_NE(declined.out.find("Undo bout 2, "), std::string::npos) << declined.out;
  EXPECT_NE(declined.out.find("? [y/N] "), std::string::npos) << declined.out;
  EXPECT_EQ(Figures(0, 1), posted) << "nothing undone before a yes";

  CliRun undo = testing::RunCliOnTerminal(onTerminal, "yes\n");
  ASSERT_EQ(undo.status, 0) << undo.out;
  EXPECT_NE(undo.out.find("undone: bout 2, "), std::string::npos) << undo.out;
  EXPECT_EQ(Figures(0, 1), before);

  CliRun again = Run({"undo", "2"});
  EXPECT_EQ(again.status, 1);
  EXPECT_EQ(again.err, "ringwald-cli undo: bout 2 was undone already\n");
  EXPECT_EQ(Run({"undo", "--yes"}).err,
            "ringwald-cli undo: bout 2, the last in the log, was undone already; to undo an "
            "earlier bout give "
            "its number, as 'bouts' lists it\n");
  EXPECT_EQ(Run({"undo", "9"}).err, "ringwald-cli undo: the bout log holds no bout 9\n");
  EXPECT_EQ(Run({"replay", "9"}).status, 1);
  // An undone bout stays in the log, marked, and can still be watched again.
  CliRun list = Run({"bouts"});
  ASSERT_EQ(list.status, 0) << list.err;
  EXPECT_NE(list.out.find("seed 4242"), std::string::npos) << list.out;
  EXPECT_NE(list.out.find("\tundone\n"), std::string::npos) << list.out;
  EXPECT_EQ(Run({"replay", "2"}).out, fight.out);
}

TEST_F(CliBoutLog, TheListingFiltersByDivisionAndBoxerAndSpeaksJson) {
  ASSERT_EQ(Fight(0, 1, "12", "5").status, 0);
  ASSERT_EQ(Fight(2, 3, "3", "6").status, 0);
  CliRun json = Run({"bouts", "--json"});
  ASSERT_EQ(json.status, 0) << json.err;
  const auto doc = nlohmann::json::parse(json.out);
  ASSERT_EQ(doc["bouts"].size(), 2u);
  const auto& first = doc["bouts"][0];
  EXPECT_EQ(first["number"], 1);
  EXPECT_EQ(first["division"], "Middleweight");
  EXPECT_EQ(first["rounds"], 12);
  EXPECT_EQ(first["seed"], 5);
  EXPECT_EQ(first["undone"], false);
  EXPECT_EQ(first["replayable"], true);
  for (const char* key : {"posted", "first", "second", "winner", "outcome", "method", "round"}) {
    EXPECT_TRUE(first.contains(key)) << key;
  }
  EXPECT_EQ(first["posted"].get<std::string>().size(), 25u) << first["posted"];

  CliRun one = Run({"bouts", "--boxer", names[3]});
  ASSERT_EQ(one.status, 0) << one.err;
  EXPECT_EQ(one.out.rfind("2\t", 0), 0u) << one.out;
  EXPECT_EQ(std::count(one.out.begin(), one.out.end(), '\n'), 1);
  EXPECT_EQ(Run({"bouts", "--division", "heavyweight"}).out, "");
  // A name that fits nobody is an error, not an empty listing; a near one is offered.
  std::string typo = names[3];
  typo.back() = typo.back() == 'X' ? 'Y' : 'X';
  CliRun misspelt = Run({"bouts", "--boxer", typo});
  EXPECT_EQ(misspelt.status, 2);
  EXPECT_EQ(misspelt.out, "");
  EXPECT_NE(misspelt.err.find("ringwald-cli bouts: --boxer: no boxer is named '" + typo +
                              "'; did you mean '" + names[3] + "'"),
            std::string::npos)
      << misspelt.err;
  CliRun elsewhere = Run({"bouts", "--boxer", names[3], "--division", "heavy"});
  EXPECT_EQ(elsewhere.status, 2);
  EXPECT_EQ(
      elsewhere.err.rfind(
          "ringwald-cli bouts: --boxer: no boxer of Heavyweight is named '" + names[3] + "'", 0),
      0u)
      << elsewhere.err;
}

TEST_F(CliBoutLog, BoutsFromBeforeTheLogAreListedAsNotReplayable) {
  ASSERT_EQ(Fight(0, 1, "6", "11").status, 0);
  // A league from before the log: its histories hold the bout, it has no log.
  fs::remove(m_league + "/BOUTS.DAT");
  CliRun list = Run({"bouts"});
  ASSERT_EQ(list.status, 0) << list.err;
  EXPECT_EQ(std::count(list.out.begin(), list.out.end(), '\n'), 1) << list.out;
  EXPECT_EQ(list.out.rfind("-\t", 0), 0u) << list.out;
  EXPECT_NE(list.out.find("\tnot replayable\n"), std::string::npos) << list.out;
  EXPECT_TRUE(fs::exists(m_league + "/BOUTS.DAT")) << "an empty log is made when it is opened";
  EXPECT_EQ(Run({"replay", "1"}).err, "ringwald-cli replay: the bout log holds no bout 1\n");
  // New bouts are logged from 1 on.
  CliRun fight = Fight(2, 3, "3", "12");
  EXPECT_EQ(fight.err, "BOUT number=1 seed=12\n");
}

TEST_F(CliBoutLog, OneDivisionOrBoxerReadsTheSameWithOrWithoutTheLogsIndexes) {
  const std::vector<std::string> heavy = NamesOf("heavy");
  ASSERT_GE(heavy.size(), 3u);
  auto heavyFight = [&](std::size_t a, std::size_t b, const char* seed, bool title) {
    std::vector<std::string> args{"fight",  "--division", "heavy",  "--rounds", "12",
                                  "--seed", seed,         heavy[a], heavy[b]};
    if (title) args.push_back("--title");
    return Run(args).status;
  };
  // Bouts from before the log, which only the histories hold.
  ASSERT_EQ(Fight(0, 3, "6", "11").status, 0);
  ASSERT_EQ(heavyFight(1, 0, "12", false), 0);
  fs::remove(m_league + "/BOUTS.DAT");
  // Two divisions' bouts interleaved, title bouts, a vacating and an undone bout.
  ASSERT_EQ(Fight(0, 1, "12", "1").status, 0);
  ASSERT_EQ(heavyFight(0, 1, "2", true), 0);
  ASSERT_EQ(Fight(2, 3, "3", "3").status, 0);
  ASSERT_EQ(heavyFight(1, 2, "4", false), 0);
  ASSERT_EQ(Run({"fight", "--division", "middle", "--rounds", "12", "--seed", "5", "--title",
                 names[0], names[2]})
                .status,
            0);
  ASSERT_EQ(Run({"titles", "vacate", "heavy"}).status, 0);
  ASSERT_EQ(heavyFight(0, 2, "6", false), 0);
  ASSERT_EQ(Fight(1, 3, "6", "7").status, 0);
  ASSERT_EQ(Run({"undo", "--yes"}).status, 0);
  ASSERT_EQ(heavyFight(2, 1, "8", true), 0);

  const std::string log = m_league + "/BOUTS.DAT";
  const std::string countIndexes =
      "SELECT count(*) FROM sqlite_schema WHERE type = 'index' AND name LIKE 'record_bytes_%'";
  ASSERT_EQ(OnLog(log, countIndexes), "4");
  auto listings = [&] {
    std::vector<std::string> out;
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"bouts", "--division", "middle"},
          {"bouts", "--division", "heavy"},
          {"bouts", "--division", "heavy", "--json"},
          {"bouts", "--division", "heavy", "--boxer", heavy[1]},
          {"bouts", "--division", "middle", "--boxer", names[0]},
          {"record", "--division", "heavy", heavy[2]},
          {"record", "--division", "middle", names[0]},
          {"bouts", "--boxer", heavy[1]},
          {"bouts", "--boxer", names[0], "--json"},
          {"bouts", "--boxer", names[2], "--csv"},
          {"record", "--division", "heavy", heavy[1], "--json"},
          {"record", "--division", "middle", names[3], "--csv"},
          {"rankings", "heavy"},
          {"rankings", "middle", "--json"},
          {"titles", "--division", "heavy", "--json"}}) {
      CliRun run = Run(args);
      EXPECT_EQ(run.status, 0) << args[1] << ": " << run.err;
      out.push_back(run.out + run.err);
    }
    return out;
  };
  const std::vector<std::string> indexed = listings();
  // Every bout of the division, once: one from before the log, then four heavyweight bouts, two
  // with the title.
  EXPECT_EQ(std::count(indexed[1].begin(), indexed[1].end(), '\n'), 5) << indexed[1];
  EXPECT_EQ(std::count(indexed[0].begin(), indexed[0].end(), '\n'), 5) << indexed[0];
  EXPECT_NE(indexed[12].find("Heavyweight: 5 bouts rated"), std::string::npos) << indexed[12];

  // A log from before the indexes reads the same by reading it whole, and gains them with its
  // next posting.
  OnLog(log,
        "DROP INDEX record_bytes_21_2; DROP INDEX record_bytes_34_43; DROP INDEX "
        "record_bytes_87_43; DROP INDEX record_bytes_2138_2");
  ASSERT_EQ(OnLog(log, countIndexes), "0");
  const std::vector<std::string> whole = listings();
  for (std::size_t i = 0; i < whole.size(); ++i) EXPECT_EQ(whole[i], indexed[i]) << i;
  ASSERT_EQ(Fight(0, 3, "3", "9").status, 0);
  EXPECT_EQ(OnLog(log, countIndexes), "4");
}

TEST_F(CliBoutLog, ADamagedLogIsNamedAndNothingChanges) {
  ASSERT_EQ(Fight(0, 1, "3", "1").status, 0);
  const std::string log = m_league + "/BOUTS.DAT";
  {
    std::ofstream out(log, std::ios::binary | std::ios::trunc);
    out << "scribbled over";
  }
  const std::string ratings = Bytes(m_league + "/MIDDLE/MIDDLE.RAT");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"bouts"}, {"undo", "--yes"}, {"replay", "1"}}) {
    CliRun run = Run(args);
    EXPECT_EQ(run.status, 1) << args[0];
    EXPECT_NE(run.err.find(log), std::string::npos) << args[0] << ": " << run.err;
  }
  EXPECT_NE(Fight(2, 3, "3", "2").status, 0);
  EXPECT_EQ(Bytes(m_league + "/MIDDLE/MIDDLE.RAT"), ratings);
  EXPECT_EQ(Bytes(log), "scribbled over");
}

}  // namespace
}  // namespace ringwald::cli
