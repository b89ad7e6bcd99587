// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/boxer.h"

#include <gtest/gtest.h>

#include "engine/messages.h"
#include "engine_test_support.h"

namespace ringwald::engine {
namespace {

using testing::RecordBuilder;
using testing::StagedBout;

// Listed letter codes map to classes 0 to 9; a code outside the table, such as 3, 20, 67 or 0,
// comes back unchanged, so the result can be above 9.
TEST(Boxer, ScoringClassFromClassCode) {
  const std::pair<std::uint16_t, std::uint16_t> cases[] = {
      {66, 0}, {69, 1}, {72, 2}, {75, 3}, {76, 4},  {78, 5},  {79, 6},
      {82, 7}, {85, 8}, {86, 9}, {3, 3},  {20, 20}, {67, 67}, {0, 0}};
  for (auto [code, cls] : cases) EXPECT_EQ(ScoringClassOf(code), cls) << code;
}

TEST(Boxer, ClassShiftTable) {
  struct Case {
    std::uint16_t cls;
    int d;
    std::uint16_t shifted;
  };
  // The sum is held within 0 to 9, and a move that lands on 6 goes one step further in its own
  // direction: 5 + 1 becomes 7, 7 - 1 becomes 5, while 6 + 0 stays 6. A zero shift still clamps,
  // so 20 gives 9.
  const Case cases[] = {
      {4, 2, 7}, {8, 3, 9},  {2, -5, 0}, {5, 1, 7},     {7, -1, 5},  {6, 0, 6},
      {3, 1, 4}, {20, 0, 9}, {0, -1, 0}, {9, 0, 9},     {0, 127, 9}, {9, -128, 0},
      {6, 1, 7}, {6, -1, 5}, {5, 0, 5},  {65535, 0, 0},  // a class read as -1 goes up to 0
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ShiftedClass(c.cls, static_cast<std::int8_t>(c.d)), c.shifted)
        << "class " << c.cls << " d " << c.d;
  }
}

TEST(Boxer, ClassShiftUsesOpponentsShiftGivenInEightBits) {
  RecordBuilder a, b;
  a.classCode = "76";  // L: class 4
  a.shiftSelf = 'A';
  b.shiftGiven = 'C';  // d = 'C' - 'A' = +2: 4 + 2 lands on 6 and steps to 7
  b.classCode = "79";  // O: class 6
  b.shiftSelf = static_cast<char>(0xF0);
  a.shiftGiven = 'A';  // d = 0x41 - 0xF0 = 0x51 in 8 bits: +81, so 9
  StagedBout bout(a, b);
  bout->first().applyClassShift();
  bout->second().applyClassShift();
  EXPECT_EQ(bout->first().scoringClass, 7);
  EXPECT_EQ(bout->second().scoringClass, 9);
}

TEST(Boxer, StoppageThresholds) {
  struct Case {
    unsigned tko;
    std::uint16_t threshold;
  };
  // The threshold is half the rating, rounded down, but at least 15: 32 / 2 = 16, 31 / 2 = 15, and
  // a rating of 20 gives 15 rather than 10.
  const Case cases[] = {{20, 15}, {50, 25}, {31, 15}, {30, 15}, {32, 16}, {0, 15}, {65535, 32767}};
  for (const auto& c : cases) {
    RecordBuilder a;
    a.tkoRating = c.tko;
    StagedBout bout(a, RecordBuilder{});
    EXPECT_EQ(bout->first().effectiveRating, c.tko);
    EXPECT_EQ(bout->first().stoppageThreshold, c.threshold) << c.tko;
  }
}

TEST(Boxer, AlternateRatingOnOneDrawInSix) {
  RecordBuilder a;
  a.tkoRating = 60;
  a.altTkoRating = 40;
  int alternate = 0;
  for (std::uint16_t seed = 0; seed < 600; ++seed) {
    StagedBout bout(a, RecordBuilder{}, 12, seed);
    // A generator with the bout's seed repeats the draw made while the bout was built. Remainder 0
    // picks the alternate 40, whose half is 20; the others keep 60, giving 30.
    RandomGenerator g(seed);
    const bool wantAlt = g.rand() % 6 == 0;
    EXPECT_EQ(bout->first().stoppageThreshold, wantAlt ? 20 : 30) << seed;
    // Exactly one draw was made for the first boxer and none for the second.
    EXPECT_EQ(bout->random().state, g.state);
    alternate += wantAlt;
  }
  EXPECT_GT(alternate, 0);
  // Without an alternate rating nothing is drawn.
  StagedBout plain(RecordBuilder{}, RecordBuilder{}, 12, 99);
  EXPECT_EQ(plain->random().state, 99u);
}

TEST(Boxer, FirstBoxerDrawsBeforeSecond) {
  RecordBuilder a, b;
  a.tkoRating = b.tkoRating = 60;
  a.altTkoRating = b.altTkoRating = 40;
  const std::uint32_t state = testing::StateWhere(
      [](RandomGenerator& g) { return g.rand() % 6 == 0 && g.rand() % 6 != 0; });
  StagedBout bout(a, b, 12, static_cast<std::uint16_t>(state));
  // The seed is 16 bits wide, so the cast would cut a larger state and the bout would start from
  // other draws than those searched for.
  ASSERT_LT(state, 65536u);
  EXPECT_EQ(bout->first().effectiveRating, 40);
  EXPECT_EQ(bout->second().effectiveRating, 60);
}

TEST(Boxer, NamesFromTheKey) {
  RecordBuilder a;
  a.lastName = "Smith";
  a.firstName = "Joe";
  a.qualifier = "Jr.";
  StagedBout bout(a, RecordBuilder{});
  const Boxer& x = bout->first();
  EXPECT_EQ(x.lastName(), "Smith");
  EXPECT_EQ(x.firstName(), "Joe");
  EXPECT_EQ(x.fullName(), "Joe Smith");
  EXPECT_EQ(x.historyStem(), "DOEJ");
  EXPECT_EQ(std::string(x.key().data(), x.key().size()), a.key());
  EXPECT_EQ(x.division(), 3);
}

TEST(Boxer, AwardTruncatesEachAward) {
  RecordBuilder a;
  StagedBout bout(a, RecordBuilder{});
  Boxer& x = bout->first();
  x.award(0.5f);
  EXPECT_EQ(x.roundPoints, 0);
  EXPECT_FLOAT_EQ(x.totalPoints, 0.5f);
  x.resetRound();
  x.totalPoints = 0.0f;
  // Fractions are lost from the round points at each award but kept in the total: 3.5 twice gives
  // 3 + 3 = 6 for the round and 7.0 overall.
  x.award(3.5f);
  x.award(3.5f);
  EXPECT_EQ(x.roundPoints, 6);
  EXPECT_FLOAT_EQ(x.totalPoints, 7.0f);
  EXPECT_FALSE(bout->finished());
  EXPECT_TRUE(bout.sink.lines.empty());
}

TEST(Boxer, AwardReachingOpponentsThresholdWinsByTko) {
  RecordBuilder a, b;
  b.tkoRating = 30;  // threshold 15
  StagedBout bout(a, b);
  Boxer& x = bout->first();
  bout->setCurrentRound(4);
  // Set directly, so these 10 points never enter the total. 10 + 4.5 is cut to 14, one short; the
  // next 1.0 makes 15, and reaching the threshold is enough to stop the bout.
  x.roundPoints = 10;
  x.award(4.5f);  // 14: not yet
  EXPECT_FALSE(bout->finished());
  x.award(1.0f);  // 15
  EXPECT_TRUE(bout->finished());
  EXPECT_EQ(bout->result(), records::BoutResult::Tko);
  EXPECT_EQ(bout->winner(), &x);
  EXPECT_EQ(bout->stoppageRound(), 4);
  ASSERT_EQ(bout.sink.lines.size(), 1u);
  EXPECT_EQ(bout.sink.lines[0], " John Doe wins by TKO!! ");
  // The points still go into the total, and a further award writes the line again.
  EXPECT_FLOAT_EQ(x.totalPoints, 5.5f);
  x.award(2.0f);
  EXPECT_EQ(bout.sink.lines.size(), 2u);
}

TEST(Boxer, InjuryLettersInTurn) {
  RecordBuilder a;
  a.injuryOrder = "PM";
  StagedBout bout(a, RecordBuilder{});
  std::string got;
  for (int i = 0; i < 5; ++i) got += bout->first().nextInjury();
  EXPECT_EQ(got, "PMPMP");
}

TEST(Boxer, EmptyInjuryOrderYieldsNulEveryTime) {
  // A profile that ends before the injury word leaves it empty.
  BoutRequest request;
  request.first = RecordBuilder::RecordOf(RecordBuilder{}.key() + "STEM 66 A");
  request.second = RecordBuilder{}.record();
  request.rounds = 3;
  testing::RecordingSink sink;
  Bout bout(request, sink, nullptr, 1);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(bout.first().nextInjury(), '\0');
}

TEST(Boxer, MarkWound) {
  StagedBout bout(RecordBuilder{}, RecordBuilder{});
  Boxer& x = bout->first();
  // The return value tells whether the wound was already there; the bit is set either way.
  EXPECT_FALSE(x.markWound(kWoundCutOverLeftEye));
  EXPECT_TRUE(x.markWound(kWoundCutOverLeftEye));
  EXPECT_FALSE(x.markWound(kWoundRightEyeSwelling));
  EXPECT_EQ(x.woundFlags, kWoundCutOverLeftEye | kWoundRightEyeSwelling);
}

}  // namespace
}  // namespace ringwald::engine

