// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's command vocabulary: every menu and accelerator command id, the window-list ids,
// the system-menu commands the hints know, and the control ids other windows reach. Menus,
// accelerators, dispatch, hints and tests all name these constants; a QAction carries its
// command id as QAction::data() (an int).

namespace ringwald::resources {

// Help popup and the F1 / F12 accelerators.
inline constexpr int kCmdHelpIndex = 100;    // "&Index\tF1"
inline constexpr int kCmdHelpOnHelp = 102;   // "&Help using help"
inline constexpr int kCmdAbout = 110;        // "&About Ringwald..."
inline constexpr int kCmdExit = 111;         // "&Exit Ringwald"
inline constexpr int kCmdRatingSheet = 112;  // F12 only: the rating sheet

// File > Statistics: command 120 + division opens that division's statistics.
inline constexpr int kCmdStatisticsFirst = 120;  // Heavyweight
inline constexpr int kCmdStatisticsLast = 132;   // Flyweight
constexpr int StatisticsCommand(int division) { return kCmdStatisticsFirst + division; }
constexpr bool IsStatisticsCommand(int id) {
  return id >= kCmdStatisticsFirst && id <= kCmdStatisticsLast;
}

// Statistics > Sort. The sort index kept by a Statistics window is the command minus 140; 143
// is not a sort command, 147 and 148 are sort commands with no menu item (status hints only).
inline constexpr int kCmdSortByName = 140;
inline constexpr int kCmdSortByWins = 141;
inline constexpr int kCmdSortByLosses = 142;
inline constexpr int kCmdSortByKos = 144;
inline constexpr int kCmdSortByWinLossPct = 145;
inline constexpr int kCmdSortByKoPct = 146;
inline constexpr int kCmdSortUnlistedFirst = 147;
inline constexpr int kCmdSortUnlistedSecond = 148;
constexpr bool IsSortCommand(int id) { return id >= 140 && id <= 148 && id != 143; }

// Edit popup of the child menus; Copy is also Ctrl+Insert in every child accelerator table.
inline constexpr int kCmdCopy = 182;       // "&Copy\tCtrl+Ins"
inline constexpr int kCmdSelectAll = 185;  // "&Select All"

// Printing.
inline constexpr int kCmdPrinterSetup = 190;   // "&Printer Setup..." / "Printer &Setup..."
inline constexpr int kCmdPrintUnlisted = 191;  // no menu item; its hint is empty
inline constexpr int kCmdPrintBout = 192;      // "&Print Fight Description...\tCtrl+P"
inline constexpr int kCmdPrintStats = 193;     // "&Print Stats report...\tCtrl+P"
inline constexpr int kCmdPrintRecord = 194;    // "&Print Record...\tCtrl+P"

// The League popup, after the program's own popups in every menu.
inline constexpr int kCmdOdds = 150;           // "&Odds..."
inline constexpr int kCmdRankings = 151;       // "&Rankings"
inline constexpr int kCmdSeason = 152;         // "&Season..."
inline constexpr int kCmdUndoLastBout = 153;   // "&Undo last bout..."
inline constexpr int kCmdTitleBout = 154;      // "&Title Bout..."
inline constexpr int kCmdChampionships = 155;  // "&Championships"
inline constexpr int kCmdBoxers = 159;         // "&Boxers..."
constexpr bool IsLeagueCommand(int id) {
  return (id >= kCmdOdds && id <= kCmdChampionships) || id == kCmdBoxers;
}

// The Record window's popup: the chosen history line's bout fought again.
inline constexpr int kCmdReplayBout = 198;    // "Re&play Bout"
inline constexpr int kCmdPrintPreview = 199;  // "Print Pre&view..." of every window that prints

// The Odds and Rankings windows' own popups: print, and copy the whole window (table and charts).
inline constexpr int kCmdPrintOdds = 195;      // "&Print Odds...\tCtrl+P"
inline constexpr int kCmdPrintRankings = 196;  // "&Print Rankings...\tCtrl+P"
inline constexpr int kCmdCopyWindow = 197;     // "Copy &Window"
// The Championships window's popup: print it (and Copy Window as above).
inline constexpr int kCmdPrintChampionships = 200;  // "&Print Championships...\tCtrl+P"

// Hint-only ids (no menu item carries them): the hints of a list window's Print/Sort popup
// ("Print or sort data in %s window") and of its Sort popup.
inline constexpr int kCmdHintDataPopup = 210;
inline constexpr int kCmdHintSortPopup = 211;

// Window popup.
inline constexpr int kCmdTileHorizontally = 295;  // "Tile &Horizontally"
inline constexpr int kCmdCascade = 296;           // "&Cascade"
inline constexpr int kCmdArrangeIcons = 297;      // "Arrange &Icons"
inline constexpr int kCmdCloseAll = 298;          // "Close &All"
inline constexpr int kCmdTileVertically = 299;    // "Tile &Vertically"

// The League popup's league folder commands: another league opened or a new one made, and the
// leagues opened lately, the n-th (from 0) as command 162 + n.
inline constexpr int kCmdOpenLeague = 160;  // "Open Lea&gue..."
inline constexpr int kCmdNewLeague = 161;   // "&New League..."
inline constexpr int kCmdFirstRecentLeague = 162;
inline constexpr int kRecentLeagues = 5;
constexpr bool IsRecentLeagueCommand(int id) {
  return id >= kCmdFirstRecentLeague && id < kCmdFirstRecentLeague + kRecentLeagues;
}

// The window list of the Window popup: the n-th open child (from 0) is command 300 + n.
inline constexpr int kCmdFirstChild = 300;
inline constexpr int kWindowListHintRows = 10;  // 300..309 carry the window-list hint

// Dialog commands: Enter and Escape in a dialog (and Enter in the fight-card bar).
inline constexpr int kCmdOk = 1;
inline constexpr int kCmdCancel = 2;

// System-menu commands (the low 4 bits are not part of the command).
inline constexpr int kScSize = 0xF000;
inline constexpr int kScMove = 0xF010;
inline constexpr int kScMinimize = 0xF020;
inline constexpr int kScMaximize = 0xF030;
inline constexpr int kScNextWindow = 0xF040;
inline constexpr int kScClose = 0xF060;
inline constexpr int kScRestore = 0xF120;
inline constexpr int kScTaskList = 0xF130;

// Control ids. Every MDI child's text pane is control 100; the fight-card bar's controls.
inline constexpr int kPaneControlId = 100;
inline constexpr int kCardRecordButton = 100;
inline constexpr int kCardWeightClassList = 101;
inline constexpr int kCardRoundsList = 102;
inline constexpr int kCardFightButton = 103;
inline constexpr int kCardFirstBoxerList = 104;
inline constexpr int kCardSecondBoxerList = 105;

}  // namespace ringwald::resources
