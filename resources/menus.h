// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's menus as plain tables: menu 80 (the frame's own, while no child is active) and
// the menus of the three child kinds, 81 (Bout), 83 (Statistics) and 84 (Record). A menu is its
// row of popups; a popup holds commands, separators and nested popups. Texts are the program's
// own: '&' marks the mnemonic, "\t" leads the accelerator shown beside the item, and a leading
// '\b' in a popup's title sets that popup at the right end of the menu bar.

#include <span>
#include <string_view>

namespace ringwald::resources {

inline constexpr int kMenuFrame = 80;
inline constexpr int kMenuBout = 81;
inline constexpr int kMenuStatistics = 83;
inline constexpr int kMenuRecord = 84;
// The Odds and Rankings windows' menus.
inline constexpr int kMenuOdds = 85;
inline constexpr int kMenuRankings = 86;
inline constexpr int kMenuChampionships = 87;

inline constexpr char kMenuRightJustify = '\b';

enum class MenuItemKind { Command, Separator, Popup };

struct MenuItem {
  MenuItemKind kind;
  int command;                      // Command items; 0 otherwise
  std::string_view text;            // Command and Popup items
  std::span<const MenuItem> items;  // Popup items
};

// The popups of menu `id` from left to right; empty when the program has no such menu.
std::span<const MenuItem> FindMenu(int id);

// True when `items` hold `command`, nested popups included.
bool MenuContains(std::span<const MenuItem> items, int command);

}  // namespace ringwald::resources
