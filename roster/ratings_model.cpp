// SPDX-License-Identifier: GPL-3.0-or-later
#include "roster/ratings_model.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace ringwald::roster {
namespace {

using engine::BoxerProfile;

// Offense flag bits: what the attacker's set for an exchange kind can do.
constexpr std::uint32_t kOffCut = 0x0010;
constexpr std::uint32_t kOffKoFresh = 0x0040;         // knockout while he has scored no knockdown
constexpr std::uint32_t kOffKo = 0x0080;              // knockout with none or one knockdown scored
constexpr std::uint32_t kOffKoAfter1 = 0x0100;        // knockout once he has scored a knockdown
constexpr std::uint32_t kOffKoAfter2 = 0x0200;        // knockout after two knockdowns
constexpr std::uint32_t kOffKnockdownFresh = 0x0800;  // knockdown while none is scored
constexpr std::uint32_t kOffKnockdownAfter = 0x1000;  // knockdown after a knockdown
constexpr std::uint32_t kOffInjury = 0x2000;          // an injury where the defender is open to it
constexpr std::uint32_t kOffRabbit = 0x4000;  // an injury the defender's guard cannot refuse
constexpr std::uint32_t kOffFoul = 0x00200000;
constexpr std::uint32_t kOffPower = 0x00800000;

// Defense flag bits: what the defender's guard of an exchange kind leaves open.
constexpr std::uint32_t kDefCut = 0x0010;
constexpr std::uint32_t kDefKo = 0x0080;              // open to a knockout
constexpr std::uint32_t kDefKoAfter1 = 0x0100;        // open to a knockout after one knockdown
constexpr std::uint32_t kDefKnockdown = 0x0800;       // open to a first knockdown
constexpr std::uint32_t kDefKnockdownAfter = 0x1000;  // open to another after one
constexpr std::uint32_t kDefInjury = 0x2000;
constexpr std::uint32_t kDefPower = 0x00800000;

// Defensive instruction bits: a weakness that no guard covers.
constexpr std::uint16_t kInstrCutsAtATouch = 0x0040;    // every cut attempt opens him
constexpr std::uint16_t kInstrKnockdownProne = 0x0080;  // every fresh knockdown punch drops him
constexpr std::uint16_t kInstrGlassJaw = 0x0100;        // every fresh knockout punch ends it
constexpr std::uint16_t kInstrInjuryProne = 0x0200;     // every unrefusable injury punch lands

constexpr int kFirstKind = engine::kFirstStoredKind;  // kinds 3 to 18 are stored
constexpr int kLastKind = 18;

// How often each kind is a defender's guard: the number of the 54 exchange patterns that guard
// with it (kind 3 never guards; kind 1, guarded by one pattern, is always empty).
constexpr std::array<int, kLastKind + 1> kGuardWeight = {0, 1, 0, 0, 1, 1, 2, 4, 5, 6,
                                                         7, 5, 6, 5, 4, 3, 2, 1, 1};
constexpr int kGuardPatterns = 54;

// Attack kinds, rarest first: the order in which an offensive skill spreads over a boxer's
// punches. Kind 3 attacks in 2 lead exchanges of 54 and kind 4 in 6; kinds 13 to 18 share the
// follow-up exchanges evenly, 14 and 16 lead most rounds, 15 is also the second exchange; kinds
// 5 to 12 never attack. Over a 12-round bout at activity 4 a boxer uses them about 0.4, 1.3, 4,
// 4.4, 5.3, 6.7, 8 and 9.8 times, so each step of a count adds a known share of chances.
using KindOrder = std::array<int, 8>;
constexpr KindOrder kRarestFirst = {3, 4, 13, 18, 17, 16, 15, 14};

// Guard kinds in the order an openness fills them (heaviest first, see SpreadDefense); the ties
// are ordered differently per weakness so that a boxer is not open to everything in one guard.
using GuardOrder = std::array<int, 15>;
constexpr GuardOrder kKnockdownGuards = {10, 9, 12, 8, 11, 13, 7, 14, 15, 6, 16, 4, 5, 17, 18};
constexpr GuardOrder kKoGuards = {10, 12, 9, 13, 8, 11, 14, 7, 15, 16, 6, 18, 17, 5, 4};
constexpr GuardOrder kPowerGuards = {10, 9, 12, 11, 13, 8, 7, 14, 15, 6, 16, 5, 4, 18, 17};
constexpr GuardOrder kInjuryGuards = {10, 12, 9, 8, 13, 11, 14, 7, 15, 16, 6, 17, 18, 4, 5};
constexpr GuardOrder kCutGuards = {10, 9, 12, 13, 11, 8, 7, 14, 15, 6, 16, 4, 17, 5, 18};

// --- The tables of the model, indexed by rating 0 to 10. ---

// How many attack kinds (of kRarestFirst) carry each offensive skill: knockdown punches and
// knockout punches by power; power punches by (2 power + hand speed) / 3; injuring body punches by
// power; cut attempts by (hand speed + dirtiness + 1) / 2; fouls and rabbit punches by dirtiness.
constexpr std::array<int, 11> kKnockdownCount = {0, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6};
constexpr std::array<int, 11> kKoCount = {0, 0, 1, 1, 2, 2, 2, 3, 3, 3, 4};
constexpr std::array<int, 11> kPowerCount = {0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5};
constexpr std::array<int, 11> kInjuryCount = {0, 1, 1, 2, 2, 3, 3, 3, 4, 4, 5};
constexpr std::array<int, 11> kCutCount = {0, 1, 1, 2, 2, 2, 3, 3, 4, 4, 5};
constexpr std::array<int, 11> kFoulCount = {0, 1, 2, 2, 3, 3, 4, 4, 5, 6, 7};
constexpr std::array<int, 11> kRabbitCount = {0, 0, 0, 0, 0, 0, 1, 1, 2, 2, 3};

// How many of the 54 guard patterns leave him open, before defence is applied: to a first
// knockdown, to a further one, to a knockout while fresh and to a knockout once down, all by
// chin; to injuries by durability; to cuts by cut resistance. Power punches find everyone; only
// defence keeps them out.
constexpr std::array<double, 11> kKnockdownOpen = {8, 6, 5, 4, 3.5, 3, 2.5, 2, 1.5, 1, 0.5};
constexpr std::array<double, 11> kKnockdownAfterOpen = {12, 10, 8, 6, 5, 4, 3.5, 3, 2.5, 2, 1};
constexpr std::array<double, 11> kKoOpen = {6, 4, 3, 2.5, 2, 1.5, 1, 1, 0.5, 0, 0};
constexpr std::array<double, 11> kKoAfterDownOpen = {6, 5, 4, 3, 2.5, 2, 1.5, 1, 0.5, 0, 0};
constexpr std::array<double, 11> kInjuryOpen = {10, 8, 7, 6, 5, 4, 3.5, 3, 2.5, 2, 1.5};
constexpr std::array<double, 11> kCutOpen = {2.5, 2, 1.5, 1, 0.8, 0.6, 0.4, 0.3, 0.2, 0, 0};
constexpr double kPowerOpen = 11;

// Stoppage rating by stoppage resistance. A power punch hurts (9 points instead of 5) once the
// puncher's points in the bout reach it, and half of it, but at least 15, is what a round's
// points, the knockdown points or the injury points must reach to stop him.
constexpr std::array<std::uint16_t, 11> kTkoRating = {0, 1, 2, 3, 4, 5, 6, 8, 16, 28, 40};

// Defence scales every openness: 1.5 times at 0, once at 5, half at 10.
double DefenceFactor(int defence) { return (15.0 - defence) / 10.0; }

int GuardUnits(double open, int defence) {
  int units = static_cast<int>(std::lround(open * DefenceFactor(defence)));
  return std::clamp(units, 0, kGuardPatterns - 1);
}

std::size_t At(int rating) { return static_cast<std::size_t>(std::clamp(rating, 0, kRatingMax)); }

std::uint16_t TkoRatingOf(int stoppageResistance) { return kTkoRating[At(stoppageResistance)]; }

void SpreadOffense(BoxerProfile& profile, int count, std::uint32_t bits) {
  for (int i = 0; i < count && i < static_cast<int>(kRarestFirst.size()); ++i) {
    profile.offenseFlags[static_cast<std::size_t>(kRarestFirst[static_cast<std::size_t>(i)])] |=
        bits;
  }
}

// Opens guards, heaviest first, until exactly `units` of the 54 patterns are covered. The
// weights are dense enough (each at most one more than the sum of the lighter ones) that taking
// every guard that still fits always lands on the target. Guards that already hold one of
// `avoid` are skipped, so that one guard never leaves a boxer open to both a first and a further
// knockdown in the same exchange (which would score two knockdowns at once).
void SpreadDefense(BoxerProfile& profile, const GuardOrder& order, int units, std::uint32_t bits,
                   std::uint32_t avoid = 0) {
  int left = units;
  std::array<int, 15> sorted = order;
  std::stable_sort(sorted.begin(), sorted.end(), [](int a, int b) {
    return kGuardWeight[static_cast<std::size_t>(a)] > kGuardWeight[static_cast<std::size_t>(b)];
  });
  for (int kind : sorted) {
    int weight = kGuardWeight[static_cast<std::size_t>(kind)];
    if (profile.defenseFlags[static_cast<std::size_t>(kind)] & avoid) continue;
    if (weight <= left) {
      profile.defenseFlags[static_cast<std::size_t>(kind)] |= bits;
      left -= weight;
    }
  }
}

constexpr std::array<InjuryName, 11> kInjuryNames = {{
    {'B', "back"},
    {'E', "black eye"},
    {'H', "forehead"},
    {'J', "jaw"},
    {'K', "cheek"},
    {'L', "left hand"},
    {'M', "mouth"},
    {'N', "nose"},
    {'P', "swelling eye"},
    {'R', "right hand"},
    {'S', "shoulder"},
}};

constexpr std::array<char, 10> kScoringLetters = {'B', 'E', 'H', 'K', 'L', 'N', 'O', 'R', 'U', 'V'};

// Ring generalship moves both boxers' scoring classes at the start of a bout: a general lifts
// his own class and takes from his opponent's, a novice the other way round. The shift
// characters are '5' plus or minus the step; two equal boxers cancel out.
int GeneralshipStep(int generalship) { return (generalship - 5) / 3; }

void AppendWord(std::string& text, std::string_view word) {
  if (!text.empty()) text += ' ';
  text += word.empty() ? std::string_view("-") : word;
}

void AppendChar(std::string& text, char c) {
  AppendWord(text, std::string(1, (c == '\0' || c == ' ') ? '-' : c));
}

void AppendNumber(std::string& text, long long value) { AppendWord(text, std::to_string(value)); }

}  // namespace

