// SPDX-License-Identifier: GPL-3.0-or-later
// What the record manager does when the world fails it: a full disk, a failing device, a
// directory or file it may not write, another program holding the write lock, a process killed
// in the middle of a write, and two programs updating the same record at once.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "data/btrieve_testing.h"
#include "tests/data/btrieve_fixture.h"

namespace ringwald::data::testing {
namespace {

using Names = std::vector<std::string>;

// Clears the fault when the test ends, whatever happens.
struct FaultGuard {
  FaultGuard(SimulatedFault fault, int writesBeforeFault) {
    SimulateWriteFault(fault, writesBeforeFault);
  }
  ~FaultGuard() { SimulateWriteFault(SimulatedFault::None); }
};

// Makes file permissions bind this process even when it runs as root, by dropping the
// capabilities that override them for as long as the guard lives.
class PermissionsBind {
 public:
  PermissionsBind() {
    m_header.version = _LINUX_CAPABILITY_VERSION_3;
    m_header.pid = 0;
    if (syscall(SYS_capget, &m_header, m_saved) != 0) return;
    __user_cap_data_struct reduced[2] = {m_saved[0], m_saved[1]};
    reduced[0].effective &=
        ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
    m_active = syscall(SYS_capset, &m_header, reduced) == 0;
  }
  ~PermissionsBind() {
    if (m_active) syscall(SYS_capset, &m_header, m_saved);
  }
  PermissionsBind(const PermissionsBind&) = delete;
  PermissionsBind& operator=(const PermissionsBind&) = delete;

 private:
  __user_cap_header_struct m_header{};
  __user_cap_data_struct m_saved[2]{};
  bool m_active = false;
};

class BtrieveFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    path = dir.file("RATINGS.RAT");
    ASSERT_EQ(CreateTestFile(path), kBtrOk);
    ASSERT_EQ(rm.open(path), kBtrOk);
    ASSERT_EQ(rm.insert(TestRecord("A", 1)), kBtrOk);
    ASSERT_EQ(rm.insert(TestRecord("B", 2)), kBtrOk);
  }

  // The records of the file as a fresh reader sees them.
  Names contents(int key = 0) {
    Caller reader;
    EXPECT_EQ(reader.open(path, kOpenReadOnly), kBtrOk);
    Names rows;
    for (int s = reader.getFirst(key); s == kBtrOk; s = reader.getNext(key)) {
      rows.push_back(reader.record);
    }
    return rows;
  }

  ScratchDirectory dir;
  std::string path;
  Caller rm;
};

TEST_F(BtrieveFaults, AFullDiskRefusesTheWriteAndLosesNothing) {
  Names before = contents();
  {
    FaultGuard full(SimulatedFault::DiskFull, 0);
    EXPECT_EQ(rm.insert(TestRecord("C", 3)), kBtrDiskFull);
    ASSERT_EQ(rm.getEqual("A     "), kBtrOk);
    EXPECT_EQ(rm.update(TestRecord("A", 5)), kBtrDiskFull);
    EXPECT_EQ(CreateTestFile(dir.file("NEW.REC")), kBtrDiskFull);
  }
  EXPECT_EQ(contents(), before);
  EXPECT_FALSE(std::filesystem::exists(dir.file("NEW.REC")));
  EXPECT_EQ(rm.insert(TestRecord("C", 3)), kBtrOk);
}

TEST_F(BtrieveFaults, AFailingDeviceIsAnIoError) {
  Names before = contents();
  {
    FaultGuard failing(SimulatedFault::IoError, 0);
    EXPECT_EQ(rm.insert(TestRecord("C", 3)), kBtrIoError);
  }
  EXPECT_EQ(contents(), before);
}

