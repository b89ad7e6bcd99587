#pragma once
// Posting one boxer's bout result: the career figures in the division's ratings file, then one
// record in the boxer's fight history (created with the first bout). The data layer knows no
// engine: the bout's facts arrive in this plain structure (data/bout_poster.h adapts the engine's).

#include <cstdint>
#include <ctime>
#include <string>

#include "engine/boxer_record.h"

namespace ringwald::data {

// How the bout ended (the codes of the engine's BoutResult). Tko, Ko and PhysicianTko count as
// knockout wins.
enum class PostedResult : std::uint16_t {
  Tko = 0,
  Ko = 1,
  Decision = 2,
  Draw = 3,
  PhysicianTko = 4
};

// This boxer's side of it: winner, loser, or no winner (a draw).
enum class PostedStanding { Won, Lost, Drawn };

struct BoutPosting {
  int division = 0;
  engine::BoxerKey key{};   // this boxer: the ratings record to update
  std::string historyStem;  // this boxer's fight-history file (stem.REC)
  engine::BoxerKey opponentKey{};
  PostedResult result = PostedResult::Decision;
  PostedStanding standing = PostedStanding::Drawn;
  std::uint16_t stoppageRound = 0;    // the round of a Tko, Ko or PhysicianTko
  std::uint16_t scheduledRounds = 0;  // the rounds a Decision went
};

// The history's result text: "<W> KO -7", "<L> Tko -3", "<W> Dec. - 12", "<Draw>".
std::string ResultText(const BoutPosting& posting);

// Posts one boxer's result at `when` (seconds since 1970). The ratings record is read and
// rewritten inside one record-manager transaction, so two programs posting for the same boxer at
// once are both counted. The history record is dated `when`, or the next free second after it
// when that date is taken (two bouts of a boxer within one second), so the history holds every
// counted bout. Returns 1 when both steps succeeded, 0 otherwise (reported): a failure in the
// ratings step changes nothing and leaves the history untouched; a failure in the history step
// leaves the counted ratings standing.
int PostBoutResult(const BoutPosting& posting, std::time_t when = std::time(nullptr));

}  // namespace ringwald::data
