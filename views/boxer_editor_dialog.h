// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Boxers dialog of the League popup: a weight class's boxers (name, record, overall rating)
// with New, Edit, Duplicate, Remove, Import... and Export..., and the form of one boxer: his
// names and history stem, the fan ratings, work rate round by round (or the same every round),
// the injuries in turn, and an Expert section of the profile tokens that overrides what the
// ratings give. Each field's message stands beside it as it is typed, with the roster builder's
// words. Beside the form, his chances against every other man of the class, fought on worker
// threads: a sample of kLiveSample seeds of each pair while the form changes, all 65,536 once
// it has rested, next to his chances as he was before the change. A save is whole
// (roster/boxer_editor.h); `saved` then tells the frame which class to show again, and which
// boxer became whom.

#include <QDialog>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/league.h"
#include "league/division_chances.h"
#include "records/boxer_record.h"
#include "records/division.h"
#include "roster/boxer_editor.h"
#include "roster/boxer_rules.h"
#include "roster/division_roster.h"
#include "views/boxer_saved.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTreeWidget;

namespace ringwald::views {

// How long the form must rest before every seed is fought.
inline constexpr int kChancesRestMs = 400;

class BoxerEditorDialog : public QDialog {
  Q_OBJECT
 public:
  // Opens on the class `division`; the chances are of bouts of `rounds` (3 to 15) fought on
  // `threads` workers (0: two, or one on a single core).
  BoxerEditorDialog(QWidget* parent, data::League& league, records::Division division, int rounds,
                    unsigned threads = 0);
  ~BoxerEditorDialog() override;

  QTreeWidget* boxerList() const { return m_list; }
  QLineEdit* field(const std::string& name) const;   // "last", "first", "qualifier", "stem"
  QLabel* message(const std::string& field) const;   // the message beside a field
  QSpinBox* rating(const std::string& field) const;  // "power", ... as the sources name them
  QCheckBox* sameEveryRound() const { return m_sameEveryRound; }
  QSpinBox* workRate(int round) const { return m_workRate[static_cast<std::size_t>(round)]; }
  QTableWidget* tokenTable() const { return m_tokens; }
  QTableWidget* chancesTable() const { return m_chances; }
  QLabel* chancesSummary() const { return m_summary; }
  QPushButton* saveButton() const { return m_save; }

  // The form as it stands, and the problems it has in this league (empty when it can be saved).
  const roster::BoxerDraft& draft() const { return m_draft; }
  const std::vector<roster::FieldProblem>& problems() const { return m_problems; }
  // The chances shown now, whether over every seed, and as he was before the change.
  const std::optional<roster::DivisionChances>& chances() const { return m_shown; }
  bool chancesComplete() const { return m_shownComplete; }
  const std::optional<roster::DivisionChances>& chancesBefore() const { return m_before; }
  // The opponents the chances are fought against, in the table's order.
  const std::vector<records::BoxerKey>& opponents() const { return m_opponentKeys; }

  // The buttons' work, for the tests and the buttons alike.
  void newBoxer();
  bool editBoxer(const records::BoxerKey& key);
  bool duplicateBoxer(const records::BoxerKey& key);
  bool removeBoxer(const records::BoxerKey& key);
  bool importFile(const QString& path);
  bool exportBoxer(const records::BoxerKey& key, const QString& path);
  bool save();

 signals:
  // A boxer of the class was saved or removed: its windows should show the files again.
  void saved(const views::BoxerSaved& change);
  // New chances are in the table (complete: over every seed).
  void chancesShown(bool complete);

 private:
  void buildForm();
  bool loadDivision();
  void showDraft(const roster::BoxerDraft& draft, std::optional<records::BoxerKey> was,
                 bool fought);
  void readForm();
  void formChanged();
  void check();
  // The tokens the ratings give; with `overrides`, the Set column from the draft too.
  void showTokens(bool overrides);
  void startChances(bool complete);
  void startBefore();
  // A run of the record against the division whose chances come back to takeChances.
  std::unique_ptr<roster::DivisionChancesRun> runChances(const records::BoxerRecord& record,
                                                         const roster::SeedSample& seeds,
                                                         unsigned generation, bool complete,
                                                         bool before);
  void takeChances(unsigned generation, const roster::DivisionChances& chances, bool complete,
                   bool before);
  void showChances();
  std::optional<records::BoxerKey> selectedKey() const;
  void fail(const std::string& what, const std::string& why);

  data::League* m_league;
  records::Division m_division;
  std::uint16_t m_rounds;
  unsigned m_threads;
  roster::DivisionBoxers m_boxers;
  roster::LeagueFacts m_facts;

  roster::BoxerDraft m_draft;
  std::optional<records::BoxerKey> m_was;
  bool m_fought = false;
  bool m_stemEdited = false;
  bool m_filling = false;
  std::vector<roster::FieldProblem> m_problems;

  QTreeWidget* m_list = nullptr;
  std::map<std::string, QLineEdit*> m_fields;
  std::map<std::string, QLabel*> m_messages;
  std::map<std::string, QSpinBox*> m_ratings;
  QCheckBox* m_sameEveryRound = nullptr;
  std::vector<QSpinBox*> m_workRate;
  std::vector<QComboBox*> m_injuries;
  QGroupBox* m_expert = nullptr;
  QTableWidget* m_tokens = nullptr;
  QTableWidget* m_chances = nullptr;
  QLabel* m_summary = nullptr;
  QPushButton* m_save = nullptr;
  QPushButton* m_remove = nullptr;
  QPushButton* m_export = nullptr;

  QTimer m_rest;
  unsigned m_generation = 0;
  std::vector<records::BoxerKey> m_opponentKeys;
  std::vector<records::BoxerRecord> m_opponents;
  std::optional<roster::DivisionChances> m_shown;
  bool m_shownComplete = false;
  std::optional<roster::DivisionChances> m_before;
  // Last, so that their threads end before anything they report to goes.
  std::unique_ptr<roster::DivisionChancesRun> m_run;
  std::unique_ptr<roster::DivisionChancesRun> m_beforeRun;
};

// The Boxers dialog over `frame`, modal; `saved` is called with what changed after each save.
void RunBoxerEditor(QWidget* frame, data::League& league, records::Division division, int rounds,
                    const std::function<void(const BoxerSaved&)>& saved);

}  // namespace ringwald::views
