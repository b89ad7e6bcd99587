// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Helpers for the division data tests: a scratch league, a presenter that keeps the
// error boxes instead of showing them, and small division files built through the data layer.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "data/boxer_name.h"
#include "data/data_path.h"
#include "data/division_files.h"
#include "data/league.h"
#include "data/ratings_record.h"
#include "records/boxer_record.h"
#include "resources/error_report.h"
#include "tests/support/scratch_dir.h"

namespace ringwald::data::testing {

using ScratchDir = ::ringwald::testing::ScratchDir;

// Keeps every box instead of showing it; installed for its lifetime.
class BoxRecorder final : public resources::MessagePresenter {
 public:
  BoxRecorder() : m_previous(resources::SetMessagePresenter(this)) {}
  ~BoxRecorder() override { resources::SetMessagePresenter(m_previous); }
  void present(const resources::MessageBox& box) override { boxes.push_back(box); }
  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (const auto& box : boxes) out.push_back(box.text);
    return out;
  }
  std::vector<resources::MessageBox> boxes;

 private:
  resources::MessagePresenter* m_previous;
};

// The box text BtrvCall shows for a status.
inline std::string BtrieveBox(int operation, int status) {
  return "Btrieve Error   (Operation = " + std::to_string(operation) +
         " Status code = " + std::to_string(status) + ")      ";
}

// A boxer record with the given names and a profile whose first token is `stem`.
inline records::BoxerRecord MakeBoxer(std::string_view last, std::string_view first,
                                      std::string_view qualifier, std::string_view stem) {
  records::BoxerRecord record;
  record.bytes.fill('\0');
  BoxerKey key = MakeBoxerKey(last, first, qualifier);
  std::copy(key.begin(), key.end(), record.bytes.begin());
  std::string profile = std::string(stem) + " 79 A B C none 0 1 0 X 40 0";
  std::copy(profile.begin(), profile.end(), record.bytes.begin() + records::kProfileOffset);
  return record;
}

using records::KeyOf;

// A league over a scratch directory for one test.
class DataDirTest : public ::testing::Test {
 protected:
  const std::string& dir() const { return m_dir.path(); }
  League& league() { return m_league; }
  const League& league() const { return m_league; }

 private:
  ScratchDir m_dir;
  League m_league{m_dir.path()};
};

}  // namespace ringwald::data::testing
