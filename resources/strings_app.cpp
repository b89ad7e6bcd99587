// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/string_table.h"

namespace ringwald::resources {
namespace {

// The frame, the MDI child kinds, the fight-card bar and the Bout window (the weight classes
// 390 to 402 are the division data's). Ids from 2000 on are
// texts the program shows that have no number of their own elsewhere (app/app_strings.h).
constexpr StringEntry kStrings[] = {
    {279, "Record"},
    {280, "Bout"},
    {281, "Statistics"},
    {410, "3 Rounds"},
    {411, "6 Rounds"},
    {412, "10 Rounds"},
    {413, "12 Rounds"},
    {414, "15 Rounds"},
    {2000, " Ringwald "},
    {2001, "&Record"},
    {2002, "Fi&ght"},
    {2003, "vs."},
    {2004, "%s vs. %s "},
    {2005, "%s vs. %s %d"},
    {2050, " A boxer cannot fight himself: choose another opponent"},
    {2051, " Choose a boxer in each list first"},
    {2052, "&More Windows..."},
    {2053, "Select Window"},
    // Choosing the league: the folder chooser's captions, its questions, the status line and the
    // title bar.
    {2300, "Open League"},
    {2301, "New League"},
    {2302, "%s holds no league. Make a new league there from the shipped roster?"},
    {2303, "%s holds a league already. Open it?"},
    {2304, " Opened the league in %s"},
    {2305, " Made a new league from the shipped roster in %s"},
    {2306, " The league in %s is open already"},
    {2307, "%s- %s"},
    {2309, " Open the league kept in another folder, closing this league's windows"},
    {2310, " Make a new league from the shipped roster in a folder, and open it"},
    {2311, " Open this league again, closing the windows of the one open now"},
    {2312, "&Make"},
    {2313, "&Folder:"},
    {2270, " (replay)"},
    {2271, " Bout %s"},
    {2272, " Take bout %s off both boxers' records?"},
    {2273,
     " This history line is from before the league kept its bout log: it cannot be fought again"},
    {2274, " Undo last bout"},
    {2275, " That bout was undone already"},
    {2276, " The league has no bout to undo"},
    {2277, " Fight the chosen bout of this history again; nothing is posted"},
    {2278, " Take the league's last bout off both boxers' records and histories"},
    {2279, " (title bout)"},
    {2280, " Fight for the title of a weight class: the champion against a challenger"},
    {2281, " Show every weight class's champion and the lineage of its title"},
    {2400, " Make and change the boxers of the chosen weightclass and see their chances"},
    {2282, "Championships"},
    {2283, " Championships"},
    {2284, " Weight class\tChampion\tSince\tDefences"},
    {2285, "Title Bout"},
    {2286, "vacant"},
    {2287, "Lineage of the %s title"},
    {2288, "The %s title has had no champion yet."},
    {2289, " <Esc> closes window"},
    {2290, "Champion:"},
    {2291, "&Challenger:"},
    {2292, "&Opponent:"},
    {2293, "Title bout"},
    {2294, "Champion"},
};

}  // namespace

std::span<const StringEntry> AppStrings() { return kStrings; }

}  // namespace ringwald::resources
