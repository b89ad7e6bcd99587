// SPDX-License-Identifier: GPL-3.0-or-later
// Posting through a power loss: a child posts a season's worth of bouts in one action, with the
// ratings and the histories written without a sync, and loses every unsynced write at a random
// instant; the next program on the "restarted" machine opens the league. Every bout the child
// was told was posted must be there whole, and no bout may be half there.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "data/bout_log.h"
#include "data/boxer_file.h"
#include "data/btrieve_testing.h"
#include "data/data_file.h"
#include "data/history_file.h"
#include "data/history_record.h"
#include "data/league_archive.h"
#include "data/league_folder.h"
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
  // their group is. From bout `finishAfter` on (when it is given) the action is finished and
  // each bout is posted on its own.
  std::vector<std::uint32_t> PostUntilPowerLoss(unsigned trial, int bouts, long instant,
                                                std::size_t group, int finishAfter = -1) {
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
        if (k == finishAfter) {
          if (action.flush() != 0) ::_exit(3);
          tellGroup();
          if (!action.finish()) ::_exit(5);
          group = 1;
        }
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

  // Forks a child that posts `bouts` (pairs of stable indexes) in one action of the league at
  // `folder` and ends as a machine that stops would end it: before the action makes its files
  // durable and moves the log's durability mark past them.
  void PostAndStop(const std::string& folder,
                   const std::vector<std::pair<std::size_t, std::size_t>>& bouts) {
    const pid_t child = ::fork();
    if (child == 0) {
      BoxRecorder quiet;
      League own(folder);
      PostingAction action(own);
      for (unsigned k = 0; k < bouts.size(); ++k) {
        if (!PostBout(own, Bout(bouts[k].first, bouts[k].second, k + 1), kFirstDate + k * 86400)) {
          ::_exit(3);
        }
      }
      ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }

  const records::BoxerRecord& boxer(std::size_t index) const { return m_boxers[index]; }

  // The league as SetUp made it: the division's two files, no log and no history.
  void Reset() {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(dir(), ignored)) {
      std::filesystem::remove_all(entry.path(), ignored);
    }
    ASSERT_TRUE(WriteDivisionFiles(league(), kDivision, m_boxers, {}));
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

// The entries after the log's durability mark are written again after the machine stopped. One
// that cannot be (a file of its bout damaged, a ratings line that says something else, a boxer's
// record gone) is set aside, said once, and the others are written again: the league opens,
// posts and backs up, and the log still holds the bout set aside. A full disk on the way only
// leaves the entries for the next opening.
TEST_F(PowerLossTest, AnEntryThatCannotBeWrittenAgainAfterARestartIsSetAsideAndTheRestAreWritten) {
  // Bout 2 is DUNN's only bout; bout 3's line in ABLE's history is lost, as a power loss loses it.
  struct Damage {
    const char* kind;
    std::function<void(const League&)> plant;
    bool backsUp;  // the damaged file is still a record file, so the league can be backed up
    const char* why;
  };
  // Changes DUNN's ratings record, read into `record` at `key`.
  using RatingsChange = std::function<void(DataFile&, RatingsRecord&, RecordKey&)>;
  auto ratingsOfDunn = [this](const League& at, const RatingsChange& change) {
    DataFile ratings(at.divisionFilePath(kDivision, DataFileKind::RatingsFile),
                     kRatingsRecordLength);
    ASSERT_EQ(ratings.open(), kBtrOk);
    RatingsRecord record;
    RecordKey key = RecordKey::Of(records::KeyOf(boxer(3)));
    ASSERT_EQ(ratings.get(kBtrGetEqual, record.bytes.data(), key.data(), 0), kBtrOk);
    change(ratings, record, key);
  };
  const std::vector<Damage> damages = {
      {"his ratings line garbled",
       [&](const League& at) {
         ratingsOfDunn(at, [](DataFile& ratings, RatingsRecord& record, RecordKey& key) {
           std::fill_n(record.bytes.begin() + kCareerLineOffset, CareerText().size(), '#');
           ASSERT_EQ(ratings.update(record.bytes.data(), key.data()), kBtrOk);
         });
       },
       true, "are not those of bout 2"},
      {"his ratings record gone",
       [&](const League& at) {
         ratingsOfDunn(at, [](DataFile& ratings, RatingsRecord&, RecordKey&) {
           ASSERT_EQ(ratings.remove(), kBtrOk);
         });
       },
       true, "WELTER.RAT: key value not found"},
      {"his history scribbled over",
       [](const League& at) {
         const std::string history = *at.historyFilePath("DUNN");
         for (const char* journal : {"-wal", "-shm"}) std::filesystem::remove(history + journal);
         std::ofstream(history, std::ios::binary | std::ios::trunc) << "scribbled over";
       },
       false, "DUNN.REC"},
  };
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.kind);
    const std::string folder = dir() + "/" + std::to_string(&damage - damages.data());
    std::filesystem::create_directory(folder);
    League at(folder);
    ASSERT_TRUE(WriteDivisionFiles(at, kDivision, {boxer(0), boxer(1), boxer(2), boxer(3)}, {}));
    PostAndStop(folder, {{0, 1}, {2, 3}, {0, 2}});
    std::vector<LoggedBout> posted;
    ASSERT_TRUE(ListBouts(at, [&](const LoggedBout& e) {
      posted.push_back(e);
      return true;
    }));
    ASSERT_EQ(posted.size(), 3u);
    {
      DataFile able(*at.historyFilePath("ABLE"), kHistoryRecordLength);
      ASSERT_EQ(able.open(), kBtrOk);
      const auto date = HistoryDateKey(posted[2].sides[0].date);
      RecordKey key = RecordKey::Bytes(date.data(), date.size());
      HistoryRecord line;
      ASSERT_EQ(able.get(kBtrGetEqual, line.bytes.data(), key.data(), 0), kBtrOk);
      ASSERT_EQ(able.remove(), kBtrOk);
    }
    damage.plant(at);
    SimulateMachineRestart();

    BoxRecorder boxes;
    auto states = [&] {
      std::string text;
      EXPECT_TRUE(ListBouts(at, [&](const LoggedBout& e) {
        text += static_cast<char>(e.state);
        return true;
      }));
      return text;
    };
    const std::string unchanged = states();
    SimulateWriteFault(SimulatedFault::DiskFull, 0);
    EXPECT_FALSE(RecoverPendingBouts(at));
    SimulateWriteFault(SimulatedFault::None);
    EXPECT_TRUE(at.takeSetAsideNotes().empty());
    EXPECT_EQ(states(), unchanged);

    // The programs open the league and say what was set aside, in the note alone.
    boxes.boxes.clear();
    LeagueOpening opening = OpenLeague(folder, true);
    EXPECT_EQ(opening.problem, LeagueProblem::None) << opening.message;
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{});
    ASSERT_EQ(opening.setAside.size(), 1u);
    const std::string& note = opening.setAside[0];
    EXPECT_EQ(note.rfind(at.boutLogPath() +
                             ": bout 2, posted before the machine stopped, could not be written "
                             "again from the log after it and is set aside; the league is used "
                             "without it: ",
                         0),
              0u)
        << note;
    EXPECT_NE(note.find(damage.why), std::string::npos) << note;
    const std::string settled = {static_cast<char>(BoutState::Posted),
                                 static_cast<char>(BoutState::SetAside),
                                 static_cast<char>(BoutState::Posted)};
    EXPECT_EQ(states(), settled);
    // Bout 3 was written again: ABLE's history holds both his bouts, counted as his ratings say.
    std::vector<HistoryEntry> able;
    EXPECT_TRUE(ListHistory(at, "ABLE", [&](const HistoryRecord& h) {
      able.push_back(ParseHistoryRecord(h));
      return true;
    }));
    ASSERT_EQ(able.size(), 2u);
    EXPECT_EQ(able[1].wins + able[1].losses + able[1].draws, 2u);
    EXPECT_EQ(able[1].date, posted[2].sides[0].date);
    // Nothing lost: the log still holds bout 2 whole.
    std::vector<LoggedBout> logged;
    EXPECT_TRUE(ListBouts(at, [&](const LoggedBout& e) {
      logged.push_back(e);
      return true;
    }));
    ASSERT_EQ(logged.size(), 3u);
    EXPECT_EQ(records::KeyOf(logged[1].bout.second), records::KeyOf(boxer(3)));
    EXPECT_EQ(logged[1].sides[1].after, posted[1].sides[1].after);

    // Said once: the next restart finds nothing more to write again.
    SimulateMachineRestart();
    EXPECT_TRUE(RecoverPendingBouts(at));
    EXPECT_TRUE(at.takeSetAsideNotes().empty());

    // The league goes on.
    const Result<std::uint32_t> next = PostBout(at, Bout(0, 1, 4), kFirstDate + 10 * 86400);
    EXPECT_TRUE(next) << next.status().messageWithProblem();
    EXPECT_EQ(next.ok() ? *next : 0u, 4u);
    const std::string archive = folder + ".rwl";
    EXPECT_EQ(BackupLeague(at, archive, false).ok(), damage.backsUp);
    std::filesystem::remove(archive);
  }
}

