// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/posting.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "data/bout_log.h"
#include "data/boxer_file.h"
#include "data/btrieve.h"
#include "data/btrieve_testing.h"
#include "data/data_failure.h"
#include "data/data_file.h"
#include "data/history_file.h"
#include "data/history_record.h"
#include "data/ratings_file.h"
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
    ASSERT_TRUE(WriteDivisionFiles(league(), kDivision, {smith, jones}, {CareerLine{}, veteran}));
  }

  // Builds the bout without posting it, so a test can spoil one field first and then expect a
  // refusal.
  FinishedBout Bout(records::BoutResult result, bool smithWins) const {
    FinishedBout b;
    b.division = kDivision;
    b.scheduledRounds = 10;
    b.seed = 4711;
    b.result = result;
    // A draw has no winner, whatever smithWins says.
    b.winner = result == records::BoutResult::Draw ? BoutWinner::None
               : smithWins                         ? BoutWinner::First
                                                   : BoutWinner::Second;
    // Decisions and draws go the distance and carry round 0. The three stoppage results, Ko, Tko
    // and PhysicianTko, end in round 3.
    b.stoppageRound =
        result == records::BoutResult::Decision || result == records::BoutResult::Draw ? 0 : 3;
    b.first = smith;
    b.second = jones;
    return b;
  }

  // Smith in the first corner, Jones in the second.
  void PostBout(records::BoutResult result, bool smithWins, std::time_t when = kWhen) {
    const Result<std::uint32_t> posted = data::PostBout(league(), Bout(result, smithWins), when);
    EXPECT_TRUE(posted) << posted.status().path() << " operation " << posted.status().operation()
                        << " status " << posted.status().recordStatus() << " "
                        << posted.status().problem();
  }

  std::vector<LoggedBout> Log() {
    std::vector<LoggedBout> entries;
    EXPECT_TRUE(ListBouts(league(), [&](const LoggedBout& e) {
      entries.push_back(e);
      return true;
    }));
    return entries;
  }

  // Ratings, histories and the log agree: every posted entry has its two history records and is
  // counted in both boxers' figures, and nothing else is.
  void ExpectAgreement(std::uint32_t smithBefore, std::uint32_t jonesBefore) {
    std::size_t posted = 0;
    for (const LoggedBout& e : Log()) {
      EXPECT_TRUE(e.state == BoutState::Posted || e.state == BoutState::Undone) << e.number;
      if (e.state == BoutState::Posted) ++posted;
    }
    CareerLine s = ParseCareerLine(Ratings(smith));
    CareerLine j = ParseCareerLine(Ratings(jones));
    EXPECT_EQ(s.wins + s.losses + s.draws, smithBefore + posted);
    EXPECT_EQ(j.wins + j.losses + j.draws, jonesBefore + posted);
    EXPECT_EQ(History(smith).size(), posted);
    EXPECT_EQ(History(jones).size(), posted);
    // Every history line counts the bouts that stand up to it, the last one the ratings' figures.
    const std::pair<const records::BoxerRecord*, std::uint32_t> boxers[] = {{&smith, smithBefore},
                                                                            {&jones, jonesBefore}};
    for (const auto& [boxer, before] : boxers) {
      const std::vector<HistoryEntry> lines = History(*boxer);
      for (std::size_t k = 0; k < lines.size(); ++k) {
        EXPECT_EQ(lines[k].wins + lines[k].losses + lines[k].draws, before + k + 1) << k;
      }
      if (lines.empty()) continue;
      const CareerLine c = ParseCareerLine(Ratings(*boxer));
      EXPECT_EQ(lines.back().wins, c.wins);
      EXPECT_EQ(lines.back().losses, c.losses);
      EXPECT_EQ(lines.back().draws, c.draws);
      EXPECT_EQ(lines.back().kos, c.kos);
    }
  }

  RatingsRecord Ratings(const records::BoxerRecord& boxer) {
    RatingsRecord found;
    static_cast<void>(ListRatings(league(), kDivision, 0, [&](const RatingsRecord& r) {
      if (RatingsKey(r) == KeyOf(boxer)) found = r;
      return true;
    }));
    return found;
  }

  std::vector<HistoryEntry> History(const records::BoxerRecord& boxer) {
    std::vector<HistoryEntry> entries;
    EXPECT_TRUE(ListHistory(league(), HistoryStemOf(boxer), [&](const HistoryRecord& r) {
      EXPECT_TRUE(IsWellFormedHistoryRecord(r));
      entries.push_back(ParseHistoryRecord(r));
      return true;
    }));
    return entries;
  }

  std::string RatingsPath() const {
    return league().divisionFilePath(kDivision, DataFileKind::RatingsFile);
  }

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
  // Jones goes from 3-1-0 to 3-2-0, so 3 wins in 5 bouts make 0.6.
  EXPECT_FLOAT_EQ(j.winPct, 0.6f);
  // The loser's knockout percentage is recomputed from unchanged figures: the same text.
  EXPECT_EQ(std::string(Ratings(jones).bytes.data() + 88, 5), "0.667");
  EXPECT_EQ(j.reserved1, 11u);
  EXPECT_EQ(j.reserved4, 44u);

  auto sh = History(smith);
  ASSERT_EQ(sh.size(), 1u);
  EXPECT_EQ(sh[0].date, kWhen);
  // The stored field has a leading blank and is filled up with blanks. ResultText returns the text
  // without either.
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
  // The physician's stoppage shares its text with the ordinary Tko, and a draw shows no round at
  // all.
  struct Case {
    records::BoutResult result;
    records::Standing standing;
    std::uint16_t round;
    const char* text;
  };
  const Case cases[] = {
      {records::BoutResult::Ko, records::Standing::Won, 3, "<W> KO -3"},
      {records::BoutResult::Ko, records::Standing::Lost, 3, "<L> KO -3"},
      {records::BoutResult::Tko, records::Standing::Won, 15, "<W> Tko -15"},
      {records::BoutResult::PhysicianTko, records::Standing::Lost, 3, "<L> Tko -3"},
      {records::BoutResult::Decision, records::Standing::Won, 0, "<W> Dec. - 10"},
      {records::BoutResult::Decision, records::Standing::Lost, 0, "<L> Dec. - 10"},
      {records::BoutResult::Draw, records::Standing::Drawn, 0, "<Draw>"},
  };
  // Each case passes 10 scheduled rounds. Only the decisions show that number, because their own
  // round is 0.
  for (const auto& c : cases) EXPECT_EQ(ResultText(c.result, c.standing, c.round, 10), c.text);
}

