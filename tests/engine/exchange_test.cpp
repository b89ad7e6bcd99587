// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "engine/exchange_referee.h"
#include "engine/round.h"
#include "engine_test_support.h"

namespace ringwald::engine {
namespace {

using testing::RecordBuilder;
using testing::StagedBout;

// How many draws take `before` to `after` (at most 1000).
int DrawsBetween(RandomGenerator before, const RandomGenerator& after) {
  for (int n = 0; n < 1000; ++n) {
    if (before.state == after.state) return n;
    before.rand();
  }
  // -1 can't equal an expected count, so a state not met within the limit fails the test.
  return -1;
}

RecordBuilder Attacker() { return RecordBuilder{}.names("Doe", "John"); }
RecordBuilder Defender() { return RecordBuilder{}.names("Roe", "Jane"); }

struct ExchangeCase {
  const char* name;
  std::uint32_t f;
  std::uint32_t g;
  std::uint16_t kd;
  std::uint16_t round;
  unsigned offInstructions;   // the attacker's
  unsigned defInstructions;   // the defender's
  std::uint32_t redrawGuard;  // the defender's defense set of every kind (seen after a redraw)
  bool knockout;
  int knockdowns;
  int injuryPoints;  // against the defender
  int draws;
};

// The steps share a running knockdown count, so an earlier one can open a later one. With 0x1400
// against 0x400 the 0x400 step scores and raises the count to 1, which lets the 0x1000 step score
// too: two knockdowns, four draws. Against 0x1000 the first step misses, the count stays 0 and
// nothing follows. Draws add up from the parts: two per knockdown, one per cut, foul or redrawn
// guard, none for a knockout, an M injury or a power punch. A redraw followed by a knockdown thus
// takes three.
const ExchangeCase kExchangeCases[] = {
    // name                          f       g  kd rnd off   def   redraw  KO  kds inj draws
    {"ko 0x80 needs a knockdown for 0x100", 0x80, 0x100, 0, 2, 0, 0, 0, false, 0, 0, 0},
    {"ko 0x80 after one knockdown", 0x80, 0x100, 1, 2, 0, 0, 0, true, 0, 0, 0},
    {"ko 0x80 fresh", 0x80, 0x40, 0, 2, 0, 0, 0, true, 0, 0, 0},
    {"ko 0x80 not after two", 0x80, 0xC0, 2, 2, 0, 0, 0, false, 0, 0, 0},
    {"ko 0x40 by defense instruction", 0x40, 0, 0, 2, 0, 0x100, 0, true, 0, 0, 0},
    {"ko 0x40 only while no knockdown", 0x40, 0x80, 1, 2, 0, 0x100, 0, false, 0, 0, 0},
    {"ko 0x100 tests 0xC0", 0x100, 0x40, 1, 2, 0, 0, 0, true, 0, 0, 0},
    {"ko 0x100 ignores 0x100", 0x100, 0x100, 1, 2, 0, 0, 0, false, 0, 0, 0},
    {"ko 0x100 round-before defense", 0x100, 0, 1, 1, 0, 0x2, 0, true, 0, 0, 0},
    {"ko 0x100 round-before defense r2", 0x100, 0, 1, 2, 0, 0x2, 0, false, 0, 0, 0},
    {"ko 0x100 offense redraws guard", 0x100, 0, 1, 1, 0x2, 0, 0x40, true, 0, 0, 1},
    {"ko 0x100 redraw finds no opening", 0x100, 0, 1, 1, 0x2, 0, 0x400, false, 0, 0, 1},
    {"ko 0x100 offense only in round 1", 0x100, 0, 1, 2, 0x2, 0, 0x40, false, 0, 0, 0},
    {"ko 0x100 same-round forms never pass", 0x100, 0, 1, 1, 0x5, 0x5, 0x40, false, 0, 0, 0},
    {"ko 0x200 not after one", 0x200, 0xC0, 1, 2, 0, 0, 0, false, 0, 0, 0},
    {"ko 0x200 after two", 0x200, 0xC0, 2, 2, 0, 0, 0, true, 0, 0, 0},
    {"kd 0x400|0x1000 vs 0x1000 fresh", 0x1400, 0x1000, 0, 2, 0, 0, 0, false, 0, 0, 0},
    {"kd twice in one exchange", 0x1400, 0x400, 0, 2, 0, 0, 0, false, 2, 0, 4},
    {"kd 0x400 after one needs 0x1400", 0x400, 0x1000, 1, 2, 0, 0, 0, false, 1, 0, 2},
    {"kd 0x400 not after two", 0x400, 0x1400, 2, 2, 0, 0, 0, false, 0, 0, 0},
    {"kd 0x800 by defense instruction", 0x800, 0, 0, 2, 0, 0x80, 0, false, 1, 0, 2},
    {"kd 0x800 then 0x1000 misses 0x800", 0x1800, 0x800, 0, 2, 0, 0, 0, false, 1, 0, 2},
    {"kd 0x1000 offense redraws guard", 0x1000, 0, 1, 1, 0x10, 0, 0x1000, false, 1, 0, 3},
    {"kd 0x1000 round-before defense", 0x1000, 0, 1, 1, 0, 0x10, 0, false, 1, 0, 2},
    {"injury 0x2000 both", 0x2000, 0x2000, 0, 2, 0, 0, 0, false, 0, 2, 0},
    {"injury 0x2000 needs g", 0x2000, 0, 0, 2, 0, 0x200, 0, false, 0, 0, 0},
    {"injury 0x4000 by defense instruction", 0x4000, 0, 0, 2, 0, 0x200, 0, false, 0, 2, 0},
    {"injury 0x4000 with 0x2000 in g", 0x4000, 0x2000, 0, 2, 0, 0, 0, false, 0, 2, 0},
    {"injury 0x4000 alone", 0x4000, 0, 0, 2, 0, 0, 0, false, 0, 0, 0},
    {"two injuries in one exchange", 0x6000, 0x2000, 0, 2, 0, 0, 0, false, 0, 4, 0},
    {"cut both", 0x10, 0x10, 0, 2, 0, 0, 0, false, 0, 2, 1},
    {"cut by defense instruction", 0x10, 0, 0, 2, 0, 0x40, 0, false, 0, 2, 1},
    {"cut needs g or instruction", 0x10, 0, 0, 2, 0, 0, 0, false, 0, 0, 0},
    {"foul", 0x200000, 0, 0, 2, 0, 0, 0, false, 0, 0, 1},
    {"power punch", 0x800000, 0x800000, 0, 2, 0, 0, 0, false, 0, 0, 0},
    {"knockout ends the exchange", 0x202090, 0x2050, 0, 2, 0, 0, 0, true, 0, 0, 0},
};

TEST(ExchangeReferee, ResolutionCases) {
  for (const auto& c : kExchangeCases) {
    SCOPED_TRACE(c.name);
    RecordBuilder a = Attacker(), d = Defender();
    a.offInstructions = c.offInstructions;
    d.defInstructions = c.defInstructions;
    // With the same set in every stored kind, the outcome of a redraw doesn't depend on which of
    // those kinds the drawn pattern names.
    d.allDefense(c.redrawGuard);
    d.tkoRating = 200;  // a threshold of 100 keeps stoppages out of the way
    a.tkoRating = 200;
    StagedBout bout(a, d);
    bout->setCurrentRound(c.round);
    Boxer& attacker = bout->first();
    attacker.knockdownsScored = c.kd;
    const RandomGenerator before = bout->random();
    // In the last case 0x80 meets 0x40 and knocks Jane out; the 0x2000, 0x10 and 0x200000 that are
    // also set then do nothing, so injury points and draws stay at 0.
    bout->exchangeReferee().resolveExchange(attacker, c.f, c.g);
    EXPECT_EQ(bout->finished(), c.knockout);
    if (c.knockout) {
      EXPECT_EQ(bout->result(), records::BoutResult::Ko);
      EXPECT_EQ(bout->winner(), &attacker);
      EXPECT_EQ(bout->stoppageRound(), c.round);
      EXPECT_EQ(bout.sink.lines.back(), " John Doe Knocks out Jane Roe ");
    }
    EXPECT_EQ(attacker.knockdownsScored, c.kd + c.knockdowns);
    EXPECT_EQ(bout->second().injuryPoints, c.injuryPoints);
    EXPECT_EQ(DrawsBetween(before, bout->random()), c.draws);
  }
}

TEST(ExchangeReferee, InjuryAndCutAwardTwoPointsFirst) {
  RecordBuilder a = Attacker(), d = Defender();
  StagedBout bout(a, d);
  bout->setCurrentRound(2);
  // 0x2000 and 0x10 are set on both sides, so an injury and a cut both land, each worth 2 round
  // points to John and 2 injury points against Jane.
  bout->exchangeReferee().resolveExchange(bout->first(), 0x2010, 0x2010);
  EXPECT_EQ(bout->first().roundPoints, 4);
  EXPECT_FLOAT_EQ(bout->first().totalPoints, 4.0f);
  EXPECT_EQ(bout->second().injuryPoints, 4);
  ASSERT_GE(bout.sink.lines.size(), 2u);
  EXPECT_EQ(bout.sink.lines[0], " Jane Roe is bleeding from the mouth");
}

TEST(ExchangeReferee, LaterStepsRunAfterAKnockdownStoppage) {
  RecordBuilder a = Attacker(), d = Defender();  // thresholds 15
  StagedBout bout(a, d);
  bout->setCurrentRound(3);
  // A knockdown is worth at least 4 in these tests, so 14 makes this one reach 15 whatever count
  // is drawn.
  bout->second().knockdownPoints = 14;
  bout->exchangeReferee().resolveExchange(bout->first(), 0x2400, 0x2400);
  EXPECT_TRUE(bout->finished());
  EXPECT_EQ(bout->result(), records::BoutResult::Tko);
  EXPECT_EQ(bout->second().injuryPoints, 2);  // the injury step still ran
  const auto& lines = bout.sink.lines;
  // The second line is not compared, as it names a count that was drawn. Unlike a knockout, a
  // stoppage by knockdown points does not end the exchange.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], " John Doe Knocks down Jane Roe ");
  EXPECT_EQ(lines[2], " John Doe wins by TKO!! ");
  EXPECT_EQ(lines[3], " Jane Roe is bleeding from the mouth");
}

TEST(ExchangeReferee, InstructionTestsWithUnsetMarkers) {
  StagedBout bout(RecordBuilder{}, RecordBuilder{});
  Boxer& a = bout->first();
  Boxer& d = bout->second();
  // Only the round-before form passes, and only in round 1 (the markers are 0).
  a.profile.offInstructions = 0x0002;
  EXPECT_TRUE(OffenseTest(a, 0x0100, 1));
  EXPECT_FALSE(OffenseTest(a, 0x0100, 2));
  a.profile.offInstructions = 0x0001 | 0x0004 | 0x0008 | 0x0020;
  EXPECT_FALSE(OffenseTest(a, 0x0100, 1));
  EXPECT_FALSE(OffenseTest(a, 0x1000, 1));
  a.profile.offInstructions = 0x0010;
  EXPECT_TRUE(OffenseTest(a, 0x1000, 1));
  // With a marker set the other forms work as written.
  a.roundMarkOff = 4;
  a.profile.offInstructions = 0x0001;
  EXPECT_TRUE(OffenseTest(a, 0x0100, 4));
  // 0x0004 needs a set marker but not a near one: marker 4 passes in round 9, while marker 0
  // failed above in round 1.
  a.profile.offInstructions = 0x0004;
  EXPECT_TRUE(OffenseTest(a, 0x0100, 9));
  // Both markers sit on the attacker, although the instructions tested here are the defender's.
  // Marker 6 passes in round 7 and not in round 6.
  a.roundMarkDef = 6;
  d.profile.defInstructions = 0x0010;
  EXPECT_TRUE(DefenseTest(a, d, 0x1000, 7));
  EXPECT_FALSE(DefenseTest(a, d, 0x1000, 6));
  // These bits pass without regard to the marker, and each answers one flag: 0x0040 for 0x0010,
  // 0x0080 for 0x0800, 0x0100 for 0x0040 and 0x0200 for 0x4000.
  d.profile.defInstructions = 0x0040 | 0x0080 | 0x0100 | 0x0200;
  EXPECT_TRUE(DefenseTest(a, d, 0x0010, 5));
  EXPECT_TRUE(DefenseTest(a, d, 0x0040, 5));
  EXPECT_TRUE(DefenseTest(a, d, 0x0800, 5));
  EXPECT_TRUE(DefenseTest(a, d, 0x4000, 5));
}

// A turn with patterns staged by hand; the turn itself draws the follow-up patterns.
struct TurnFixture {
  TurnFixture(RecordBuilder x, RecordBuilder y, std::uint16_t round = 1) : bout(x, y) {
    bout->setCurrentRound(round);
  }
  int takeTurn() {
    // Counting starts before the heading is written; the check below shows that the heading draws
    // nothing, so the number returned belongs to the turn alone.
    const RandomGenerator before = bout->random();
    Round round(*bout, bout->currentRound());
    const RandomGenerator afterHeading = bout->random();
    EXPECT_EQ(afterHeading.state, before.state);
    round.takeTurn(bout->first(), bout->second());
    return DrawsBetween(before, bout->random());
  }
  StagedBout bout;
};

TEST(Round, FollowUpsFromActivity) {
  // Follow-ups are half the round's activity, rounded down, and none for a negative value: 5 gives
  // 2, 7 gives 3, -3 gives 0.
  const std::pair<int, int> cases[] = {{-3, 0}, {0, 0}, {1, 0}, {2, 1}, {5, 2}, {6, 3}, {7, 3}};
  for (auto [activity, followUps] : cases) {
    RecordBuilder x;
    x.activity[2] = static_cast<std::int16_t>(activity);  // round 3
    TurnFixture t(x, RecordBuilder{}, 3);
    t.bout->first().pattern = &kPatternTable[4];
    t.bout->second().pattern = &kPatternTable[4];
    // Two pattern draws per follow-up, even with nothing to throw.
    EXPECT_EQ(t.takeTurn(), 2 * followUps) << activity;
  }
}

TEST(Round, FoulAloneNeverLeadsToAnExchange) {
  RecordBuilder x;
  x.allOffense(0x200000).allActivity(6);
  TurnFixture quiet(x, RecordBuilder{});
  EXPECT_EQ(quiet.takeTurn(), 6);  // only the follow-up patterns
  // The added 0x400 is enough to start an exchange but meets an empty guard and scores nothing.
  // The lead and three follow-ups then cost one foul draw each, on top of the six pattern draws:
  // 10.
  x.allOffense(0x200000 | 0x400);
  TurnFixture fouling(x, RecordBuilder{});
  fouling.bout->first().pattern = &kPatternTable[4];  // lead kind 14, no second exchange
  fouling.bout->second().pattern = &kPatternTable[4];
  EXPECT_EQ(fouling.takeTurn(), 4 * 1 + 6);  // a foul draw in all four exchanges
}

TEST(Round, SecondExchangeRedrawsTheDefendersPattern) {
  RecordBuilder x;
  // A foul alone would not start the exchange, so 0x0010 goes with it.
  x.offense[15] = 0x200000 | 0x0010;
  TurnFixture t(x, RecordBuilder{});
  t.bout->first().pattern = &kPatternTable[0];  // lead 14 (empty here), second exchange
  t.bout->second().pattern = &kPatternTable[4];
  // One pattern draw for the defender, then the foul draw; the cut meets an empty guard.
  EXPECT_EQ(t.takeTurn(), 2);
  TurnFixture none(x, RecordBuilder{});
  none.bout->first().pattern = &kPatternTable[1];  // secondKind 0
  EXPECT_EQ(none.takeTurn(), 0);
}

TEST(Round, RowFiftyGuardsWithAnEmptySet) {
  RecordBuilder x, y;
  // 0x400 scores only where the guard holds it too, so the knockdown count shows which defense set
  // the pattern picked.
  x.offense[14] = 0x400;
  y.allDefense(0x400);
  TurnFixture open(x, y);
  open.bout->first().pattern = &kPatternTable[4];    // lead kind 14
  open.bout->second().pattern = &kPatternTable[51];  // guard 18
  open.takeTurn();
  EXPECT_EQ(open.bout->first().knockdownsScored, 1);
  TurnFixture shut(x, y);
  shut.bout->first().pattern = &kPatternTable[4];
  shut.bout->second().pattern = &kPatternTable[50];  // guard kind 1: always 0
  shut.takeTurn();
  EXPECT_EQ(shut.bout->first().knockdownsScored, 0);
}

TEST(Round, TurnEndsWhenTheLeadExchangeFinishesTheBout) {
  RecordBuilder x, y;
  x.offense[14] = 0x80;
  x.offense[15] = 0x80;
  // Activity 6 would bring three follow-ups with six pattern draws, and the second exchange one
  // draw more; a count of 0 shows that neither ran after the knockout.
  x.allActivity(6);
  y.allDefense(0x40);
  TurnFixture t(x, y);
  t.bout->first().pattern = &kPatternTable[0];  // lead 14 with a second exchange
  t.bout->second().pattern = &kPatternTable[4];
  EXPECT_EQ(t.takeTurn(), 0);
  EXPECT_EQ(t.bout->result(), records::BoutResult::Ko);
  EXPECT_EQ(t.bout.sink.lines.size(), 2u);  // the heading and one knockout
}

}  // namespace
}  // namespace ringwald::engine
