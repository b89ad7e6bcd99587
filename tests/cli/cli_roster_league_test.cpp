// SPDX-License-Identifier: GPL-3.0-or-later
// Nothing but the user changes a league: roster build refuses one without --reset, roster update
// merges changed sources and keeps every career and history, a killed build leaves the old
// league or the new one whole, and backup and restore move a whole league, consistent while
// bouts are posted, with a damaged archive changing nothing.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "cli_run.h"
#include "data/boxer_file.h"
#include "data/boxer_name.h"
#include "data/btrieve.h"
#include "data/data_path.h"
#include "data/history_file.h"
#include "data/ratings_file.h"
#include "tests/data/data_fixture.h"
#include "tests/roster/roster_test_support.h"

namespace ringwald::cli {
namespace {

namespace fs = std::filesystem;
using testing::CliRun;
using testing::RunCli;

// The size is asked first, so the whole file arrives in a single read; binary mode keeps the bytes
// exactly as stored.
std::string Contents(const fs::path& path) {
  std::error_code ec;
  std::string bytes(fs::file_size(path, ec), '\0');
  std::ifstream(path, std::ios::binary)
      .read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

// Every file under a folder with its bytes, to see that nothing changed.
std::map<std::string, std::string> Snapshot(const std::string& folder) {
  // Keys are paths relative to the folder, so snapshots of two different folders can be compared
  // too, as the reset test does with a league and its backup. Folders without files leave no
  // entry.
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    std::string name = entry.path().filename().string();
    // SQLite gives its shared-memory and write-ahead log files the endings -shm and -wal. They and
    // LEAGUE.LCK may come and go when a command merely opens the league, so a comparison leaves
    // them out.
    if (!entry.is_regular_file() || name.ends_with("-shm") || name.ends_with("-wal") ||
        name == "LEAGUE.LCK") {
      continue;
    }
    files[fs::relative(entry.path(), folder).string()] = Contents(entry.path());
  }
  return files;
}

// A boxer's career and the number of his history records.
struct Career {
  std::uint32_t wins = 0, losses = 0, draws = 0;
  std::size_t historyLines = 0;
};

// Every boxer of a division of `league` with his career and history, by shown name.
std::map<std::string, Career> Careers(const std::string& league, int division) {
  std::map<std::string, Career> careers;
  data::League built(league);
  std::map<std::string, std::string> stems;
  std::vector<records::BoxerKey> keys;
  static_cast<void>(data::ListBoxerKeys(built, division, keys));
  for (const auto& key : keys) {
    records::BoxerRecord record;
    if (data::ReadBoxer(built, division, key, record)) {
      stems[data::FormatBoxerName(key)] = data::HistoryStemOf(record);
    }
  }
  static_cast<void>(data::ListRatings(built, division, 0, [&](const data::RatingsRecord& record) {
    data::CareerLine line = data::ParseCareerLine(record);
    Career& c = careers[data::FormatBoxerName(data::RatingsKey(record))];
    c.wins = line.wins;
    c.losses = line.losses;
    c.draws = line.draws;
    return true;
  }));
  for (auto& [name, career] : careers) {
    static_cast<void>(data::ListHistory(built, stems[name], [&career](const data::HistoryRecord&) {
      ++career.historyLines;
      return true;
    }));
  }
  return careers;
}

// Each test starts from a fresh five-boxer middleweight league with one bout posted, ANVILLE
// against BRIGHTWATER. Without that bout, every career would be zero and a test that careers
// survive would prove nothing.
class RosterLeague : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir.write("src/middle.toml", roster::testing::kSmallSource);
    CliRun built = RunCli({"roster", "build", src(), league()});
    // A fatal failure in SetUp keeps the test body from running on a league that was never built.
    ASSERT_EQ(built.status, 0) << built.err;
    CliRun fight = RunCli({"fight", "--division", "middle", "--rounds", "3", "--seed", "1",
                           "--data", league(), "ANVILLE", "BRIGHTWATER"});
    ASSERT_EQ(fight.status, 0) << fight.err;
  }
  std::string src() const { return m_dir.path() + "/src"; }
  std::string league() const { return m_dir.path() + "/league"; }

  // Sources and league lie side by side in this folder, so backups and working folders named after
  // the league appear here too, where the tests look for them.
  roster::testing::ScratchDir m_dir;
};

// Checks both halves of the rule: a refusal must leave each file as it was, and a reset must move
// the same bytes to the backup before starting careers afresh.
TEST_F(RosterLeague, BuildRefusesALeagueUnlessResetWhichKeepsItInADatedBackup) {
  const auto before = Snapshot(league());
  CliRun refused = RunCli({"roster", "build", src(), league()});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find(league() + " holds a league"), std::string::npos) << refused.err;
  EXPECT_NE(refused.err.find("--reset"), std::string::npos) << refused.err;
  EXPECT_EQ(Snapshot(league()), before);

  CliRun reset = RunCli({"roster", "build", "--reset", src(), league()});
  ASSERT_EQ(reset.status, 0) << reset.err;
  const std::string marker = "the folder's former contents are in ";
  std::size_t at = reset.out.find(marker);
  ASSERT_NE(at, std::string::npos) << reset.out;
  // The path runs from the marker to the end of the output, so it must be the last thing printed;
  // the next line cuts the trailing newline, turning "league.backup-x\n" into "league.backup-x".
  std::string backup = reset.out.substr(at + marker.size());
  backup.erase(backup.find_last_not_of("\n") + 1);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(backup.rfind(league() + ".backup-", 0), 0u) << backup;
  EXPECT_EQ(Snapshot(backup), before);
  // Division 3 is the middleweights. The bout posted in SetUp must be gone from both the ratings
  // and the histories.
  for (const auto& [name, career] : Careers(league(), 3)) {
    EXPECT_EQ(career.wins + career.losses + career.draws, 0u) << name;
    EXPECT_EQ(career.historyLines, 0u) << name;
  }
  // A finished build must not leave its working folder beside the league.
  for (const auto& entry : fs::directory_iterator(m_dir.path())) {
    EXPECT_EQ(entry.path().filename().string().find(".building-"), std::string::npos);
  }
}