TEST_F(PostingTest, ADecisionAndADrawCountNoKnockout) {
  PostBout(records::BoutResult::Decision, false);
  PostBout(records::BoutResult::Draw, false, kWhen + 60);
  // Smith ends at 0-1-1. With no wins there is nothing to divide his knockouts by.
  CareerLine s = ParseCareerLine(Ratings(smith));
  EXPECT_EQ(s.losses, 1u);
  EXPECT_EQ(s.draws, 1u);
  EXPECT_FLOAT_EQ(s.winPct, 0.0f);
  EXPECT_FLOAT_EQ(s.koPct, 0.0f);  // no wins: the value read is kept
  CareerLine j = ParseCareerLine(Ratings(jones));
  EXPECT_EQ(j.wins, 4u);
  EXPECT_EQ(j.draws, 1u);
  EXPECT_EQ(j.kos, 2u);
  // Jones goes 3-1-0, 4-1-0, 4-1-1. Draws count in the divisor, so 4 of 6 is stored as 0.667, and
  // his 2 knockouts in 4 wins make 0.5.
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
  // The slice covers both percentages and the blank between them. 4 wins in 5 bouts give 0.800,
  // and 3 knockouts in 4 wins give 0.750.
  EXPECT_EQ(std::string(j.bytes.data() + 82, 11), "0.800 0.750");
  // The history's figures are the ratings figures written in the same posting.
  HistoryEntry last = History(jones).back();
  EXPECT_EQ(last.wins, line.wins);
  EXPECT_EQ(last.losses, line.losses);
  EXPECT_EQ(last.draws, line.draws);
  EXPECT_EQ(last.kos, line.kos);
}

TEST_F(PostingTest, EveryPostingIsLoggedWholeWithItsRecordsSeedAndDates) {
  RatingsRecord smithBefore = Ratings(smith);
  Result<std::uint32_t> number =
      data::PostBout(league(), Bout(records::BoutResult::Ko, true), kWhen);
  ASSERT_TRUE(number);
  EXPECT_EQ(*number, 1u);
  number = data::PostBout(league(), Bout(records::BoutResult::Decision, false), kWhen + 9);
  ASSERT_TRUE(number);
  EXPECT_EQ(*number, 2u);
  std::vector<LoggedBout> log = Log();
  ASSERT_EQ(log.size(), 2u);
  const LoggedBout& first = log[0];
  EXPECT_EQ(first.number, 1u);
  EXPECT_EQ(first.state, BoutState::Posted);
  EXPECT_EQ(first.posted, kWhen);
  EXPECT_EQ(first.bout.division, kDivision);
  EXPECT_EQ(first.bout.scheduledRounds, 10);
  EXPECT_EQ(first.bout.seed, 4711);
  EXPECT_EQ(first.bout.result, records::BoutResult::Ko);
  EXPECT_EQ(first.bout.winner, BoutWinner::First);
  EXPECT_EQ(first.bout.stoppageRound, 3);
  EXPECT_EQ(first.bout.first.bytes, smith.bytes);
  EXPECT_EQ(first.bout.second.bytes, jones.bytes);
  EXPECT_EQ(first.sides[0].date, kWhen);
  EXPECT_EQ(first.sides[1].date, kWhen);
  EXPECT_EQ(std::string(first.sides[0].before.data(), 94),
            std::string(smithBefore.bytes.data() + kCareerLineOffset, 94));
  // Each posting's figures after the bout are the next one's figures before it, and the last
  // ones are the ratings as they stand.
  EXPECT_EQ(first.sides[0].after, log[1].sides[0].before);
  EXPECT_EQ(first.sides[1].after, log[1].sides[1].before);
  EXPECT_EQ(std::string(log[1].sides[1].after.data(), 94),
            std::string(Ratings(jones).bytes.data() + kCareerLineOffset, 94));
  EXPECT_EQ(std::string(log[1].sides[0].undoFrom.data(), 94), std::string(94, ' '));
}

