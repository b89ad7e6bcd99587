// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Odds window: the exact outcome distribution of the fight card's pair over all 65,536 seeds
// (every bout the program can give them), fought silently on worker threads while a progress bar
// and Cancel show. Then a table (the first boxer's wins and losses by knockout, referee and
// physician stoppage and decision, the draws, the stoppages by round) and two charts: the two
// boxers' ways of winning side by side, and the stoppage-round histogram. Nothing is posted.

#include <QTimer>
#include <array>
#include <memory>
#include <optional>

#include "engine/bout.h"
#include "league/seed_sweep.h"
#include "ui/mdi_child.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace ringwald::ui {
class TextPane;
}

namespace ringwald::views {

class ChartView;

inline constexpr int kStrOddsTitle = 2212;  // " Odds - %s vs. %s, %d rounds"
// The table's columns in average character widths: the result's name, then for each boxer a
// column headed by his last name (as wide as that name needs, at least a count's width) and a
// per-cent column.
inline constexpr int kOddsResultColumn = 16;
inline constexpr int kOddsFigureColumn = 9;

class OddsWindow : public ui::MdiChild {
  Q_OBJECT
 public:
  // A window for the pair and length of `request`, its sweep started. nullptr, after message
  // 2230, when the two boxers are not two different boxers.
  static std::unique_ptr<OddsWindow> Create(const engine::BoutRequest& request,
                                            QWidget* parent = nullptr);
  ~OddsWindow() override;

  ui::TextPane* pane() const override { return m_pane; }
  std::optional<ui::PrintContent> printContent() const override;
  void copyWindow() override;

  // The sweep: running until finished or cancelled; the tally of a finished one.
  bool isRunning() const { return m_sweep != nullptr; }
  bool isComplete() const { return m_tally.has_value(); }
  const std::optional<roster::BoutTally>& tally() const { return m_tally; }
  void cancel();
  // Worker threads of the sweep that have not ended (0 once it is over).
  unsigned runningThreads() const;

  // Draws both charts into `area`, one above the other (screen, paper, clipboard).
  void drawCharts(QPainter& painter, const QRect& area) const;

 signals:
  void finished(bool complete);

 private:
  explicit OddsWindow(const engine::BoutRequest& request);
  void poll();
  void showTable();

  engine::BoutRequest m_request;
  QString m_firstName, m_secondName, m_firstLast, m_secondLast;
  std::array<int, 4> m_columns{};  // tab stops in average character widths
  ui::TextPane* m_pane = nullptr;
  ChartView* m_charts = nullptr;
  QProgressBar* m_progress = nullptr;
  QPushButton* m_cancel = nullptr;
  QLabel* m_status = nullptr;
  QTimer m_poll;
  std::unique_ptr<roster::SeedSweep> m_sweep;
  std::optional<roster::BoutTally> m_tally;
  roster::BoutTally m_partial;
};

}  // namespace ringwald::views
