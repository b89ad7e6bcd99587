// SPDX-License-Identifier: GPL-3.0-or-later
// ringwald-cli titles and fight --title on a league seeded from the shipped roster: a vacant
// heavyweight title won, defended and lost, the loss undone; the refusals of a title bout; a
// title vacated, taken back by undo, and brought back by a restore.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "cli_run.h"
#include "tests/support/scratch_dir.h"

namespace ringwald::cli {
namespace {

using testing::CliRun;
using testing::RunCli;

class CliTitles : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("TZ", "UTC", 1);
    m_league = m_dir.path() + "/league";
    CliRun boxers = Run({"boxers", "heavy", "--csv"});
    ASSERT_EQ(boxers.status, 0) << boxers.err;
    std::istringstream lines(boxers.out);
    std::string line;
    std::getline(lines, line);  // the header
    while (std::getline(lines, line)) {
      // last,first,qualifier,name: the name as the fight card shows it.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      std::string name = line.substr(line.rfind(',') + 1);
      if (!name.empty() && name.front() == '"') name = name.substr(1, name.size() - 2);
      names.push_back(name);
    }
    ASSERT_GE(names.size(), 3u);
  }

  CliRun Run(std::vector<std::string> args) {
    args.push_back("--data");
    args.push_back(m_league);
    return RunCli(args);
  }

  // The first seed from `from` on whose 12-round bout of `a` against `b` ends as `wanted`
  // ("win", "loss", "draw" for `a`), found by fighting it without posting.
  std::string SeedFor(std::size_t a, std::size_t b, const std::string& wanted, int from = 1) {
    for (int seed = from; seed < from + 200; ++seed) {
      CliRun trial = Run({"fight", "--division", "heavy", "--rounds", "12", "--seed",
                          std::to_string(seed), "--no-post", "--json", names[a], names[b]});
      if (trial.status != 0) break;
      if (nlohmann::json::parse(trial.out)["outcome"] == wanted) return std::to_string(seed);
    }
    ADD_FAILURE() << "no seed gives a " << wanted;
    return "1";
  }

  CliRun TitleBout(std::size_t a, std::size_t b, const std::string& seed,
                   const char* rounds = "12") {
    return Run({"fight", "--division", "heavy", "--rounds", rounds, "--seed", seed, "--title",
                names[a], names[b]});
  }

  nlohmann::json Heavyweight() {
    CliRun titles = Run({"titles", "--division", "heavy", "--json"});
    EXPECT_EQ(titles.status, 0) << titles.err;
    nlohmann::json list = nlohmann::json::parse(titles.out)["titles"];
    EXPECT_EQ(list.size(), 1u);
    return list.empty() ? nlohmann::json() : list[0];
  }

  // The name as the titles show it: the listing's blanks run together.
  static std::string Shown(const std::string& name) {
    std::string shown;
    for (char c : name) {
      if (c != ' ' || shown.empty() || shown.back() != ' ') shown += c;
    }
    return shown;
  }

  ::ringwald::testing::ScratchDir m_dir;
  std::string m_league;
  std::vector<std::string> names;
};