TEST_F(PostingTest, ABoutIsFoundAgainByEitherBoxersHistoryDate) {
  PostBout(records::BoutResult::Ko, true);
  PostBout(records::BoutResult::Draw, true, kWhen + 5);
  LoggedBout found;
  ASSERT_EQ(FindBoutByHistory(league(), KeyOf(jones), static_cast<std::uint32_t>(kWhen + 5), found),
            LogLookup::Found);
  EXPECT_EQ(found.number, 2u);
  ASSERT_EQ(FindBoutByHistory(league(), KeyOf(smith), static_cast<std::uint32_t>(kWhen), found),
            LogLookup::Found);
  EXPECT_EQ(found.number, 1u);
  EXPECT_EQ(FindBoutByHistory(league(), KeyOf(smith), static_cast<std::uint32_t>(kWhen + 1), found),
            LogLookup::Missing);
  EXPECT_EQ(ReadBout(league(), 2, found), LogLookup::Found);
  EXPECT_EQ(ReadBout(league(), 3, found), LogLookup::Missing);
}

TEST_F(PostingTest, HistoryDatesFollowTheOrderOfCountingAndMoveOnlyAsFarAsTheyMust) {
  BoxRecorder boxes;
  // A date is kept when it is later than the boxer's latest one, and otherwise becomes the latest
  // plus one second. The three equal dates become +0, +1 and +2. After that +1 is moved to +3 and
  // -50 to +4, while +100 is already later and stays.
  for (int i = 0; i < 3; ++i) PostBout(records::BoutResult::Decision, true, kWhen);
  PostBout(records::BoutResult::Decision, true,
           kWhen + 1);  // behind the boxer's latest date by now
  PostBout(records::BoutResult::Decision, true, kWhen - 50);   // a clock set back
  PostBout(records::BoutResult::Decision, true, kWhen + 100);  // the clock has caught up
  EXPECT_TRUE(boxes.boxes.empty());
  auto sh = History(smith);
  ASSERT_EQ(sh.size(), 6u);
  const std::time_t dates[] = {kWhen, kWhen + 1, kWhen + 2, kWhen + 3, kWhen + 4, kWhen + 100};
  for (std::size_t i = 0; i < sh.size(); ++i) {
    EXPECT_EQ(sh[i].date, dates[i]);
    EXPECT_EQ(sh[i].wins, i + 1);  // the running total never goes back in date order
  }
  EXPECT_EQ(ParseCareerLine(Ratings(smith)).wins, 6u);
}

TEST_F(PostingTest, ABoxerCannotFightHimself) {
  BoxRecorder boxes;
  FinishedBout self = Bout(records::BoutResult::Ko, true);
  self.second = smith;
  const Result<std::uint32_t> posted = data::PostBout(league(), self, kWhen);
  EXPECT_FALSE(posted);
  EXPECT_EQ(boxes.boxes.size(), 1u);
  EXPECT_NE(posted.status().problem().find("cannot fight himself"), std::string::npos);
  EXPECT_EQ(ParseCareerLine(Ratings(smith)).wins, 0u);
  EXPECT_TRUE(Log().empty());
}

TEST_F(PostingTest, AnUnknownBoxerChangesNothing) {
  BoxRecorder boxes;
  FinishedBout bout = Bout(records::BoutResult::Ko, true);
  bout.first = MakeBoxer("NOBODY", "AT", "ALL", "NOBODY");
  const Result<std::uint32_t> posted = data::PostBout(league(), bout, kWhen);
  EXPECT_FALSE(posted);
  EXPECT_EQ(boxes.texts(), std::vector<std::string>{BtrieveBox(kBtrGetEqual, kBtrKeyNotFound)});
  EXPECT_EQ(posted.status().path(), RatingsPath());
  EXPECT_TRUE(Log().empty());
  EXPECT_EQ(History(jones).size(), 0u);
}

