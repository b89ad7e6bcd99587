#include "data/posting.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/boxer_file.h"
#include "data/btrieve.h"
#include "data/btrieve_testing.h"
#include "data/history_record.h"
#include "data_fixture.h"

namespace ringwald::data {
namespace {

using testing::BoxRecorder;
using testing::BtrieveBox;
using testing::KeyOf;
using testing::MakeBoxer;

constexpr int kDivision = 3;  // Middleweight
constexpr std::time_t kWhen = 700531200;

class PostingTest : public testing::DataDirTest {
 protected:
  void SetUp() override {
    DataDirTest::SetUp();
    smith = MakeBoxer("SMITH", "JOHN", "USA", "SMITH");
    jones = MakeBoxer("JONES", "ROY", "USA", "JONES");
    CareerLine veteran;  // 3-1-0, 2 knockouts
    veteran.wins = 3;
    veteran.losses = 1;
    veteran.kos = 2;
    veteran.winPct = 0.75f;
    veteran.koPct = 2.0f / 3.0f;
    veteran.reserved1 = 11;
    veteran.reserved4 = 44;
    ASSERT_EQ(WriteDivisionFiles(kDivision, {smith, jones}, {CareerLine{}, veteran}), 1);
  }

  records::PostingFacts Posting(const records::BoxerRecord& self, const records::BoxerRecord& other,
                                records::BoutResult result, records::Standing standing) {
    records::PostingFacts p;
    p.division = kDivision;
    p.key = KeyOf(self);
    p.historyStem = HistoryStemOf(self);
    p.opponentKey = KeyOf(other);
    p.result = result;
    p.standing = standing;
    p.stoppageRound = 3;
    p.scheduledRounds = 10;
    return p;
  }

  // Both sides of one bout, first boxer then second.
  void PostBout(records::BoutResult result, bool smithWins, std::time_t when = kWhen) {
    records::Standing smithStanding = result == records::BoutResult::Draw ? records::Standing::Drawn
                                      : smithWins                         ? records::Standing::Won
                                                                          : records::Standing::Lost;
    records::Standing jonesStanding = result == records::BoutResult::Draw ? records::Standing::Drawn
                                      : smithWins                         ? records::Standing::Lost
                                                                          : records::Standing::Won;
    EXPECT_EQ(PostBoutResult(Posting(smith, jones, result, smithStanding), when), 1);
    EXPECT_EQ(PostBoutResult(Posting(jones, smith, result, jonesStanding), when), 1);
  }

  RatingsRecord Ratings(const records::BoxerRecord& boxer) {
    RatingsRecord found;
    ListRatings(kDivision, 0, [&](const RatingsRecord& r) {
      if (RatingsKey(r) == KeyOf(boxer)) found = r;
      return true;
    });
    return found;
  }

  std::vector<HistoryEntry> History(const records::BoxerRecord& boxer) {
    std::vector<HistoryEntry> entries;
    EXPECT_EQ(ListHistory(HistoryStemOf(boxer),
                          [&](const HistoryRecord& r) {
                            EXPECT_TRUE(IsWellFormedHistoryRecord(r));
                            entries.push_back(ParseHistoryRecord(r));
                            return true;
                          }),
              1);
    return entries;
  }

  std::string RatingsPath() const { return DataFilePath(kDivision, DataFileKind::RatingsFile); }

