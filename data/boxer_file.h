// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading a division's boxer file (622-byte BoxerRecords, key 0 the BoxerKey, laid out in
// records/boxer_record.h) and finding a boxer's fight-history stem in his record. The ratings
// file's listing is in data/ratings_file.h, the fight history's in data/history_file.h. The
// listing and the read open and close the file within the call; a division outside 0 to 12 names
// no file, and they fail for it without opening anything. Record-manager failures have been
// reported (message 324) before a function returns, and the failure it returns names the file.

#include <string>
#include <vector>

#include "data/league.h"
#include "data/status.h"
#include "records/boxer_record.h"

namespace ringwald::data {

using records::BoxerRecord;
using records::kBoxerRecordLength;

// Lists the division's boxer keys in key order. Fails when the file cannot be opened, or when a
// read cuts the listing short (cutShort: `keys` holds what was read before). endStatus, when
// given, receives the status that ended the listing (9 at a normal end, 0 when it was not opened).
Status ListBoxerKeys(const League& league, int division, std::vector<records::BoxerKey>& keys,
                     int* endStatus = nullptr);

// Reads every record of the division's boxer file in key order, with one opening of the file.
// Fails as ListBoxerKeys does (cutShort: `boxers` holds what was read before).
Status ListBoxers(const League& league, int division, std::vector<BoxerRecord>& boxers);

// Reads the record with that key from the division's boxer file (get equal on key 0). Fails
// when the file cannot be opened or the key is not there (status 4 reported).
Status ReadBoxer(const League& league, int division, const records::BoxerKey& key,
                 BoxerRecord& record);

// The first token of the profile text, the stem of the boxer's fight-history file (cut to 8).
std::string HistoryStemOf(const BoxerRecord& record);

}  // namespace ringwald::data
