// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/bout.h"

#include <gtest/gtest.h>

#include "engine/round.h"
#include "engine_test_support.h"

namespace ringwald::engine {
namespace {

using testing::LoadRecordFixture;
using testing::OverflowFlagReset;
using testing::RecordBuilder;
using testing::RecordingPoster;
using testing::RecordingSink;
using testing::StagedBout;

// Each call returns a new builder, so a test can change ring order, class or ratings without
// affecting another test.
RecordBuilder John() { return RecordBuilder{}.names("Doe", "John"); }
RecordBuilder Jane() { return RecordBuilder{}.names("Roe", "Jane"); }

BoutRequest FixtureRequest(std::uint16_t rounds = 12) {
  BoutRequest request;
  request.first = LoadRecordFixture("puncher.txt");
  request.second = LoadRecordFixture("boxer.txt");
  request.rounds = rounds;
  // The posting test expects this same division in both boxers' facts.
  request.division = 5;
  return request;
}

TEST(Bout, QuietThreeRoundBoutGoesTheDistance) {
  // No activity and no flags: each round is the two pattern draws and the round-end awards.
  // Seed 1 draws rows 0, 0 | 18, 1 | 19, 11, worth 0, 0 | 0, 2 | 0.5, 2 in class 0.
  OverflowFlagReset flag;
  StagedBout bout(John(), Jane(), 3, 1);
  EXPECT_TRUE(bout->run());
  EXPECT_EQ(bout.sink.lines, (std::vector<std::string>{
                                 "-Round 1-",
                                 " The fighters spend the opening round feeling each other out.",
                                 " The round is even.",
                                 "-Round 2-",
                                 " Jane Roe wins the round.",
                                 "-Round 3-",
                                 " Jane Roe wins the round.",
                                 " Bout Result: ",
                                 "   Jane Roe wins by decision. ",
                             }));
  // Totals add up the awards of the three rounds: 0 + 0 + 0.5 for the first boxer and 0 + 2 + 2
  // for the second.
  EXPECT_FLOAT_EQ(bout->first().totalPoints, 0.5f);
  EXPECT_FLOAT_EQ(bout->second().totalPoints, 4.0f);
  EXPECT_EQ(bout->result(), records::BoutResult::Decision);
  EXPECT_EQ(bout->winner(), &bout->second());
  EXPECT_EQ(bout->currentRound(), 3);
  // Zero means that no round ended the bout early.
  EXPECT_EQ(bout->stoppageRound(), 0);
}

TEST(Bout, HigherRingOrderLeadsAndDrawsFirst) {
  OverflowFlagReset flag;
  RecordBuilder second = Jane();
  second.ringOrder = 'Z';
  StagedBout bout(John(), second, 3, 1);
  bout->run();
  // The same draws as above, but the second boxer takes the first of each pair.
  EXPECT_FLOAT_EQ(bout->first().totalPoints, 4.0f);
  EXPECT_FLOAT_EQ(bout->second().totalPoints, 0.5f);
  EXPECT_EQ(bout.sink.lines.back(), "   John Doe wins by decision. ");
}

TEST(Bout, RingOrderComparesSignedCharacters) {
  struct Case {
    char first, second;
    bool secondLeads;
  };
  // The second boxer leads only with a strictly greater character, so equal letters leave the
  // first in front. As a signed byte 0xC1 is -63, which is below 'A' at 65, although unsigned it
  // would be 193.
  const Case cases[] = {{'M', 'M', false},
                        {'M', 'N', true},
                        {'N', 'M', false},
                        {'A', static_cast<char>(0xC1), false},  // negative as a signed byte
                        {static_cast<char>(0xC1), 'A', true}};
  // The two draws must differ, or both boxers would get the same pattern and the test could not
  // tell who drew first.
  const auto seed = static_cast<std::uint16_t>(testing::StateWhere([](RandomGenerator& g) {
    return g.randomBelow(kPatternCount) != g.randomBelow(kPatternCount);
  }));
  // Repeats the bout's first two draws on a separate generator to learn which rows to expect.
  RandomGenerator g(seed);
  const int leaderRow = g.randomBelow(kPatternCount);
  const int followerRow = g.randomBelow(kPatternCount);
  for (const auto& c : cases) {
    RecordBuilder a = John(), b = Jane();
    a.ringOrder = c.first;
    b.ringOrder = c.second;
    StagedBout bout(a, b, 3, seed);
    // The round is played directly and not through run, so the test sets the round number itself.
    bout->setCurrentRound(1);
    Round round(*bout, 1);
    round.play();
    const Boxer& leader = c.secondLeads ? bout->second() : bout->first();
    const Boxer& follower = c.secondLeads ? bout->first() : bout->second();
    EXPECT_EQ(leader.pattern, &kPatternTable[static_cast<std::size_t>(leaderRow)])
        << c.first << c.second;
    EXPECT_EQ(follower.pattern, &kPatternTable[static_cast<std::size_t>(followerRow)])
        << c.first << c.second;
  }
}

TEST(Bout, StoppageEndsTheBoutInItsRound) {
  // A knockout with the first lead exchange of round 2: no verdict, no decision.
  OverflowFlagReset flag;
  RecordBuilder a = John(), b = Jane();
  a.offense[3] = 0x80;  // only lead kind 3 (rows 5 and 31) knocks out
  b.allDefense(0x40);
  // The search replays the bout's draws in order, two for each round with the leader's first. It
  // looks for a state in which the knockout cannot come in round 1 but comes at once in round 2.
  const std::uint32_t seed = testing::StateWhere([](RandomGenerator& g) {
    // Round 1: a leader row without lead kind 3, the follower's row; round 2: row 5 for the
    // leader and a guard other than the empty kind 1 of row 50 for the follower.
    const int round1 = g.randomBelow(kPatternCount);
    // The follower's row in round 1 does not matter, but it must still be drawn to keep the later
    // draws in step.
    g.rand();
    const int round2 = g.randomBelow(kPatternCount);
    return round1 != 5 && round1 != 31 && round2 == 5 && g.randomBelow(kPatternCount) != 50;
  });
  // The bout takes a 16-bit seed. A larger state would lose its high bits in the cast and start a
  // different sequence.
  ASSERT_LT(seed, 65536u);
  StagedBout bout(a, b, 12, static_cast<std::uint16_t>(seed));
  bout->run();
  EXPECT_EQ(bout->result(), records::BoutResult::Ko);
  EXPECT_EQ(bout->stoppageRound(), 2);
  EXPECT_EQ(bout->currentRound(), 2);
  const auto& lines = bout.sink.lines;
  ASSERT_GE(lines.size(), 3u);
  // The knockout directly follows the round's heading, so nothing else was narrated in round 2.
  EXPECT_EQ(lines[lines.size() - 2], "-Round 2-");
  EXPECT_EQ(lines.back(), " John Doe Knocks out Jane Roe ");
}

TEST(Bout, SameSeedSameNarration) {
  OverflowFlagReset flag;
  // The list includes 0 and 65535, the two ends of the seed's range.
  for (std::uint16_t seed : {0, 1, 4242, 65535}) {
    BoutRequest request = FixtureRequest();
    RecordingSink one, two;
    Bout a(request, one, nullptr, seed);
    Bout b(request, two, nullptr, seed);
    // The first bout is over before the second starts, so anything it left behind in shared state
    // could show up as a difference.
    a.run();
    b.run();
    EXPECT_EQ(one.lines, two.lines);
    EXPECT_FALSE(one.lines.empty());
    EXPECT_EQ(one.lines[0], "-Round 1-");
  }
}

// Announces that it discards text and counts the lines that arrive all the same, so a test can
// tell that none were sent.
class CountingDiscardSink final : public LineSink {
 public:
  void writeLine(std::string_view) override { ++written; }
  bool discards() const override { return true; }
  int written = 0;
};

TEST(Bout, DiscardingSinkFightsTheSameBoutUnwritten) {
  OverflowFlagReset flag;
  BoutRequest request = FixtureRequest();
  for (std::uint16_t seed = 0; seed < 300; ++seed) {
    RecordingSink keep;
    CountingDiscardSink discard;
    Bout a(request, keep, nullptr, seed);
    Bout b(request, discard, nullptr, seed);
    ASSERT_TRUE(a.run());
    ASSERT_TRUE(b.run());
    EXPECT_EQ(discard.written, 0);
    EXPECT_EQ(a.result(), b.result());
    // The winners point into two different bouts, so the comparison is whether each one is that
    // bout's first boxer. A draw and a win for the second boxer both give false here; the result
    // check above separates them.
    EXPECT_EQ(a.winner() == &a.first(), b.winner() == &b.first());
    EXPECT_EQ(a.stoppageRound(), b.stoppageRound());
    EXPECT_EQ(a.currentRound(), b.currentRound());
    // Exact equality is intended: the same draws must give the same sums, whether or not text is
    // written.
    EXPECT_EQ(a.first().totalPoints, b.first().totalPoints);
    EXPECT_EQ(a.second().totalPoints, b.second().totalPoints);
  }
}

// Sets the pane-overflow flag as its n-th line arrives, the way a full pane does.
class FillingSink final : public LineSink {
 public:
  explicit FillingSink(int capacity) : m_capacity(capacity) {}
  void writeLine(std::string_view line) override {
    lines.emplace_back(line);
    // The line that reaches the capacity is still kept; the flag affects what comes after it.
    if (static_cast<int>(lines.size()) == m_capacity) resources::SetPaneOverflow(true);
  }
  std::vector<std::string> lines;

