// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The desktop program's league at start: the --data option among its arguments (and any argument
// it does not take), and the one report of a league that cannot be opened or written, in the
// status line and a box, before any bout is fought. Bouts the league had to set aside, at its
// opening or by a later posting, are said in one box of their own.

#include <QStringList>
#include <optional>
#include <string>
#include <vector>

#include "app/frame.h"
#include "data/league_folder.h"

namespace ringwald::app {

// The value of --data DIR or --data=DIR among the arguments Qt left (the program's name first);
// nullopt when not given, an empty string for a --data without a value (which OpenLeague
// refuses).
std::optional<std::string> LeagueOption(const QStringList& arguments);

// The first of the arguments Qt left (the program's name first) that the program does not take:
// anything but --data with its value, --help, -h and --version; nullopt when there is none.
std::optional<QString> UnknownArgument(const QStringList& arguments);

// Shows message 325 with what is wrong and what to do, and the same headline with the folder in
// the frame's status line; nothing when the league opened without a problem.
void ReportLeagueProblem(Frame& frame, const data::LeagueOpening& league);

// Says bouts that were set aside (notes as data::League::takeSetAsideNotes gives them): each on
// stderr, and all of them in one box, message 2320 for one and 2321 for more, with as many whole
// notes as its explanation holds and, when they do not all fit, every one under Show Details.
// Nothing when there are none.
void SaySetAsideBouts(const std::vector<std::string>& notes);

// The whole report of an opening: the bouts it set aside, then its problem.
void ReportLeagueOpening(Frame& frame, const data::LeagueOpening& league);

}  // namespace ringwald::app
