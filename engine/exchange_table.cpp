// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/exchange_table.h"

#include "engine/exchange_referee.h"

namespace ringwald::engine {
namespace {

// The kinds the pattern rows throw and guard with; no exchange meets any other.
struct KindsInUse {
  std::array<bool, kExchangeKinds> offense{};
  std::array<bool, kExchangeKinds> defense{};
};

constexpr KindsInUse kKindsInUse = [] {
  KindsInUse used;
  used.offense[kSecondExchangeKind] = true;
  for (const ExchangePattern& p : kPatternTable) {
    used.offense[static_cast<std::size_t>(p.leadKind)] = true;
    used.offense[static_cast<std::size_t>(p.followKind)] = true;
    used.defense[static_cast<std::size_t>(p.guardKind)] = true;
  }
  return used;
}();

// The instruction bits a marker test passes with in the first round when the markers are 0:
// the round before the first is round 0, and so is the marker.
bool FirstRoundMarker(std::uint16_t instructions, const MarkerBits& bits, bool firstRound) {
  return firstRound && (instructions & bits.roundBefore) != 0;
}

// What a table is built from: both boxers' offense and defense sets and instructions.
struct PairKey {
  std::array<std::array<std::uint32_t, kExchangeKinds>, 2> offense{};
  std::array<std::array<std::uint32_t, kExchangeKinds>, 2> defense{};
  std::array<std::uint16_t, 4> instructions{};

