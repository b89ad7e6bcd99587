// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/boxer_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "data/btrieve.h"
#include "data/data_failure.h"
#include "data/data_file.h"
#include "data/division_files.h"
#include "data/history_file.h"
#include "data/posting.h"
#include "data/ratings_file.h"
#include "data_fixture.h"

namespace ringwald::data {
namespace {

using testing::BoxRecorder;
using testing::BtrieveBox;
using testing::KeyOf;
using testing::MakeBoxer;

constexpr int kDivision = 5;  // Welterweight

CareerLine Figures(std::uint32_t wins, std::uint32_t losses, std::uint32_t kos) {
  CareerLine line;
  line.wins = wins;
  line.losses = losses;
  line.kos = kos;
  std::uint32_t total = wins + losses;
  line.winPct = total ? static_cast<float>(wins) / static_cast<float>(total) : 0.0f;
  line.koPct = wins ? static_cast<float>(kos) / static_cast<float>(wins) : 0.0f;
  return line;
}

class BoxerFileTest : public testing::DataDirTest {
 protected:
  void SetUp() override {
    DataDirTest::SetUp();
    // Inserted out of name order, with ties on some figures.
    boxers = {MakeBoxer("SMITH", "JOHN", "USA", "SMITH"), MakeBoxer("ADAMS", "AL", "", "ADAMS"),
              MakeBoxer("JONES", "ROY", "JR", "JONES"), MakeBoxer("BAKER", "BO", "UK", "BAKER")};
    careers = {Figures(10, 2, 9), Figures(3, 9, 1), Figures(10, 0, 2), Figures(0, 0, 0)};
    ASSERT_TRUE(WriteDivisionFiles(league(), kDivision, boxers, careers));
  }

  std::vector<std::string> LastNamesAlong(int sortKey) {
    std::vector<std::string> names;
    int end = -1;
    EXPECT_TRUE(ListRatings(
        league(), kDivision, sortKey,
        [&](const RatingsRecord& r) {
          names.push_back(LastNameOf(RatingsKey(r)));
          return true;
        },
        &end));
    EXPECT_EQ(end, kBtrEndOfFile);
    return names;
  }