TEST_F(PostingTest, AMissingRatingsFileIsReportedAndNothingIsCounted) {
  BoxRecorder boxes;
  FinishedBout bout = Bout(records::BoutResult::Ko, true);
  bout.division = 7;
  const Result<std::uint32_t> posted = data::PostBout(league(), bout, kWhen);
  EXPECT_FALSE(posted);
  EXPECT_EQ(boxes.texts(), std::vector<std::string>{BtrieveBox(kBtrOpen, kBtrFileNotFound)});
  EXPECT_EQ(posted.status().path(), league().divisionFilePath(7, DataFileKind::RatingsFile));
  EXPECT_TRUE(Log().empty());
  EXPECT_EQ(History(smith).size(), 0u);
}

TEST_F(PostingTest, AStemThatWouldLeaveTheDirectoryIsRefusedBeforeAnythingIsCounted) {
  BoxRecorder boxes;
  FinishedBout bout = Bout(records::BoutResult::Ko, true);
  bout.first = MakeBoxer("SMITH", "JOHN", "USA", "../X");
  EXPECT_FALSE(data::PostBout(league(), bout, kWhen));
  EXPECT_EQ(boxes.texts(), std::vector<std::string>{BtrieveBox(kBtrCreate, kBtrInvalidFileName)});
  EXPECT_EQ(ParseCareerLine(Ratings(smith)).wins, 0u);
  EXPECT_TRUE(Log().empty());
}

