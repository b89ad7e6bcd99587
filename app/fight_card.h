// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The fight-card bar at the top of the frame, from which every bout and every Record window
// starts: "&Record", the weight classes, the bout lengths, "Fi&ght", and the two boxer lists of
// the chosen class ("vs." between them). It takes every key first while the focus is in it: Tab
// among its tab stops, Alt+R and Alt+G, Enter for a bout; the frame's accelerators do nothing
// there. "&Record" is usable only while a boxer list with a selection has the focus, or the focus
// has just passed from such a list to the button.

#include <QPointer>
#include <QWidget>

#include "engine/bout.h"
#include "records/division.h"
#include "views/boxer_saved.h"
#include "views/record_request.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace ringwald::app {

class Frame;

class FightCard : public QWidget {
  Q_OBJECT
 public:
  // Size of the bar in dialog units of its font (8-point sans-serif).
  static constexpr int kWidthUnits = 365;
  static constexpr int kHeightUnits = 30;

  // Makes the bar with its controls and fills its lists (division 0, "10 Rounds"); a boxer file
  // that cannot be read leaves the rounds and weight-class lists empty and the focus rules off.
  explicit FightCard(Frame& frame);

  // The control with dialog id `id` (100 to 105; kCardRecordButton, ... of command_ids.h).
  QWidget* control(int id) const;
  QPushButton* recordButton() const { return m_record; }
  QPushButton* fightButton() const { return m_fight; }
  QComboBox* weightClassList() const { return m_weightClasses; }
  QComboBox* roundsList() const { return m_rounds; }
  QComboBox* firstBoxerList() const { return m_firstBoxers; }
  QComboBox* secondBoxerList() const { return m_secondBoxers; }

  // "Fi&ght" (and Enter): reads both boxers and opens a Bout window. With a list that has no
  // selection, or the same boxer on both sides, nothing is read and the status line says why.
  void fightAction();
  // The pair, length and division chosen now, both boxers read from the boxer file into
  // `request`. Returns false when the lists do not hold two different boxers (nothing read) or
  // a boxer cannot be read (reported).
  [[nodiscard]] bool readPair(engine::BoutRequest& request) const;
  // The bout length chosen in the rounds list (0 when none is).
  std::uint16_t rounds() const;
  // "&Record": the Record window of the boxer of the list that last had the focus.
  void recordAction();
  // Gives the focus back to the control of the bar that last had it.
  void takeFocus();
  // Fills the boxer lists of the chosen weight class again from the frame's league (another
  // league was opened); neither list shows a boxer then.
  void refill();
  // Fills the boxer lists again after `change` (League > Boxers...), keeping the weight class,
  // the length and the boxer chosen in each list: the saved boxer under his new name, and no
  // boxer where the one chosen was removed.
  void boxerSaved(const views::BoxerSaved& change);

  const engine::BoutRequest& boutRequest() const { return m_boutRequest; }
  const views::RecordRequest& recordRequest() const { return m_recordRequest; }
  // The window that had the focus just before "&Record" received it.
  QWidget* lastFocus() const { return m_lastFocus; }

  // Pixels of `units` dialog units across and down, in the bar's font.
  int unitsToPixelsX(int units) const;
  int unitsToPixelsY(int units) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool fillBoxerLists(records::Division division);
  // The hint that refuses a bout of the lists' choice, 0 when the bout can start.
  int refusalHint() const;
  bool fillWeightClasses();
  bool fillRounds();
  void layOut();
  void divisionChanged(int index);
  void boxerSelectionChanged();
  // "Fi&ght" is usable while the lists hold two different boxers.
  void enableFight();
  bool handleKey(QObject* watched, QKeyEvent* key);
  bool overridesShortcut(const QKeyEvent* key) const;
  void focusChanged(QWidget* old, QWidget* now);

  Frame& m_frame;
  QPushButton* m_record = nullptr;
  QComboBox* m_weightClasses = nullptr;
  QComboBox* m_rounds = nullptr;
  QPushButton* m_fight = nullptr;
  QComboBox* m_firstBoxers = nullptr;
  QLabel* m_versus = nullptr;
  QComboBox* m_secondBoxers = nullptr;
  bool m_focusRules = false;  // the Record button's and the boxer lists' focus rules are on
  QPointer<QWidget> m_lastFocus;
  QPointer<QWidget> m_lastBarFocus;
  QPointer<QWidget> m_currentFocus;  // the focus holder as last reported
  engine::BoutRequest m_boutRequest{};
  views::RecordRequest m_recordRequest{};
};

}  // namespace ringwald::app
