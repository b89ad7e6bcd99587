// SPDX-License-Identifier: GPL-3.0-or-later
// The data commands of ringwald-cli on a small division built for the test.

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "cli_run.h"
#include "data/bout_log.h"
#include "data/btrieve.h"
#include "data/posting.h"
#include "data/status.h"
#include "tests/data/data_fixture.h"

namespace ringwald::cli {
namespace {

using data::testing::MakeBoxer;
using testing::RunCli;

// The commands below name this division as "6", "jr. welterweight" or "jrwelter".
constexpr int kDivision = 6;                   // Jr. Welterweight
// Bout times are passed in, not read from the clock, so the dates can be written out in the
// expected output. The second bout comes 30 days later: 14 March plus 30 days is 13 April.
constexpr std::time_t kFirstBout = 700531200;  // 1992-03-14 00:00 UTC

class CliDataTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ::setenv("TZ", "UTC", 1);  // the dates the commands print, in the child processes too
    s_dir = new data::testing::ScratchDir;
    data::League built(s_dir->path());
    auto smith = MakeBoxer("SMITH", "JOHN", "USA", "SMITH");
    auto smithson = MakeBoxer("SMITHSON", "AL", "UK", "SMITHSON");
    auto jones = MakeBoxer("JONES", "ROY", "JR.", "JONES");
    data::CareerLine veteran;
    veteran.wins = 3;
    veteran.losses = 1;
    veteran.kos = 2;
    veteran.winPct = 0.75f;
    veteran.koPct = 2.0f / 3.0f;
    ASSERT_TRUE(data::WriteDivisionFiles(built, kDivision, {smith, smithson, jones},
                                         {data::CareerLine{}, data::CareerLine{}, veteran}));
    Post(built, smith, jones, records::BoutResult::Ko, true, 7, kFirstBout);
    Post(built, smith, jones, records::BoutResult::Decision, false, 12, kFirstBout + 86400 * 30);
  }
  static void TearDownTestSuite() {
    delete s_dir;
    s_dir = nullptr;
  }

  static void Post(data::League& league, const records::BoxerRecord& a,
                   const records::BoxerRecord& b, records::BoutResult result, bool aWins,
                   std::uint16_t round, std::time_t when) {
    data::FinishedBout bout;
    bout.division = kDivision;
    bout.result = result;
    bout.stoppageRound = round;
    bout.scheduledRounds = round;
    bout.winner = aWins ? data::BoutWinner::First : data::BoutWinner::Second;
    bout.first = a;
    bout.second = b;
    ASSERT_TRUE(data::PostBout(league, bout, when));
  }

  // Takes its list by value and adds --data at the end, so the caller's vector stays as it was and
  // can be used for a second run.
  static std::vector<std::string> With(std::vector<std::string> args) {
    args.push_back("--data");
    args.push_back(s_dir->path());
    return args;
  }

  static const std::string& Dir() { return s_dir->path(); }

  // A pointer, so that the directory is made when the suite starts and removed when it ends
  // instead of living as long as the process.
  static data::testing::ScratchDir* s_dir;
};

data::testing::ScratchDir* CliDataTest::s_dir = nullptr;

TEST_F(CliDataTest, BoxersListsTheDivisionAsTheFightCardShowsIt) {
  auto run = RunCli(With({"boxers", "jr. welterweight"}));
  // The listing is sorted by last name, with SMITH before the longer SMITHSON, and the stored
  // qualifier "JR." is shown without its full stop.
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "JONES   ROY     (JR)\n"
            "SMITH   JOHN     (USA)\n"
            "SMITHSON   AL     (UK)\n");
  EXPECT_EQ(run.err, "");
}

TEST_F(CliDataTest, DivisionsByNumberNameOrStem) {
  for (const char* division :
       {"6", "Jr. Welterweight", "JR WELTERWEIGHT", "jrwelter", "Jr, Welterweight"}) {
    auto run = RunCli(With({"boxers", division}));
    EXPECT_EQ(run.status, 0) << division << ": " << run.err;
    EXPECT_NE(run.out.find("SMITH   JOHN"), std::string::npos) << division;
  }
  // The listing commands take the division as the fighting commands do, too.
  for (const char* command : {"boxers", "stats", "rankings"}) {
    auto positional = RunCli(With({command, "jrwelter"}));
    auto named = RunCli(With({command, "--division", "jrwelter"}));
    EXPECT_EQ(named.status, 0) << command << ": " << named.err;
    EXPECT_EQ(named.out, positional.out) << command;
    EXPECT_EQ(RunCli(With({command, "jrwelter", "--division", "heavy"})).status, 2) << command;
  }
  for (const char* division : {"13", "-1", "welter weight x", "", "007", "jrwelter\xff"}) {
    auto run = RunCli(With({"boxers", division}));
    EXPECT_EQ(run.status, 2) << division;
    EXPECT_EQ(run.out, "") << division;
  }
  // Every command reads --division alike.
  auto season = RunCli(With({"season", "--division", "Jr, Welterweight", "--rounds", "7"}));
  EXPECT_EQ(season.err, "ringwald-cli season: --rounds must be 3, 6, 10, 12 or 15, not '7'\n");
  // ...and --rounds, whatever is typed after it.
  for (const char* command : {"fight", "odds", "season"}) {
    for (const char* rounds : {"x", "7", "12x", "-3"}) {
      std::vector<std::string> args = {command, "--division", "6", "--rounds", rounds};
      if (std::string(command) != "season") {
        args.push_back("SMITH");
        args.push_back("JONES");
      }
      auto run = RunCli(With(args));
      EXPECT_EQ(run.status, 2) << command << " " << rounds;
      EXPECT_EQ(run.err, "ringwald-cli " + std::string(command) +
                             ": --rounds must be 3, 6, 10, 12 or 15, not '" + rounds + "'\n");
    }
  }
}

