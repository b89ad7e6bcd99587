// SPDX-License-Identifier: GPL-3.0-or-later
// What scripts read, on one small league whose log holds a bout of every ending and a title that
// changed hands: every command's --json document against the vocabulary of
// docs/json.schema.json, and every --csv listing as RFC 4180 has it.

#include <gtest/gtest.h>

#include <algorithm>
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
    // A name that a CSV field has to quote.
    const auto obrien = MakeBoxer("O\"BRIEN", "PAT", "CORK, IRL", "OBRIEN");
    ASSERT_TRUE(data::WriteDivisionFiles(
        league, kDivision, {smith, jones, brown, obrien},
        {data::CareerLine{}, data::CareerLine{}, data::CareerLine{}, data::CareerLine{}}));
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
        {&obrien, &jones, BoutResult::Decision, data::BoutWinner::First, 0, 10, false},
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
    args.push_back("--json");
    CliRun run = Cli(args);
    return nlohmann::json::parse(run.out, nullptr, false);
  }

  static CliRun Cli(std::vector<std::string> args) {
    args.insert(args.end(), {"--data", s_dir->path()});
    CliRun run = RunCli(args);
    EXPECT_EQ(run.status, 0) << args[0] << ": " << run.err;
    return run;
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
      {{"boxer", "show", "SMITH", "--division", "6"}, "boxer_show_document"},
      {{"boxer", "chances", "SMITH", "--division", "6", "--rounds", "3", "--threads", "2"},
       "boxer_chances_document"},
      {{"odds", "--division", "6", "--rounds", "3", "--threads", "2", "--timings", "SMITH",
        "JONES"},
       "odds_document"},
      {{"season", "--division", "6", "--rounds", "3", "--seed", "1", "--start", "2027-01-01",
        "--title-bout", "12", "--yes"},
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
    seen[c.args[0] == "boxer" ? "boxer " + c.args[1] : c.args[0]] = document;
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

// The records of a CSV text as RFC 4180 reads it: fields split at commas, a quoted field may hold
// commas, line breaks and doubled quotes, every record ends with CR LF. `fault` says where the
// text breaks the rules.
std::vector<std::vector<std::string>> ReadCsv(const std::string& text, std::string& fault) {
  std::vector<std::vector<std::string>> records(1, std::vector<std::string>(1));
  std::size_t i = 0;
  while (i < text.size() && fault.empty()) {
    std::string& field = records.back().back();
    const char c = text[i];
    if (c == '"' && field.empty()) {
      std::size_t end = i + 1;
      for (;; ++end) {
        if (end >= text.size()) {
          fault = "a quoted field is not closed";
          break;
        }
        if (text[end] != '"') {
          field += text[end];
        } else if (end + 1 < text.size() && text[end + 1] == '"') {
          field += '"';
          ++end;
        } else {
          break;
        }
      }
      i = end + 1;
      if (i < text.size() && text[i] != ',' && text[i] != '\r') fault = "text after a quote";
    } else if (c == ',') {
      records.back().emplace_back();
      ++i;
    } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      records.emplace_back(1);
      i += 2;
    } else if (c == '\r' || c == '\n' || c == '"') {
      fault = "a bare line break or quote at byte " + std::to_string(i);
    } else {
      field += c;
      ++i;
    }
  }
  if (fault.empty() && (records.back().size() != 1 || !records.back()[0].empty())) {
    fault = "the last record does not end with CR LF";
  }
  records.pop_back();
  return records;
}

TEST_F(CliJson, EveryCsvListingIsRfc4180) {
  const std::vector<std::vector<std::string>> listings = {
      {"boxers", "6"}, {"stats", "6"}, {"record", "6", "JONES"}, {"rankings", "6"}, {"bouts"}};
  const std::string obrien = "O\"BRIEN   PAT     (CORK, IRL)";
  std::map<std::string, std::vector<std::vector<std::string>>> read;
  for (const auto& listing : listings) {
    std::vector<std::string> args = listing;
    args.push_back("--csv");
    const CliRun run = Cli(args);
    std::string fault;
    const auto records = ReadCsv(run.out, fault);
    EXPECT_EQ(fault, "") << listing[0] << ":\n" << run.out;
    ASSERT_GT(records.size(), 1u) << listing[0];
    for (const auto& record : records) {
      EXPECT_EQ(record.size(), records[0].size()) << listing[0] << ": " << record[0];
    }
    // O"BRIEN's name comes back whole from its quoted field.
    bool named = false;
    for (const auto& record : records) {
      named = named || std::find(record.begin(), record.end(), obrien) != record.end();
    }
    EXPECT_TRUE(named) << listing[0] << ":\n" << run.out;
    read[listing[0]] = records;
  }
  // The log's listing has the JSON document's keys and values, a boxer by his name.
  const nlohmann::json bouts = Run({"bouts"})["bouts"];
  const auto& csv = read["bouts"];
  ASSERT_EQ(csv.size(), bouts.size() + 1);
  std::vector<std::string> keys;
  for (const auto& [key, _] : bouts[0].items()) keys.push_back(key);
  std::sort(keys.begin(), keys.end());
  std::vector<std::string> header = csv[0];
  std::sort(header.begin(), header.end());
  EXPECT_EQ(header, keys);
  for (std::size_t row = 1; row < csv.size(); ++row) {
    EXPECT_EQ(csv[row][10], bouts[row - 1]["method"]) << row;
    EXPECT_EQ(csv[row][6], bouts[row - 1]["first"]["name"]) << row;
  }
}

// The examples of docs/json.md are documents of the commands they stand under.
TEST(CliJsonVocabulary, TheDocumentsExamplesFollowTheSchema) {
  const testing::JsonSchema schema(Schema());
  std::ifstream file(RINGWALD_JSON_DOC);
  ASSERT_TRUE(file) << RINGWALD_JSON_DOC;
  std::string def = "boxer";  // the vocabulary's example, before the first document's heading
  std::string block;
  bool inBlock = false;
  std::set<std::string> checked;
  for (std::string line; std::getline(file, line);) {
    if (line.rfind("### ", 0) == 0) {
      std::string heading = line.substr(4);
      heading = heading.substr(0, heading.find(" and "));  // "fight and replay"
      std::replace(heading.begin(), heading.end(), ' ', '_');
      def = heading + "_document";
    } else if (line == "```json") {
      inBlock = true;
      block.clear();
    } else if (inBlock && line == "```") {
      inBlock = false;
      const nlohmann::json example = nlohmann::json::parse(block, nullptr, false);
      ASSERT_FALSE(example.is_discarded()) << def << ":\n" << block;
      for (const std::string& fault : schema.check(example, def)) ADD_FAILURE() << def << fault;
      checked.insert(def);
    } else if (inBlock) {
      block += line + '\n';
    }
  }
  EXPECT_EQ(checked.size(), 12u) << "one example of the boxer and of each document";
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
                         {"set_aside", false},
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