// Edits the sources in every way an update distinguishes, then compares a dry run, a real update
// and a repeated update against the careers recorded beforehand.
TEST_F(RosterLeague, UpdateAddsBoxersRewritesProfilesKeepsCareersAndReportsTheMissing) {
  std::string source = roster::testing::kSmallSource;
  // ANVILLE hits harder now, EASTMARK has left the sources, FRESHMAN is new; a new division too.
  source.replace(source.find("power = 9"), 9, "power = 8");
  // Erasing without a length removes everything to the end of the text, so this relies on EASTMARK
  // being the last boxer of the source. FRESHMAN then takes that place.
  source.erase(source.find("[[boxer]]\nlast = \"EASTMARK\""));
  source += "[[boxer]]\nlast = \"FRESHMAN\"\nfirst = \"GUS\"\nstem = \"TFRESH\"\n";
  m_dir.write("src/middle.toml", source);
  m_dir.write("src/heavy.toml",
              "division = \"Heavyweight\"\n[[boxer]]\nlast = \"GIANT\"\nfirst = \"HAL\"\n"
              "stem = \"TGIANT\"\n");
  // Both are recorded after the sources change but before any update, so a later difference can
  // only come from the commands under test.
  const auto careersBefore = Careers(league(), 3);
  const auto filesBefore = Snapshot(league());

  CliRun dry = RunCli({"roster", "update", src(), "--dry-run", "--data", league()});
  ASSERT_EQ(dry.status, 0) << dry.err;
  EXPECT_NE(dry.out.find("would be added: Middleweight FRESHMAN   GUS     (), 0-0-0"),
            std::string::npos)
      << dry.out;
  // A dry run reports the additions but must not write them.
  EXPECT_EQ(Snapshot(league()), filesBefore);

  CliRun update = RunCli({"roster", "update", src(), "--data", league()});
  ASSERT_EQ(update.status, 0) << update.err;
  EXPECT_NE(update.out.find("added: Middleweight FRESHMAN   GUS     (), 0-0-0"), std::string::npos)
      << update.out;
  EXPECT_NE(update.out.find("added: Heavyweight GIANT   HAL     (), 0-0-0"), std::string::npos);
  EXPECT_NE(update.out.find("changed: Middleweight ANVILLE   ROSCO     (OHIO): profile "
                            "rewritten, career "),
            std::string::npos)
      << update.out;
  EXPECT_NE(update.out.find("kept: Middleweight EASTMARK"), std::string::npos) << update.out;
  // FRESHMAN and GIANT are the 2 added. Of the five original boxers ANVILLE is changed, EASTMARK
  // is kept, and the other 3 are unchanged.
  EXPECT_NE(update.out.find("2 added, 1 changed, 3 unchanged, 1 kept"), std::string::npos)
      << update.out;

  auto careers = Careers(league(), 3);
  // Five original boxers and FRESHMAN make 6: EASTMARK stays in the league although the sources no
  // longer list him.
  EXPECT_EQ(careers.size(), 6u);
  for (const auto& [name, was] : careersBefore) {
    ASSERT_TRUE(careers.count(name)) << name;
    EXPECT_EQ(careers[name].wins, was.wins) << name;
    EXPECT_EQ(careers[name].losses, was.losses) << name;
    EXPECT_EQ(careers[name].historyLines, was.historyLines) << name;
  }
  EXPECT_EQ(careers["ANVILLE   ROSCO     (OHIO)"].historyLines, 1u);
  // Division 0 is the heavyweights, which the update had to create; GIANT is alone there.
  EXPECT_EQ(Careers(league(), 0).size(), 1u);

  // The new boxers fight and are posted like the others; a second update has nothing to do.
  CliRun fight = RunCli({"fight", "--division", "middle", "--rounds", "3", "--seed", "2", "--data",
                         league(), "FRESHMAN", "ANVILLE"});
  ASSERT_EQ(fight.status, 0) << fight.err;
  EXPECT_EQ(Careers(league(), 3)["FRESHMAN   GUS     ()"].historyLines, 1u);
  CliRun again = RunCli({"roster", "update", src(), "--data", league()});
  // FRESHMAN and GIANT now count as unchanged, as does ANVILLE, giving 3 + 3 = 6. The bout just
  // fought altered two careers, but an update compares profiles, so it reports no change.
  EXPECT_NE(again.out.find("0 added, 0 changed, 6 unchanged, 1 kept"), std::string::npos)
      << again.out;
}

