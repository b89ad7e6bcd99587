// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Championships window: every weight class's title as the bout log decides it
// (data/titles.h), one line a class under a header strip (class, champion or "vacant", since
// when, defences), and below the table the lineage of the selected class, reign by reign: how
// each was won, its defences and how it ended. One for the league. After a bout it reads only the
// log's new entries: a title bout or a vacating changes its class's line and lineage, any other
// entry nothing.

#include <memory>

#include "data/league.h"
#include "data/titles.h"
#include "league/log_follow.h"
#include "views/list_window.h"

class QPlainTextEdit;

namespace ringwald::views {

inline constexpr int kStrChampionshipsHeader = 2284;  // " Weight class\tChampion\tSince\t..."
inline constexpr int kStrChampionshipsTitle = 2283;   // " Championships"
inline constexpr int kChampionshipsColumns[] = {20, 58, 72};

class ChampionshipsWindow : public ListWindow {
  Q_OBJECT
 public:
  // The window, filled; nullptr when the bout log cannot be read (reported).
  static std::unique_ptr<ChampionshipsWindow> Create(const data::League& league,
                                                     QWidget* parent = nullptr);

  const data::Championships& titles() const { return m_titles; }
  // The class whose lineage is shown; selecting puts the caret on its line.
  int selectedDivision() const { return m_selected; }
  void selectDivision(int division);
  // The lineage below the table, one reign a line.
  QPlainTextEdit* lineagePane() const { return m_lineage; }
  QString lineageText() const;

  // Reads the titles again from the whole log (after an undo or a restore).
  bool refresh() override;
  // Takes the log's entries since the last look; the selected class and the scroll position stay.
  bool takeBout() override;
  std::optional<ui::PrintContent> printContent() const override;
  void copyWindow() override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  ChampionshipsWindow(const data::League& league, QWidget* parent);
  [[nodiscard]] bool fill();
  void showLineage();
  // The lineage after a bout of the selected class: its last reign shown again, and the reigns
  // after it added.
  void updateLineage();
  void placeCaret();
  void onCaretMoved();
  // Puts the class's line as its title stands now in place of the one shown.
  [[nodiscard]] bool showTitleLine(int division);

  const data::League* m_league;
  data::Championships m_titles;
  // The log read up to here (valid while m_following), and the last title entry taken from it.
  roster::LogPosition m_log;
  bool m_following = false;
  std::uint32_t m_lastTitleEntry = 0;
  QPlainTextEdit* m_lineage = nullptr;
  int m_selected = 0;
  bool m_filling = false;
  bool m_edited = false;  // the pane's text changed other than by the window
  // The reigns of the selected class that the lineage pane shows.
  std::size_t m_lineageReigns = 0;
};

}  // namespace ringwald::views
