// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Statistics window: the career figures of every boxer of one division, one line per ratings
// record, in the order of one of the ratings file's keys (name, wins, losses, knockouts, win-loss
// or knockout percentage). At most one is open per division; after each bout of its division it
// is refilled in its current order.

#include <memory>

#include "data/league.h"
#include "records/division.h"
#include "resources/command_ids.h"
#include "views/list_window.h"

namespace ringwald::ui {
class TextPane;
}

namespace ringwald::views {

inline constexpr int kStrStatisticsTitle = 286;  // " Statistics - %s"
inline constexpr int kStatisticsColumns[] = {37, 46, 54, 61, 69, 75};

// A sort command is kCmdSortByName (140) + the SortKey, the ratings key that the listing follows.
inline constexpr int kSortCommandBase = resources::kCmdSortByName;

class StatisticsWindow : public ListWindow {
  Q_OBJECT
 public:
  // Makes the window of `division`, titled and filled by name. Returns nullptr (and leaves no
  // window behind) when the ratings file cannot be opened or the table does not fit in the pane.
  static std::unique_ptr<StatisticsWindow> Create(const data::League& league,
                                                  records::Division division,
                                                  QWidget* parent = nullptr);

  records::Division division() const { return m_info.division; }
  // The league the ratings are read from.
  const data::League& league() const { return *m_league; }
  // The SortKey of the current order (0 at creation).
  int sortKey() const { return m_info.sortIndex(); }

  // The width a Statistics window needs to show every column whole in the pane font: the last
  // column's label from its stop, the pane's frame, margins and scroll bar, and the window's
  // frame in the MDI area. The frame opens wide enough for it where the screen allows.
  static int FullWidth();

  // Refills the pane in the current order (SortStatistics with 140 + the sort index). The
  // caller turns the pane's painting off around it.
  bool refresh() override;

  // The header's columns and the orders they give: Name, Win, Loss, WL Pct., KO's and KO Pct. sort
  // as the Sort menu's six commands do; Draw has no order.
  static int SortCommandOfColumn(int column);
  int sortedColumn() const override;

 protected:
  void headerClicked(int column) override;

 private:
  StatisticsWindow(const data::League& league, records::Division division, QWidget* parent);

  const data::League* m_league;
};

// Appends the division's ratings to `pane` along `sortKey` (0, 1, 2, 4, 5 or 6), first record to
// last. Returns true when the listing ran to its end (a read error after the first record ends it
// early and still counts), false for another key (an internal error), a file that cannot be
// opened, or a full pane.
[[nodiscard]] bool FillStatistics(ui::TextPane& pane, const data::League& league,
                                  records::Division division, int sortKey);

// Empties the pane, keeps command - 140 as the window's sort index (also when the fill then
// fails) and fills the pane along that key. Returns what FillStatistics returned.
[[nodiscard]] bool SortStatistics(StatisticsWindow& window, int command);

// What the frame calls: a new window owned by the caller or nullptr (the program's
// FrameHooks::createStatisticsWindow), and for a sort command SortStatistics on `child` when it is
// a Statistics window, else false.
ui::MdiChild* CreateStatisticsChild(const data::League& league, records::Division division);
bool SortStatisticsChild(ui::MdiChild& child, int command);

}  // namespace ringwald::views
