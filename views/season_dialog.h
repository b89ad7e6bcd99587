// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Season dialog: a division's round robin (every pair fights once, a card a day, corners
// alternating), fought and posted as `ringwald-cli season` does, one bout per turn of the event
// loop so that the progress bar moves and Cancel answers. Cancel stops between two bouts: every
// bout fought so far stays posted, none is posted by halves. A season that runs to its end may
// end with a title bout between the two best of it, the day after its last card.

#include <QDialog>
#include <QTimer>
#include <cstddef>
#include <vector>

#include "league/season.h"
#include "records/division.h"
#include "roster/division_roster.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace ringwald::views {

class SeasonDialog : public QDialog {
  Q_OBJECT
 public:
  // Opens on `division` and the length `rounds` (3, 6, 10, 12 or 15; others show 10).
  SeasonDialog(QWidget* parent, data::League& league, records::Division division, int rounds);
  ~SeasonDialog() override;

  QComboBox* divisionList() const { return m_divisions; }
  QComboBox* lengthList() const { return m_lengths; }
  QRadioButton* clockSeeds() const { return m_clock; }
  QRadioButton* numberSeeds() const { return m_number; }
  QSpinBox* seedBox() const { return m_seed; }
  QDateEdit* startDate() const { return m_start; }
  QCheckBox* titleBoutBox() const { return m_titleBout; }
  QComboBox* titleLengthList() const { return m_titleLengths; }
  QPushButton* fightButton() const { return m_fight; }
  QPushButton* cancelButton() const { return m_cancel; }
  QProgressBar* progress() const { return m_progress; }

  // "&Fight": reads the division and starts the season; false (message shown) when it holds
  // fewer than two boxers, cannot be read or its season does not fit the calendar.
  bool startSeason();
  bool isRunning() const { return m_timer.isActive(); }
  // The division whose bouts were posted, -1 while none was.
  int postedDivision() const {
    return m_report.bouts > 0 || m_report.tally.unfinished > 0 ? m_options.division : -1;
  }
  const roster::SeasonReport& report() const { return m_report; }
  std::size_t scheduled() const { return m_schedule.size(); }

  // One bout of the schedule, fought and posted whole (what each turn of the event loop does);
  // after the last, the title bout when one was asked for.
  void fightOneBout();

 public slots:
  // Cancel: before the season, closes the dialog; during it, stops after the bout being fought.
  void reject() override;

 signals:
  void seasonEnded(bool complete);

 private:
  void finish(bool complete);

  QComboBox* m_divisions = nullptr;
  QComboBox* m_lengths = nullptr;
  QRadioButton* m_clock = nullptr;
  QRadioButton* m_number = nullptr;
  QSpinBox* m_seed = nullptr;
  QDateEdit* m_start = nullptr;
  QCheckBox* m_titleBout = nullptr;
  QComboBox* m_titleLengths = nullptr;
  QLabel* m_status = nullptr;
  QProgressBar* m_progress = nullptr;
  QPushButton* m_fight = nullptr;
  QPushButton* m_cancel = nullptr;
  QTimer m_timer;

  roster::SeasonOptions m_options;
  roster::DivisionBoxers m_boxers;
  data::League* m_league;
  std::vector<roster::SeasonBout> m_schedule;
  std::size_t m_next = 0;
  bool m_titleFought = false;  // the title bout's turn has come and gone
  roster::SeasonReport m_report;
  std::unique_ptr<roster::SeasonPoster> m_poster;
};

// Shows the dialog modally. Returns the division whose bouts were posted, or -1.
int RunSeasonDialog(QWidget* parent, data::League& league, records::Division division, int rounds);

}  // namespace ringwald::views
