// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Merging changed roster sources into a league that has been fought in: new boxers join at
// 0-0-0, changed profiles are rewritten, and every career and fight history stays as it is.

#include <string>

#include "data/league.h"
#include "data/status.h"

namespace ringwald::roster {

// Merges the sources of `sourceDirectory` into `league`: a boxer of
// a source that the division does not have is added with career figures zero; a boxer whose
// profile differs gets the source's profile, his career and history kept; a boxer of the league
// that no source names is kept and reported, never deleted. A division the league lacks is
// added whole. History stems are one namespace for the league: a new boxer whose stem belongs
// to another boxer of the league (any division), or to a history file no boxer owns, is refused,
// as is a changed stem of an existing boxer; nothing is written then. With `dryRun` nothing is
// written at all. The value says in one line per boxer what was added, changed or kept, and a
// total.
data::Result<std::string> UpdateRoster(data::League& league, const std::string& sourceDirectory,
                                       bool dryRun);

}  // namespace ringwald::roster
