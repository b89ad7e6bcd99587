// SPDX-License-Identifier: GPL-3.0-or-later
// Every command's --json document against the vocabulary of docs/json.schema.json, on one small
// league whose log holds a bout of every ending and a title that changed hands.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "cli_run.h"
#include "data/posting.h"
#include "json_schema.h"
#include "tests/data/data_fixture.h"

namespace ringwald::cli {
namespace {

using data::testing::MakeBoxer;
using testing::CliRun;
using testing::RunCli;

constexpr int kDivision = 6;                   // Jr. Welterweight
constexpr std::time_t kFirstBout = 700531200;  // 1992-03-14 00:00 UTC

class CliJson : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ::setenv("TZ", "UTC", 1);
    s_dir = new data::testing::ScratchDir;
    data::League league(s_dir->path());
    const auto smith = MakeBoxer("SMITH", "JOHN", "USA", "SMITH");
    const auto jones = MakeBoxer("JONES", "ROY", "JR.", "JONES");
    const auto brown = MakeBoxer("BROWN", "AL", "", "BROWN");
    ASSERT_EQ(
        data::WriteDivisionFiles(league, kDivision, {smith, jones, brown},
                                 {data::CareerLine{}, data::CareerLine{}, data::CareerLine{}}),
        1);
    // One bout of each ending; SMITH wins the vacant title and loses it to JONES.
    using records::BoutResult;
    struct Posted {
      const records::BoxerRecord* first;
      const records::BoxerRecord* second;
      BoutResult result;
      data::BoutWinner winner;
      std::uint16_t round;
      std::uint16_t rounds;
      bool title;
    };
    const Posted bouts[] = {
        {&smith, &jones, BoutResult::Ko, data::BoutWinner::First, 7, 12, true},
        {&smith, &brown, BoutResult::Tko, data::BoutWinner::First, 3, 10, false},
        {&brown, &smith, BoutResult::PhysicianTko, data::BoutWinner::Second, 5, 10, false},
        {&jones, &smith, BoutResult::Decision, data::BoutWinner::First, 0, 12, true},
        {&smith, &brown, BoutResult::Draw, data::BoutWinner::None, 0, 6, false},
    };
    std::time_t when = kFirstBout;
    for (const Posted& p : bouts) {
      data::FinishedBout bout;
      bout.division = kDivision;
      bout.scheduledRounds = p.rounds;
      bout.seed = 3;
      bout.result = p.result;
      bout.winner = p.winner;
      bout.stoppageRound = p.round;
      bout.first = *p.first;
      bout.second = *p.second;
      bout.title = p.title;
      ASSERT_TRUE(data::PostBout(league, bout, when));
      when += 86400 * 30;
    }
  }
  static void TearDownTestSuite() {
    delete s_dir;
    s_dir = nullptr;
  }

  static nlohmann::json Run(std::vector<std::string> args) {
    args.insert(args.end(), {"--json", "--data", s_dir->path()});
    CliRun run = RunCli(args);
    EXPECT_EQ(run.status, 0) << args[0] << ": " << run.err;
    return nlohmann::json::parse(run.out, nullptr, false);
  }

  static data::testing::ScratchDir* s_dir;
};

data::testing::ScratchDir* CliJson::s_dir = nullptr;

nlohmann::json Schema() {
  std::ifstream file(RINGWALD_JSON_SCHEMA);
  return nlohmann::json::parse(file, nullptr, false);
}

// Every object of a document that names a boxer (it has a qualifier), by its last name.
void CollectBoxers(const nlohmann::json& node, std::multimap<std::string, nlohmann::json>& out) {
  if (node.is_object() && node.contains("qualifier")) out.emplace(node["last"], node);
  if (node.is_structured()) {
    for (const auto& item : node) CollectBoxers(item, out);
  }
}