TEST_F(CliDataTest, BoxersForScripts) {
  auto csv = RunCli(With({"boxers", "6", "--csv"}));
  EXPECT_EQ(csv.status, 0);
  EXPECT_EQ(csv.out,
            "last,first,qualifier,name\r\n"
            "JONES,ROY,JR,JONES   ROY     (JR)\r\n"
            "SMITH,JOHN,USA,SMITH   JOHN     (USA)\r\n"
            "SMITHSON,AL,UK,SMITHSON   AL     (UK)\r\n");
  auto json = RunCli(With({"boxers", "6", "--json"}));
  EXPECT_EQ(json.status, 0);
  auto parsed = nlohmann::json::parse(json.out);
  EXPECT_EQ(parsed["division"], "Jr. Welterweight");
  ASSERT_EQ(parsed["boxers"].size(), 3u);
  EXPECT_EQ(parsed["boxers"][1]["last"], "SMITH");
  EXPECT_EQ(parsed["boxers"][1]["name"], "SMITH   JOHN     (USA)");
  EXPECT_EQ(RunCli(With({"boxers", "6", "--csv", "--json"})).status, 2);
}

TEST_F(CliDataTest, RecordShowsTheRecordWindowsHeaderAndLines) {
  const std::string expected =
      "Date\tOpponent\tResult\tRecord\n"
      "3/14/1992\tJONES   ROY     (JR)\t<W> KO -7\t1-0-0, 1 Ko's\n"
      "4/13/1992\tJONES   ROY     (JR)\t<L> Dec. - 12\t1-1-0, 1 Ko's\n";
  for (const char* name : {"SMITH   JOHN     (USA)", "smith john (usa)", "SMITH"}) {
    auto run = RunCli(With({"record", "--division", "jr. welterweight", name}));
    EXPECT_EQ(run.status, 0) << name << ": " << run.err;
    EXPECT_EQ(run.out, expected) << name;
  }
  auto jones = RunCli(With({"record", "--division", "6", "jo"}));
  EXPECT_EQ(jones.out,
            "Date\tOpponent\tResult\tRecord\n"
            "3/14/1992\tSMITH   JOHN     (USA)\t<L> KO -7\t3-2-0, 2 Ko's\n"
            "4/13/1992\tSMITH   JOHN     (USA)\t<W> Dec. - 12\t4-2-0, 2 Ko's\n");
}

TEST_F(CliDataTest, RecordOfABoxerWhoNeverFoughtIsTheHeaderAlone) {
  auto run = RunCli(With({"record", "--division", "6", "SMITHSON"}));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Date\tOpponent\tResult\tRecord\n");
}

TEST_F(CliDataTest, RecordForScripts) {
  auto csv = RunCli(With({"record", "--division", "6", "SMITH", "--csv"}));
  EXPECT_EQ(csv.out,
            "date,opponent,title,outcome,method,round,wins,losses,draws,kos\r\n"
            "1992-03-14,JONES   ROY     (JR),false,win,ko,7,1,0,0,1\r\n"
            "1992-04-13,JONES   ROY     (JR),false,loss,decision,12,1,1,0,1\r\n");
  auto json =
      nlohmann::json::parse(RunCli(With({"record", "--division", "6", "SMITH", "--json"})).out);
  EXPECT_EQ(json["boxer"]["name"], "SMITH   JOHN     (USA)");
  ASSERT_EQ(json["bouts"].size(), 2u);
  EXPECT_EQ(json["division"], "Jr. Welterweight");
  EXPECT_EQ(json["bouts"][0]["date"], "1992-03-14");
  EXPECT_EQ(json["bouts"][0]["outcome"], "win");
  EXPECT_EQ(json["bouts"][0]["method"], "ko");
  EXPECT_EQ(json["bouts"][0]["round"], 7);
  EXPECT_EQ(json["bouts"][1]["outcome"], "loss");
  EXPECT_EQ(json["bouts"][1]["method"], "decision");
  EXPECT_EQ(json["bouts"][1]["round"], 12);
  EXPECT_EQ(json["bouts"][1]["losses"], 1);
}

TEST_F(CliDataTest, ABoxerNameThatFitsNoneOrSeveralIsAUsageError) {
  auto none = RunCli(With({"record", "--division", "6", "ALI"}));
  EXPECT_EQ(none.status, 2);
  EXPECT_EQ(none.err,
            "ringwald-cli record: no boxer of Jr. Welterweight is named 'ALI'\n"
            "Boxers of Jr. Welterweight:\n"
            "  JONES   ROY     (JR)\n"
            "  SMITH   JOHN     (USA)\n"
            "  SMITHSON   AL     (UK)\n");
  auto mistyped =
      RunCli(With({"fight", "--division", "jr welter", "--rounds", "3", "SMTIH", "JONES"}));
  EXPECT_EQ(mistyped.status, 2);
  EXPECT_EQ(mistyped.err.rfind(
                "ringwald-cli fight: no boxer of Jr. Welterweight is named 'SMTIH'; did you mean "
                "'SMITH   JOHN     (USA)'?\n",
                0),
            0u)
      << mistyped.err;
  auto several = RunCli(With({"record", "--division", "6", "SMI"}));
  EXPECT_EQ(several.status, 2);
  EXPECT_EQ(several.err,
            "ringwald-cli record: 'SMI' fits more than one boxer of Jr. Welterweight:\n"
            "  SMITH   JOHN     (USA)\n"
            "  SMITHSON   AL     (UK)\n");
  EXPECT_EQ(RunCli(With({"record", "SMITH"})).status, 2);  // no --division
}

