// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bout log read on from where a reader stopped. A window that has read the log once (the
// whole of it, or through its indexes the part it needs: a division's entries for its standings,
// the title entries for a boxer's title bouts) keeps its place and afterwards reads only
// the entries that came since, each by its number, so that taking a new bout costs the same
// however long the log is. Entries still being posted or undone when they are met are kept aside
// and looked at again next time, so each entry reaches the reader once, when it has finished.

#include <cstdint>
#include <functional>
#include <vector>

#include "data/bout_log.h"
#include "data/league.h"
#include "data/status.h"

namespace ringwald::roster {

struct LogPosition {
  std::uint32_t last = 0;                 // the highest entry number met (0: none)
  std::vector<std::uint32_t> unfinished;  // entries met while being posted or undone
};

// Whether an entry's posting or undo has finished.
bool IsFinished(const data::LoggedBout& entry);

// Notes an entry of a reading of the whole log (in log order), and whether the reader should
// take it now: false for an entry not finished yet, which FollowLog hands over once it is.
bool NoteEntry(LogPosition& position, const data::LoggedBout& entry);

// A first reading of part of the log (one division's entries, the title entries) through its
// indexes, for a reader that then follows the whole log: BeginPartialReading marks the log's last
// entry, the reading takes through TakeReadEntry each entry it meets, and EndPartialReading notes
// the entries of the other parts still being posted or undone, so that FollowLog hands every
// entry of the log once, whatever another program posts meanwhile. `wasRead` says whether an
// entry is of the part read. Both fail when the log cannot be read (reported).
data::Status BeginPartialReading(const data::League& league, LogPosition& position);
// Whether the reader takes `entry` now: false for an entry after the mark, which FollowLog hands,
// and for one not finished yet (noted, handed once it is).
bool TakeReadEntry(LogPosition& position, const data::LoggedBout& entry);
data::Status EndPartialReading(const data::League& league, LogPosition& position,
                               const std::function<bool(const data::LoggedBout&)>& wasRead);

// The numbers after position.last that one opening of the log asks for.
inline constexpr std::uint32_t kFollowAhead = 8;

// Hands `each` the entries that finished since the reader's position: first those met
// unfinished before (in number order; those still unfinished stay noted, those rolled back and
// gone are dropped), then the entries after position.last up to the first number the log does
// not hold. The log is opened once for the waiting entries and the next kFollowAhead numbers,
// and again only when all of those were there. Fails when the log cannot be read (reported);
// the position keeps what was handed over.
data::Status FollowLog(const data::League& league, LogPosition& position,
                       const std::function<void(const data::LoggedBout&)>& each);

}  // namespace ringwald::roster
