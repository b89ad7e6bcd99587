// SPDX-License-Identifier: GPL-3.0-or-later
#include "roster/division_roster.h"

#include "data/boxer_file.h"
#include "data/boxer_name.h"
#include "data/division_name.h"

namespace ringwald::roster {

data::Status LoadDivision(const data::League& league, int division, DivisionBoxers& boxers) {
  boxers = DivisionBoxers{};
  boxers.division = division;
  // One reading of the file, its records in key order; a listing cut short by a read keeps the
  // boxers read before it.
  if (const data::Status listed = data::ListBoxers(league, division, boxers.records);
      !listed && !listed.cutShort()) {
    const std::string what = data::DivisionName(division) + ": the boxer file cannot be read";
    if (!listed.isRecordManager()) return data::Status::Failed(what);
    data::Status failure = listed;
    return failure.within(what);
  }
  for (const data::BoxerRecord& record : boxers.records) {
    boxers.keys.push_back(records::KeyOf(record));
  }
  return {};
}

}  // namespace ringwald::roster
