#pragma once
// Reading a division's boxer file (622-byte BoxerRecords, key 0 the BoxerKey) and the listings
// of the other files: the ratings file along any of its keys, a boxer's fight history by date.
// Every function opens and closes its file within the call; a division outside 0 to 12 names no
// file, and the functions return 0 for it without opening anything. Record-manager failures have
// been reported (message 324) before a function returns, and LastDataFailure (data/data_failure.h)
// names the file.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/history_record.h"
#include "data/ratings_record.h"
#include "records/boxer_record.h"

namespace ringwald::data {

using records::BoxerRecord;
using records::kBoxerRecordLength;

// Lists the division's boxer keys in key order. False when the file cannot be opened; an error
// after the first record ends the listing with what it has and still returns true. endStatus, when
// given, receives the status that ended the listing (9 at a normal end, 0 when it was not opened).
bool ListBoxerKeys(int division, std::vector<records::BoxerKey>& keys, int* endStatus = nullptr);

// Reads the record with that key from the division's boxer file (get equal on key 0). False
// when the file cannot be opened or the key is not there (status 4 reported).
[[nodiscard]] bool ReadBoxer(int division, const records::BoxerKey& key, BoxerRecord& record);

// The first token of the profile text, the stem of the boxer's fight-history file (cut to 8).
std::string HistoryStemOf(const BoxerRecord& record);

// The ratings file's keys that a listing may follow: 0 name, 1 wins, 2 losses, 4 knockouts,
// 5 win-loss percentage, 6 knockout percentage.
bool IsRatingsSortKey(int sortKey);

// Calls `each` for every ratings record of the division along `sortKey`, first to last, until it
// returns false. False without reading for a key that IsRatingsSortKey refuses, false when the
// file cannot be opened or `each` stopped; true when the listing ran to its end or to an error
// after Get First (reported). endStatus as above.
bool ListRatings(int division, int sortKey, const std::function<bool(const RatingsRecord&)>& each,
                 int* endStatus = nullptr);

// Calls `each` for every record of the boxer's fight history, oldest first, until it returns
// false. True when there is no history file (nothing listed) or the listing reached the end;
// false when the file cannot be opened, a read fails, or `each` stopped.
bool ListHistory(std::string_view historyStem,
                 const std::function<bool(const HistoryRecord&)>& each, int* endStatus = nullptr);

}  // namespace ringwald::data
