// SPDX-License-Identifier: GPL-3.0-or-later
// The league folder: where it is found, and how a new one is seeded from the shipped roster.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "data/bout_log.h"
#include "data/boxer_file.h"
#include "data/boxer_name.h"
#include "data/btrieve.h"
#include "data/data_path.h"
#include "data/division_files.h"
#include "data/history_file.h"
#include "data/league_folder.h"
#include "data/posting.h"
#include "data/ratings_file.h"
#include "data/status.h"
#include "tests/data/data_fixture.h"

namespace ringwald::data {
namespace {

namespace fs = std::filesystem;
using testing::MakeBoxer;
using testing::ScratchDir;

// Sets (or, with nullptr, unsets) an environment variable for the length of a scope.
class ScopedEnv {
 public:
  // Only the pointer to the name is kept, so the name must outlive the object; the old value is
  // copied, since setenv may invalidate what getenv returned.
  ScopedEnv(const char* name, const char* value) : m_name(name) {
    if (const char* old = std::getenv(name)) m_old = old;
    // Null removes the variable, while an empty text sets it to empty. The cases below need both.
    value ? ::setenv(name, value, 1) : ::unsetenv(name);
  }
  ~ScopedEnv() { m_old ? ::setenv(m_name, m_old->c_str(), 1) : ::unsetenv(m_name); }
  // A copy would restore the variable a second time, possibly after someone else had set it.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* m_name;
  std::optional<std::string> m_old;
};

TEST(LeagueFolder, IsFoundFromTheOptionTheEnvironmentOrTheUsersDataFolder) {
  struct Case {
    std::optional<std::string> option;
    const char* env;
    const char* xdg;
    const char* home;
    std::string want;
  };
  const Case cases[] = {
      {"/opt/league/", "/env", "/xdg", "/home/u", "/opt/league"},
      {"rel", "/env", "/xdg", "/home/u", "rel"},
      {std::nullopt, "/env", "/xdg", "/home/u", "/env"},
      {std::nullopt, "", "/xdg", "/home/u", "/xdg/ringwald"},  // empty counts as unset
      {std::nullopt, nullptr, "/xdg/", "/home/u", "/xdg/ringwald"},
      {std::nullopt, nullptr, "relative", "/home/u", "/home/u/.local/share/ringwald"},
      {std::nullopt, nullptr, nullptr, "/home/u", "/home/u/.local/share/ringwald"},
  };
  for (const Case& c : cases) {
    ScopedEnv env(kLeagueEnvironment, c.env);
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    ScopedEnv home("HOME", c.home);
    const Result<std::string> folder = ResolveLeagueFolder(c.option);
    ASSERT_TRUE(folder.ok()) << folder.status().message();
    EXPECT_EQ(*folder, c.want);
  }
}

TEST(LeagueFolder, AnEmptyOptionOrAFileIsRefusedAndNothingIsMade) {
  ScratchDir dir;
  const Result<std::string> folder = ResolveLeagueFolder(std::string());
  EXPECT_FALSE(folder.ok());
  const std::string error = folder.status().message();
  EXPECT_NE(error.find("--data"), std::string::npos) << error;

  LeagueOpening opening = OpenLeague(std::string(), true);
  EXPECT_FALSE(opening.readable());
  EXPECT_FALSE(opening.league.has_value());
  EXPECT_EQ(opening.problem, LeagueProblem::EmptyOption);

  const std::string file = dir.path() + "/league.txt";
  std::ofstream(file) << "not a league\n";
  opening = OpenLeague(file, false);
  EXPECT_FALSE(opening.readable());
  EXPECT_EQ(opening.problem, LeagueProblem::NotAFolder);
  EXPECT_NE(opening.message.find(file + ": is a file, not a folder"), std::string::npos)
      << opening.message;
  EXPECT_NE(opening.message.find("RINGWALD_DATA"), std::string::npos) << opening.message;
  EXPECT_EQ(fs::file_size(file), 13u);
}

class LeagueSeedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_shipped = m_dir.path() + "/share/roster";
    fs::create_directories(m_shipped);
    const League shipped(m_shipped);
    ASSERT_TRUE(
        WriteDivisionFiles(shipped, 3, {MakeBoxer("ANVILLE", "JO", "USA", "MIANVILL")}, {}));
    ASSERT_TRUE(WriteDivisionFiles(shipped, 12, {MakeBoxer("TINY", "TIM", "UK", "FLTINY")}, {}));
  }

