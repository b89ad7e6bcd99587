// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The hint tables of the status line as data: which string a highlighted menu command, a menu
// popup, a system-menu command, an activated child or a focused fight-card control shows.
// Qt-free, so the tables can be checked on their own; StatusLine applies them.

#include <cstdint>
#include <optional>
#include <span>

#include "ui/child_info.h"

namespace ringwald::ui {

// String ids of the hints shown by name elsewhere.
inline constexpr int kHintClear = 449;             // empty: clears the line
inline constexpr int kHintWindowList = 495;        // " Activate this window"
inline constexpr int kHintBoutActive = 496;        // " <Esc> closes window"
inline constexpr int kHintStatisticsActive = 497;  // " <Esc> closes window"
inline constexpr int kHintRecordActive = 498;      // " <Enter> fights the selected bout again, ..."
inline constexpr int kHintOddsActive = 2208;       // " <Esc> closes window"
inline constexpr int kHintRankingsActive = 2209;   // " <Esc> closes window"
inline constexpr int kHintChampionshipsActive = 2289;  // " <Esc> closes window"
inline constexpr int kHintWeightClass = 499;
inline constexpr int kHintBoxerList = 501;
inline constexpr int kHintRounds = 503;
inline constexpr int kHintFrameSystemMenu = 504;
inline constexpr int kHintChildSystemMenu = 505;   // "%s" = the child's title
inline constexpr int kHintFrameSystemBase = 1000;  // + (command & 0x0FFF) >> 4
inline constexpr int kHintChildSystemBase = 1050;  // the same, "%s" = the child's title

// Longest hint text, window title and formatted hint the line shows (longer ones are cut).
inline constexpr int kMaxHintLength = 127;

struct MenuHintRow {
  int command;
  int hint;
};

// The menu-command table, searched from the first row; then the League commands' rows.
std::span<const MenuHintRow> MenuHintTable();
std::span<const MenuHintRow> LeagueMenuHintTable();

// The hint of a highlighted menu command, nullopt when the table has none (the line clears).
std::optional<int> MenuCommandHint(int command);

// A popup's hint: the first row of the popup table whose command the popup holds.
struct PopupHintRow {
  int command;
  int hint;
  bool forActiveChild;  // shown with the active child's title in place of "%s"
};
std::span<const PopupHintRow> PopupHintTable();
// The League popup's and the Odds and Rankings popups' rows, tested after those.
std::span<const PopupHintRow> LeaguePopupHintTable();

// The first popup row whose command `contains` says the popup holds (nested popups included);
// nullopt when none matches and the line is left as it is.
template <typename Contains>
std::optional<PopupHintRow> PopupHint(Contains contains) {
  for (const auto& row : PopupHintTable()) {
    if (contains(row.command)) return row;
  }
  for (const auto& row : LeaguePopupHintTable()) {
    if (contains(row.command)) return row;
  }
  return std::nullopt;
}

// System-menu command hints: of the frame's own system menu, or of a child's.
int FrameSystemCommandHint(int systemCommand);
int ChildSystemCommandHint(int systemCommand);

// The hint an MDI child of `kind` (ChildKind) shows when it is activated; nullopt for unknown.
std::optional<int> ActivationHint(ChildKind kind);

// The hint a fight-card control shows while it has the focus (controls 101, 102, 104, 105);
// nullopt for the others. Losing the focus clears the line.
std::optional<int> FightCardFocusHint(int controlId);

}  // namespace ringwald::ui
