// SPDX-License-Identifier: GPL-3.0-or-later
// A league folder that works against the program: links leading out of it, and a disk with no
// byte free.

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "data/boxer_file.h"
#include "data/btrieve.h"
#include "data/data_failure.h"
#include "data/data_file.h"
#include "data/history_file.h"
#include "data/posting.h"
#include "data/ratings_file.h"
#include "data_fixture.h"

namespace ringwald::data {
namespace {

namespace fs = std::filesystem;
using testing::BoxRecorder;
using testing::MakeBoxer;

constexpr int kDivision = 0;
constexpr std::time_t kWhen = 700531200;

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class HostileFolder : public testing::DataDirTest {
 protected:
  void SetUp() override {
    DataDirTest::SetUp();
    boxers = {MakeBoxer("BRACKEN", "BOB", "USA", "HEBRACKE"),
              MakeBoxer("CALDELL", "AMOS", "CANADA", "HECALDEL")};
    ASSERT_TRUE(WriteDivisionFiles(league(), kDivision, boxers, {}));
  }

  FinishedBout Bout() const {
    FinishedBout bout;
    bout.division = kDivision;
    bout.scheduledRounds = 10;
    bout.result = records::BoutResult::Decision;
    bout.winner = BoutWinner::First;
    bout.first = boxers[0];
    bout.second = boxers[1];
    return bout;
  }

  // The division's ratings lines; `failure` receives why they could not be listed.
  int RatingsRows(Status* failure = nullptr) { return RatingsRows(league(), failure); }
  static int RatingsRows(const League& league, Status* failure = nullptr) {
    int rows = 0;
    const Status listed =
        ListRatings(league, kDivision, 0, [&](const RatingsRecord&) { return ++rows > 0; });
    if (failure) *failure = listed;
    return rows;
  }

  std::vector<records::BoxerRecord> boxers;
};

// True when something was made beside a file elsewhere: a journal of it, or a shared-memory file.
bool CompanionsBeside(const std::string& path) {
  return fs::exists(path + "-wal") || fs::exists(path + "-shm") || fs::exists(path + "-journal");
}

// A file of the league that is a link to a file elsewhere is neither read nor written through
// the link (a reader's connection would make its journals beside the target), and the message
// says why.
TEST_F(HostileFolder, ALinkOutOfTheLeagueIsNeitherReadNorWrittenThrough) {
  testing::ScratchDir elsewhere;
  const std::string ratings = league().divisionFilePath(kDivision, DataFileKind::RatingsFile);
  const std::string outsideRatings = elsewhere.path() + "/HEAVY.RAT";
  fs::rename(ratings, outsideRatings);
  fs::remove(ratings + "-wal");
  fs::remove(ratings + "-shm");
  fs::create_symlink(outsideRatings, ratings);
  const std::string outsideHistory = elsewhere.path() + "/victim";
  std::ofstream(outsideHistory) << "not to be touched";
  fs::create_symlink(outsideHistory, dir() + "/HECALDEL.REC");
  fs::create_symlink(elsewhere.path() + "/made-here", dir() + "/HEBRACKE.REC");  // dangling

  const std::string before = Bytes(outsideRatings);
  const std::string refused =
      "is a symbolic link, and the program does not read or write "
      "through links";
  BoxRecorder boxes;
  Status listing;
  EXPECT_EQ(RatingsRows(&listing), 0);
  EXPECT_EQ(listing.recordStatus(), kBtrAccessDenied);
  EXPECT_EQ(listing.reason(), refused);
  Result<std::uint32_t> posting = PostBout(league(), Bout(), kWhen);
  EXPECT_FALSE(posting);
  EXPECT_EQ(posting.status().recordStatus(), kBtrAccessDenied);
  EXPECT_EQ(posting.status().path(), ratings);
  EXPECT_EQ(posting.status().reason(), refused);
  EXPECT_EQ(Bytes(outsideRatings), before);
  EXPECT_FALSE(CompanionsBeside(outsideRatings));

  // With the ratings file back in place, the histories that are links are refused.
  fs::remove(ratings);
  fs::rename(outsideRatings, ratings);
  posting = PostBout(league(), Bout(), kWhen);
  EXPECT_FALSE(posting);
  EXPECT_EQ(posting.status().recordStatus(), kBtrAccessDenied);
  EXPECT_EQ(posting.status().path(), dir() + "/HEBRACKE.REC");
  EXPECT_EQ(Bytes(outsideHistory), "not to be touched");
  EXPECT_FALSE(fs::exists(elsewhere.path() + "/made-here"));
  EXPECT_FALSE(CompanionsBeside(outsideHistory));
}

// A division folder that is a link out of the league is neither read nor written through.
TEST_F(HostileFolder, ADivisionFolderThatIsALinkIsNeitherReadNorWrittenThrough) {
  testing::ScratchDir elsewhere;
  const std::string division = dir() + "/HEAVY";
  fs::rename(division, elsewhere.path() + "/HEAVY");
  const std::string outsideRatings = elsewhere.path() + "/HEAVY/HEAVY.RAT";
  fs::remove(outsideRatings + "-wal");
  fs::remove(outsideRatings + "-shm");
  fs::create_symlink(elsewhere.path() + "/HEAVY", division);
  const std::string before = Bytes(outsideRatings);
  BoxRecorder boxes;
  EXPECT_EQ(RatingsRows(), 0);
  const Result<std::uint32_t> posting = PostBout(league(), Bout(), kWhen);
  EXPECT_FALSE(posting);
  EXPECT_EQ(posting.status().recordStatus(), kBtrAccessDenied);
  EXPECT_EQ(posting.status().reason(), "is in " + division +
                                           ", a symbolic link, and the program does not read or "
                                           "write through links");
  EXPECT_EQ(Bytes(outsideRatings), before);
  EXPECT_FALSE(CompanionsBeside(outsideRatings));
}

// A lock file that is no plain file would let postings run beside a backup: it is refused.
TEST_F(HostileFolder, ALockFileThatIsAFolderOrALinkStopsEveryPosting) {
  testing::ScratchDir elsewhere;
  const std::string lock = dir() + "/LEAGUE.LCK";
  const std::string ratings = league().divisionFilePath(kDivision, DataFileKind::RatingsFile);
  const std::string before = Bytes(ratings);
  struct Case {
    const char* kind;
    std::function<void()> make;
  };
  const Case cases[] = {
      {"a folder", [&] { fs::create_directory(lock); }},
      {"a symbolic link", [&] { fs::create_symlink(elsewhere.path() + "/lock", lock); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    fs::remove_all(lock);
    c.make();
    BoxRecorder boxes;
    const Result<std::uint32_t> posting = PostBout(league(), Bout(), kWhen);
    EXPECT_FALSE(posting);
    EXPECT_EQ(posting.status().path(), lock);
    EXPECT_EQ(posting.status().reason(), std::string("is ") + c.kind +
                                             ", not the league's lock file; remove it so that "
                                             "bouts can be posted");
    EXPECT_EQ(Bytes(ratings), before);
    EXPECT_FALSE(fs::exists(elsewhere.path() + "/lock"));
  }
}

// On a disk without a byte free, the reading commands' listings still read every file. Needs a
// small tmpfs of its own, mounted in a private mount namespace of a child process (root only).
TEST_F(HostileFolder, AFullDiskIsStillRead) {
  const std::string mountPoint = dir() + "/small";
  fs::create_directory(mountPoint);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) ||
        mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=1m") != 0) {
      _exit(77);
    }
    League mounted(mountPoint);
    if (!WriteDivisionFiles(mounted, kDivision, boxers, {})) _exit(2);
    if (!PostBout(mounted, Bout(), kWhen)) _exit(3);
    {
      std::ofstream filler(mountPoint + "/filler", std::ios::binary);
      std::string block(4096, 'x');
      while (filler.write(block.data(), block.size())) {
      }
    }
    std::ofstream(mountPoint + "/last") << "x";
    std::vector<records::BoxerKey> keys;
    if (!ListBoxerKeys(mounted, kDivision, keys) || keys.size() != 2) _exit(4);
    if (RatingsRows(mounted) != 2) _exit(5);
    int lines = 0;
    if (!ListHistory(mounted, "HEBRACKE", [&](const HistoryRecord&) { return ++lines > 0; }))
      _exit(6);
    _exit(lines == 1 ? 0 : 7);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no private tmpfs can be mounted here";
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A disk that fills at any point of a posting, the commit of the ratings included, is said to be
// full, not hidden behind the roll-back that follows. Posted on a small tmpfs with less and less
// room left (root only, as above).
TEST_F(HostileFolder, APostingOnAFullDiskSaysTheDiskIsFull) {
  const std::string mountPoint = dir() + "/small";
  fs::create_directory(mountPoint);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) ||
        mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=1m") != 0) {
      _exit(77);
    }
    League mounted(mountPoint);
    if (!WriteDivisionFiles(mounted, kDivision, boxers, {})) _exit(2);
    const std::string filler = mountPoint + "/filler";
    int failed = 0;
    for (long room = 160 * 1024; room >= 0; room -= 4096) {
      fs::remove(filler);
      struct statvfs disk {};
      if (statvfs(mountPoint.c_str(), &disk) != 0) _exit(3);
      const long free = static_cast<long>(disk.f_bavail * disk.f_frsize);
      {
        std::ofstream out(filler, std::ios::binary);
        const std::string block(4096, 'x');
        for (long left = free - room; left > 0; left -= 4096) out.write(block.data(), 4096);
      }
      const Result<std::uint32_t> posted = PostBout(mounted, Bout(), kWhen);
      if (posted) continue;
      ++failed;
      const int status = posted.status().recordStatus();
      if (status != kBtrDiskFull) _exit(10 + status % 100);
    }
    _exit(failed > 0 ? 0 : 4);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no private tmpfs can be mounted here";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "10 + the status reported instead of a full disk";
}

}  // namespace
}  // namespace ringwald::data
