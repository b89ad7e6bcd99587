// SPDX-License-Identifier: GPL-3.0-or-later
// Following the log hands each finished entry once, in order, whatever number of openings it
// takes: no new entry, one, and more than one opening asks for, with entries waiting from before.

#include "league/log_follow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/boxer_name.h"
#include "data/division_files.h"
#include "data/posting.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/status_assert.h"

namespace ringwald::roster {
namespace {

using ringwald::testing::Succeeded;

records::BoxerRecord Boxer(char letter) {
  records::BoxerRecord record;
  const records::BoxerKey key = data::MakeBoxerKey(std::string("TAIL") + letter, "T", "USA");
  std::copy(key.begin(), key.end(), record.bytes.begin());
  const std::string profile = std::string("TAIL") + letter + " 79 A B C none 0 1 0 X 40 0";
  std::copy(profile.begin(), profile.end(), record.bytes.begin() + records::kProfileOffset);
  return record;
}

class LogFollow : public ::testing::Test {
 protected:
  void SetUp() override {
    boxers = {Boxer('A'), Boxer('B'), Boxer('C')};
    ASSERT_TRUE(Succeeded(data::WriteDivisionFiles(league, 0, boxers, {})));
  }
  void post(std::size_t count) {
    data::PostingAction action(league);
    for (std::size_t i = 0; i < count; ++i) {
      data::FinishedBout bout;
      bout.scheduledRounds = 10;
      bout.winner = data::BoutWinner::First;
      bout.first = boxers[i % 3];
      bout.second = boxers[(i + 1) % 3];
      ASSERT_TRUE(Succeeded(data::PostBout(league, bout, when += 60)));
    }
    ASSERT_TRUE(Succeeded(action.finish()));
  }

  testing::ScratchDir dir{"ringwald-log-follow"};
  data::League league{dir.path()};
  std::vector<records::BoxerRecord> boxers;
  std::int64_t when = 1'700'000'000;
};

std::vector<std::uint32_t> Handed(const data::League& league, LogPosition& position) {
  std::vector<std::uint32_t> numbers;
  EXPECT_TRUE(Succeeded(FollowLog(
      league, position, [&](const data::LoggedBout& e) { numbers.push_back(e.number); })));
  return numbers;
}

TEST_F(LogFollow, HandsEachFinishedEntryOnceInOrder) {
  LogPosition position;
  EXPECT_TRUE(Handed(league, position).empty());  // no log yet
  struct Step {
    std::size_t posted;
    std::vector<std::uint32_t> waiting;  // numbers noted as unfinished before the look
  };
  // One bout, exactly as many as one opening asks for, more than two openings ask for, none.
  const Step steps[] = {{1, {}}, {kFollowAhead, {1}}, {2 * kFollowAhead + 3, {2, 5}}, {0, {3}}};
  for (const Step& step : steps) {
    const std::uint32_t before = position.last;
    post(step.posted);
    position.unfinished = step.waiting;
    // The waiting entries (finished since), then the new ones in number order.
    std::vector<std::uint32_t> expected = step.waiting;
    for (std::uint32_t n = before + 1; n <= before + step.posted; ++n) expected.push_back(n);
    EXPECT_EQ(Handed(league, position), expected);
    EXPECT_EQ(position.last, before + step.posted);
    EXPECT_TRUE(position.unfinished.empty());
  }
  EXPECT_EQ(position.last, 1 + 3 * kFollowAhead + 3);
}

}  // namespace
}  // namespace ringwald::roster
