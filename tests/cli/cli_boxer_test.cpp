// SPDX-License-Identifier: GPL-3.0-or-later
// ringwald-cli boxer: a boxer added, shown, changed and removed with the editor's rules and
// messages, a boxer's source read back to the very record, and his chances the odds of each pair.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "data/boxer_file.h"
#include "data/boxer_name.h"
#include "data/league.h"
#include "tests/cli/cli_run.h"
#include "tests/support/scratch_dir.h"

namespace ringwald::cli {
namespace {

using testing::CliRun;
using testing::RunCli;

constexpr const char* kSource = R"(division = "Middleweight"

[[boxer]]
last = "ANVILLE"
first = "ROSCO"
qualifier = "OHIO"
stem = "MWANVILL"
power = 9
chin = 4

[[boxer]]
last = "BRIGHTWATER"
first = "CALVIN"
stem = "MWBRIGHT"
defence = 9
hand_speed = 8

[[boxer]]
last = "CRAGHOLM"
first = "DUFF"
qualifier = "CORK"
stem = "MWCRAG"
dirtiness = 9
)";

class BoxerCli : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(m_dir.path() + "/src");
    std::ofstream(m_dir.path() + "/src/middle.toml") << kSource;
    CliRun built = RunCli({"roster", "build", m_dir.path() + "/src", league});
    ASSERT_EQ(built.status, 0) << built.err;
  }

  CliRun Boxer(std::vector<std::string> args) {
    args.insert(args.begin(), "boxer");
    args.push_back("--data");
    args.push_back(league);
    return RunCli(args);
  }

  nlohmann::json Show(const std::string& name) {
    CliRun shown = Boxer({"show", name, "--division", "middle", "--json"});
    EXPECT_EQ(shown.status, 0) << shown.err;
    return nlohmann::json::parse(shown.out, nullptr, false);
  }

  records::BoxerRecord Record(const char* last, const char* first, const char* qualifier) {
    records::BoxerRecord record;
    EXPECT_TRUE(data::ReadBoxer(data::League(league), 3, data::MakeBoxerKey(last, first, qualifier),
                                record));
    return record;
  }

  ringwald::testing::ScratchDir m_dir;
  std::string league = m_dir.path() + "/league";
};

