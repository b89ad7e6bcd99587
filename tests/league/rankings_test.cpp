// SPDX-License-Identifier: GPL-3.0-or-later
// Rankings: Elo ratings in posting order, the record and form of each boxer, and the bouts read
// back from the bout log and the fight histories (every bout once), and standings that take new
// bouts one at a time.

#include "league/rankings.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <optional>

#include "data/bout_log.h"
#include "data/boxer_file.h"
#include "data/boxer_name.h"
#include "data/data_file.h"
#include "data/data_path.h"
#include "data/division_files.h"
#include "data/history_record.h"
#include "data/posting.h"
#include "league/season.h"
#include "roster/division_roster.h"
#include "roster/roster_build.h"
#include "tests/roster/roster_test_support.h"
#include "tests/support/status_assert.h"

namespace ringwald::roster {
namespace {

using ringwald::testing::Succeeded;
using testing::ScratchDir;

std::vector<records::BoxerKey> Keys(std::initializer_list<const char*> lastNames) {
  std::vector<records::BoxerKey> keys;
  for (const char* last : lastNames) keys.push_back(data::MakeBoxerKey(last, "X", ""));
  return keys;
}

// The standings as the Rankings window and the rankings command show them, with what was left out.
std::string Shown(const Rankings& r) {
  std::string text = std::to_string(r.bouts) + " bouts, source " +
                     std::to_string(static_cast<int>(r.source)) + ", log at " +
                     std::to_string(r.log.last) + "\n";
  for (const Standing& s : r.standings) {
    text += FormatRankingLine(s) + " " + std::to_string(s.rating) + "\n";
  }
  for (const std::string& note : r.skipped) text += note + "\n";
  return text;
}

// A log as a league last written before its indexes left it.
void DropLogIndexes(const std::string& log) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(log.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db,
                         "DROP INDEX record_bytes_21_2; DROP INDEX record_bytes_34_43; "
                         "DROP INDEX record_bytes_87_43; DROP INDEX record_bytes_2138_2",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
}

const Standing& Find(const Rankings& r, const std::string& last) {
  for (const Standing& s : r.standings) {
    if (data::LastNameOf(s.key) == last) return s;
  }
  static Standing none;
  ADD_FAILURE() << last << " not listed";
  return none;
}

// Worked by hand with K 32 from 1500:
//   1. ABEL beats BAKER by KO:   ABEL 1516, BAKER 1484.
//   2. BAKER outpoints CORT:     E(BAKER) = 1 / (1 + 10^(16/400)) = 0.476980;
//                                BAKER 1484 + 32 * 0.523020 = 1500.737, CORT 1483.263.
//   3. ABEL draws with CORT:     E(ABEL) = 1 / (1 + 10^(-32.737/400)) = 0.546973;
//                                ABEL 1516 - 32 * 0.046973 = 1514.497, CORT 1484.766.
TEST(RankBoxers, HandWorkedSmallDivision) {
  const auto keys = Keys({"ABEL", "BAKER", "CORT", "DUNN"});
  const std::vector<RankedBout> bouts = {
      {100, 0, 1, RankedOutcome::FirstWon, true},
      {200, 2, 1, RankedOutcome::SecondWon, false},
      {300, 0, 2, RankedOutcome::Draw, false},
  };
  const Rankings r = RankBoxers(keys, bouts);
  EXPECT_EQ(r.bouts, 3u);
  ASSERT_EQ(r.standings.size(), 4u);
  EXPECT_EQ(data::LastNameOf(r.standings[0].key), "ABEL");
  EXPECT_EQ(data::LastNameOf(r.standings[1].key), "BAKER");
  EXPECT_EQ(data::LastNameOf(r.standings[2].key), "CORT");
  EXPECT_EQ(data::LastNameOf(r.standings[3].key), "DUNN");

  const Standing& abel = Find(r, "ABEL");
  EXPECT_EQ(abel.rank, 1);
  EXPECT_NEAR(abel.rating, 1514.497, 0.005);
  EXPECT_EQ(abel.wins, 1u);
  EXPECT_EQ(abel.draws, 1u);
  EXPECT_EQ(abel.kos, 1u);
  EXPECT_EQ(abel.last5, "WD");
  EXPECT_EQ(abel.streak, "D1");
  ASSERT_EQ(abel.history.size(), 3u);  // the start, then after each bout
  EXPECT_DOUBLE_EQ(abel.history[0].rating, kEloStart);
  EXPECT_NEAR(abel.history[1].rating, 1516.0, 1e-9);
  EXPECT_EQ(abel.history[2].when, 300);

  const Standing& baker = Find(r, "BAKER");
  EXPECT_NEAR(baker.rating, 1500.737, 0.005);
  EXPECT_EQ(baker.kos, 0u);  // his win went the distance
  EXPECT_EQ(baker.last5, "LW");
  EXPECT_EQ(baker.streak, "W1");
  EXPECT_NEAR(Find(r, "CORT").rating, 1484.766, 0.005);

  // The boxer without a bout comes last, unranked, and shows dashes.
  const Standing& dunn = Find(r, "DUNN");
  EXPECT_EQ(dunn.rank, 0);
  EXPECT_TRUE(dunn.history.empty());
  EXPECT_EQ(FormatRankingLine(dunn), "-\t" + dunn.name + "\t-\t0-0-0\t0\t\t");
  EXPECT_EQ(FormatRankingLine(abel), "1\t" + abel.name + "\t1514\t1-0-1\t1\tWD\tD1");
}

TEST(RankBoxers, OrderOfBoutsMattersAndFormKeepsTheLastFive) {
  const auto keys = Keys({"ABEL", "BAKER"});
  // Seven bouts, ABEL: W W L W W W W.
  std::vector<RankedBout> bouts;
  const char* results = "WWLWWWW";
  for (int k = 0; k < 7; ++k) {
    bouts.push_back(
        {k, 0, 1, results[k] == 'W' ? RankedOutcome::FirstWon : RankedOutcome::SecondWon, false});
  }
  const Rankings r = RankBoxers(keys, bouts);
  EXPECT_EQ(Find(r, "ABEL").last5, "LWWWW");
  EXPECT_EQ(Find(r, "ABEL").streak, "W4");
  EXPECT_EQ(Find(r, "BAKER").streak, "L4");
  EXPECT_EQ(Find(r, "BAKER").wins, 1u);

  // The same results in another order end at other ratings: an upset counts more.
  std::swap(bouts[0], bouts[2]);
  const Rankings other = RankBoxers(keys, bouts);
  EXPECT_NE(Find(r, "ABEL").rating, Find(other, "ABEL").rating);
  // Ratings move in pairs: the division's sum stays at the start value times its boxers.
  EXPECT_NEAR(Find(r, "ABEL").rating + Find(r, "BAKER").rating, 2 * kEloStart, 1e-9);
}

class RankingsFromHistories : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.write("src/middle.toml", testing::kSmallSource);
    std::string data = dir.sub("data");
    const data::Result<std::string> made = BuildRoster(dir.path() + "/src", data);
    ASSERT_TRUE(made.ok()) << made.status().message();
    built.emplace(data);
    const data::Status loaded = LoadDivision(*built, kMiddle, boxers);
    ASSERT_TRUE(loaded.ok()) << loaded.message();
  }