TEST_F(CliDataTest, AHugeNameIsEchoedCut) {
  // Far longer than any name in the division, to show that the error output does not grow with
  // what was typed.
  const std::string huge(100000, 'Q');
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"stats", huge},
        std::vector<std::string>{"record", "--division", "6", huge},
        std::vector<std::string>{"fight", "--division", "6", "--rounds", "3", huge, "JONES"}}) {
    auto run = RunCli(With(args));
    EXPECT_EQ(run.status, 2) << args[0];
    // The limit covers the whole of stderr, including any list printed after the name; the check
    // below makes sure the start of the name is still there.
    EXPECT_LT(run.err.size(), 600u) << args[0] << ": " << run.err.substr(0, 600);
    EXPECT_NE(run.err.find("QQQQ"), std::string::npos) << args[0];
  }
}

TEST_F(CliDataTest, AMistypedDivisionGetsTheNearestAndTheList) {
  for (const char* command : {"boxers", "stats", "rankings"}) {
    auto run = RunCli(With({command, "jr welterwieght"}));
    EXPECT_EQ(run.status, 2) << command;
    EXPECT_EQ(run.err.rfind("ringwald-cli " + std::string(command) +
                                ": 'jr welterwieght' is not a division; did you mean 'Jr. "
                                "Welterweight' or 'Welterweight'?\nDivisions: Heavyweight, ",
                            0),
              0u)
        << run.err;
  }
  // The short names people type ("heavy", "fly") are near a typo too.
  const std::pair<const char*, const char*> shortNames[] = {
      {"haevy", "did you mean 'Heavyweight'?\n"},
      {"flyy", "did you mean 'Flyweight'?\n"},
      {"jrwelterr", "did you mean 'Jr. Welterweight'"},
  };
  for (const auto& [typed, said] : shortNames) {
    auto run = RunCli(With({"stats", typed}));
    EXPECT_EQ(run.status, 2) << typed;
    EXPECT_NE(run.err.find(said), std::string::npos) << run.err;
  }
}

TEST_F(CliDataTest, ABoxerIsRefusedAsHisOwnOpponentAndNothingIsPosted) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"fight", "--division", "6", "--rounds", "3", "JONES", "jones"},
        std::vector<std::string>{"odds", "--division", "6", "--rounds", "3", "JONES",
                                 "JONES   ROY  (JR)"}}) {
    auto run = RunCli(With(args));
    EXPECT_EQ(run.status, 2) << args[0];
    EXPECT_EQ(run.err,
              "ringwald-cli " + args[0] +
                  ": JONES   ROY     (JR) cannot fight himself; name two different boxers\n");
    EXPECT_TRUE(run.out.empty()) << run.out;
  }
  auto stats = RunCli(With({"stats", "6", "--csv"}));
  EXPECT_NE(stats.out.find("JONES   ROY     (JR),4,2,0,"), std::string::npos) << stats.out;
}

TEST_F(CliDataTest, StatsListsAlongTheChosenKey) {
  const std::string header = "Name\tWin\tLoss\tDraw\tWL Pct.\tKO's\tKO Pct.\n";
  const std::string jones = "JONES   ROY     (JR)\t4\t2\t0\t0.667\t2\t0.500\n";
  const std::string smith = "SMITH   JOHN     (USA)\t1\t1\t0\t0.500\t1\t1.000\n";
  const std::string smithson = "SMITHSON   AL     (UK)\t0\t0\t0\t0.000\t0\t0.000\n";
  struct Case {
    const char* sort;
    std::string lines;
  };
  const Case cases[] = {
      {nullptr, jones + smith + smithson}, {"name", jones + smith + smithson},
      {"wins", jones + smith + smithson},  {"losses", jones + smith + smithson},
      {"kos", jones + smith + smithson},   {"winpct", jones + smith + smithson},
      {"kopct", smith + jones + smithson},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"stats", "6"};
    if (c.sort) args.insert(args.end(), {"--sort", c.sort});
    auto run = RunCli(With(args));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, header + c.lines) << (c.sort ? c.sort : "(default)");
  }
  EXPECT_EQ(RunCli(With({"stats", "6", "--sort", "draws"})).status, 2);
}

// Every key of a document, at any depth.
void CollectKeys(const nlohmann::json& node, std::vector<std::string>& keys) {
  // Plain values end the recursion and add nothing. Array elements have no key themselves, but the
  // keys of objects inside them are collected.
  if (node.is_object()) {
    for (const auto& [key, value] : node.items()) {
      keys.push_back(key);
      CollectKeys(value, keys);
    }
  } else if (node.is_array()) {
    for (const auto& value : node) CollectKeys(value, keys);
  }
}

