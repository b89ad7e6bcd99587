// SPDX-License-Identifier: GPL-3.0-or-later
// One boxer's chances against a division: each pair as FightSeeds counts it whatever the number
// of workers, the expected rank from the tallies, and a run stopped at any moment ending once.

#include "league/division_chances.h"

#include <gtest/gtest.h>

#include <atomic>

#include "roster/roster_source.h"
#include "tests/roster/roster_test_support.h"

namespace ringwald::roster {
namespace {

std::vector<records::BoxerRecord> SmallDivision() {
  DivisionSource source;
  const data::Status read = ReadDivisionSourceText(testing::kSmallSource, "small.toml", source);
  EXPECT_TRUE(read.ok()) << read.message();
  std::vector<records::BoxerRecord> records(source.boxers.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    EXPECT_TRUE(MakeBoxerRecord(source.boxers[i], records[i]));
  }
  return records;
}

TEST(DivisionChances, EachPairIsWhatFightSeedsCountsOnAnyNumberOfWorkers) {
  std::vector<records::BoxerRecord> division = SmallDivision();
  const records::BoxerRecord boxer = division.front();
  division.erase(division.begin());
  const SeedSample seeds = EvenSample(kLiveSample);
  for (unsigned threads : {1u, 2u, 7u}) {
    SCOPED_TRACE(threads);
    const DivisionChances chances = FightDivision(boxer, division, 10, 3, seeds, threads);
    ASSERT_EQ(chances.tallies.size(), division.size());
    double rank = 1.0;
    for (std::size_t i = 0; i < division.size(); ++i) {
      engine::BoutRequest request;
      request.first = boxer;
      request.second = division[i];
      request.rounds = 10;
      request.division = 3;
      const BoutTally pair = FightSeeds(request, seeds, 1);
      const BoutTally& t = chances.tallies[i];
      EXPECT_EQ(t.bouts, kLiveSample);
      EXPECT_EQ(t.wins, pair.wins);
      EXPECT_EQ(t.losses, pair.losses);
      EXPECT_EQ(t.draws, pair.draws);
      rank += (pair.firstLosses() + 0.5 * pair.draws) / kLiveSample;
    }
    EXPECT_DOUBLE_EQ(chances.expectedRank, rank);
  }
}

TEST(DivisionChances, ARunStoppedAtAnyMomentEndsOnceAndSaysSo) {
  std::vector<records::BoxerRecord> division = SmallDivision();
  const records::BoxerRecord boxer = division.front();
  for (int wait : {0, 1, 5, 20}) {
    std::atomic<int> calls{0};
    std::atomic<bool> whole{true};
    {
      DivisionChancesRun run;
      run.start(boxer, division, 12, 3, SeedSample{}, 2,
                [&](const DivisionChances&, bool complete) {
                  ++calls;
                  whole = complete;
                });
      std::this_thread::sleep_for(std::chrono::milliseconds(wait));
      run.cancel();
    }  // the destructor waits
    EXPECT_EQ(calls.load(), 1) << wait;
    EXPECT_FALSE(whole.load()) << wait;
  }
  // Left alone, it fights every pair.
  std::atomic<bool> whole{false};
  DivisionChancesRun run;
  run.start(boxer, division, 3, 3, EvenSample(256), 2,
            [&](const DivisionChances& c, bool complete) {
              whole = complete && c.tallies.size() == division.size();
            });
  run.wait();
  EXPECT_TRUE(whole.load());
}

}  // namespace
}  // namespace ringwald::roster