  // The boxers of a division of `folder`, by last name.
  static std::vector<std::string> Boxers(const std::string& folder, int division) {
    std::vector<records::BoxerKey> keys;
    std::vector<std::string> names;
    if (ListBoxerKeys(League(folder), division, keys)) {
      for (const auto& key : keys) names.push_back(std::string(LastNameOf(key)));
    }
    return names;
  }

  // Names in `folder` that a seed in the making leaves.
  static std::vector<std::string> SeedLeftovers(const std::string& folder) {
    // Looks only at the folder's direct entries, and the folder must exist or the iterator throws.
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder)) {
      std::string name = entry.path().filename().string();
      if (name.find(".seeding-") != std::string::npos) left.push_back(name);
    }
    return left;
  }

  ScratchDir m_dir;
  std::string m_shipped;
};

TEST_F(LeagueSeedTest, AMissingEmptyOrUnrelatedFolderGetsTheWholeShippedRoster) {
  const std::string missing = m_dir.path() + "/deep/er/league";
  const std::string empty = m_dir.path() + "/empty";
  const std::string unrelated = m_dir.path() + "/unrelated";
  fs::create_directories(empty);
  fs::create_directories(unrelated);
  std::ofstream(unrelated + "/notes.txt") << "mine\n";
  for (const std::string& folder : {missing, empty, unrelated}) {
    const Result<bool> seeded = SeedLeague(folder, m_shipped);
    ASSERT_TRUE(seeded.ok()) << folder << ": " << seeded.status().message();
    EXPECT_TRUE(*seeded) << folder;
    EXPECT_EQ(Boxers(folder, 3), std::vector<std::string>{"ANVILLE"}) << folder;
    EXPECT_EQ(Boxers(folder, 12), std::vector<std::string>{"TINY"}) << folder;
    EXPECT_TRUE(fs::exists(folder + "/MIDDLE/MIDDLE.RAT")) << folder;
    EXPECT_FALSE(fs::exists(folder + "/HEAVY")) << folder;
    EXPECT_TRUE(SeedLeftovers(fs::path(folder).parent_path().string()).empty()) << folder;
    EXPECT_TRUE(SeedLeftovers(folder).empty()) << folder;
  }
  EXPECT_TRUE(fs::exists(unrelated + "/notes.txt"));
  // The shipped roster is only read.
  EXPECT_EQ(SeedLeftovers(m_shipped).size(), 0u);
  EXPECT_FALSE(fs::exists(m_shipped + "/MIANVILL.REC"));
}

// A league folder made for the user in a place he may not write (the folder given with --data):
// the roster is made inside it, not beside it.
TEST_F(LeagueSeedTest, AnEmptyFolderInAPlaceTheUserCannotWriteIsSeededInside) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  const std::string place = m_dir.path() + "/shared";
  const std::string league = place + "/mine";
  fs::create_directories(league);
  ::chmod(place.c_str(), 0555);
  const Result<bool> seeded = SeedLeague(league, m_shipped);
  ::chmod(place.c_str(), 0755);
  ASSERT_TRUE(seeded.ok()) << seeded.status().message();
  EXPECT_TRUE(*seeded);
  EXPECT_EQ(Boxers(league, 3), std::vector<std::string>{"ANVILLE"});
  EXPECT_TRUE(SeedLeftovers(league).empty());
  // A missing folder there still cannot be made, and the message names the place.
  ::chmod(place.c_str(), 0555);
  const Result<bool> other = SeedLeague(place + "/other", m_shipped);
  ::chmod(place.c_str(), 0755);
  EXPECT_FALSE(other.ok());
  const std::string error = other.status().message();
  EXPECT_NE(error.find(place), std::string::npos) << error;
}

TEST_F(LeagueSeedTest, ALeagueIsNeverSeededAgain) {
  const std::string league = m_dir.path() + "/league";
  fs::create_directories(league);
  ASSERT_TRUE(WriteDivisionFiles(League(league), 0, {MakeBoxer("MINE", "ONLY", "", "HEMINE")}, {}));
  const Result<bool> seeded = SeedLeague(league, m_shipped);
  ASSERT_TRUE(seeded.ok()) << seeded.status().message();
  EXPECT_FALSE(*seeded);
  EXPECT_EQ(Boxers(league, 0), std::vector<std::string>{"MINE"});
  EXPECT_FALSE(fs::exists(league + "/MIDDLE"));
}

