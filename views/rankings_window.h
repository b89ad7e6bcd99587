// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Rankings window: the boxers of one division ranked by their Elo rating over the posted
// results (league/rankings.h), one line each under a header strip (rank, name, rating, record,
// knockouts, last five, streak), and below the table a line chart of the selected boxer's rating
// after each of his bouts. At most one per division. It reads the division's bouts when it opens
// and keeps the standings as running state: a bout of the division posted afterwards is rated
// into them from its log entry alone.

#include <memory>
#include <optional>

#include "data/titles.h"
#include "league/rankings.h"
#include "records/division.h"
#include "views/list_window.h"

namespace ringwald::views {

class ChartView;

inline constexpr int kStrRankingsHeader = 2240;  // " Rank\tName\tRating\tRecord\tKO's\t..."
inline constexpr int kStrRankingsTitle = 2213;   // " Rankings - %s"
// The tab stops of the header's columns, and after the streak the champion's mark.
inline constexpr int kRankingsColumns[] = {6, 40, 47, 57, 63, 73, 80};

class RankingsWindow : public ListWindow {
  Q_OBJECT
 public:
  // The division's window, filled. nullptr when the division's files cannot be read (reported)
  // or the table does not fit in the pane.
  static std::unique_ptr<RankingsWindow> Create(const data::League& league,
                                                records::Division division,
                                                QWidget* parent = nullptr);

  records::Division division() const { return m_info.division; }
  const roster::Rankings& rankings() const { return m_rankings; }

  // Reads the results again and refills the table, keeping the selected boxer.
  bool refresh() override;
  // Rates the log's new bouts into the standings and shows the table again, keeping the selected
  // boxer; the whole division is read again only when a bout names a boxer the table lacks.
  bool takeBout() override;
  std::optional<ui::PrintContent> printContent() const override;
  void copyWindow() override;

  // The boxer whose chart is shown (index into rankings().standings), -1 for none; selecting
  // puts the caret on his line.
  int selectedBoxer() const { return m_selected; }
  void selectBoxer(int index);

  void drawChart(QPainter& painter, const QRect& area) const;

  // The order of the lines: by the header column clicked last (Rank at first): Rank, Name,
  // Rating (highest first), Record (most wins first) or KO's (most first); the unranked boxers
  // after the ranked ones in the Rank order. Last 5 and Streak give no order.
  int sortedColumn() const override { return m_sortColumn; }
  void sortByColumn(int column);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void headerClicked(int column) override { sortByColumn(column); }

 private:
  RankingsWindow(const data::League& league, records::Division division, QWidget* parent);
  [[nodiscard]] bool fill();
  // The table of m_rankings in the window's order, the boxer `keep` selected when he is listed.
  [[nodiscard]] bool show(const std::optional<records::BoxerKey>& keep);
  std::optional<records::BoxerKey> selectedKey() const;
  void onCaretMoved();
  void markSelected();

  const data::League* m_league;
  roster::Rankings m_rankings;
  // The titles as of the standings' place in the log: the division's champion is marked.
  data::Championships m_titles;
  ChartView* m_chart = nullptr;
  int m_selected = -1;
  int m_sortColumn = 0;
  bool m_filling = false;
};

}  // namespace ringwald::views
