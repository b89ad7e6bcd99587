// SPDX-License-Identifier: GPL-3.0-or-later
#include "roster/division_roster.h"

#include "data/boxer_file.h"
#include "data/boxer_name.h"
#include "data/division_name.h"

namespace ringwald::roster {

static bool LoadDivisionInto(const data::League& league, int division, DivisionBoxers& boxers,
                             std::string& error) {
  boxers = DivisionBoxers{};
  boxers.division = division;
  if (!data::ListBoxerKeys(league, division, boxers.keys)) {
    error = data::DivisionName(division) + ": the boxer file cannot be read";
    return false;
  }
  boxers.records.resize(boxers.keys.size());
  for (std::size_t i = 0; i < boxers.keys.size(); ++i) {
    if (!data::ReadBoxer(league, division, boxers.keys[i], boxers.records[i])) {
      error = data::DivisionName(division) + ": a boxer cannot be read";
      return false;
    }
  }
  return true;
}

data::Status LoadDivision(const data::League& league, int division, DivisionBoxers& boxers) {
  std::string error;
  if (!LoadDivisionInto(league, division, boxers, error)) return data::Status::Failed(error);
  return {};
}

}  // namespace ringwald::roster
