// SPDX-License-Identifier: GPL-3.0-or-later
// Files in the wrong place: every data file says what it is (kind, division, and for a history
// whose), and one opened under another file's name is refused by name with nothing written.
// Files made before the label are read as they are and labelled by their next write.

#include "data/file_identity.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/boxer_file.h"
#include "data/btrieve.h"
#include "data/data_failure.h"
#include "data/data_file.h"
#include "data/history_file.h"
#include "data/posting.h"
#include "data/ratings_file.h"
#include "data_fixture.h"

namespace ringwald::data {
namespace {

using testing::BoxRecorder;
using testing::KeyOf;
using testing::MakeBoxer;

// The labels written for divisions 0 and 12 call them HEAVY and FLY, as the expected texts below
// spell out.
constexpr int kHeavy = 0;
constexpr int kFly = 12;
constexpr std::time_t kWhen = 700531200;

// A file that cannot be opened reads as an empty string, so a journal that does not exist compares
// equal to one that still does not exist.
std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The bytes of a file and of its journals, which a refused write must leave alone.
std::string Everything(const std::string& path) { return Bytes(path) + "|" + Bytes(path + "-wal"); }

// Opens read-only, so looking at the label cannot be the write that adds one. A file without a
// label still reads with kBtrOk and gives an empty string, which the test of unlabelled files
// relies on.
std::string LabelOfFile(const std::string& path) {
  PositionBlock block;
  std::string name = path;
  std::uint16_t length = 0;
  EXPECT_EQ(BtrvCallQuiet(kBtrOpen, block, nullptr, length, name.data(), kOpenReadOnly), kBtrOk);
  std::string label;
  EXPECT_EQ(BtrvReadLabel(block, label), kBtrOk);
  return label;
}

// The target already exists in each use here; without overwrite_existing the copy would fail
// instead of planting the wrong file.
void Copy(const std::string& from, const std::string& to) {
  std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
}

class FileIdentityTest : public testing::DataDirTest {
 protected:
  void SetUp() override {
    DataDirTest::SetUp();
    heavy = {MakeBoxer("BRACKEN", "BOB", "USA", "HEBRACKE"),
             MakeBoxer("CALDELL", "AMOS", "CANADA", "HECALDEL")};
    ASSERT_TRUE(WriteDivisionFiles(league(), kHeavy, heavy, {}));
    ASSERT_TRUE(WriteDivisionFiles(league(), kFly, {MakeBoxer("TINY", "TIM", "", "FLTINY")}, {}));
  }

  // Built from the boxers in memory, not read back from disk, so the same bout can be posted while
  // the boxer file is the wrong one.
  FinishedBout Bout() const {
    FinishedBout bout;
    bout.division = kHeavy;
    bout.scheduledRounds = 10;
    bout.result = records::BoutResult::Decision;
    bout.winner = BoutWinner::First;
    bout.first = heavy[0];
    bout.second = heavy[1];
    return bout;
  }

  std::string Path(int division, DataFileKind kind) const {
    return league().divisionFilePath(division, kind);
  }
  std::string History(const char* stem) const { return dir() + "/" + stem + ".REC"; }

