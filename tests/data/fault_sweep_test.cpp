// SPDX-License-Identifier: GPL-3.0-or-later
// A full disk at every write of a bout's posting, the creation of both fight histories included:
// after each run, with room again, every file of the league opens and holds exactly what was
// committed, nothing is left beside the files, and the league takes the next bout.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/bout_log.h"
#include "data/boxer_file.h"
#include "data/btrieve.h"
#include "data/btrieve_testing.h"
#include "data/data_failure.h"
#include "data/history_file.h"
#include "data/posting.h"
#include "data/ratings_file.h"
#include "data_fixture.h"

namespace ringwald::data {
namespace {

using testing::BoxRecorder;
using testing::KeyOf;
using testing::MakeBoxer;

constexpr int kDivision = 0;  // Heavyweight
constexpr std::time_t kWhen = 700531200;

// Every record-manager file under `folder` opens.
void ExpectEveryFileOpens(const std::string& folder, int writes) {
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    EXPECT_EQ(name.find(".new-"), std::string::npos) << name << " after " << writes << " writes";
    const std::string extension = entry.path().extension().string();
    if (extension != ".DAT" && extension != ".RAT" && extension != ".REC") continue;
    PositionBlock block;
    std::string path = entry.path().string();
    std::uint16_t length = 0;
    EXPECT_EQ(BtrvCallQuiet(kBtrOpen, block, nullptr, length, path.data(), kOpenReadOnly), kBtrOk)
        << path << " after " << writes << " writes";
  }
}

class FaultSweep : public testing::DataDirTest {
 protected:
  // A league of two boxers without a bout.
  void MakeLeague() {
    for (const auto& entry : std::filesystem::directory_iterator(dir())) {
      std::filesystem::remove_all(entry.path());
    }
    boxers = {MakeBoxer("BRACKEN", "BOB", "USA", "HEBRACKE"),
              MakeBoxer("CALDELL", "AMOS", "CANADA", "HECALDEL")};
    ASSERT_TRUE(WriteDivisionFiles(league(), kDivision, boxers, {}));
  }

  FinishedBout Bout() const {
    FinishedBout bout;
    bout.division = kDivision;
    bout.scheduledRounds = 10;
    bout.result = records::BoutResult::Ko;
    bout.winner = BoutWinner::First;
    bout.stoppageRound = 3;
    bout.first = boxers[0];
    bout.second = boxers[1];
    return bout;
  }

  std::size_t LoggedBouts() const {
    std::size_t logged = 0;
    EXPECT_TRUE(ListBouts(league(), [&](const LoggedBout& e) {
      EXPECT_EQ(e.state, BoutState::Posted);
      ++logged;
      return true;
    }));
    return logged;
  }

  std::uint32_t Bouts(int self) const {
    std::uint32_t bouts = 0;
    static_cast<void>(ListRatings(league(), kDivision, 0, [&](const RatingsRecord& r) {
      if (RatingsKey(r) == KeyOf(boxers[self])) {
        CareerLine line = ParseCareerLine(r);
        bouts = line.wins + line.losses + line.draws;
      }
      return true;
    }));
    return bouts;
  }

  std::size_t HistoryLines(int self) const {
    std::size_t lines = 0;
    EXPECT_TRUE(ListHistory(league(), HistoryStemOf(boxers[self]), [&](const HistoryRecord&) {
      ++lines;
      return true;
    }));
    return lines;
  }

  std::vector<records::BoxerRecord> boxers;
};

TEST_F(FaultSweep, AFullDiskAtAnyWriteOfAPostingLeavesEveryFileWholeWithItsCommittedRecords) {
  BoxRecorder boxes;
  bool posted = false;
  int writes = 0;
  for (; writes < 400 && !posted; ++writes) {
    MakeLeague();
    SimulateWriteFault(SimulatedFault::DiskFull, writes);
    const Result<std::uint32_t> posting = PostBout(league(), Bout(), kWhen);
    posted = posting.ok();
    SimulateWriteFault(SimulatedFault::None);
    if (!posted) {
      EXPECT_EQ(posting.status().recordStatus(), kBtrDiskFull) << "after " << writes << " writes";
      EXPECT_FALSE(posting.status().path().empty());
    }

    ExpectEveryFileOpens(dir(), writes);
    // Opened again with room, the league holds the bout whole or not at all.
    EXPECT_TRUE(RecoverPendingBouts(league())) << writes;
    const std::size_t logged = LoggedBouts();
    EXPECT_LE(logged, 1u);
    if (posted) {
      EXPECT_EQ(logged, 1u);
    }
    for (int side = 0; side < 2; ++side) {
      EXPECT_EQ(Bouts(side), logged) << side << " after " << writes << " writes";
      EXPECT_EQ(HistoryLines(side), logged) << side << " after " << writes << " writes";
    }
    // And it takes the next bout.
    EXPECT_TRUE(PostBout(league(), Bout(), kWhen + 1)) << writes;
  }
  EXPECT_TRUE(posted);
  EXPECT_GT(writes, 10);
}

// The division files a roster build writes: after a full disk at any write, each file that is
// there opens and holds none of the boxers (made, not filled) or all of them, never some.
TEST_F(FaultSweep, AFullDiskAtAnyWriteOfTheDivisionFilesLeavesEachFileEmptyOrWhole) {
  BoxRecorder boxes;
  MakeLeague();
  bool written = false;
  int writes = 0;
  for (; writes < 400 && !written; ++writes) {
    for (const auto& entry : std::filesystem::directory_iterator(dir())) {
      std::filesystem::remove_all(entry.path());
    }
    SimulateWriteFault(SimulatedFault::DiskFull, writes);
    const Status writing = WriteDivisionFiles(league(), kDivision, boxers, {});
    written = writing.ok();
    SimulateWriteFault(SimulatedFault::None);
    if (!written) {
      EXPECT_EQ(writing.recordStatus(), kBtrDiskFull) << writes;
    }
    ExpectEveryFileOpens(dir(), writes);
    std::vector<records::BoxerKey> keys;
    if (std::filesystem::exists(league().divisionFilePath(kDivision, DataFileKind::BoxerFile))) {
      EXPECT_TRUE(ListBoxerKeys(league(), kDivision, keys)) << writes;
      EXPECT_TRUE(keys.empty() || keys.size() == boxers.size()) << writes;
    }
    std::size_t rows = 0;
    if (std::filesystem::exists(league().divisionFilePath(kDivision, DataFileKind::RatingsFile))) {
      EXPECT_TRUE(
          ListRatings(league(), kDivision, 0, [&](const RatingsRecord&) { return ++rows > 0; }));
      EXPECT_TRUE(rows == 0 || rows == boxers.size()) << writes;
    }
  }
  EXPECT_TRUE(written);
  EXPECT_GT(writes, 4);
}

}  // namespace
}  // namespace ringwald::data
