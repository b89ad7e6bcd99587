// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The ratings model: what a fan knows of a boxer (punching power, chin, defence, hand speed and
// work rate by round, cut resistance, durability, ring generalship, dirtiness, scoring style,
// stoppage resistance) turned into the profile tokens the bout engine reads. docs/roster.md
// explains every rule; the tables live in ratings_model.cpp.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/profile_text.h"

namespace ringwald::roster {

inline constexpr int kRatingMax = 10;  // most ratings run 0 to 10, 5 is a fair professional
inline constexpr int kScoringMax = 9;  // scoring style runs 0 to 9 (the ten scoring classes)
inline constexpr std::size_t kInjuryOrderMax = 6;

struct Ratings {
  int power = 5;      // knockdowns, knockouts, power punches, body damage
  int chin = 5;       // 0 glass jaw, 10 iron chin
  int defence = 5;    // how cleanly he is hit at all
  int handSpeed = 5;  // combinations, cut-opening sharpness, base activity
  std::array<int, engine::kActivityRounds> workRate{5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5};
  int cutResistance = 5;       // 0 cuts at a touch, 10 never cut
  int durability = 5;          // how his body stands up to injuries
  int ringGeneralship = 5;     // who leads the rounds, whose style the judges see
  int dirtiness = 2;           // 0 clean, 10 foul every round
  int scoring = 5;             // 0 plain work the judges miss, 9 eye-catching work
  int stoppageResistance = 5;  // how much it takes before referee or physician stop it
  int badNights = 0;           // 0 the same every night; more: one bout in six he is easier to stop
  std::string injuries = "NMP";  // injury letters in the order he suffers them
};

// An injury letter of the profile and the name a roster source gives it.
struct InjuryName {
  char letter;
  std::string_view name;
};
// back, black eye, forehead, jaw, cheek, left hand, mouth, nose, swelling eye, right hand and
// shoulder: the injuries the narration names. Any other letter is narrated as "*** Unknown
// injury ***", which a reader takes for a fault, so the ratings offer none; an expert's raw
// injury_order may still hold one.
const std::array<InjuryName, 11>& InjuryNames();
std::optional<char> InjuryLetterOf(std::string_view name);
std::string_view InjuryNameOf(char letter);

// The scoring-class letters B E H K L N O R U V for classes 0 to 9.
char ScoringLetter(int scoringClass);

// A rating field that lies outside its range, or empty when all are in range.
std::string RatingOutOfRange(const Ratings& ratings);

// The profile of a boxer with these ratings; historyStem is left empty for the caller, and the
// overall rating is kept in spareNumber1. The ratings must be in range.
engine::BoxerProfile ProfileFromRatings(const Ratings& ratings);

// One figure 0 to 100 that orders boxers by expected strength: a weighted blend of the ratings.
int OverallRating(const Ratings& ratings);
// The same blend before it is rounded to a whole rating.
double OverallBlend(const Ratings& ratings);

// The 101 tokens of a profile as the boxer file stores them, blank separated; spare fields are
// written as they stand ("-" for an empty spare word or a NUL spare character).
std::string FormatProfileText(const engine::BoxerProfile& profile);

}  // namespace ringwald::roster
