// SPDX-License-Identifier: GPL-3.0-or-later
// The roster's commands as a user runs them: build a small roster, ask for the odds of a pair,
// fight a season, and see the refusals in the program's own words.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cli_run.h"
#include "tests/roster/roster_test_support.h"

namespace ringwald::roster {
namespace {

using testing::ScratchDir;

// Unlike the struct of the same name in cli_run.h, this one has a single text for both streams.
struct CliRun {
  int status = -1;
  std::string out;  // stdout and stderr together
};

// Runs ringwald-cli with the arguments (each already a single shell word).
CliRun Cli(const std::string& arguments) {
  CliRun run;
  // The shell splits this line, so callers must quote paths themselves; the redirection sends
  // errors into the same pipe.
  std::string command = std::string(RINGWALD_CLI) + " " + arguments + " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  std::array<char, 4096> buffer;
  std::size_t n = 0;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
    run.out.append(buffer.data(), n);
  // Closing the pipe waits for the command and returns its wait status. An end other than a normal
  // exit is reported as -1.
  int status = ::pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// Every test gets its own league of five middleweights who have not fought yet.
class RosterCli : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir.write("src/middle.toml", testing::kSmallSource);
    CliRun built = Cli("roster build '" + m_dir.path() + "/src' '" + data() + "'");
    ASSERT_EQ(built.status, 0) << built.out;
    EXPECT_NE(built.out.find("wrote 1 divisions, 5 boxers"), std::string::npos) << built.out;
  }
  std::string data() const { return m_dir.path() + "/data"; }

  ScratchDir m_dir;
};

TEST_F(RosterCli, OddsCountEverySeed) {
  CliRun odds =
      Cli("odds --data '" + data() + "' --division middleweight --rounds 12 --json ANV DELLA");
  ASSERT_EQ(odds.status, 0) << odds.out;
  nlohmann::json j = nlohmann::json::parse(odds.out);
  EXPECT_EQ(j["seeds"], 65536);
  EXPECT_EQ(j["first"]["name"], "ANVILLE   ROSCO     (OHIO)");
  std::uint64_t total = j["first_wins"]["total"].get<std::uint64_t>() +
                        j["first_losses"]["total"].get<std::uint64_t>() +
                        j["draws"].get<std::uint64_t>();
  EXPECT_EQ(total, 65536u);
  std::uint64_t stopped = 0;
  for (const auto& n : j["stoppages_by_round"]) stopped += n.get<std::uint64_t>();
  std::uint64_t inside = 0;
  for (const char* key : {"ko", "referee_tko", "physician_tko"}) {
    inside +=
        j["first_wins"][key].get<std::uint64_t>() + j["first_losses"][key].get<std::uint64_t>();
  }
  EXPECT_EQ(stopped, inside);
  EXPECT_EQ(j["stoppages_by_round"].size(), 12u);
  // Only the figures, the same on every run, unless the timings are asked for.
  EXPECT_FALSE(j.contains("milliseconds")) << odds.out;
  CliRun timed = Cli("odds --data '" + data() +
                     "' --division middleweight --rounds 12 --json --timings ANV DELLA");
  ASSERT_EQ(timed.status, 0) << timed.out;
  EXPECT_TRUE(nlohmann::json::parse(timed.out).contains("milliseconds")) << timed.out;

  CliRun text = Cli("odds --data '" + data() + "' --division 3 --rounds 10 ANVILLE DELLAPORTE");
  ASSERT_EQ(text.status, 0) << text.out;
  EXPECT_NE(text.out.find("Middleweight, 10 rounds, all 65536 seeds"), std::string::npos);
  EXPECT_NE(text.out.find("Physician TKO"), std::string::npos);
}

TEST_F(RosterCli, SeasonPostsAndPrintsTheStatistics) {
  CliRun season = Cli("season --data '" + data() +
                      "' --division middleweight --rounds 10 --seed 9 --start 2026-05-01");
  ASSERT_EQ(season.status, 0) << season.out;
  EXPECT_NE(season.out.find("Middleweight: 10 bouts of 10 rounds, 2026-05-01 to 2026-05-05"),
            std::string::npos)
      << season.out;
  EXPECT_NE(season.out.find("\nName\tWin\tLoss\tDraw\tWL Pct.\tKO's\tKO Pct.\n"),
            std::string::npos);
  CliRun record = Cli("record --data '" + data() + "' --division middleweight ANVILLE");
  ASSERT_EQ(record.status, 0) << record.out;
}

TEST_F(RosterCli, RankingsAfterASeason) {
  CliRun before = Cli("rankings --data '" + data() + "' middleweight --json");
  ASSERT_EQ(before.status, 0) << before.out;
  const nlohmann::json unranked = nlohmann::json::parse(before.out);
  for (const auto& boxer : unranked["boxers"]) {
    EXPECT_TRUE(boxer["rank"].is_null()) << boxer;  // nobody has fought yet
  }
  ASSERT_EQ(Cli("season --data '" + data() +
                "' --division middleweight --rounds 10 --seed 9 --start 2026-05-01")
                .status,
            0);
  CliRun ranked = Cli("rankings --data '" + data() + "' 3 --json");
  ASSERT_EQ(ranked.status, 0) << ranked.out;
  nlohmann::json out = nlohmann::json::parse(ranked.out);
  EXPECT_EQ(out["division"], "Middleweight");
  EXPECT_EQ(out["bouts"], 10);
  ASSERT_EQ(out["boxers"].size(), 5u);
  double previous = 1e9;
  double sum = 0;
  int rank = 0;
  for (const auto& boxer : out["boxers"]) {
    EXPECT_EQ(boxer["rank"], ++rank);
    const double rating = boxer["rating"];
    EXPECT_LE(rating, previous);
    previous = rating;
    sum += rating;
    EXPECT_EQ(boxer["wins"].get<int>() + boxer["losses"].get<int>() + boxer["draws"].get<int>(), 4);
    EXPECT_EQ(boxer["last5"].size(), 4u);
    EXPECT_LE(boxer["kos"].get<int>(), boxer["wins"].get<int>());
    EXPECT_TRUE(boxer["boxer"]["name"].is_string());
    EXPECT_TRUE(boxer["streak"].is_string());
  }
  EXPECT_NEAR(sum, 5 * 1500.0, 0.3);  // every bout moves two ratings by the same amount
  CliRun csv = Cli("rankings --data '" + data() + "' 3 --csv");
  ASSERT_EQ(csv.status, 0) << csv.out;
  EXPECT_EQ(csv.out.rfind("rank,name,rating,wins,losses,draws,kos,last5,streak\r\n1,", 0), 0u)
      << csv.out;
  EXPECT_EQ(Cli("rankings --data '" + data() + "' welter").status, 1);  // no such files
  EXPECT_EQ(Cli("rankings --data '" + data() + "' 13").status, 2);
}

TEST_F(RosterCli, RefusalsInTheProgramsOwnWords) {
  CliRun ambiguous = Cli("odds --data '" + data() + "' --division 3 --rounds 12 ZZZ ANVILLE");
  EXPECT_EQ(ambiguous.status, 2);
  EXPECT_NE(ambiguous.out.find("no boxer of Middleweight is named 'ZZZ'"), std::string::npos);
  CliRun length = Cli("odds --data '" + data() + "' --division 3 --rounds 11 ANVILLE DELLA");
  EXPECT_EQ(length.status, 2);
  CliRun missing = Cli("season --data '" + data() + "' --division heavy --rounds 12");
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.out.find("Btrieve Error   (Operation = 0 Status code = 12)"), std::string::npos)
      << missing.out;
  CliRun date = Cli("season --data '" + data() + "' --division 3 --rounds 12 --start 2026-02-30");
  EXPECT_EQ(date.status, 2);
  for (const char* far : {"2106-01-20", "1969-12-31"}) {
    CliRun range = Cli("season --data '" + data() + "' --division 3 --rounds 12 --start " + far);
    EXPECT_EQ(range.status, 2) << far;
    EXPECT_NE(range.out.find(std::string("--start '") + far +
                             "' is out of range; give a date from 1970-01-01 to 2099-12-31"),
              std::string::npos)
        << range.out;
  }