  std::vector<records::BoxerRecord> heavy;
};

TEST_F(FileIdentityTest, EveryFileTheProgramMakesSaysWhatItIs) {
  ASSERT_TRUE(PostBout(league(), Bout(), kWhen));
  auto boxers = ParseLabel(LabelOfFile(Path(kHeavy, DataFileKind::BoxerFile)));
  auto ratings = ParseLabel(LabelOfFile(Path(kFly, DataFileKind::RatingsFile)));
  auto history = ParseLabel(LabelOfFile(History("HEBRACKE")));
  ASSERT_TRUE(boxers && ratings && history);
  EXPECT_EQ(Describe(*boxers), "the boxer file of HEAVY");
  EXPECT_EQ(Describe(*ratings), "the ratings file of FLY");
  EXPECT_EQ(Describe(*history), "the fight history HEBRACKE of BRACKEN BOB (USA)");
  EXPECT_EQ(history->division, "HEAVY");
}

// Each file copied over another one's name is refused by name, naming both, before anything is
// read from it or written to it.
TEST_F(FileIdentityTest, AFileUnderAnotherFilesNameIsRefusedNamingBothAndNothingIsWritten) {
  ASSERT_TRUE(PostBout(league(), Bout(), kWhen));
  struct Case {
    std::string from, to, detail;
    bool postingUsesIt = true;  // posting never reads the boxer file
  };
  const std::vector<Case> cases = {
      {Path(kFly, DataFileKind::BoxerFile), Path(kHeavy, DataFileKind::BoxerFile),
       "this is the boxer file of FLY, not the boxer file of HEAVY", false},
      {Path(kFly, DataFileKind::RatingsFile), Path(kHeavy, DataFileKind::RatingsFile),
       "this is the ratings file of FLY, not the ratings file of HEAVY"},
      {Path(kHeavy, DataFileKind::RatingsFile), Path(kHeavy, DataFileKind::BoxerFile),
       "this is the ratings file of HEAVY, not the boxer file of HEAVY", false},
      {History("HECALDEL"), History("HEBRACKE"),
       "this is the fight history HECALDEL of CALDELL AMOS (CANADA), not the fight history "
       "HEBRACKE of BRACKEN BOB (USA)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    const std::string saved = Bytes(c.to);
    Copy(c.from, c.to);
    const std::string before = Everything(c.to);
    BoxRecorder boxes;

    // The failure of the call that met the file.
    Status refused;
    auto note = [&refused](const Status& status) {
      if (!status) refused = status;
      return status.ok() ? 1 : 0;
    };
    std::vector<records::BoxerKey> keys;
    int listed = note(ListBoxerKeys(league(), kHeavy, keys));
    int ratings = note(ListRatings(league(), kHeavy, 0, [](const RatingsRecord&) { return true; }));
    int history =
        note(ListHistory(league(), "HEBRACKE", [](const HistoryRecord&) { return true; }));
    const bool posted = note(PostBout(league(), Bout(), kWhen + 60).status()) == 1;
    EXPECT_EQ(listed + ratings + history, 2) << "only the other kinds are read";
    EXPECT_EQ(posted, !c.postingUsesIt);
    if (!c.postingUsesIt) note(ListBoxerKeys(league(), kHeavy, keys));
    EXPECT_EQ(refused.path(), c.to);
    EXPECT_EQ(refused.recordStatus(), kStatusWrongFile);
    EXPECT_EQ(refused.reason(), c.detail);
    EXPECT_EQ(Everything(c.to), before);

    std::ofstream(c.to, std::ios::binary | std::ios::trunc) << saved;
  }
}

// A file made before files said what they are is read as it is, and labelled by the next write.
TEST_F(FileIdentityTest, AFileWithoutALabelIsReadAsItIsAndLabelledByItsNextWrite) {
  const std::string ratings = Path(kHeavy, DataFileKind::RatingsFile);
  ASSERT_TRUE(CreateRatingsFile(ratings));
  {
    PositionBlock block;
    std::string name = ratings;
    std::uint16_t length = 0;
    ASSERT_EQ(BtrvCallQuiet(kBtrOpen, block, nullptr, length, name.data(), 0), kBtrOk);
    for (const auto& boxer : heavy) {
      RatingsRecord record;
      ASSERT_TRUE(MakeRatingsRecord(KeyOf(boxer), CareerLine{}, record));
      char key[255] = {};
      length = kRatingsRecordLength;
      ASSERT_EQ(BtrvCallQuiet(kBtrInsert, block, record.bytes.data(), length, key, 0), kBtrOk);
    }
  }
  const std::string before = Bytes(ratings);
  int rows = 0;
  EXPECT_TRUE(ListRatings(league(), kHeavy, 0, [&](const RatingsRecord&) {
    ++rows;
    return true;
  }));
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(Bytes(ratings), before) << "a read does not label the file";
  EXPECT_EQ(LabelOfFile(ratings), "");

  ASSERT_TRUE(PostBout(league(), Bout(), kWhen));
  auto label = ParseLabel(LabelOfFile(ratings));
  ASSERT_TRUE(label);
  EXPECT_EQ(Describe(*label), "the ratings file of HEAVY");
}

// Works on label texts alone, without files. The identity made from the stem only has neither
// owner nor division, yet it agrees with the full label: a history can be checked knowing just its
// stem, while another stem or another kind is refused.
TEST(FileLabel, ReadsBackWhatItWritesAndRefusesWhatIsNotOne) {
  FileIdentity history = HistoryIdentity("HECALDEL", "CALDELL AMOS (CANADA)", "HEAVY");
  auto read = ParseLabel(LabelOf(history));
  ASSERT_TRUE(read);
  EXPECT_TRUE(Agrees(*read, HistoryIdentity("HECALDEL")));
  EXPECT_FALSE(Agrees(*read, HistoryIdentity("HEBRACKE")));
  EXPECT_FALSE(Agrees(*read, DivisionFileIdentity(FileKind::Ratings, kHeavy)));
  // In turn: nothing at all, a kind without a division, a division without a kind, and a kind with
  // neither a division nor a closing line break.
  for (const char* label : {"", "kind=boxer\n", "division=HEAVY\n", "kind=ratings"}) {
    EXPECT_FALSE(ParseLabel(label)) << label;
  }
}

}  // namespace
}  // namespace ringwald::data
