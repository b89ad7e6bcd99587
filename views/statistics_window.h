// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Statistics window: the career figures of every boxer of one division, one line per ratings
// record, in the order of one of the ratings file's keys (name, wins, losses, knockouts, win-loss
// or knockout percentage). At most one is open per division. After each bout of its division it
// takes the new bouts from the bout log: the two boxers' rows get their new figures and move to
// their new places in the order, and nothing else is read or redrawn.

#include <memory>
#include <optional>
#include <vector>

#include "data/league.h"
#include "data/ratings_record.h"
#include "league/log_follow.h"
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

  // Refills the pane in the current order (SortStatistics with 140 + the sort index), keeping
  // the selected boxer's row selected and the scroll position. The caller turns the pane's
  // painting off around it.
  bool refresh() override;
  // Takes the bouts of the division posted since the pane was filled, as the bout log has them
  // (each entry's career lines before and after the bout): each boxer's row gets his new figures
  // and, where the order follows a figure that changed, moves to where a new listing would put
  // it; the selected row, the order and the scroll position stay. A bout whose boxer's row shows
  // other figures than the bout started from (an undo, a restore or an editor's save that the
  // window was not refreshed after), a bout undone or set aside before the window saw it, a boxer
  // the pane does not list and text taken out of the pane refill the window as refresh does. The
  // cost is that of the two boxers' rows, whatever the size of the log or the division.
  bool takeBout() override;

  // The header's columns and the orders they give: Name, Win, Loss, WL Pct., KO's and KO Pct. sort
  // as the Sort menu's six commands do; Draw has no order.
  static int SortCommandOfColumn(int column);
  int sortedColumn() const override;

 protected:
  void headerClicked(int column) override;

 private:
  friend bool SortStatistics(StatisticsWindow& window, int command);

  // Where the caret or the selection's anchor stands: a column of a boxer's row, or past the
  // last row.
  struct Spot {
    std::optional<records::BoxerKey> boxer;
    int column = 0;
  };
  struct View {
    Spot anchor, caret;
    int vertical = 0, horizontal = 0;
  };

  StatisticsWindow(const data::League& league, records::Division division, QWidget* parent);
  // Empties the pane and lists the division along `sortKey`; with `placeInLog`, the log's place
  // is taken first, so that the bouts posted from then on are handed to takeBout.
  [[nodiscard]] bool fillAlong(int sortKey, bool placeInLog = true);
  // Moves the rows of `changed` (new records of boxers the pane lists) to their new figures and
  // places; false when the file or the pane disagrees with the rows, and nothing is sure.
  [[nodiscard]] bool placeRows(const std::vector<data::RatingsRecord>& changed);
  int rowOf(const records::BoxerKey& boxer) const;
  Spot spotOf(int position) const;
  int positionOf(const Spot& spot) const;
  View saveView() const;
  void restoreView(const View& view);
  void removeRow(int row);
  void insertRow(int row, const data::RatingsRecord& record);

  const data::League* m_league;
  // The records shown, one per pane line, in the listing's order.
  std::vector<data::RatingsRecord> m_rows;
  // The bout log read up to here; valid while m_following.
  roster::LogPosition m_log;
  bool m_following = false;
  // The pane's text was changed by something else than the window (a key that deletes).
  bool m_edited = false;
  bool m_editing = false;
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
