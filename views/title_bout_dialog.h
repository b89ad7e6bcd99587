// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Title Bout dialog: a weight class, its champion (or "vacant") and the challenger, and the
// length, 12 or 15 rounds. For a held title the champion is in the first corner and the
// challenger is any other boxer of the class; for a vacant one any two boxers of the class. "Fight"
// checks the pair against the title as the bout log has it now (docs/championships.md) and
// gives the request of the bout; the frame fights it in a Bout window.

#include <QDialog>
#include <memory>
#include <optional>
#include <vector>

#include "data/league.h"
#include "data/titles.h"
#include "engine/bout.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace ringwald::views {

class TitleBoutDialog : public QDialog {
  Q_OBJECT
 public:
  // Opens on `division`; false from ok() when the league's titles cannot be read (reported).
  TitleBoutDialog(QWidget* parent, const data::League& league, int division);
  ~TitleBoutDialog() override;

  bool ok() const { return m_ok; }
  QComboBox* divisionList() const { return m_divisions; }
  // The champion's name, or "vacant".
  QLabel* championLabel() const { return m_champion; }
  // A vacant title: the first boxer; a held one: the champion alone, disabled.
  QComboBox* firstList() const { return m_first; }
  QComboBox* challengerList() const { return m_second; }
  QComboBox* lengthList() const { return m_lengths; }
  QPushButton* fightButton() const { return m_fight; }
  // Why the chosen pair cannot fight for the title; empty when it can.
  QLabel* refusalLabel() const { return m_refusal; }

  // The bout chosen, once the dialog was accepted.
  const std::optional<engine::BoutRequest>& request() const { return m_request; }

  // "Fight": the request of the chosen bout, accepting the dialog; false (the reason shown in
  // the dialog) when the pair cannot fight for the title or a boxer cannot be read.
  bool fight();

 private:
  void loadDivision(int division);
  void updateRefusal();
  std::optional<records::BoxerKey> chosen(const QComboBox* list) const;

  QComboBox* m_divisions = nullptr;
  QLabel* m_champion = nullptr;
  QComboBox* m_first = nullptr;
  QComboBox* m_second = nullptr;
  QComboBox* m_lengths = nullptr;
  QLabel* m_refusal = nullptr;
  QPushButton* m_fight = nullptr;
  const data::League* m_league;
  data::Championships m_titles;
  std::vector<records::BoxerKey> m_keys;
  std::optional<engine::BoutRequest> m_request;
  bool m_ok = false;
};

}  // namespace ringwald::views
