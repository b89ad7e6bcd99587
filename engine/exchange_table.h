// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which exchanges between two boxers can change anything. Most exchanges of a bout end without
// a step of the referee firing: the attacker's offense set for the kind he throws shares no open
// bit with the defender's guard, or his knockdown count rules the step out. For one ordered pair
// of profiles this is worked out once, for every offense kind x defense kind x knockdown count
// (0, 1, 2 or more) x first round or later, and a bout then tests one byte per exchange before
// it hands an exchange that can act to the referee.

#include <array>
#include <cstdint>

#include "engine/pattern_table.h"
#include "engine/profile_text.h"

namespace ringwald::engine {

// Index of an exchange into a table of one attacker: offense kind x defense kind.
inline constexpr int kKindPairs = kExchangeKinds * kExchangeKinds;
inline constexpr int kKnockdownCounts = 3;  // none, one, two or more

// The kinds of each pattern row as offsets into a kind x kind table.
struct PatternRowKinds {
  std::array<std::uint16_t, kPatternCount> lead{};    // offense kind x kExchangeKinds
  std::array<std::uint16_t, kPatternCount> follow{};  // offense kind x kExchangeKinds
  std::array<std::uint8_t, kPatternCount> guard{};    // defense kind
  std::array<bool, kPatternCount> second{};           // a second exchange
};

inline constexpr PatternRowKinds kPatternRowKinds = [] {
  PatternRowKinds rows;
  for (std::size_t i = 0; i < kPatternTable.size(); ++i) {
    const ExchangePattern& p = kPatternTable[i];
    rows.lead[i] = static_cast<std::uint16_t>(p.leadKind * kExchangeKinds);
    rows.follow[i] = static_cast<std::uint16_t>(p.followKind * kExchangeKinds);
    rows.guard[i] = static_cast<std::uint8_t>(p.guardKind);
    rows.second[i] = p.secondKind != 0;
  }
  return rows;
}();

// The offset of the second exchange's offense kind.
inline constexpr int kSecondExchangeOffset = kSecondExchangeKind * kExchangeKinds;

// The steps of an exchange that fire, as the table holds them. The knockout and knockdown
// steps can draw the defender's guard again and change the attacker's count, so an exchange
// with either goes through every step as the rules read; the others depend on nothing that
// changes within the exchange and are taken one by one.
inline constexpr std::uint8_t kStepInjury = 0x01;
inline constexpr std::uint8_t kStepInjuryByInstruction = 0x02;
inline constexpr std::uint8_t kStepCut = 0x04;
inline constexpr std::uint8_t kStepFoul = 0x08;
inline constexpr std::uint8_t kStepPowerPunch = 0x10;
inline constexpr std::uint8_t kStepKnockouts = 0x20;
inline constexpr std::uint8_t kStepKnockdowns = 0x40;
inline constexpr std::uint8_t kStepsInTurn = kStepKnockouts | kStepKnockdowns;

// The steps an exchange of offense set f against defense set g fires when the round markers
// are 0, as they are throughout a bout, with the attacker's knockdowns `knockdowns` (2 stands
// for two or more): kStepKnockouts when a knockout test passes or a guard is drawn again,
// kStepKnockdowns when a knockdown test passes or a guard is drawn again (as the count stands
// when the exchange begins), and each later step that fires. 0 when nothing happens at all.
std::uint8_t ExchangeSteps(std::uint32_t f, std::uint32_t g, int knockdowns, bool firstRound,
                           std::uint16_t offInstructions, std::uint16_t defInstructions);

// The attacker rows of a follow-up table lie this far apart: a shift, not a multiplication.
inline constexpr int kFollowRowStride = 64;
static_assert(kFollowRowStride >= kPatternCount);

class ExchangeTable {
 public:
  // side 0: the first boxer attacks the second; side 1: the second attacks the first.
  void build(const BoxerProfile& first, const BoxerProfile& second);

  // The attacker's table for a round and his knockdowns: the ExchangeSteps at offense kind x
  // kExchangeKinds + defense kind.
  const std::uint8_t* acts(int side, bool firstRound, std::uint16_t knockdowns) const {
    const int k = knockdowns < kKnockdownCounts ? knockdowns : kKnockdownCounts - 1;
    return m_acts[static_cast<std::size_t>(side)][firstRound ? 1 : 0][static_cast<std::size_t>(k)]
        .data();
  }
  // The attacker's follow-ups for a round and his knockdowns, by pattern row: the ExchangeSteps
  // of his row's follow-up kind against the defender's row's guard, at attacker row x
  // kFollowRowStride + defender row. A turn's follow-ups go from the draws to the steps in one
  // look.
  const std::uint8_t* follows(int side, bool firstRound, std::uint16_t knockdowns) const {
    const int k = knockdowns < kKnockdownCounts ? knockdowns : kKnockdownCounts - 1;
    return m_follows[static_cast<std::size_t>(side)][firstRound ? 1 : 0]
                    [static_cast<std::size_t>(k)]
                        .data();
  }
  // Whether the side's offense set for the second exchange leads to one.
  bool throwsSecond(int side) const { return m_throwsSecond[static_cast<std::size_t>(side)]; }

 private:
  using KindTable = std::array<std::uint8_t, kKindPairs>;
  std::array<std::array<std::array<KindTable, kKnockdownCounts>, 2>, 2> m_acts{};
  using RowTable = std::array<std::uint8_t, kPatternCount * kFollowRowStride>;
  std::array<std::array<std::array<RowTable, kKnockdownCounts>, 2>, 2> m_follows{};
  std::array<bool, 2> m_throwsSecond{};

 public:
  // Which build of its cache entry this is (ExchangeTableHint).
  std::uint64_t serial = 0;
};

// The table of a pair, from this thread's cache of the last few pairs, built now when the pair
// is not there. The reference stays valid until this thread's next call.
const ExchangeTable& ExchangeTableFor(const BoxerProfile& first, const BoxerProfile& second);

// Where a bout found its table last time: a bout fought again over the same profiles (Bout::
// refight) finds it without comparing them, as long as it is on the same thread and the entry
// has not been given to another pair since.
struct ExchangeTableHint {
  const void* cache = nullptr;
  const ExchangeTable* table = nullptr;
  std::uint64_t serial = 0;
};

// The table of a pair when it pays for itself: the cached one, or one built now for a pair this
// thread has met among the last kRecentPairs pairs it met without a table. nullptr the first
// time: building the table costs about ten bouts, so a pair that fights once (a season) fights
// plain, and a pair fought over many seeds (odds, calibration) builds it on its second bout.
inline constexpr int kRecentPairs = 16;
const ExchangeTable* ExchangeTableIfRepeated(const BoxerProfile& first, const BoxerProfile& second,
                                             ExchangeTableHint& hint);

// How many tables this thread has built.
std::uint64_t ExchangeTableBuilds();

}  // namespace ringwald::engine