// A history is found by its stem, so two boxers sharing one would share a history. The update must
// refuse before it writes even the new division.
TEST_F(RosterLeague, UpdateRefusesAStemTheLeagueAlreadyUsesAndWritesNothing) {
  struct Case {
    const char* stem;
    const char* why;
  };
  // Only a heavyweight source: TANVILLE is the middleweight ANVILLE's stem, TORPHAN.REC a
  // history nobody owns.
  fs::remove(src() + "/middle.toml");
  // The temporary stream closes at the end of the statement, so the empty file exists before the
  // update looks for it.
  std::ofstream(league() + "/TORPHAN.REC") << "";
  const Case cases[] = {
      {"TANVILLE",
       "is already the history stem of Middleweight ANVILLE   ROSCO     (OHIO) in the league"},
      {"TORPHAN", "already holds a fight history that no boxer of the league owns"},
  };
  // Each case rewrites the same source with only the stem different, so the refusal can be traced
  // to the stem alone.
  for (const Case& c : cases) {
    m_dir.write("src/heavy.toml", std::string("division = \"Heavyweight\"\n[[boxer]]\n") +
                                      "last = \"GIANT\"\nfirst = \"HAL\"\nstem = \"" + c.stem +
                                      "\"\n");
    const auto before = Snapshot(league());
    CliRun update = RunCli({"roster", "update", src(), "--data", league()});
    EXPECT_EQ(update.status, 1) << c.stem;
    EXPECT_NE(update.err.find(c.why), std::string::npos) << update.err;
    EXPECT_EQ(Snapshot(league()), before) << c.stem;
  }
}