  m_dir.write("bad/fly.toml",
              "division = 12\n[[boxer]]\nlast = \"X\"\nfirst = \"Y\"\nstem = \"X\"\nreach = 3\n");
  CliRun bad = Cli("roster build '" + m_dir.path() + "/bad' '" + m_dir.path() + "/out'");
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.out.find("fly.toml: boxer 1 (X, Y): field 'reach': unknown field"),
            std::string::npos)
      << bad.out;
}

// A middleweight division of `boxers` plain boxers, built into its own league; its folder.
std::string BigDivision(const ScratchDir& dir, int boxers) {
  std::string source = "division = \"Middleweight\"\n";
  for (int i = 0; i < boxers; ++i) {
    std::string last = "K";
    // Writes i in base 26 with the lowest digit first: 0 gives KAAAA, and 27 gives KBBAA. Four
    // letters keep names distinct for up to 26^4 = 456,976 boxers.
    for (int n = i, k = 0; k < 4; ++k, n /= 26) last += static_cast<char>('A' + n % 26);
    // Adding 1000000 keeps the stems distinct and equally long for these sizes; powers run from 1
    // to 10 and repeat.
    source += "\n[[boxer]]\nlast = \"" + last + "\"\nfirst = \"JOE\"\nstem = \"S" +
              std::to_string(1000000 + i) + "\"\npower = " + std::to_string(1 + i % 10) + "\n";
  }
  dir.write("big/middle.toml", source);
  std::string league = dir.path() + "/bigleague";
  CliRun built = Cli("roster build '" + dir.path() + "/big' '" + league + "'");
  // EXPECT is used because the fatal ASSERT macros need a function that returns void.
  EXPECT_EQ(built.status, 0) << built.out;
  return league;
}

