// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// String ids of the frame, the MDI child kinds, the fight-card bar and the Bout window.

namespace ringwald::app {

// Class names of the three child kinds; CreateChild takes one of these.
inline constexpr int kStrRecordClass = 279;
inline constexpr int kStrBoutClass = 280;
inline constexpr int kStrStatisticsClass = 281;
// The League popup's windows.
inline constexpr int kStrOddsClass = 2210;
inline constexpr int kStrRankingsClass = 2211;
inline constexpr int kStrChampionshipsClass = 2282;

// Bout lengths 410 to 414 (the weight classes are resources::kStrFirstDivisionName and on).
inline constexpr int kStrFirstRounds = 410;
inline constexpr int kStrLastRounds = 414;

inline constexpr int kStrFrameTitle = 2000;         // " Ringwald "
inline constexpr int kStrRecordButton = 2001;       // "&Record"
inline constexpr int kStrFightButton = 2002;        // "Fi&ght"
inline constexpr int kStrVersus = 2003;             // "vs."
inline constexpr int kStrBoutTitle = 2004;          // "%s vs. %s "
inline constexpr int kStrBoutTitleNumbered = 2005;  // "%s vs. %s %d"
// The bout log in the desktop program.
inline constexpr int kStrReplayTitle = 2270;     // " (replay)", after the bout's own title
inline constexpr int kStrReplayStatus = 2271;    // " Bout %s": the log number and the seed
inline constexpr int kStrUndoQuestion = 2272;    // " Take bout %s off both boxers' records?"
inline constexpr int kStrNotReplayable = 2273;   // a history line from before the log
inline constexpr int kStrUndoCaption = 2274;     // " Undo last bout"
inline constexpr int kStrUndoneAlready = 2275;   // " That bout was undone already"
inline constexpr int kStrNothingToUndo = 2276;   // " The league has no bout to undo"
inline constexpr int kStrTitleBoutTitle = 2279;  // " (title bout)", after a title bout's title
// Choosing the league from the League popup.
inline constexpr int kStrOpenLeagueCaption = 2300;    // "Open League"
inline constexpr int kStrNewLeagueCaption = 2301;     // "New League"
inline constexpr int kStrNoLeagueQuestion = 2302;     // "%s holds no league. Make a new league ..."
inline constexpr int kStrLeagueThereQuestion = 2303;  // "%s holds a league already. Open it?"
inline constexpr int kStrLeagueOpened = 2304;         // " Opened the league in %s"
inline constexpr int kStrLeagueMade = 2305;           // " Made a new league from the shipped ..."
inline constexpr int kStrLeagueOpenAlready = 2306;    // " The league in %s is open already"
inline constexpr int kStrFrameTitleWithLeague = 2307;  // "%s- %s": the title, the folder
inline constexpr int kStrMakeLeagueButton = 2312;      // "&Make": New League's chooser
inline constexpr int kStrLeagueFolderLabel = 2313;     // "&Folder:"
// Status-line hints of the fight-card bar when Enter or "Fi&ght" cannot start a bout.
inline constexpr int kStrHintSameBoxer = 2050;
inline constexpr int kStrHintChooseBoxers = 2051;
// The Window popup's last entry when more children are open than it lists, and its dialog.
inline constexpr int kStrMoreWindows = 2052;        // "&More Windows..."
inline constexpr int kStrSelectWindowTitle = 2053;  // "Select Window"

}  // namespace ringwald::app
