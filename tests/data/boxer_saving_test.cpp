// SPDX-License-Identifier: GPL-3.0-or-later
// Saving one boxer: his boxer record and his career line change together; a full disk at any
// write and a kill at any instant leave the league, once opened again, as before the save or as
// after it, and whole.

#include "data/boxer_saving.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <random>

#include "data/boxer_file.h"
#include "data/btrieve.h"
#include "data/btrieve_testing.h"
#include "data/data_failure.h"
#include "data/data_file.h"
#include "data/league_check.h"
#include "data/league_folder.h"
#include "data/posting.h"
#include "data/ratings_file.h"
#include "data_fixture.h"

namespace ringwald::data {
namespace {

using testing::BoxRecorder;
using testing::MakeBoxer;

constexpr int kDivision = 3;

// Each boxer of the division by name, with his career line as text ("" when he has none), and
// the lines that have no boxer.
std::map<std::string, std::string> Division(const League& league) {
  std::map<std::string, std::string> seen;
  std::vector<records::BoxerKey> keys;
  EXPECT_TRUE(ListBoxerKeys(league, kDivision, keys));
  for (const auto& key : keys) seen[KeyText(key)] = "";
  EXPECT_TRUE(ListRatings(league, kDivision, 0, [&](const RatingsRecord& r) {
    const std::string name = KeyText(RatingsKey(r));
    const CareerLine line = ParseCareerLine(r);
    const std::string figures = std::to_string(line.wins) + "-" + std::to_string(line.losses) +
                                "-" + std::to_string(line.draws);
    seen[name] = seen.count(name) ? figures : "no boxer " + figures;
    return true;
  }));
  return seen;
}

class BoxerSaving : public testing::DataDirTest {
 protected:
  void MakeLeague() {
    for (const auto& entry : std::filesystem::directory_iterator(dir())) {
      std::filesystem::remove_all(entry.path());
    }
    ASSERT_TRUE(WriteDivisionFiles(league(), kDivision, {smith, jones}, {}));
  }

