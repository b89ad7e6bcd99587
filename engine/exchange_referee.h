// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Resolves one exchange: the bits that the attacker's offense set f and the defender's defense
// set g share, the knockdowns the attacker has scored and the instructions decide on knockout,
// knockdowns, injuries, a cut, a foul and a power punch, tested in that order. Only a knockout
// ends the exchange early; other stoppages let the later steps run.

#include <cstdint>

#include "engine/boxer.h"

namespace ringwald::engine {

class Bout;

// Offense and defense flag bits.
inline constexpr std::uint32_t kFlagCut = 0x0010;
inline constexpr std::uint32_t kFlagKnockoutFresh = 0x0040;
inline constexpr std::uint32_t kFlagKnockout = 0x0080;
inline constexpr std::uint32_t kFlagKnockoutAfterOne = 0x0100;
inline constexpr std::uint32_t kFlagKnockoutAfterTwo = 0x0200;
inline constexpr std::uint32_t kFlagKnockdown = 0x0400;
inline constexpr std::uint32_t kFlagKnockdownFresh = 0x0800;
inline constexpr std::uint32_t kFlagKnockdownAfterOne = 0x1000;
inline constexpr std::uint32_t kFlagInjury = 0x2000;
inline constexpr std::uint32_t kFlagInjuryByInstruction = 0x4000;
inline constexpr std::uint32_t kFlagFoul = 0x00200000;
inline constexpr std::uint32_t kFlagPowerPunch = 0x00800000;
// An offense set leads to an exchange only with one of these bits.
inline constexpr std::uint32_t kExchangeMask = 0x3FF0 | kFlagPowerPunch;

inline constexpr std::uint32_t kOpenToKnockout = 0x00C0;
inline constexpr std::uint32_t kOpenToKnockoutAfterOne = 0x0180;
inline constexpr std::uint32_t kOpenToKnockdown = 0x0C00;
inline constexpr std::uint32_t kOpenToKnockdownAfterOne = 0x1400;

// Instruction bits of the marker tests: the same-round, round-before and any-round forms.
struct MarkerBits {
  std::uint16_t sameRound;
  std::uint16_t roundBefore;
  std::uint16_t anyRound;
};
inline constexpr MarkerBits kKnockoutMarkers = {0x0001, 0x0002, 0x0004};
inline constexpr MarkerBits kKnockdownMarkers = {0x0008, 0x0010, 0x0020};

// Rounds and markers compare as 16-bit values.
inline bool MarkerTest(std::uint16_t instructions, std::uint16_t mark, std::uint16_t round,
                       MarkerBits bits) {
  const auto roundBefore = static_cast<std::uint16_t>(round - 1);
  return (mark == round && (instructions & bits.sameRound)) ||
         (mark == roundBefore && (instructions & bits.roundBefore)) ||
         (mark != 0 && (instructions & bits.anyRound));
}

// The instruction tests: the attacker's offInstructions, the defender's defInstructions, the
// attacker's round markers and the current round. They change nothing.
inline bool OffenseTest(const Boxer& attacker, std::uint32_t test, std::uint16_t round) {
  const std::uint16_t bits = attacker.profile.offInstructions;
  switch (test) {
    case kFlagKnockoutAfterOne:
      return MarkerTest(bits, attacker.roundMarkOff, round, kKnockoutMarkers);
    case kFlagKnockdownAfterOne:
      return MarkerTest(bits, attacker.roundMarkOff, round, kKnockdownMarkers);
    default:
      return false;
  }
}

inline bool DefenseTest(const Boxer& attacker, const Boxer& defender, std::uint32_t test,
                        std::uint16_t round) {
  const std::uint16_t bits = defender.profile.defInstructions;
  switch (test) {
    case kFlagCut:
      return (bits & 0x0040) != 0;
    case kFlagKnockoutFresh:
      return (bits & 0x0100) != 0;
    case kFlagKnockoutAfterOne:
      return MarkerTest(bits, attacker.roundMarkDef, round, kKnockoutMarkers);
    case kFlagKnockdownFresh:
      return (bits & 0x0080) != 0;
    case kFlagKnockdownAfterOne:
      return MarkerTest(bits, attacker.roundMarkDef, round, kKnockdownMarkers);
    case kFlagInjuryByInstruction:
      return (bits & 0x0200) != 0;
    default:
      return false;
  }
}

// What an injury or a cut is worth to the attacker.
inline constexpr std::uint16_t kInjuryAward = 2;

// The count a knockdown draw a (1 to 80) gives: 1 to 9.
int KnockdownCountOf(int a);

class ExchangeReferee {
 public:
  explicit ExchangeReferee(Bout& bout) : m_bout(bout) {}

  void resolveExchange(Boxer& a, std::uint32_t f, std::uint32_t g) {
    // Without a bit that acts on its own or through an instruction, only the injury and power
    // punch bits shared with g can do anything; many exchanges end here.
    if ((f & kSelfActingBits) == 0 && (f & g & (kFlagInjury | kFlagPowerPunch)) == 0) return;
    resolveSteps(a, f, g);
  }
  // D goes down: two count draws, the shown one and the one that sets the points.
  void knockdown(Boxer& a, Boxer& d);
  // randomBelow(80) + 1 looked up in the count table.
  int knockdownCount();

 private:
  static constexpr std::uint32_t kSelfActingBits =
      kFlagCut | kFlagKnockoutFresh | kFlagKnockout | kFlagKnockoutAfterOne |
      kFlagKnockoutAfterTwo | kFlagKnockdown | kFlagKnockdownFresh | kFlagKnockdownAfterOne |
      kFlagInjuryByInstruction | kFlagFoul;

  void resolveSteps(Boxer& a, std::uint32_t f, std::uint32_t g);
  [[gnu::cold]] void knockout(Boxer& a, Boxer& d);
  // The knockout tests and the knockdown tests; a guard drawn anew replaces g for the rest.
  [[gnu::noinline]] bool resolveKnockouts(Boxer& a, Boxer& d, std::uint32_t f, std::uint32_t& g);
  [[gnu::noinline]] void resolveKnockdowns(Boxer& a, Boxer& d, std::uint32_t f, std::uint32_t& g);

  Bout& m_bout;
};

}  // namespace ringwald::engine
