// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the log's tail in one opening hands what following it entry by entry hands, in the same
// order and to the same place: no new entry, one, and more than one opening asks for, with
// entries waiting from before.

#include "league/log_tail.h"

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

class LogTail : public ::testing::Test {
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

  testing::ScratchDir dir{"ringwald-log-tail"};
  data::League league{dir.path()};
  std::vector<records::BoxerRecord> boxers;
  std::int64_t when = 1'700'000'000;
};

std::vector<std::uint32_t> Handed(
    data::Status (*follow)(const data::League&, LogPosition&,
                           const std::function<void(const data::LoggedBout&)>&),
    const data::League& league, LogPosition& position) {
  std::vector<std::uint32_t> numbers;
  EXPECT_TRUE(Succeeded(
      follow(league, position, [&](const data::LoggedBout& e) { numbers.push_back(e.number); })));
  return numbers;
}

TEST_F(LogTail, HandsWhatFollowingTheLogHands) {
  LogPosition tail, follow;
  EXPECT_TRUE(Handed(ReadLogTail, league, tail).empty());  // no log yet
  struct Step {
    std::size_t posted;
    std::vector<std::uint32_t> waiting;  // numbers noted as unfinished before the look
  };
  // One bout, exactly as many as one opening asks for, more than two openings ask for, none.
  const Step steps[] = {{1, {}}, {kLogTailAhead, {1}}, {2 * kLogTailAhead + 3, {2, 5}}, {0, {3}}};
  for (const Step& step : steps) {
    post(step.posted);
    tail.unfinished = follow.unfinished = step.waiting;
    const std::vector<std::uint32_t> handed = Handed(ReadLogTail, league, tail);
    EXPECT_EQ(handed, Handed(FollowLog, league, follow));
    EXPECT_EQ(handed.size(), step.posted + step.waiting.size());
    EXPECT_EQ(tail.last, follow.last);
    EXPECT_TRUE(tail.unfinished.empty());
  }
  EXPECT_EQ(tail.last, 1 + 3 * kLogTailAhead + 3);
}

}  // namespace
}  // namespace ringwald::roster
