// SPDX-License-Identifier: GPL-3.0-or-later
// The ratings model: what each fan rating turns into, as a table of ratings and the tokens they
// must give, and the profile text that carries them.

#include "roster/ratings_model.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "engine/pattern_table.h"
#include "engine/profile_text.h"

namespace ringwald::roster {
namespace {

using engine::BoxerProfile;

// How many of the 54 exchange patterns guard with a defense set holding `bit`.
int PatternsOpenTo(const BoxerProfile& p, std::uint32_t bit) {
  int n = 0;
  for (const engine::ExchangePattern& row : engine::kPatternTable) {
    auto kind = static_cast<std::size_t>(row.guardKind);
    // The cast comes before the bound check, so a negative kind would become a huge index and be
    // skipped too. Rows are counted, not kinds: a guard kind used by three patterns adds three.
    if (kind < p.defenseFlags.size() && (p.defenseFlags[kind] & bit)) ++n;
  }
  return n;
}

// The attack kinds whose offense set holds `bit`.
std::set<int> KindsWith(const BoxerProfile& p, std::uint32_t bit) {
  std::set<int> kinds;
  for (int kind = 0; kind < engine::kExchangeKinds; ++kind) {
    // A mask of several bits matches when one of them is set, so an empty result for 0x1800 means
    // that no kind holds 0x0800 or 0x1000.
    if (p.offenseFlags[static_cast<std::size_t>(kind)] & bit) kinds.insert(kind);
  }
  return kinds;
}

// One row of the table: rate changes a default Ratings, and expect judges the profile made from
// it. Ratings that rate leaves alone keep their defaults, so a row shows the effect of the ones it
// names.
struct TokenCase {
  const char* what;
  std::function<void(Ratings&)> rate;
  std::function<void(const BoxerProfile&)> expect;
};

TEST(RatingsModel, EachRatingGivesItsTokens) {
  const TokenCase cases[] = {
      {"scoring 0 is class B", [](Ratings& r) { r.scoring = 0; },
       [](const BoxerProfile& p) { EXPECT_EQ(p.classCode, 'B'); }},
      {"scoring 6 is class O", [](Ratings& r) { r.scoring = 6; },
       [](const BoxerProfile& p) { EXPECT_EQ(p.classCode, 'O'); }},
      {"scoring 9 is class V", [](Ratings& r) { r.scoring = 9; },
       [](const BoxerProfile& p) { EXPECT_EQ(p.classCode, 'V'); }},
      {"a clean boxer draws foul class A", [](Ratings& r) { r.dirtiness = 3; },
       [](const BoxerProfile& p) {
         EXPECT_EQ(p.foulClass, 'A');
         EXPECT_EQ(KindsWith(p, 0x00200000).size(), 2u);
       }},
      {"dirtiness 4 butts: class B", [](Ratings& r) { r.dirtiness = 4; },
       [](const BoxerProfile& p) { EXPECT_EQ(p.foulClass, 'B'); }},
      {"dirtiness 7 uses elbows: class C, rabbit punches", [](Ratings& r) { r.dirtiness = 7; },
       [](const BoxerProfile& p) {
         EXPECT_EQ(p.foulClass, 'C');
         // The exact set is compared, so the bit must be on kind 3 and on no other.
         EXPECT_EQ(KindsWith(p, 0x4000), (std::set<int>{3}));
       }},
      {"dirtiness 0 never fouls", [](Ratings& r) { r.dirtiness = 0; },
       [](const BoxerProfile& p) { EXPECT_TRUE(KindsWith(p, 0x00200000).empty()); }},
      {"a ring general leads and shifts the scoring his way",
       [](Ratings& r) { r.ringGeneralship = 9; },
       [](const BoxerProfile& p) {
         EXPECT_EQ(p.ringOrder, 'J');
         // Both shift tokens move together: '4' for the ring general, and '6' for the novice in
         // the next case.
         EXPECT_EQ(p.shiftSelf, '4');
         EXPECT_EQ(p.shiftGiven, '4');
       }},
      {"a novice follows and gives scoring away", [](Ratings& r) { r.ringGeneralship = 0; },
       [](const BoxerProfile& p) {
         EXPECT_EQ(p.ringOrder, 'A');
         EXPECT_EQ(p.shiftSelf, '6');
         EXPECT_EQ(p.shiftGiven, '6');
       }},
      {"stoppage resistance 5 is rating 5, no alternate",
       [](Ratings& r) { r.stoppageResistance = 5; },
       [](const BoxerProfile& p) {
         EXPECT_EQ(p.tkoRating, 5);
         EXPECT_EQ(p.altTkoRating, 0);
       }},
      {"stoppage resistance 10 with bad nights 3",
       [](Ratings& r) {
         r.stoppageResistance = 10;
         r.badNights = 3;
       },
       [](const BoxerProfile& p) {
         EXPECT_EQ(p.tkoRating, 40);
         // The alternate rating appears only once there are bad nights; the case before this one
         // has none and expects 0.
         EXPECT_EQ(p.altTkoRating, 31);
       }},
      {"activity blends hand speed with the round's work rate",
       [](Ratings& r) {
         r.handSpeed = 6;
         r.workRate = {9, 9, 3, 0, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10};
       },
       [](const BoxerProfile& p) {
         // The expected values agree with (hand speed + 2 * work rate) / 3, cut to a whole number:
         // (6 + 18) / 3 = 8, (6 + 6) / 3 = 4, (6 + 0) / 3 = 2, and (6 + 20) / 3 = 8 for the last
         // round.
         EXPECT_EQ(p.activity[0], 8);
         EXPECT_EQ(p.activity[2], 4);
         EXPECT_EQ(p.activity[3], 2);
         EXPECT_EQ(p.activity[14], 8);
       }},
      {"a glass jaw falls to every fresh knockout or knockdown punch",
       [](Ratings& r) { r.chin = 0; },
       [](const BoxerProfile& p) { EXPECT_EQ(p.defInstructions & 0x0180, 0x0180); }},
      {"cut resistance 0 cuts at every attempt", [](Ratings& r) { r.cutResistance = 0; },
       [](const BoxerProfile& p) { EXPECT_EQ(p.defInstructions, 0x0040); }},
      {"durability 0 takes every rabbit punch", [](Ratings& r) { r.durability = 0; },
       [](const BoxerProfile& p) { EXPECT_EQ(p.defInstructions, 0x0200); }},
      {"no weakness, no defensive instruction", [](Ratings&) {},
       [](const BoxerProfile& p) {
         // Default ratings give no instruction at all, which is why the cases above can expect a
         // single bit and nothing else.
         EXPECT_EQ(p.defInstructions, 0);
         EXPECT_EQ(p.offInstructions, 0);
       }},
      {"injuries in turn", [](Ratings& r) { r.injuries = "PNX"; },
       [](const BoxerProfile& p) { EXPECT_EQ(p.injuryOrder.view(), "PNX"); }},
      {"power 0 has no knockdown or knockout punch", [](Ratings& r) { r.power = 0; },
       [](const BoxerProfile& p) {
         EXPECT_TRUE(KindsWith(p, 0x1800).empty());
         // 0x03C0 covers the four bits from 0x0040 to 0x0200, so one leftover knockout bit on one
         // kind would fail this.
         EXPECT_TRUE(KindsWith(p, 0x03C0).empty());
       }},
      {"power 5 spreads knockdowns over the rarest kinds", [](Ratings& r) { r.power = 5; },
       [](const BoxerProfile& p) {
         EXPECT_EQ(KindsWith(p, 0x0800), (std::set<int>{3, 4, 13}));
         EXPECT_EQ(KindsWith(p, 0x1000), (std::set<int>{3, 4, 13}));
         EXPECT_TRUE(KindsWith(p, 0x0400).empty());
         EXPECT_EQ(KindsWith(p, 0x0080), (std::set<int>{3, 4}));
         EXPECT_TRUE(KindsWith(p, 0x0040).empty());
       }},
      {"power 10 reaches the lead punches and knocks out fresh men",
       [](Ratings& r) { r.power = 10; },
       [](const BoxerProfile& p) {
         EXPECT_EQ(KindsWith(p, 0x0800), (std::set<int>{3, 4, 13, 16, 17, 18}));
         EXPECT_EQ(KindsWith(p, 0x0040), (std::set<int>{3, 4, 13, 18}));
         // 0x0300 is two bits, and a kind is listed when it holds either of them.
         EXPECT_EQ(KindsWith(p, 0x0300), (std::set<int>{3, 4, 13, 18}));
       }},
      {"an average chin and defence", [](Ratings&) {},
       [](const BoxerProfile& p) {
         // These counts for default ratings are the middle of a scale; the next two cases move
         // chin and defence to both ends. For 0x0800 the patterns open go from 12 to 3 to 0.
         EXPECT_EQ(PatternsOpenTo(p, 0x0800), 3);
         EXPECT_EQ(PatternsOpenTo(p, 0x1000), 4);
         EXPECT_EQ(PatternsOpenTo(p, 0x0080), 2);
         EXPECT_EQ(PatternsOpenTo(p, 0x0100), 2);
         EXPECT_EQ(PatternsOpenTo(p, 0x00800000), 11);
       }},
      {"no chin and no defence",
       [](Ratings& r) {
         r.chin = 0;
         r.defence = 0;
       },
       [](const BoxerProfile& p) {
         EXPECT_EQ(PatternsOpenTo(p, 0x0800), 12);
         EXPECT_EQ(PatternsOpenTo(p, 0x1000), 18);
         EXPECT_EQ(PatternsOpenTo(p, 0x0080), 9);
         EXPECT_EQ(PatternsOpenTo(p, 0x00800000), 17);
       }},
      {"an iron chin behind a perfect guard",
       [](Ratings& r) {
         r.chin = 10;
         r.defence = 10;
       },
       [](const BoxerProfile& p) {
         EXPECT_EQ(PatternsOpenTo(p, 0x0800), 0);
         EXPECT_EQ(PatternsOpenTo(p, 0x00C0), 0);
         EXPECT_EQ(PatternsOpenTo(p, 0x0100), 0);
         // Even a perfect guard leaves patterns open to this bit: 17 with no defence, 11 by
         // default and 6 here.
         EXPECT_EQ(PatternsOpenTo(p, 0x00800000), 6);
       }},
      {"cut resistance and durability open the guards to cuts and injuries",
       [](Ratings& r) {
         r.cutResistance = 2;
         r.durability = 1;
       },
       [](const BoxerProfile& p) {
         EXPECT_EQ(PatternsOpenTo(p, 0x0010), 2);
         EXPECT_EQ(PatternsOpenTo(p, 0x2000), 8);
       }},
  };
  for (const TokenCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Built anew for each case, so no rating carries over from the row before.
    Ratings ratings;
    c.rate(ratings);
    // A row that strays outside the allowed ranges ends the test here, before its profile is
    // judged.
    ASSERT_EQ(RatingOutOfRange(ratings), "");
    c.expect(ProfileFromRatings(ratings));
  }
}

TEST(RatingsModel, NoGuardOpensBothAFirstAndAFurtherKnockdown) {
  for (int chin = 0; chin <= kRatingMax; ++chin) {
    for (int defence = 0; defence <= kRatingMax; ++defence) {
      Ratings r;
      r.chin = chin;
      r.defence = defence;
      BoxerProfile p = ProfileFromRatings(r);
      for (std::uint32_t flags : p.defenseFlags) {
        // Either bit alone passes: 0x0800 & 0x1800 is 0x0800, which differs from 0x1800. Only a
        // guard holding both fails. Each pair of chin and defence is tried, since the two ratings
        // together decide the defense sets.
        EXPECT_NE(flags & 0x1800, 0x1800u) << "chin " << chin << " defence " << defence;
      }
    }
  }
}

TEST(RatingsModel, OpennessFallsWithChinAndDefence) {
  for (int defence = 0; defence <= kRatingMax; ++defence) {
    // Starts above the 54 patterns there are, so chin 0 passes, and starts again for each defence
    // because the comparison runs along chin. Equal neighbours are allowed: a step in chin need
    // not close a pattern.
    int previous = 99;
    for (int chin = 0; chin <= kRatingMax; ++chin) {
      Ratings r;
      r.chin = chin;
      r.defence = defence;
      int open = PatternsOpenTo(ProfileFromRatings(r), 0x0800);
      EXPECT_LE(open, previous) << "chin " << chin << " defence " << defence;
      previous = open;
    }
  }
}

TEST(RatingsModel, OverallRatingSpansTheScale) {
  Ratings best;
  best.power = best.chin = best.defence = best.handSpeed = best.cutResistance = best.durability =
      best.ringGeneralship = best.stoppageResistance = kRatingMax;
  best.scoring = kScoringMax;
  best.workRate.fill(kRatingMax);
  // Dirtiness, bad nights and injuries keep their defaults in both extremes, and the ends of the
  // scale, 100 and 0, must still be reached exactly.
  EXPECT_EQ(OverallRating(best), 100);
  Ratings worst = best;
  worst.power = worst.chin = worst.defence = worst.handSpeed = worst.cutResistance =
      worst.durability = worst.ringGeneralship = worst.stoppageResistance = worst.scoring = 0;
  worst.workRate.fill(0);
  EXPECT_EQ(OverallRating(worst), 0);
  Ratings harder;
  harder.power = 8;
  EXPECT_GT(OverallRating(harder), OverallRating(Ratings{}));
  // The profile carries the overall rating in this token, so a change to the rating formula also
  // changes the records built from it.
  EXPECT_EQ(ProfileFromRatings(harder).spareNumber1, OverallRating(harder));
}

TEST(RatingsModel, OutOfRangeRatingsAreNamed) {
  Ratings r;
  r.scoring = 10;
  EXPECT_EQ(RatingOutOfRange(r), "scoring");
  // Starts again from good ratings, so the fault put in before cannot be the one that is reported.
  r = Ratings{};
  r.workRate[7] = -1;
  // The answer is the field's name as the roster source spells it, not the member's name.
  EXPECT_EQ(RatingOutOfRange(r), "work_rate");
  r = Ratings{};
  // Seven letters are refused; the longest order used below has six.
  r.injuries = "PPPPPPP";
  EXPECT_EQ(RatingOutOfRange(r), "injuries");
}

TEST(RatingsModel, ProfileTextReadsBackTokenForToken) {
  Ratings extreme;
  extreme.power = extreme.dirtiness = extreme.handSpeed = kRatingMax;
  extreme.chin = extreme.defence = extreme.cutResistance = extreme.durability = 0;
  extreme.stoppageResistance = kRatingMax;
  extreme.badNights = kRatingMax;
  extreme.injuries = "PPNMXE";
  // The defaults leave the instructions and the alternate rating at zero, while the extreme boxer
  // fills the flag sets, the injuries and the alternate, so both short and long texts are read
  // back.
  for (const Ratings& r : {Ratings{}, extreme}) {
    BoxerProfile written = ProfileFromRatings(r);
    // The history stem does not come from the ratings, so it is put in by hand; characters and
    // length must be set together, as view() reads both.
    written.historyStem.chars[0] = 'S';
    written.historyStem.length = 1;
    std::string text = FormatProfileText(written);
    ASSERT_LE(text.size(), engine::kProfileTextLength);
    BoxerProfile read;
    // Reading stops the test unless every token was found, since the comparisons below would
    // otherwise look at fields that were not filled.
    ASSERT_EQ(engine::ReadProfileText(text, read), engine::kProfileTokenCount) << text;
    EXPECT_EQ(read.historyStem.view(), "S");
    EXPECT_EQ(read.classCode, written.classCode);
    EXPECT_EQ(read.foulClass, written.foulClass);
    EXPECT_EQ(read.ringOrder, written.ringOrder);
    EXPECT_EQ(read.tkoRating, written.tkoRating);
    EXPECT_EQ(read.altTkoRating, written.altTkoRating);
    EXPECT_EQ(read.activity, written.activity);
    EXPECT_EQ(read.spareNumber1, written.spareNumber1);
    EXPECT_EQ(read.shiftSelf, written.shiftSelf);
    EXPECT_EQ(read.shiftGiven, written.shiftGiven);
    EXPECT_EQ(read.injuryOrder.view(), written.injuryOrder.view());
    EXPECT_EQ(read.offInstructions, written.offInstructions);
    EXPECT_EQ(read.defInstructions, written.defInstructions);
    EXPECT_EQ(read.offenseFlags, written.offenseFlags);
    EXPECT_EQ(read.defenseFlags, written.defenseFlags);
    // Formatting what was read must give the same text, which also covers tokens that are not
    // compared one by one above.
    EXPECT_EQ(FormatProfileText(read), text);
  }
}

}  // namespace
}  // namespace ringwald::roster
