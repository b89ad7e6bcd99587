// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/string_table.h"

namespace ringwald::resources {
namespace {

// The Record and Statistics windows: their header strips and title formats.
constexpr StringEntry kStrings[] = {
    {284, " Name\tWin\tLoss\tDraw\tWL Pct.\tKO's\tKO Pct."},
    {285, " Date\tOpponent\tResult\tRecord"},
    {286, " Statistics - %s"},
    {287, " Record - %s"},
    // The League popup's hints, and the Odds and Rankings windows' popups.
    {2200, " Show the exact odds of the fight card's two boxers over every seed"},
    {2201, " Rank the boxers of the chosen weightclass by their results"},
    {2202, " Fight every pair of a weightclass once, a card a day"},
    {2203, " Print %s"},
    {2204, " Print %s"},
    {2205, " Copy the table and charts of %s to the clipboard"},
    {2206,
     " Open or make a league; odds, rankings, seasons, title bouts, champions, the boxers; undo "
     "the "
     "last bout"},
    {2207, " Print or copy %s"},
    {2208, " <Esc> closes window"},
    {2209, " <Esc> closes window"},
    // The Odds window.
    {2210, "Odds"},
    {2212, " Odds - %s vs. %s, %d rounds"},
    {2214, "%d rounds, all %u seeds"},
    {2232, "vs. %s"},
    {2215, "Result\t%s\t%%\t%s\t%%"},
    {2216, "KO"},
    {2217, "Referee TKO"},
    {2218, "Physician TKO"},
    {2219, "Decision"},
    {2220, "Total"},
    {2221, "Draws"},
    {2222, "Stoppages by round (either boxer)"},
    {2223, "Round %d"},
    {2224, "Bouts not fought to their end: %u"},
    {2225, "Fighting all %u seeds..."},
    {2226, "&Cancel"},
    {2227, "Cancelled after %u of %u seeds."},
    {2228, "How each boxer wins"},
    {2229, "Stoppages by round"},
    {2233, "Round"},
    // The Rankings window.
    {2211, "Rankings"},
    {2230, "Choose two different boxers in the fight card to see their odds."},
    {2231, "A season needs a weightclass with at least two boxers."},
    {2234, "The season ended without its title bout."},
    {2236, "This season does not fit the calendar."},
    {2213, " Rankings - %s"},
    {2240, " Rank\tName\tRating\tRecord\tKO's\tLast 5\tStreak"},
    {2241, "Rating of %s after each bout"},
    {2244, "Rating after each bout"},
    {2242, "Select a boxer to see his rating over time."},
    {2245, "Bouts"},
    {2248, " Show the pages the active window prints, and print them"},
    {2246, "Rating"},
    {2247, "%s has no bouts yet."},
    {2243, "Elo rating, start 1500, K 32: %u bouts"},
    // The Season dialog.
    {2250, "Season"},
    {2251, "&Weightclass:"},
    {2252, "&Length:"},
    {2253, "Seeds from the &clock"},
    {2254, "Seeds from &number:"},
    {2255, "&Start date:"},
    {2256, "&Fight"},
    {2257, "%u of %u bouts fought"},
    {2258, "Every pair of the weightclass fights once, a card a day."},
    {2259, "End with a &title bout between the two best"},
    {2260, "Title bout &rounds:"},
    // The help window.
    {2100, "Ringwald Help"},
    {2101, "&Contents"},
    {2102, "&Back"},
    {2103, "&Forward"},
};

}  // namespace

// The rows are grouped by window and not sorted by id (2232 stands before 2215), so a reader of
// this span cannot use a binary search on it as it is. The view stays valid for the whole run
// because the array has static storage.
std::span<const StringEntry> ViewsStrings() { return kStrings; }

}  // namespace ringwald::resources
