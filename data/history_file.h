// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Listing a boxer's fight-history file (STEM.REC in the league folder: 114-byte
// HistoryRecords keyed by date, laid out in data/history_record.h). The file is opened and closed
// within the call. Record-manager failures have been reported (message 324) before ListHistory
// returns, and the failure it returns names the file.

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "data/history_record.h"
#include "data/league.h"
#include "data/status.h"

namespace ringwald::data {

// Calls `each` for every record of the boxer's fight history, oldest first, until it returns
// false. Succeeds when there is no history file (nothing listed) or the listing reached the end;
// Stopped when `each` stopped it; fails when the stem is not a safe file name (status 11
// reported), the file cannot be opened or a read fails. endStatus, when given, receives the status
// that ended the listing (9 at a normal end or when there is no file).
Status ListHistory(const League& league, std::string_view historyStem,
                   const std::function<bool(const HistoryRecord&)>& each, int* endStatus = nullptr);

// The date of the boxer's latest history record into `latest` (nullopt when he has none), read
// from the end of the file. Fails when the file cannot be read (reported).
Status LatestHistoryDate(const League& league, std::string_view historyStem,
                         std::optional<std::uint32_t>& latest);

class DataFile;

// LatestHistoryDate over a history file that is open already.
Status LatestHistoryDateIn(DataFile& history, std::optional<std::uint32_t>& latest);

// How ListHistoryAfter ended. It fails when the file could not be read (reported), and is
// Stopped when `each` stopped it.
enum class HistoryTail {
  Listed,       // every record after the date was handed over (none, perhaps)
  DateMissing,  // no record holds the date any more (an undo removed it); nothing listed
};

// Calls `each` for the records of the boxer's history dated after `date`, oldest first: the
// bouts posted since a record that a reader has already seen, found by its key without reading
// the records before it.
Result<HistoryTail> ListHistoryAfter(const League& league, std::string_view historyStem,
                                     std::uint32_t date,
                                     const std::function<bool(const HistoryRecord&)>& each);

}  // namespace ringwald::data
