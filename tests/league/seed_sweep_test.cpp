// SPDX-License-Identifier: GPL-3.0-or-later
// Odds over every seed: the threaded sweep must count exactly what fighting the seeds one by one
// counts, whatever the number of threads.

#include "league/seed_sweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/line_sink.h"
#include "engine/messages.h"
#include "league/calibration.h"
#include "league/narration_coverage.h"
#include "roster/roster_source.h"
#include "tests/roster/roster_test_support.h"

namespace ringwald::roster {
namespace {

std::unique_ptr<engine::BoutRequest> FixturePair(std::size_t first, std::size_t second,
                                                 std::uint16_t rounds) {
  DivisionSource source;
  const data::Status read = ReadDivisionSourceText(testing::kSmallSource, "small.toml", source);
  EXPECT_TRUE(read.ok()) << read.message();
  auto request = std::make_unique<engine::BoutRequest>();
  EXPECT_TRUE(MakeBoxerRecord(source.boxers[first], request->first));
  EXPECT_TRUE(MakeBoxerRecord(source.boxers[second], request->second));
  request->rounds = rounds;
  request->division = static_cast<std::int16_t>(source.division);
  return request;
}

void ExpectSameTally(const BoutTally& a, const BoutTally& b) {
  EXPECT_EQ(a.bouts, b.bouts);
  EXPECT_EQ(a.wins, b.wins);
  EXPECT_EQ(a.losses, b.losses);
  EXPECT_EQ(a.draws, b.draws);
  EXPECT_EQ(a.stoppageRound, b.stoppageRound);
  EXPECT_EQ(a.knockdowns, b.knockdowns);
  EXPECT_EQ(a.boutsWithCut, b.boutsWithCut);
  EXPECT_EQ(a.unfinished, b.unfinished);
  EXPECT_EQ(a.tkoOnKnockdowns, b.tkoOnKnockdowns);
}

// Each way a bout can end, staged on a real pair, and where the tally must count it: the count
// works out its slots from the result and the winner, so a slip in that arithmetic lands a bout
// in a neighbour's slot (a loss as a win, a decision as a stoppage).
TEST(SeedSweep, CountsEachWayABoutEnds) {
  using records::BoutResult;
  auto request = FixturePair(0, 3, 12);
  engine::NullLineSink sink;
  enum Winner { kFirst, kSecond, kNobody };
  struct Case {
    BoutResult result;
    Winner winner;
    std::uint16_t round;
    bool loserKnockdownsFull;          // the loser's knockdown points at his stoppage threshold
    std::uint32_t BoutTally::*scalar;  // the one scalar expected to be 1 besides bouts, if any
  };
  const Case cases[] = {
      {BoutResult::Ko, kFirst, 7, false, nullptr},
      {BoutResult::Tko, kSecond, 3, true, &BoutTally::tkoOnKnockdowns},
      {BoutResult::Tko, kFirst, 9, true, &BoutTally::tkoOnKnockdowns},
      {BoutResult::Tko, kFirst, 1, false, nullptr},
      {BoutResult::PhysicianTko, kSecond, 15, false, nullptr},
      {BoutResult::Ko, kSecond, 20, false, nullptr},  // counted in the last round kept
      {BoutResult::Decision, kSecond, 12, true, nullptr},
      {BoutResult::Decision, kFirst, 12, false, nullptr},
      {BoutResult::Draw, kNobody, 12, true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << static_cast<int>(c.result) << " winner " << c.winner << " round " << c.round);
    engine::Bout bout(*request, sink, nullptr, 1);
    engine::Boxer* winner = c.winner == kFirst    ? &bout.first()
                            : c.winner == kSecond ? &bout.second()
                                                  : nullptr;
    engine::Boxer& loser = c.winner == kFirst ? bout.second() : bout.first();
    loser.knockdownPoints = c.loserKnockdownsFull ? loser.stoppageThreshold : 0;
    bout.setCurrentRound(c.round);
    bout.setResult(winner, c.result);

    BoutTally expected;
    expected.bouts = 1;
    const auto code = static_cast<std::size_t>(c.result);
    if (c.winner == kNobody) ++expected.draws;
    if (c.winner == kFirst) ++expected.wins[code];
    if (c.winner == kSecond) ++expected.losses[code];
    if (c.result != BoutResult::Decision && c.result != BoutResult::Draw)
      ++expected.stoppageRound[std::min<std::size_t>(c.round, kMaxRounds)];
    if (c.scalar) ++(expected.*c.scalar);
    expected.knockdowns = bout.first().knockdownsScored + bout.second().knockdownsScored;

    BoutTally counted;
    CountBout(bout, counted);
    ExpectSameTally(counted, expected);
  }
}

TEST(SeedSweep, AllSeedsCountAsFightingThemOneByOne) {
  auto request = FixturePair(0, 3, 12);  // a big puncher against a glass jaw
  BoutTally byHand;
  engine::NullLineSink sink;
  for (std::uint32_t seed = 0; seed < kAllSeeds; ++seed) {
    engine::Bout bout(*request, sink, nullptr, static_cast<std::uint16_t>(seed));
    ASSERT_TRUE(bout.run());
    CountBout(bout, byHand);
  }
  ASSERT_EQ(byHand.bouts, kAllSeeds);
  EXPECT_EQ(byHand.firstWins() + byHand.firstLosses() + byHand.draws, kAllSeeds);
  std::uint32_t stopped = 0;
  for (std::uint32_t n : byHand.stoppageRound) stopped += n;
  EXPECT_EQ(stopped, byHand.insideDistance());
  EXPECT_GT(byHand.insideDistance(), 0u);

  for (unsigned threads : {1u, 7u, 0u}) {
    SCOPED_TRACE(threads);
    ExpectSameTally(FightAllSeeds(*request, threads), byHand);
  }
}

TEST(SeedSweep, ASampleSpreadsOverTheSeeds) {
  SeedSample sample = EvenSample(1024);
  EXPECT_EQ(sample.count, 1024u);
  EXPECT_EQ(sample.stride, 64u);
  EXPECT_EQ(EvenSample(0).count, kAllSeeds);
  EXPECT_EQ(EvenSample(kAllSeeds).stride, 1u);

  auto request = FixturePair(1, 2, 10);
  BoutTally byHand;
  engine::NullLineSink sink;
  for (std::uint32_t i = 0; i < sample.count; ++i) {
    engine::Bout bout(*request, sink, nullptr, static_cast<std::uint16_t>(i * sample.stride));
    bout.run();
    CountBout(bout, byHand);
  }
  ExpectSameTally(FightSeeds(*request, sample, 3), byHand);
}

TEST(NarrationCoverage, KnowsEveryLineOfABout) {
  auto request = FixturePair(0, 2, 12);
  NarrationCoverage coverage;
  for (std::uint16_t seed = 0; seed < 50; ++seed) {
    engine::Bout bout(*request, coverage, nullptr, seed);
    bout.run();
  }
  EXPECT_EQ(coverage.counts().count(0), 0u) << "a narration line matched no message";
  EXPECT_GT(coverage.counts().at(350), 0u);

  NarrationCoverage lines;
  lines.writeLine(" ROSCO ANVILLE Knocks down EMIL DELLAPORTE ");
  lines.writeLine(" EMIL DELLAPORTE gets up at the count of 7. ");
  lines.writeLine("*** Unknown injury ***");
  lines.writeLine(" The round is even.");
  lines.writeLine("not a message");
  EXPECT_EQ(lines.counts().at(341), 1u);
  EXPECT_EQ(lines.counts().at(347), 1u);
  EXPECT_EQ(lines.counts().at(380), 1u);
  EXPECT_EQ(lines.counts().at(432), 1u);
  EXPECT_EQ(lines.counts().at(0), 1u);
  EXPECT_EQ(lines.missing().size(), NarrationMessageIds().size() - 4);
}

// The season check of calibrate leaves the unknown injury out of the messages a season must show
// and counts it apart: a boxer whose injuries are all letters the narration cannot name is
// reported, and no list of missing messages ever asks for him.
TEST(Calibration, CountsTheUnknownInjuryApartFromTheMessagesASeasonMustShow) {
  // The fixture's iron chin with no durability, every injury of his an unknown letter.
  std::string text = testing::kSmallSource;
  const std::string from = "dirtiness = 9\n";
  ASSERT_NE(text.find(from), std::string::npos);
  text.replace(text.find(from), from.size(), from + "[boxer.tokens]\ninjury_order = \"X\"\n");
  DivisionSource source;
  const data::Status read = ReadDivisionSourceText(text, "small.toml", source);
  ASSERT_TRUE(read.ok()) << read.message();
  DivisionCalibration c;
  CalibrateBoxers(BoxersOfSource(source), 12, EvenSample(64), 2, c);
  EXPECT_EQ(
      std::count(c.missingMessages.begin(), c.missingMessages.end(), engine::msg::kUnknownInjury),
      0);
  ASSERT_GT(c.unknownInjuries, 0u);
  EXPECT_NE(FormatCalibration(c).find("the unknown injury (380) occurs " +
                                      std::to_string(c.unknownInjuries) + " times"),
            std::string::npos);

  // Two boxers of named injuries only: the season never meets it, and it is not missed.
  DivisionBoxers named = BoxersOfSource(source);
  named.keys.resize(2);
  named.records.resize(2);
  CalibrateBoxers(named, 12, EvenSample(64), 2, c);
  EXPECT_EQ(
      std::count(c.missingMessages.begin(), c.missingMessages.end(), engine::msg::kUnknownInjury),
      0);
  EXPECT_EQ(c.unknownInjuries, 0u);
  EXPECT_NE(FormatCalibration(c).find("; the unknown injury (380) never does"), std::string::npos);
}

}  // namespace
}  // namespace ringwald::roster