TEST_F(CliDataTest, EveryCommandsJsonHasOneStyle) {
  const std::vector<std::vector<std::string>> commands = {
      {"boxers", "6", "--json"},
      {"stats", "6", "--json"},
      {"record", "--division", "6", "SMITH", "--json"},
      {"rankings", "6", "--json"}};
  for (const auto& command : commands) {
    auto first = RunCli(With(command));
    ASSERT_EQ(first.status, 0) << command[0] << ": " << first.err;
    // Run twice on unchanged files, so anything that varies by itself, such as the current time,
    // would show up here.
    EXPECT_EQ(RunCli(With(command)).out, first.out) << command[0] << " differs between two runs";
    const nlohmann::json document = nlohmann::json::parse(first.out);
    EXPECT_EQ(document["division"], "Jr. Welterweight") << command[0];
    std::vector<std::string> keys;
    CollectKeys(document, keys);
    for (const std::string& key : keys) {
      // Finds the first character outside lower-case letters, digits and the underscore; npos
      // means that there is none.
      EXPECT_EQ(key.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_"), std::string::npos)
          << command[0] << ": key '" << key << "' is not snake_case";
    }
  }
}

TEST_F(CliDataTest, TablesLineUpOnATerminalAndAreTabSeparatedWhenPiped) {
  auto piped = RunCli(With({"stats", "6"}));
  EXPECT_EQ(piped.out.substr(0, piped.out.find('\n')),
            "Name\tWin\tLoss\tDraw\tWL Pct.\tKO's\tKO Pct.");
  auto shown = testing::RunCliOnTerminal(With({"stats", "6"}));
  ASSERT_EQ(shown.status, 0) << shown.out;
  EXPECT_EQ(shown.out.find('\t'), std::string::npos) << shown.out;
  // Every column starts where its heading does.
  std::vector<std::string> lines;
  std::istringstream text(shown.out);
  for (std::string line; std::getline(text, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  ASSERT_EQ(lines.size(), 4u) << shown.out;
  const std::size_t win = lines[0].find("Win");
  const std::size_t pct = lines[0].find("KO Pct.");
  EXPECT_EQ(lines[0].rfind("Name", 0), 0u) << lines[0];
  for (std::size_t i = 1; i < lines.size(); ++i) {
    EXPECT_NE(lines[i][win], ' ') << lines[i];
    EXPECT_EQ(lines[i][win - 1], ' ') << lines[i];
    EXPECT_EQ(lines[i].substr(pct).find_first_of("0123456789"), 0u) << lines[i];
  }
}

TEST_F(CliDataTest, StatsForScripts) {
  auto csv = RunCli(With({"stats", "6", "--sort", "kopct", "--csv"}));
  EXPECT_EQ(csv.out,
            "name,wins,losses,draws,win_pct,kos,ko_pct\r\n"
            "SMITH   JOHN     (USA),1,1,0,0.500,1,1.000\r\n"
            "JONES   ROY     (JR),4,2,0,0.667,2,0.500\r\n"
            "SMITHSON   AL     (UK),0,0,0,0.000,0,0.000\r\n");
  auto json = nlohmann::json::parse(RunCli(With({"stats", "6", "--json"})).out);
  ASSERT_EQ(json["boxers"].size(), 3u);
  EXPECT_EQ(json["boxers"][0]["boxer"]["name"], "JONES   ROY     (JR)");
  EXPECT_DOUBLE_EQ(json["boxers"][0]["win_pct"].get<double>(), 0.667);
  EXPECT_EQ(json["boxers"][0]["kos"], 2);
}

// What the user can do about a missing file, below its name.
const std::string kMissingRemedy =
    "; the league lacks this file: restore it from a backup (ringwald-cli restore FILE), or "
    "choose another league folder with --data or RINGWALD_DATA\n";

TEST_F(CliDataTest, AMissingFileIsReportedInTheProgramsWordsAndNamed) {
  auto run = RunCli(With({"stats", "heavyweight"}));
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "Name\tWin\tLoss\tDraw\tWL Pct.\tKO's\tKO Pct.\n");
  EXPECT_EQ(run.err,
            "Btrieve Error   (Operation = 0 Status code = 12)\n"
            "ringwald-cli stats: " +
                Dir() + "/HEAVY/HEAVY.RAT: file not found" + kMissingRemedy);
  auto boxers = RunCli(With({"boxers", "0"}));
  EXPECT_EQ(boxers.status, 1);
  EXPECT_EQ(boxers.err,
            "Btrieve Error   (Operation = 0 Status code = 12)\n"
            "ringwald-cli boxers: " +
                Dir() + "/HEAVY/HEAVY.DAT: file not found" + kMissingRemedy);
}

// A damaged entry of the bout log: the failure names the file, what to do and why the entry
// cannot be read, and the command says all three after its name, below the record manager's line.
TEST_F(CliDataTest, ADamagedLogEntryIsSaidWithItsFileItsRemedyAndWhy) {
  data::testing::ScratchDir other;
  data::League league(other.path());
  const auto smith = MakeBoxer("SMITH", "JOHN", "USA", "SMITH");
  const auto jones = MakeBoxer("JONES", "ROY", "JR.", "JONES");
  ASSERT_TRUE(data::WriteDivisionFiles(league, kDivision, {smith, jones}, {}));
  Post(league, smith, jones, records::BoutResult::Ko, true, 7, kFirstBout);
  {
    // The entry's state spoiled by hand, through the record manager.
    data::PositionBlock block;
    std::string path = league.boutLogPath();
    data::BoutLogRecord record;
    std::uint16_t length = data::kBoutLogRecordLength;
    ASSERT_EQ(data::BtrvCall(data::kBtrOpen, block, record.bytes.data(), length, path.data(), 0),
              0);
    char key[255] = {};
    std::snprintf(key, sizeof key, "%10u", 1u);
    ASSERT_EQ(data::BtrvCall(data::kBtrGetEqual, block, record.bytes.data(), length, key, 0), 0);
    record.bytes[10] = '?';
    ASSERT_EQ(data::BtrvCall(data::kBtrUpdate, block, record.bytes.data(), length, key, 0), 0);
    data::BtrvCall(data::kBtrClose, block, record.bytes.data(), length, path.data(), 0);
  }
  auto run = RunCli({"replay", "1", "--data", other.path()});
  EXPECT_EQ(run.status, 1);
  const data::Status failure =
      data::Status::RecordManager(league.boutLogPath(), data::kBtrGetEqual, data::kBtrIoError);
  ASSERT_FALSE(failure.remedy().empty());
  EXPECT_EQ(run.err,
            "Btrieve Error   (Operation = 5 Status code = 2)\n"
            "ringwald-cli replay: " +
                league.boutLogPath() + ": " + failure.reason() + "; " + failure.remedy() +
                " (bout 1: the state field is damaged)\n");
}

TEST_F(CliDataTest, AFileThatIsNotOursIsReportedAndLeftAlone) {
  data::testing::ScratchDir other;
  std::filesystem::create_directories(other.path() + "/FLY");
  const std::string path = other.path() + "/FLY/FLY.DAT";
  const std::string content = "last,first\nSMITH,JOHN\n";
  std::ofstream(path) << content;
  auto run = RunCli({"boxers", "flyweight", "--data", other.path()});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "Btrieve Error   (Operation = 0 Status code = 30)\n"
            "ringwald-cli boxers: " +
                path +
                ": not a Ringwald data file; the file is damaged or not one of the league's: "
                "restore the league from a backup (ringwald-cli restore FILE)\n");
  std::string after(content.size() + 1, '\0');
  std::ifstream in(path, std::ios::binary);
  in.read(after.data(), static_cast<std::streamsize>(after.size()));
  after.resize(static_cast<std::size_t>(in.gcount()));
  EXPECT_EQ(after, content);
}

// Listings over a damaged file name it and fail, whichever file it is and however it is
// damaged: a listing that leaves a file out is not whole.
TEST_F(CliDataTest, AListingOverADamagedFileNamesItAndFails) {
  // Emptied, scribbled over, or a folder in the file's place.
  const char* const damages[] = {"", "scribbled over, not a league file at all", nullptr};
  for (const char* file : {"BOUTS.DAT", "JRWELTER/JRWELTER.DAT", "SMITH.REC"}) {
    for (const char* bytes : damages) {
      data::testing::ScratchDir copy;
      std::filesystem::copy(Dir(), copy.path(), std::filesystem::copy_options::recursive);
      const std::string path = copy.path() + "/" + file;
      if (bytes) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
      } else {
        std::filesystem::remove(path);
        std::filesystem::create_directory(path);
      }
      for (const std::vector<std::string>& listing :
           {std::vector<std::string>{"bouts"}, {"rankings", "jrwelter"}}) {
        SCOPED_TRACE(std::string(file) + " " + listing[0] + " " +
                     (bytes ? std::to_string(std::strlen(bytes)) + " bytes" : "a folder"));
        std::vector<std::string> args = listing;
        args.insert(args.end(), {"--data", copy.path()});
        auto run = RunCli(args);
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_NE(run.err.find(path + ": "), std::string::npos) << run.err;
      }
    }
  }
}