 private:
  int m_capacity;
};

TEST(Bout, PaneOverflowSuppressesTheRestAndStopsBeforeTheNextRound) {
  OverflowFlagReset flag;
  BoutRequest request = FixtureRequest(15);
  RecordingSink full;
  std::uint16_t seed = 0;
  // A bout that lasts at least three rounds, so the overflow in round 1 stops something.
  for (;; ++seed) {
    // One sink serves all the probes, so it is emptied each time and ends up holding the full text
    // of the chosen bout alone.
    full.lines.clear();
    Bout probe(request, full, nullptr, seed);
    probe.run();
    if (probe.currentRound() >= 3) break;
  }
  // Room for two lines lets through the heading of round 1 and the line after it.
  FillingSink sink(2);
  RecordingPoster poster;
  {
    Bout bout(request, sink, &poster, seed);
    EXPECT_FALSE(bout.run());
    EXPECT_EQ(sink.lines, (std::vector<std::string>{full.lines[0], full.lines[1]}));
    EXPECT_EQ(bout.currentRound(), 1);  // round 1 was fought out, unnarrated
    EXPECT_FALSE(bout.finished());
  }
  EXPECT_TRUE(poster.posted.empty());
}

TEST(Bout, OverflowBeforeTheFirstRound) {
  OverflowFlagReset flag;
  resources::SetPaneOverflow(true);
  BoutRequest request = FixtureRequest(3);
  RecordingSink sink;
  RecordingPoster poster;
  {
    // With the flag already up, run gives up before round 1, so the round number stays 0 and the
    // commentary refuses to speak.
    Bout bout(request, sink, &poster, 7);
    EXPECT_FALSE(bout.run());
    EXPECT_EQ(bout.currentRound(), 0);
    EXPECT_FALSE(bout.commentary().say(422));
  }
  EXPECT_TRUE(sink.lines.empty());
  EXPECT_TRUE(poster.posted.empty());
}

TEST(Bout, OverflowInTheLastRoundPostsNothing) {
  // The flag set while the decision is written: the bout is finished but run returns 0.
  OverflowFlagReset flag;
  // Never run; it only supplies the request for the bout below.
  StagedBout quiet(John(), Jane(), 3, 1);
  const std::size_t total = 9;  // the quiet bout's lines
  // With room for eight of the nine lines, the flag goes up on the "Bout Result" heading and the
  // verdict after it is not written.
  FillingSink sink(static_cast<int>(total - 1));
  RecordingPoster poster;
  {
    BoutRequest request = quiet.request;
    Bout bout(request, sink, &poster, 1);
    EXPECT_FALSE(bout.run());
    EXPECT_TRUE(bout.finished());
    EXPECT_EQ(sink.lines.size(), total - 1);
  }
  EXPECT_TRUE(poster.posted.empty());
}

TEST(Bout, PostsFirstThenSecondWhenFinished) {
  OverflowFlagReset flag;
  BoutRequest request = FixtureRequest(12);
  for (std::uint16_t seed = 0; seed < 40; ++seed) {
    RecordingSink sink;
    RecordingPoster poster;
    // These copies outlive the bout, because the facts can be compared with them only after it is
    // gone.
    records::BoutResult result;
    std::uint16_t stoppage;
    bool firstWon = false, drawn = false;
    {
      Bout bout(request, sink, &poster, seed);
      ASSERT_TRUE(bout.run());
      result = bout.result();
      stoppage = bout.stoppageRound();
      firstWon = bout.winner() == &bout.first();
      drawn = bout.winner() == nullptr;
      // Running the bout posts nothing yet; the two postings appear once the scope closes.
      EXPECT_TRUE(poster.posted.empty());
    }
    ASSERT_EQ(poster.posted.size(), 2u);
    const records::PostingFacts& one = poster.posted[0];
    const records::PostingFacts& two = poster.posted[1];
    // The posted key begins with the first 43 bytes of the boxer's own record, and each posting
    // names the other's key as its opponent.
    EXPECT_EQ(std::string(one.key.data(), 43), std::string(request.first.bytes.data(), 43));
    EXPECT_EQ(one.opponentKey, two.key);
    EXPECT_EQ(two.opponentKey, one.key);
    EXPECT_EQ(one.historyStem, "PUNCHER");
    EXPECT_EQ(two.historyStem, "BOXERB");
    for (const auto* facts : {&one, &two}) {
      EXPECT_EQ(facts->division, 5);
      EXPECT_EQ(facts->result, result);
      EXPECT_EQ(facts->stoppageRound, stoppage);
      EXPECT_EQ(facts->scheduledRounds, 12);
    }
    if (drawn) {
      EXPECT_EQ(one.standing, records::Standing::Drawn);
      EXPECT_EQ(two.standing, records::Standing::Drawn);
    } else {
      EXPECT_EQ(one.standing, firstWon ? records::Standing::Won : records::Standing::Lost);
      EXPECT_EQ(two.standing, firstWon ? records::Standing::Lost : records::Standing::Won);
    }
  }
}

TEST(Bout, DrawPostsDrawnForBoth) {
  OverflowFlagReset flag;
  // Two quiet boxers of one class: some seed gives them equal totals.
  RecordBuilder a = John(), b = Jane();
  a.classCode = b.classCode = "86";
  std::uint16_t seed = 0;
  for (;; ++seed) {
    StagedBout probe(a, b, 3, seed);
    probe->run();
    if (probe->result() == records::BoutResult::Draw) break;
    // Ends the search at the last seed; without it the counter would wrap from 65535 to 0 and the
    // loop could run forever.
    ASSERT_LT(seed, 65535);
  }
  RecordingPoster poster;
  {
    // The probes had no poster, so the seed that gave a draw is fought again with one.
    StagedBout bout(a, b, 3, seed, &poster);
    bout->run();
  }
  ASSERT_EQ(poster.posted.size(), 2u);
  EXPECT_EQ(poster.posted[0].standing, records::Standing::Drawn);
  EXPECT_EQ(poster.posted[1].standing, records::Standing::Drawn);
  EXPECT_EQ(poster.posted[0].result, records::BoutResult::Draw);
  EXPECT_EQ(poster.posted[0].stoppageRound, 0);
}

TEST(Bout, NothingPostedWithoutARun) {
  OverflowFlagReset flag;
  RecordingPoster poster;
  { StagedBout bout(John(), Jane(), 3, 1, &poster); }
  EXPECT_TRUE(poster.posted.empty());
  {
    // A finished bout with a null poster must also be destroyed without trouble.
    StagedBout bout(John(), Jane(), 3, 1, nullptr);
    bout->run();
  }  // no poster: no posting
}

TEST(Bout, SeedFromClockIsTheLowHalfOfTheTime) {
  // The clock may tick during the call, so the seed may match the reading before it or the one
  // after it. The mask keeps the low 16 bits: a time of 65537 would give 1.
  const auto before = static_cast<std::uint16_t>(std::time(nullptr) & 0xFFFF);
  const std::uint16_t seed = SeedFromClock();
  const auto after = static_cast<std::uint16_t>(std::time(nullptr) & 0xFFFF);
  EXPECT_TRUE(seed == before || seed == after);
}

}  // namespace
}  // namespace ringwald::engine