TEST_F(PostingTest, ADateOutsideTheDateFieldIsRefusedBeforeAnythingIsCounted) {
  BoxRecorder boxes;
  for (std::time_t when : {std::time_t{-1}, std::time_t{4294967296}}) {
    EXPECT_FALSE(data::PostBout(league(), Bout(records::BoutResult::Ko, true), when));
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
  const Result<std::uint32_t> posted =
      data::PostBout(league(), Bout(records::BoutResult::Draw, true), kWhen);
  EXPECT_FALSE(posted);
  EXPECT_EQ(boxes.texts(), std::vector<std::string>{BtrieveBox(kBtrUpdate, kBtrIoError)});
  EXPECT_NE(posted.status().problem().find("SMITH"), std::string::npos)
      << posted.status().problem();
  EXPECT_EQ(Ratings(smith).bytes, stored.bytes);
  EXPECT_EQ(History(smith).size(), 0u);
  EXPECT_TRUE(Log().empty());
}

// Damage that reads as something else is refused before anything is written: a log whose last
// number is the largest (the next would be 0, which no entry can hold), then a garbled career
// line too (read as it stands it would count from 0-0-0), which is found first.
TEST_F(PostingTest, DamageThatReadsAsSomethingElseStopsThePosting) {
  PostBout(records::BoutResult::Ko, true);
  struct Case {
    const char* damage;
    std::function<void()> spoil;
    std::string path;
    std::string why;
  };
  const Case cases[] = {
      {"the last bout number at its largest",
       [&] {
         LoggedBout last = Log().back();
         last.number = UINT32_MAX;
         BoutLogRecord record;
         FormatBoutLogRecord(last, record);
         DataFile log(league().boutLogPath(), kBoutLogRecordLength);
         ASSERT_EQ(log.open(), kBtrOk);
         RecordKey key;
         ASSERT_EQ(log.insert(record.bytes.data(), key.data()), kBtrOk);
       },
       league().boutLogPath(), "the bout numbers are used up at 4294967295"},
      {"a garbled career line",
       [&] {
         DataFile ratings(RatingsPath(), kRatingsRecordLength);
         ASSERT_EQ(ratings.open(), kBtrOk);
         RecordKey key = RecordKey::Of(KeyOf(smith));
         RatingsRecord record;
         ASSERT_EQ(ratings.get(kBtrGetEqual, record.bytes.data(), key.data(), 0), kBtrOk);
         std::copy_n("#?", 2, record.bytes.begin() + kCareerLineOffset);
         ASSERT_EQ(ratings.update(record.bytes.data(), key.data()), kBtrOk);
       },
       RatingsPath(), "the career figures of SMITH JOHN (USA) are damaged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.damage);
    c.spoil();
    const RatingsRecord smithBefore = Ratings(smith);
    const std::size_t logged = Log().size();
    BoxRecorder boxes;
    const Result<std::uint32_t> posted =
        data::PostBout(league(), Bout(records::BoutResult::Decision, false), kWhen + 10);
    EXPECT_FALSE(posted);
    const Status& failure = posted.status();
    EXPECT_EQ(failure.path(), c.path);
    EXPECT_NE((failure.reason() + failure.problem()).find(c.why), std::string::npos)
        << failure.reason() << " / " << failure.problem();
    EXPECT_EQ(Ratings(smith).bytes, smithBefore.bytes);
    EXPECT_EQ(History(smith).size(), 1u);
    EXPECT_EQ(Log().size(), logged);
  }
}

TEST_F(PostingTest, AnUnusableHistoryFileRollsTheWholeBoutBack) {
  PostBout(records::BoutResult::Ko, true);
  RatingsRecord smithBefore = Ratings(smith);
  RatingsRecord jonesBefore = Ratings(jones);
  // Jones's history is no record-manager file any more.
  {
    std::ofstream out(dir() + "/JONES.REC", std::ios::binary | std::ios::trunc);
    out << "not a data file";
  }
  BoxRecorder boxes;
  const Result<std::uint32_t> posted =
      data::PostBout(league(), Bout(records::BoutResult::Ko, true), kWhen + 10);
  EXPECT_FALSE(posted);
  EXPECT_EQ(posted.status().path(), dir() + "/JONES.REC");
  EXPECT_EQ(Ratings(smith).bytes, smithBefore.bytes);
  EXPECT_EQ(Ratings(jones).bytes, jonesBefore.bytes);
  EXPECT_EQ(History(smith).size(), 1u);
  EXPECT_EQ(Log().size(), 1u);
}

TEST_F(PostingTest, ALockedRatingsFileCountsNothingAndLogsNothing) {
  SetBusyTimeout(50);
  PositionBlock block;
  std::string path = RatingsPath();
  std::uint16_t length = kRatingsRecordLength;
  RatingsRecord read;
  ASSERT_EQ(BtrvCall(kBtrOpen, block, read.bytes.data(), length, path.data(), 0), 0);
  length = 0;
  ASSERT_EQ(BtrvCall(kBtrBeginTransaction, block, nullptr, length, nullptr, 0), 0);
  BoxRecorder boxes;
  const Result<std::uint32_t> posted =
      data::PostBout(league(), Bout(records::BoutResult::Ko, true), kWhen);
  EXPECT_FALSE(posted);
  length = kRatingsRecordLength;
  BtrvCall(kBtrClose, block, read.bytes.data(), length, path.data(), 0);
  SetBusyTimeout(5000);
  EXPECT_EQ(posted.status().path(), path);
  ExpectAgreement(0, 4);
  EXPECT_TRUE(Log().empty());
}

TEST_F(PostingTest, AReadOnlyDirectoryLosesNothing) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  PostBout(records::BoutResult::Ko, true);
  RatingsRecord before = Ratings(smith);
  ::chmod((dir() + "/MIDDLE").c_str(), 0555);
  ::chmod((dir() + "/MIDDLE/MIDDLE.RAT").c_str(), 0444);
  BoxRecorder boxes;
  const Result<std::uint32_t> posted =
      data::PostBout(league(), Bout(records::BoutResult::Ko, true), kWhen + 5);
  EXPECT_FALSE(posted);
  ASSERT_FALSE(boxes.boxes.empty());
  EXPECT_EQ(posted.status().path(), RatingsPath());
  ::chmod((dir() + "/MIDDLE").c_str(), 0755);
  ::chmod((dir() + "/MIDDLE/MIDDLE.RAT").c_str(), 0644);
  EXPECT_EQ(Ratings(smith).bytes, before.bytes);
  ExpectAgreement(0, 4);
}

TEST_F(PostingTest, AFailingDiskBeforeTheBoutIsLoggedChangesNothingAndSaysWhatToDo) {
  RatingsRecord before = Ratings(smith);
  BoxRecorder boxes;
  SimulateWriteFault(SimulatedFault::DiskFull);
  const bool posted = data::PostBout(league(), Bout(records::BoutResult::Ko, true), kWhen).ok();
  SimulateWriteFault(SimulatedFault::None);
  EXPECT_FALSE(posted);
  ASSERT_FALSE(boxes.boxes.empty());
  EXPECT_NE(boxes.boxes[0].text.find("Status code = 18"), std::string::npos) << boxes.boxes[0].text;
  // Below the record manager's line: the file, the reason and what to do.
  EXPECT_EQ(boxes.boxes[0].explanation.rfind(dir() + "/", 0), 0u) << boxes.boxes[0].explanation;
  EXPECT_NE(boxes.boxes[0].explanation.find("the disk is full: free some space, then try again"),
            std::string::npos)
      << boxes.boxes[0].explanation;
  EXPECT_EQ(Ratings(smith).bytes, before.bytes);
  EXPECT_TRUE(RecoverPendingBouts(league()));
  ExpectAgreement(0, 4);
}

TEST_F(PostingTest, AFailingDiskAtAnyWriteIsFinishedOrRolledBackByTheNextOpen) {
  PostBout(records::BoutResult::Ko, true);
  BoxRecorder boxes;
  // Fail the posting's first write, then its second, and so on, until a posting gets through.
  bool posted = false;
  for (int writes = 0; writes < 200 && !posted; ++writes) {
    SimulateWriteFault(SimulatedFault::DiskFull, writes);
    posted =
        data::PostBout(league(), Bout(records::BoutResult::Ko, true), kWhen + 100 + writes).ok();
    SimulateWriteFault(SimulatedFault::None);
    EXPECT_TRUE(RecoverPendingBouts(league())) << writes;
    EXPECT_TRUE(IsWellFormedCareerLine(Ratings(smith)));
    ExpectAgreement(0, 4);
  }
  EXPECT_TRUE(posted);
}

TEST_F(PostingTest, APostingCutShortIsFinishedByTheNextOpenWhereverItStopped) {
  // The states a crash can leave: the entry written and nothing else; the ratings counted too;
  // one history record more; everything but the final mark.
  PostBout(records::BoutResult::Ko, true);
  std::vector<LoggedBout> log = Log();
  ASSERT_EQ(log.size(), 1u);
  const LoggedBout done = log[0];
  for (int stage = 0; stage < 4; ++stage) {
    SCOPED_TRACE(stage);
    // Make bout 1 look as a crash at `stage` would have left it, by undoing its later steps by
    // hand through the record manager.
    LoggedBout pending = done;
    pending.state = BoutState::Posting;
    {
      PositionBlock block;
      std::string path = league().boutLogPath();
      BoutLogRecord record;
      std::uint16_t length = kBoutLogRecordLength;
      ASSERT_EQ(BtrvCall(kBtrOpen, block, record.bytes.data(), length, path.data(), 0), 0);
      char key[255] = {};
      std::snprintf(key, sizeof key, "%10u", 1u);
      ASSERT_EQ(BtrvCall(kBtrGetEqual, block, record.bytes.data(), length, key, 0), 0);
      FormatBoutLogRecord(pending, record);
      ASSERT_EQ(BtrvCall(kBtrUpdate, block, record.bytes.data(), length, key, 0), 0);
      BtrvCall(kBtrClose, block, record.bytes.data(), length, path.data(), 0);
    }
    if (stage < 3) {
      for (const char* stem : {"JONES", "SMITH"}) {
        if (stage == 2 && std::string(stem) == "SMITH") continue;
        std::filesystem::remove(dir() + "/" + stem + ".REC");
        ASSERT_TRUE(CreateHistoryFile(dir() + "/" + stem + ".REC"));
      }
    }
    if (stage == 0) {
      // Put the ratings back as they were before the bout.
      PositionBlock block;
      std::string path = RatingsPath();
      RatingsRecord record;
      std::uint16_t length = kRatingsRecordLength;
      ASSERT_EQ(BtrvCall(kBtrOpen, block, record.bytes.data(), length, path.data(), 0), 0);
      for (const auto* line : {&done.sides[0].before, &done.sides[1].before}) {
        char key[255] = {};
        const auto& boxer = line == &done.sides[0].before ? smith : jones;
        std::copy_n(boxer.bytes.begin(), 43, key);
        ASSERT_EQ(BtrvCall(kBtrGetEqual, block, record.bytes.data(), length, key, 0), 0);
        std::copy(line->begin(), line->end(), record.bytes.begin() + kCareerLineOffset);
        ASSERT_EQ(BtrvCall(kBtrUpdate, block, record.bytes.data(), length, key, 0), 0);
      }
      BtrvCall(kBtrClose, block, record.bytes.data(), length, path.data(), 0);
    }
    BoxRecorder boxes;
    ASSERT_TRUE(RecoverPendingBouts(league()));
    EXPECT_TRUE(boxes.boxes.empty());
    ExpectAgreement(0, 4);
    ASSERT_EQ(Log().size(), 1u);
    EXPECT_EQ(Log()[0].state, BoutState::Posted);
    EXPECT_EQ(ParseCareerLine(Ratings(smith)).wins, 1u);
  }
}

// Entry `e` of the log, written over the one of its number as a crash would have left it.
void RewriteEntry(const League& league, const LoggedBout& e) {
  PositionBlock block;
  std::string path = league.boutLogPath();
  BoutLogRecord record;
  std::uint16_t length = kBoutLogRecordLength;
  ASSERT_EQ(BtrvCall(kBtrOpen, block, record.bytes.data(), length, path.data(), 0), 0);
  char key[255] = {};
  std::snprintf(key, sizeof key, "%10u", e.number);
  ASSERT_EQ(BtrvCall(kBtrGetEqual, block, record.bytes.data(), length, key, 0), 0);
  FormatBoutLogRecord(e, record);
  ASSERT_EQ(BtrvCall(kBtrUpdate, block, record.bytes.data(), length, key, 0), 0);
  BtrvCall(kBtrClose, block, record.bytes.data(), length, path.data(), 0);
}

// A bout cut short whose files no longer fit it (the ratings line of one boxer matches neither
// side of it) can be neither finished nor rolled back: it is set aside, said once with its number
// and why, and the league goes on; a full disk on the way only leaves it for later.
TEST_F(PostingTest, ABoutCutShortThatFitsNoSideIsSetAsideAndTheLeagueGoesOn) {
  PostBout(records::BoutResult::Ko, true);
  LoggedBout pending = Log().at(0);
  pending.state = BoutState::Posting;
  RewriteEntry(league(), pending);
  {
    PositionBlock block;
    std::string path = RatingsPath();
    RatingsRecord record;
    std::uint16_t length = kRatingsRecordLength;
    ASSERT_EQ(BtrvCall(kBtrOpen, block, record.bytes.data(), length, path.data(), 0), 0);
    char key[255] = {};
    std::copy_n(smith.bytes.begin(), 43, key);
    ASSERT_EQ(BtrvCall(kBtrGetEqual, block, record.bytes.data(), length, key, 0), 0);
    std::copy(pending.sides[1].after.begin(), pending.sides[1].after.end(),
              record.bytes.begin() + kCareerLineOffset);
    ASSERT_EQ(BtrvCall(kBtrUpdate, block, record.bytes.data(), length, key, 0), 0);
    BtrvCall(kBtrClose, block, record.bytes.data(), length, path.data(), 0);
  }
  BoxRecorder boxes;
  league().takeSetAsideNotes();

  // A disk that is full while the entry is tried leaves it pending, to be tried again.
  SimulateWriteFault(SimulatedFault::DiskFull, 0);
  EXPECT_FALSE(RecoverPendingBouts(league()));
  SimulateWriteFault(SimulatedFault::None);
  EXPECT_TRUE(league().takeSetAsideNotes().empty());
  EXPECT_EQ(Log().at(0).state, BoutState::Posting);
  // The failure that leaves it for later is said as it happens.
  EXPECT_FALSE(boxes.boxes.empty());

  // The failed attempts to finish it and to roll it back are said by the note alone, not each
  // in a box of its own before it.
  boxes.boxes.clear();
  ASSERT_TRUE(RecoverPendingBouts(league()));
  EXPECT_EQ(boxes.texts(), std::vector<std::string>{});
  const std::vector<std::string> notes = league().takeSetAsideNotes();
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(
      notes[0].rfind(league().boutLogPath() + ": bout 1, cut short by a crash, could be "
                                              "neither finished nor rolled back and is set aside",
                     0),
      0u)
      << notes[0];
  EXPECT_NE(notes[0].find(RatingsPath()), std::string::npos) << notes[0];
  EXPECT_EQ(Log().at(0).state, BoutState::SetAside);
  // Said once; the next opening finds nothing to do.
  EXPECT_TRUE(RecoverPendingBouts(league()));
  EXPECT_TRUE(league().takeSetAsideNotes().empty());

  // The league takes the next bout, and the one set aside is not undone.
  const Result<std::uint32_t> number =
      data::PostBout(league(), Bout(records::BoutResult::Decision, false), kWhen + 60);
  EXPECT_TRUE(number);
  EXPECT_EQ(number.ok() ? *number : 0u, 2u);
  LoggedBout undone;
  const Result<UndoOutcome> undo = UndoBout(league(), 1, &undone);
  EXPECT_FALSE(undo);
  EXPECT_NE(undo.status().problem().find("bout 1 was set aside"), std::string::npos)
      << undo.status().problem();
  EXPECT_EQ(Log().at(0).state, BoutState::SetAside);
}

TEST_F(PostingTest, ALeagueWithoutALogGetsAnEmptyOneWhenOpened) {
  EXPECT_FALSE(std::filesystem::exists(league().boutLogPath()));
  EXPECT_TRUE(RecoverPendingBouts(league()));
  EXPECT_TRUE(std::filesystem::exists(league().boutLogPath()));
  EXPECT_TRUE(Log().empty());
}

TEST_F(PostingTest, ADamagedLogIsNamedAndNothingIsPosted) {
  {
    std::ofstream out(league().boutLogPath(), std::ios::binary | std::ios::trunc);
    out << "scribbled over";
  }
  BoxRecorder boxes;
  const Status recovered = RecoverPendingBouts(league());
  EXPECT_FALSE(recovered);
  EXPECT_EQ(recovered.path(), league().boutLogPath());
  const Result<std::uint32_t> posted =
      data::PostBout(league(), Bout(records::BoutResult::Ko, true), kWhen);
  EXPECT_FALSE(posted);
  EXPECT_EQ(posted.status().path(), league().boutLogPath());
  EXPECT_EQ(ParseCareerLine(Ratings(smith)).wins, 0u);
  EXPECT_EQ(History(smith).size(), 0u);
}

}  // namespace
}  // namespace ringwald::data