const std::array<InjuryName, 11>& InjuryNames() { return kInjuryNames; }

std::optional<char> InjuryLetterOf(std::string_view name) {
  for (const InjuryName& entry : kInjuryNames) {
    if (entry.name == name) return entry.letter;
  }
  return std::nullopt;
}

std::string_view InjuryNameOf(char letter) {
  for (const InjuryName& entry : kInjuryNames) {
    if (entry.letter == letter) return entry.name;
  }
  return "unknown";
}

char ScoringLetter(int scoringClass) {
  return kScoringLetters[static_cast<std::size_t>(std::clamp(scoringClass, 0, kScoringMax))];
}

std::string RatingOutOfRange(const Ratings& r) {
  struct Field {
    const char* name;
    int value;
    int max;
  };
  const Field fields[] = {
      {"power", r.power, kRatingMax},
      {"chin", r.chin, kRatingMax},
      {"defence", r.defence, kRatingMax},
      {"hand_speed", r.handSpeed, kRatingMax},
      {"cut_resistance", r.cutResistance, kRatingMax},
      {"durability", r.durability, kRatingMax},
      {"ring_generalship", r.ringGeneralship, kRatingMax},
      {"dirtiness", r.dirtiness, kRatingMax},
      {"scoring", r.scoring, kScoringMax},
      {"stoppage_resistance", r.stoppageResistance, kRatingMax},
      {"bad_nights", r.badNights, kRatingMax},
  };
  for (const Field& field : fields) {
    if (field.value < 0 || field.value > field.max) return field.name;
  }
  for (int value : r.workRate) {
    if (value < 0 || value > kRatingMax) return "work_rate";
  }
  if (r.injuries.empty() || r.injuries.size() > kInjuryOrderMax) return "injuries";
  return {};
}