// A group writes each history file in one transaction. A disk that fails at any write of a
// group leaves a prefix of its bouts posted, the rest not, and the league whole after the next
// opening (a bout whose roll-back failed too is finished there instead).
TEST_F(PowerLossTest, AGroupCutShortByAFailingDiskPostsAPrefixOfItsBouts) {
  bool whole = false;
  std::size_t logged = 0;
  for (int writes = 0; !whole && writes < 400; ++writes) {
    std::vector<std::uint32_t> numbers;
    std::size_t failed = 0;
    {
      BoxRecorder boxes;
      PostingAction action(league(), 6);
      // Every boxer fights three times in the group: his history gets three records in it.
      const std::size_t pairs[6][2] = {{0, 1}, {2, 3}, {0, 2}, {1, 3}, {0, 3}, {1, 2}};
      for (unsigned k = 0; k < 5; ++k) {
        ASSERT_EQ(action.post(Bout(pairs[k][0], pairs[k][1], k), kFirstDate + writes * 100 + k),
                  0u);
      }
      SimulateWriteFault(SimulatedFault::DiskFull, writes);
      failed = action.post(Bout(pairs[5][0], pairs[5][1], 5), kFirstDate + writes * 100 + 5);
      SimulateWriteFault(SimulatedFault::None);
      numbers = action.lastGroup();
      if (failed > 0) {
        EXPECT_FALSE(action.lastFailure()) << writes;
      }
      static_cast<void>(action.finish());
    }
    ASSERT_EQ(numbers.size(), 6u);
    const auto firstMissing = std::find(numbers.begin(), numbers.end(), 0u);
    EXPECT_EQ(static_cast<std::size_t>(numbers.end() - firstMissing), failed) << writes;
    EXPECT_TRUE(std::all_of(firstMissing, numbers.end(), [](std::uint32_t n) { return n == 0; }))
        << writes;
    const std::set<std::uint32_t> now = CheckWhole();
    for (const std::string& note : league().takeSetAsideNotes())
      ADD_FAILURE() << writes << ": " << note;
    for (auto n = numbers.begin(); n != firstMissing; ++n) EXPECT_TRUE(now.count(*n)) << writes;
    EXPECT_GE(now.size(), logged + (6 - failed)) << writes;
    logged = now.size();
    whole = failed == 0;
    if (HasFailure()) return;
  }
  EXPECT_TRUE(whole);
}

