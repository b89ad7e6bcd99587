#pragma once
// How a finished bout reaches the division files without the engine knowing them: the Bout hands
// each boxer's facts to a poster when it is destroyed (first boxer, then second), and the data
// layer's poster writes them. Both sides share these types; neither knows the other.

#include <cstdint>
#include <string>

#include "records/boxer_record.h"

namespace ringwald::records {

// How a bout ended. Tko, Ko and PhysicianTko count as knockout wins. The numbers are the result
// codes the terminal program prints.
enum class BoutResult : std::uint16_t { Tko = 0, Ko = 1, Decision = 2, Draw = 3, PhysicianTko = 4 };

// One boxer's side of it: winner, loser, or no winner (a draw).
enum class Standing { Won, Lost, Drawn };

// What posting needs to know of one boxer's bout.
struct PostingFacts {
  std::int16_t division = 0;
  BoxerKey key{};           // this boxer: the ratings record to update
  std::string historyStem;  // stem of this boxer's fight-history file (stem.REC)
  BoxerKey opponentKey{};
  BoutResult result = BoutResult::Decision;
  Standing standing = Standing::Drawn;
  std::uint16_t stoppageRound = 0;    // set for Tko, Ko and PhysicianTko
  std::uint16_t scheduledRounds = 0;  // used in the text of a Decision
};

class ResultPoster {
 public:
  virtual ~ResultPoster() = default;
  // Posts one boxer's result; returns 1 on success, 0 on failure (already reported).
  virtual int postResult(const PostingFacts& facts) = 0;
};

}  // namespace ringwald::records