namespace ringwald::engine {
namespace {

TEST(Boxer, RememberedReadingsFollowTheRecord) {
  // Three records in turn through a two-entry memory: every Boxer reads his own record.
  RecordBuilder builders[3];
  builders[0].names("Alpha", "Al").tkoRating = 40;
  builders[1].names("Beta", "Bo").tkoRating = 50;
  builders[2].names("Gamma", "Gus").tkoRating = 60;
  builders[2].historyStem = "GAMMA";
  for (int i = 0; i < 12; ++i) {
    const RecordBuilder& a = builders[i % 3];
    // i / 3 moves the pairing every three bouts: boxer 0 meets 1, then 2, then himself at i = 6,
    // so one record also has to serve both corners.
    const RecordBuilder& b = builders[(i + 1 + i / 3) % 3];
    StagedBout bout(a, b);
    EXPECT_EQ(bout->first().lastName(), a.lastName);
    EXPECT_EQ(bout->second().lastName(), b.lastName);
    EXPECT_EQ(bout->first().profile.tkoRating, a.tkoRating);
    EXPECT_EQ(bout->second().profile.tkoRating, b.tkoRating);
    EXPECT_EQ(bout->second().historyStem(), b.historyStem);
  }
  // A change anywhere in the record, even past the end of the profile text, is a new record.
  records::BoxerRecord record = builders[0].record();
  records::BoxerRecord changed = record;
  changed.bytes[records::kBoxerRecordLength - 1] = 'x';
  EXPECT_EQ(&ReadBoxerRecord(record).profile, &ReadBoxerRecord(record).profile);
  EXPECT_EQ(ReadBoxerRecord(changed).profile.tkoRating, 40);
}

}  // namespace
}  // namespace ringwald::engine
