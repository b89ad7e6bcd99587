// SPDX-License-Identifier: GPL-3.0-or-later
// The league folder as the terminal program makes it: seeded once and whole from the shipped
// roster, by programs started at once and by programs killed while they seed; refused names and
// folders that cannot be written reported before anything is done.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "cli_run.h"
#include "data/data_path.h"
#include "tests/data/data_fixture.h"

namespace ringwald::cli {
namespace {

namespace fs = std::filesystem;
using testing::CliRun;
using testing::RunCli;

// RINGWALD_CLI is the path of the program under test. The roster is reached from the program's own
// folder, so a program in /x/bin has its roster in /x/share/ringwald/roster.
std::string BinFolder() { return fs::path(RINGWALD_CLI).parent_path().string(); }
std::string ShippedRoster() { return BinFolder() + "/../share/ringwald/roster"; }

// The whole file as bytes, read in binary so that two files compare equal only when they match
// byte for byte. The path must name an existing file, since the string is sized from it before the
// read.
std::string Contents(const fs::path& path) {
  std::error_code ec;
  std::string bytes(fs::file_size(path, ec), '\0');
  std::ifstream(path, std::ios::binary)
      .read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

// Either no league at all or every division of the shipped roster, file for file. Returns what
// differs, empty when it is one or the other.
std::string NoneOrWhole(const std::string& league) {
  // No league counts as correct here, so a test that needs one must assert separately that the
  // folder exists.
  if (!fs::exists(league)) return {};
  std::string wrong;
  for (int division = 0; division < data::kDivisionCount; ++division) {
    std::string stem(data::DivisionStem(division));
    for (const char* extension : {".DAT", ".RAT"}) {
      // Each division has a folder and files of the same name, such as HEAVY/HEAVY.DAT and
      // HEAVY/HEAVY.RAT.
      fs::path name = fs::path(stem) / (stem + extension);
      fs::path shipped = fs::path(ShippedRoster()) / name;
      // The shipped roster decides what is required: a file it lacks is not asked of the league,
      // and extra files in the league go unreported.
      if (!fs::exists(shipped)) continue;
      if (!fs::exists(league / name) || Contents(league / name) != Contents(shipped)) {
        wrong += name.string() + " ";
      }
    }
  }
  return wrong;
}

// Names directly inside the folder that contain ".seeding-"; subfolders are not searched. The
// folder must exist, because this form of directory_iterator throws when it cannot be opened.
std::vector<std::string> SeedLeftovers(const std::string& folder) {
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(folder)) {
    std::string name = entry.path().filename().string();
    if (name.find(".seeding-") != std::string::npos) left.push_back(name);
  }
  return left;
}

// Starts the program with its output discarded and returns without waiting, so several can run at
// once or be killed midway. The caller must pass the pid to Wait, or the ended child stays a
// zombie. Exit status 127 means the program could not be executed.
pid_t Start(const std::vector<std::string>& args) {
  pid_t pid = ::fork();
  if (pid == 0) {
    int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
    // execv wants pointers to mutable characters, ended by a null. The copies are complete before
    // any pointer is taken, so no later reallocation can leave argv dangling.
    std::vector<std::string> copies = args;
    std::string program = RINGWALD_CLI;
    std::vector<char*> argv{program.data()};
    for (auto& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  return pid;
}

// Folds both ways of ending into one number: an exit gives its status, zero or more, and a signal
// gives its negative, so SIGKILL gives -9.
int Wait(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

TEST(CliLeague, ProgramsStartedAtOnceSeedOneWholeLeague) {
  // Without a shipped roster NoneOrWhole would skip every file and find nothing wrong, so its
  // presence is checked first.
  ASSERT_TRUE(fs::exists(ShippedRoster() + "/HEAVY/HEAVY.DAT")) << ShippedRoster();
  data::testing::ScratchDir dir;
  const std::string league = dir.path() + "/league";
  std::vector<pid_t> programs;
  // All eight are started before the first is waited for, so that their seeding can overlap.
  for (int i = 0; i < 8; ++i) programs.push_back(Start({"boxers", "middle", "--data", league}));
  for (pid_t pid : programs) EXPECT_EQ(Wait(pid), 0);
  ASSERT_TRUE(fs::exists(league));
  EXPECT_EQ(NoneOrWhole(league), "");
  EXPECT_TRUE(SeedLeftovers(dir.path()).empty());
  EXPECT_TRUE(SeedLeftovers(league).empty());
  // The program's own folder holds no league.
  EXPECT_FALSE(fs::exists(BinFolder() + "/HEAVY"));
  EXPECT_FALSE(fs::exists(BinFolder() + "/MIDDLE"));
}

// Each run is killed after a delay of 0 to 30 milliseconds, to hit different moments of the
// seeding. The fixed random seed repeats the delays, but not where in its work the program is when
// the signal arrives.
TEST(CliLeague, AProgramKilledWhileSeedingLeavesNoLeagueOrAWholeOne) {
  data::testing::ScratchDir dir;
  const std::string league = dir.path() + "/league";
  std::mt19937 random(20261225);
  int whole = 0;
  for (int run = 0; run < 24; ++run) {
    std::error_code ec;
    // Only the league is removed, so every run has to seed again while leftovers beside it stay
    // for the last program to clear.
    fs::remove_all(league, ec);
    pid_t pid = Start({"boxers", "heavy", "--data", league});
    ::usleep(std::uniform_int_distribution<int>(0, 30000)(random));
    ::kill(pid, SIGKILL);
    // The result is ignored, as the program may have finished before the signal. Waiting still
    // matters: the folder is inspected only once the process is gone.
    Wait(pid);
    ASSERT_EQ(NoneOrWhole(league), "") << "run " << run;
    if (fs::exists(league)) ++whole;
  }
  // The next program clears the killed ones' leftovers and seeds or uses the league.
  CliRun next = RunCli({"boxers", "heavy", "--data", league});
  EXPECT_EQ(next.status, 0) << next.err;
  EXPECT_EQ(NoneOrWhole(league), "");
  EXPECT_TRUE(SeedLeftovers(dir.path()).empty());
  // Recorded and not asserted, because the count depends on the speed of the machine.
  RecordProperty("whole_after_kill", whole);
}

TEST(CliLeague, AnEmptyNameOrAFileIsRefusedBeforeAnythingIsDone) {
  data::testing::ScratchDir dir;
  CliRun empty = RunCli({"stats", "heavy", "--data", ""});
  EXPECT_EQ(empty.status, 2);
  EXPECT_NE(empty.err.find("--data: an empty name is not a folder"), std::string::npos)
      << empty.err;
  const std::string file = dir.path() + "/league";
  std::ofstream(file) << "x";
  CliRun named =
      RunCli({"fight", "--division", "heavy", "--rounds", "3", "--data", file, "A", "B"});
  EXPECT_EQ(named.status, 1);
  EXPECT_NE(named.err.find(file + ": is a file, not a folder"), std::string::npos) << named.err;
  EXPECT_EQ(Contents(file), "x");
}

TEST(CliLeague, ALeagueKeptBesideTheProgramByAnEarlierVersionIsCarriedOverWhole) {
  // An earlier version kept the league beside the executable: a copy of the program with one.
  data::testing::ScratchDir dir;
  const std::string bin = dir.path() + "/bin";
  fs::create_directories(bin);
  fs::copy_file(RINGWALD_CLI, bin + "/ringwald-cli");
  const std::string old = dir.path() + "/old";
  ASSERT_EQ(RunCli({"boxers", "fly", "--data", old}).status, 0);
  CliRun listed = RunCli({"boxers", "fly", "--csv", "--data", old});
  // Takes the first field of the two rows after the header. From "h\nA,1\nB,2\n", first is
  // "A,1\nB,2\n", a is "A", rest is "B,2\n" and b is "B".
  const std::string first = listed.out.substr(listed.out.find('\n') + 1);
  const std::string a = first.substr(0, first.find(','));
  const std::string rest = first.substr(first.find('\n') + 1);
  const std::string b = rest.substr(0, rest.find(','));
  ASSERT_EQ(
      RunCli({"fight", "--division", "fly", "--rounds", "3", "--seed", "1", "--data", old, a, b})
          .status,
      0);
  for (const auto& entry : fs::directory_iterator(old)) {
    fs::copy(entry.path(), bin / entry.path().filename(), fs::copy_options::recursive);
  }
  const auto before = Contents(bin + "/FLY/FLY.RAT");

  const std::string home = dir.path() + "/home";
  // Both variables are unset and HOME points into the scratch folder, so without --data the league
  // lands in .local/share/ringwald there and not in the real user's home.
  std::string command = "env -u RINGWALD_DATA -u XDG_DATA_HOME HOME='" + home + "' '" + bin +
                        "/ringwald-cli' record --division fly " + a + " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  std::string out;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  EXPECT_EQ(::pclose(pipe), 0) << out;
  const std::string league = home + "/.local/share/ringwald";
  EXPECT_NE(
      out.find("made a new league in " + league + " from the one beside the program in " + bin),
      std::string::npos)
      << out;
  EXPECT_EQ(Contents(league + "/FLY/FLY.RAT"), Contents(old + "/FLY/FLY.RAT"));
  std::size_t histories = 0;
  for (const auto& entry : fs::directory_iterator(league)) {
    if (entry.path().extension() == ".REC") ++histories;
  }
  // One .REC file for each of the two boxers in the bout fought above, so the histories came
  // across along with the division files.
  EXPECT_EQ(histories, 2u);
  // The program's own folder is read, never written.
  EXPECT_EQ(Contents(bin + "/FLY/FLY.RAT"), before);
}

// Run as an ordinary user (root ignores permissions).
CliRun RunAsNobody(std::vector<std::string> args) {
  // Only root needs to change user. For root the command goes through a shell as user and group
  // 65534, with each argument in single quotes, so an argument must not contain one itself.
  if (::geteuid() != 0) return RunCli(args);
  std::string command =
      "setpriv --reuid=65534 --regid=65534 --clear-groups " + std::string(RINGWALD_CLI);
  for (const auto& a : args) command += " '" + a + "'";
  // Both streams end up in err and out stays empty on this path.
  command += " 2>&1";
  CliRun run;
  FILE* pipe = ::popen(command.c_str(), "r");
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) run.err.append(buffer, n);
  int status = ::pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

TEST(CliLeague, AFolderThatCannotBeMadeOrWrittenIsReportedBeforeABout) {
  data::testing::ScratchDir dir;
  // Mode 0755 lets the other user pass through the scratch folder, so that a refusal comes from
  // the folder under test and not from its parent.
  fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
  if (::geteuid() != 0 && ::access("/", W_OK) == 0) GTEST_SKIP() << "cannot drop permissions";
  const std::string locked = dir.path() + "/locked";
  fs::create_directories(locked);
  fs::permissions(locked, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
  // For root, 0755 already keeps user 65534 from writing. An ordinary user owns the folder and
  // must lose the owner's write bit instead.
  if (::geteuid() != 0) fs::permissions(locked, fs::perms::owner_write, fs::perm_options::remove);

  CliRun made = RunAsNobody({"stats", "heavy", "--data", locked + "/league"});
  EXPECT_EQ(made.status, 1) << made.err;
  EXPECT_NE(made.err.find("--data or RINGWALD_DATA"), std::string::npos) << made.err;
  EXPECT_FALSE(fs::exists(locked + "/league"));

  // A league that is there but read-only: a bout is refused before it is fought.
  ASSERT_EQ(RunCli({"boxers", "heavy", "--data", locked + "/ro"}).status, 0);
  if (::geteuid() != 0) {
    fs::permissions(locked + "/ro", fs::perms::owner_write, fs::perm_options::remove);
  }
  CliRun bout = RunAsNobody({"fight", "--division", "heavy", "--rounds", "3", "--seed", "1",
                             "--data", locked + "/ro", "A", "B"});
  if (::geteuid() != 0)
    fs::permissions(locked + "/ro", fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(bout.status, 1) << bout.err;
  EXPECT_NE(bout.err.find(locked + "/ro: the folder is read-only"), std::string::npos) << bout.err;
  EXPECT_NE(bout.err.find("--data or RINGWALD_DATA"), std::string::npos) << bout.err;
  EXPECT_EQ(bout.err.find("Round"), std::string::npos) << bout.err;
}

}  // namespace
}  // namespace ringwald::cli