  // Writes one record into a boxer's history by hand, as no posting ever writes one alone: a
  // league from before postings were logged may hold such records.
  void WriteHistorySide(std::size_t self, const records::BoxerKey& opponent,
                        records::Standing standing, records::BoutResult result, std::time_t when) {
    const std::string path = *built->historyFilePath(data::HistoryStemOf(boxers.records[self]));
    ASSERT_TRUE(data::CreateHistoryFileIfMissing(path));
    data::HistoryFacts facts;
    facts.date = static_cast<std::uint32_t>(when);
    facts.opponent = opponent;
    facts.resultText = data::ResultText(result, standing, 4, 10);
    facts.wins = standing == records::Standing::Won ? 1 : 0;
    facts.losses = standing == records::Standing::Lost ? 1 : 0;
    data::HistoryRecord record;
    ASSERT_TRUE(data::FormatHistoryRecord(facts, record));
    data::DataFile file(path, data::kHistoryRecordLength);
    ASSERT_EQ(file.open(), data::kBtrOk);
    char key[255] = {};
    ASSERT_EQ(file.insert(record.bytes.data(), key), data::kBtrOk);
  }
  void PostBout(std::size_t winner, std::size_t loser, records::BoutResult result,
                std::time_t when) {
    data::FinishedBout bout;
    bout.division = kMiddle;
    bout.scheduledRounds = 10;
    bout.result = result;
    bout.winner =
        result == records::BoutResult::Draw ? data::BoutWinner::None : data::BoutWinner::First;
    bout.stoppageRound =
        result == records::BoutResult::Decision || result == records::BoutResult::Draw ? 0 : 4;
    bout.first = boxers.records[winner];
    bout.second = boxers.records[loser];
    ASSERT_TRUE(data::PostBout(*built, bout, when));
  }

