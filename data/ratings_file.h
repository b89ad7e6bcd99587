// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Listing a division's ratings file (137-byte RatingsRecords, laid out in data/ratings_record.h)
// along one of its keys. The file is opened and closed within the call; a division outside 0 to
// 12 names no file and nothing is opened. Record-manager failures have been reported (message
// 324) before ListRatings returns, and the failure it returns names the file.

#include <functional>

#include "data/league.h"
#include "data/ratings_record.h"
#include "data/status.h"

namespace ringwald::data {

// The ratings file's keys that a listing may follow: 0 name, 1 wins, 2 losses, 4 knockouts,
// 5 win-loss percentage, 6 knockout percentage.
bool IsRatingsSortKey(int sortKey);

// Calls `each` for every ratings record of the division along `sortKey`, first to last, until it
// returns false. Fails without reading for a key that IsRatingsSortKey refuses or a division
// outside 0 to 12, and when the file cannot be opened or a read fails (reported; cutShort when
// records were listed before it); Stopped when `each` stopped it; succeeds when the listing ran
// to its end.
// endStatus, when given, receives the status that ended the listing (9 at a normal end, 0 when it
// was not opened).
Status ListRatings(const League& league, int division, int sortKey,
                   const std::function<bool(const RatingsRecord&)>& each, int* endStatus = nullptr);

// How `a` and `b` stand along `sortKey` (one IsRatingsSortKey takes): negative when `a` is
// listed first, positive when `b` is, 0 when the key's values are equal. Names list in byte
// order, the figures from the largest down; records of equal figures list in the order they were
// first written to the file, which only the file knows (ListRatingsEqual).
int CompareAlongRatingsKey(int sortKey, const RatingsRecord& a, const RatingsRecord& b);

// ListRatings for the records whose `sortKey` value is the one `like` has, in the listing's
// order, until `each` returns false: a window that keeps a listing places a changed record among
// its equals without reading the others. Fails as ListRatings.
Status ListRatingsEqual(const League& league, int division, int sortKey, const RatingsRecord& like,
                        const std::function<bool(const RatingsRecord&)>& each);

}  // namespace ringwald::data