  PairKey() = default;
  PairKey(const BoxerProfile& first, const BoxerProfile& second)
      : offense{first.offenseFlags, second.offenseFlags},
        defense{first.defenseFlags, second.defenseFlags},
        instructions{first.offInstructions, first.defInstructions, second.offInstructions,
                     second.defInstructions} {}
  // Whether the key is the one of these two profiles (compared where they lie, not copied).
  bool matches(const BoxerProfile& first, const BoxerProfile& second) const {
    return instructions[0] == first.offInstructions && instructions[1] == first.defInstructions &&
           instructions[2] == second.offInstructions && instructions[3] == second.defInstructions &&
           offense[0] == first.offenseFlags && offense[1] == second.offenseFlags &&
           defense[0] == first.defenseFlags && defense[1] == second.defenseFlags;
  }
};

struct TableCacheEntry {
  PairKey key;
  bool valid = false;
  ExchangeTable table;
};

// Odds and calibration fight one pair at a time per thread; a few entries let two bouts of
// different pairs alternate without rebuilding. The pairs met lately without a table are kept as
// digests of their keys: two pairs that share one only build a table a bout early.
struct TableCache {
  std::array<TableCacheEntry, 4> entries{};
  std::size_t next = 0;
  std::uint64_t builds = 0;
  std::array<std::uint64_t, kRecentPairs> recent{};  // 0: no pair
  std::size_t nextRecent = 0;
};

// A digest of what a pair's table is built from; never 0.
std::uint64_t PairDigest(const BoxerProfile& first, const BoxerProfile& second) {
  std::uint64_t h = 0x9E3779B97F4A7C15u;
  auto mix = [&h](std::uint64_t v) {
    h = (h ^ v) * 0xFF51AFD7ED558CCDu;
    h ^= h >> 29;
  };
  for (const BoxerProfile* p : {&first, &second}) {
    for (std::size_t k = 0; k < kExchangeKinds; ++k)
      mix(p->offenseFlags[k] | std::uint64_t{p->defenseFlags[k]} << 32);
    mix(p->offInstructions | std::uint64_t{p->defInstructions} << 16);
  }
  return h | 1u;
}

thread_local TableCache t_tableCache;

}  // namespace

std::uint8_t ExchangeSteps(std::uint32_t f, std::uint32_t g, int kd, bool firstRound,
                           std::uint16_t off, std::uint16_t def) {
  // Without one of these bits the attacker's turn holds no exchange at all.
  if ((f & kExchangeMask) == 0) return 0;
  const bool knockout =
      ((f & kFlagKnockout) &&
       ((kd == 0 && (g & kOpenToKnockout)) || (kd == 1 && (g & kOpenToKnockoutAfterOne)))) ||
      ((f & kFlagKnockoutFresh) && kd == 0 && ((g & kOpenToKnockout) || (def & 0x0100))) ||
      ((f & kFlagKnockoutAfterOne) && kd >= 1 &&
       ((g & kOpenToKnockout) || FirstRoundMarker(def, kKnockoutMarkers, firstRound) ||
        FirstRoundMarker(off, kKnockoutMarkers, firstRound))) ||
      ((f & kFlagKnockoutAfterTwo) && kd >= 2 && (g & kOpenToKnockout));
  // A knockdown that fires changes the count for the later tests, but it has acted already.
  const bool knockdown =
      ((f & kFlagKnockdown) &&
       ((kd == 0 && (g & kOpenToKnockdown)) || (kd == 1 && (g & kOpenToKnockdownAfterOne)))) ||
      ((f & kFlagKnockdownFresh) && kd == 0 && ((g & kOpenToKnockdown) || (def & 0x0080))) ||
      ((f & kFlagKnockdownAfterOne) && kd >= 1 &&
       ((g & kOpenToKnockdownAfterOne) || FirstRoundMarker(def, kKnockdownMarkers, firstRound) ||
        FirstRoundMarker(off, kKnockdownMarkers, firstRound)));
  std::uint8_t steps = 0;
  if (knockout) steps |= kStepKnockouts;
  if (knockdown) steps |= kStepKnockdowns;
  if (f & g & kFlagInjury) steps |= kStepInjury;
  if ((f & kFlagInjuryByInstruction) && ((g & kFlagInjury) || (def & 0x0200)))
    steps |= kStepInjuryByInstruction;
  if ((f & g & kFlagCut) || ((f & kFlagCut) && (def & 0x0040))) steps |= kStepCut;
  if (f & kFlagFoul) steps |= kStepFoul;
  if (f & g & kFlagPowerPunch) steps |= kStepPowerPunch;
  return steps;
}

void ExchangeTable::build(const BoxerProfile& first, const BoxerProfile& second) {
  const BoxerProfile* sides[2][2] = {{&first, &second}, {&second, &first}};
  for (std::size_t side = 0; side < 2; ++side) {
    const BoxerProfile& a = *sides[side][0];
    const BoxerProfile& d = *sides[side][1];
    m_throwsSecond[side] = (a.offenseFlags[kSecondExchangeKind] & kExchangeMask) != 0;
    for (int round = 0; round < 2; ++round) {
      for (int kd = 0; kd < kKnockdownCounts; ++kd) {
        KindTable& table =
            m_acts[side][static_cast<std::size_t>(round)][static_cast<std::size_t>(kd)];
        table.fill(0);
        for (std::size_t o = 0; o < kExchangeKinds; ++o) {
          if (!kKindsInUse.offense[o]) continue;
          for (std::size_t g = 0; g < kExchangeKinds; ++g) {
            if (!kKindsInUse.defense[g]) continue;
            table[o * kExchangeKinds + g] =
                ExchangeSteps(a.offenseFlags[o], d.defenseFlags[g], kd, round == 1,
                              a.offInstructions, d.defInstructions);
          }
        }
        RowTable& follows =
            m_follows[side][static_cast<std::size_t>(round)][static_cast<std::size_t>(kd)];
        for (std::size_t rx = 0; rx < kPatternCount; ++rx) {
          for (std::size_t ry = 0; ry < kPatternCount; ++ry) {
            follows[rx * kFollowRowStride + ry] =
                table[kPatternRowKinds.follow[rx] + kPatternRowKinds.guard[ry]];
          }
        }
      }
    }
  }
}

const ExchangeTable& ExchangeTableFor(const BoxerProfile& first, const BoxerProfile& second) {
  TableCache& cache = t_tableCache;
  for (const TableCacheEntry& entry : cache.entries) {
    if (entry.valid && entry.key.matches(first, second)) return entry.table;
  }
  TableCacheEntry& entry = cache.entries[cache.next];
  cache.next = (cache.next + 1) % cache.entries.size();
  entry.key = PairKey(first, second);
  entry.table.build(first, second);
  entry.table.serial = ++cache.builds;
  entry.valid = true;
  return entry.table;
}

const ExchangeTable* ExchangeTableIfRepeated(const BoxerProfile& first, const BoxerProfile& second,
                                             ExchangeTableHint& hint) {
  TableCache& cache = t_tableCache;
  if (hint.cache == &cache && hint.table->serial == hint.serial) return hint.table;
  for (const TableCacheEntry& entry : cache.entries) {
    if (entry.valid && entry.key.matches(first, second)) {
      hint = {&cache, &entry.table, entry.table.serial};
      return &entry.table;
    }
  }
  const std::uint64_t digest = PairDigest(first, second);
  bool met = false;
  for (const std::uint64_t recent : cache.recent) met |= recent == digest;
  if (!met) {
    cache.recent[cache.nextRecent] = digest;
    cache.nextRecent = (cache.nextRecent + 1) % cache.recent.size();
    return nullptr;
  }
  const ExchangeTable& table = ExchangeTableFor(first, second);
  hint = {&cache, &table, table.serial};
  return &table;
}

std::uint64_t ExchangeTableBuilds() { return t_tableCache.builds; }

}  // namespace ringwald::engine