BoxerProfile ProfileFromRatings(const Ratings& r) {
  BoxerProfile profile;
  // The fields the engine does not read hold plain fill, so that the text reads back the same.
  profile.spareChar1 = profile.spareChar2 = profile.spareChar3 = '-';
  profile.spareWord.chars[0] = '-';
  profile.spareWord.length = 1;

  profile.classCode = static_cast<std::uint16_t>(ScoringLetter(r.scoring));
  profile.foulClass = r.dirtiness <= 3 ? 'A' : (r.dirtiness <= 6 ? 'B' : 'C');
  profile.ringOrder = static_cast<std::int8_t>('A' + std::clamp(r.ringGeneralship, 0, kRatingMax));

  profile.tkoRating = TkoRatingOf(r.stoppageResistance);
  if (r.badNights > 0) {
    int bad = profile.tkoRating - 3 * r.badNights;
    profile.altTkoRating = static_cast<std::uint16_t>(std::max(bad, 1));
  }

  // Activity: the follow-up exchanges of his turn are activity / 2. Hand speed sets how busy
  // he can be, work rate how busy he is in that round.
  for (std::size_t round = 0; round < profile.activity.size(); ++round) {
    int busy = (r.handSpeed + 2 * r.workRate[round]) / 3;
    profile.activity[round] = static_cast<std::int16_t>(std::clamp(busy, 0, kRatingMax));
  }

  int step = GeneralshipStep(r.ringGeneralship);
  profile.shiftSelf = static_cast<char>('5' - step);
  profile.shiftGiven = static_cast<char>('5' - step);

  std::size_t injuries = std::min(r.injuries.size(), kInjuryOrderMax);
  std::copy_n(r.injuries.begin(), injuries, profile.injuryOrder.chars.begin());
  profile.injuryOrder.length = static_cast<std::uint8_t>(injuries);

  // Offense.
  // A knockdown punch drops a fresh man through his first-knockdown guards (0x0800), a man
  // already down once through his further-knockdown guards (0x1000); the two guard sets are
  // disjoint, so one exchange never scores two knockdowns.
  SpreadOffense(profile, kKnockdownCount[At(r.power)], kOffKnockdownFresh | kOffKnockdownAfter);
  SpreadOffense(profile, kKoCount[At(r.power)], kOffKo | kOffKoAfter1 | kOffKoAfter2);
  if (r.power >= 7) SpreadOffense(profile, kKoCount[At(r.power)], kOffKoFresh);
  SpreadOffense(profile, kPowerCount[At((2 * r.power + r.handSpeed) / 3)], kOffPower);
  SpreadOffense(profile, kInjuryCount[At(r.power)], kOffInjury);
  SpreadOffense(profile, kCutCount[At((r.handSpeed + r.dirtiness + 1) / 2)], kOffCut);
  SpreadOffense(profile, kFoulCount[At(r.dirtiness)], kOffFoul);
  SpreadOffense(profile, kRabbitCount[At(r.dirtiness)], kOffRabbit);

  // Defense.
  SpreadDefense(profile, kKnockdownGuards, GuardUnits(kKnockdownOpen[At(r.chin)], r.defence),
                kDefKnockdown);
  SpreadDefense(profile, kKnockdownGuards, GuardUnits(kKnockdownAfterOpen[At(r.chin)], r.defence),
                kDefKnockdownAfter, kDefKnockdown);
  SpreadDefense(profile, kKoGuards, GuardUnits(kKoOpen[At(r.chin)], r.defence), kDefKo);
  SpreadDefense(profile, kKoGuards, GuardUnits(kKoAfterDownOpen[At(r.chin)], r.defence),
                kDefKoAfter1);
  SpreadDefense(profile, kPowerGuards, GuardUnits(kPowerOpen, r.defence), kDefPower);
  SpreadDefense(profile, kInjuryGuards, GuardUnits(kInjuryOpen[At(r.durability)], r.defence),
                kDefInjury);
  SpreadDefense(profile, kCutGuards, GuardUnits(kCutOpen[At(r.cutResistance)], r.defence), kDefCut);

  if (r.cutResistance == 0) profile.defInstructions |= kInstrCutsAtATouch;
  if (r.chin == 0) profile.defInstructions |= kInstrGlassJaw | kInstrKnockdownProne;
  if (r.durability == 0) profile.defInstructions |= kInstrInjuryProne;

  profile.spareNumber1 = static_cast<std::int16_t>(OverallRating(r));
  return profile;
}

