// SPDX-License-Identifier: GPL-3.0-or-later
#include "roster/division_roster.h"

#include "data/boxer_file.h"
#include "data/boxer_name.h"
#include "data/division_name.h"

namespace ringwald::roster {

data::Status LoadDivision(const data::League& league, int division, DivisionBoxers& boxers) {
  boxers = DivisionBoxers{};
  boxers.division = division;
  // A listing cut short by a read keeps the boxers read before it.
  if (const data::Status listed = data::ListBoxerKeys(league, division, boxers.keys);
      !listed && !listed.cutShort()) {
    const std::string what = data::DivisionName(division) + ": the boxer file cannot be read";
    if (!listed.isRecordManager()) return data::Status::Failed(what);
    data::Status failure = listed;
    return failure.within(what);
  }
  boxers.records.resize(boxers.keys.size());
  for (std::size_t i = 0; i < boxers.keys.size(); ++i) {
    if (const data::Status read =
            data::ReadBoxer(league, division, boxers.keys[i], boxers.records[i]);
        !read) {
      const std::string what = data::DivisionName(division) + ": a boxer cannot be read";
      if (!read.isRecordManager()) return data::Status::Failed(what);
      data::Status failure = read;
      return failure.within(what);
    }
  }
  return {};
}

}  // namespace ringwald::roster
