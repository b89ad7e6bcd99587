// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <string>

#include "data/league.h"
#include "data/league_folder.h"

namespace ringwald::data {
namespace {

TEST(LeaguePathTest, BuildsDivisionAndHistoryPathsUnderTheLeagueFolder) {
  const League league("/BOX");
  EXPECT_EQ(league.divisionFilePath(0, DataFileKind::BoxerFile), "/BOX/HEAVY/HEAVY.DAT");
  EXPECT_EQ(league.divisionFilePath(12, DataFileKind::RatingsFile), "/BOX/FLY/FLY.RAT");
  EXPECT_EQ(league.divisionFilePath(6, DataFileKind::RatingsFile), "/BOX/JRWELTER/JRWELTER.RAT");
  EXPECT_EQ(league.divisionFilePath(10, DataFileKind::BoxerFile), "/BOX/JRFEATH/JRFEATH.DAT");
  EXPECT_EQ(league.divisionFilePath(5, DataFileKind::DirectoryOnly), "/BOX");
  EXPECT_EQ(league.historyFilePath("SMITH").value_or(""), "/BOX/SMITH.REC");
  // A division outside 0 to 12 adds no part.
  EXPECT_EQ(league.divisionFilePath(13, DataFileKind::BoxerFile), "/BOX.DAT");
  EXPECT_EQ(league.divisionFilePath(-1, DataFileKind::RatingsFile), "/BOX.RAT");
}

TEST(LeaguePathTest, EveryDivisionHasItsOwnSubdirectory) {
  const League league("/d/");  // a trailing separator is dropped
  const char* stems[] = {"HEAVY", "CRUISER", "LHEAVY",  "MIDDLE",  "JRMIDDLE", "WELTER", "JRWELTER",
                         "LIGHT", "JRLIGHT", "FEATHER", "JRFEATH", "BANTAM",   "FLY"};
  for (int d = 0; d < kDivisionCount; ++d) {
    std::string stem = stems[d];
    EXPECT_EQ(league.divisionFilePath(d, DataFileKind::BoxerFile),
              "/d/" + stem + "/" + stem + ".DAT");
  }
}

TEST(LeaguePathTest, TheDefaultLeagueIsNeverTheExecutablesFolder) {
  const Result<std::string> folder = ResolveLeagueFolder(std::nullopt);
  ASSERT_TRUE(folder.ok()) << folder.status().message();
  const League league(*folder);
  std::array<char, 4096> exe{};
  ssize_t n = ::readlink("/proc/self/exe", exe.data(), exe.size() - 1);
  ASSERT_GT(n, 0);
  std::string path(exe.data(), static_cast<std::size_t>(n));
  std::string directory = path.substr(0, path.rfind('/'));
  EXPECT_NE(league.divisionFilePath(0, DataFileKind::DirectoryOnly), directory);
  EXPECT_NE(league.divisionFilePath(3, DataFileKind::BoxerFile), directory + "/MIDDLE/MIDDLE.DAT");
}

TEST(LeaguePathTest, RefusesHistoryStemsThatLeadOutOfTheLeagueFolder) {
  const League league("/BOX");
  for (const char* stem : {"", ".", "..", "../etc", "a/b", "a\\b", "/", "x\ny"}) {
    EXPECT_FALSE(IsSafeHistoryStem(stem)) << stem;
    EXPECT_FALSE(league.historyFilePath(stem).has_value()) << stem;
  }
  // A stem keeps its first eight characters.
  EXPECT_EQ(league.historyFilePath("LONGSTEMNAME").value_or(""), "/BOX/LONGSTEM.REC");
  EXPECT_TRUE(IsSafeHistoryStem("..ok"));
  EXPECT_TRUE(IsSafeHistoryStem("12345678../"));  // the cut-off part never reaches the path
}

}  // namespace
}  // namespace ringwald::data
