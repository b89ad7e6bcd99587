#pragma once
// Posting one boxer's bout result: the career figures in the division's ratings file, then one
// record in the boxer's fight history (created with the first bout). The data layer knows no
// engine: the bout's facts arrive as the PostingFacts both share (records/bout_result.h).

#include <cstdint>
#include <ctime>
#include <string>

#include "records/bout_result.h"

namespace ringwald::data {

// The history's result text: "<W> KO -7", "<L> Tko -3", "<W> Dec. - 12", "<Draw>".
std::string ResultText(const records::PostingFacts& posting);

// Posts one boxer's result at `when` (seconds since 1970). The ratings record is read and
// rewritten inside one record-manager transaction, so two programs posting for the same boxer at
// once are both counted. The history record is dated `when`, or the next free second after it
// when that date is taken (two bouts of a boxer within one second), so the history holds every
// counted bout. Returns 1 when both steps succeeded, 0 otherwise (reported): a failure in the
// ratings step changes nothing and leaves the history untouched; a failure in the history step
// leaves the counted ratings standing.
int PostBoutResult(const records::PostingFacts& posting, std::time_t when = std::time(nullptr));

}  // namespace ringwald::data