TEST(CliData, AFileUnderAnotherDivisionsNameIsRefusedNamingBoth) {
  data::testing::ScratchDir dir;
  data::League built2(dir.path());
  ASSERT_TRUE(
      data::WriteDivisionFiles(built2, 0, {MakeBoxer("SMITH", "JOHN", "USA", "SMITH")}, {}));
  ASSERT_TRUE(data::WriteDivisionFiles(built2, 12, {MakeBoxer("JONES", "ROY", "", "JONES")}, {}));
  const std::string heavy = dir.path() + "/HEAVY/HEAVY.RAT";
  std::filesystem::copy_file(dir.path() + "/FLY/FLY.RAT", heavy,
                             std::filesystem::copy_options::overwrite_existing);
  auto run = RunCli({"stats", "heavy", "--data", dir.path()});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("ringwald-cli stats: " + heavy +
                         ": this is the ratings file of FLY, not the ratings file of HEAVY"),
            std::string::npos)
      << run.err;
}

TEST(CliFight, ADivisionBoutIsNarratedAndPostedToBothBoxers) {
  data::testing::ScratchDir dir;
  data::League built3(dir.path());
  ASSERT_TRUE(data::WriteDivisionFiles(
      built3, 2,
      {MakeBoxer("SMITH", "JOHN", "USA", "SMITH"), MakeBoxer("JONES", "ROY", "", "JONES")}, {}));
  auto fight = RunCli({"fight", "--division", "light heavy", "--rounds", "3", "--seed", "5",
                       "--data", dir.path(), "smith", "JONES   ROY     ()"});
  ASSERT_EQ(fight.status, 0) << fight.err;
  // The narration alone: the machine-readable result line belongs to --raw.
  EXPECT_EQ(fight.out.find("RESULT code="), std::string::npos) << fight.out;
  auto record = RunCli({"record", "--division", "2", "SMITH", "--csv", "--data", dir.path()});
  EXPECT_EQ(std::count(record.out.begin(), record.out.end(), '\n'), 2) << record.out;
  const bool draw = record.out.find(",draw,") != std::string::npos;
  const bool smithWon = record.out.find(",win,") != std::string::npos;
  EXPECT_TRUE(draw || smithWon || record.out.find(",loss,") != std::string::npos) << record.out;

  auto stats = RunCli({"stats", "2", "--csv", "--data", dir.path()});
  EXPECT_EQ(stats.status, 0) << stats.err;
  const std::string jonesLine = draw       ? "JONES   ROY     (),0,0,1,"
                                : smithWon ? "JONES   ROY     (),0,1,0,"
                                           : "JONES   ROY     (),1,0,0,";
  EXPECT_NE(stats.out.find(jonesLine), std::string::npos) << record.out << "\n" << stats.out;

  // The same bout without posting leaves both records as they are.
  auto again = RunCli({"fight", "--division", "2", "--rounds", "3", "--seed", "5", "--no-post",
                       "--data", dir.path(), "SMITH", "JONES"});
  EXPECT_EQ(again.status, 0) << again.err;
  // The same narration; the seed (and, posted, the bout's number in the log) on stderr.
  EXPECT_EQ(fight.err, "BOUT number=1 seed=5\n");
  EXPECT_EQ(again.out, fight.out);
  EXPECT_EQ(again.err, "BOUT seed=5\n");
  EXPECT_EQ(RunCli({"record", "--division", "2", "SMITH", "--csv", "--data", dir.path()}).out,
            record.out);
}

