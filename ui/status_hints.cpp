// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/status_hints.h"

#include "resources/command_ids.h"
#include "ui/child_info.h"

namespace ringwald::ui {
namespace {

namespace ids = resources;

// Menu command -> hint. 147, 148, 191, 210 and 211 have no menu item but keep their rows;
// 194 (Print Record) has none, so highlighting it clears the line.
constexpr MenuHintRow kMenuHints[] = {
    {ids::kCmdHelpIndex, 450},
    {ids::kCmdHelpOnHelp, 451},
    {ids::kCmdAbout, 452},
    {ids::kCmdExit, 453},
    {ids::StatisticsCommand(0), 454},
    {ids::StatisticsCommand(1), 455},
    {ids::StatisticsCommand(2), 456},
    {ids::StatisticsCommand(3), 457},
    {ids::StatisticsCommand(4), 458},
    {ids::StatisticsCommand(5), 459},
    {ids::StatisticsCommand(6), 460},
    {ids::StatisticsCommand(7), 461},
    {ids::StatisticsCommand(8), 462},
    {ids::StatisticsCommand(9), 463},
    {ids::StatisticsCommand(10), 464},
    {ids::StatisticsCommand(11), 465},
    {ids::StatisticsCommand(12), 466},
    {ids::kCmdSortByName, 467},
    {ids::kCmdSortByWins, 468},
    {ids::kCmdSortByLosses, 469},
    {ids::kCmdSortByKos, 470},
    {ids::kCmdSortByWinLossPct, 471},
    {ids::kCmdSortByKoPct, 472},
    {ids::kCmdSortUnlistedFirst, 473},
    {ids::kCmdSortUnlistedSecond, 474},
    {ids::kCmdCopy, 475},
    {ids::kCmdSelectAll, 476},
    {ids::kCmdPrinterSetup, 477},
    {ids::kCmdPrintUnlisted, 478},
    {ids::kCmdPrintBout, 479},
    {ids::kCmdPrintStats, 480},
    {ids::kCmdTileHorizontally, 491},
    {ids::kCmdCascade, 492},
    {ids::kCmdArrangeIcons, 493},
    {ids::kCmdCloseAll, 494},
    {ids::kCmdTileVertically, 490},
    {ids::kCmdFirstChild + 0, kHintWindowList},
    {ids::kCmdFirstChild + 1, kHintWindowList},
    {ids::kCmdFirstChild + 2, kHintWindowList},
    {ids::kCmdFirstChild + 3, kHintWindowList},
    {ids::kCmdFirstChild + 4, kHintWindowList},
    {ids::kCmdFirstChild + 5, kHintWindowList},
    {ids::kCmdFirstChild + 6, kHintWindowList},
    {ids::kCmdFirstChild + 7, kHintWindowList},
    {ids::kCmdFirstChild + 8, kHintWindowList},
    {ids::kCmdFirstChild + 9, kHintWindowList},
    {ids::kCmdHintDataPopup, 1152},
    {ids::kCmdHintSortPopup, 1157},
};
// Adding or removing a row means changing this number too. It guards this table only, not the
// League or popup tables.
static_assert(std::size(kMenuHints) == 48);

// Tested in this order: the File popup holds both Exit and the Statistics submenu and shows
// 1150; the Statistics submenu alone shows 1158.
constexpr PopupHintRow kPopupHints[] = {
    {ids::kCmdExit, 1150, false},      {ids::kCmdHelpIndex, 1153, false},
    {ids::kCmdPrintBout, 1151, true},  {ids::kCmdStatisticsFirst, 1158, false},
    {ids::kCmdPrintStats, 1152, true}, {ids::kCmdSortByName, 1157, false},
    {ids::kCmdCopy, 1154, true},       {ids::kCmdTileHorizontally, 1155, false},
};

// The League popup, the Odds and Rankings windows' commands and the commands added since,
// searched after the table above.
constexpr MenuHintRow kLeagueMenuHints[] = {
    {ids::kCmdOdds, 2200},          {ids::kCmdRankings, 2201},
    {ids::kCmdSeason, 2202},        {ids::kCmdPrintOdds, 2203},
    {ids::kCmdPrintRankings, 2204}, {ids::kCmdCopyWindow, 2205},
    {ids::kCmdUndoLastBout, 2278},  {ids::kCmdReplayBout, 2277},
    {ids::kCmdPrintPreview, 2248},  {ids::kCmdTitleBout, 2280},
    {ids::kCmdChampionships, 2281}, {ids::kCmdPrintChampionships, 2204},
    {ids::kCmdBoxers, 2400},
};
// The league folder commands, searched last.
constexpr MenuHintRow kLeagueFolderHints[] = {
    {ids::kCmdOpenLeague, 2309},
    {ids::kCmdNewLeague, 2310},
    {ids::kCmdFirstRecentLeague + 0, 2311},
    {ids::kCmdFirstRecentLeague + 1, 2311},
    {ids::kCmdFirstRecentLeague + 2, 2311},
    {ids::kCmdFirstRecentLeague + 3, 2311},
    {ids::kCmdFirstRecentLeague + 4, 2311},
};
static_assert(std::size(kLeagueFolderHints) == 2 + ids::kRecentLeagues);
// Their popups, tested after the rows above (none of those commands is in these popups).
constexpr PopupHintRow kLeaguePopupHints[] = {
    {ids::kCmdOdds, 2206, false},
    {ids::kCmdCopyWindow, 2207, true},
};

// Drops the top four and the low four bits of a 16-bit code and keeps the eight between: 0xF060 &
// 0x0FFF is 0x060, shifted right by 4 gives 6. Codes that differ only in their low four bits share
// an offset, so 0xF012 and 0xF010 both give 1.
int SystemCommandOffset(int systemCommand) { return (systemCommand & 0x0FFF) >> 4; }

}  // namespace

// The spans point at constant arrays that live as long as the program, so callers may keep them.
std::span<const MenuHintRow> MenuHintTable() { return kMenuHints; }

std::optional<int> MenuCommandHint(int command) {
  for (const auto& row : kMenuHints) {
    if (row.command == command) return row.hint;
  }
  for (const auto& row : kLeagueMenuHints) {
    if (row.command == command) return row.hint;
  }
  for (const auto& row : kLeagueFolderHints) {
    if (row.command == command) return row.hint;
  }
  return std::nullopt;
}

std::span<const MenuHintRow> LeagueMenuHintTable() { return kLeagueMenuHints; }

std::span<const PopupHintRow> PopupHintTable() { return kPopupHints; }
std::span<const PopupHintRow> LeaguePopupHintTable() { return kLeaguePopupHints; }

// With 0xF060 this gives 1000 + 6 = 1006, and the child version below gives 1050 + 6 = 1056. The
// bases are 50 apart, so the two ranges stay separate only for offsets below 50.
int FrameSystemCommandHint(int systemCommand) {
  return kHintFrameSystemBase + SystemCommandOffset(systemCommand);
}

int ChildSystemCommandHint(int systemCommand) {
  return kHintChildSystemBase + SystemCommandOffset(systemCommand);
}

std::optional<int> ActivationHint(ChildKind kind) {
  switch (kind) {
    case ChildKind::Bout:
      return kHintBoutActive;
    case ChildKind::Statistics:
      return kHintStatisticsActive;
    case ChildKind::Record:
      return kHintRecordActive;
    case ChildKind::Odds:
      return kHintOddsActive;
    case ChildKind::Rankings:
      return kHintRankingsActive;
    case ChildKind::Championships:
      return kHintChampionshipsActive;
  }
  return std::nullopt;
}

// Both boxer lists share one hint. StatusLine's event filter asks here on focus gain and on focus
// loss, so the answer must depend on the control id alone.
std::optional<int> FightCardFocusHint(int controlId) {
  switch (controlId) {
    case ids::kCardWeightClassList:
      return kHintWeightClass;
    case ids::kCardRoundsList:
      return kHintRounds;
    case ids::kCardFirstBoxerList:
    case ids::kCardSecondBoxerList:
      return kHintBoxerList;
    default:
      return std::nullopt;
  }
}

}  // namespace ringwald::ui
