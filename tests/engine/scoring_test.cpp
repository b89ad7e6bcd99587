// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/scoring.h"

#include <gtest/gtest.h>

#include "engine/messages.h"
#include "engine_test_support.h"

namespace ringwald::engine {
namespace {

using testing::RecordBuilder;
using testing::StagedBout;

StagedBout Pair() {
  return StagedBout(RecordBuilder{}.names("Doe", "John"), RecordBuilder{}.names("Roe", "Jane"));
}

// The cases sit on both sides of each step: 1 is close, 2 to 5 a plain win, 6 to 9 decisive, 10
// and up dominating.
TEST(RoundVerdict, Margins) {
  const std::pair<std::uint16_t, int> cases[] = {
      {1, msg::kWinsCloseRound},      {2, msg::kWinsRound},           {5, msg::kWinsRound},
      {6, msg::kWinsRoundDecisively}, {9, msg::kWinsRoundDecisively}, {10, msg::kDominatesRound},
      {300, msg::kDominatesRound}};
  for (auto [margin, message] : cases) EXPECT_EQ(RoundWinMessage(margin), message) << margin;
}

TEST(RoundVerdict, Lines) {
  struct Case {
    std::uint16_t a, b, round;
    std::vector<std::string> lines;
  };
  const std::string feeling = " The fighters spend the opening round feeling each other out.";
  const std::string quiet = " Neither fighter generates much offense.";
  const std::string even = " The round is even.";
  // The remark on a quiet round comes first and needs both scores at 1 or less: 1-0 has it, 2-0
  // does not. Round 1 words it differently from later rounds. The verdict follows the difference,
  // not the score: 7-2 is 5, a plain win, while 8-2 is 6, a decisive one.
  const Case cases[] = {
      {1, 0, 1, {feeling, " John Doe wins a close round."}},
      {1, 0, 3, {quiet, " John Doe wins a close round."}},
      {0, 1, 2, {quiet, " Jane Roe wins a close round."}},
      {0, 0, 3, {quiet, even}},
      {1, 1, 1, {feeling, even}},
      {2, 2, 5, {even}},
      {2, 0, 1, {" John Doe wins the round."}},
      {7, 2, 4, {" John Doe wins the round."}},
      {8, 2, 4, {" John Doe wins the round decisively."}},
      {11, 2, 4, {" John Doe wins the round decisively."}},
      {12, 2, 4, {" John Doe dominates the round."}},
      {2, 14, 4, {" Jane Roe dominates the round."}},
  };
  for (const auto& c : cases) {
    // A fresh bout for each case, because the sink keeps its lines and earlier ones would spoil
    // the comparison.
    StagedBout bout = Pair();
    bout->first().roundPoints = c.a;
    bout->second().roundPoints = c.b;
    WriteRoundVerdict(bout->commentary(), bout->first(), bout->second(), c.round);
    EXPECT_EQ(bout.sink.lines, c.lines) << c.a << "-" << c.b << " round " << c.round;
    EXPECT_FALSE(bout->finished());
  }
}

TEST(Decision, DrawOnEqualTotals) {
  StagedBout bout = Pair();
  // With the round set to 12, the zero expected below shows that a decision does not take the
  // current round as its stoppage round.
  bout->setCurrentRound(12);
  bout->first().totalPoints = 61.5f;
  bout->second().totalPoints = 61.5f;
  DecideOnPoints(*bout);
  EXPECT_TRUE(bout->finished());
  EXPECT_EQ(bout->result(), records::BoutResult::Draw);
  EXPECT_EQ(bout->winner(), nullptr);
  EXPECT_EQ(bout->stoppageRound(), 0);
  EXPECT_EQ(bout.sink.lines,
            (std::vector<std::string>{" Bout Result: ", "   The Fight is ruled a draw!"}));
}

TEST(Decision, HigherTotalWins) {
  for (bool firstWins : {true, false}) {
    StagedBout bout = Pair();
    bout->setCurrentRound(12);
    // Half a point has to decide: cut to whole numbers, both totals would be 61 and the bout a
    // draw.
    bout->first().totalPoints = firstWins ? 61.5f : 61.0f;
    bout->second().totalPoints = firstWins ? 61.0f : 61.5f;
    // Round points play no part.
    bout->first().roundPoints = firstWins ? 0 : 9;
    DecideOnPoints(*bout);
    EXPECT_EQ(bout->result(), records::BoutResult::Decision);
    EXPECT_EQ(bout->winner(), firstWins ? &bout->first() : &bout->second());
    EXPECT_EQ(bout->stoppageRound(), 0);
    EXPECT_EQ(bout.sink.lines[1],
              firstWins ? "   John Doe wins by decision. " : "   Jane Roe wins by decision. ");
  }
}

// The two awards add up: 6, then 5.5. The round score holds whole points and ends at 11, while the
// bout total keeps the half and reaches 11.5.
TEST(RoundEndAward, ValueOfTheCurrentPatternForTheClass) {
  StagedBout bout = Pair();
  Boxer& x = bout->first();
  x.scoringClass = 6;
  x.pattern = &kPatternTable[0];  // class 6 is worth 6
  GiveRoundEndAward(x);
  EXPECT_EQ(x.roundPoints, 6);
  x.scoringClass = 8;
  x.pattern = &kPatternTable[53];  // 5.5 for class 8
  GiveRoundEndAward(x);
  EXPECT_EQ(x.roundPoints, 11);
  EXPECT_FLOAT_EQ(x.totalPoints, 11.5f);
}

TEST(PatternTable, SpotChecks) {
  // The corners and a few irregular rows, as the scoring depends on every cell.
  EXPECT_EQ(kPatternTable[0].leadKind, 14);
  EXPECT_EQ(kPatternTable[0].secondKind, 15);
  EXPECT_FLOAT_EQ(kPatternTable[0].roundValue[8], 3.5f);
  EXPECT_EQ(kPatternTable[50].guardKind, 1);
  EXPECT_FLOAT_EQ(kPatternTable[45].roundValue[8], 10.0f);
  EXPECT_FLOAT_EQ(kPatternTable[46].roundValue[0], 5.5f);
  EXPECT_EQ(kPatternTable[53].followKind, 18);
  EXPECT_FLOAT_EQ(kPatternTable[53].roundValue[9], 5.5f);
  float sum = 0;
  int seconds = 0;
  // The sum and the count cover the rows not checked above: a single altered value shifts the sum,
  // though changes that cancel out would pass.
  for (const auto& row : kPatternTable) {
    for (float v : row.roundValue) sum += v;
    seconds += row.secondKind != 0;
  }
  EXPECT_FLOAT_EQ(sum, 1536.0f);
  EXPECT_EQ(seconds, 18);
}

}  // namespace
}  // namespace ringwald::engine
