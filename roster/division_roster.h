// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A division's boxers read whole from a league (a boxer among them is found
// by name with data::FindBoxerByName).

#include <string>
#include <string_view>
#include <vector>

#include "data/league.h"
#include "data/status.h"
#include "records/boxer_record.h"

namespace ringwald::roster {

struct DivisionBoxers {
  int division = 0;
  std::vector<records::BoxerKey> keys;        // in key order
  std::vector<records::BoxerRecord> records;  // same order
};

// Fails when the boxer file cannot be read: the record manager's failure (reported) where there
// is one, within "DIVISION: the boxer file cannot be read" (or "...: a boxer cannot be read").
data::Status LoadDivision(const data::League& league, int division, DivisionBoxers& boxers);

}  // namespace ringwald::roster