  const records::BoxerRecord smith = MakeBoxer("SMITH", "JOHN", "USA", "MWSMITH");
  const records::BoxerRecord jones = MakeBoxer("JONES", "ROY", "USA", "MWJONES");
  const records::BoxerRecord newman = MakeBoxer("NEWMAN", "AL", "CORK", "MWNEWMAN");
};

TEST_F(BoxerSaving, TheCareerLineFollowsEveryChangeOfTheBoxerFile) {
  MakeLeague();
  ASSERT_TRUE(AddBoxer(league(), kDivision, newman));
  EXPECT_EQ(Division(league())[KeyText(KeyOf(newman))], "0-0-0");

  // A bout on Smith's line; a rewritten profile keeps it.
  FinishedBout bout;
  bout.division = kDivision;
  bout.scheduledRounds = 10;
  bout.result = records::BoutResult::Decision;
  bout.winner = BoutWinner::First;
  bout.first = smith;
  bout.second = jones;
  ASSERT_TRUE(PostBout(league(), bout, 700531200));
  records::BoxerRecord changed = smith;
  changed.bytes[records::kProfileOffset + 9] = '8';
  ASSERT_TRUE(ReplaceBoxer(league(), kDivision, KeyOf(smith), changed));
  records::BoxerRecord read;
  ASSERT_TRUE(ReadBoxer(league(), kDivision, KeyOf(smith), read));
  EXPECT_EQ(read.bytes, changed.bytes);
  EXPECT_EQ(Division(league())[KeyText(KeyOf(smith))], "1-0-0");

  // A new name for the man who never fought: the line goes with him.
  const records::BoxerRecord renamed = MakeBoxer("NEWMANN", "AL", "CORK", "MWNEWMAN");
  ASSERT_TRUE(ReplaceBoxer(league(), kDivision, KeyOf(newman), renamed));
  std::map<std::string, std::string> after = Division(league());
  EXPECT_EQ(after.count(KeyText(KeyOf(newman))), 0u);
  EXPECT_EQ(after[KeyText(KeyOf(renamed))], "0-0-0");

  ASSERT_TRUE(RemoveBoxer(league(), kDivision, KeyOf(renamed)));
  EXPECT_EQ(Division(league()).size(), 2u);
  EXPECT_EQ(LeagueInconsistency(dir()), "");

  // A taken name is refused and changes nothing.
  BoxRecorder boxes;
  const auto before = Division(league());
  const Status added = AddBoxer(league(), kDivision, jones);
  EXPECT_FALSE(added);
  EXPECT_EQ(added.recordStatus(), kBtrDuplicateKey);
  const Status replaced = ReplaceBoxer(league(), kDivision, KeyOf(newman), newman);
  EXPECT_FALSE(replaced);
  EXPECT_EQ(replaced.recordStatus(), kBtrKeyNotFound);
  EXPECT_EQ(Division(league()), before);
}

// A line with bouts on it is never dropped, even when its boxer is gone; one at 0-0-0 is.
TEST_F(BoxerSaving, MatchingDropsOnlyEmptyLinesAndAddsMissingOnes) {
  MakeLeague();
  ASSERT_TRUE(WriteDivisionFiles(league(), kDivision, {smith, jones, newman},
                                 {CareerLine{}, CareerLine{3, 1, 0, 2}, CareerLine{}}));
  DataFile boxers(league().divisionFilePath(kDivision, DataFileKind::BoxerFile),
                  kBoxerRecordLength);
  ASSERT_EQ(boxers.open(), kBtrOk);
  for (const auto& gone : {jones, newman}) {
    RecordKey key = RecordKey::Of(records::KeyOf(gone));
    records::BoxerRecord record;
    ASSERT_EQ(boxers.get(kBtrGetEqual, record.bytes.data(), key.data(), 0), kBtrOk);
    ASSERT_EQ(boxers.remove(), kBtrOk);
  }
  RecordKey key;
  const records::BoxerRecord late = MakeBoxer("LATE", "LEE", "", "MWLATE");
  ASSERT_EQ(boxers.insert(late.bytes.data(), key.data()), kBtrOk);
  ASSERT_EQ(boxers.close(), kBtrOk);

  bool changed = false;
  ASSERT_TRUE(MatchCareerLines(league(), kDivision, &changed));
  EXPECT_TRUE(changed);
  const std::map<std::string, std::string> expected = {
      {KeyText(KeyOf(late)), "0-0-0"},
      {KeyText(KeyOf(jones)), "no boxer 3-1-0"},
      {KeyText(KeyOf(smith)), "0-0-0"},
  };
  EXPECT_EQ(Division(league()), expected);
  ASSERT_TRUE(MatchCareerLines(league(), kDivision, &changed));
  EXPECT_FALSE(changed);
}

// The three saves, each from the league of Smith and Jones (the rename after Newman's add).
struct Save {
  const char* what;
  std::function<bool(const League&)> run;
};

TEST_F(BoxerSaving, AFullDiskAtAnyWriteOfASaveLeavesTheLeagueAsBeforeOrAsAfter) {
  const records::BoxerRecord renamed = MakeBoxer("NEWMANN", "AL", "CORK", "MWNEWMAN");
  const Save saves[] = {
      {"add", [&](const League& l) { return AddBoxer(l, kDivision, newman).ok(); }},
      {"rename",
       [&](const League& l) { return ReplaceBoxer(l, kDivision, KeyOf(newman), renamed).ok(); }},
      {"remove", [&](const League& l) { return RemoveBoxer(l, kDivision, KeyOf(newman)).ok(); }},
  };
  BoxRecorder boxes;
  for (const Save& save : saves) {
    SCOPED_TRACE(save.what);
    MakeLeague();
    if (std::string(save.what) != "add") {
      ASSERT_TRUE(AddBoxer(league(), kDivision, newman));
    }
    ASSERT_TRUE(save.run(league()));
    const auto target = Division(league());
    bool saved = false;
    int writes = 0;
    for (; writes < 200 && !saved; ++writes) {
      MakeLeague();
      if (std::string(save.what) != "add") {
        ASSERT_TRUE(AddBoxer(league(), kDivision, newman));
      }
      const auto before = Division(league());
      SimulateWriteFault(SimulatedFault::DiskFull, writes);
      saved = save.run(league());
      SimulateWriteFault(SimulatedFault::None);
      // With room again, the league as the next program opens it; no mark is left.
      ASSERT_TRUE(MatchLeagueCareerLines(league())) << writes;
      for (const auto& entry : std::filesystem::recursive_directory_iterator(dir())) {
        EXPECT_NE(entry.path().extension(), ".PND") << entry.path() << " after " << writes;
      }
      EXPECT_EQ(LeagueInconsistency(dir()), "") << writes;
      const auto after = Division(league());
      EXPECT_TRUE(after == before || after == target) << writes;
      if (saved) {
        EXPECT_EQ(after, target) << writes;
      }
    }
    EXPECT_TRUE(saved);
    EXPECT_GT(writes, 1);
  }
}

// A program killed while it adds a boxer, at random instants: opened again as the programs open
// it, the league holds him with a 0-0-0 line or not at all, and is whole.
TEST_F(BoxerSaving, ASaveKilledAtAnyInstantIsWholeAtTheNextOpen) {
  auto save = [&] {
    const bool ok = AddBoxer(League(dir()), kDivision, newman) &&
                    RemoveBoxer(League(dir()), kDivision, KeyOf(jones));
    ::_exit(ok ? 0 : 1);
  };
  // The instants span the save as long as it takes on this machine now: one save left to end
  // first is timed, so that a busy machine, where the child starts late, still sees both sides.
  MakeLeague();
  const auto started = std::chrono::steady_clock::now();
  const pid_t timed = ::fork();
  ASSERT_GE(timed, 0);
  if (timed == 0) save();
  int timedStatus = 0;
  ASSERT_EQ(::waitpid(timed, &timedStatus, 0), timed);
  ASSERT_TRUE(WIFEXITED(timedStatus) && WEXITSTATUS(timedStatus) == 0);
  const auto took = std::chrono::duration_cast<std::chrono::microseconds>(
                        std::chrono::steady_clock::now() - started)
                        .count();
  std::mt19937 random(20270104);
  std::uniform_int_distribution<long> microseconds(0, std::max<long>(4000, 2 * took));
  int added = 0;
  int absent = 0;
  // Forty kills, and more (up to 200) until both sides have been seen.
  for (int kill = 0; kill < 200 && (kill < 40 || added == 0 || absent == 0); ++kill) {
    MakeLeague();
    const auto before = Division(league());
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) save();
    ::usleep(static_cast<useconds_t>(microseconds(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);

    LeagueOpening opening = OpenLeague(dir(), true);
    ASSERT_EQ(opening.problem, LeagueProblem::None) << opening.message;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir())) {
      EXPECT_NE(entry.path().extension(), ".PND") << entry.path() << " after kill " << kill;
    }
    EXPECT_EQ(LeagueInconsistency(dir()), "") << kill;
    const auto after = Division(league());
    const bool hasNewman = after.count(KeyText(KeyOf(newman))) > 0;
    const bool hasJones = after.count(KeyText(KeyOf(jones))) > 0;
    EXPECT_TRUE(hasJones || hasNewman) << kill;  // the removal comes after the add
    for (const auto& [name, line] : after) EXPECT_EQ(line, "0-0-0") << name;
    (hasNewman ? added : absent) += 1;
    if (!hasNewman) {
      EXPECT_EQ(after, before);
    }
  }
  // The instants reach both sides of the save.
  EXPECT_GT(added, 0);
  EXPECT_GT(absent, 0);
}

}  // namespace
}  // namespace ringwald::data