// An action makes each boxer's history with his first bout and syncs their folder only when it
// ends: a power loss before that loses the new histories whole, and the next opening makes them
// again from the log.
TEST_F(PowerLossTest, HistoriesThatAPowerLossTookAreMadeAgainFromTheLog) {
  std::mt19937 random(20270105);
  std::uniform_int_distribution<long> instant(0, 250);
  int lost = 0;
  for (unsigned trial = 0; trial < 16; ++trial) {
    Reset();
    // Every other child ends its first action after four bouts and posts the rest one by one:
    // the histories its groups made must be on the disk before the log's mark passes them.
    const std::vector<std::uint32_t> told =
        PostUntilPowerLoss(trial, 8, instant(random), 4, trial % 2 == 0 ? -1 : 4);
    SimulateMachineRestart();
    if (!told.empty() && !std::filesystem::exists(dir() + "/ABLE.REC")) ++lost;
    const std::set<std::uint32_t> logged = CheckWhole();
    for (std::uint32_t number : told) EXPECT_TRUE(logged.count(number)) << trial << ": " << number;
    if (HasFailure()) return;
  }
  EXPECT_GT(lost, 0);  // the instants reach bouts told posted whose histories were lost
}

// A group keeps open every history it writes until it is posted: in a division of many boxers,
// a group is posted before its boxers outnumber the files an action keeps open.
TEST_F(PowerLossTest, AGroupOfManyBoxersIsPostedBeforeTheyOutnumberTheKeptFiles) {
  constexpr int kCrowd = 6;
  std::vector<records::BoxerRecord> crowd;
  for (int i = 0; i < 80; ++i) {
    const std::string name = "BOXER" + std::string(1, static_cast<char>('A' + i / 26)) +
                             std::string(1, static_cast<char>('A' + i % 26));
    crowd.push_back(MakeBoxer(name, "JOE", "USA", name.substr(3)));
  }
  ASSERT_TRUE(WriteDivisionFiles(league(), kCrowd, crowd, {}));
  PostingAction action(league(), 128);
  std::size_t failed = 0;
  for (std::size_t k = 0; k < 40; ++k) {
    FinishedBout bout = Bout(0, 1, static_cast<unsigned>(k));
    bout.division = kCrowd;
    bout.first = crowd[2 * k];
    bout.second = crowd[2 * k + 1];
    failed += action.post(bout, kFirstDate + static_cast<std::time_t>(k));
  }
  // The first 32 bouts bring 64 boxers: the 33rd starts the next group.
  EXPECT_EQ(action.groupsPosted(), 1u);
  EXPECT_EQ(action.lastGroup().size(), 32u);
  failed += action.flush();
  EXPECT_EQ(failed, 0u);
  EXPECT_TRUE(action.finish());
  std::size_t posted = 0;
  EXPECT_TRUE(ListBouts(league(), [&](const LoggedBout& e) {
    posted += e.state == BoutState::Posted ? 1 : 0;
    return true;
  }));
  EXPECT_EQ(posted, 40u);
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
