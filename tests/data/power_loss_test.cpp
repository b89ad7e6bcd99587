// SPDX-License-Identifier: GPL-3.0-or-later
// Posting through a power loss: a child posts a season's worth of bouts in one action, with the
// ratings and the histories written without a sync, and loses every unsynced write at a random
// instant; the next program on the "restarted" machine opens the league. Every bout the child
// was told was posted must be there whole, and no bout may be half there.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "data/bout_log.h"
#include "data/boxer_file.h"
#include "data/btrieve_testing.h"
#include "data/history_file.h"
#include "data/history_record.h"
#include "data/league_archive.h"
#include "data/posting.h"
#include "data/ratings_file.h"
#include "data_fixture.h"

namespace ringwald::data {
namespace {

using testing::BoxRecorder;
using testing::MakeBoxer;

constexpr int kDivision = 5;
constexpr std::time_t kFirstDate = 1'000'000'000;

struct Stable {
  const char* last;
  const char* stem;
};
constexpr Stable kStable[] = {
    {"ABLE", "ABLE"}, {"BAKER", "BAKER"}, {"CROSS", "CROSS"}, {"DUNN", "DUNN"}};

class PowerLossTest : public testing::DataDirTest {
 protected:
  void SetUp() override {
    DataDirTest::SetUp();
    std::vector<records::BoxerRecord> boxers;
    for (const Stable& s : kStable) boxers.push_back(MakeBoxer(s.last, "JOE", "USA", s.stem));
    ASSERT_TRUE(WriteDivisionFiles(league(), kDivision, boxers, {}));
    m_boxers = boxers;
  }

  FinishedBout Bout(std::size_t first, std::size_t second, unsigned k) const {
    FinishedBout b;
    b.division = kDivision;
    b.scheduledRounds = 10;
    b.seed = static_cast<std::uint16_t>(k);
    b.result = k % 3 == 0 ? records::BoutResult::Ko : records::BoutResult::Decision;
    b.winner = k % 5 == 0 ? BoutWinner::First : BoutWinner::Second;
    b.stoppageRound = b.result == records::BoutResult::Ko ? 4 : 0;
    b.first = m_boxers[first];
    b.second = m_boxers[second];
    return b;
  }

  // Forks a child that posts `bouts` bouts in one action and loses power at instant `instant`;
  // returns the numbers of the bouts it was told were posted.
  // With `group` above 1 the bouts go through the action's groups and are told posted when
  // their group is.
  std::vector<std::uint32_t> PostUntilPowerLoss(unsigned trial, int bouts, long instant,
                                                std::size_t group) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(fds[0]);
      BoxRecorder quiet;
      League own(league().folder());
      SimulatePowerLoss(instant);
      PostingAction action(own, group);
      auto tell = [&](std::uint32_t number) {
        if (::write(fds[1], &number, sizeof number) != sizeof number) ::_exit(4);
      };
      std::size_t groups = 0;
      auto tellGroup = [&] {
        if (action.groupsPosted() == groups) return;
        groups = action.groupsPosted();
        for (std::uint32_t number : action.lastGroup()) {
          if (number == 0) ::_exit(3);
          tell(number);
        }
      };
      for (int k = 0; k < bouts; ++k) {
        const unsigned n = trial * 1000 + static_cast<unsigned>(k);
        const std::size_t first = n % 4, second = (n / 4 + 1 + n) % 4;
        if (first == second) continue;
        const FinishedBout bout = Bout(first, second, n);
        const std::time_t when = kFirstDate + trial * 86400 + k;
        if (group > 1) {
          if (action.post(bout, when) != 0) ::_exit(3);
          tellGroup();
          continue;
        }
        const Result<std::uint32_t> posted = PostBout(own, bout, when);
        if (!posted) ::_exit(3);
        tell(*posted);
      }
      if (action.flush() != 0) ::_exit(3);
      tellGroup();
      if (!action.finish()) ::_exit(5);
      ::_exit(0);
    }
    ::close(fds[1]);
    std::vector<std::uint32_t> told;
    std::uint32_t number = 0;
    while (::read(fds[0], &number, sizeof number) == sizeof number) told.push_back(number);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    return told;
  }