TEST_F(RosterLeague, AKilledBuildLeavesTheOldLeagueOrTheNewOneWhole) {
  const std::string shipped = std::string(std::getenv("RINGWALD_SOURCE_DIR")) + "/roster";
  const std::string target = m_dir.path() + "/big";
  ASSERT_EQ(RunCli({"roster", "build", shipped, target}).status, 0);
  std::vector<std::size_t> counts;
  data::League built2(target);
  for (int division = 0; division < data::kDivisionCount; ++division) {
    std::vector<records::BoxerKey> keys;
    static_cast<void>(data::ListBoxerKeys(built2, division, keys));
    counts.push_back(keys.size());
    ASSERT_GT(keys.size(), 0u);
  }
  std::mt19937 random(16);
  for (int run = 0; run < 12; ++run) {
    pid_t pid = ::fork();
    if (pid == 0) {
      int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, STDOUT_FILENO);
      ::dup2(null, STDERR_FILENO);
      ::execl(RINGWALD_CLI, RINGWALD_CLI, "roster", "build", "--reset", shipped.c_str(),
              target.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::usleep(std::uniform_int_distribution<int>(0, 120000)(random));
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    data::League built3(target);
    for (int division = 0; division < data::kDivisionCount; ++division) {
      std::vector<records::BoxerKey> keys;
      static_cast<void>(data::ListBoxerKeys(built3, division, keys));
      EXPECT_EQ(keys.size(), counts[static_cast<std::size_t>(division)])
          << "run " << run << ", division " << division;
    }
  }
}

// Takes backups while a season runs in another process, then restores each into a folder of its
// own and checks the sums that hold only if no bout was caught half posted.
TEST_F(RosterLeague, ABackupTakenWhileBoutsArePostedRestoresAConsistentLeague) {
  const std::string shipped = std::string(std::getenv("RINGWALD_SOURCE_DIR")) + "/roster";
  const std::string busy = m_dir.path() + "/busy";
  ASSERT_EQ(RunCli({"roster", "build", shipped, busy}).status, 0);
  pid_t season = ::fork();
  if (season == 0) {
    int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
    ::execl(RINGWALD_CLI, RINGWALD_CLI, "season", "--division", "heavy", "--rounds", "3", "--seed",
            "1", "--data", busy.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  std::vector<std::string> archives;
  // Six backups about 150 milliseconds or more apart catch the season at different points.
  for (int i = 0; i < 6; ++i) {
    ::usleep(150000);
    std::string archive = m_dir.path() + "/busy-" + std::to_string(i) + ".rwl";
    CliRun backup = RunCli({"backup", archive, "--data", busy});
    ASSERT_EQ(backup.status, 0) << backup.err;
    archives.push_back(archive);
  }
  ::kill(season, SIGKILL);
  ::waitpid(season, nullptr, 0);
  // Holds the history records found in the previous backup, two for each bout, one per boxer.
  std::size_t bouts = 0;
  for (std::size_t i = 0; i < archives.size(); ++i) {
    const std::string restored = m_dir.path() + "/restored-" + std::to_string(i);
    CliRun restore = RunCli({"restore", archives[i], "--data", restored});
    ASSERT_EQ(restore.status, 0) << restore.err;
    std::size_t lines = 0;
    std::uint32_t wins = 0, losses = 0, draws = 0;
    for (const auto& [name, career] : Careers(restored, 0)) {
      // Every counted bout has its history record, and no more.
      EXPECT_EQ(career.wins + career.losses + career.draws, career.historyLines)
          << archives[i] << ": " << name;
      lines += career.historyLines;
      wins += career.wins;
      losses += career.losses;
      draws += career.draws;
    }
    // Whole bouts only: a win for every loss, both sides of every draw.
    EXPECT_EQ(wins, losses) << archives[i];
    // A draw is entered for both boxers, so 3 drawn bouts add 6; an odd sum would mean that one
    // side is missing.
    EXPECT_EQ(draws % 2, 0u) << archives[i];
    EXPECT_GE(lines, bouts) << "backups are taken one after another";
    bouts = lines;
  }
  // With no bout posted, all the sums above would be zero and agree without testing anything.
  EXPECT_GT(bouts, 0u) << "the season had posted no bout by the last backup";
}

// A program stopped while it posts (SIGSTOP, as a terminal's Ctrl+Z does) holds up no reading
// command; a command that writes says after a second that it waits, for which program, and gives
// up after the wait RINGWALD_LOCK_WAIT sets, naming the lock and what to do, or at once on Ctrl+C.
TEST_F(RosterLeague, AStoppedPosterHoldsUpNoReaderAndWritersSayTheyWaitThenGiveUp) {
  const std::string shipped = std::string(std::getenv("RINGWALD_SOURCE_DIR")) + "/roster";
  const std::string busy = m_dir.path() + "/busy";
  ASSERT_EQ(RunCli({"roster", "build", shipped, busy}).status, 0);
  CliRun middle = RunCli({"boxers", "middle", "--csv", "--data", busy});
  ASSERT_EQ(middle.status, 0) << middle.err;
  std::vector<std::string> names;
  for (std::size_t at = middle.out.find('\n') + 1; names.size() < 2 && at < middle.out.size();
       at = middle.out.find('\n', at) + 1) {
    names.push_back(middle.out.substr(at, middle.out.find(',', at) - at));
  }
  ASSERT_EQ(names.size(), 2u);
  pid_t season = ::fork();
  if (season == 0) {
    int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
    ::execl(RINGWALD_CLI, RINGWALD_CLI, "season", "--division", "heavy", "--rounds", "3", "--seed",
            "1", "--data", busy.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // Stopped while it holds the posting turn.
  bool holding = false;
  for (int attempt = 0; attempt < 400 && !holding; ++attempt) {
    ::usleep(20000);
    ::kill(season, SIGSTOP);
    // Only once it is reported stopped has the season left the call it was in (the close that
    // ends its turn, say): a lock it holds then stays held.
    int state = 0;
    if (::waitpid(season, &state, WUNTRACED) != season || !WIFSTOPPED(state)) break;
    int fd = ::open((busy + "/BOUTS.LCK").c_str(), O_RDWR | O_CLOEXEC);
    holding = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    if (fd >= 0) ::close(fd);
    if (!holding) ::kill(season, SIGCONT);
  }
  ASSERT_TRUE(holding) << "the season was never caught posting";

  ::setenv("RINGWALD_LOCK_WAIT", "2", 1);
  for (const std::vector<std::string>& reading :
       {std::vector<std::string>{"bouts", "--data", busy},
        {"stats", "heavy", "--data", busy},
        {"boxers", "heavy", "--data", busy},
        {"record", "--division", "middle", "--data", busy, names[0]}}) {
    CliRun read = RunCli(reading, 20);
    EXPECT_EQ(read.status, 0) << reading[0] << ": " << read.err;
    EXPECT_EQ(read.err.find("waiting"), std::string::npos) << reading[0] << ": " << read.err;
  }
  const std::string waiting = "waiting for another Ringwald program (pid " +
                              std::to_string(season) + ") that is posting a bout...\n";
#ifdef RINGWALD_DESKTOP
  {
    // The desktop program shows its frame meanwhile (its start reports when it is shown).
    int err[2];
    ASSERT_EQ(::pipe(err), 0);
    const std::string home = m_dir.path() + "/home";
    fs::create_directories(home);
    pid_t desktop = ::fork();
    if (desktop == 0) {
      int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, STDOUT_FILENO);
      ::dup2(err[1], STDERR_FILENO);
      ::close(err[0]);
      ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
      ::setenv("RINGWALD_TIMING", "1", 1);
      ::setenv("HOME", home.c_str(), 1);
      ::setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
      ::alarm(20);
      ::execl(RINGWALD_DESKTOP, RINGWALD_DESKTOP, "--data", busy.c_str(),
              static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(err[1]);
    std::string said;
    char buffer[512];
    for (ssize_t n; said.find("frame shown") == std::string::npos &&
                    (n = ::read(err[0], buffer, sizeof buffer)) > 0;) {
      said.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(err[0]);
    ::kill(desktop, SIGKILL);
    ::waitpid(desktop, nullptr, 0);
    EXPECT_NE(said.find("ringwald: frame shown"), std::string::npos) << said;
  }
#endif

  // The season is still there, stopped with the turn: a season that has ended (ended by a signal
  // from elsewhere, say) frees the turn, and the waiters below would not wait.
  int seasonState = 0;
  ASSERT_EQ(::waitpid(season, &seasonState, WNOHANG), 0)
      << "the stopped season has ended, "
      << (WIFSIGNALED(seasonState) ? "by signal " + std::to_string(WTERMSIG(seasonState))
                                   : "with status " + std::to_string(WEXITSTATUS(seasonState)));

  // Ctrl+C ends a wait at once: a fight's, which the signal ends, and a season's, which stops
  // with its bout not posted.
  ::setenv("RINGWALD_LOCK_WAIT", "20", 1);
  struct Waiter {
    std::vector<std::string> args;
    pid_t pid = -1;
    int err = -1;
  };
  std::vector<Waiter> waiters = {
      {{"fight", "--division", "middle", "--rounds", "3", "--seed", "1", "--data", busy, names[0],
        names[1]}},
      {{"season", "--division", "fly", "--rounds", "3", "--seed", "1", "--data", busy}}};
  for (Waiter& w : waiters) {
    int err[2];
    ASSERT_EQ(::pipe(err), 0);
    w.pid = ::fork();
    if (w.pid == 0) {
      int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, STDOUT_FILENO);
      ::dup2(err[1], STDERR_FILENO);
      ::close(err[0]);
      ::alarm(20);
      // Ctrl+C as a terminal sends it, even when this test was started with SIGINT ignored (as
      // a shell starts a background job).
      ::signal(SIGINT, SIG_DFL);
      std::vector<char*> argv{const_cast<char*>(RINGWALD_CLI)};
      for (std::string& a : w.args) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(RINGWALD_CLI, argv.data());
      ::_exit(127);
    }
    ::close(err[1]);
    w.err = err[0];
  }
  for (Waiter& w : waiters) {
    SCOPED_TRACE(w.args[0]);
    std::string said;
    char buffer[512];
    for (ssize_t n; said.find("waiting for") == std::string::npos &&
                    (n = ::read(w.err, buffer, sizeof buffer)) > 0;) {
      said.append(buffer, static_cast<std::size_t>(n));
    }
    ::kill(w.pid, SIGINT);
    for (ssize_t n; (n = ::read(w.err, buffer, sizeof buffer)) > 0;) {
      said.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(w.err);
    int status = 0;
    ::waitpid(w.pid, &status, 0);
    // (The signal may end a fight before the line's end is written.)
    EXPECT_NE(said.find(waiting.substr(0, waiting.size() - 1)), std::string::npos) << said;
    if (w.args[0] == "fight") {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status << said;
    } else {
      ASSERT_TRUE(WIFEXITED(status)) << status << said;
      EXPECT_EQ(WEXITSTATUS(status), 130) << said;
      EXPECT_NE(said.find(" was ended, so nothing was written"), std::string::npos) << said;
      EXPECT_NE(said.find("the posting of bout 1 of "), std::string::npos) << said;
    }
  }

  // The writers wait side by side, each saying so after a second and giving up after two.
  ::setenv("RINGWALD_LOCK_WAIT", "2", 1);
  const std::vector<std::vector<std::string>> writers = {
      {"fight", "--division", "middle", "--rounds", "3", "--seed", "1", "--data", busy, names[0],
       names[1]},
      {"undo", "--yes", "--data", busy},
      {"backup", m_dir.path() + "/busy.rwl", "--data", busy}};
  std::vector<std::future<CliRun>> runs;
  for (const std::vector<std::string>& writing : writers) {
    runs.push_back(std::async(std::launch::async, [writing] { return RunCli(writing, 20); }));
  }
  // Side by side, a writer may find another of them ahead of it (a backup holds the league
  // lock while it waits for the poster), and then waits for that one first.
  bool posterNamed = false;
  for (std::size_t i = 0; i < writers.size(); ++i) {
    const std::string& name = writers[i][0];
    CliRun write = runs[i].get();
    EXPECT_EQ(write.status, 1) << name << ": " << write.err;
    EXPECT_EQ(write.err.rfind("waiting for another Ringwald program ", 0), 0u)
        << name << ": " << write.err;
    posterNamed = posterNamed || write.err.find(waiting) != std::string::npos;
    EXPECT_NE(write.err.find(" for 2 seconds, so nothing was"), std::string::npos)
        << name << ": " << write.err;
    EXPECT_NE(write.err.find("stopped must be resumed or ended first"), std::string::npos)
        << name << ": " << write.err;
  }
  EXPECT_TRUE(posterNamed) << "no writer said that it waits for the stopped poster";
  EXPECT_FALSE(fs::exists(m_dir.path() + "/busy.rwl"));
  ::unsetenv("RINGWALD_LOCK_WAIT");

  // Resumed and killed: the next command finishes or rolls back its bout, and every career has
  // its history.
  ::kill(season, SIGCONT);
  ::kill(season, SIGKILL);
  ::waitpid(season, nullptr, 0);
  ASSERT_EQ(RunCli({"bouts", "--data", busy}, 20).status, 0);
  for (const auto& [name, career] : Careers(busy, 0)) {
    EXPECT_EQ(career.wins + career.losses + career.draws, career.historyLines) << name;
  }
}

TEST_F(RosterLeague, RestoringADamagedArchiveChangesNothing) {
  const std::string archive = m_dir.path() + "/whole.rwl";
  ASSERT_EQ(RunCli({"backup", archive, "--data", league()}).status, 0);
  const std::string whole = Contents(archive);
  struct Case {
    const char* name;
    std::string bytes;
  };
  std::string flipped = whole;
  for (std::size_t at = whole.size() / 2; at < whole.size() / 2 + 64; ++at) flipped[at] ^= 0x5A;
  const Case cases[] = {
      {"truncated", whole.substr(0, whole.size() / 3)},
      {"bytes flipped inside", flipped},
      {"not an archive", "league of my own\n"},
  };
  const auto before = Snapshot(league());
  for (const Case& c : cases) {
    const std::string bad = m_dir.write(std::string("bad-") + c.name + ".rwl", c.bytes);
    CliRun restore = RunCli({"restore", bad, "--data", league()});
    EXPECT_EQ(restore.status, 1) << c.name;
    EXPECT_NE(restore.err.find(bad), std::string::npos) << c.name << ": " << restore.err;
    EXPECT_EQ(Snapshot(league()), before) << c.name;
  }
  // A pipe is refused before anything reads from it (which would wait for a writer for good).
  const std::string pipe = m_dir.path() + "/pipe.rwl";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  CliRun fromPipe = RunCli({"restore", pipe, "--data", league()});
  EXPECT_EQ(fromPipe.status, 1);
  EXPECT_NE(fromPipe.err.find(pipe + ": is a pipe, not an archive"), std::string::npos)
      << fromPipe.err;
  EXPECT_EQ(Snapshot(league()), before);
  for (const auto& entry : fs::directory_iterator(m_dir.path())) {
    std::string name = entry.path().filename().string();
    EXPECT_EQ(name.find(".backup-"), std::string::npos) << name;
    EXPECT_EQ(name.find(".restoring-"), std::string::npos) << name;
  }
  // The whole archive does restore, keeping the replaced league.
  CliRun restore = RunCli({"restore", archive, "--data", league()});
  ASSERT_EQ(restore.status, 0) << restore.err;
  EXPECT_NE(restore.out.find("the replaced league is kept in " + league() + ".backup-"),
            std::string::npos)
      << restore.out;
  EXPECT_EQ(Careers(league(), 3)["ANVILLE   ROSCO     (OHIO)"].historyLines, 1u);
}

// A restore or a reset killed at a random instant, again and again: the league it was
// replacing is never lost. It is marked by a file of its own, so that it is known wherever it
// ends up, and after the next command the league folder holds a whole league and no work folder
// is left.
TEST_F(RosterLeague, ARestoreOrAResetKilledAtAnyInstantLosesNoLeague) {
  const std::string archive = m_dir.path() + "/league.rwl";
  ASSERT_EQ(RunCli({"backup", archive, "--data", league()}).status, 0);
  const std::vector<std::vector<std::string>> commands = {
      {"restore", archive, "--data", league()},
      {"roster", "build", "--reset", src(), league()},
  };
  std::mt19937 random(20);
  for (const auto& command : commands) {
    const auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(RunCli(command).status, 0);
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(
                          std::chrono::steady_clock::now() - started)
                          .count();
    for (int run = 0; run < 20; ++run) {
      const std::string mark = "MARK-" + command[0] + "-" + std::to_string(run);
      m_dir.write("league/" + mark, mark);
      pid_t pid = ::fork();
      if (pid == 0) {
        int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        std::vector<std::string> copies = command;
        std::vector<char*> argv{const_cast<char*>(RINGWALD_CLI)};
        for (auto& a : copies) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(RINGWALD_CLI, argv.data());
        ::_exit(127);
      }
      ::usleep(
          static_cast<useconds_t>(std::uniform_int_distribution<long>(0, took + took / 2)(random)));
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
      CliRun next = RunCli({"boxers", "middle", "--data", league()});
      ASSERT_EQ(next.status, 0) << command[0] << " run " << run << ": " << next.err;
      std::vector<std::string> holding, work;
      for (const auto& entry : fs::directory_iterator(m_dir.path())) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(".league.", 0) == 0) work.push_back(name);
        if (fs::exists(entry.path() / mark)) holding.push_back(entry.path().string());
      }
      EXPECT_TRUE(work.empty()) << command[0] << " run " << run << ": " << work.front();
      ASSERT_EQ(holding.size(), 1u) << command[0] << " run " << run << ": the league is lost";
      for (const std::string& folder : {holding.front(), league()}) {
        const auto careers = Careers(folder, 3);
        EXPECT_EQ(careers.size(), 5u) << folder;
        for (const auto& [name, career] : careers) {
          EXPECT_EQ(career.wins + career.losses + career.draws, career.historyLines)
              << folder << ": " << name;
        }
      }
    }
  }
}

TEST_F(RosterLeague, ABackupNeverWritesOverALeagueFileAFolderALinkOrAFileOfAnotherKind) {
  const std::string notes = m_dir.write("notes.txt", "my own notes\n");
  const std::string folder = m_dir.path() + "/folder";
  fs::create_directory(folder);
  const std::string pipe = m_dir.path() + "/pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const std::string link = m_dir.path() + "/link.rwl";
  fs::create_symlink(league() + "/BOUTS.DAT", link);
  struct Case {
    std::string target;
    std::string why;
  };
  const Case cases[] = {
      {league() + "/BOUTS.DAT", "is inside the league folder"},
      {league() + "/MIDDLE/MIDDLE.RAT", "is inside the league folder"},
      {league() + "/new.rwl", "is inside the league folder"},
      {notes, "exists and is not a league archive; give the name of a new file"},
      {folder, "is a folder, not an archive"},
      {pipe, "is a pipe, not an archive"},
      {link, "is a symbolic link, not an archive"},
      {m_dir.path() + "/missing/new.rwl", "the folder " + m_dir.path() + "/missing does not exist"},
  };
  const auto before = Snapshot(league());
  for (const Case& c : cases) {
    CliRun backup = RunCli({"backup", c.target, "--force", "--data", league()});
    EXPECT_EQ(backup.status, 1) << c.target;
    EXPECT_NE(backup.err.find(c.target + ": " + c.why), std::string::npos)
        << c.target << ": " << backup.err;
    EXPECT_EQ(Snapshot(league()), before) << c.target;
  }
  EXPECT_EQ(Contents(notes), "my own notes\n");
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_TRUE(fs::is_fifo(pipe));

  // An archive is replaced only when asked to; what killed backups to its name left is cleared.
  const std::string archive = m_dir.path() + "/league.rwl";
  ASSERT_EQ(RunCli({"backup", archive, "--data", league()}).status, 0);
  pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ::waitpid(gone, nullptr, 0);
  const std::string partial = archive + ".partial-" + std::to_string(gone);
  m_dir.write("league.rwl.partial-" + std::to_string(gone), "half");
  m_dir.write("league.rwl.partial-" + std::to_string(gone) + "-journal", "half");
  CliRun again = RunCli({"backup", archive, "--data", league()});
  EXPECT_EQ(again.status, 1);
  EXPECT_NE(again.err.find(archive + ": an archive is there already; give --force to replace it"),
            std::string::npos)
      << again.err;
  ASSERT_EQ(RunCli({"fight", "--division", "middle", "--rounds", "3", "--seed", "2", "--data",
                    league(), "CRAGHOLM", "DELLAPORTE"})
                .status,
            0);
  CliRun forced = RunCli({"backup", archive, "--force", "--data", league()});
  ASSERT_EQ(forced.status, 0) << forced.err;
  EXPECT_FALSE(fs::exists(partial));
  EXPECT_FALSE(fs::exists(partial + "-journal"));
  const std::string restored = m_dir.path() + "/restored";
  ASSERT_EQ(RunCli({"restore", archive, "--data", restored}).status, 0);
  EXPECT_EQ(Careers(restored, 3)["CRAGHOLM   DUFF     (CORK)"].historyLines, 1u);
}

// Runs ringwald-cli as an ordinary user when run as root, who ignores permissions.
CliRun RunAsNobody(const std::vector<std::string>& args) {
  if (::geteuid() != 0) return RunCli(args);
  std::vector<std::string> command = {"--reuid=65534", "--regid=65534", "--clear-groups",
                                      RINGWALD_CLI};
  command.insert(command.end(), args.begin(), args.end());
  CliRun run;
  int errPipe[2];
  if (::pipe(errPipe) != 0) return run;
  pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(errPipe[1], STDERR_FILENO);
    ::dup2(errPipe[1], STDOUT_FILENO);
    ::close(errPipe[0]);
    std::vector<char*> argv{const_cast<char*>("setpriv")};
    for (auto& a : command) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execvp("setpriv", argv.data());
    ::_exit(127);
  }
  ::close(errPipe[1]);
  char buffer[4096];
  ssize_t n = 0;
  while ((n = ::read(errPipe[0], buffer, sizeof buffer)) > 0) run.err.append(buffer, n);
  ::close(errPipe[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// A backup that fills the disk leaves nothing of itself there: no unfinished archive and no
// journal beside it. Written onto a small tmpfs of a private mount namespace (root only).
TEST_F(RosterLeague, ABackupThatFillsTheDiskLeavesNothingBehind) {
  const std::string shipped = std::string(std::getenv("RINGWALD_SOURCE_DIR")) + "/roster";
  const std::string whole = m_dir.path() + "/whole";
  ASSERT_EQ(RunCli({"roster", "build", shipped, whole}).status, 0);
  // Histories long enough that the archive's journal spills onto the disk before it fills.
  ASSERT_EQ(
      RunCli({"season", "--division", "heavy", "--rounds", "3", "--seed", "1", "--data", whole})
          .status,
      0);
  const std::string small = m_dir.sub("small");
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=512k") != 0) {
      ::_exit(77);
    }
    CliRun backup = RunCli({"backup", small + "/league.rwl", "--data", whole});
    if (backup.status != 1 ||
        backup.err.find(small + "/league.rwl: cannot be written") == std::string::npos ||
        backup.err.find("the disk is full") == std::string::npos) {
      ::_exit(2);
    }
    ::_exit(fs::is_empty(small) ? 0 : 3);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no private tmpfs can be mounted here";
  EXPECT_EQ(WEXITSTATUS(status), 0)
      << "2: the backup did not say that the archive's disk is full; 3: it left files behind";
}

TEST_F(RosterLeague, AReadOnlyLeagueIsBackedUpAsItStands) {
  const auto rx = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                  fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
  fs::permissions(m_dir.path(), rx | fs::perms::owner_write);
  const std::string out = m_dir.sub("out");
  fs::permissions(out, fs::perms::all);
  for (const std::string& folder : {league(), league() + "/MIDDLE"}) {
    for (const auto& entry : fs::directory_iterator(folder)) {
      if (entry.is_regular_file())
        fs::permissions(entry.path(), fs::perms::others_read, fs::perm_options::add);
    }
    fs::permissions(folder, rx);
  }
  const std::string archive = out + "/read-only.rwl";
  CliRun backup = RunAsNobody({"backup", archive, "--data", league()});
  for (const std::string& folder : {league(), league() + "/MIDDLE"}) {
    fs::permissions(folder, fs::perms::owner_write, fs::perm_options::add);
  }
  ASSERT_EQ(backup.status, 0) << backup.err;
  const std::string restored = m_dir.path() + "/restored";
  ASSERT_EQ(RunCli({"restore", archive, "--data", restored}).status, 0);
  EXPECT_EQ(Careers(restored, 3)["ANVILLE   ROSCO     (OHIO)"].historyLines, 1u);
}

// Every file under a folder, the journals and locks too, with its length and a hash of its
// bytes. A shared-memory index is named but not compared: it is scratch memory that any
// program opening the file may rebuild from the WAL, never a record.
std::map<std::string, std::string> EveryFile(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::string& seen = files[fs::relative(entry.path(), folder).string()];
    if (entry.path().filename().string().ends_with("-shm")) continue;
    const std::string bytes = Contents(entry.path());
    seen = std::to_string(bytes.size()) + " bytes, hash " +
           std::to_string(std::hash<std::string>{}(bytes));
  }
  return files;
}

// A program ended while it had the league's files open leaves their WAL and index behind. A
// reading command beside them (or beside the program itself) writes nothing: it neither moves
// the WAL into a file nor removes it, and makes no file of its own; a later writer opens them.
TEST_F(RosterLeague, ReadingCommandsWriteNothingWhereTheJournalsAreThere) {
  pid_t holder = ::fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    std::vector<data::PositionBlock> blocks(64);
    std::size_t opened = 0;
    for (const auto& entry : fs::recursive_directory_iterator(league())) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || ext == ".LCK" || opened == blocks.size()) continue;
      std::string name = entry.path().string();
      std::uint16_t length = 0;
      if (data::BtrvCallQuiet(data::kBtrOpen, blocks[opened++], nullptr, length, name.data(),
                              data::kOpenNormal) != data::kBtrOk) {
        ::_exit(2);
      }
    }
    ::_exit(opened > 3 ? 0 : 3);  // without closing a file
  }
  int status = 0;
  ::waitpid(holder, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  ASSERT_TRUE(fs::exists(league() + "/BOUTS.DAT-wal"));
  ASSERT_TRUE(fs::exists(league() + "/MIDDLE/MIDDLE.DAT-shm"));

  const auto before = EveryFile(league());
  const std::vector<std::vector<std::string>> readings = {
      {"bouts", "--data", league()},
      {"stats", "middle", "--data", league()},
      {"boxers", "middle", "--data", league()},
      {"record", "--division", "middle", "--data", league(), "ANVILLE"},
      {"rankings", "middle", "--data", league()},
      {"titles", "--data", league()},
      {"replay", "1", "--data", league()}};
  for (const auto& reading : readings) {
    CliRun read = RunCli(reading);
    EXPECT_EQ(read.status, 0) << reading[0] << ": " << read.err;
    EXPECT_EQ(EveryFile(league()), before) << reading[0];
  }

  // An ordinary user who may read the league but not write its folder reads it the same way.
  const auto rx = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                  fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
  fs::permissions(m_dir.path(), rx | fs::perms::owner_write);
  for (const std::string& folder : {league(), league() + "/MIDDLE"}) {
    for (const auto& entry : fs::directory_iterator(folder)) {
      if (entry.is_regular_file())
        fs::permissions(entry.path(), fs::perms::others_read, fs::perm_options::add);
    }
    fs::permissions(folder, rx);
  }
  CliRun bouts = RunAsNobody({"bouts", "--data", league()});
  CliRun record = RunAsNobody({"record", "--division", "middle", "--data", league(), "ANVILLE"});
  for (const std::string& folder : {league(), league() + "/MIDDLE"}) {
    fs::permissions(folder, fs::perms::owner_write, fs::perm_options::add);
  }
  EXPECT_EQ(bouts.status, 0) << bouts.err;
  EXPECT_NE(bouts.err.find("BRIGHTWATER"), std::string::npos) << bouts.err;
  EXPECT_EQ(record.status, 0) << record.err;
  EXPECT_EQ(EveryFile(league()), before);

  CliRun fight = RunCli({"fight", "--division", "middle", "--rounds", "3", "--seed", "2", "--data",
                         league(), "CRAGHOLM", "DELLAPORTE"});
  ASSERT_EQ(fight.status, 0) << fight.err;
  EXPECT_EQ(Careers(league(), 3)["CRAGHOLM   DUFF     (CORK)"].historyLines, 1u);
  EXPECT_EQ(Careers(league(), 3)["ANVILLE   ROSCO     (OHIO)"].historyLines, 1u);
}

TEST_F(RosterLeague, ALeagueReachedThroughALinkIsReplacedWhereItLiesAndTheLinkStays) {
  const std::string link = m_dir.path() + "/link";
  fs::create_symlink(league(), link);
  // The league is worked in where the link leads: a bout is posted and read back through it.
  CliRun fight = RunCli({"fight", "--division", "middle", "--rounds", "3", "--seed", "3", "--data",
                         link, "CRAGHOLM", "DELLAPORTE"});
  ASSERT_EQ(fight.status, 0) << fight.err;
  CliRun record = RunCli({"record", "--division", "middle", "--data", link, "CRAGHOLM"});
  EXPECT_EQ(record.status, 0) << record.err;
  EXPECT_NE(record.out.find("DELLAPORTE"), std::string::npos) << record.out;
  const std::string archive = m_dir.path() + "/whole.rwl";
  ASSERT_EQ(RunCli({"backup", archive, "--data", link}).status, 0);
  CliRun restore = RunCli({"restore", archive, "--data", link});
  ASSERT_EQ(restore.status, 0) << restore.err;
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_NE(restore.out.find("kept in " + league() + ".backup-"), std::string::npos) << restore.out;
  CliRun reset = RunCli({"roster", "build", "--reset", src(), link});
  ASSERT_EQ(reset.status, 0) << reset.err;
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(Careers(link, 3).size(), 5u);
}

}  // namespace
}  // namespace ringwald::cli

namespace ringwald::cli {
namespace {

TEST_F(RosterLeague, BackupToStdoutWritesTheArchiveThereAndSaysSoOnStderr) {
  const std::string archive = m_dir.path() + "/piped.rwl";
  CliRun backup = RunCli({"backup", "-", "--data", league()}, {archive});
  ASSERT_EQ(backup.status, 0) << backup.err;
  EXPECT_NE(backup.err.find("into standard output"), std::string::npos) << backup.err;
  const std::string copy = m_dir.path() + "/copy";
  CliRun restore = RunCli({"restore", archive, "--data", copy});
  ASSERT_EQ(restore.status, 0) << restore.err;
  EXPECT_EQ(RunCli({"stats", "3", "--data", copy}).out,
            RunCli({"stats", "3", "--data", league()}).out);
  EXPECT_EQ(RunCli({"bouts", "--data", copy}).out, RunCli({"bouts", "--data", league()}).out);
  EXPECT_EQ(RunCli({"backup", "-", "--data", league()}, {"/dev/full"}).status, 1);
}

}  // namespace
}  // namespace ringwald::cli
