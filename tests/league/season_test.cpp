// SPDX-License-Identifier: GPL-3.0-or-later
// A season: every pair of the division fights once, a card a day, so that every boxer's history
// holds one bout against each other boxer; the title bout a season may end with, between the two
// best of it; and a season that does not fit the calendar refused before its first bout.

#include "league/season.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <set>

#include "data/bout_log.h"
#include "data/boxer_file.h"
#include "data/boxer_name.h"
#include "data/data_file.h"
#include "data/data_path.h"
#include "data/division_files.h"
#include "data/history_file.h"
#include "data/history_record.h"
#include "data/local_date.h"
#include "data/posting.h"
#include "data/ratings_file.h"
#include "data/ratings_record.h"
#include "data/titles.h"
#include "roster/division_roster.h"
#include "roster/roster_build.h"
#include "tests/roster/roster_test_support.h"
#include "tests/support/status_assert.h"

namespace ringwald::roster {
namespace {

using ringwald::testing::Succeeded;
using testing::ScratchDir;

TEST(SeasonSchedule, EveryPairOnceWithCornersShared) {
  SeasonOptions options;
  options.start = 1700000000;
  options.seed = 65530;
  std::vector<SeasonBout> schedule = SeasonSchedule(6, options);
  ASSERT_EQ(schedule.size(), 15u);
  std::set<std::pair<std::size_t, std::size_t>> pairs;
  std::map<std::size_t, int> firstCorners;
  for (std::size_t k = 0; k < schedule.size(); ++k) {
    const SeasonBout& b = schedule[k];
    EXPECT_NE(b.first, b.second);
    EXPECT_TRUE(pairs.insert({std::min(b.first, b.second), std::max(b.first, b.second)}).second);
    ++firstCorners[b.first];
    EXPECT_EQ(b.seed, static_cast<std::uint16_t>(65530 + k));  // wraps past 65535
    if (k > 0) {
      EXPECT_GT(b.when, schedule[k - 1].when);
    }
  }
  for (const auto& [boxer, n] : firstCorners) EXPECT_LE(n, 4) << boxer;

  options.seed.reset();
  for (const SeasonBout& b : SeasonSchedule(3, options)) {
    EXPECT_EQ(b.seed, static_cast<std::uint16_t>(b.when & 0xFFFF));
  }
}

TEST(SeasonSchedule, DatesAreADayApartOnTheLocalClock) {
  auto start = data::MomentOfIsoDate("2026-03-27", 21);
  ASSERT_TRUE(start.has_value());
  SeasonOptions options;
  options.start = *start;
  std::vector<SeasonBout> schedule = SeasonSchedule(4, options);
  for (const SeasonBout& b : schedule) {
    std::tm local{};
    localtime_r(&b.when, &local);
    EXPECT_EQ(local.tm_hour, 21);
  }
  EXPECT_FALSE(data::MomentOfIsoDate("2026-02-30", 21).has_value());
  EXPECT_FALSE(data::MomentOfIsoDate("26-03-27", 21).has_value());
  EXPECT_FALSE(data::MomentOfIsoDate("2026-03-27x", 21).has_value());
  for (const char* odd : {"2026-+3-27", "2026- 3-27", "+026-03-27", "2026/03/27", "2026-03-2 "}) {
    EXPECT_FALSE(data::MomentOfIsoDate(odd, 21).has_value()) << odd;
  }
}

TEST(Season, PostsEveryPairExactlyOnce) {
  ScratchDir dir;
  dir.write("src/middle.toml", testing::kSmallSource);
  std::string data = dir.sub("data");
  const data::Result<std::string> made = BuildRoster(dir.path() + "/src", data);
  ASSERT_TRUE(made.ok()) << made.status().message();
  data::League built(data);

  SeasonOptions options;
  options.division = 3;
  options.rounds = 10;
  options.seed = 1;
  options.start = *data::MomentOfIsoDate("2026-01-01", 21);
  SeasonReport report;
  ASSERT_TRUE(Succeeded(RunSeason(built, options, report)));
  EXPECT_EQ(report.bouts, 10u);
  EXPECT_EQ(report.postingFailures, 0u);

  DivisionBoxers boxers;
  ASSERT_TRUE(LoadDivision(built, 3, boxers).ok());
  std::uint32_t wins = 0, losses = 0, draws = 0;
  for (std::size_t i = 0; i < boxers.keys.size(); ++i) {
    SCOPED_TRACE(data::FormatBoxerName(boxers.keys[i]));
    std::set<std::string> opponents;
    std::set<long> dates;
    int bouts = 0;
    ASSERT_TRUE(data::ListHistory(built, data::HistoryStemOf(boxers.records[i]),
                                  [&](const data::HistoryRecord& record) {
                                    data::HistoryEntry line = data::ParseHistoryRecord(record);
                                    opponents.insert(data::KeyText(line.opponent));
                                    dates.insert(static_cast<long>(line.date));
                                    ++bouts;
                                    return true;
                                  }));
    EXPECT_EQ(bouts, 4);
    EXPECT_EQ(opponents.size(), 4u);
    EXPECT_EQ(opponents.count(data::KeyText(boxers.keys[i])), 0u);
    EXPECT_EQ(dates.size(), 4u);
  }
  ASSERT_TRUE(data::ListRatings(built, 3, 0, [&](const data::RatingsRecord& record) {
    data::CareerLine line = data::ParseCareerLine(record);
    EXPECT_EQ(line.wins + line.losses + line.draws, 4u);
    wins += line.wins;
    losses += line.losses;
    draws += line.draws;
    return true;
  }));
  EXPECT_EQ(wins, losses);
  EXPECT_EQ(wins + draws / 2, 10u);
}

// The season's table and the title bout's corners chosen from it.
TEST(SeasonTitleBout, TheTwoBestOfTheSeasonOrTheChampionAndTheBestOfTheOthers) {
  auto standing = [](std::uint32_t wins, std::uint32_t draws, std::uint32_t losses,
                     std::uint32_t inside = 0) {
    SeasonStanding s;
    s.wins = wins;
    s.draws = draws;
    s.losses = losses;
    s.insideDistance = inside;
    return s;
  };
  using Pair = std::optional<std::pair<std::size_t, std::size_t>>;
  struct Case {
    const char* name;
    std::vector<SeasonStanding> standings;
    std::optional<std::size_t> champion;
    Pair corners;
  };
  const std::vector<Case> cases = {
      {"more points first",
       {standing(1, 0, 2), standing(3, 0, 0), standing(2, 0, 1), standing(0, 0, 3)},
       std::nullopt,
       Pair({1, 2})},
      {"two draws weigh as one win; level on points, more wins first",
       {standing(1, 2, 0), standing(2, 0, 1), standing(0, 0, 3)},
       std::nullopt,
       Pair({1, 0})},
      {"level on wins, more wins inside the distance first",
       {standing(2, 0, 1, 0), standing(2, 0, 1, 2), standing(2, 0, 1, 1), standing(0, 0, 3)},
       std::nullopt,
       Pair({1, 2})},
      {"level on everything, the division file's order",
       {standing(1, 1, 1), standing(1, 1, 1), standing(1, 1, 1)},
       std::nullopt,
       Pair({0, 1})},
      {"a champion low in the table defends against the best",
       {standing(3, 0, 0), standing(2, 0, 1), standing(0, 0, 3), standing(1, 0, 2)},
       std::size_t{2},
       Pair({2, 0})},
      {"a champion at the top defends against the next best",
       {standing(2, 0, 1), standing(3, 0, 0), standing(1, 0, 2)},
       std::size_t{1},
       Pair({1, 0})},
      {"no title bout for a season of one boxer", {standing(0, 0, 0)}, std::nullopt, Pair()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SeasonTitlePair(c.standings, c.champion), c.corners);
  }
}

class SeasonTitleBoutLeague : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir.write("src/middle.toml", testing::kSmallSource);
    const data::Result<std::string> made = BuildRoster(m_dir.path() + "/src", m_dir.sub("data"));
    ASSERT_TRUE(made.ok()) << made.status().message();
    m_league = std::make_unique<data::League>(m_dir.path() + "/data");
  }

