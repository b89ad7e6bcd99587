// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a finished bout reaches the division files without the engine knowing them: the Bout hands
// the whole bout to a poster when it is destroyed (each boxer's facts, first boxer then second,
// and what fights it again exactly: the two records it was built from and its seed), and the
// data layer's poster writes it. Both sides share these types; neither knows the other.

#include <cstdint>
#include <string>

#include "records/boxer_record.h"
#include "records/division.h"

namespace ringwald::records {

// How a bout ended. Tko, Ko and PhysicianTko count as knockout wins. The numbers are the result
// codes the terminal program prints.
enum class BoutResult : std::uint16_t { Tko = 0, Ko = 1, Decision = 2, Draw = 3, PhysicianTko = 4 };

// One boxer's side of it: winner, loser, or no winner (a draw).
enum class Standing { Won, Lost, Drawn };

// What posting needs to know of one boxer's bout.
struct PostingFacts {
  Division division = 0;
  BoxerKey key{};           // this boxer: the ratings record to update
  std::string historyStem;  // stem of this boxer's fight-history file (stem.REC)
  BoxerKey opponentKey{};
  BoutResult result = BoutResult::Decision;
  Standing standing = Standing::Drawn;
  std::uint16_t stoppageRound = 0;    // set for Tko, Ko and PhysicianTko
  std::uint16_t scheduledRounds = 0;  // used in the text of a Decision
};

// A finished bout as a whole.
struct BoutFacts {
  PostingFacts first;
  PostingFacts second;
  std::uint16_t seed = 0;
  const BoxerRecord* firstRecord = nullptr;  // the records the bout was built from
  const BoxerRecord* secondRecord = nullptr;
};

class ResultPoster {
 public:
  virtual ~ResultPoster() = default;
  // Posts the bout for both boxers, all or nothing; returns false on failure (already
  // reported).
  virtual bool postBout(const BoutFacts& bout) = 0;
};

}  // namespace ringwald::records
