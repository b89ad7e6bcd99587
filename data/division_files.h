// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Creating the record-manager files of a division and of a fight history, with their keys. The
// program itself creates only fight histories; the roster builder and the test fixtures make the
// division files.
//
// Boxer file (.DAT): 622-byte records, key 0 the 43-byte BoxerKey, unique, ascending.
// Ratings file (.RAT): 137-byte records, every key a plain string key over the text:
//   key | position | length | field  | order
//     0 |        1 |     43 | name   | ascending, unique: A to Z
//     1 |       44 |     10 | wins   | descending: most wins first
//     2 |       55 |     10 | losses | descending: most losses first
//     3 |       66 |      5 | draws  | descending (no listing reads along it)
//     4 |       72 |     10 | kos    | descending: most knockouts first
//     5 |       83 |      5 | winPct | descending: best win-loss percentage first
//     6 |       89 |      5 | koPct  | descending: best knockout percentage first
// Keys 1 to 6 admit duplicates (boxers with equal figures list in the order they were inserted)
// and are modifiable, since posting changes them.
// History file (.REC): 114-byte records, key 0 the 11-byte date, unique, ascending.

#include <string>
#include <vector>

#include "data/league.h"
#include "data/ratings_record.h"
#include "data/status.h"
#include "records/boxer_record.h"

namespace ringwald::data {

// Each creates (or overwrites) the file at `path`; fails as reported. The directory must exist.
Status CreateBoxerFile(const std::string& path);
Status CreateRatingsFile(const std::string& path);
Status CreateHistoryFile(const std::string& path);

// Creates a history file unless one exists at `path` (another program may be creating it at the
// same moment); succeeds when the file exists afterwards, fails as reported. Without
// `syncFolder`, the caller syncs the folder before it relies on the file after a power loss.
Status CreateHistoryFileIfMissing(const std::string& path, bool syncFolder = true);

// Writes a division's two files from scratch: the boxer file with `boxers`, and the ratings file
// with one record per boxer, career figures from `careers` (same order; missing ones are zero).
// Creates the division's subdirectory when needed. Fails on the first failure (reported, naming
// the file).
Status WriteDivisionFiles(const League& league, int division,
                          const std::vector<records::BoxerRecord>& boxers,
                          const std::vector<CareerLine>& careers);

}  // namespace ringwald::data
