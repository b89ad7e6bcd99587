// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether the files of a league folder make one league: read as the programs read them, every
// division whole, every boxer's career figures, fight history and logged bouts telling the same
// story. A restore checks the league it unpacked with it before anything is replaced.

#include <string>

namespace ringwald::data {

// What is wrong with the league in `folder` (one line naming the file, and the boxer where there
// is one); empty when it is whole. Checked: every division has both its boxer file and its ratings
// file, each of them and every fight history is the file its name says (its label) and one of the
// record manager's; every boxer has one ratings line and every ratings line a boxer; a boxer's
// history holds as many bouts as his career counts, its last line counting the figures his
// ratings line shows; every bout the log holds as posted has its record in both boxers'
// histories; no bout is left half posted or half undone. Reads only; nothing is reported.
std::string LeagueInconsistency(const std::string& folder);

}  // namespace ringwald::data
