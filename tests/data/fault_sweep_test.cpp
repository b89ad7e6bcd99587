// A full disk at every write of a bout's posting, the creation of both fight histories included:
// after each run, with room again, every file of the league opens and holds exactly what was
// committed, nothing is left beside the files, and the league takes the next bout.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/boxer_file.h"
#include "data/btrieve.h"
#include "data/btrieve_testing.h"
#include "data/posting.h"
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
    ASSERT_EQ(WriteDivisionFiles(kDivision, boxers, {}), 1);
  }

  records::PostingFacts Posting(int self) const {
    records::PostingFacts p;
    p.division = kDivision;
    p.key = KeyOf(boxers[self]);
    p.historyStem = HistoryStemOf(boxers[self]);
    p.opponentKey = KeyOf(boxers[1 - self]);
    p.result = records::BoutResult::Ko;
    p.standing = self == 0 ? records::Standing::Won : records::Standing::Lost;
    p.stoppageRound = 3;
    return p;
  }

  std::uint32_t Bouts(int self) const {
    std::uint32_t bouts = 0;
    ListRatings(kDivision, 0, [&](const RatingsRecord& r) {
      if (RatingsKey(r) == KeyOf(boxers[self])) {
        CareerLine line = ParseCareerLine(r);
        bouts = line.wins + line.losses + line.draws;
      }
      return true;
    });
    return bouts;
  }

  std::size_t HistoryLines(int self) const {
    std::size_t lines = 0;
    EXPECT_EQ(ListHistory(HistoryStemOf(boxers[self]),
                          [&](const HistoryRecord&) {
                            ++lines;
                            return true;
                          }),
              1);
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
    int result[2] = {0, 0};
    SimulateWriteFault(SimulatedFault::DiskFull, writes);
    for (int side = 0; side < 2; ++side) result[side] = PostBoutResult(Posting(side), kWhen);
    SimulateWriteFault(SimulatedFault::None);
    posted = result[0] == 1 && result[1] == 1;
    if (!posted) {
      EXPECT_EQ(LastDataFailure().status, kBtrDiskFull) << "after " << writes << " writes";
      EXPECT_FALSE(LastDataFailure().path.empty());
    }

    ExpectEveryFileOpens(dir(), writes);
    for (int side = 0; side < 2; ++side) {
      // A counted bout whose history line failed is the bout log's to mend; a history line is
      // never there without its bout counted.
      if (result[side] == 1) EXPECT_EQ(Bouts(side), 1u) << side << " after " << writes;
      EXPECT_EQ(HistoryLines(side), static_cast<std::size_t>(result[side]))
          << side << " after " << writes << " writes";
    }
    // With room again, the league takes the bout.
    for (int side = 0; side < 2; ++side) {
      if (result[side] == 0) EXPECT_EQ(PostBoutResult(Posting(side), kWhen + 1), 1) << writes;
    }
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
    written = WriteDivisionFiles(kDivision, boxers, {}) == 1;
    SimulateWriteFault(SimulatedFault::None);
    if (!written) EXPECT_EQ(LastDataFailure().status, kBtrDiskFull) << writes;
    ExpectEveryFileOpens(dir(), writes);
    std::vector<records::BoxerKey> keys;
    if (std::filesystem::exists(DataFilePath(kDivision, DataFileKind::BoxerFile))) {
      EXPECT_EQ(ListBoxerKeys(kDivision, keys), 1) << writes;
      EXPECT_TRUE(keys.empty() || keys.size() == boxers.size()) << writes;
    }
    std::size_t rows = 0;
    if (std::filesystem::exists(DataFilePath(kDivision, DataFileKind::RatingsFile))) {
      EXPECT_EQ(ListRatings(kDivision, 0, [&](const RatingsRecord&) { return ++rows > 0; }), 1);
      EXPECT_TRUE(rows == 0 || rows == boxers.size()) << writes;
    }
  }
  EXPECT_TRUE(written);
  EXPECT_GT(writes, 4);
}

}  // namespace
}  // namespace ringwald::data