TEST_F(LeagueSeedTest, LeftoversOfAKilledSeedAreRemovedOnlyWhenTheirProgramIsGone) {
  // A process id that cannot be running (above the kernel's limit) and one that always is (1).
  const std::string dead = m_dir.path() + "/.league.seeding-99999999-0";
  const std::string alive = m_dir.path() + "/.league.seeding-1-0";
  const std::string other = m_dir.path() + "/.league.keep-99999999-0";
  for (const auto& folder : {dead, alive, other}) fs::create_directories(folder + "/HEAVY");
  const Result<bool> seeded = SeedLeague(m_dir.path() + "/league", m_shipped);
  ASSERT_TRUE(seeded.ok()) << seeded.status().message();
  EXPECT_FALSE(fs::exists(dead));
  EXPECT_TRUE(fs::exists(alive));
  EXPECT_TRUE(fs::exists(other));
}

// Where each league is after a restore or a reset killed at each instant of its swap: the
// league folder holds one of them, the other keeps a dated backup name, and nothing whole is
// removed. A league is told apart by a file of its own.
TEST_F(LeagueSeedTest, ASwapKilledAtAnyInstantLeavesBothLeaguesWholeAndNamed) {
  const std::string league = m_dir.path() + "/league";
  const std::string swapping = m_dir.path() + "/.league.swapping-99999999-0";
  const std::string dated = league + ".backup-20260101-000000";
  auto make = [&](const std::string& folder, const char* mark) {
    const std::string made = m_dir.path() + "/share/" + mark;
    const Result<bool> seeded = SeedLeague(made, m_shipped);
    ASSERT_TRUE(seeded.ok()) << seeded.status().message();
    std::ofstream(made + "/" + mark) << mark;
    fs::rename(made, folder);
  };
  struct Case {
    const char* when;
    std::string oldAt, newAt;  // where each league was left; empty: nowhere
    const char* placed;        // the league the folder holds afterwards
  };
  const Case cases[] = {
      {"before the exchange", league, swapping, "old"},
      {"after the exchange", swapping, league, "new"},
      {"between the renames of a file system without the exchange", dated, swapping, "new"},
      {"while the new league was built", league, m_dir.path() + "/.league.restoring-99999999-0",
       "old"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    for (const auto& entry : fs::directory_iterator(m_dir.path())) {
      if (entry.path().filename() != "share") fs::remove_all(entry.path());
    }
    make(c.oldAt, "old");
    make(c.newAt, "new");
    const LeagueOpening opened = OpenLeague(league, false);
    ASSERT_TRUE(opened.readable()) << opened.message;
    const std::string other = c.placed == std::string("old") ? "new" : "old";
    EXPECT_TRUE(fs::exists(league + "/" + c.placed));
    EXPECT_FALSE(fs::exists(league + "/" + other));
    std::vector<std::string> work, backups;
    for (const auto& entry : fs::directory_iterator(m_dir.path())) {
      const std::string name = entry.path().filename().string();
      if (name[0] == '.') work.push_back(name);
      if (name.rfind("league.backup-", 0) == 0) backups.push_back(entry.path().string());
    }
    EXPECT_TRUE(work.empty()) << work.front();
    if (c.newAt.find(".restoring-") != std::string::npos) {
      EXPECT_TRUE(backups.empty());  // a league half built was never the league
      continue;
    }
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_TRUE(fs::exists(backups[0] + "/" + other));
    EXPECT_TRUE(HoldsLeague(backups[0]));
    if (c.oldAt != dated) {
      EXPECT_EQ(opened.kept, std::vector<std::string>{backups[0]});
    } else {
      EXPECT_EQ(opened.kept, std::vector<std::string>{league});
    }
  }
}

TEST_F(LeagueSeedTest, NoShippedRosterMeansNoLeagueAndASayingWhy) {
  const std::string league = m_dir.path() + "/league";
  const Result<bool> seeded = SeedLeague(league, m_dir.path() + "/nothing");
  EXPECT_FALSE(seeded.ok());
  const std::string error = seeded.status().message();
  EXPECT_NE(error.find("shipped roster is missing"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(league));
}

// One failure, one value: the box that the desktop program shows and the line that the terminal
// program says are made from the Status the call returns, which names the file and what to do.
TEST(FailureValue, TheBoxAndTheMessageAreMadeFromTheValueTheCallReturns) {
  ScratchDir dir;
  const League league(dir.path());
  testing::BoxRecorder boxes;
  std::vector<records::BoxerKey> keys;
  const Status listed = ListBoxerKeys(league, 0, keys);
  ASSERT_FALSE(listed);
  const std::string path = league.divisionFilePath(0, DataFileKind::BoxerFile);
  EXPECT_TRUE(listed.isRecordManager());
  EXPECT_EQ(listed.path(), path);
  EXPECT_EQ(listed.operation(), kBtrOpen);
  EXPECT_EQ(listed.recordStatus(), kBtrFileNotFound);
  EXPECT_NE(listed.remedy().find("restore it from a backup"), std::string::npos) << listed.remedy();
  EXPECT_EQ(listed.message(), path + ": file not found; " + listed.remedy());
  // The box: the record manager's line as it always was, the value's message below it.
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, testing::BtrieveBox(kBtrOpen, kBtrFileNotFound));
  EXPECT_EQ(boxes.boxes[0].explanation, listed.message());
  // Why the files disagree goes after the message in brackets; a caller's own words stand beside.
  Status failure = listed;
  failure.withProblem("bout 3: the state field is damaged")
      .within("Heavyweight: the boxer file cannot be read");
  EXPECT_EQ(failure.messageWithProblem(),
            listed.message() + " (bout 3: the state field is damaged)");
  EXPECT_EQ(failure.summary(), "Heavyweight: the boxer file cannot be read");
  EXPECT_EQ(Status::Failed("the division holds fewer than two boxers").message(),
            "the division holds fewer than two boxers");
  EXPECT_TRUE(Status().ok());
  EXPECT_FALSE(Status::Stopped().ok());
  EXPECT_FALSE(Status::Stopped().cutShort());
}

// Two leagues open at once in one process: each posting goes to the files of its own league, and
// neither league sees the other's bouts.
TEST(OpenedLeagues, TwoLeaguesOpenInOneProcessKeepTheirOwnBouts) {
  ScratchDir dir;
  const records::BoxerRecord smith = MakeBoxer("SMITH", "JOHN", "USA", "SMITH");
  const records::BoxerRecord jones = MakeBoxer("JONES", "ROY", "USA", "JONES");
  std::vector<LeagueOpening> openings;
  for (const char* name : {"/one", "/two"}) {
    const std::string folder = dir.path() + name;
    fs::create_directories(folder);
    ASSERT_TRUE(WriteDivisionFiles(League(folder), 3, {smith, jones}, {}));
    openings.push_back(OpenLeague(folder, true));
    ASSERT_TRUE(openings.back().league.has_value()) << openings.back().message;
    EXPECT_EQ(openings.back().problem, LeagueProblem::None) << openings.back().message;
  }
  League& one = *openings[0].league;
  League& two = *openings[1].league;

  FinishedBout bout;
  bout.division = 3;
  bout.scheduledRounds = 10;
  bout.result = records::BoutResult::Ko;
  bout.stoppageRound = 4;
  bout.first = smith;
  bout.second = jones;
  bout.winner = BoutWinner::First;
  ASSERT_TRUE(PostBout(one, bout, 700531200));
  bout.winner = BoutWinner::Second;
  ASSERT_TRUE(PostBout(two, bout, 700531200));
  ASSERT_TRUE(PostBout(two, bout, 700617600));

  struct Seen {
    CareerLine smith;
    int logged = 0;
    int histories = 0;
  };
  auto seen = [&](const League& league) {
    Seen s;
    EXPECT_TRUE(ListRatings(league, 3, 0, [&](const RatingsRecord& record) {
      if (LastNameOf(RatingsKey(record)) == "SMITH") s.smith = ParseCareerLine(record);
      return true;
    }));
    EXPECT_TRUE(ListBouts(league, [&](const LoggedBout&) { return ++s.logged > 0; }));
    EXPECT_TRUE(
        ListHistory(league, "SMITH", [&](const HistoryRecord&) { return ++s.histories > 0; }));
    return s;
  };
  const Seen first = seen(one);
  EXPECT_EQ(first.smith.wins, 1u);
  EXPECT_EQ(first.smith.losses, 0u);
  EXPECT_EQ(first.logged, 1);
  EXPECT_EQ(first.histories, 1);
  const Seen second = seen(two);
  EXPECT_EQ(second.smith.wins, 0u);
  EXPECT_EQ(second.smith.losses, 2u);
  EXPECT_EQ(second.logged, 2);
  EXPECT_EQ(second.histories, 2);
}

}  // namespace
}  // namespace ringwald::data