TEST_F(CliDataTest, FightAsJsonGivesTheResultTheSeedAndTheNarration) {
  data::testing::ScratchDir dir;
  data::League built4(dir.path());
  ASSERT_TRUE(data::WriteDivisionFiles(
      built4, 2, {MakeBoxer("SMITH", "JOHN", "", "SMITH"), MakeBoxer("JONES", "ROY", "", "JONES")},
      {data::CareerLine{}, data::CareerLine{}}));
  auto text = RunCli({"fight", "--division", "2", "--rounds", "3", "--seed", "5", "--no-post",
                      "--data", dir.path(), "SMITH", "JONES"});
  auto run = RunCli({"fight", "--division", "2", "--rounds", "3", "--seed", "5", "--json", "--data",
                     dir.path(), "SMITH", "JONES"});
  ASSERT_EQ(run.status, 0) << run.err;
  const nlohmann::json bout = nlohmann::json::parse(run.out);
  EXPECT_EQ(bout["division"], "Light Heavy");
  EXPECT_EQ(bout["seed"], 5);
  EXPECT_EQ(bout["rounds"], 3);
  EXPECT_EQ(bout["number"], 1);  // posted: the bout log's first
  // The narration is the text mode's, line for line.
  std::string lines;
  for (const auto& line : bout["narration"]) lines += line.get<std::string>() + "\n";
  EXPECT_EQ(lines, text.out);
  const std::string outcome = bout["outcome"];
  EXPECT_EQ(bout["winner"], outcome == "draw"  ? nlohmann::json()
                            : outcome == "win" ? bout["first"]
                                               : bout["second"])
      << bout.dump();
  EXPECT_GE(bout["round"].get<int>(), 1);
  EXPECT_LE(bout["round"].get<int>(), 3);
  auto stats = RunCli({"stats", "2", "--json", "--data", dir.path()});
  std::uint64_t results = 0;
  const nlohmann::json figures = nlohmann::json::parse(stats.out);
  for (const auto& b : figures["boxers"]) {
    results += b["wins"].get<std::uint64_t>() + b["losses"].get<std::uint64_t>() +
               b["draws"].get<std::uint64_t>();
  }
  EXPECT_EQ(results, 2u);  // posted once, to both corners
  auto unposted = RunCli({"fight", "--division", "2", "--rounds", "3", "--seed", "5", "--json",
                          "--no-post", "--data", dir.path(), "SMITH", "JONES"});
  EXPECT_TRUE(nlohmann::json::parse(unposted.out)["number"].is_null()) << unposted.out;
}

TEST_F(CliDataTest, AMissingDivisionOfALeagueIsReportedByName) {
  // The league holds Jr. Welterweight only: Heavyweight's boxer file is missing.
  auto missing = RunCli(With({"fight", "--division", "0", "--rounds", "10", "A", "B"}));
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.out, "");
  EXPECT_EQ(missing.err,
            "Btrieve Error   (Operation = 0 Status code = 12)\n"
            "ringwald-cli fight: " +
                Dir() + "/HEAVY/HEAVY.DAT: file not found" + kMissingRemedy);
  EXPECT_EQ(RunCli({"fight", "--division", "99", "--rounds", "10", "A", "B"}).status, 2);
}

TEST(CliSeason, JsonSaysTheSeasonAndTheFiguresAfterIt) {
  ::setenv("TZ", "UTC", 1);
  data::testing::ScratchDir dir;
  data::League built5(dir.path());
  ASSERT_TRUE(data::WriteDivisionFiles(
      built5, kDivision,
      {MakeBoxer("SMITH", "JOHN", "USA", "SMITH"), MakeBoxer("JONES", "ROY", "JR.", "JONES"),
       MakeBoxer("BROWN", "AL", "UK", "BROWN")},
      {data::CareerLine{}, data::CareerLine{}, data::CareerLine{}}));
  auto run = RunCli({"season", "--division", "6", "--rounds", "3", "--seed", "9", "--start",
                     "2027-01-30", "--json", "--data", dir.path()});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto doc = nlohmann::json::parse(run.out);
  EXPECT_EQ(doc["division"], "Jr. Welterweight");
  EXPECT_EQ(doc["rounds"], 3);
  EXPECT_EQ(doc["bouts"], 3);
  EXPECT_EQ(doc["start"], "2027-01-30");
  EXPECT_EQ(doc["end"], "2027-02-01");  // a day apart, over the month's end
  EXPECT_EQ(doc["first_seed"], 9);
  ASSERT_EQ(doc["boxers"].size(), 3u);
  int results = 0;
  for (const auto& boxer : doc["boxers"]) {
    results += boxer["wins"].get<int>() + boxer["losses"].get<int>() + boxer["draws"].get<int>();
  }
  EXPECT_EQ(results, 6) << "each of the three bouts counts for both boxers";
  EXPECT_GE(doc["boxers"][0]["wins"], doc["boxers"][2]["wins"]) << "most wins first";
}

