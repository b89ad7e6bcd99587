// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/views/views_fixture.h"

#include <QtTest>
#include <cstdlib>
#include <cstring>

#include "data/boxer_name.h"
#include "data/data_path.h"
#include "data/division_files.h"

namespace ringwald::testing {

// Installing returns the presenter in force before, so nested recorders unwind correctly when
// destroyed in reverse order.
RecordingPresenter::RecordingPresenter() : m_previous(resources::SetMessagePresenter(this)) {}

RecordingPresenter::~RecordingPresenter() { resources::SetMessagePresenter(m_previous); }

std::vector<int> RecordingPresenter::ids() const {
  std::vector<int> result;
  for (const auto& box : boxes) result.push_back(box.id);
  return result;
}

records::BoxerKey KeyOf(const FixtureBoxer& boxer) {
  return data::MakeBoxerKey(boxer.last, boxer.first, boxer.qualifier);
}

records::BoxerRecord MakeBoxerRecord(const FixtureBoxer& boxer) {
  records::BoxerRecord record;
  const records::BoxerKey key = KeyOf(boxer);
  std::copy(key.begin(), key.end(), record.bytes.begin());
  // Only the first token, the history stem, is read by the windows.
  const std::string profile = boxer.historyStem + " 79 A B C x 0 1 0 x 50 0";
  std::memcpy(record.bytes.data() + records::kProfileOffset, profile.data(), profile.size());
  return record;
}

std::time_t UtcTime(int year, int month, int day, int hour) {
  std::tm tm{};
  // Years count from 1900 and months from 0: March 1992 becomes 92 and 2.
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  // Reads the fields as UTC whatever TZ says, unlike mktime.
  return timegm(&tm);
}

ProgramDirectory::ProgramDirectory() {
  if (const char* tz = std::getenv("TZ")) {
    m_hadTz = true;
    m_oldTz = tz;
  }
  setenv("TZ", "UTC0", 1);
  m_league = std::make_unique<data::League>(path());
  QVERIFY(m_dir.isValid());
}

ProgramDirectory::~ProgramDirectory() {
  if (m_hadTz) {
    setenv("TZ", m_oldTz.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
}

std::string ProgramDirectory::path() const { return m_dir.path().toStdString(); }

void ProgramDirectory::writeDivision(int division, const std::vector<FixtureBoxer>& boxers) {
  std::vector<records::BoxerRecord> records;
  std::vector<data::CareerLine> careers;
  for (const auto& boxer : boxers) {
    records.push_back(MakeBoxerRecord(boxer));
    careers.push_back(boxer.career);
  }
  QVERIFY(data::WriteDivisionFiles(*m_league, division, records, careers));
}

void ProgramDirectory::writeEmptyHistory(const std::string& historyStem) {
  const auto historyPath = m_league->historyFilePath(historyStem);
  QVERIFY(historyPath.has_value());
  QVERIFY(data::CreateHistoryFile(*historyPath));
}

void ProgramDirectory::postBout(int division, const FixtureBoxer& winner, const FixtureBoxer& loser,
                                records::BoutResult result, std::time_t when, int round, int rounds,
                                bool title) {
  data::FinishedBout bout;
  bout.division = division;
  bout.title = title;
  bout.scheduledRounds = static_cast<std::uint16_t>(rounds);
  bout.result = result;
  bout.winner =
      result == records::BoutResult::Draw ? data::BoutWinner::None : data::BoutWinner::First;
  const bool stopped =
      result != records::BoutResult::Decision && result != records::BoutResult::Draw;
  bout.stoppageRound = stopped ? static_cast<std::uint16_t>(round) : 0;
  bout.first = MakeBoxerRecord(winner);
  bout.second = MakeBoxerRecord(loser);
  QVERIFY(data::PostBout(*m_league, bout, when));
}

}  // namespace ringwald::testing
