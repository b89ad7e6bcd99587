// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/events.h"

#include <gtest/gtest.h>

#include "engine/exchange_referee.h"
#include "engine/messages.h"
#include "engine_test_support.h"

namespace ringwald::engine {
namespace {

using testing::RecordBuilder;
using testing::StagedBout;
using testing::StateWhere;

// A bout between John Doe (first, the attacker) and Jane Roe (second, the defender).
struct EventFixture {
  // The defender comes first in the parameter list but takes the second corner, so a test can
  // change Jane alone and leave John at his defaults.
  explicit EventFixture(RecordBuilder d = RecordBuilder{}.names("Roe", "Jane"),
                        RecordBuilder a = RecordBuilder{})
      : bout(a, d) {
    bout->setCurrentRound(2);
  }
  Boxer& a() { return bout->first(); }
  Boxer& d() { return bout->second(); }
  // Sets the generator so that the next draws satisfy `want`.
  template <typename Predicate>
  void nextDraws(Predicate want) {
    // The predicate must draw in the same order as the code under test will, because the state it
    // accepts is replayed there from the start. StateWhere aborts if none of the first ten million
    // states fits.
    bout->random().state = StateWhere(want);
  }
  StagedBout bout;
};

TEST(Knockdown, CountTable) {
  // The first two bands are five wide, 1 to 5 and 6 to 10; after that each is ten wide, so draws
  // of 1 to 80 end at a count of 9, short of a full ten.
  const std::pair<int, int> cases[] = {{1, 1},  {5, 1},  {6, 2},  {10, 2}, {11, 3}, {20, 3},
                                       {21, 4}, {30, 4}, {31, 5}, {40, 5}, {41, 6}, {50, 6},
                                       {51, 7}, {60, 7}, {61, 8}, {70, 8}, {71, 9}, {80, 9}};
  for (auto [a, count] : cases) EXPECT_EQ(KnockdownCountOf(a), count) << a;
}

int CountOf(RandomGenerator& g) { return KnockdownCountOf(g.randomBelow(80) + 1); }

TEST(Knockdown, ShownCountAndScoringCountAreTwoDraws) {
  for (int second : {4, 5}) {
    EventFixture e;
    // && evaluates left to right, so the first count drawn is the one shown, 8, and the second is
    // the one scored. In these tests scoring counts of 5 and 6 are worth 5 points, and 1, 2 and 4
    // are worth 4.
    e.nextDraws([&](RandomGenerator& g) { return CountOf(g) == 8 && CountOf(g) == second; });
    e.bout->exchangeReferee().knockdown(e.a(), e.d());
    const int points = second == 5 ? 5 : 4;
    EXPECT_EQ(e.a().roundPoints, points);
    EXPECT_FLOAT_EQ(e.a().totalPoints, static_cast<float>(points));
    EXPECT_EQ(e.d().knockdownPoints, points);
    EXPECT_EQ(e.a().knockdownsScored, 1);
    ASSERT_EQ(e.bout.sink.lines.size(), 2u);
    EXPECT_EQ(e.bout.sink.lines[0], " John Doe Knocks down Jane Roe ");
    EXPECT_EQ(e.bout.sink.lines[1], " Jane Roe gets up at the count of 8. ");
  }
}

TEST(Knockdown, KnockdownPointsReachingTheThresholdStopTheBout) {
  EventFixture e;  // Jane's threshold is 15
  // Three knockdowns in three rounds with second counts 5, 6 and 1: 5 + 5 + 4 = 14.
  for (int second : {5, 6, 1}) {
    // Without the resets John's own round points would also add up to 18 by the fourth knockdown
    // and could stop the bout by themselves; this way only Jane's knockdown points get to 15.
    e.a().resetRound();
    e.nextDraws([&](RandomGenerator& g) { return CountOf(g) == 2 && CountOf(g) == second; });
    e.bout->exchangeReferee().knockdown(e.a(), e.d());
  }
  EXPECT_EQ(e.d().knockdownPoints, 14);
  EXPECT_FALSE(e.bout->finished());
  e.a().resetRound();
  // The scoring count of 2 is worth 4 points: 14 + 4 = 18, past Jane's 15.
  e.nextDraws([&](RandomGenerator& g) { return CountOf(g) == 3 && CountOf(g) == 2; });
  e.bout->exchangeReferee().knockdown(e.a(), e.d());
  EXPECT_EQ(e.d().knockdownPoints, 18);
  EXPECT_TRUE(e.bout->finished());
  EXPECT_EQ(e.bout->result(), records::BoutResult::Tko);
  EXPECT_EQ(e.bout->winner(), &e.a());
  EXPECT_EQ(e.bout.sink.lines.back(), " John Doe wins by TKO!! ");
  // Four in spite of the resets: resetRound leaves the number of knockdowns scored alone.
  EXPECT_EQ(e.a().knockdownsScored, 4);
}

TEST(Injury, PhysicianStopsOnlyPastTheThreshold) {
  struct Case {
    unsigned tko;
    int stoppingInjury;
  };
  // Each injury adds 2 points, and the sum must exceed the threshold. With 16, eight injuries make
  // exactly 16 and the bout goes on until the ninth makes 18; with 15, seven make 14 and the
  // eighth makes 16.
  for (const Case c : {Case{32, 9}, Case{30, 8}}) {  // thresholds 16 and 15
    RecordBuilder d = RecordBuilder{}.names("Roe", "Jane");
    d.tkoRating = c.tko;
    EventFixture e(d);
    for (int i = 1; i <= c.stoppingInjury; ++i) {
      EXPECT_FALSE(e.bout->finished()) << i;
      // Called directly, the handler gives John no points. Through the exchange referee each
      // injury would also award him 2, and his round points would reach the threshold before the
      // physician stepped in.
      e.bout->injuryHandler().injure(e.a(), e.d());
    }
    EXPECT_TRUE(e.bout->finished());
    EXPECT_EQ(e.d().injuryPoints, 2 * c.stoppingInjury);
    EXPECT_EQ(e.bout->result(), records::BoutResult::PhysicianTko);
    EXPECT_EQ(e.bout->winner(), &e.a());
    EXPECT_EQ(e.bout->stoppageRound(), 2);
    EXPECT_EQ(e.bout.sink.lines.back(),
              " The ringside physician stops the fight! John Doe wins by TKO");
  }
}

TEST(Injury, LetterMessages) {
  const std::pair<char, const char*> cases[] = {
      {'B', " Jane Roe seems to have injured his back"},
      {'E', " Jane Roe is developing a black eye"},
      {'H', " Jane Roe has a deep cut on his forehead"},
      {'J', " Jane Roe has broken his jaw"},
      {'K', " Jane Roe has injured his cheek"},
      {'L', " Jane Roe's left hand is injured"},
      {'M', " Jane Roe is bleeding from the mouth"},
      {'N', " Jane Roe is bleeding from the nose"},
      {'R', " Jane Roe's right hand is injured"},
      {'S', " Jane Roe has injured his shoulder"},
      {'C', "*** Unknown injury ***"},
      {'m', "*** Unknown injury ***"},
  };
  for (auto [letter, line] : cases) {
    RecordBuilder d = RecordBuilder{}.names("Roe", "Jane");
    // A one-letter order fixes which injury comes next. Letters are matched by case, so m is
    // unknown although M is the mouth, and an unknown injury still costs 2 points.
    d.injuryOrder = std::string(1, letter);
    EventFixture e(d);
    const auto before = e.bout->random().state;
    e.bout->injuryHandler().injure(e.a(), e.d());
    ASSERT_EQ(e.bout.sink.lines.size(), 1u);
    EXPECT_EQ(e.bout.sink.lines[0], line);
    EXPECT_EQ(e.d().injuryPoints, 2);
    EXPECT_EQ(e.bout->random().state, before) << "only P draws";
  }
}

TEST(Injury, EmptyInjuryOrderIsUnknown) {
  BoutRequest request;
  RecordBuilder d;
  request.first = RecordBuilder{}.record();
  request.second = RecordBuilder::RecordOf(d.key() + "STEM 66 A");  // ends before the word
  request.rounds = 3;
  testing::RecordingSink sink;
  Bout bout(request, sink, nullptr, 1);
  bout.injuryHandler().injure(bout.first(), bout.second());
  bout.injuryHandler().injure(bout.first(), bout.second());
  ASSERT_EQ(sink.lines.size(), 2u);
  EXPECT_EQ(sink.lines[1], "*** Unknown injury ***");
  EXPECT_EQ(bout.second().injuryPoints, 4);
}

TEST(Injury, SwellingEye) {
  RecordBuilder d = RecordBuilder{}.names("Roe", "Jane");
  d.injuryOrder = "P";
  auto eyes = [&](int first, int second) {
    EventFixture e(d);
    // Remainder 1 picks the right eye and 0 the left. Wounds are remembered per eye, so the same
    // eye twice goes from swelling to shut, while 1 then 0 leaves two separate swellings.
    e.nextDraws(
        [&](RandomGenerator& g) { return g.rand() % 2 == first && g.rand() % 2 == second; });
    e.bout->injuryHandler().injure(e.a(), e.d());
    e.bout->injuryHandler().injure(e.a(), e.d());
    EXPECT_EQ(e.d().injuryPoints, 4);
    return e.bout.sink.lines;
  };
  EXPECT_EQ(eyes(1, 1), (std::vector<std::string>{" Right eye of Jane Roe is swelling",
                                                  " Right eye of Jane Roe is swollen shut"}));
  EXPECT_EQ(eyes(0, 0), (std::vector<std::string>{" Left eye of Jane Roe is swelling",
                                                  " Left eye of Jane Roe is swollen shut"}));
  EXPECT_EQ(eyes(1, 0), (std::vector<std::string>{" Right eye of Jane Roe is swelling",
                                                  " Left eye of Jane Roe is swelling"}));
}

TEST(Cut, PlacesAndRepeats) {
  struct Case {
    int place;
    const char* first;
    const char* later;  // nullptr: nothing written
  };
  const Case cases[] = {
      {0, " Jane Roe has a cut over his right eye",
       " The cut over Jane Roe's right eye is affecting his vision"},
      {1, " Jane Roe has a cut over his left eye",
       " The cut over Jane Roe's left eye is affecting his vision"},
      {2, " Jane Roe has a cut under his right eye", nullptr},
      {3, " Jane Roe has a cut under his left eye", nullptr},
  };
  for (const auto& c : cases) {
    EventFixture e;
    e.nextDraws(
        [&](RandomGenerator& g) { return g.rand() % 4 == c.place && g.rand() % 4 == c.place; });
    e.bout->cutHandler().cut(e.a(), e.d());
    e.bout->cutHandler().cut(e.a(), e.d());
    std::vector<std::string> want{c.first};
    // A repeated cut under an eye writes nothing, but its 2 points still count, hence the 4 below
    // for each place.
    if (c.later) want.emplace_back(c.later);
    EXPECT_EQ(e.bout.sink.lines, want);
    EXPECT_EQ(e.d().injuryPoints, 4);
  }
}

TEST(Foul, Table) {
  // One row per foul class A, B and C, one digit per column. Values 0 to 3 lead to a warning and 4
  // to 6 to none; the message numbers are not in step with the values, as 2 gives 1205 and 3 gives
  // 1204.
  const char* rows[] = {"0000033334", "0000013456", "0000123456"};
  for (int r = 0; r < 3; ++r) {
    for (int col = 0; col < kFoulColumns; ++col) {
      EXPECT_EQ(FoulTableValue(static_cast<char>('A' + r), col), rows[r][col] - '0');
    }
  }
  EXPECT_EQ(FoulTableValue('D', 0), -1);
  EXPECT_EQ(FoulTableValue('a', 0), -1);
  EXPECT_EQ(FoulWarningMessage(0), 1202);
  EXPECT_EQ(FoulWarningMessage(1), 1203);
  EXPECT_EQ(FoulWarningMessage(2), 1205);
  EXPECT_EQ(FoulWarningMessage(3), 1204);
  for (int v : {4, 5, 6, -1}) EXPECT_EQ(FoulWarningMessage(v), 0);
}

TEST(Foul, WarningsByClassAndColumn) {
  struct Case {
    char foulClass;
    int column;
    const char* line;  // nullptr: no warning
  };
  // Column 5 shows the three rows apart: class A holds 3 there (holding and hitting), class B
  // holds 1 (butting) and class C holds 2 (elbows). Class B, column 7 holds 4, so nothing is
  // written.
  const Case cases[] = {
      {'A', 0, " John Doe is warned by the referee for a low blow."},
      {'A', 5, " John Doe is warned by the referee for holding and hitting."},
      {'A', 9, nullptr},
      {'B', 5, " John Doe is warned by the referee for butting."},
      {'B', 7, nullptr},
      {'B', 9, nullptr},
      {'C', 4, " John Doe is warned by the referee for butting."},
      {'C', 5, " John Doe is warned by the referee for using his elbows."},
      {'C', 6, " John Doe is warned by the referee for holding and hitting."},
      {'C', 8, nullptr},
      {'D', 0, nullptr},
      {'\0', 0, nullptr},
  };
  for (const auto& c : cases) {
    RecordBuilder a;
    a.foulClass = c.foulClass ? c.foulClass : 'A';
    EventFixture e(RecordBuilder{}.names("Roe", "Jane"), a);
    // The NUL class is put straight into the profile once the bout is built; the record text
    // carries A in its place.
    e.a().profile.foulClass = c.foulClass;
    e.nextDraws([&](RandomGenerator& g) { return g.rand() % 10 == c.column; });
    RandomGenerator expected = e.bout->random();
    expected.rand();
    e.bout->foulHandler().foul(e.a());
    EXPECT_EQ(e.bout->random().state, expected.state) << "one draw, whatever the class";
    EXPECT_EQ(e.bout.sink.lines.size(), c.line ? 1u : 0u) << c.foulClass << c.column;
    if (c.line && !e.bout.sink.lines.empty()) {
      EXPECT_EQ(e.bout.sink.lines[0], c.line);
    }
    EXPECT_FALSE(e.bout->finished());
  }
}

TEST(PowerPunch, HurtsOnceTheTotalReachesTheRating) {
  EventFixture e;  // Jane's effective rating is 30
  e.a().totalPoints = 30.0f;
  e.bout->powerPunchHandler().powerPunch(e.a(), e.d());
  EXPECT_EQ(e.a().roundPoints, 9);
  EXPECT_FLOAT_EQ(e.a().totalPoints, 39.0f);
  EXPECT_EQ(e.bout.sink.lines,
            (std::vector<std::string>{" John Doe hurts Jane Roe with a vicious blow!",
                                      " Jane Roe looks likes he's ready to go down."}));
  EventFixture below;
  // The comparison uses the total before this punch: 29.5 + 5 would pass 30, yet the blow still
  // counts as the lighter one, worth 5 points and a single line.
  below.a().totalPoints = 29.5f;
  below.bout->powerPunchHandler().powerPunch(below.a(), below.d());
  EXPECT_EQ(below.a().roundPoints, 5);
  EXPECT_EQ(below.bout.sink.lines,
            (std::vector<std::string>{" John Doe backs Jane Roe up with a powerful blow!"}));
}

TEST(PowerPunch, AfterThePhysicianOnlyThePointsCount) {
  EventFixture e;
  // 14 + 2 = 16 passes 15 and brings in the physician. John's 8 gains 2 for the injury and 5 for
  // the punch, which makes 15, so the TKO replaces the physician's result. His total is only 2
  // before the punch, far from 30, hence 5 points and not 9. The punch's own message is left out
  // once the bout is over.
  e.d().injuryPoints = 14;
  e.a().roundPoints = 8;
  // One exchange: the injury brings the physician in, then the power punch lands.
  e.bout->exchangeReferee().resolveExchange(e.a(), 0x802000, 0x802000);
  EXPECT_EQ(e.a().roundPoints, 15);                       // 8 + 2 + 5
  EXPECT_EQ(e.bout->result(), records::BoutResult::Tko);  // the award reached the threshold last
  EXPECT_EQ(e.bout.sink.lines, (std::vector<std::string>{
                                   " Jane Roe is bleeding from the mouth",
                                   " The ringside physician stops the fight! John Doe wins by TKO",
                                   " John Doe wins by TKO!! "}));
}

}  // namespace
}  // namespace ringwald::engine
