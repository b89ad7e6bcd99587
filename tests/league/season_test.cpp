// SPDX-License-Identifier: GPL-3.0-or-later
// A season: every pair of the division fights once, posted at dates a day apart, so that every
// boxer's history holds one bout against each other boxer.

#include "league/season.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "data/boxer_file.h"
#include "data/boxer_name.h"
#include "data/data_path.h"
#include "data/history_file.h"
#include "data/history_record.h"
#include "data/local_date.h"
#include "data/ratings_file.h"
#include "data/ratings_record.h"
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

}  // namespace
}  // namespace ringwald::roster