  records::BoxerRecord smith;
  records::BoxerRecord jones;
};

TEST_F(PostingTest, AKnockoutCountsForBothAndStartsTheFirstHistory) {
  ASSERT_FALSE(std::filesystem::exists(dir() + "/SMITH.REC"));
  BoxRecorder boxes;
  PostBout(records::BoutResult::Ko, true);
  EXPECT_TRUE(boxes.boxes.empty());

  CareerLine s = ParseCareerLine(Ratings(smith));
  EXPECT_EQ(s.wins, 1u);
  EXPECT_EQ(s.losses, 0u);
  EXPECT_EQ(s.kos, 1u);
  EXPECT_FLOAT_EQ(s.winPct, 1.0f);
  EXPECT_FLOAT_EQ(s.koPct, 1.0f);
  EXPECT_TRUE(IsWellFormedCareerLine(Ratings(smith)));

  CareerLine j = ParseCareerLine(Ratings(jones));
  EXPECT_EQ(j.wins, 3u);
  EXPECT_EQ(j.losses, 2u);
  EXPECT_EQ(j.kos, 2u);
  EXPECT_FLOAT_EQ(j.winPct, 0.6f);
  // The loser's knockout percentage is recomputed from unchanged figures: the same text.
  EXPECT_EQ(std::string(Ratings(jones).bytes.data() + 88, 5), "0.667");
  EXPECT_EQ(j.reserved1, 11u);
  EXPECT_EQ(j.reserved4, 44u);

  auto sh = History(smith);
  ASSERT_EQ(sh.size(), 1u);
  EXPECT_EQ(sh[0].date, kWhen);
  EXPECT_EQ(sh[0].resultText, " <W> KO -3         ");
  EXPECT_EQ(sh[0].opponent, KeyOf(jones));
  EXPECT_EQ(sh[0].wins, 1u);
  EXPECT_EQ(sh[0].kos, 1u);
  auto jh = History(jones);
  ASSERT_EQ(jh.size(), 1u);
  EXPECT_EQ(jh[0].resultText, " <L> KO -3         ");
  EXPECT_EQ(jh[0].wins, 3u);
  EXPECT_EQ(jh[0].losses, 2u);
}

TEST_F(PostingTest, ResultTextsOfEveryEnding) {
  struct Case {
    records::BoutResult result;
    records::Standing standing;
    const char* text;
  };
  const Case cases[] = {
      {records::BoutResult::Ko, records::Standing::Won, "<W> KO -3"},
      {records::BoutResult::Ko, records::Standing::Lost, "<L> KO -3"},
      {records::BoutResult::Tko, records::Standing::Won, "<W> Tko -3"},
      {records::BoutResult::PhysicianTko, records::Standing::Lost, "<L> Tko -3"},
      {records::BoutResult::Decision, records::Standing::Won, "<W> Dec. - 10"},
      {records::BoutResult::Decision, records::Standing::Lost, "<L> Dec. - 10"},
      {records::BoutResult::Draw, records::Standing::Drawn, "<Draw>"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ResultText(Posting(smith, jones, c.result, c.standing)), c.text);
  }
  records::PostingFacts fifteen =
      Posting(smith, jones, records::BoutResult::Tko, records::Standing::Won);
  fifteen.stoppageRound = 15;
  EXPECT_EQ(ResultText(fifteen), "<W> Tko -15");
}

TEST_F(PostingTest, ADecisionAndADrawCountNoKnockout) {
  PostBout(records::BoutResult::Decision, false);
  PostBout(records::BoutResult::Draw, false, kWhen + 60);
  CareerLine s = ParseCareerLine(Ratings(smith));
  EXPECT_EQ(s.losses, 1u);
  EXPECT_EQ(s.draws, 1u);
  EXPECT_FLOAT_EQ(s.winPct, 0.0f);
  EXPECT_FLOAT_EQ(s.koPct, 0.0f);  // no wins: the value read is kept
  CareerLine j = ParseCareerLine(Ratings(jones));
  EXPECT_EQ(j.wins, 4u);
  EXPECT_EQ(j.draws, 1u);
  EXPECT_EQ(j.kos, 2u);
  EXPECT_FLOAT_EQ(j.winPct, 0.667f);  // stored with three decimals
  EXPECT_FLOAT_EQ(j.koPct, 0.5f);
  auto jh = History(jones);
  ASSERT_EQ(jh.size(), 2u);
  EXPECT_EQ(jh[0].resultText.substr(0, 14), " <W> Dec. - 10");
  EXPECT_EQ(jh[1].resultText.substr(0, 7), " <Draw>");
  EXPECT_EQ(jh[1].draws, 1u);
}

TEST_F(PostingTest, AVeteranWinningByStoppageGoesToEightyAndSeventyFivePercent) {
  PostBout(records::BoutResult::Tko, false);
  RatingsRecord j = Ratings(jones);
  CareerLine line = ParseCareerLine(j);
  EXPECT_EQ(line.wins, 4u);
  EXPECT_EQ(line.kos, 3u);
  EXPECT_EQ(std::string(j.bytes.data() + 82, 11), "0.800 0.750");
  // The history's figures are the ratings figures written in the same posting.
  HistoryEntry last = History(jones).back();
  EXPECT_EQ(last.wins, line.wins);
  EXPECT_EQ(last.losses, line.losses);
  EXPECT_EQ(last.draws, line.draws);
  EXPECT_EQ(last.kos, line.kos);
}

TEST_F(PostingTest, BoutsWithinOneSecondTakeTheNextFreeSeconds) {
  BoxRecorder boxes;
  for (int i = 0; i < 3; ++i) PostBout(records::BoutResult::Decision, true, kWhen);
  PostBout(records::BoutResult::Decision, true, kWhen + 1);  // its own second is taken by now
  EXPECT_TRUE(boxes.boxes.empty());
  auto sh = History(smith);
  ASSERT_EQ(sh.size(), 4u);
  for (std::size_t i = 0; i < sh.size(); ++i) {
    EXPECT_EQ(sh[i].date, kWhen + static_cast<std::time_t>(i));
    EXPECT_EQ(sh[i].wins, i + 1);
  }
  EXPECT_EQ(ParseCareerLine(Ratings(smith)).wins, 4u);
}

TEST_F(PostingTest, ABoxerFightingHimselfGetsBothBoutsInHistory) {
  EXPECT_EQ(
      PostBoutResult(Posting(smith, smith, records::BoutResult::Ko, records::Standing::Won), kWhen),
      1);
  EXPECT_EQ(PostBoutResult(Posting(smith, smith, records::BoutResult::Ko, records::Standing::Lost),
                           kWhen),
            1);
  CareerLine s = ParseCareerLine(Ratings(smith));
  EXPECT_EQ(s.wins, 1u);
  EXPECT_EQ(s.losses, 1u);
  auto sh = History(smith);
  ASSERT_EQ(sh.size(), 2u);
  EXPECT_EQ(sh[1].losses, 1u);
}

TEST_F(PostingTest, AnUnknownBoxerChangesNothing) {
  BoxRecorder boxes;
  records::BoxerRecord stranger = MakeBoxer("NOBODY", "AT", "ALL", "NOBODY");
  EXPECT_EQ(PostBoutResult(
                Posting(stranger, smith, records::BoutResult::Ko, records::Standing::Won), kWhen),
            0);
  EXPECT_EQ(boxes.texts(), std::vector<std::string>{BtrieveBox(kBtrGetEqual, kBtrKeyNotFound)});
  EXPECT_EQ(LastDataFailure().path, RatingsPath());
  EXPECT_FALSE(std::filesystem::exists(dir() + "/NOBODY.REC"));
}

TEST_F(PostingTest, AMissingRatingsFileIsReportedAndNothingIsWritten) {
  BoxRecorder boxes;
  records::PostingFacts p = Posting(smith, jones, records::BoutResult::Ko, records::Standing::Won);
  p.division = 7;
  EXPECT_EQ(PostBoutResult(p, kWhen), 0);
  EXPECT_EQ(boxes.texts(), std::vector<std::string>{BtrieveBox(kBtrOpen, kBtrFileNotFound)});
  EXPECT_EQ(LastDataFailure().path, DataFilePath(7, DataFileKind::RatingsFile));
  EXPECT_FALSE(std::filesystem::exists(dir() + "/SMITH.REC"));
}

TEST_F(PostingTest, AStemThatWouldLeaveTheDirectoryIsRefusedBeforeAnythingIsCounted) {
  BoxRecorder boxes;
  records::PostingFacts p = Posting(smith, jones, records::BoutResult::Ko, records::Standing::Won);
  p.historyStem = "../X";
  EXPECT_EQ(PostBoutResult(p, kWhen), 0);
  EXPECT_EQ(boxes.texts(), std::vector<std::string>{BtrieveBox(kBtrCreate, kBtrInvalidFileName)});
  EXPECT_EQ(ParseCareerLine(Ratings(smith)).wins, 0u);
}

TEST_F(PostingTest, ADateOutsideTheDateFieldIsRefusedBeforeAnythingIsCounted) {
  BoxRecorder boxes;
  for (std::time_t when : {std::time_t{-1}, std::time_t{4294967296}}) {
    EXPECT_EQ(PostBoutResult(Posting(smith, jones, records::BoutResult::Ko, records::Standing::Won),
                             when),
              0);
  }
  EXPECT_EQ(boxes.boxes.size(), 2u);
  EXPECT_EQ(ParseCareerLine(Ratings(smith)).wins, 0u);
}

TEST_F(PostingTest, ADamagedKeptPercentageIsNotWrittenBack) {
  // A boxer without wins keeps the knockout percentage read; one that does not fit its field
  // would shift the line, so the posting stops and the record stays as it was.
  {
    RatingsRecord before = Ratings(smith);
    CareerLine odd;
    odd.koPct = 5.0f;
    ASSERT_TRUE(MakeRatingsRecord(KeyOf(smith), odd, before));
    std::string line(before.bytes.data() + kCareerLineOffset, kCareerLineLength);
    line.replace(88 - kCareerLineOffset, 5, "12.50");  // overwrite koPct with a wider value
    line.erase(line.size() - 1);
    std::copy(line.begin(), line.end(), before.bytes.begin() + kCareerLineOffset);
    PositionBlock block;
    std::string path = RatingsPath();
    std::uint16_t length = kRatingsRecordLength;
    RatingsRecord read;
    ASSERT_EQ(BtrvCall(kBtrOpen, block, read.bytes.data(), length, path.data(), 0), 0);
    char key[255] = {};
    std::copy(smith.bytes.begin(), smith.bytes.begin() + 43, key);
    ASSERT_EQ(BtrvCall(kBtrGetEqual, block, read.bytes.data(), length, key, 0), 0);
    ASSERT_EQ(BtrvCall(kBtrUpdate, block, before.bytes.data(), length, key, 0), 0);
    BtrvCall(kBtrClose, block, read.bytes.data(), length, path.data(), 0);
  }
  RatingsRecord stored = Ratings(smith);
  BoxRecorder boxes;
  EXPECT_EQ(PostBoutResult(
                Posting(smith, jones, records::BoutResult::Draw, records::Standing::Drawn), kWhen),
            0);
  EXPECT_EQ(boxes.texts(), std::vector<std::string>{BtrieveBox(kBtrUpdate, kBtrIoError)});
  EXPECT_EQ(Ratings(smith).bytes, stored.bytes);
  EXPECT_FALSE(std::filesystem::exists(dir() + "/SMITH.REC"));
}

TEST_F(PostingTest, AReadOnlyDirectoryLosesNothing) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  PostBout(records::BoutResult::Ko, true);
  RatingsRecord before = Ratings(smith);
  ::chmod((dir() + "/MIDDLE").c_str(), 0555);
  ::chmod((dir() + "/MIDDLE/MIDDLE.RAT").c_str(), 0444);
  BoxRecorder boxes;
  EXPECT_EQ(PostBoutResult(Posting(smith, jones, records::BoutResult::Ko, records::Standing::Won),
                           kWhen + 5),
            0);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(LastDataFailure().path, RatingsPath());
  ::chmod((dir() + "/MIDDLE").c_str(), 0755);
  ::chmod((dir() + "/MIDDLE/MIDDLE.RAT").c_str(), 0644);
  EXPECT_EQ(Ratings(smith).bytes, before.bytes);
  EXPECT_EQ(History(smith).size(), 1u);
}

TEST_F(PostingTest, AFailingDiskDuringTheRatingsUpdateChangesNothing) {
  RatingsRecord before = Ratings(smith);
  BoxRecorder boxes;
  SimulateWriteFault(SimulatedFault::DiskFull);
  int posted =
      PostBoutResult(Posting(smith, jones, records::BoutResult::Ko, records::Standing::Won), kWhen);
  SimulateWriteFault(SimulatedFault::None);
  EXPECT_EQ(posted, 0);
  ASSERT_FALSE(boxes.boxes.empty());
  EXPECT_NE(boxes.boxes[0].text.find("Status code = 18"), std::string::npos) << boxes.boxes[0].text;
  // Below the record manager's line: the file, the reason and what to do.
  EXPECT_EQ(boxes.boxes[0].explanation.rfind(RatingsPath() + ": ", 0), 0u)
      << boxes.boxes[0].explanation;
  EXPECT_NE(boxes.boxes[0].explanation.find("the disk is full: free some space, then try again"),
            std::string::npos)
      << boxes.boxes[0].explanation;
  EXPECT_EQ(Ratings(smith).bytes, before.bytes);
  EXPECT_FALSE(std::filesystem::exists(dir() + "/SMITH.REC"));
}

TEST_F(PostingTest, AFailingDiskAtAnyWriteLeavesEachFileAsBeforeOrAfterIt) {
  PostBout(records::BoutResult::Ko, true);
  BoxRecorder boxes;
  // Fail the posting's first write, then its second, and so on, until a posting gets through.
  bool posted = false;
  for (int writes = 0; writes < 200 && !posted; ++writes) {
    std::uint32_t winsBefore = ParseCareerLine(Ratings(smith)).wins;
    std::size_t historyBefore = History(smith).size();
    SimulateWriteFault(SimulatedFault::DiskFull, writes);
    posted = PostBoutResult(Posting(smith, jones, records::BoutResult::Ko, records::Standing::Won),
                            kWhen + 100 + writes) == 1;
    SimulateWriteFault(SimulatedFault::None);
    std::uint32_t wins = ParseCareerLine(Ratings(smith)).wins;
    std::size_t history = History(smith).size();
    EXPECT_TRUE(IsWellFormedCareerLine(Ratings(smith)));
    if (posted) {
      EXPECT_EQ(wins, winsBefore + 1);
      EXPECT_EQ(history, historyBefore + 1);
    } else {
      // Either nothing was counted, or the ratings were and the history insert failed.
      EXPECT_TRUE(wins == winsBefore || wins == winsBefore + 1) << writes;
      EXPECT_EQ(history, historyBefore) << writes;
    }
  }
  EXPECT_TRUE(posted);
}

}  // namespace
}  // namespace ringwald::data
