// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Listing a boxer's fight-history file (STEM.REC in the league folder: 114-byte
// HistoryRecords keyed by date, laid out in data/history_record.h). The file is opened and closed
// within the call. Record-manager failures have been reported (message 324) before ListHistory
// returns, and LastDataFailure (data/data_failure.h) names the file.

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "data/history_record.h"
#include "data/league.h"

namespace ringwald::data {

// Calls `each` for every record of the boxer's fight history, oldest first, until it returns
// false. True when there is no history file (nothing listed) or the listing reached the end;
// false when the stem is not a safe file name (status 11 reported), the file cannot be opened, a
// read fails, or `each` stopped. endStatus, when given, receives the status that ended the
// listing (9 at a normal end or when there is no file).
bool ListHistory(const League& league, std::string_view historyStem,
                 const std::function<bool(const HistoryRecord&)>& each, int* endStatus = nullptr);

// The date of the boxer's latest history record into `latest` (nullopt when he has none), read
// from the end of the file. False when the file cannot be read (reported).
[[nodiscard]] bool LatestHistoryDate(const League& league, std::string_view historyStem,
                                     std::optional<std::uint32_t>& latest);

// How ListHistoryAfter ended.
enum class HistoryTail {
  Listed,       // every record after the date was handed over (none, perhaps)
  DateMissing,  // no record holds the date any more (an undo removed it); nothing listed
  Failed,       // the file could not be read, or `each` stopped (failures reported)
};

// Calls `each` for the records of the boxer's history dated after `date`, oldest first: the
// bouts posted since a record that a reader has already seen, found by its key without reading
// the records before it.
HistoryTail ListHistoryAfter(const League& league, std::string_view historyStem, std::uint32_t date,
                             const std::function<bool(const HistoryRecord&)>& each);

}  // namespace ringwald::data