  // Opens the league as a program does after the restart and checks that the log, the ratings
  // and the histories agree bout for bout; returns the bouts in the log.
  std::set<std::uint32_t> CheckWhole() {
    BoxRecorder boxes;
    const Status recovered = RecoverPendingBouts(league());
    EXPECT_TRUE(recovered) << recovered.problem();
    std::set<std::uint32_t> logged;
    std::map<std::string, std::uint32_t> bouts;  // by stem
    EXPECT_TRUE(ListBouts(league(), [&](const LoggedBout& e) {
      EXPECT_EQ(e.state, BoutState::Posted) << e.number;
      EXPECT_EQ(e.number, logged.size() + 1);
      logged.insert(e.number);
      ++bouts[HistoryStemOf(e.bout.first)];
      ++bouts[HistoryStemOf(e.bout.second)];
      return true;
    }));
    std::size_t row = 0;
    EXPECT_TRUE(ListRatings(league(), kDivision, 0, [&](const RatingsRecord& r) {
      const CareerLine line = ParseCareerLine(r);
      const std::string stem = kStable[row++].stem;
      EXPECT_EQ(line.wins + line.losses + line.draws, bouts[stem]) << stem;
      return true;
    }));
    for (const Stable& s : kStable) {
      std::uint32_t lines = 0;
      EXPECT_TRUE(ListHistory(league(), s.stem, [&](const HistoryRecord& h) {
        const HistoryEntry e = ParseHistoryRecord(h);
        EXPECT_EQ(e.wins + e.losses + e.draws, ++lines) << s.stem;
        return true;
      }));
      EXPECT_EQ(lines, bouts[s.stem]) << s.stem;
    }
    EXPECT_TRUE(boxes.boxes.empty()) << boxes.boxes.front().text;
    return logged;
  }

 private:
  std::vector<records::BoxerRecord> m_boxers;
};

TEST_F(PowerLossTest, NoBoutReportedPostedIsLostAndNoneIsHalfPosted) {
  std::mt19937 random(20270104);
  // A bout is some 40 writes and syncs; the instants reach past the end of most actions.
  std::uniform_int_distribution<long> instant(0, 500);
  for (unsigned trial = 0; trial < 40; ++trial) {
    // Every other child posts in groups of 4, as a season does in its groups.
    const std::size_t group = trial % 2 == 0 ? 1 : 4;
    const std::vector<std::uint32_t> told = PostUntilPowerLoss(trial, 12, instant(random), group);
    SimulateMachineRestart();
    const std::set<std::uint32_t> logged = CheckWhole();
    for (std::uint32_t number : told) {
      EXPECT_TRUE(logged.count(number)) << trial << " (groups of " << group << "): " << number;
    }
    if (HasFailure()) return;
  }
}

// A season keeps its files open between its bouts. A restore in between puts other files at
// their paths: the next bout goes into those, not into the files the restore put aside.
TEST_F(PowerLossTest, AnActionPostsIntoTheFilesARestorePutInPlace) {
  const std::string archive = dir() + ".rwl";
  {
    PostingAction action(league());
    ASSERT_TRUE(PostBout(league(), Bout(0, 1, 1), kFirstDate));
    ASSERT_TRUE(BackupLeague(league(), archive, false));
    // Lost with the files that the restore puts aside.
    ASSERT_TRUE(PostBout(league(), Bout(2, 3, 2), kFirstDate + 1));
    const Result<std::string> restored = RestoreLeague(league(), archive);
    ASSERT_TRUE(restored) << restored.status().message();
    ASSERT_TRUE(PostBout(league(), Bout(0, 2, 3), kFirstDate + 2));
    EXPECT_TRUE(action.finish());
  }
  EXPECT_EQ(CheckWhole().size(), 2u);
  std::error_code ignored;
  std::filesystem::remove(archive, ignored);
  const std::filesystem::path folder(dir());
  for (const auto& entry : std::filesystem::directory_iterator(folder.parent_path(), ignored)) {
    if (entry.path().filename().string().rfind(folder.filename().string() + ".backup-", 0) == 0) {
      std::filesystem::remove_all(entry.path(), ignored);
    }
  }
}

}  // namespace
}  // namespace ringwald::data