TEST_F(BoxerCli, AddsShowsChangesAndRemovesWithTheEditorsRules) {
  CliRun added = Boxer({"add", "middle", "--last", "NEWMAN", "--first", "AL", "--qualifier", "CORK",
                        "--power", "8", "--work-rate", "7 6 5"});
  ASSERT_EQ(added.status, 0) << added.err;
  EXPECT_NE(added.out.find("added: Middleweight NEWMAN   AL     (CORK), 0-0-0, history stem "
                           "MWNEWMAN"),
            std::string::npos)
      << added.out;
  nlohmann::json shown = Show("NEWMAN");
  EXPECT_EQ(shown["ratings"]["power"], 8);
  EXPECT_EQ(shown["ratings"]["chin"], 5);
  EXPECT_EQ(shown["ratings"]["work_rate"][14], 5);
  EXPECT_EQ(shown["career"]["wins"], 0);
  EXPECT_TRUE(shown["overridden"].empty());

  CliRun dry = Boxer({"edit", "NEWMAN", "--division", "middle", "--chin", "7", "--dry-run"});
  ASSERT_EQ(dry.status, 0) << dry.err;
  EXPECT_EQ(Show("NEWMAN")["ratings"]["chin"], 5);
  CliRun edited =
      Boxer({"edit", "NEWMAN", "--division", "middle", "--chin", "7", "--token", "ring_order=Z"});
  ASSERT_EQ(edited.status, 0) << edited.err;
  shown = Show("NEWMAN");
  EXPECT_EQ(shown["ratings"]["chin"], 7);
  EXPECT_EQ(shown["tokens"]["ring_order"], "Z");
  EXPECT_EQ(shown["overridden"], nlohmann::json::array({"ring_order"}));

  const struct {
    std::vector<std::string> args;
    const char* said;
  } refused[] = {
      {{"add", "middle", "--last", "SMITH", "--power", "11"},
       "ringwald-cli boxer add: field 'power': 11 is outside 0 to 10"},
      {{"add", "middle", "--last", "O'NEIL"}, "field 'last': the fight card could not read"},
      {{"add", "middle", "--last", "NEWMAN", "--first", "AL", "--qualifier", "CORK"},
       "is already in the division"},
      {{"add", "middle", "--last", "SMITH", "--stem", "MWCRAG"},
       "field 'stem': \"MWCRAG\" is already the history stem of Middleweight CRAGHOLM"},
      {{"add", "middle", "--last", "SMITH", "--injuries", "nose, knee"},
       "field 'injuries': \"knee\" is not an injury"},
      {{"edit", "NEWMAN", "--division", "middle", "--token", "class=Q"},
       "field 'tokens.class': must be one of the letters"},
      {{"show", "NOBODY", "--division", "middle"}, "NOBODY"},
      {{"import", "no_such_source.toml"}, "no_such_source.toml: cannot be read"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.said);
    CliRun run = Boxer(c.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
    // The refusal names the program and the command, as every other command's errors do.
    EXPECT_EQ(run.err.rfind("ringwald-cli boxer " + c.args.front() + ": ", 0), 0u) << run.err;
  }

  // A boxer who has fought stays.
  CliRun fought = RunCli({"fight", "--division", "middle", "--rounds", "3", "--seed", "5", "NEWMAN",
                          "ANVILLE", "--data", league});
  ASSERT_EQ(fought.status, 0) << fought.err;
  CliRun kept = Boxer({"remove", "NEWMAN", "--division", "middle"});
  EXPECT_EQ(kept.status, 2);
  EXPECT_NE(kept.err.find("has fought"), std::string::npos) << kept.err;
  CliRun renamed = Boxer({"edit", "NEWMAN", "--division", "middle", "--last", "NEWMANN"});
  EXPECT_NE(renamed.err.find("he has fought, so he keeps his name"), std::string::npos)
      << renamed.err;
  ASSERT_EQ(Boxer({"remove", "CRAGHOLM", "--division", "middle", "--dry-run"}).status, 0);
  ASSERT_EQ(Boxer({"remove", "CRAGHOLM", "--division", "middle"}).status, 0);
  EXPECT_NE(Boxer({"show", "CRAGHOLM", "--division", "middle"}).status, 0);
}

TEST_F(BoxerCli, AnExportedBoxerImportsToTheVeryRecord) {
  ASSERT_EQ(Boxer({"edit", "BRIGHTWATER", "--division", "middle", "--token", "injury_order=QB",
                   "--work-rate", "9,8,2"})
                .status,
            0);
  const records::BoxerRecord before = Record("BRIGHTWATER", "CALVIN", "");
  CliRun exported = Boxer({"export", "BRIGHTWATER", "--division", "middle"});
  ASSERT_EQ(exported.status, 0) << exported.err;
  const std::string man = m_dir.path() + "/man.toml";
  std::ofstream(man) << exported.out;

  ASSERT_EQ(Boxer({"remove", "BRIGHTWATER", "--division", "middle"}).status, 0);
  CliRun dry = Boxer({"import", man, "--dry-run"});
  ASSERT_EQ(dry.status, 0) << dry.err;
  EXPECT_NE(dry.out.find("dry run, nothing written: would be added"), std::string::npos);
  CliRun imported = Boxer({"import", man});
  ASSERT_EQ(imported.status, 0) << imported.err;
  EXPECT_EQ(Record("BRIGHTWATER", "CALVIN", "").bytes, before.bytes);

  // Imported over himself after a change, he gets the source's profile back.
  ASSERT_EQ(Boxer({"edit", "BRIGHTWATER", "--division", "middle", "--power", "1"}).status, 0);
  imported = Boxer({"import", man});
  ASSERT_EQ(imported.status, 0) << imported.err;
  EXPECT_NE(imported.out.find("changed: Middleweight BRIGHTWATER"), std::string::npos);
  EXPECT_EQ(Record("BRIGHTWATER", "CALVIN", "").bytes, before.bytes);
}

TEST_F(BoxerCli, HisChancesAreTheOddsOfEachPair) {
  CliRun chances = Boxer({"chances", "ANVILLE", "--division", "middle", "--rounds", "6", "--json"});
  ASSERT_EQ(chances.status, 0) << chances.err;
  const nlohmann::json table = nlohmann::json::parse(chances.out);
  ASSERT_EQ(table["opponents"].size(), 2u);
  double rank = 1.0;
  for (const nlohmann::json& row : table["opponents"]) {
    const std::string opponent = row["opponent"]["last"];
    SCOPED_TRACE(opponent);
    CliRun odds = RunCli({"odds", "--division", "middle", "--rounds", "6", "ANVILLE", opponent,
                          "--json", "--data", league});
    ASSERT_EQ(odds.status, 0) << odds.err;
    const nlohmann::json pair = nlohmann::json::parse(odds.out);
    for (const char* method : {"ko", "referee_tko", "physician_tko", "decision", "total"}) {
      EXPECT_EQ(row["wins"][method], pair["first_wins"][method]) << method;
      EXPECT_EQ(row["losses"][method], pair["first_losses"][method]) << method;
    }
    EXPECT_EQ(row["draws"], pair["draws"]);
    rank +=
        (pair["first_losses"]["total"].get<double>() + 0.5 * pair["draws"].get<double>()) / 65536.0;
  }
  EXPECT_NEAR(table["expected_rank"].get<double>(), rank, 1e-9);
  CliRun text = Boxer({"chances", "ANVILLE", "--division", "middle", "--rounds", "6"});
  ASSERT_EQ(text.status, 0);
  // Piped, the table is stdout's and what it comes to stderr's.
  EXPECT_EQ(text.out.rfind("Opponent\tWin%\t", 0), 0u) << text.out;
  EXPECT_NE(text.err.find("Expected rank: "), std::string::npos) << text.err;
}

}  // namespace
}  // namespace ringwald::cli
