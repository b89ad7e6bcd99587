// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small division files in a temporary league for the Record and Statistics window
// tests, and a message presenter that records every box instead of showing it.

#include <QTemporaryDir>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "data/league.h"
#include "data/posting.h"
#include "data/ratings_record.h"
#include "records/boxer_record.h"
#include "resources/error_report.h"

namespace ringwald::testing {

// Records the boxes; installed for its lifetime.
class RecordingPresenter : public resources::MessagePresenter {
 public:
  RecordingPresenter();
  ~RecordingPresenter() override;
  void present(const resources::MessageBox& box) override { boxes.push_back(box); }
  // The ids of the boxes shown so far.
  std::vector<int> ids() const;
  std::vector<resources::MessageBox> boxes;

 private:
  resources::MessagePresenter* m_previous;
};

struct FixtureBoxer {
  std::string last;
  std::string first;
  std::string qualifier;
  std::string historyStem;
  data::CareerLine career;
};

// A league over a temporary directory for its lifetime, with TZ at UTC so that dates show the
// same everywhere.
class ProgramDirectory {
 public:
  ProgramDirectory();
  ~ProgramDirectory();
  ProgramDirectory(const ProgramDirectory&) = delete;
  ProgramDirectory& operator=(const ProgramDirectory&) = delete;

  std::string path() const;
  data::League& league() { return *m_league; }

  // Writes the division's boxer and ratings files with these boxers.
  void writeDivision(int division, const std::vector<FixtureBoxer>& boxers);
  // An empty history file for the stem.
  void writeEmptyHistory(const std::string& historyStem);

  // Posts a bout between two boxers of the division at `when`: the first wins by `result`
  // (a draw when result is Draw) in `round` of a bout of `rounds`, fought for the title when
  // `title`.
  void postBout(int division, const FixtureBoxer& winner, const FixtureBoxer& loser,
                records::BoutResult result, std::time_t when, int round = 3, int rounds = 10,
                bool title = false);

 private:
  QTemporaryDir m_dir;
  std::unique_ptr<data::League> m_league;
  std::string m_oldTz;
  bool m_hadTz = false;
};

records::BoxerRecord MakeBoxerRecord(const FixtureBoxer& boxer);
records::BoxerKey KeyOf(const FixtureBoxer& boxer);

// Seconds since 1970 of a UTC calendar moment.
std::time_t UtcTime(int year, int month, int day, int hour = 12);

}  // namespace ringwald::testing