// Every win, loss and draw of the division's career figures, summed over its boxers.
std::uint64_t PostedResults(const std::string& league) {
  // Each bout counts twice in the sum, once for each boxer, so callers compare it with twice the
  // number of bouts.
  CliRun stats = Cli("stats --data '" + league + "' middleweight --json");
  EXPECT_EQ(stats.status, 0) << stats.out;
  std::uint64_t results = 0;
  // The parsed document needs a name: looping over a member of a temporary could leave the loop
  // reading freed data.
  const nlohmann::json parsed = nlohmann::json::parse(stats.out);
  for (const auto& b : parsed["boxers"]) {
    results += b["wins"].get<std::uint64_t>() + b["losses"].get<std::uint64_t>() +
               b["draws"].get<std::uint64_t>();
  }
  return results;
}

TEST_F(RosterCli, ALargeSeasonAsksForYesAndPostsNothingWithout) {
  std::string league = BigDivision(m_dir, 150);
  CliRun season = Cli("season --data '" + league + "' --division middleweight --rounds 3");
  EXPECT_EQ(season.status, 2) << season.out;
  // 150 boxers meeting once each make 150 x 149 / 2 = 11,175 bouts, just past the limit.
  EXPECT_NE(season.out.find("150 boxers fight 11,175 bouts, more than 10,000; give --yes"),
            std::string::npos)
      << season.out;
  EXPECT_EQ(PostedResults(league), 0u);
}

// Whether the process has a handler of its own for `signal`.
bool Catches(pid_t pid, int signal) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("SigCgt:", 0) == 0) {
      return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1;
    }
  }
  return false;
}

TEST_F(RosterCli, CtrlCOrSigtermStopsASeasonBetweenBoutsWithEveryPostedBoutWhole) {
  std::string league = BigDivision(m_dir, 150);
  std::string errors = m_dir.path() + "/season.err";
  // The status a shell gives a program the signal ended: 128 + the signal.
  for (auto [signal, exitStatus] : {std::pair{SIGINT, 130}, std::pair{SIGTERM, 143}}) {
    const std::uint64_t before = PostedResults(league);
    pid_t pid = ::fork();
    if (pid == 0) {
      int err = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      int null = ::open("/dev/null", O_WRONLY);
      ::dup2(err, STDERR_FILENO);
      ::dup2(null, STDOUT_FILENO);
      ::execl(RINGWALD_CLI, RINGWALD_CLI, "season", "--data", league.c_str(), "--division",
              "middleweight", "--rounds", "3", "--seed", "1", "--yes", nullptr);
      ::_exit(127);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    // A slow machine may not have reached the season's handler yet: the signal is sent once the
    // season catches it (its SigCgt mask in /proc), as a user's Ctrl+C comes mid-season.
    for (int tries = 0; tries < 6000 && !Catches(pid, signal); ++tries) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid, signal);
    int status = 0;
    ::waitpid(pid, &status, 0);
    std::stringstream said;
    said << std::ifstream(errors).rdbuf();
    ASSERT_TRUE(WIFEXITED(status)) << said.str();
    EXPECT_EQ(WEXITSTATUS(status), exitStatus) << said.str();
    // "season: stopped after N of 11,175 bouts; ...": both corners of each of the N bouts posted.
    const std::string stopped = "ringwald-cli season: stopped after ";
    std::size_t at = said.str().find(stopped);
    ASSERT_NE(at, std::string::npos) << said.str();
    std::string count = said.str().substr(at + stopped.size());
    count = count.substr(0, count.find(' '));
    std::erase(count, ',');
    EXPECT_NE(said.str().find(" of 11,175 bouts; every bout fought is posted whole"),
              std::string::npos);
    EXPECT_EQ(PostedResults(league), before + 2 * std::stoull(count)) << said.str();
  }
  CliRun record = Cli("record --data '" + league + "' --division middleweight KAAAA --json");
  EXPECT_EQ(record.status, 0) << record.out;
}

TEST_F(RosterCli, CalibrateASample) {
  CliRun calibrate = Cli("calibrate --data '" + data() + "' --division 3 --rounds 10 --seeds 256");
  ASSERT_EQ(calibrate.status, 0) << calibrate.out;
  EXPECT_NE(calibrate.out.find("Middleweight, 10 rounds: 5 boxers, 20 ordered pairs x 256 seeds"),
            std::string::npos)
      << calibrate.out;
  EXPECT_NE(calibrate.out.find("mirror bout: first corner wins"), std::string::npos);
  EXPECT_EQ(calibrate.out.find("calibrate: ["), std::string::npos) << "a bar in a pipe";
  // On a terminal a bar counts every bout, mirror bouts too (5 x 5 pairs x 256 seeds), and is
  // taken off its line for the report.
  const cli::testing::CliRun shown = cli::testing::RunCliOnTerminal(
      {"calibrate", "--data", data(), "--division", "3", "--rounds", "10", "--seeds", "256"});
  ASSERT_EQ(shown.status, 0) << shown.out;
  EXPECT_NE(shown.out.find("\rcalibrate: [##############################] 100% 6,400 of 6,400 "
                           "bouts\033[K\r\033[K"),
            std::string::npos)
      << shown.out;
  EXPECT_NE(shown.out.find("Middleweight, 10 rounds: 5 boxers"), std::string::npos);
}

}  // namespace
}  // namespace ringwald::roster
