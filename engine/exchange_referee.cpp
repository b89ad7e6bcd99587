// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/exchange_referee.h"

#include <array>

#include "engine/bout.h"
#include "engine/messages.h"

namespace ringwald::engine {
namespace {

// Upper bound of the draw (1 to 80) for each count 1 to 9.
constexpr std::array<int, 9> kCountLimits = {5, 10, 20, 30, 40, 50, 60, 70, 80};

constexpr int kCountDraw = 80;
constexpr int kLongCount = 5;  // a second count of 5 or more scores 5 points, else 4

constexpr std::uint32_t kKnockoutBits =
    kFlagKnockout | kFlagKnockoutFresh | kFlagKnockoutAfterOne | kFlagKnockoutAfterTwo;
constexpr std::uint32_t kKnockdownBits =
    kFlagKnockdown | kFlagKnockdownFresh | kFlagKnockdownAfterOne;
constexpr std::uint32_t kWoundBits = kFlagInjury | kFlagInjuryByInstruction | kFlagCut;

}  // namespace

int KnockdownCountOf(int a) {
  for (std::size_t i = 0; i < kCountLimits.size(); ++i) {
    if (a <= kCountLimits[i]) return static_cast<int>(i) + 1;
  }
  return static_cast<int>(kCountLimits.size());
}

// The count of each draw 1 to 80 (at index draw - 1), looked up instead of searched for.
constexpr std::array<std::uint8_t, kCountDraw> kCountOfDraw = [] {
  std::array<std::uint8_t, kCountDraw> counts{};
  std::size_t count = 0;
  for (int a = 1; a <= kCountDraw; ++a) {
    while (a > kCountLimits[count]) ++count;
    counts[static_cast<std::size_t>(a - 1)] = static_cast<std::uint8_t>(count + 1);
  }
  return counts;
}();

int ExchangeReferee::knockdownCount() {
  return kCountOfDraw[static_cast<std::size_t>(m_bout.random().randomBelow(kCountDraw))];
}

void ExchangeReferee::knockout(Boxer& a, Boxer& d) {
  m_bout.commentary().sayTwoNames(msg::kKnocksOut, a, d);
  m_bout.setResult(&a, records::BoutResult::Ko);
}

void ExchangeReferee::knockdown(Boxer& a, Boxer& d) {
  Commentary& commentary = m_bout.commentary();
  commentary.sayTwoNames(msg::kKnocksDown, a, d);
  // The count the crowd hears and the count that scores are two separate draws.
  commentary.sayNameNumber(msg::kGetsUpAtCount, d, knockdownCount());
  const std::uint16_t points = knockdownCount() >= kLongCount ? 5 : 4;
  a.awardWhole(points);
  d.addKnockdownPoints(points);
  a.knockdownsScored = static_cast<std::uint16_t>(a.knockdownsScored + 1);
}

bool ExchangeReferee::resolveKnockouts(Boxer& a, Boxer& d, std::uint32_t f, std::uint32_t& g) {
  const std::uint16_t round = m_bout.currentRound();
  // No knockdown can happen among the knockout steps, so one reading of the count serves them all.
  const std::uint16_t kd = a.knockdownsScored;
  if ((f & kFlagKnockout) &&
      ((kd == 0 && (g & kOpenToKnockout)) || (kd == 1 && (g & kOpenToKnockoutAfterOne)))) {
    return true;
  }
  if ((f & kFlagKnockoutFresh) && kd == 0 &&
      ((g & kOpenToKnockout) || DefenseTest(a, d, kFlagKnockoutFresh, round))) {
    return true;
  }
  if ((f & kFlagKnockoutAfterOne) && kd >= 1) {
    if ((g & kOpenToKnockout) || DefenseTest(a, d, kFlagKnockoutAfterOne, round)) return true;
    if (OffenseTest(a, kFlagKnockoutAfterOne, round)) {
      // He looks for the opening: the defender's guard is drawn again and kept for the rest.
      m_bout.patternSource().drawPattern(d);
      g = d.defenseFlagsOf(d.pattern->guardKind);
      if (g & kOpenToKnockout) return true;
    }
  }
  return (f & kFlagKnockoutAfterTwo) && kd >= 2 && (g & kOpenToKnockout);
}

void ExchangeReferee::resolveKnockdowns(Boxer& a, Boxer& d, std::uint32_t f, std::uint32_t& g) {
  const std::uint16_t round = m_bout.currentRound();
  if ((f & kFlagKnockdown) && ((a.knockdownsScored == 0 && (g & kOpenToKnockdown)) ||
                               (a.knockdownsScored == 1 && (g & kOpenToKnockdownAfterOne)))) {
    knockdown(a, d);
  }
  if ((f & kFlagKnockdownFresh) && a.knockdownsScored == 0 &&
      ((g & kOpenToKnockdown) || DefenseTest(a, d, kFlagKnockdownFresh, round))) {
    knockdown(a, d);
  }
  if ((f & kFlagKnockdownAfterOne) && a.knockdownsScored >= 1) {
    if ((g & kOpenToKnockdownAfterOne) || DefenseTest(a, d, kFlagKnockdownAfterOne, round)) {
      knockdown(a, d);
    } else if (OffenseTest(a, kFlagKnockdownAfterOne, round)) {
      m_bout.patternSource().drawPattern(d);
      g = d.defenseFlagsOf(d.pattern->guardKind);
      if (g & kOpenToKnockdownAfterOne) knockdown(a, d);
    }
  }
}

void ExchangeReferee::resolveSteps(Boxer& a, std::uint32_t f, std::uint32_t g) {
  Boxer& d = a.opponent();
  // Most offense sets hold few bits, so each group of steps is skipped at once when f has none
  // of its bits (a step whose bit f lacks does nothing). Only a knockout ends the exchange.
  if ((f & kKnockoutBits) && resolveKnockouts(a, d, f, g)) return knockout(a, d);
  if (f & kKnockdownBits) resolveKnockdowns(a, d, f, g);
  if (f & kWoundBits) {
    const std::uint16_t round = m_bout.currentRound();
    if ((f & g & kFlagInjury) != 0) {
      a.awardWhole(kInjuryAward);
      m_bout.injuryHandler().injure(a, d);
    }
    if ((f & kFlagInjuryByInstruction) &&
        ((g & kFlagInjury) || DefenseTest(a, d, kFlagInjuryByInstruction, round))) {
      a.awardWhole(kInjuryAward);
      m_bout.injuryHandler().injure(a, d);
    }
    if (((f & g & kFlagCut) != 0) || ((f & kFlagCut) && DefenseTest(a, d, kFlagCut, round))) {
      a.awardWhole(kInjuryAward);
      m_bout.cutHandler().cut(a, d);
    }
  }
  if (f & kFlagFoul) m_bout.foulHandler().foul(a);
  if ((f & g & kFlagPowerPunch) != 0) m_bout.powerPunchHandler().powerPunch(a, d);
}

}  // namespace ringwald::engine
