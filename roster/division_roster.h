#pragma once
// A division's boxers read whole from the current program directory, and a boxer found by the
// name the fight card shows or by a unique prefix of his last name.

#include <string>
#include <string_view>
#include <vector>

#include "records/boxer_record.h"

namespace ringwald::roster {

struct DivisionBoxers {
  int division = 0;
  std::vector<records::BoxerKey> keys;        // in key order
  std::vector<records::BoxerRecord> records;  // same order
};

// False with `error` when the boxer file cannot be read (the record manager has reported why).
bool LoadDivision(int division, DivisionBoxers& boxers, std::string& error);

// The index of the boxer named `name`: the text FormatBoxerName shows (blanks between the names
// may differ), the last name, or a prefix of the last name that fits one boxer only (letters
// compared without case). -1 with `error` when none or several fit.
int FindBoxer(const DivisionBoxers& boxers, std::string_view name, std::string& error);

// True for the bout lengths the fight card offers: 3, 6, 10, 12 and 15 rounds.
bool IsBoutLength(long rounds);

}  // namespace ringwald::roster
