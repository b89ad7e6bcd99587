// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What went wrong with a league's file, as the data layer keeps it for the caller: the last
// failure reported on this thread, and the status meanings and remedies that messages quote.

#include <string>
#include <string_view>

namespace ringwald::data {

// The last record-manager failure that one of these functions (or posting) reported on this
// thread: the file, the operation and the status; status 0 when none since ClearDataFailure.
struct DataFailure {
  std::string path;
  int operation = 0;
  int status = 0;
  std::string detail;  // what went wrong when the status alone does not say it; may be empty
};
const DataFailure& LastDataFailure();
void ClearDataFailure();

// What the user can do about a status met in the league ("the disk is full: free some space,
// then try again"); empty where there is nothing to say.
std::string_view StatusRemedy(int status);

// A failure said in full for the user: "PATH: what is wrong; what to do".
std::string DescribeDataFailure(const DataFailure& failure);

// A short English meaning of a record-manager status ("file not found", "key value not found").
std::string_view StatusMeaning(int status);

}  // namespace ringwald::data
