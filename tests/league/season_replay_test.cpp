// SPDX-License-Identifier: GPL-3.0-or-later
// A season posted through the season's poster, then every bout of the bout log fought again from
// its logged records and seed: each narration is the one the season's bout wrote.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/bout_log.h"
#include "data/data_path.h"
#include "engine/bout.h"
#include "engine/line_sink.h"
#include "league/season.h"
#include "roster/division_roster.h"
#include "roster/roster_build.h"
#include "tests/roster/roster_test_support.h"

namespace ringwald::roster {
namespace {

class Lines final : public engine::LineSink {
 public:
  void writeLine(std::string_view line) override { lines.emplace_back(line); }
  std::vector<std::string> lines;
};

TEST(SeasonReplay, EveryLoggedBoutOfASeasonIsNarratedAgainWordForWord) {
  testing::ScratchDir dir;
  dir.write("src/middle.toml", testing::kSmallSource);
  const std::string league = dir.sub("data");
  const data::Result<std::string> made = BuildRoster(dir.path() + "/src", league);
  ASSERT_TRUE(made.ok()) << made.status().message();
  data::League built(league);
  DivisionBoxers boxers;
  const data::Status loaded = LoadDivision(built, 3, boxers);
  ASSERT_TRUE(loaded.ok()) << loaded.message();

  SeasonOptions options;
  options.division = 3;
  options.rounds = 15;
  options.seed = 100;
  options.start = 1'700'000'000;
  SeasonReport report;
  SeasonPoster poster(built, report.postingFailures);
  std::vector<std::vector<std::string>> narrated;
  auto request = std::make_unique<engine::BoutRequest>();
  request->rounds = options.rounds;
  request->division = 3;
  for (const SeasonBout& scheduled : SeasonSchedule(boxers.keys.size(), options)) {
    request->first = boxers.records[scheduled.first];
    request->second = boxers.records[scheduled.second];
    poster.setDate(scheduled.when);
    Lines sink;
    {
      engine::Bout bout(*request, sink, &poster, scheduled.seed);
      ASSERT_TRUE(bout.run());
    }
    narrated.push_back(sink.lines);
  }
  poster.flush();  // the last group
  EXPECT_EQ(report.postingFailures, 0u);

  std::vector<data::LoggedBout> log;
  ASSERT_TRUE(data::ListBouts(built, [&](const data::LoggedBout& e) {
    log.push_back(e);
    return true;
  }));
  ASSERT_EQ(log.size(), narrated.size());
  for (std::size_t i = 0; i < log.size(); ++i) {
    request->first = log[i].bout.first;
    request->second = log[i].bout.second;
    request->rounds = log[i].bout.scheduledRounds;
    Lines again;
    {
      engine::Bout bout(*request, again, nullptr, log[i].bout.seed);
      ASSERT_TRUE(bout.run());
    }
    EXPECT_EQ(again.lines, narrated[i]) << "bout " << log[i].number;
  }
}

}  // namespace
}  // namespace ringwald::roster