TEST_F(BtrieveFaults, ATransactionCutByAFullDiskAtAnyWriteIsWholeOrAbsent) {
  const Names before = contents();
  const Names after = {TestRecord("A", 7), TestRecord("B", 2), TestRecord("C", 3)};
  bool sawFailure = false;
  for (int writes = 0; writes < 40; ++writes) {
    {
      FaultGuard full(SimulatedFault::DiskFull, writes);
      int status = rm.call(kBtrBeginTransaction);
      if (status == kBtrOk) status = rm.getEqual("A     ");
      if (status == kBtrOk) status = rm.update(TestRecord("A", 7));
      if (status == kBtrOk) status = rm.insert(TestRecord("C", 3));
      int end = rm.call(status == kBtrOk ? kBtrEndTransaction : kBtrAbortTransaction);
      if (status == kBtrOk) status = end;
      if (status == kBtrOk) break;
      EXPECT_EQ(status, kBtrDiskFull) << "after " << writes << " writes";
      sawFailure = true;
    }
    ASSERT_EQ(contents(), before) << "after " << writes << " writes";
  }
  EXPECT_TRUE(sawFailure);
  EXPECT_EQ(contents(), after);
}

// Whatever write of Create the disk fills up at, the name holds either nothing (a new file) or
// the old file as it was (a replaced one), never part of a file; nothing is left beside it; and
// once there is room again, Create makes a whole file.
TEST_F(BtrieveFaults, ACreationCutByAFullDiskAtAnyWriteLeavesNothingUnderTheName) {
  ASSERT_EQ(rm.close(), kBtrOk);
  for (bool replacing : {false, true}) {
    const std::string target = replacing ? path : dir.file("NEW.REC");
    const Names before = replacing ? contents() : Names{};
    bool created = false;
    int writes = 0;
    for (; writes < 200 && !created; ++writes) {
      int status = kBtrOk;
      {
        FaultGuard full(SimulatedFault::DiskFull, writes);
        status = CreateTestFile(target);
      }
      created = status == kBtrOk;
      if (!created) {
        EXPECT_EQ(status, kBtrDiskFull) << writes;
        if (replacing) {
          EXPECT_EQ(contents(), before) << writes;
        } else {
          EXPECT_FALSE(std::filesystem::exists(target)) << writes;
        }
      }
      for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        std::string name = entry.path().filename().string();
        EXPECT_EQ(name.find(".new-"), std::string::npos) << name << " after " << writes;
      }
    }
    EXPECT_TRUE(created);
    EXPECT_GT(writes, 1);
    Caller writer;
    ASSERT_EQ(writer.open(target), kBtrOk);
    EXPECT_EQ(writer.list(0), Names{}) << replacing;
    EXPECT_EQ(writer.insert(TestRecord("D", 4)), kBtrOk);
  }
}

TEST_F(BtrieveFaults, EndAfterAWriteThatEndedTheTransactionReturnsItsStatus) {
  ASSERT_EQ(rm.call(kBtrBeginTransaction), kBtrOk);
  {
    // Many records, so that the write reaches the disk before the commit.
    FaultGuard full(SimulatedFault::DiskFull, 0);
    int status = kBtrOk;
    for (int i = 0; i < 200000 && status == kBtrOk; ++i) {
      status = rm.insert(TestRecord("N" + std::to_string(i), i, std::string(11, 'x')));
    }
    ASSERT_EQ(status, kBtrDiskFull);
  }
  EXPECT_EQ(rm.call(kBtrEndTransaction), kBtrDiskFull);
  EXPECT_EQ(rm.call(kBtrEndTransaction), kBtrNoTransaction);
  EXPECT_EQ(contents().size(), 2u);
}

TEST_F(BtrieveFaults, AReadOnlyDirectoryIsReadButNeverWritten) {
  ASSERT_EQ(rm.close(), kBtrOk);
  Names before = contents();
  ASSERT_FALSE(std::filesystem::exists(path + "-wal"));  // the last to close removed it
  chmod(dir.path().c_str(), 0555);
  PermissionsBind bind;
  Caller reader;
  ASSERT_EQ(reader.open(path), kBtrOk);
  EXPECT_EQ(reader.list(2), (Names{"B", "A"}));
  EXPECT_EQ(reader.insert(TestRecord("C", 3)), kBtrAccessDenied);
  ASSERT_EQ(reader.getEqual("A     "), kBtrOk);
  EXPECT_EQ(reader.update(TestRecord("A", 3)), kBtrAccessDenied);
  EXPECT_EQ(CreateTestFile(dir.file("NEW.REC")), kBtrAccessDenied);
  Caller readOnly;
  ASSERT_EQ(readOnly.open(path, kOpenReadOnly), kBtrOk);
  EXPECT_EQ(readOnly.list(0), (Names{"A", "B"}));
  reader.close();
  chmod(dir.path().c_str(), 0755);
  EXPECT_EQ(contents(), before);
}

