// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/data_path.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <string>

namespace ringwald::data {
namespace {

class DataFilePathTest : public ::testing::Test {
 protected:
  void TearDown() override { SetProgramDirectory(""); }
};

TEST_F(DataFilePathTest, BuildsDivisionAndHistoryPathsUnderTheProgramDirectory) {
  SetProgramDirectory("/BOX");
  EXPECT_EQ(DataFilePath(0, DataFileKind::BoxerFile), "/BOX/HEAVY/HEAVY.DAT");
  EXPECT_EQ(DataFilePath(12, DataFileKind::RatingsFile), "/BOX/FLY/FLY.RAT");
  EXPECT_EQ(DataFilePath(6, DataFileKind::RatingsFile), "/BOX/JRWELTER/JRWELTER.RAT");
  EXPECT_EQ(DataFilePath(10, DataFileKind::BoxerFile), "/BOX/JRFEATH/JRFEATH.DAT");
  EXPECT_EQ(DataFilePath(5, DataFileKind::DirectoryOnly), "/BOX");
  EXPECT_EQ(HistoryFilePath("SMITH").value_or(""), "/BOX/SMITH.REC");
  // A division outside 0 to 12 adds no part.
  EXPECT_EQ(DataFilePath(13, DataFileKind::BoxerFile), "/BOX.DAT");
  EXPECT_EQ(DataFilePath(-1, DataFileKind::RatingsFile), "/BOX.RAT");
}

TEST_F(DataFilePathTest, EveryDivisionHasItsOwnSubdirectory) {
  SetProgramDirectory("/d/");  // a trailing separator is dropped
  const char* stems[] = {"HEAVY", "CRUISER", "LHEAVY",  "MIDDLE",  "JRMIDDLE", "WELTER", "JRWELTER",
                         "LIGHT", "JRLIGHT", "FEATHER", "JRFEATH", "BANTAM",   "FLY"};
  for (int d = 0; d < kDivisionCount; ++d) {
    std::string stem = stems[d];
    EXPECT_EQ(DataFilePath(d, DataFileKind::BoxerFile), "/d/" + stem + "/" + stem + ".DAT");
  }
}

TEST_F(DataFilePathTest, NeverDefaultsToTheExecutablesFolder) {
  std::array<char, 4096> exe{};
  ssize_t n = ::readlink("/proc/self/exe", exe.data(), exe.size() - 1);
  ASSERT_GT(n, 0);
  std::string path(exe.data(), static_cast<std::size_t>(n));
  std::string directory = path.substr(0, path.rfind('/'));
  EXPECT_NE(DataFilePath(0, DataFileKind::DirectoryOnly), directory);
  EXPECT_NE(DataFilePath(3, DataFileKind::BoxerFile), directory + "/MIDDLE/MIDDLE.DAT");
}

TEST_F(DataFilePathTest, RefusesHistoryStemsThatLeadOutOfTheProgramDirectory) {
  SetProgramDirectory("/BOX");
  for (const char* stem : {"", ".", "..", "../etc", "a/b", "a\\b", "/", "x\ny"}) {
    EXPECT_FALSE(IsSafeHistoryStem(stem)) << stem;
    EXPECT_FALSE(HistoryFilePath(stem).has_value()) << stem;
  }
  // A stem keeps its first eight characters.
  EXPECT_EQ(HistoryFilePath("LONGSTEMNAME").value_or(""), "/BOX/LONGSTEM.REC");
  EXPECT_TRUE(IsSafeHistoryStem("..ok"));
  EXPECT_TRUE(IsSafeHistoryStem("12345678../"));  // the cut-off part never reaches the path
}

}  // namespace
}  // namespace ringwald::data