  SeasonOptions Options(const char* start, std::uint16_t seed) const {
    SeasonOptions options;
    options.division = kMiddle;
    options.rounds = 6;
    options.seed = seed;
    options.start = *data::MomentOfIsoDate(start, 21);
    options.titleRounds = 12;
    return options;
  }

  std::vector<data::LoggedBout> Log() const {
    std::vector<data::LoggedBout> log;
    EXPECT_TRUE(data::ListBouts(*m_league, [&log](const data::LoggedBout& e) {
      log.push_back(e);
      return true;
    }));
    return log;
  }

  static constexpr int kMiddle = 3;
  ScratchDir m_dir;
  std::unique_ptr<data::League> m_league;
};

TEST_F(SeasonTitleBoutLeague, TheSeasonEndsWithATitleBoutTheDayAfterItsLastBout) {
  const SeasonOptions options = Options("2026-01-01", 1);
  SeasonReport report;
  ASSERT_TRUE(Succeeded(RunSeason(*m_league, options, report)));
  // Ten bouts of the season, counted as the season's; the title bout after them is not.
  EXPECT_EQ(report.bouts, 10u);
  const SeasonTitleBout& title = report.title;
  ASSERT_TRUE(title.fought) << title.refusal;
  EXPECT_EQ(SeasonTitlePair(report.standings, std::nullopt), std::pair(title.first, title.second));
  EXPECT_EQ(title.when, SeasonTitleBoutDate(5, options));
  std::vector<data::LoggedBout> log = Log();
  ASSERT_EQ(log.size(), 11u);
  EXPECT_EQ(title.number, log.back().number);
  for (std::size_t i = 0; i + 1 < log.size(); ++i) EXPECT_FALSE(log[i].bout.title) << i;
  EXPECT_TRUE(log.back().bout.title);
  EXPECT_EQ(log.back().bout.scheduledRounds, 12);
  EXPECT_EQ(log.back().posted, title.when);
  DivisionBoxers boxers;
  ASSERT_TRUE(LoadDivision(*m_league, kMiddle, boxers).ok());
  EXPECT_EQ(records::KeyOf(log.back().bout.first), boxers.keys[title.first]);
  EXPECT_EQ(records::KeyOf(log.back().bout.second), boxers.keys[title.second]);
  data::Championships titles;
  ASSERT_TRUE(data::ReadChampionships(*m_league, titles));
  const data::Reign* reign = titles.of(kMiddle).champion();
  if (title.event == data::TitleEvent::WonVacant) {
    ASSERT_NE(reign, nullptr);
    EXPECT_EQ(title.words.rfind(data::ChampionName(reign->champion) + " won ", 0), 0u)
        << title.words;
  } else {
    EXPECT_EQ(title.event, data::TitleEvent::DrawnVacant);
    EXPECT_EQ(reign, nullptr);
  }

  // The next season's title bout has the champion in it, in the first corner.
  if (!reign) GTEST_SKIP() << "the vacant title was drawn";
  const records::BoxerKey champion = reign->champion;
  SeasonReport next;
  ASSERT_TRUE(Succeeded(RunSeason(*m_league, Options("2026-02-01", 40), next)));
  ASSERT_TRUE(next.title.fought) << next.title.refusal;
  EXPECT_EQ(boxers.keys[next.title.first], champion);
  EXPECT_TRUE(next.title.event == data::TitleEvent::Defended ||
              next.title.event == data::TitleEvent::ChangedHands);
  EXPECT_EQ(Log().size(), 22u);
}

