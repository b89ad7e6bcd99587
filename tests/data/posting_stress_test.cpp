// SPDX-License-Identifier: GPL-3.0-or-later
// Posting under stress: another program killed at random instants while it posts, and two
// programs posting for the same boxers at once.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "data/bout_log.h"
#include "data/history_file.h"
#include "data/history_record.h"
#include "data/posting.h"
#include "data/ratings_file.h"
#include "data/titles.h"
#include "data_fixture.h"

namespace ringwald::data {
namespace {

using testing::BoxRecorder;
using testing::MakeBoxer;

constexpr int kDivision = 3;
constexpr std::time_t kFirstDate = 900000000;

// A running posting_helper with a pipe from its stdout.
class Helper {
 public:
  Helper(const std::string& dir, std::time_t firstDate, long count, bool title = false) {
    int fds[2];
    if (::pipe(fds) != 0) return;
    m_pid = ::fork();
    if (m_pid == 0) {
      ::dup2(fds[1], STDOUT_FILENO);
      ::close(fds[0]);
      ::close(fds[1]);
      std::string first = std::to_string(firstDate);
      std::string n = std::to_string(count);
      ::execl(POSTING_HELPER, POSTING_HELPER, dir.c_str(), first.c_str(), n.c_str(),
              title ? "title" : static_cast<char*>(nullptr), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(fds[1]);
    m_out = fds[0];
  }
  ~Helper() {
    if (m_pid > 0) {
      ::kill(m_pid, SIGKILL);
      wait();
    }
    if (m_out >= 0) ::close(m_out);
  }
  Helper(const Helper&) = delete;
  Helper& operator=(const Helper&) = delete;

  // Blocks until the helper reports `bouts` more bouts; false when it ended first.
  bool awaitBouts(int bouts) {
    char buffer[64];
    while (bouts > 0) {
      ssize_t n = ::read(m_out, buffer,
                         std::min<std::size_t>(sizeof buffer, static_cast<std::size_t>(bouts)));
      if (n <= 0) return false;
      bouts -= static_cast<int>(n);
    }
    return true;
  }

  void killNow() { ::kill(m_pid, SIGKILL); }

  // The exit status, or -signal.
  int wait() {
    int status = 0;
    if (m_pid <= 0 || ::waitpid(m_pid, &status, 0) != m_pid) return -1000;
    m_pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
  }

 private:
  pid_t m_pid = -1;
  int m_out = -1;
};

struct BoxerState {
  std::uint32_t counted = 0;          // bouts in the ratings
  std::size_t histories = 0;          // records in the history
  std::vector<std::uint32_t> totals;  // bouts counted after each history record, by date
  std::size_t logged = 0;             // posted bouts in the log
};

class PostingStressTest : public testing::DataDirTest {
 protected:
  void SetUp() override {
    DataDirTest::SetUp();
    ASSERT_TRUE(WriteDivisionFiles(
        league(), kDivision,
        {MakeBoxer("SMITH", "JOHN", "USA", "SMITH"), MakeBoxer("JONES", "ROY", "USA", "JONES")},
        {}));
  }

  // Opens the league as the programs do (finishing what a kill left), then reads every file whole
  // and checks each record; returns the two boxers' states.
  std::vector<BoxerState> Check() {
    BoxRecorder boxes;
    const Status recovered = RecoverPendingBouts(league());
    EXPECT_TRUE(recovered) << recovered.problem();
    std::size_t logged = 0;
    EXPECT_TRUE(ListBouts(league(), [&](const LoggedBout& e) {
      EXPECT_EQ(e.state, BoutState::Posted) << e.number;
      EXPECT_EQ(e.number, logged + 1);
      ++logged;
      return true;
    }));
    std::vector<BoxerState> states;
    std::vector<RatingsRecord> ratings;
    EXPECT_TRUE(ListRatings(league(), kDivision, 0, [&](const RatingsRecord& r) {
      ratings.push_back(r);
      return true;
    }));
    EXPECT_EQ(ratings.size(), 2u);
    for (const char* stem : {"JONES", "SMITH"}) {  // name order, as the ratings list
      BoxerState state;
      state.logged = logged;
      if (states.size() < ratings.size()) {
        const RatingsRecord& r = ratings[states.size()];
        EXPECT_TRUE(IsWellFormedCareerLine(r)) << std::string(r.bytes.data(), r.bytes.size());
        CareerLine line = ParseCareerLine(r);
        state.counted = line.wins + line.losses + line.draws;
      }
      EXPECT_TRUE(ListHistory(league(), stem, [&](const HistoryRecord& h) {
        EXPECT_TRUE(IsWellFormedHistoryRecord(h));
        HistoryEntry e = ParseHistoryRecord(h);
        std::uint32_t total = e.wins + e.losses + e.draws;
        EXPECT_LE(total, state.counted);
        state.totals.push_back(total);
        ++state.histories;
        return true;
      }));
      states.push_back(state);
    }
    EXPECT_TRUE(boxes.boxes.empty()) << boxes.boxes.front().text;
    return states;
  }
};

TEST_F(PostingStressTest, APostingKilledAtAnyInstantIsFinishedOrRolledBackWhole) {
  std::mt19937 random(20240611);
  std::uniform_int_distribution<int> boutsBefore(0, 2);
  std::uniform_int_distribution<int> microseconds(0, 3000);
  std::vector<BoxerState> before = Check();
  std::uint32_t posted = 0;
  for (int kill = 0; kill < 200; ++kill) {
    {
      Helper helper(dir(), kFirstDate + kill * 1000, 0);
      int bouts = boutsBefore(random);
      ASSERT_TRUE(helper.awaitBouts(bouts)) << "the helper stopped";
      // Then a random instant into the next bout.
      auto deadline =
          std::chrono::steady_clock::now() + std::chrono::microseconds(microseconds(random));
      while (std::chrono::steady_clock::now() < deadline) {
      }
      helper.killNow();
      ASSERT_EQ(helper.wait(), -SIGKILL);
    }
    std::vector<BoxerState> after = Check();
    ASSERT_EQ(after.size(), 2u);
    for (std::size_t b = 0; b < after.size(); ++b) {
      // Every counted bout has both history records and its log entry, and nothing else does.
      EXPECT_EQ(after[b].counted, after[b].histories) << kill;
      EXPECT_EQ(after[b].counted, after[b].logged) << kill;
      EXPECT_GE(after[b].counted, before[b].counted);
      // One program posting: the figures grow from record to record.
      for (std::size_t i = 1; i < after[b].totals.size(); ++i) {
        EXPECT_EQ(after[b].totals[i], after[b].totals[i - 1] + 1);
      }
    }
    posted += after[0].counted - before[0].counted;
    before = after;
    if (HasFailure()) break;
  }
  EXPECT_GT(posted, 100u) << "too few bouts were posted to tell anything";
}

TEST_F(PostingStressTest, ATitleBoutKilledAtAnyInstantLeavesTheLineageOfTheBoutsPostedWhole) {
  // Every bout is for the title and none is drawn: the lineage follows the winners of the bouts
  // in the log, a new reign whenever the other boxer wins.
  std::mt19937 random(20270101);
  std::uniform_int_distribution<int> microseconds(0, 3000);
  for (int kill = 0; kill < 60; ++kill) {
    {
      Helper helper(dir(), kFirstDate + kill * 1000, 0, true);
      ASSERT_TRUE(helper.awaitBouts(kill % 2)) << "the helper stopped";
      // Then a random instant into the next bout.
      auto deadline =
          std::chrono::steady_clock::now() + std::chrono::microseconds(microseconds(random));
      while (std::chrono::steady_clock::now() < deadline) {
      }
      helper.killNow();
      ASSERT_EQ(helper.wait(), -SIGKILL);
    }
    std::vector<BoxerState> after = Check();
    ASSERT_EQ(after.size(), 2u);
    std::vector<LoggedBout> bouts;
    ASSERT_TRUE(ListBouts(league(), [&](const LoggedBout& e) {
      bouts.push_back(e);
      return true;
    }));
    Championships titles;
    ASSERT_TRUE(ReadChampionships(league(), titles));
    const DivisionTitle& title = titles.of(kDivision);
    std::size_t reigns = 0;
    int defences = 0;
    records::BoxerKey champion{};
    for (const LoggedBout& e : bouts) {
      const records::BoxerKey winner =
          records::KeyOf(e.bout.winner == BoutWinner::First ? e.bout.first : e.bout.second);
      if (reigns > 0 && winner == champion) {
        ++defences;
      } else {
        ++reigns;
        defences = 0;
        champion = winner;
      }
    }
    ASSERT_EQ(title.reigns.size(), reigns) << kill;
    EXPECT_EQ(titles.titleBouts.size(), bouts.size());
    if (reigns > 0) {
      ASSERT_NE(title.champion(), nullptr);
      EXPECT_EQ(title.champion()->champion, champion);
      EXPECT_EQ(title.champion()->defences, defences);
    }
    if (HasFailure()) break;
  }
}

TEST_F(PostingStressTest, TwoProgramsPostingForTheSameBoxersAreBothCounted) {
  constexpr int kBouts = 200;
  {
    Helper first(dir(), kFirstDate, kBouts);
    Helper second(dir(), kFirstDate, kBouts);  // the same dates: their history records collide
    EXPECT_EQ(first.wait(), 0);
    EXPECT_EQ(second.wait(), 0);
  }
  std::vector<BoxerState> states = Check();
  ASSERT_EQ(states.size(), 2u);
  for (BoxerState& state : states) {
    EXPECT_EQ(state.counted, 2u * kBouts);
    EXPECT_EQ(state.histories, 2u * kBouts);
    EXPECT_EQ(state.logged, 2u * kBouts);
    // Each posting wrote the figures it counted, 1 to 400, and the dates follow the counting.
    for (std::size_t i = 0; i < state.totals.size(); ++i) EXPECT_EQ(state.totals[i], i + 1);
  }
}

}  // namespace
}  // namespace ringwald::data