namespace ringwald::data {
namespace {

// Takes over the fixture and its helpers unchanged, and gives the undo tests a suite name of their
// own.
class UndoTest : public PostingTest {};

TEST_F(UndoTest, TheLastBoutGoesBackToTheVeryFiguresBeforeItAndAnOlderOneByItsCounts) {
  PostBout(records::BoutResult::Ko, true);
  const RatingsRecord smithAfterOne = Ratings(smith);
  const RatingsRecord jonesAfterOne = Ratings(jones);
  PostBout(records::BoutResult::Draw, false, kWhen + 60);
  // The last bout: every byte of both lines as before it.
  LoggedBout undone;
  ASSERT_EQ(UndoBout(league(), std::nullopt, &undone), UndoOutcome::Undone);
  EXPECT_EQ(undone.number, 2u);
  EXPECT_EQ(Ratings(smith).bytes, smithAfterOne.bytes);
  EXPECT_EQ(Ratings(jones).bytes, jonesAfterOne.bytes);
  EXPECT_EQ(History(smith).size(), 1u);
  EXPECT_EQ(UndoBout(league(), std::nullopt, &undone), UndoOutcome::AlreadyUndone);
  EXPECT_EQ(UndoBout(league(), 2, &undone), UndoOutcome::AlreadyUndone);
  // An older bout with a later one counted: Smith's knockout win comes off, the decision loss
  // after it stays, the percentages recomputed as posting computes them.
  PostBout(records::BoutResult::Decision, false, kWhen + 120);
  ASSERT_EQ(UndoBout(league(), 1, &undone), UndoOutcome::Undone);
  CareerLine s = ParseCareerLine(Ratings(smith));
  EXPECT_EQ(s.wins, 0u);
  EXPECT_EQ(s.kos, 0u);
  EXPECT_EQ(s.losses, 1u);
  EXPECT_FLOAT_EQ(s.winPct, 0.0f);
  EXPECT_TRUE(IsWellFormedCareerLine(Ratings(smith)));
  ASSERT_EQ(History(smith).size(), 1u);
  EXPECT_EQ(History(smith)[0].date, kWhen + 120);
  EXPECT_EQ(UndoBout(league(), 9, &undone), UndoOutcome::NoSuchBout);
  ExpectAgreement(0, 4);
}

TEST_F(UndoTest, AFailingDiskAtAnyWriteOfAnUndoIsFinishedOrRolledBackByTheNextOpen) {
  BoxRecorder boxes;
  bool undone = false;
  for (int writes = 0; writes < 200 && !undone; ++writes) {
    PostBout(records::BoutResult::Ko, true, kWhen + 10 * writes);
    SimulateWriteFault(SimulatedFault::DiskFull, writes);
    undone = UndoBout(league(), std::nullopt, nullptr) == UndoOutcome::Undone;
    SimulateWriteFault(SimulatedFault::None);
    EXPECT_TRUE(RecoverPendingBouts(league())) << writes;
    ExpectAgreement(0, 4);
  }
  EXPECT_TRUE(undone);
}

// Undoing an earlier bout rewrites the running totals of the boxers' later lines: at every write
// the disk can fail, and the lines still count exactly the bouts that stand.
TEST_F(UndoTest, AnEarlierBoutUndoneLeavesEveryLaterLineCountingOnlyTheBoutsThatStand) {
  BoxRecorder boxes;
  bool undone = false;
  std::time_t when = kWhen;
  for (int writes = 0; writes < 300 && !undone; ++writes) {
    PostBout(records::BoutResult::Ko, true, when += 10);
    const std::uint32_t earlier = Log().back().number;
    PostBout(records::BoutResult::Decision, false, when += 10);
    PostBout(records::BoutResult::Draw, false, when += 10);
    SimulateWriteFault(SimulatedFault::DiskFull, writes);
    undone = UndoBout(league(), earlier, nullptr) == UndoOutcome::Undone;
    SimulateWriteFault(SimulatedFault::None);
    EXPECT_TRUE(RecoverPendingBouts(league())) << writes;
    ExpectAgreement(0, 4);
  }
  EXPECT_TRUE(undone);
}

}  // namespace
}  // namespace ringwald::data
