// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Choosing the league from the desktop program. League > Open League... and New League... ask
// for a folder, a recent league's entry names one, and the folder's league then takes the place
// of the one the frame holds (Frame::replaceLeague). A folder that holds no league is made a new
// one from the shipped roster (after a question when the user asked to open one); a league that
// cannot be read is said in a box, and the open one stays with its windows.

#include <QString>
#include <QStringList>
#include <string>

namespace ringwald::app {

class Frame;

enum class LeagueRequest {
  Open,  // open the folder's league; offer to make one where there is none
  New,   // make a new league in the folder; offer to open the one already there
};

// Asks for a folder (the chooser opens beside the open league) and opens it as `request` says;
// nothing when the chooser is cancelled.
void ChooseLeague(Frame& frame, LeagueRequest request);

// Opens the league in `folder` for the frame as `request` says. Returns true when the frame
// holds that folder's league afterwards (also when it was open already).
bool OpenLeagueFolder(Frame& frame, const std::string& folder, LeagueRequest request);

// `recent` with `folder` first and no second time, cut to resources::kRecentLeagues.
QStringList WithRecentLeague(QStringList recent, const QString& folder);

// A folder as the title bar and the League popup show it: under the home folder with "~".
QString LeagueDisplayName(const std::string& folder);

}  // namespace ringwald::app
