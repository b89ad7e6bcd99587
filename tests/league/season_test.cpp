// SPDX-License-Identifier: GPL-3.0-or-later
// A season: every pair of the division fights once, posted at dates a day apart, so that every
// boxer's history holds one bout against each other boxer; and the title bout a season may end
// with, between the two best of it.

#include "league/season.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "data/bout_log.h"
#include "data/boxer_file.h"
#include "data/boxer_name.h"
#include "data/data_path.h"
#include "data/division_files.h"
#include "data/history_file.h"
#include "data/history_record.h"
#include "data/local_date.h"
#include "data/ratings_file.h"
#include "data/ratings_record.h"
#include "data/titles.h"
#include "roster/division_roster.h"
#include "roster/roster_build.h"
#include "tests/roster/roster_test_support.h"

namespace ringwald::roster {
namespace {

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
  std::string error;
  const data::Result<std::string> made = BuildRoster(dir.path() + "/src", data);
  ASSERT_TRUE(made.ok()) << made.status().message();
  data::League built(data);

  SeasonOptions options;
  options.division = 3;
  options.rounds = 10;
  options.seed = 1;
  options.start = *data::MomentOfIsoDate("2026-01-01", 21);
  SeasonReport report;
  ASSERT_TRUE(RunSeason(built, options, report, error)) << error;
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
  std::string error;
  ASSERT_TRUE(RunSeason(*m_league, options, report, error)) << error;
  // Ten bouts of the season, counted as the season's; the title bout after them is not.
  EXPECT_EQ(report.bouts, 10u);
  const SeasonTitleBout& title = report.title;
  ASSERT_TRUE(title.fought) << title.refusal;
  EXPECT_EQ(SeasonTitlePair(report.standings, std::nullopt), std::pair(title.first, title.second));
  EXPECT_EQ(title.when, SeasonBoutDate(options, 10));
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
  ASSERT_TRUE(RunSeason(*m_league, Options("2026-02-01", 40), next, error)) << error;
  ASSERT_TRUE(next.title.fought) << next.title.refusal;
  EXPECT_EQ(boxers.keys[next.title.first], champion);
  EXPECT_TRUE(next.title.event == data::TitleEvent::Defended ||
              next.title.event == data::TitleEvent::ChangedHands);
  EXPECT_EQ(Log().size(), 22u);
}

TEST_F(SeasonTitleBoutLeague, AChampionWhoIsNotAmongTheBoxersLeavesTheSeasonWithoutATitleBout) {
  DivisionBoxers boxers;
  std::string error;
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
  ASSERT_TRUE(RunSeason(*m_league, Options("2026-01-01", 1), report, error)) << error;
  EXPECT_EQ(report.bouts, SeasonBoutCount(others.size()));
  EXPECT_FALSE(report.title.fought);
  EXPECT_EQ(report.title.refusal,
            data::ChampionName(boxers.keys[0]) +
                " holds the Middleweight title and is not among the weight class's boxers");
  EXPECT_EQ(Log().size(), 1 + SeasonBoutCount(others.size()));
}

}  // namespace
}  // namespace ringwald::roster