TEST_F(BtrieveFaults, AReadOnlyFileIsReadButNeverWritten) {
  ASSERT_EQ(rm.close(), kBtrOk);
  chmod(path.c_str(), 0444);
  PermissionsBind bind;
  Caller reader;
  ASSERT_EQ(reader.open(path), kBtrOk);
  EXPECT_EQ(reader.list(0), (Names{"A", "B"}));
  EXPECT_EQ(reader.insert(TestRecord("C", 3)), kBtrAccessDenied);
}

TEST_F(BtrieveFaults, AnotherWritersLockIsWaitedForThenReported) {
  SetBusyTimeout(50);
  Caller holder;
  ASSERT_EQ(holder.open(path), kBtrOk);
  ASSERT_EQ(holder.call(kBtrBeginTransaction), kBtrOk);
  EXPECT_EQ(rm.call(kBtrBeginTransaction), kBtrFileLocked);
  EXPECT_EQ(rm.insert(TestRecord("C", 3)), kBtrRecordLocked);
  ASSERT_EQ(rm.getEqual("A     "), kBtrOk);  // readers never wait
  EXPECT_EQ(rm.update(TestRecord("A", 4)), kBtrRecordLocked);
  ASSERT_EQ(holder.call(kBtrEndTransaction), kBtrOk);
  EXPECT_EQ(rm.call(kBtrBeginTransaction), kBtrOk);
  EXPECT_EQ(rm.call(kBtrEndTransaction), kBtrOk);
  SetBusyTimeout(5000);
}

// A program stopped while it sets up the file's journal index (here: its locks, held by this
// process) holds up no reader: with nothing in the WAL, a reader in another process reads the
// file as it stands at once. Waiting for the index takes SQLite some ten seconds a statement,
// so a reader that waits is ended by the alarm.
TEST_F(BtrieveFaults, AReaderDoesNotWaitForAJournalIndexBeingSetUpElsewhere) {
  ASSERT_EQ(rm.close(), kBtrOk);
  struct Case {
    const char* when;
    off_t lockByte;
  };
  for (const Case& c : {Case{"clearing it", 128}, Case{"growing it", 120},
                        Case{"rebuilding it from the WAL", 122}}) {
    SCOPED_TRACE(c.when);
    // An index half grown: no header yet.
    int shm = open((path + "-shm").c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(shm, 0);
    ASSERT_EQ(ftruncate(shm, 8192), 0);
    struct flock setUp {};
    setUp.l_type = F_WRLCK;
    setUp.l_whence = SEEK_SET;
    setUp.l_start = c.lockByte;
    setUp.l_len = 1;
    ASSERT_EQ(fcntl(shm, F_SETLK, &setUp), 0);
    pid_t reader = fork();
    ASSERT_GE(reader, 0);
    if (reader == 0) {
      alarm(8);
      Caller read;
      if (read.open(path, kOpenReadOnly) != kBtrOk) _exit(2);
      int rows = 0;
      for (int s = read.getFirst(0); s == kBtrOk; s = read.getNext(0)) ++rows;
      _exit(rows == 2 ? 0 : 3);
    }
    int wstatus = 0;
    waitpid(reader, &wstatus, 0);
    close(shm);
    ASSERT_TRUE(WIFEXITED(wstatus)) << "the reader was ended by signal " << WTERMSIG(wstatus);
    EXPECT_EQ(WEXITSTATUS(wstatus), 0);
  }
}

// Adds one to the wins of A and inserts a record numbered by the new count, in one transaction.
int CountOneBout(Caller& rm) {
  int status = rm.call(kBtrBeginTransaction);
  if (status != kBtrOk) return status;
  status = rm.getEqual("A     ");
  int wins = status == kBtrOk ? std::stoi(rm.record.substr(6, 3)) + 1 : 0;
  if (status == kBtrOk) status = rm.update(TestRecord("A", wins));
  if (status == kBtrOk) status = rm.insert(TestRecord("H" + std::to_string(wins), 0));
  if (status != kBtrOk) {
    rm.call(kBtrAbortTransaction);
    return status;
  }
  return rm.call(kBtrEndTransaction);
}

TEST_F(BtrieveFaults, AProcessKilledAtAnyInstantLeavesEveryCommittedCountAndNoPartOfAnother) {
  ASSERT_EQ(rm.close(), kBtrOk);
  std::mt19937 random(12345);
  int acknowledged = 1;  // A starts with one win
  for (int round = 0; round < 20; ++round) {
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipeFds[0]);
      Caller writer;
      if (writer.open(path) != kBtrOk) _exit(2);
      for (;;) {
        if (CountOneBout(writer) != kBtrOk) _exit(3);
        char done = 1;
        if (write(pipeFds[1], &done, 1) != 1) _exit(4);
      }
    }
    close(pipeFds[1]);
    // Let the writer commit a few counts, then kill it wherever it is.
    int wanted = 1 + static_cast<int>(random() % 20);
    char done;
    for (int i = 0; i < wanted && read(pipeFds[0], &done, 1) == 1; ++i) ++acknowledged;
    kill(child, SIGKILL);
    int wstatus = 0;
    waitpid(child, &wstatus, 0);
    // The counts the writer committed and acknowledged before it died, read or not.
    while (read(pipeFds[0], &done, 1) == 1) ++acknowledged;
    close(pipeFds[0]);
    ASSERT_TRUE(WIFSIGNALED(wstatus)) << "the writer failed with " << WEXITSTATUS(wstatus);

    Caller check;
    ASSERT_EQ(check.open(path), kBtrOk);
    ASSERT_EQ(check.getEqual("A     "), kBtrOk);
    int wins = std::stoi(check.record.substr(6, 3));
    // Every acknowledged count is there; at most the one committed but not yet acknowledged
    // came in besides.
    EXPECT_GE(wins, acknowledged);
    EXPECT_LE(wins, acknowledged + 1);
    acknowledged = wins;
    // A record per count besides A and B: the first count makes A's second win.
    Names rows = check.list(0);
    EXPECT_EQ(rows.size(), static_cast<std::size_t>(wins) + 1);
  }
}