  static constexpr int kMiddle = 3;
  ScratchDir dir;
  std::optional<data::League> built;
  DivisionBoxers boxers;
};

TEST_F(RankingsFromHistories, TwoRecordsMakeOneBoutInPostingOrder) {
  // Keys in order: ANVILLE 0, BRIGHTWATER 1, CRAGHOLM 2, DELLAPORTE 3, EASTMARK 4.
  PostBout(2, 0, records::BoutResult::Ko, 1'700'000'000);
  PostBout(1, 2, records::BoutResult::Decision, 1'700'086'400);
  PostBout(0, 1, records::BoutResult::Draw, 1'700'172'800);
  // Two bouts of a pair within one second: the second's records move on a second in both files.
  PostBout(3, 4, records::BoutResult::Tko, 1'700'259'200);
  PostBout(4, 3, records::BoutResult::Decision, 1'700'259'200);

  std::vector<records::BoxerKey> keys;
  std::vector<RankedBout> bouts;
  std::vector<std::string> skipped;
  ASSERT_TRUE(Succeeded(BoutsFromHistories(*built, kMiddle, keys, bouts, skipped)));
  EXPECT_TRUE(skipped.empty());
  ASSERT_EQ(bouts.size(), 5u);
  EXPECT_EQ(bouts[0].when, 1'700'000'000);
  EXPECT_TRUE(bouts[0].inside);
  for (std::size_t k = 1; k < bouts.size(); ++k) EXPECT_LE(bouts[k - 1].when, bouts[k].when);
  // The last two are the pair's two bouts, the first won by DELLAPORTE inside, the second by
  // EASTMARK on points.
  const RankedBout& a = bouts[3];
  const RankedBout& b = bouts[4];
  const std::size_t winnerA = a.outcome == RankedOutcome::FirstWon ? a.first : a.second;
  const std::size_t winnerB = b.outcome == RankedOutcome::FirstWon ? b.first : b.second;
  EXPECT_EQ(winnerA, 3u);
  EXPECT_TRUE(a.inside);
  EXPECT_EQ(winnerB, 4u);
  EXPECT_FALSE(b.inside);

  Rankings r;
  ASSERT_TRUE(Succeeded(LoadRankings(*built, kMiddle, r)));
  EXPECT_EQ(r.source, RankingSource::BoutLog);  // the log holds every bout, in posting order
  EXPECT_EQ(r.bouts, 5u);
  EXPECT_EQ(r.standings.size(), 5u);
  for (const Standing& s : r.standings) EXPECT_GT(s.rank, 0) << s.name;
  const Standing& cragholm = Find(r, "CRAGHOLM");
  EXPECT_EQ(cragholm.wins, 1u);
  EXPECT_EQ(cragholm.losses, 1u);
  EXPECT_EQ(cragholm.kos, 1u);
  EXPECT_EQ(cragholm.last5, "WL");
}

TEST_F(RankingsFromHistories, OneSidedRecordsCountOnceAndStrangersAreNamed) {
  // Only the winner's history holds this bout (the loser's posting failed half way).
  WriteHistorySide(0, boxers.keys[1], records::Standing::Won, records::BoutResult::Ko,
                   1'700'000'000);
  // An opponent who is not in the division.
  WriteHistorySide(2, data::MakeBoxerKey("STRANGER", "SAM", ""), records::Standing::Lost,
                   records::BoutResult::Decision, 1'700'100'000);

  Rankings r;
  ASSERT_TRUE(Succeeded(LoadRankings(*built, kMiddle, r)));
  EXPECT_EQ(r.source, RankingSource::Histories);
  EXPECT_EQ(r.bouts, 1u);
  EXPECT_EQ(Find(r, "ANVILLE").rank, 1);
  EXPECT_EQ(Find(r, "BRIGHTWATER").losses, 1u);
  EXPECT_EQ(Find(r, "CRAGHOLM").rank, 0);
  ASSERT_EQ(r.skipped.size(), 1u);
  EXPECT_NE(r.skipped[0].find("TCRAG.REC: record 1"), std::string::npos) << r.skipped[0];
  EXPECT_NE(r.skipped[0].find("STRANGER"), std::string::npos) << r.skipped[0];
}

TEST_F(RankingsFromHistories, TheLogRanksWithoutUndoneBoutsAndOlderHistoriesWin) {
  PostBout(0, 1, records::BoutResult::Ko, 1'700'000'000);
  PostBout(1, 2, records::BoutResult::Decision, 1'700'086'400);
  PostBout(2, 0, records::BoutResult::Tko, 1'700'172'800);
  data::LoggedBout undone;
  ASSERT_EQ(data::UndoBout(*built, std::nullopt, &undone), data::UndoOutcome::Undone);

  Rankings r;
  ASSERT_TRUE(Succeeded(LoadRankings(*built, kMiddle, r)));
  EXPECT_EQ(r.source, RankingSource::BoutLog);
  EXPECT_EQ(r.bouts, 2u);
  EXPECT_EQ(Find(r, "CRAGHOLM").wins, 0u);  // his win was the undone bout
  EXPECT_EQ(Find(r, "ANVILLE").last5, "W");

  // A bout from before the league kept a log is only in the histories: they rank it whole.
  WriteHistorySide(3, boxers.keys[4], records::Standing::Won, records::BoutResult::Decision,
                   1'600'000'000);
  WriteHistorySide(4, boxers.keys[3], records::Standing::Lost, records::BoutResult::Decision,
                   1'600'000'000);
  ASSERT_TRUE(Succeeded(LoadRankings(*built, kMiddle, r)));
  EXPECT_EQ(r.source, RankingSource::Histories);
  EXPECT_EQ(r.bouts, 3u);
  EXPECT_EQ(Find(r, "DELLAPORTE").wins, 1u);
}

// Two seasons of the division from the same day: the second season's history dates move on past
// the first's, days apart between the two boxers of a bout. Every bout still counts once, read
// from the log, and the histories alone pair them the same.
TEST_F(RankingsFromHistories, TwoSeasonsOnOneDayCountEveryBoutOnce) {
  SeasonOptions options;
  options.division = kMiddle;
  options.rounds = 10;
  options.seed = 7;
  options.start = 1'700'000'000;
  for (int season = 0; season < 2; ++season) {
    SeasonReport report;
    ASSERT_TRUE(Succeeded(RunSeason(*built, options, report)));
    ASSERT_EQ(report.bouts, 10u);
    ASSERT_EQ(report.postingFailures, 0u);
  }

  Rankings r;
  ASSERT_TRUE(Succeeded(LoadRankings(*built, kMiddle, r)));
  EXPECT_EQ(r.source, RankingSource::BoutLog);
  EXPECT_EQ(r.bouts, 20u);
  EXPECT_TRUE(r.skipped.empty());
  double sum = 0;
  for (const Standing& s : r.standings) {
    EXPECT_EQ(s.wins + s.losses + s.draws, 8u) << s.name;
    EXPECT_EQ(s.history.size(), 9u) << s.name;
    sum += s.rating;
  }
  EXPECT_NEAR(sum, 5 * kEloStart, 1e-6);

  std::vector<records::BoxerKey> keys;
  std::vector<RankedBout> bouts;
  std::vector<std::string> skipped;
  ASSERT_TRUE(Succeeded(BoutsFromHistories(*built, kMiddle, keys, bouts, skipped)));
  EXPECT_EQ(bouts.size(), 20u);
  EXPECT_TRUE(skipped.empty());
}

// A league that fought before it kept a log: the two records of one bout dated days apart (the
// loser's history had later bouts already) still make one bout, and the log's bouts after them
// are read from the log.
TEST_F(RankingsFromHistories, HistoryRecordsDaysApartMakeOneBoutBeforeTheLoggedOnes) {
  WriteHistorySide(0, boxers.keys[1], records::Standing::Won, records::BoutResult::Ko,
                   1'600'000'000);
  WriteHistorySide(1, boxers.keys[0], records::Standing::Lost, records::BoutResult::Ko,
                   1'600'000'000 + 5 * 86'400);
  WriteHistorySide(1, boxers.keys[0], records::Standing::Drawn, records::BoutResult::Draw,
                   1'600'000'000 + 6 * 86'400);
  WriteHistorySide(0, boxers.keys[1], records::Standing::Drawn, records::BoutResult::Draw,
                   1'600'000'000 + 1 * 86'400);
  PostBout(1, 0, records::BoutResult::Decision, 1'700'000'000);

  Rankings r;
  ASSERT_TRUE(Succeeded(LoadRankings(*built, kMiddle, r)));
  EXPECT_EQ(r.source, RankingSource::Histories);
  EXPECT_EQ(r.bouts, 3u);
  const Standing& anville = Find(r, "ANVILLE");
  EXPECT_EQ(anville.wins, 1u);
  EXPECT_EQ(anville.draws, 1u);
  EXPECT_EQ(anville.losses, 1u);
  EXPECT_EQ(anville.last5, "WDL");  // the logged bout last
}

// Standings loaded once and then given each new bout alone end where a load of the whole league
// ends, in ratings, ranks, form and chart points; entries that are not the division's bouts
// (another division, an undone bout) are passed over.
TEST_F(RankingsFromHistories, NewBoutsTakenOneAtATimeMatchAWholeLoad) {
  Rankings running;
  ASSERT_TRUE(Succeeded(LoadRankings(*built, kMiddle, running)));
  EXPECT_EQ(running.log.last, 0u);
  EXPECT_EQ(TakeNewBouts(*built, running), TakeResult::Taken);  // no log yet

  const std::size_t results[][2] = {{2, 0}, {1, 2}, {0, 1}, {3, 4}, {4, 3}, {0, 3}, {2, 4}};
  std::int64_t when = 1'700'000'000;
  for (const auto& [winner, loser] : results) {
    PostBout(winner, loser, winner == 0 ? records::BoutResult::Draw : records::BoutResult::Ko,
             when += 86'400);
    if (winner == 3) {
      // An undone bout between two of them leaves its entry behind, marked undone.
      PostBout(1, 4, records::BoutResult::Ko, when += 60);
      data::LoggedBout undone;
      ASSERT_EQ(data::UndoBout(*built, std::nullopt, &undone), data::UndoOutcome::Undone);
    }
    ASSERT_EQ(TakeNewBouts(*built, running), TakeResult::Taken);
  }

  Rankings whole;
  ASSERT_TRUE(Succeeded(LoadRankings(*built, kMiddle, whole)));
  EXPECT_EQ(running.bouts, 7u);
  EXPECT_EQ(running.bouts, whole.bouts);
  EXPECT_EQ(running.log.last, whole.log.last);
  EXPECT_TRUE(running.log.unfinished.empty());
  ASSERT_EQ(running.standings.size(), whole.standings.size());
  for (std::size_t i = 0; i < whole.standings.size(); ++i) {
    const Standing& a = running.standings[i];
    const Standing& b = whole.standings[i];
    SCOPED_TRACE(b.name);
    EXPECT_EQ(a.key, b.key);
    EXPECT_EQ(a.rank, b.rank);
    EXPECT_DOUBLE_EQ(a.rating, b.rating);
    EXPECT_EQ(a.last5, b.last5);
    EXPECT_EQ(a.streak, b.streak);
    EXPECT_EQ(a.kos, b.kos);
    EXPECT_EQ(a.history.size(), b.history.size());
  }

  // A bout that names a boxer the standings lack asks for a whole load.
  running.standings.pop_back();
  PostBout(0, 4, records::BoutResult::Ko, when += 86'400);
  PostBout(1, 3, records::BoutResult::Ko, when += 86'400);
  const Standing& dropped = whole.standings.back();
  const bool lacksOne = dropped.key == boxers.keys[0] || dropped.key == boxers.keys[4];
  EXPECT_EQ(TakeNewBouts(*built, running), lacksOne ? TakeResult::Rebuild : TakeResult::Taken);

  // Read past a log that cannot be read, the histories hold every bout: going on from the log
  // would count them twice, so the standings ask for a whole load.
  std::ofstream(built->boutLogPath(), std::ios::binary | std::ios::trunc) << "scribbled over";
  Rankings past;
  ASSERT_TRUE(Succeeded(LoadRankings(*built, kMiddle, past)));
  ASSERT_TRUE(past.damaged);
  EXPECT_EQ(past.bouts, 9u);
  EXPECT_EQ(TakeNewBouts(*built, past), TakeResult::Rebuild);
  EXPECT_EQ(past.bouts, 9u);
}

// Read through the log's indexes, the division's entries alone rank it as the whole log does:
// bouts from before the log, a lone history record, a title bout, a vacating, an undone bout. The
// follower goes on from the log's last entry, so a bout another program posts after the reading
// is taken once.
TEST_F(RankingsFromHistories, TheDivisionsEntriesRankAsTheWholeLogAndTheFollowerGoesOnFromItsEnd) {
  WriteHistorySide(3, boxers.keys[4], records::Standing::Won, records::BoutResult::Decision,
                   1'600'000'000);
  WriteHistorySide(4, boxers.keys[3], records::Standing::Lost, records::BoutResult::Decision,
                   1'600'000'000);
  // A lone record that no other history matches counts once.
  WriteHistorySide(1, boxers.keys[2], records::Standing::Won, records::BoutResult::Ko,
                   1'600'100'000);
  std::int64_t when = 1'700'000'000;
  PostBout(0, 1, records::BoutResult::Ko, when += 86'400);
  // A title bout and a vacating among the bouts.
  data::FinishedBout title;
  title.division = kMiddle;
  title.scheduledRounds = 12;
  title.title = true;
  title.result = records::BoutResult::Decision;
  title.winner = data::BoutWinner::First;
  title.first = boxers.records[2];
  title.second = boxers.records[3];
  ASSERT_TRUE(data::PostBout(*built, title, when += 86'400));
  const data::Result<data::VacateOutcome> vacated = data::VacateTitle(*built, kMiddle, when += 60);
  ASSERT_TRUE(vacated.ok() && *vacated == data::VacateOutcome::Vacated);
  PostBout(1, 4, records::BoutResult::Draw, when += 86'400);
  data::LoggedBout undone;
  ASSERT_EQ(data::UndoBout(*built, std::nullopt, &undone), data::UndoOutcome::Undone);
  PostBout(4, 0, records::BoutResult::Tko, when += 86'400);

  Rankings indexed;
  ASSERT_TRUE(data::BoutLogIndexed(*built));
  ASSERT_TRUE(Succeeded(LoadRankings(*built, kMiddle, indexed)));
  EXPECT_EQ(indexed.bouts, 5u);
  // Another program posts once the reading is done.
  data::League other(built->folder());
  data::FinishedBout bout;
  bout.division = kMiddle;
  bout.scheduledRounds = 10;
  bout.result = records::BoutResult::Decision;
  bout.winner = data::BoutWinner::Second;
  bout.first = boxers.records[3];
  bout.second = boxers.records[1];
  ASSERT_TRUE(data::PostBout(other, bout, when += 86'400));
  ASSERT_EQ(TakeNewBouts(*built, indexed), TakeResult::Taken);
  EXPECT_EQ(indexed.bouts, 6u);
  EXPECT_EQ(TakeNewBouts(*built, indexed), TakeResult::Taken);
  EXPECT_EQ(indexed.bouts, 6u);

  Rankings read;
  ASSERT_TRUE(Succeeded(LoadRankings(*built, kMiddle, read)));
  DropLogIndexes(built->boutLogPath());
  ASSERT_FALSE(data::BoutLogIndexed(*built));
  Rankings whole;
  ASSERT_TRUE(Succeeded(LoadRankings(*built, kMiddle, whole)));
  EXPECT_EQ(Shown(read), Shown(whole));
  EXPECT_EQ(read.log.unfinished, whole.log.unfinished);
  RankStandings(indexed.standings);
  EXPECT_EQ(Shown(indexed), Shown(whole));
}

// A posting of another division still going on when the division's entries were read is noted
// from the log's state key: when it is rolled back and a bout of the division then takes its
// number, the follower reads that number again and takes the bout.
TEST_F(RankingsFromHistories, AnotherDivisionsPostingCutShortLeavesItsNumberToBeReadAgain) {
  PostBout(0, 1, records::BoutResult::Ko, 1'700'000'000);
  PostBout(2, 3, records::BoutResult::Decision, 1'700'086'400);
  data::LoggedBout cut;
  cut.number = 3;
  cut.state = data::BoutState::Posting;
  cut.posted = 1'700'100'000;
  cut.bout.division = kMiddle + 1;
  cut.bout.scheduledRounds = 10;
  cut.bout.result = records::BoutResult::Decision;
  cut.bout.winner = data::BoutWinner::First;
  cut.bout.first = boxers.records[0];
  cut.bout.second = boxers.records[4];
  data::BoutLogRecord record;
  data::FormatBoutLogRecord(cut, record);
  data::DataFile log(built->boutLogPath(), data::kBoutLogRecordLength);
  ASSERT_EQ(log.open(), data::kBtrOk);
  char key[255] = {};
  ASSERT_EQ(log.insert(record.bytes.data(), key), data::kBtrOk);

  Rankings running;
  ASSERT_TRUE(Succeeded(LoadRankings(*built, kMiddle, running)));
  EXPECT_EQ(running.bouts, 2u);
  EXPECT_EQ(running.log.last, 3u);
  EXPECT_EQ(running.log.unfinished, std::vector<std::uint32_t>{3});

  ASSERT_EQ(log.remove(), data::kBtrOk);
  log.close();
  PostBout(4, 1, records::BoutResult::Tko, 1'700'172'800);
  ASSERT_EQ(TakeNewBouts(*built, running), TakeResult::Taken);
  EXPECT_EQ(running.bouts, 3u);
  EXPECT_TRUE(running.log.unfinished.empty());

  DropLogIndexes(built->boutLogPath());
  Rankings whole;
  ASSERT_TRUE(Succeeded(LoadRankings(*built, kMiddle, whole)));
  RankStandings(running.standings);
  EXPECT_EQ(Shown(running), Shown(whole));
}

}  // namespace
}  // namespace ringwald::roster