// A posting that fails would fail again for each bout after it: the season stops at the first
// and says what it posted, in its words and its JSON.
TEST(CliSeason, StopsAtTheFirstFailedPostingAndSaysWhatWasPosted) {
  ::setenv("TZ", "UTC", 1);
  data::testing::ScratchDir dir;
  data::League league(dir.path());
  ASSERT_TRUE(data::WriteDivisionFiles(
      league, kDivision,
      {MakeBoxer("SMITH", "JOHN", "USA", "SMITH"), MakeBoxer("JONES", "ROY", "JR.", "JONES"),
       MakeBoxer("BROWN", "AL", "UK", "BROWN"), MakeBoxer("GREEN", "ED", "UK", "GREEN")},
      std::vector<data::CareerLine>(4)));
  // SMITH's history cannot be written: his first bout fails to post.
  std::filesystem::create_directory(*league.historyFilePath("SMITH"));
  auto run = RunCli({"season", "--division", "6", "--rounds", "3", "--seed", "9", "--start",
                     "2027-01-30", "--json", "--data", dir.path()});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("SMITH.REC"), std::string::npos) << run.err;
  const std::string said = "season: the posting of bout ";
  const std::size_t at = run.err.find(said);
  ASSERT_NE(at, std::string::npos) << run.err;
  const int failed = std::atoi(run.err.c_str() + at + said.size());
  ASSERT_GE(failed, 1) << run.err;
  const int posted = failed - 1;
  EXPECT_NE(run.err.find(" of 6 failed, so the season stopped there; the " +
                         std::to_string(posted) + " bouts before it are posted whole\n"),
            std::string::npos)
      << run.err;
  const auto doc = nlohmann::json::parse(run.out);
  EXPECT_EQ(doc["bouts"], posted);
  int results = 0;
  for (const auto& boxer : doc["boxers"]) {
    results += boxer["wins"].get<int>() + boxer["losses"].get<int>() + boxer["draws"].get<int>();
  }
  EXPECT_EQ(results, 2 * posted) << "the bouts posted, each for both boxers";
  std::filesystem::remove(*league.historyFilePath("SMITH"));
  auto bouts = RunCli({"bouts", "--data", dir.path()});
  EXPECT_EQ(std::count(bouts.out.begin(), bouts.out.end(), '\n'), posted) << bouts.out;
}

TEST(CliSeason, ATitleBoutEndsTheSeasonAndTheNextSeasonsHasTheChampionInIt) {
  ::setenv("TZ", "UTC", 1);
  data::testing::ScratchDir dir;
  data::League built(dir.path());
  ASSERT_TRUE(data::WriteDivisionFiles(
      built, kDivision,
      {MakeBoxer("SMITH", "JOHN", "USA", "SMITH"), MakeBoxer("JONES", "ROY", "JR.", "JONES"),
       MakeBoxer("BROWN", "AL", "UK", "BROWN")},
      {}));
  auto season = [&](const char* start, const char* titleRounds) {
    return RunCli({"season", "--division", "6", "--rounds", "3", "--seed", "9", "--start", start,
                   "--title-bout", titleRounds, "--json", "--data", dir.path()});
  };
  auto run = season("2027-01-30", "12");
  ASSERT_EQ(run.status, 0) << run.err;
  auto doc = nlohmann::json::parse(run.out);
  EXPECT_EQ(doc["bouts"], 3) << "the title bout is not one of the season's";
  const auto title = doc["title_bout"];
  ASSERT_EQ(title["fought"], true) << title;
  EXPECT_EQ(title["rounds"], 12);
  if (title["method"] == "decision") {
    EXPECT_EQ(title["round"], 12);
  }
  EXPECT_EQ(title["number"], 4);
  EXPECT_EQ(title["date"], "2027-02-02");  // the day after the season's last bout
  ASSERT_TRUE(title["title"] == "won_vacant" || title["title"] == "drawn_vacant") << title;
  EXPECT_EQ(title["champion"].is_null(), title["outcome"] == "draw");
  if (title["outcome"] == "win") {
    EXPECT_EQ(title["champion"], title["first"]);
  }
  if (title["outcome"] == "loss") {
    EXPECT_EQ(title["champion"], title["second"]);
  }
  auto titles = nlohmann::json::parse(
      RunCli({"titles", "--division", "6", "--json", "--data", dir.path()}).out)["titles"][0];
  EXPECT_EQ(titles["champion"], title["champion"]);
  if (title["champion"].is_null()) GTEST_SKIP() << "the vacant title was drawn";

  // The next season's title bout is the champion's, in the first corner.
  run = season("2027-03-01", "15");
  ASSERT_EQ(run.status, 0) << run.err;
  doc = nlohmann::json::parse(run.out);
  ASSERT_EQ(doc["title_bout"]["fought"], true) << doc["title_bout"];
  EXPECT_EQ(doc["title_bout"]["first"], title["champion"]);
  EXPECT_TRUE(doc["title_bout"]["title"] == "defended" ||
              doc["title_bout"]["title"] == "changed_hands");
  EXPECT_EQ(doc["title_bout"]["number"], 8);

  // A title bout of another length is refused before a bout is fought.
  run = season("2027-04-01", "10");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err,
            "ringwald-cli season: --title-bout must be 12 or 15 (a title bout's rounds), not "
            "'10'\n");
  EXPECT_EQ(
      nlohmann::json::parse(RunCli({"bouts", "--json", "--data", dir.path()}).out)["bouts"].size(),
      8u);
}

}  // namespace
}  // namespace ringwald::cli