TEST_F(BtrieveFaults, TwoProcessesCountingTheSameRecordLoseNoCount) {
  ASSERT_EQ(rm.close(), kBtrOk);
  constexpr int kCounts = 200;
  pid_t children[2];
  for (pid_t& child : children) {
    child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      Caller writer;
      if (writer.open(path) != kBtrOk) _exit(2);
      for (int i = 0; i < kCounts; ++i) {
        if (CountOneBout(writer) != kBtrOk) _exit(3);
      }
      _exit(0);
    }
  }
  for (pid_t child : children) {
    int wstatus = 0;
    waitpid(child, &wstatus, 0);
    EXPECT_TRUE(WIFEXITED(wstatus) && WEXITSTATUS(wstatus) == 0);
  }
  Caller check;
  ASSERT_EQ(check.open(path), kBtrOk);
  ASSERT_EQ(check.getEqual("A     "), kBtrOk);
  EXPECT_EQ(check.record, TestRecord("A", 1 + 2 * kCounts));
  EXPECT_EQ(check.list(0).size(), 2u * kCounts + 2);
}

TEST_F(BtrieveFaults, TwoProcessesCreatingTheSameFileBothFindItWhole) {
  std::string history = dir.file("SMITH.REC");
  pid_t children[2];
  for (int n = 0; n < 2; ++n) {
    pid_t& child = children[n];
    child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      int status = CreateTestFile(history, kCreateNoReplace);
      if (status != kBtrOk && status != kBtrFileExists) _exit(2);
      Caller writer;
      if (writer.open(history) != kBtrOk) _exit(3);
      if (writer.insert(TestRecord("P" + std::to_string(n), 1)) != kBtrOk) _exit(4);
      _exit(0);
    }
  }
  for (pid_t child : children) {
    int wstatus = 0;
    waitpid(child, &wstatus, 0);
    EXPECT_TRUE(WIFEXITED(wstatus) && WEXITSTATUS(wstatus) == 0) << WEXITSTATUS(wstatus);
  }
  Caller check;
  ASSERT_EQ(check.open(history), kBtrOk);
  EXPECT_EQ(check.list(0).size(), 2u);
}

}  // namespace
}  // namespace ringwald::data::testing