TEST_F(CliTitles, AVacantTitleIsWonDefendedAndLostAndUndoingTheLossGivesItBack) {
  nlohmann::json vacant = Heavyweight();
  EXPECT_TRUE(vacant["champion"].is_null());
  EXPECT_TRUE(vacant["lineage"].empty());

  // names[0] wins the vacant title, keeps it against names[1], loses it to names[2].
  CliRun won = TitleBout(0, 1, SeedFor(0, 1, "win"));
  ASSERT_EQ(won.status, 0) << won.err;
  EXPECT_EQ(won.out.substr(0, won.out.find('\n')), "Heavyweight title bout");
  EXPECT_EQ(Heavyweight()["champion"]["name"], names[0]);
  ASSERT_EQ(TitleBout(1, 0, SeedFor(1, 0, "loss")).status, 0);
  EXPECT_EQ(Heavyweight()["defences"], 1);
  ASSERT_EQ(TitleBout(2, 0, SeedFor(2, 0, "win")).status, 0);

  nlohmann::json lost = Heavyweight();
  EXPECT_EQ(lost["champion"]["name"], names[2]);
  EXPECT_EQ(lost["defences"], 0);
  ASSERT_EQ(lost["lineage"].size(), 2u);
  const nlohmann::json& first = lost["lineage"][0];
  EXPECT_EQ(first["won"]["number"], 1);
  EXPECT_EQ(first["won"]["vacant"], true);
  EXPECT_EQ(first["ended"]["how"], "lost");
  EXPECT_EQ(first["ended"]["number"], 3);
  EXPECT_EQ(first["ended"]["to"]["name"], names[2]);
  EXPECT_EQ(lost["lineage"][1]["won"]["vacant"], false);
  EXPECT_TRUE(lost["lineage"][1]["ended"].is_null());

  // Every one of them is marked in the listings and replays as the title bout it was.
  nlohmann::json bouts = nlohmann::json::parse(Run({"bouts", "--json"}).out)["bouts"];
  ASSERT_EQ(bouts.size(), 3u);
  for (const nlohmann::json& bout : bouts) EXPECT_EQ(bout["title"], true);
  nlohmann::json record =
      nlohmann::json::parse(Run({"record", "--division", "heavy", names[0], "--json"}).out);
  ASSERT_EQ(record["bouts"].size(), 3u);
  EXPECT_EQ(record["bouts"][2]["title"], true);
  CliRun replay = Run({"replay", "3"});
  EXPECT_EQ(replay.out.substr(0, replay.out.find('\n')), "Heavyweight title bout");
  EXPECT_EQ(nlohmann::json::parse(Run({"replay", "3", "--json"}).out)["title"], true);

  CliRun undo = Run({"undo", "--yes"});
  ASSERT_EQ(undo.status, 0) << undo.err;
  nlohmann::json back = Heavyweight();
  EXPECT_EQ(back["champion"]["name"], names[0]);
  EXPECT_EQ(back["defences"], 1);
  ASSERT_EQ(back["lineage"].size(), 1u);
  EXPECT_TRUE(back["lineage"][0]["ended"].is_null());

  // The text listing says the same.
  CliRun text = Run({"titles"});
  EXPECT_NE(text.out.find("Heavyweight\t" + Shown(names[0]) + "\tsince "), std::string::npos)
      << text.out;
  EXPECT_NE(text.out.find("Cruiserweight\tvacant\n"), std::string::npos);
}

TEST_F(CliTitles, ATitleBoutIsRefusedForItsLengthWithoutTheChampionOrUnposted) {
  struct Refusal {
    std::vector<std::string> args;
    const char* message;
  };
  const std::vector<Refusal> vacant = {
      {{"fight", "--division", "heavy", "--rounds", "10", "--title", names[0], names[1]},
       "ringwald-cli fight: a title bout is 12 or 15 rounds, not 10\n"},
      {{"fight", "--division", "heavy", "--rounds", "12", "--title", "--no-post", names[0],
        names[1]},
       "ringwald-cli fight: a title bout is posted: give --title or --no-post, not both\n"},
  };
  for (const Refusal& r : vacant) {
    CliRun run = Run(r.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, r.message);
    EXPECT_EQ(run.out, "");
  }
  ASSERT_EQ(TitleBout(0, 1, SeedFor(0, 1, "win")).status, 0);
  CliRun without = TitleBout(1, 2, "5");
  EXPECT_EQ(without.status, 2);
  EXPECT_EQ(without.err, "ringwald-cli fight: " + Shown(names[0]) +
                             " holds the Heavyweight title: a title bout must have the champion "
                             "in it\n");
  EXPECT_EQ(nlohmann::json::parse(Run({"bouts", "--json"}).out)["bouts"].size(), 1u);
}

TEST_F(CliTitles, AVacatedTitleComesBackByUndoAndByRestoringABackup) {
  CliRun none = Run({"titles", "vacate", "heavy"});
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.err, "ringwald-cli titles vacate: the Heavyweight title is vacant already\n");
  ASSERT_EQ(TitleBout(0, 1, SeedFor(0, 1, "win")).status, 0);
  const std::string archive = m_dir.path() + "/league.rwl";
  ASSERT_EQ(Run({"backup", archive}).status, 0);

  CliRun vacate = Run({"titles", "vacate", "heavy"});
  ASSERT_EQ(vacate.status, 0) << vacate.err;
  EXPECT_EQ(vacate.out, "vacated: the Heavyweight title of " + Shown(names[0]) + ", entry 2\n");
  nlohmann::json vacated = Heavyweight();
  EXPECT_TRUE(vacated["champion"].is_null());
  EXPECT_EQ(vacated["lineage"][0]["ended"]["how"], "vacated");
  EXPECT_EQ(Run({"replay", "2"}).status, 1);

  EXPECT_EQ(Run({"undo", "--yes"}).out, "undone: entry 2, the vacating of the Heavyweight title\n");
  EXPECT_EQ(Heavyweight()["champion"]["name"], names[0]);

  ASSERT_EQ(Run({"titles", "vacate", "heavy"}).status, 0);
  ASSERT_EQ(Run({"restore", archive}).status, 0);
  EXPECT_EQ(Heavyweight()["champion"]["name"], names[0]);
}

}  // namespace
}  // namespace ringwald::cli
