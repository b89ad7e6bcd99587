// SPDX-License-Identifier: GPL-3.0-or-later
// The tabled bout (run) against the plain one (runPlain), which tests every step of every
// exchange as the rules read: random records and seeds must give the same narration, the same
// result and the same figures. A Bout fought again with refight must be the bout a new one is.

#include <gtest/gtest.h>

#include <vector>

#include "engine/exchange_table.h"
#include "engine_test_support.h"

namespace ringwald::engine {
namespace {

using testing::BoutFigures;
using testing::OverflowFlagReset;
using testing::RandomBoxers;
using testing::RecordingSink;

TEST(TabledBout, AgreesWithThePlainBoutOnRandomRecordsAndSeeds) {
  OverflowFlagReset flag;
  RandomBoxers boxers(20270101);
  std::mt19937 seeds(7);
  const std::uint16_t lengths[] = {3, 6, 10, 12, 15};
  int stoppages = 0;
  for (int pair = 0; pair < 600; ++pair) {
    BoutRequest request;
    request.first = boxers.next("First").record();
    request.second = boxers.next("Second").record();
    request.rounds = lengths[pair % 5];
    for (int n = 0; n < 8; ++n) {
      const auto seed = static_cast<std::uint16_t>(seeds());
      RecordingSink tabledLines, plainLines;
      NullLineSink nothing;
      Bout tabled(request, tabledLines, nullptr, seed);
      Bout plain(request, plainLines, nullptr, seed);
      // A silent bout leaves out what is only narrated; it must still be the same bout.
      Bout silent(request, nothing, nullptr, seed);
      ASSERT_TRUE(tabled.run());
      ASSERT_TRUE(plain.runPlain());
      ASSERT_TRUE(silent.run());
      ASSERT_EQ(tabledLines.lines, plainLines.lines) << "pair " << pair << " seed " << seed;
      ASSERT_EQ(BoutFigures(tabled), BoutFigures(plain)) << "pair " << pair << " seed " << seed;
      ASSERT_EQ(BoutFigures(silent), BoutFigures(plain)) << "pair " << pair << " seed " << seed;
      if (tabled.stoppageRound() != 0) ++stoppages;
    }
  }
  // The sample is only worth something if the bouts are eventful.
  EXPECT_GT(stoppages, 600);
}

TEST(TabledBout, RefightIsTheBoutANewOneWouldBe) {
  OverflowFlagReset flag;
  RandomBoxers boxers(99);
  NullLineSink sink;
  for (int pair = 0; pair < 50; ++pair) {
    BoutRequest request;
    request.first = boxers.next("First").record();
    request.second = boxers.next("Second").record();
    request.rounds = 12;
    Bout reused(request, sink, nullptr, 0);
    for (std::uint32_t seed = 0; seed < 65536; seed += 4099) {
      if (seed != 0) reused.refight(static_cast<std::uint16_t>(seed));
      ASSERT_TRUE(reused.run());
      Bout fresh(request, sink, nullptr, static_cast<std::uint16_t>(seed));
      ASSERT_TRUE(fresh.runPlain());
      ASSERT_EQ(BoutFigures(reused), BoutFigures(fresh)) << "pair " << pair << " seed " << seed;
    }
  }
}

TEST(TabledBout, APairBuildsItsTableOnItsSecondBoutAndKeepsIt) {
  OverflowFlagReset flag;
  RandomBoxers boxers(4242);
  NullLineSink sink;
  std::vector<BoutRequest> pairs(3 * kRecentPairs);
  for (BoutRequest& request : pairs) {
    request.first = boxers.next("First").record();
    request.second = boxers.next("Second").record();
    request.rounds = 12;
  }
  const std::uint64_t before = ExchangeTableBuilds();
  // Pairs that fight once, as a season's do, build nothing.
  for (const BoutRequest& request : pairs) ASSERT_TRUE(Bout(request, sink, nullptr, 1).run());
  EXPECT_EQ(ExchangeTableBuilds(), before);
  // A pair that fights again builds its table, once: a sweep of it and another pair's bouts in
  // between build no more.
  const BoutRequest& swept = pairs.back();
  const BoutRequest& other = pairs.front();
  Bout bout(swept, sink, nullptr, 2);
  ASSERT_TRUE(bout.run());
  EXPECT_EQ(ExchangeTableBuilds(), before + 1);
  ASSERT_TRUE(Bout(other, sink, nullptr, 1).run());
  ASSERT_TRUE(Bout(other, sink, nullptr, 2).run());
  EXPECT_EQ(ExchangeTableBuilds(), before + 2);
  for (std::uint16_t seed = 3; seed < 40; ++seed) {
    bout.refight(seed);
    ASSERT_TRUE(bout.run());
    ASSERT_TRUE(Bout(other, sink, nullptr, seed).run());
  }
  EXPECT_EQ(ExchangeTableBuilds(), before + 2);
}

TEST(TabledBout, StepsOfAnExchange) {
  // f, g, knockdowns, first round, offense and defense instructions -> the steps that fire.
  struct Case {
    std::uint32_t f, g;
    int kd;
    bool firstRound;
    std::uint16_t off, def;
    std::uint8_t steps;
  } cases[] = {
      {0x0000, 0xFFFF, 0, false, 0, 0, 0},                      // no exchange
      {kFlagFoul, 0, 0, false, 0, 0, 0},                        // a foul alone is no exchange
      {kFlagFoul | 0x0020, 0, 0, false, 0, 0, kStepFoul},       // with an exchange bit it is
      {kFlagKnockout, 0x0040, 0, false, 0, 0, kStepKnockouts},  // open to a knockout
      {kFlagKnockout, 0x0040, 1, false, 0, 0, 0},               // not after a knockdown
      {kFlagKnockout, 0x0100, 1, false, 0, 0, kStepKnockouts},  // unless open after one
      {kFlagKnockoutAfterTwo, 0x0040, 1, false, 0, 0, 0},       // needs two knockdowns
      {kFlagKnockoutAfterTwo, 0x0040, 2, false, 0, 0, kStepKnockouts},
      {kFlagKnockoutAfterOne, 0, 1, true, 0x0002, 0, kStepKnockouts},  // looks for the opening
      {kFlagKnockoutAfterOne, 0, 1, false, 0x0002, 0, 0},              // only in round 1
      {kFlagKnockdownFresh, 0, 0, false, 0, 0x0080, kStepKnockdowns},  // by instruction
      {kFlagKnockdownAfterOne, 0, 1, true, 0, 0x0010, kStepKnockdowns},
      {kFlagCut, 0, 0, false, 0, 0x0040, kStepCut},
      {kFlagInjury | kFlagCut, kFlagInjury | kFlagCut, 0, false, 0, 0, kStepInjury | kStepCut},
      {kFlagInjuryByInstruction | kFlagCut, kFlagInjury, 0, false, 0, 0, kStepInjuryByInstruction},
      {kFlagPowerPunch, kFlagPowerPunch, 3, false, 0, 0, kStepPowerPunch},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExchangeSteps(c.f, c.g, c.kd, c.firstRound, c.off, c.def), c.steps)
        << std::hex << c.f << " " << c.g << " kd " << c.kd;
  }
}

}  // namespace
}  // namespace ringwald::engine