TEST_F(SeasonTitleBoutLeague, AChampionWhoIsNotAmongTheBoxersLeavesTheSeasonWithoutATitleBout) {
  DivisionBoxers boxers;
  ASSERT_TRUE(LoadDivision(*m_league, kMiddle, boxers).ok());
  ASSERT_GE(boxers.records.size(), 3u);
  data::FinishedBout won;
  won.division = kMiddle;
  won.scheduledRounds = 12;
  won.result = records::BoutResult::Decision;
  won.winner = data::BoutWinner::First;
  won.first = boxers.records[0];
  won.second = boxers.records[1];
  won.title = true;
  ASSERT_TRUE(data::PostBout(*m_league, won, *data::MomentOfIsoDate("2025-12-01", 21)));
  // The champion leaves the division's files.
  std::vector<records::BoxerRecord> others(boxers.records.begin() + 1, boxers.records.end());
  ASSERT_TRUE(data::WriteDivisionFiles(*m_league, kMiddle, others, {}));

  SeasonReport report;
  ASSERT_TRUE(Succeeded(RunSeason(*m_league, Options("2026-01-01", 1), report)));
  EXPECT_EQ(report.bouts, SeasonBoutCount(others.size()));
  EXPECT_FALSE(report.title.fought);
  EXPECT_EQ(report.title.refusal,
            data::ChampionName(boxers.keys[0]) +
                " holds the Middleweight title and is not among the weight class's boxers");
  EXPECT_EQ(Log().size(), 1 + SeasonBoutCount(others.size()));
}