TEST_F(CliJson, EveryCommandsDocumentFollowsTheVocabulary) {
  const testing::JsonSchema schema(Schema());
  ASSERT_TRUE(schema.schema().is_object()) << "docs/json.schema.json does not parse";
  struct Command {
    std::vector<std::string> args;
    const char* document;
  };
  // The season last: it posts bouts of its own.
  const std::vector<Command> commands = {
      {{"boxers", "6"}, "boxers_document"},
      {{"stats", "6", "--sort", "kos"}, "stats_document"},
      {{"record", "6", "SMITH"}, "record_document"},
      {{"rankings", "6"}, "rankings_document"},
      {{"titles"}, "titles_document"},
      {{"titles", "--division", "6"}, "titles_document"},
      {{"bouts"}, "bouts_document"},
      {{"replay", "3"}, "fight_document"},
      {{"fight", "--division", "6", "--rounds", "3", "--seed", "2", "--no-post", "BROWN", "JONES"},
       "fight_document"},
      {{"odds", "--division", "6", "--rounds", "3", "--threads", "2", "SMITH", "JONES"},
       "odds_document"},
      {{"odds", "--division", "6", "--rounds", "3", "--threads", "2", "--timings", "SMITH",
        "JONES"},
       "odds_document"},
      {{"season", "--division", "6", "--rounds", "3", "--seed", "1", "--start", "2027-01-01",
        "--yes"},
       "season_document"},
  };
  std::map<std::string, nlohmann::json> seen;
  std::multimap<std::string, nlohmann::json> boxers;
  for (const Command& c : commands) {
    const nlohmann::json document = Run(c.args);
    ASSERT_FALSE(document.is_discarded()) << c.args[0] << " printed no JSON";
    for (const std::string& fault : schema.check(document, c.document)) {
      ADD_FAILURE() << c.args[0] << " " << fault;
    }
    seen[c.args[0]] = document;
    CollectBoxers(document, boxers);
  }
  // A boxer is the same object in every document.
  for (auto it = boxers.begin(); it != boxers.end(); ++it) {
    EXPECT_EQ(it->second, boxers.find(it->first)->second) << it->first;
  }
  EXPECT_EQ(boxers.count("SMITH") > 10, true);
  // The log's five endings keep their names in the listing and in the boxer's record.
  const std::set<std::string> methods = {"ko", "referee_tko", "physician_tko", "decision", "draw"};
  for (const char* command : {"bouts", "record"}) {
    std::set<std::string> named;
    for (const auto& bout : seen[command]["bouts"]) named.insert(bout["method"]);
    EXPECT_EQ(named, methods) << command;
  }
  const nlohmann::json& lineage = seen["titles"]["titles"][0]["lineage"];
  ASSERT_EQ(lineage.size(), 2u) << seen["titles"];
  EXPECT_EQ(lineage[0]["ended"]["method"], "decision");
  EXPECT_EQ(lineage[0]["won"]["method"], "ko");
}

// Keys are snake_case, a number written straight after its word (last5); the schema lists every
// key a document may hold, so its names are the rule's whole test.
TEST(CliJsonVocabulary, EveryKeyFollowsTheOneRule) {
  const nlohmann::json schema = Schema();
  ASSERT_TRUE(schema.is_object());
  const std::regex rule("^[a-z]+[0-9]*(_[a-z]+[0-9]*)*$");
  std::vector<const nlohmann::json*> open = {&schema};
  std::size_t keys = 0;
  while (!open.empty()) {
    const nlohmann::json& node = *open.back();
    open.pop_back();
    if (node.is_object() && node.contains("properties")) {
      for (const auto& [key, _] : node["properties"].items()) {
        EXPECT_TRUE(std::regex_match(key, rule)) << key;
        ++keys;
      }
    }
    if (node.is_structured()) {
      for (const auto& item : node) open.push_back(&item);
    }
  }
  EXPECT_GT(keys, 50u);
  // ...and the checker finds what the older documents did wrong.
  const testing::JsonSchema checker(schema);
  nlohmann::json bout = {{"number", 1},
                         {"posted", "2027-01-04T05:30:56+00:00"},
                         {"division", "Heavyweight"},
                         {"title", false},
                         {"rounds", 12},
                         {"seed", 1310},
                         {"first", "BORYSENKO TARAS (UKRAINE)"},
                         {"second",
                          {{"name", "KENMAN   MARCUS     (USA)"},
                           {"last", "KENMAN"},
                           {"first", "MARCUS"},
                           {"qualifier", "USA"}}},
                         {"winner", nullptr},
                         {"outcome", "win"},
                         {"method", "tko"},
                         {"round", 9},
                         {"undone", false},
                         {"replayable", true},
                         {"last_5", 1}};
  const auto faults = checker.check({{"bouts", {bout}}}, "bouts_document");
  std::string said;
  for (const std::string& fault : faults) said += fault + '\n';
  EXPECT_EQ(faults.size(), 3u) << said;
  for (const char* fault : {"/bouts/0/first: \"BORYSENKO TARAS (UKRAINE)\" is not of type",
                            "/bouts/0/method: \"tko\" is not one of",
                            "/bouts/0: key 'last_5' is not in the vocabulary"}) {
    EXPECT_NE(said.find(fault), std::string::npos) << fault << " in " << said;
  }
}

}  // namespace
}  // namespace ringwald::cli