namespace ringwald::cli {
namespace {

// What each command writes to stdout goes somewhere or the command says it did not: a full disk
// is an error naming the command, a reader that went away ends the program as SIGPIPE does.
TEST_F(CliDataTest, OutputThatCannotBeWrittenIsAFailureAndAClosedPipeIsQuiet) {
  const std::vector<std::vector<std::string>> commands = {
      {"boxers", "6"},
      {"boxers", "6", "--json"},
      {"stats", "6", "--csv"},
      {"record", "6", "SMITH"},
      {"rankings", "6", "--json"},
      {"bouts"},
      {"bouts", "--json"},
      {"fight", "--division", "6", "--rounds", "3", "--seed", "2", "--no-post", "SMITH", "JONES"},
      {"odds", "--division", "6", "--rounds", "3", "--threads", "2", "SMITH", "JONES"},
      {"help", "fight"},
      {"--version"},
      {"calibrate", "--division", "6", "--rounds", "3", "--seeds", "16", "--threads", "2"},
  };
  for (const auto& command : commands) {
    auto args = command[0] == "help" || command[0] == "--version" ? command : With(command);
    auto full = RunCli(args, {"/dev/full"});
    EXPECT_EQ(full.status, 1) << command[0] << ": " << full.err;
    const std::string name =
        command[0] == "--version" ? "ringwald-cli" : "ringwald-cli " + command[0];
    EXPECT_NE(full.err.find(name + ": cannot write the output: No space left on device\n"),
              std::string::npos)
        << command[0] << ": " << full.err;
    auto closed = RunCli(args, {"", true});
    EXPECT_EQ(closed.status, -SIGPIPE) << command[0] << ": " << closed.err;
    EXPECT_EQ(closed.err.find("ringwald-cli"), std::string::npos) << command[0] << closed.err;
  }
}

// Piped, a listing is tab-separated cells with nothing around them; what it is about goes to
// stderr.
TEST_F(CliDataTest, APipedListingIsCleanTabSeparatedValues) {
  const std::vector<std::vector<std::string>> listings = {
      {"boxers", "6"},
      {"stats", "6"},
      {"record", "6", "SMITH"},
      {"rankings", "6"},
      {"bouts"},
      {"odds", "--division", "6", "--rounds", "3", "--threads", "2", "SMITH", "JONES"},
      {"boxer", "chances", "SMITH", "--division", "6", "--rounds", "3", "--threads", "2"}};
  for (const auto& listing : listings) {
    auto run = RunCli(With(listing));
    ASSERT_EQ(run.status, 0) << listing[0] << ": " << run.err;
    std::istringstream lines(run.out);
    std::size_t columns = 0;
    for (std::string line; std::getline(lines, line);) {
      ASSERT_FALSE(line.empty()) << listing[0] << ":\n" << run.out;
      std::size_t cells = 1;
      std::size_t start = 0;
      for (std::size_t end = 0; end != std::string::npos; start = end + 1, ++cells) {
        end = line.find('\t', start);
        const std::string cell = line.substr(start, end == std::string::npos ? end : end - start);
        EXPECT_TRUE(cell.empty() || (cell.front() != ' ' && cell.back() != ' '))
            << listing[0] << ": '" << cell << "' in\n"
            << line;
        if (end == std::string::npos) break;
      }
      if (columns == 0) columns = cells;
      if (listing[0] != "bouts") {
        EXPECT_EQ(cells, columns) << listing[0] << ": " << line;
      }
    }
  }
  auto rankings = RunCli(With({"rankings", "6"}));
  EXPECT_EQ(rankings.out.rfind("Rank\tName\t", 0), 0u) << rankings.out;
  EXPECT_NE(rankings.err.find("Jr. Welterweight: 2 bouts rated"), std::string::npos);
  auto odds = RunCli(With({"odds", "--division", "6", "--rounds", "3", "SMITH", "JONES"}));
  EXPECT_EQ(odds.out.rfind("Result\tBouts\t%\nFirst boxer wins by KO\t", 0), 0u) << odds.out;
  EXPECT_NE(odds.out.find("\nStopped in round 3\t"), std::string::npos) << odds.out;
  EXPECT_EQ(odds.err.rfind("Jr. Welterweight, 3 rounds, all 65536 seeds\n", 0), 0u) << odds.err;
}

// --data before the command, the division as the first word or as --division: one grammar.
TEST_F(CliDataTest, TheLeagueAndTheDivisionAreGivenAlikeEverywhere) {
  const std::string expected = RunCli(With({"record", "--division", "6", "SMITH"})).out;
  ASSERT_NE(expected.find("JONES"), std::string::npos);
  EXPECT_EQ(RunCli(With({"record", "6", "SMITH"})).out, expected);
  EXPECT_EQ(RunCli({"--data", Dir(), "record", "SMITH", "--division", "jrwelter"}).out, expected);
  const std::pair<std::vector<std::string>, std::string> refused[] = {
      {{"record", "SMITH"}, "ringwald-cli record: give the division and the boxer"},
      {{"stats"}, "ringwald-cli stats: give the division: stats DIVISION, or --division"},
      {{"boxers", "6", "--division", "7"},
       "ringwald-cli boxers: give the division once, as DIVISION or as --division, not '6' and "
       "'7'"},
  };
  for (const auto& [args, said] : refused) {
    auto run = RunCli(With(args));
    EXPECT_EQ(run.status, 2) << args[0];
    EXPECT_EQ(run.err.rfind(said, 0), 0u) << run.err;
  }
}

}  // namespace
}  // namespace ringwald::cli
