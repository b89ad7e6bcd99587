// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Points: the round-end award from a boxer's current pattern, the narrated verdict of a round
// and the decision of a bout that went the distance.

#include <cstdint>

#include "engine/boxer.h"

namespace ringwald::engine {

class Bout;

// Round-verdict margins (single precision, compared with whole round points).
inline constexpr float kLittleOffense = 1.5f;
inline constexpr float kCloseRound = 1.5f;
inline constexpr float kWonRound = 5.0f;
inline constexpr float kDecisiveRound = 9.0f;

// The pattern's value for X's scoring class, awarded to X.
inline void GiveRoundEndAward(Boxer& x) {
  x.award(x.pattern->roundValue[x.scoringClass < kScoringClasses ? x.scoringClass : 0]);
}

// The verdict message of a round won by `margin` whole points (margin > 0).
int RoundWinMessage(std::uint16_t margin);

class Commentary;

// Writes the verdict of round `round` from the two boxers' round points (narration only).
void WriteRoundVerdict(Commentary& commentary, const Boxer& first, const Boxer& second,
                       std::uint16_t round);

// " Bout Result: ", then a draw on equal totals or a decision for the higher total.
void DecideOnPoints(Bout& bout);

}  // namespace ringwald::engine
