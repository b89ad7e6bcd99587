// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/menus.h"

#include "resources/command_ids.h"

namespace ringwald::resources {
namespace {

constexpr MenuItem Command(int command, std::string_view text) {
  return {MenuItemKind::Command, command, text, {}};
}
constexpr MenuItem Separator() { return {MenuItemKind::Separator, 0, {}, {}}; }
// Keeps only a view of the items, so they must be an array that lives as long as the menu, as the
// static tables here do. The command stays 0 because a popup is opened, not dispatched.
constexpr MenuItem Popup(std::string_view text, std::span<const MenuItem> items) {
  return {MenuItemKind::Popup, 0, text, items};
}

// File > Statistics: command 120 + division, in division order.
constexpr MenuItem kStatisticsItems[] = {
    Command(120, "&Heavyweight"),       Command(121, "&Cruiserweight"),
    Command(122, "&Light Heavy"),       Command(123, "&Middleweight"),
    Command(124, "&Jr. Middleweight"),  Command(125, "&Welterweight"),
    Command(126, "&Jr. Welterweight"),  Command(127, "&Lightweight"),
    Command(128, "&Jr. Lightweight"),   Command(129, "&Featherweight"),
    Command(130, "&Jr. Featherweight"), Command(131, "&Bantamweight"),
    Command(132, "&Flyweight"),
};

// The frame's File popup and the child menus' one differ in two texts.
constexpr MenuItem kFrameFile[] = {
    Command(kCmdPrinterSetup, "&Printer Setup..."),
    Popup("&Statistics", kStatisticsItems),
    Separator(),
    Command(kCmdExit, "&Exit Ringwald"),
};
constexpr MenuItem kChildFile[] = {
    Command(kCmdPrinterSetup, "Printer &Setup..."), Command(kCmdPrintPreview, "Print Pre&view..."),
    Popup("&Statistics", kStatisticsItems),         Separator(),
    Command(kCmdExit, "&Exit Ringwald..."),
};

// The text after the tab only displays the key; nothing in these tables binds it.
constexpr MenuItem kHelp[] = {
    Command(kCmdHelpIndex, "&Index\tF1"),
    Command(kCmdHelpOnHelp, "&Help using help"),
    Separator(),
    Command(kCmdAbout, "&About Ringwald..."),
};

constexpr MenuItem kEdit[] = {
    Command(kCmdCopy, "&Copy\tCtrl+Ins"),
    Command(kCmdSelectAll, "&Select All"),
};

// The open children, commands 300 + n, are not listed here, so MenuContains does not find them in
// any of these menus.
constexpr MenuItem kWindow[] = {
    Command(kCmdTileVertically, "Tile &Vertically"),
    Command(kCmdTileHorizontally, "Tile &Horizontally"),
    Command(kCmdCascade, "&Cascade"),
    Command(kCmdArrangeIcons, "Arrange &Icons"),
    Command(kCmdCloseAll, "Close &All"),
};

// Ctrl+P stands beside a different command in each child's own popup (192 here, 193 for
// statistics, 194 for a record), so the key's meaning depends on which window is active.
constexpr MenuItem kBout[] = {
    Command(kCmdPrintBout, "&Print Fight Description...\tCtrl+P"),
};

// The items are not in command order (140, 145, 146, 141, 142, 144). Each carries its own id, so
// the rows can be rearranged freely, but the sort index must come from the command minus 140, not
// from the position: "By Win-&loss pct." is second here and has index 5.
constexpr MenuItem kSort[] = {
    Command(kCmdSortByName, "By Last &name"), Command(kCmdSortByWinLossPct, "By Win-&loss pct."),
    Command(kCmdSortByKoPct, "By KO pct."),   Command(kCmdSortByWins, "By &Wins"),
    Command(kCmdSortByLosses, "By Lo&sses"),  Command(kCmdSortByKos, "By KO's"),
};
constexpr MenuItem kStatistics[] = {
    Command(kCmdPrintStats, "&Print Stats report...\tCtrl+P"),
    Popup("&Sort", kSort),
};

constexpr MenuItem kRecord[] = {
    Command(kCmdPrintRecord, "&Print Record...\tCtrl+P"),
    Command(kCmdReplayBout, "Re&play Bout"),
};

// Odds, rankings and seasons: the last popup of every menu, so that the others keep their
// places.
constexpr MenuItem kLeague[] = {
    // The frame lists the recent leagues after New League.
    Command(kCmdOpenLeague, "Open Lea&gue..."),
    Command(kCmdNewLeague, "&New League..."),
    Separator(),
    Command(kCmdOdds, "&Odds..."),
    Command(kCmdRankings, "&Rankings"),
    Command(kCmdSeason, "&Season..."),
    Command(kCmdUndoLastBout, "&Undo last bout..."),
    Command(kCmdTitleBout, "&Title Bout..."),
    Command(kCmdChampionships, "&Championships"),
    Command(kCmdBoxers, "&Boxers..."),
};

constexpr MenuItem kOdds[] = {
    Command(kCmdPrintOdds, "&Print Odds...\tCtrl+P"),
    Command(kCmdCopyWindow, "Copy &Window"),
};
constexpr MenuItem kRankings[] = {
    Command(kCmdPrintRankings, "&Print Rankings...\tCtrl+P"),
    Command(kCmdCopyWindow, "Copy &Window"),
};
constexpr MenuItem kChampionships[] = {
    Command(kCmdPrintChampionships, "&Print Championships...\tCtrl+P"),
    Command(kCmdCopyWindow, "Copy &Window"),
};

constexpr MenuItem kFrameMenu[] = {
    Popup("&File", kFrameFile),
    Popup("&League", kLeague),
    Popup("\b&Help", kHelp),
};
constexpr MenuItem kBoutMenu[] = {
    Popup("&File", kChildFile), Popup("&Bout", kBout),     Popup("&Edit", kEdit),
    Popup("&Window", kWindow),  Popup("&League", kLeague), Popup("\b&Help", kHelp),
};
constexpr MenuItem kStatisticsMenu[] = {
    Popup("&File", kChildFile), Popup("&Statistics", kStatistics), Popup("&Edit", kEdit),
    Popup("&Window", kWindow),  Popup("&League", kLeague),         Popup("\b&Help", kHelp),
};
constexpr MenuItem kRecordMenu[] = {
    Popup("&File", kChildFile), Popup("&Record", kRecord), Popup("&Edit", kEdit),
    Popup("&Window", kWindow),  Popup("&League", kLeague), Popup("\b&Help", kHelp),
};

constexpr MenuItem kOddsMenu[] = {
    Popup("&File", kChildFile), Popup("&Odds", kOdds),     Popup("&Edit", kEdit),
    Popup("&Window", kWindow),  Popup("&League", kLeague), Popup("\b&Help", kHelp),
};
constexpr MenuItem kRankingsMenu[] = {
    Popup("&File", kChildFile), Popup("&Rankings", kRankings), Popup("&Edit", kEdit),
    Popup("&Window", kWindow),  Popup("&League", kLeague),     Popup("\b&Help", kHelp),
};
constexpr MenuItem kChampionshipsMenu[] = {
    Popup("&File", kChildFile), Popup("&Championships", kChampionships),
    Popup("&Edit", kEdit),      Popup("&Window", kWindow),
    Popup("&League", kLeague),  Popup("\b&Help", kHelp),
};

}  // namespace

std::span<const MenuItem> FindMenu(int id) {
  switch (id) {
    case kMenuFrame:
      return kFrameMenu;
    case kMenuBout:
      return kBoutMenu;
    case kMenuStatistics:
      return kStatisticsMenu;
    case kMenuRecord:
      return kRecordMenu;
    case kMenuOdds:
      return kOddsMenu;
    case kMenuRankings:
      return kRankingsMenu;
    case kMenuChampionships:
      return kChampionshipsMenu;
    default:
      return {};
  }
}

bool MenuContains(std::span<const MenuItem> items, int command) {
  for (const MenuItem& item : items) {
    // The kind is tested as well as the number, since separators and popups carry command 0 and
    // would otherwise match a search for 0.
    if (item.kind == MenuItemKind::Command && item.command == command) return true;
    // Searches depth first. For 140 in the statistics menu it goes through File and its nested
    // division list without a match, then finds the item in Statistics > Sort.
    if (item.kind == MenuItemKind::Popup && MenuContains(item.items, command)) return true;
  }
  return false;
}

}  // namespace ringwald::resources
