// SPDX-License-Identifier: GPL-3.0-or-later
// Counts never wrap: a bout that would take a count past the largest value of its field is
// refused, naming the count, with nothing written.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "data/data_failure.h"
#include "data/data_file.h"
#include "data/posting.h"
#include "data_fixture.h"

namespace ringwald::data {
namespace {

using testing::BoxRecorder;
using testing::MakeBoxer;

constexpr int kDivision = 2;
constexpr std::time_t kWhen = 700531200;

// The file comes back whole as raw bytes. A file that cannot be opened gives an empty string, so a
// path with no file behind it adds nothing when two results are joined.
std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

struct Case {
  const char* name;
  CareerLine line;
  records::Standing standing;
  records::BoutResult result;
  const char* full;  // the count refused, or "" when the bout is posted
};

// The percentages and reserved fields keep the defaults of CareerLine, since the cases here turn
// on the four counts alone.
CareerLine Line(std::uint32_t wins, std::uint32_t losses, std::uint16_t draws, std::uint32_t kos) {
  CareerLine line;
  line.wins = wins;
  line.losses = losses;
  line.draws = draws;
  line.kos = kos;
  return line;
}

class PostingCounts : public testing::DataDirTest, public ::testing::WithParamInterface<Case> {};

TEST_P(PostingCounts, AtTheirLargestRefuseTheBoutAndWriteNothing) {
  const Case& c = GetParam();
  auto boxer = MakeBoxer("SMITH", "JOHN", "USA", "SMITH");
  auto other = MakeBoxer("JONES", "ROY", "USA", "JONES");
  ASSERT_TRUE(WriteDivisionFiles(league(), kDivision, {boxer, other}, {c.line, CareerLine{}}));
  FinishedBout bout;
  bout.division = kDivision;
  bout.first = boxer;
  bout.second = other;
  bout.winner = c.standing == records::Standing::Won    ? BoutWinner::First
                : c.standing == records::Standing::Lost ? BoutWinner::Second
                                                        : BoutWinner::None;
  bout.result = c.result;
  bout.stoppageRound = 2;
  bout.scheduledRounds = 10;
  const std::string ratings = league().divisionFilePath(kDivision, DataFileKind::RatingsFile);
  const std::string before = Bytes(ratings) + Bytes(ratings + "-wal");

  BoxRecorder boxes;
  const Result<std::uint32_t> posted = PostBout(league(), bout, kWhen);
  if (std::string(c.full).empty()) {
    EXPECT_TRUE(posted);
    return;
  }
  EXPECT_FALSE(posted);
  const Status& refused = posted.status();
  EXPECT_EQ(refused.recordStatus(), kStatusCountFull);
  EXPECT_EQ(refused.path(), ratings);
  EXPECT_NE(refused.reason().find(std::string("the ") + c.full + " of SMITH JOHN (USA)"),
            std::string::npos)
      << refused.reason();
  EXPECT_EQ(Bytes(ratings) + Bytes(ratings + "-wal"), before);
  EXPECT_FALSE(std::filesystem::exists(dir() + "/SMITH.REC"));
}

constexpr std::uint32_t kMax = UINT32_MAX;
using records::BoutResult;
using records::Standing;

// "Kos" starts from 5 wins, which has room for a sixth, so the refusal can only come from the
// knockouts. The last two cases are posted: a loss leaves Smith's full wins alone, and kMax - 1
// wins become exactly kMax, while the full losses and draws are not touched by a win. The names
// become part of the test names, where GoogleTest accepts no blanks or punctuation.
INSTANTIATE_TEST_SUITE_P(
    EveryCount, PostingCounts,
    ::testing::Values(
        Case{"Wins", Line(kMax, 0, 0, 0), Standing::Won, BoutResult::Decision, "wins"},
        Case{"Losses", Line(0, kMax, 0, 0), Standing::Lost, BoutResult::Ko, "losses"},
        Case{"Draws", Line(0, 0, UINT16_MAX, 0), Standing::Drawn, BoutResult::Draw, "draws"},
        Case{"Kos", Line(5, 0, 0, kMax), Standing::Won, BoutResult::Tko, "kos"},
        Case{"WinsUntouchedByALoss", Line(kMax, 0, 0, 0), Standing::Lost, BoutResult::Ko, ""},
        Case{"OneBelowTheLargest", Line(kMax - 1, kMax, UINT16_MAX, 3), Standing::Won,
             BoutResult::Decision, ""}),
    [](const ::testing::TestParamInfo<Case>& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace ringwald::data