// A card a day: every pair once, each boxer at most once a day, every card as full as the pairs
// allow, and the dates the season reports for its bouts are those of the schedule.
TEST(SeasonSchedule, ACardADayWithEveryBoxerOnceADay) {
  SeasonOptions options;
  options.start = *data::MomentOfIsoDate("2026-03-27", 21);
  options.seed = 3;
  for (const std::size_t n : {2u, 3u, 5u, 6u, 7u, 42u}) {
    SCOPED_TRACE(n);
    const std::vector<SeasonBout> schedule = SeasonSchedule(n, options);
    ASSERT_EQ(schedule.size(), SeasonBoutCount(n));
    std::set<std::pair<std::size_t, std::size_t>> pairs;
    std::map<std::string, std::set<std::size_t>> fightingOn;  // day -> boxers
    std::map<std::string, std::size_t> cardSize;
    for (std::size_t k = 0; k < schedule.size(); ++k) {
      const SeasonBout& b = schedule[k];
      ASSERT_LT(b.first, n);
      ASSERT_LT(b.second, n);
      EXPECT_TRUE(pairs.insert(std::minmax(b.first, b.second)).second);
      const std::string day = data::IsoDate(b.when);
      EXPECT_TRUE(fightingOn[day].insert(b.first).second) << day;
      EXPECT_TRUE(fightingOn[day].insert(b.second).second) << day;
      ++cardSize[day];
      EXPECT_EQ(SeasonDateOfBout(n, options, k), b.when);
    }
    EXPECT_EQ(cardSize.size(), SeasonDays(n));
    EXPECT_EQ(SeasonDays(n), n % 2 == 0 ? n - 1 : n);
    for (const auto& [day, bouts] : cardSize) EXPECT_EQ(bouts, SeasonCardSize(n)) << day;
    EXPECT_EQ(SeasonLastDate(n, options), schedule.back().when);
    EXPECT_EQ(data::IsoDate(schedule.back().when),
              data::IsoDate(data::CalendarDaysLater(options.start,
                                                    static_cast<std::int64_t>(SeasonDays(n) - 1))));
  }
}

// Answers the question before the first bout, and fights none.
class RefuseToStart final : public SeasonObserver {
 public:
  bool starting(std::size_t boxers, std::uint64_t bouts) override {
    asked = true;
    askedBoxers = boxers;
    askedBouts = bouts;
    return false;
  }
  bool fought(std::uint64_t, std::uint64_t) override { return false; }
  bool asked = false;
  std::size_t askedBoxers = 0;
  std::uint64_t askedBouts = 0;
};

