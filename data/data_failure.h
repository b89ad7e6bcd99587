// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The record manager's status meanings and remedies that the messages about a league's files
// quote (data/status.h carries a failure to the caller).

#include <string>
#include <string_view>

namespace ringwald::data {

// What the user can do about a status met in the league ("the disk is full: free some space,
// then try again"); empty where there is nothing to say.
std::string_view StatusRemedy(int status);

// A short English meaning of a record-manager status ("file not found", "key value not found").
std::string_view StatusMeaning(int status);

}  // namespace ringwald::data