int OverallRating(const Ratings& r) {
  return std::clamp(static_cast<int>(std::lround(OverallBlend(r))), 0, 100);
}

double OverallBlend(const Ratings& r) {
  double work = 0;
  for (int value : r.workRate) work += value;
  work /= static_cast<double>(r.workRate.size());
  // Weights sum to 10, so ten ratings of 10 make 100.
  double blend = 2.0 * r.power + 1.6 * r.chin + 1.4 * r.defence + 0.8 * r.handSpeed + 0.8 * work +
                 0.3 * r.cutResistance + 0.3 * r.durability + 0.6 * r.ringGeneralship +
                 1.0 * (r.scoring * 10.0 / kScoringMax) + 1.2 * r.stoppageResistance;
  return blend;
}

std::string FormatProfileText(const BoxerProfile& p) {
  std::string text;
  AppendWord(text, p.historyStem.view());
  AppendNumber(text, p.classCode);
  AppendChar(text, p.foulClass);
  AppendChar(text, p.spareChar1);
  AppendChar(text, p.spareChar2);
  AppendWord(text, p.spareWord.view());
  AppendNumber(text, p.spareNumber1);
  AppendChar(text, static_cast<char>(p.ringOrder));
  AppendNumber(text, p.spareNumber2);
  AppendChar(text, p.spareChar3);
  AppendNumber(text, p.tkoRating);
  AppendNumber(text, p.altTkoRating);
  for (auto v : p.activity) AppendNumber(text, v);
  for (auto v : p.spareRoundsA) AppendNumber(text, v);
  for (auto v : p.spareRoundsB) AppendNumber(text, v);
  AppendNumber(text, p.spareNumber3);  // token 58 is overwritten by 59: both carry the value
  AppendNumber(text, p.spareNumber3);
  AppendNumber(text, p.spareNumber4);
  AppendNumber(text, p.spareNumber4);
  AppendNumber(text, p.spareNumber5);
  AppendNumber(text, p.spareNumber6);
  AppendNumber(text, p.spareNumber7);
  AppendChar(text, p.shiftSelf);
  AppendChar(text, p.shiftGiven);
  AppendWord(text, p.injuryOrder.view());
  AppendNumber(text, p.offInstructions);
  AppendNumber(text, p.defInstructions);
  char hex[16];
  for (int kind = kFirstKind; kind <= kLastKind; ++kind) {
    std::snprintf(hex, sizeof hex, "0x%X", p.offenseFlags[static_cast<std::size_t>(kind)]);
    AppendWord(text, hex);
  }
  for (int kind = kFirstKind; kind <= kLastKind; ++kind) {
    std::snprintf(hex, sizeof hex, "0x%X", p.defenseFlags[static_cast<std::size_t>(kind)]);
    AppendWord(text, hex);
  }
  return text;
}

}  // namespace ringwald::roster