// A division of 1,000 boxers fights its season in 999 days. From a start that leaves room it
// fits and is asked to start; from one too late for the calendar, or with a boxer whose history
// already runs to its end, it is refused with the reason before anything is fought or posted.
TEST(Season, AThousandBoxersFitTheCalendarOrAreRefusedBeforeTheFirstBout) {
  ScratchDir dir;
  dir.write("src/middle.toml", testing::kSmallSource);
  const std::string data = dir.sub("data");
  const data::Result<std::string> made = BuildRoster(dir.path() + "/src", data);
  ASSERT_TRUE(made.ok()) << made.status().message();
  data::League league(data);
  DivisionBoxers small;
  ASSERT_TRUE(LoadDivision(league, 3, small).ok());
  const records::BoxerRecord& model = small.records[0];  // stem TANVILLE
  ASSERT_EQ(std::memcmp(model.bytes.data() + records::kProfileOffset, "TANVILLE ", 9), 0);

  constexpr std::size_t kBoxers = 1000;
  std::vector<records::BoxerRecord> records;
  for (std::size_t i = 0; i < kBoxers; ++i) {
    std::string code(4, 'A');
    for (std::size_t v = i, c = 4; c-- > 0; v /= 26) code[c] = static_cast<char>('A' + v % 26);
    records::BoxerRecord record = model;
    const records::BoxerKey key = data::MakeBoxerKey("BOX" + code, "SAM", "");
    std::copy(key.begin(), key.end(), record.bytes.begin());
    const std::string stem = "QS" + code + "ZZ";
    std::memcpy(record.bytes.data() + records::kProfileOffset, stem.data(), stem.size());
    records.push_back(record);
  }
  constexpr int kDivision = 5;
  ASSERT_TRUE(
      data::WriteDivisionFiles(league, kDivision, records, std::vector<data::CareerLine>(kBoxers)));

  SeasonOptions options;
  options.division = kDivision;
  options.seed = 1;
  options.start = *data::MomentOfIsoDate("2026-01-01", 21);
  {
    RefuseToStart observer;
    SeasonReport report;
    ASSERT_TRUE(Succeeded(RunSeason(league, options, report, &observer)));
    EXPECT_TRUE(observer.asked);
    EXPECT_EQ(observer.askedBoxers, kBoxers);
    EXPECT_EQ(observer.askedBouts, 499'500u);
    EXPECT_EQ(data::IsoDate(SeasonLastDate(kBoxers, options)), "2028-09-25");
  }

  const auto refused = [&](const SeasonOptions& o, const std::string& reason) {
    RefuseToStart observer;
    SeasonReport report;
    const data::Status ran = RunSeason(league, o, report, &observer);
    EXPECT_FALSE(ran);
    const std::string why = ran.message();
    EXPECT_FALSE(observer.asked);
    EXPECT_NE(why.find(reason), std::string::npos) << why;
    EXPECT_NE(why.find("2106-02-07"), std::string::npos) << why;
    EXPECT_EQ(report.bouts, 0u);
    EXPECT_FALSE(std::filesystem::exists(league.boutLogPath())) << "nothing was posted";
  };
  SeasonOptions late = options;
  late.start = 4'230'000'000;  // 2104: the 999th day is in 2106, past the calendar
  refused(late, "999 days");
  // A season whose last bout would fall on the very last second of the 32 bits is refused too:
  // a posting takes only dates below it.
  SeasonOptions edge = options;
  edge.start = 4'294'967'295 - (SeasonLastDate(kBoxers, options) - options.start);
  ASSERT_EQ(SeasonLastDate(kBoxers, edge), 4'294'967'295);
  refused(edge, "999 days");

  // BOXAAAA's history ends a minute before the calendar does: his 999 bouts cannot follow it.
  const std::string history = *league.historyFilePath("QSAAAAZZ");
  ASSERT_TRUE(data::CreateHistoryFileIfMissing(history));
  data::HistoryFacts facts;
  facts.date = 4'294'967'235u;
  facts.opponent = records::KeyOf(records[1]);
  facts.resultText = data::ResultText(records::BoutResult::Decision, records::Standing::Won, 0, 10);
  facts.wins = 1;
  data::HistoryRecord record;
  ASSERT_TRUE(data::FormatHistoryRecord(facts, record));
  {
    data::DataFile file(history, data::kHistoryRecordLength);
    ASSERT_EQ(file.open(), data::kBtrOk);
    char key[255] = {};
    ASSERT_EQ(file.insert(record.bytes.data(), key), data::kBtrOk);
  }
  refused(options, "BOXAAAA");
}

}  // namespace
}  // namespace ringwald::roster
