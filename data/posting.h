#pragma once
// Posting one boxer's bout result: the career figures in the division's ratings file, then one
// record in the boxer's fight history (created with the first bout). The data layer knows no
// engine: the bout's facts arrive as the PostingFacts both share (records/bout_result.h).

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

#include "data/ratings_record.h"
#include "records/bout_result.h"

namespace ringwald::data {

// The history's result text: "<W> KO -7", "<L> Tko -3", "<W> Dec. - 12", "<Draw>".
std::string ResultText(const records::PostingFacts& posting);

// The count that `posting` would take past the largest value of its field ("wins", "losses",
// "draws" or "kos"); empty when every count it adds to has room.
std::string_view FullCount(const CareerLine& line, const records::PostingFacts& posting);

// Reads the boxer's stored counts and checks that the bout has room in them. Returns 1, or 0
// (reported, naming the count; kStatusCountFull) with nothing written. PostBoutResult checks
// first; a caller posting both boxers of a bout checks both before posting either.
int CheckRoomToCount(const records::PostingFacts& posting);

// Posts one boxer's result at `when` (seconds since 1970). The ratings record is read and
// rewritten inside one record-manager transaction, so two programs posting for the same boxer at
// once are both counted. The history record is dated `when`, or the next free second after it
// when that date is taken (two bouts of a boxer within one second), so the history holds every
// counted bout. Returns 1 when both steps succeeded, 0 otherwise (reported): a failure in the
// ratings step changes nothing and leaves the history untouched; a failure in the history step
// leaves the counted ratings standing.
int PostBoutResult(const records::PostingFacts& posting, std::time_t when = std::time(nullptr));

}  // namespace ringwald::data