  std::vector<records::BoxerRecord> boxers;
  std::vector<CareerLine> careers;
};

TEST_F(BoxerFileTest, ListsTheDivisionsBoxersInNameOrder) {
  BoxRecorder boxes;
  std::vector<BoxerKey> keys;
  int end = -1;
  EXPECT_TRUE(ListBoxerKeys(league(), kDivision, keys, &end));
  EXPECT_EQ(end, kBtrEndOfFile);
  std::vector<std::string> shown;
  for (const auto& key : keys) shown.push_back(FormatBoxerName(key));
  EXPECT_EQ(shown, (std::vector<std::string>{"ADAMS   AL     ()", "BAKER   BO     (UK)",
                                             "JONES   ROY     (JR)", "SMITH   JOHN     (USA)"}));
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(BoxerFileTest, ReadsABoxerByTheKeyParsedFromItsListItem) {
  BoxerKey key;
  ParseBoxerItem("JONES   ROY     (JR)", key);
  records::BoxerRecord record;
  ASSERT_TRUE(ReadBoxer(league(), kDivision, key, record));
  EXPECT_EQ(record.bytes, boxers[2].bytes);
  EXPECT_EQ(HistoryStemOf(record), "JONES");
}

TEST_F(BoxerFileTest, AKeyThatIsNotThereIsReportedWithItsStatus) {
  BoxRecorder boxes;
  BoxerKey key;
  ParseBoxerItem("", key);  // an empty list item
  records::BoxerRecord record;
  record.bytes.fill('#');
  const Status read = ReadBoxer(league(), kDivision, key, record);
  EXPECT_FALSE(read);
  EXPECT_EQ(record.bytes[0], '#');
  EXPECT_EQ(boxes.texts(), std::vector<std::string>{BtrieveBox(kBtrGetEqual, kBtrKeyNotFound)});
  EXPECT_EQ(read.path(), league().divisionFilePath(kDivision, DataFileKind::BoxerFile));
  EXPECT_EQ(read.recordStatus(), kBtrKeyNotFound);
}

TEST_F(BoxerFileTest, AnEmptyDivisionListsNothingAndReportsNothing) {
  ASSERT_TRUE(WriteDivisionFiles(league(), 0, {}, {}));
  BoxRecorder boxes;
  std::vector<BoxerKey> keys;
  int end = -1;
  EXPECT_TRUE(ListBoxerKeys(league(), 0, keys, &end));
  EXPECT_TRUE(keys.empty());
  EXPECT_EQ(end, kBtrEndOfFile);
  EXPECT_TRUE(ListRatings(league(), 0, 1, [](const RatingsRecord&) { return true; }));
  EXPECT_TRUE(boxes.boxes.empty());
}

// A division number outside the thirteen names no file: the path it would build (the program
// directory's own name with ".DAT") lies outside the league folder and is never opened.
TEST_F(BoxerFileTest, ADivisionOutsideTheThirteenOpensNothing) {
  const std::string outside = league().divisionFilePath(-1, DataFileKind::BoxerFile);
  ASSERT_EQ(outside, dir() + ".DAT");
  {
    std::ifstream in(league().divisionFilePath(kDivision, DataFileKind::BoxerFile),
                     std::ios::binary);
    std::ofstream out(outside, std::ios::binary);
    out << in.rdbuf();
  }
  BoxRecorder boxes;
  for (int division : {-1, 13}) {
    std::vector<BoxerKey> keys;
    EXPECT_FALSE(ListBoxerKeys(league(), division, keys)) << division;
    EXPECT_TRUE(keys.empty());
    BoxerRecord record;
    EXPECT_FALSE(ReadBoxer(league(), division, KeyOf(boxers[0]), record)) << division;
    EXPECT_FALSE(ListRatings(league(), division, 0, [](const RatingsRecord&) { return true; }));
  }
  std::ifstream wal(outside + "-wal");
  EXPECT_FALSE(wal.good());
  for (const char* suffix : {"", "-wal", "-shm"}) std::remove((outside + suffix).c_str());
}

// Key 0 runs by name; the others run from the highest figure down. On wins SMITH and JONES tie at
// 10, and SMITH comes first because he was inserted first, although JONES precedes him by name.
TEST_F(BoxerFileTest, RatingsListAlongEachKeyMostFirstWithTiesInInsertionOrder) {
  EXPECT_EQ(LastNamesAlong(0), (std::vector<std::string>{"ADAMS", "BAKER", "JONES", "SMITH"}));
  EXPECT_EQ(LastNamesAlong(1), (std::vector<std::string>{"SMITH", "JONES", "ADAMS", "BAKER"}));
  // Losses are 9, 2, 0 and 0; JONES was inserted before BAKER.
  EXPECT_EQ(LastNamesAlong(2), (std::vector<std::string>{"ADAMS", "SMITH", "JONES", "BAKER"}));
  EXPECT_EQ(LastNamesAlong(4), (std::vector<std::string>{"SMITH", "JONES", "ADAMS", "BAKER"}));
  // Win fractions are 1.0, 0.83, 0.25 and 0.
  EXPECT_EQ(LastNamesAlong(5), (std::vector<std::string>{"JONES", "SMITH", "ADAMS", "BAKER"}));
  // Knockouts per win are 0.9, 0.33, 0.2 and 0, so ADAMS passes JONES despite having fewer
  // knockouts.
  EXPECT_EQ(LastNamesAlong(6), (std::vector<std::string>{"SMITH", "ADAMS", "JONES", "BAKER"}));
}

TEST_F(BoxerFileTest, APostedBoutMovesTheBoxerAlongTheFigureKeys) {
  FinishedBout bout;
  bout.division = kDivision;
  bout.scheduledRounds = 10;
  bout.first = boxers[1];  // ADAMS, 3 wins
  bout.second = boxers[3];
  bout.result = records::BoutResult::Ko;
  bout.winner = BoutWinner::First;
  bout.stoppageRound = 1;
  for (int i = 0; i < 9; ++i)
    ASSERT_TRUE(PostBout(league(), bout, 1000000 + i));  // 12 wins, 10 kos
  EXPECT_EQ(LastNamesAlong(1), (std::vector<std::string>{"ADAMS", "SMITH", "JONES", "BAKER"}));
  EXPECT_EQ(LastNamesAlong(4), (std::vector<std::string>{"ADAMS", "SMITH", "JONES", "BAKER"}));
}

TEST_F(BoxerFileTest, AListingStopsWhenTheCallerRefusesALine) {
  int seen = 0;
  EXPECT_FALSE(
      ListRatings(league(), kDivision, 0, [&](const RatingsRecord&) { return ++seen < 2; }));
  EXPECT_EQ(seen, 2);
  EXPECT_FALSE(ListRatings(league(), kDivision, 3, [](const RatingsRecord&) { return true; }));
}

TEST_F(BoxerFileTest, ABoxerWithoutHistoryListsNothing) {
  BoxRecorder boxes;
  int calls = 0;
  EXPECT_TRUE(ListHistory(league(), "NEVER", [&](const HistoryRecord&) { return ++calls > 0; }));
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(boxes.boxes.empty());
  // An empty history file, created but never written, ends at Get First without a report.
  ASSERT_TRUE(CreateHistoryFile(dir() + "/EMPTY.REC"));
  EXPECT_TRUE(ListHistory(league(), "EMPTY", [&](const HistoryRecord&) { return ++calls > 0; }));
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST(HistoryStemOf, TakesTheFirstTokenCutToEightCharacters) {
  struct Case {
    const char* profile;
    const char* stem;
  };
  const Case cases[] = {{"SMITH 79 A", "SMITH"},
                        {"  \t\nJONES 1", "JONES"},
                        {"VERYLONGNAME 1", "VERYLONG"},
                        {"", ""}};
  for (const auto& c : cases) {
    records::BoxerRecord record = MakeBoxer("X", "Y", "Z", "");
    // Clears what MakeBoxer left in the profile, so that the copied text ends at a NUL.
    std::fill(record.bytes.begin() + records::kProfileOffset, record.bytes.end(), '\0');
    std::string profile = c.profile;
    std::copy(profile.begin(), profile.end(), record.bytes.begin() + records::kProfileOffset);
    EXPECT_EQ(HistoryStemOf(record), c.stem) << c.profile;
  }
  // A profile that fills its field without a NUL ends at the field's end.
  records::BoxerRecord full;
  // With no blank or NUL anywhere, only the length limits can end the token.
  std::fill(full.bytes.begin(), full.bytes.end(), 'Q');
  EXPECT_EQ(HistoryStemOf(full), "QQQQQQQQ");
}

// Files that are not sound division files: each failure is reported, names the file, and
// nothing crashes.
class BadFileTest : public testing::DataDirTest {
 protected:
  std::string BoxerPath() const {
    return league().divisionFilePath(kDivision, DataFileKind::BoxerFile);
  }

  // Creates the parent directory first, since these tests may not have written a division yet.
  void WriteBytes(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }

  // Lists and reads the division and returns the statuses reported; `last` is the read's failure.
  std::vector<int> ReportedStatuses() {
    BoxRecorder boxes;
    std::vector<BoxerKey> keys;
    static_cast<void>(ListBoxerKeys(league(), kDivision, keys));
    records::BoxerRecord record;
    last = ReadBoxer(league(), kDivision, MakeBoxerKey("SMITH", "JOHN", "USA"), record);
    std::vector<int> statuses;
    for (const auto& box : boxes.boxes) {
      std::size_t at = box.text.find("Status code = ");
      statuses.push_back(at == std::string::npos ? -1 : std::stoi(box.text.substr(at + 14)));
    }
    return statuses;
  }

  Status last;
};

TEST_F(BadFileTest, MissingFile) {
  EXPECT_EQ(ReportedStatuses(), (std::vector<int>{kBtrFileNotFound, kBtrFileNotFound}));
  EXPECT_EQ(last.path(), BoxerPath());
}

TEST_F(BadFileTest, NotOneOfOurFiles) {
  WriteBytes(BoxerPath(), "HEAVY,JOHN,SMITH\nnot a database at all\n");
  EXPECT_EQ(ReportedStatuses(), (std::vector<int>{kBtrNotOurFile, kBtrNotOurFile}));
  EXPECT_EQ(last.path(), BoxerPath());
}

TEST_F(BadFileTest, TruncatedFile) {
  ASSERT_TRUE(
      WriteDivisionFiles(league(), kDivision, {MakeBoxer("SMITH", "JOHN", "USA", "SMITH")}, {}));
  std::filesystem::resize_file(BoxerPath(), 1000);
  std::vector<int> statuses = ReportedStatuses();
  ASSERT_EQ(statuses.size(), 2u);
  for (int status : statuses) {
    EXPECT_TRUE(status == kBtrIoError || status == kBtrNotOurFile) << status;
  }
}

TEST_F(BadFileTest, ARatingsFileIsNotTakenForTheBoxerFile) {
  // A ratings file where the boxer file belongs: its label says what it is, before any of its
  // 137-byte records could be taken for boxer records.
  ASSERT_TRUE(
      WriteDivisionFiles(league(), kDivision, {MakeBoxer("SMITH", "JOHN", "USA", "SMITH")}, {}));
  std::filesystem::copy_file(league().divisionFilePath(kDivision, DataFileKind::RatingsFile),
                             BoxerPath(), std::filesystem::copy_options::overwrite_existing);
  std::vector<int> statuses = ReportedStatuses();
  ASSERT_EQ(statuses.size(), 2u);
  EXPECT_EQ(statuses[0], kStatusWrongFile);
  EXPECT_EQ(statuses[1], kStatusWrongFile);
}

}  // namespace
}  // namespace ringwald::data
