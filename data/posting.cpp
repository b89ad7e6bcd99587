// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/posting.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <thread>
#include <vector>

#include "data/bout_log.h"
#include "data/boxer_file.h"
#include "data/boxer_name.h"
#include "data/btrieve_testing.h"
#include "data/data_failure.h"
#include "data/data_file.h"
#include "data/data_path.h"
#include "data/division_files.h"
#include "data/file_identity.h"
#include "data/file_system.h"
#include "data/history_file.h"
#include "data/history_record.h"
#include "data/kept_files.h"
#include "data/league_archive.h"
#include "data/ratings_record.h"
#include "data/titles.h"
#include "resources/error_report.h"

namespace ringwald::data {
namespace {

constexpr char kPostingTurnName[] = "BOUTS.LCK";

bool IsKnockout(records::BoutResult result) {
  return result == records::BoutResult::Tko || result == records::BoutResult::Ko ||
         result == records::BoutResult::PhysicianTko;
}

// The quotient of two counts rounded once to a float: the extended quotient is close enough to
// the exact one that converting it cannot land on the wrong side of a float's rounding boundary.
float Ratio(std::uint64_t numerator, std::uint64_t denominator) {
  return static_cast<float>(static_cast<long double>(numerator) /
                            static_cast<long double>(denominator));
}

// A percentage whose divisor is 0 keeps the value it had.
void Recompute(CareerLine& line) {
  const std::uint64_t total = std::uint64_t{line.wins} + line.losses + line.draws;
  if (total > 0) line.winPct = Ratio(line.wins, total);
  if (line.wins > 0) line.koPct = Ratio(line.kos, line.wins);
}

CareerText CareerOf(const RatingsRecord& record) {
  CareerText text;
  std::copy_n(record.bytes.begin() + kCareerLineOffset, text.size(), text.begin());
  return text;
}

RatingsRecord WithCareer(RatingsRecord record, const CareerText& text) {
  std::copy(text.begin(), text.end(), record.bytes.begin() + kCareerLineOffset);
  return record;
}

CareerLine ParseCareerText(const CareerText& text) {
  RatingsRecord record;
  return ParseCareerLine(WithCareer(record, text));
}

bool FormatCareerText(const CareerLine& line, CareerText& text) {
  RatingsRecord record;
  if (!FormatCareerLine(line, record)) return false;
  text = CareerOf(record);
  return true;
}

std::string NameOf(const records::BoxerKey& key) { return SingleSpaced(FormatBoxerName(key)); }

// Reports that the files disagree, and why, for the caller to return.
Status Problem(const std::string& path, int operation, const std::string& why) {
  return ReportDataFailure(path, operation, kBtrIoError).withProblem(why);
}

// The boxer of one corner of a logged bout.
struct Corner {
  const records::BoxerRecord* record;
  const records::BoxerRecord* opponent;
  records::Standing standing;
  std::uint32_t date;
  const CareerText* before;
  const CareerText* after;
  const CareerText* undoFrom;
  const CareerText* undoTo;
  records::BoxerKey key() const { return records::KeyOf(*record); }
};

Corner CornerOf(const LoggedBout& e, int side) {
  const FinishedBout& b = e.bout;
  const LoggedSide& line = e.sides[static_cast<std::size_t>(side)];
  return {side == 0 ? &b.first : &b.second,
          side == 0 ? &b.second : &b.first,
          StandingOf(b, side),
          line.date,
          &line.before,
          &line.after,
          &line.undoFrom,
          &line.undoTo};
}

std::uint64_t BoutsCounted(const CareerLine& line) {
  return std::uint64_t{line.wins} + line.losses + line.draws;
}

void CountBout(const FinishedBout& bout, records::Standing standing, CareerLine& line) {
  switch (standing) {
    case records::Standing::Won:
      ++line.wins;
      if (IsKnockout(bout.result)) ++line.kos;
      break;
    case records::Standing::Drawn:
      ++line.draws;
      break;
    case records::Standing::Lost:
      ++line.losses;
      break;
  }
  Recompute(line);
}

// The bout's history record for one corner, with the figures counted after it.
HistoryRecord ExpectedHistory(const LoggedBout& e, const Corner& corner) {
  CareerLine counted = ParseCareerText(*corner.after);
  HistoryFacts facts;
  facts.date = corner.date;
  facts.opponent = records::KeyOf(*corner.opponent);
  facts.resultText =
      ResultText(e.bout.result, corner.standing, e.bout.stoppageRound, e.bout.scheduledRounds);
  facts.wins = counted.wins;
  facts.losses = counted.losses;
  facts.draws = counted.draws;
  facts.kos = counted.kos;
  HistoryRecord record;
  FormatHistoryRecord(facts, record);
  return record;
}

// What the boxer's history file must hold.
FileIdentity HistoryIdentityOf(const records::BoxerRecord& boxer, int division) {
  return HistoryIdentity(HistoryStemOf(boxer), FormatBoxerName(records::KeyOf(boxer)),
                         std::string(DivisionStem(division)));
}

std::string HistoryPathOf(const League& league, const Corner& corner) {
  return league.historyFilePath(HistoryStemOf(*corner.record)).value_or(std::string());
}

// Postings and undos of every program on one league take turns: each holds an exclusive lock on
// BOUTS.LCK of the league folder from before it reads the figures it counts until its entry is
// done, and writes its pid there for those that wait. The system drops the lock of a killed
// program, so an entry found being posted under the lock belongs to nobody any more. Each also
// holds the league lock shared, so that a backup or a restore of the league waits for it, and it
// for them.
//
// A program waits its turn at most the league's lock wait, saying so after a second. While it waits
// it holds a shared lock on the first byte of BOUTS.LCK; a program ending its turn that sees one
// pauses before its next, so that one posting bout after bout cannot keep the turn for good.
class PostingTurn {
 public:
  enum class Outcome { Held, Busy, Failed };

  explicit PostingTurn(const League& league)
      : m_folder(league.folder()), m_waitMs(league.lockWaitMs()) {}
  ~PostingTurn() {
    if (m_fd < 0) return;
    const bool waited = OthersWaiting(m_fd);
    ::close(m_fd);  // the turn ends
    if (waited) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  PostingTurn(const PostingTurn&) = delete;
  PostingTurn& operator=(const PostingTurn&) = delete;

  // Held: the turn is this program's. Busy (only without `wait`): another program has it, and
  // nothing was reported. Failed: reported, as failure() says.
  Outcome acquire(bool wait = true) {
    m_league.emplace(m_folder, LeagueLock::Mode::Shared, wait ? m_waitMs : 0);
    if (!m_league->held()) {
      if (!wait && !m_league->unusable()) return Outcome::Busy;
      m_failure = ReportDataFailure(m_folder + '/' + kLeagueLockFile, kBtrOpen, kBtrFileLocked,
                                    m_league->why().substr(m_league->why().find(": ") + 2));
      return Outcome::Failed;
    }
    const std::string path = m_folder + '/' + kPostingTurnName;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0666);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      const int error = fd < 0 ? errno : EISDIR;
      if (fd >= 0) ::close(fd);
      m_failure = ReportDataFailure(
          path, kBtrOpen, error == EACCES || error == EROFS ? kBtrAccessDenied : kBtrIoError,
          error == EACCES || error == EROFS
              ? std::string()
              : "is not the league's posting lock; remove it so that bouts can "
                "be posted");
      return Outcome::Failed;
    }
    const auto start = std::chrono::steady_clock::now();
    const auto deadline = start + std::chrono::milliseconds(m_waitMs);
    bool waiting = false, noticed = false;
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      if (errno == EINTR) continue;
      if (errno != EWOULDBLOCK || !wait) {
        ::close(fd);
        if (errno == EWOULDBLOCK) return Outcome::Busy;
        m_failure = ReportDataFailure(path, kBtrOpen, kBtrFileLocked);
        return Outcome::Failed;
      }
      if (!waiting) waiting = MarkWaiting(fd, true);
      const auto now = std::chrono::steady_clock::now();
      const std::string holder =
          "another Ringwald program" + PidText(LockHolder(path)) + " that is posting a bout";
      if (WaitCancelled()) {
        ::close(fd);
        m_failure =
            ReportDataFailure(path, kBtrOpen, kBtrFileLocked,
                              "the wait for " + holder + " was ended, so nothing was written");
        return Outcome::Failed;
      }
      if (now > deadline) {
        ::close(fd);
        m_failure = ReportDataFailure(
            path, kBtrOpen, kBtrFileLocked,
            holder + " kept the league for " + std::to_string(m_waitMs / 1000) +
                " seconds, so nothing was written; try again when it has finished "
                "(a program that was stopped must be resumed or ended first)");
        return Outcome::Failed;
      }
      if (!noticed && now - start >= std::chrono::seconds(1)) {
        noticed = true;
        NoticeWait("waiting for " + holder + "...");
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (waiting) MarkWaiting(fd, false);
    m_fd = fd;
    const std::string pid = std::to_string(::getpid()) + "\n";
    // Written over the last holder's before the rest is cut, so that a program that waits
    // always reads a whole pid, whenever this one is stopped.
    if (::pwrite(m_fd, pid.data(), pid.size(), 0) < 0 ||
        ::ftruncate(m_fd, static_cast<off_t>(pid.size())) != 0) {
      // The pid only makes another program's waiting message more precise.
    }
    return Outcome::Held;
  }

  // Why acquire failed.
  const Status& failure() const { return m_failure; }

 private:
  std::string m_folder;
  int m_waitMs;
  Status m_failure;
  static std::string PidText(long pid) {
    return pid > 0 ? " (pid " + std::to_string(pid) + ")" : "";
  }

  // The waiting room: a shared lock on the first byte, taken or let go.
  static bool MarkWaiting(int fd, bool on) {
    struct flock lock {};
    lock.l_type = on ? F_RDLCK : F_UNLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 1;
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
  }

  static bool OthersWaiting(int fd) {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 1;
    return ::fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
  }

  std::optional<LeagueLock> m_league;
  int m_fd = -1;
};

// Brings both ratings lines to `target` (each must stand at `target` or `source`), in one
// transaction of the division's ratings file.
//
// With `aheadIsDone`, a line that has counted more bouts than `target` stands for a later bout
// of the boxer, which a power loss kept while it lost this one's other writes: it is left as
// it is.
//
// `later`: entries of the same group still being posted after this one. A line that stands where
// one of them leaves the boxer has counted this bout already, in the group's one transaction of
// the ratings: it is left as it is.
Status DriveRatings(const League& league, const LoggedBout& e, const CareerText* target[2],
                    const CareerText* source[2], bool aheadIsDone = false,
                    const std::vector<LoggedBout>* later = nullptr) {
  DataFile file(league.divisionFilePath(e.bout.division, DataFileKind::RatingsFile),
                kRatingsRecordLength, DivisionFileIdentity(FileKind::Ratings, e.bout.division));
  if (file.open() != kBtrOk) return file.failure();
  if (file.beginTransaction() != kBtrOk) return file.failure();
  auto abort = [&file] {
    file.abortTransaction();
    return file.failure();
  };
  for (int side = 0; side < 2; ++side) {
    Corner corner = CornerOf(e, side);
    const records::BoxerKey boxer = corner.key();
    const std::optional<RatingsRecord> found = FindRatings(file, boxer);
    if (!found) return abort();
    const RatingsRecord& record = *found;
    CareerText current = CareerOf(record);
    if (current == *target[side]) continue;
    if (aheadIsDone && current != *source[side] &&
        BoutsCounted(ParseCareerText(current)) > BoutsCounted(ParseCareerText(*target[side]))) {
      continue;
    }
    if (later && std::any_of(later->begin(), later->end(), [&](const LoggedBout& next) {
          for (int other = 0; other < 2; ++other) {
            const Corner c = CornerOf(next, other);
            if (c.key() == boxer && *c.after == current) return true;
          }
          return false;
        })) {
      continue;
    }
    if (current != *source[side]) {
      file.abortTransaction();
      return Problem(file.path(), kBtrUpdate,
                     "the career figures of " + NameOf(boxer) + " are not those of bout " +
                         std::to_string(e.number) + " in " + kBoutLogName);
    }
    RatingsRecord changed = WithCareer(record, *target[side]);
    RecordKey key = RecordKey::Of(boxer);
    if (file.update(changed.bytes.data(), key.data()) != kBtrOk) return abort();
  }
  if (file.endTransaction() != kBtrOk || file.close() != kBtrOk) return file.failure();
  return {};
}

// What a bout adds to the running totals of the history lines of one corner from its own on.
struct Counted {
  int wins = 0, losses = 0, draws = 0, kos = 0;
};

Counted CountedFor(const LoggedBout& e, const Corner& corner) {
  Counted counted;
  switch (corner.standing) {
    case records::Standing::Won:
      counted.wins = 1;
      counted.kos = IsKnockout(e.bout.result) ? 1 : 0;
      break;
    case records::Standing::Lost:
      counted.losses = 1;
      break;
    case records::Standing::Drawn:
      counted.draws = 1;
      break;
  }
  return counted;
}

// The bytes of a history record that say which bout it is: its date, the opponent and the result
// text. The running totals after them change when an earlier bout is undone.
constexpr std::size_t kHistoryBoutBytes = 76;

bool SameBout(const HistoryRecord& a, const HistoryRecord& b) {
  return std::equal(a.bytes.begin(), a.bytes.begin() + kHistoryBoutBytes, b.bytes.begin());
}

// The record with its running totals moved by `sign` times `counted`; false when a total would
// fall below 0 or rise past its field.
bool Shifted(HistoryRecord& record, const Counted& counted, int sign) {
  const HistoryEntry entry = ParseHistoryRecord(record);
  const std::int64_t wins = std::int64_t{entry.wins} + sign * counted.wins;
  const std::int64_t losses = std::int64_t{entry.losses} + sign * counted.losses;
  const std::int64_t draws = std::int64_t{entry.draws} + sign * counted.draws;
  const std::int64_t kos = std::int64_t{entry.kos} + sign * counted.kos;
  if (wins < 0 || losses < 0 || draws < 0 || kos < 0 || wins > UINT32_MAX || losses > UINT32_MAX ||
      draws > UINT16_MAX || kos > UINT32_MAX) {
    return false;
  }
  char field[12];
  auto put = [&](std::size_t at, int width, std::int64_t value) {
    std::snprintf(field, sizeof field, "%*lld", width, static_cast<long long>(value));
    std::copy_n(field, width, record.bytes.begin() + static_cast<std::ptrdiff_t>(at));
  };
  put(76, 10, wins);
  put(87, 10, losses);
  put(98, 5, draws);
  put(104, 10, kos);
  return true;
}

// Makes the bout's history record of one corner present or absent, and the running totals of
// the boxer's later records count it or not, in one transaction of his history file: undoing an
// earlier bout leaves every later line counting only the bouts that stand. A record of another
// bout at that date is left alone (and makes `present` fail).
Status DriveHistory(const League& league, const LoggedBout& e, int side, bool present) {
  Corner corner = CornerOf(e, side);
  const std::string path = HistoryPathOf(league, corner);
  if (path.empty()) {
    return Problem(league.folder(), kBtrOpen,
                   "the history stem of " + NameOf(corner.key()) + " is not a file name");
  }
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    if (!present) return {};
    if (Status created = CreateHistoryFileIfMissing(path); !created) return created;
  }
  DataFile file(path, kHistoryRecordLength, HistoryIdentityOf(*corner.record, e.bout.division));
  if (file.open() != kBtrOk) return file.failure();
  const HistoryRecord expected = ExpectedHistory(e, corner);
  const auto dateKey = HistoryDateKey(corner.date);
  std::vector<HistoryRecord> earlier, later;
  std::optional<HistoryRecord> found;
  RecordKey key;
  HistoryRecord record;
  int status = file.getQuiet(kBtrGetFirst, record.bytes.data(), key.data(), 0);
  for (; status == kBtrOk;
       status = file.getQuiet(kBtrGetNext, record.bytes.data(), key.data(), 0)) {
    const int order = std::memcmp(record.bytes.data(), dateKey.data(), kHistoryDateLength);
    if (order < 0) earlier.push_back(record);
    if (order == 0) found = record;
    if (order > 0) later.push_back(record);
  }
  if (status != kBtrEndOfFile) return ReportDataFailure(path, kBtrGetNext, status);
  const bool ours = found && SameBout(*found, expected);
  if (present == ours) {
    if (file.close() != kBtrOk) return file.failure();
    return {};
  }
  if (present && found) {
    return Problem(path, kBtrInsert,
                   "another bout holds the date of bout " + std::to_string(e.number));
  }
  const Counted counted = CountedFor(e, corner);
  HistoryRecord restored = expected;
  if (present && !earlier.empty()) {
    // Back after the line before it, whose totals may have changed since it was posted.
    std::copy(earlier.back().bytes.begin() + kHistoryBoutBytes, earlier.back().bytes.end(),
              restored.bytes.begin() + kHistoryBoutBytes);
    if (!Shifted(restored, counted, 1)) {
      return Problem(path, kBtrInsert,
                     "the history of " + NameOf(corner.key()) + " cannot count bout " +
                         std::to_string(e.number) + " again");
    }
  }
  if (file.beginTransaction() != kBtrOk) return file.failure();
  auto abort = [&file] {
    file.abortTransaction();
    return file.failure();
  };
  for (HistoryRecord& line : later) {
    if (!Shifted(line, counted, present ? 1 : -1)) {
      file.abortTransaction();
      return Problem(path, kBtrUpdate,
                     "a later line of the history of " + NameOf(corner.key()) +
                         " does not count bout " + std::to_string(e.number));
    }
    key = RecordKey::Bytes(line.bytes.data(), kHistoryDateLength);
    HistoryRecord current;
    if (file.get(kBtrGetEqual, current.bytes.data(), key.data(), 0) != kBtrOk) return abort();
    key = RecordKey::Bytes(line.bytes.data(), kHistoryDateLength);
    if (file.update(line.bytes.data(), key.data()) != kBtrOk) return abort();
  }
  key = RecordKey();
  if (present) {
    if (file.insert(restored.bytes.data(), key.data()) != kBtrOk) return abort();
  } else {
    key = RecordKey::Bytes(dateKey.data(), kHistoryDateLength);
    HistoryRecord current;
    if (file.get(kBtrGetEqual, current.bytes.data(), key.data(), 0) != kBtrOk) return abort();
    if (file.remove() != kBtrOk) return abort();
  }
  if (file.endTransaction() != kBtrOk || file.close() != kBtrOk) return file.failure();
  return {};
}

// Rewrites the entry with its new state (or, `erase`, removes it).
Status WriteEntry(DataFile& log, const LoggedBout& e, bool erase = false) {
  BoutLogRecord record;
  RecordKey key = RecordKey::LogNumber(e.number);
  if (log.get(kBtrGetEqual, record.bytes.data(), key.data(), 0) != kBtrOk) return log.failure();
  if (erase) {
    if (log.remove() != kBtrOk) return log.failure();
    return {};
  }
  FormatBoutLogRecord(e, record);
  key = RecordKey::LogNumber(e.number);
  if (log.update(record.bytes.data(), key.data()) != kBtrOk) return log.failure();
  return {};
}

// The ends of a posting or an undo: its ratings lines, whether its history records exist, and
// the entry's state.
struct End {
  const CareerText* lines[2];
  bool histories;
  std::optional<BoutState> state;  // none: the entry is removed
};

End PostingEnd(const LoggedBout& e, bool done) {
  if (done) return {{&e.sides[0].after, &e.sides[1].after}, true, BoutState::Posted};
  return {{&e.sides[0].before, &e.sides[1].before}, false, std::nullopt};
}

End UndoEnd(const LoggedBout& e, bool done) {
  if (done) return {{&e.sides[0].undoTo, &e.sides[1].undoTo}, false, BoutState::Undone};
  return {{&e.sides[0].undoFrom, &e.sides[1].undoFrom}, true, BoutState::Posted};
}

// Moves the entry's files from `from` to `to`, then writes the entry's new state. `later` as
// DriveRatings takes it.
Status Drive(const League& league, DataFile& log, LoggedBout e, const End& to, const End& from,
             const std::vector<LoggedBout>* later = nullptr) {
  const CareerText* target[2] = {to.lines[0], to.lines[1]};
  const CareerText* source[2] = {from.lines[0], from.lines[1]};
  if (Status driven = DriveRatings(league, e, target, source, false, later); !driven) {
    return driven;
  }
  for (int side = 0; side < 2; ++side) {
    if (Status driven = DriveHistory(league, e, side, to.histories); !driven) return driven;
  }
  if (!to.state) return WriteEntry(log, e, true);
  e.state = *to.state;
  return WriteEntry(log, e);
}

Status ForEachEntryAfter(DataFile& log, std::uint32_t after,
                         const std::function<bool(const LoggedBout&)>& each);

// Finishes an entry that a crash left being posted or undone, or rolls it back when finishing
// fails.
Status Resolve(const League& league, DataFile& log, const LoggedBout& e) {
  const bool undo = e.state == BoutState::Undoing;
  End done = undo ? UndoEnd(e, true) : PostingEnd(e, true);
  End undone = undo ? UndoEnd(e, false) : PostingEnd(e, false);
  // The bouts of a group are counted in one transaction of the ratings: a bout of the group
  // left being posted may find a boxer's line counting his later bouts of the group as well.
  std::vector<LoggedBout> later;
  if (!undo) {
    if (Status listed = ForEachEntryAfter(log, e.number,
                                          [&](const LoggedBout& next) {
                                            if (next.kind == EntryKind::Bout &&
                                                next.state == BoutState::Posting) {
                                              later.push_back(next);
                                            }
                                            return true;
                                          });
        !listed) {
      return listed;
    }
  }
  const Status finished = Drive(league, log, e, done, undone, &later);
  if (finished) return {};
  Status rolledBack = Drive(league, log, e, undone, done);
  if (rolledBack) return {};
  // The failure last reported, with why finishing failed when that is known.
  if (!finished.problem().empty()) rolledBack.withProblem(finished.problem());
  return rolledBack;
}

// A failure that may pass: the entry is left pending, to be finished when it has.
bool MayPass(int status) {
  return status == kBtrDiskFull || status == kBtrAccessDenied || status == kBtrRecordLocked ||
         status == kBtrFileLocked;
}

// What befell an entry that is set aside, as the note on it says.
constexpr char kCutShort[] = "cut short by a crash, could be neither finished nor rolled back";
constexpr char kNotWrittenAgain[] =
    "posted before the machine stopped, could not be written again from the log after it";

// Marks an entry that can be neither finished nor rolled back, as `unresolved` says, as set
// aside, and notes it on the league with what befell it (`how`) and why. Fails when it could not
// be marked (reported).
Status SetAside(League& league, DataFile& log, LoggedBout e, const Status& unresolved,
                const char* how = kCutShort) {
  const std::string why = unresolved.messageWithProblem();
  e.state = BoutState::SetAside;
  if (Status written = WriteEntry(log, e); !written) return written;
  league.noteSetAside(log.path() + ": " + (e.kind == EntryKind::Vacated ? "entry " : "bout ") +
                      std::to_string(e.number) + ", " + how +
                      " and is set aside; the league is used without it: " + why);
  return {};
}

// Resolves every entry being posted or undone. Called under the league lock.
Status ResolvePending(League& league, DataFile& log) {
  for (char state : {'P', 'R'}) {
    for (;;) {
      BoutLogRecord record;
      RecordKey key = RecordKey::Bytes(&state, 1);
      int status = log.getQuiet(kBtrGetEqual, record.bytes.data(), key.data(), 3);
      if (status == kBtrKeyNotFound) break;
      if (status != kBtrOk) return ReportDataFailure(log.path(), kBtrGetEqual, status);
      LoggedBout entry;
      std::string why;
      if (!ParseBoutLogRecord(record, entry, &why)) {
        return Problem(log.path(), kBtrGetEqual, why);
      }
      // The failures on the way are said once, by the note, when the entry is set aside.
      resources::HeldMessages held;
      Status resolved = Resolve(league, log, entry);
      if (resolved) continue;
      if (resolved.problem().empty() && MayPass(resolved.recordStatus())) {
        return resolved.withProblem(
            "bout " + std::to_string(entry.number) +
            ", cut short by a crash, could be neither finished nor rolled back");
      }
      if (Status setAside = SetAside(league, log, entry, resolved); !setAside) return setAside;
      held.drop();
    }
  }
  return {};
}

// True when the log holds an entry being posted or undone.
Status HasPending(DataFile& log, bool& pending) {
  pending = false;
  for (char state : {'P', 'R'}) {
    BoutLogRecord record;
    RecordKey key = RecordKey::Bytes(&state, 1);
    int status = log.getQuiet(kBtrGetEqual, record.bytes.data(), key.data(), 3);
    if (status == kBtrOk) pending = true;
    if (status != kBtrOk && status != kBtrKeyNotFound) {
      return ReportDataFailure(log.path(), kBtrGetEqual, status);
    }
  }
  return {};
}

// The number of the log's last entry (0 when it holds none).
Result<std::uint32_t> LastNumber(DataFile& log) {
  BoutLogRecord record;
  RecordKey key;
  const int status = log.getQuiet(kBtrGetLast, record.bytes.data(), key.data(), 0);
  if (status == kBtrEndOfFile) return 0u;
  if (status != kBtrOk) return ReportDataFailure(log.path(), kBtrGetLast, status);
  LoggedBout entry;
  std::string why;
  if (!ParseBoutLogRecord(record, entry, &why)) return Problem(log.path(), kBtrGetLast, why);
  return entry.number;
}

// The log's mark of what is on the disk, a note of the log: "THROUGH BOOT". Every file that the
// entries up to THROUGH wrote is durable; the entries after it were written while the machine
// ran since the boot BOOT (the system's boot identity). The fight histories and the ratings are
// written without waiting for the disk, so after the machine stopped, what the entries after the
// mark wrote may be lost and is written again from the log. A log without the mark (made before
// it, or never posted to since) has everything on the disk: each of its writes was synced.
constexpr char kDurableNote[] = "durable";

std::atomic<int> g_simulatedRestarts{0};

std::string BootIdentity() {
  static const std::string boot = [] {
    std::string text;
    if (std::FILE* f = std::fopen("/proc/sys/kernel/random/boot_id", "re")) {
      char line[64] = {};
      if (std::fgets(line, sizeof line, f)) text = line;
      std::fclose(f);
    }
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text.empty() ? std::string("unknown") : text;
  }();
  const int restarts = g_simulatedRestarts.load();
  return restarts == 0 ? boot : boot + "+" + std::to_string(restarts);
}

struct DurableMark {
  std::uint32_t through = 0;
  std::string boot;
};

Status ReadMark(DataFile& log, std::optional<DurableMark>& mark) {
  mark.reset();
  std::string text;
  if (log.note(kDurableNote, text) != kBtrOk) return log.failure();
  unsigned long through = 0;
  char boot[80] = {};
  if (std::sscanf(text.c_str(), "%10lu %79s", &through, boot) == 2 && through <= UINT32_MAX) {
    mark = DurableMark{static_cast<std::uint32_t>(through), boot};
  }
  return {};
}

Status WriteMark(DataFile& log, std::uint32_t through) {
  if (log.putNote(kDurableNote, std::to_string(through) + ' ' + BootIdentity()) != kBtrOk) {
    return log.failure();
  }
  return {};
}

// Calls `each` with the number of every entry after `after`, in order, until it returns false.
Status ForEachEntryAfter(DataFile& log, std::uint32_t after,
                         const std::function<bool(const LoggedBout&)>& each) {
  BoutLogRecord record;
  RecordKey key;
  int status = kBtrOk;
  if (after > 0) {
    key = RecordKey::LogNumber(after);
    status = log.getQuiet(kBtrGetEqual, record.bytes.data(), key.data(), 0);
    if (status == kBtrOk) status = log.getQuiet(kBtrGetNext, record.bytes.data(), key.data(), 0);
  }
  if (after == 0 || status == kBtrKeyNotFound) {
    status = log.getQuiet(kBtrGetFirst, record.bytes.data(), key.data(), 0);
  }
  for (; status == kBtrOk; status = log.getQuiet(kBtrGetNext, record.bytes.data(), key.data(), 0)) {
    LoggedBout entry;
    std::string why;
    if (!ParseBoutLogRecord(record, entry, &why)) return Problem(log.path(), kBtrGetNext, why);
    if (entry.number <= after) continue;
    if (!each(entry)) return {};
  }
  if (status != kBtrEndOfFile) return ReportDataFailure(log.path(), kBtrGetNext, status);
  return {};
}

// Writes again what the bouts after `after` wrote to the ratings and the histories, where a
// power loss took it: each bout brought to posted, in the order they were posted, over files
// that hold a prefix of their writes (a later bout of a boxer kept means that all of his earlier
// ones were). An entry being posted that cannot be finished is rolled back.
//
// A bout that can be neither written again nor rolled back (a file of it is damaged, a ratings
// line says something else, a boxer's record is gone) is set aside and noted, as a bout cut short
// by a crash is, and the others are written again without it: what could be written of it is
// (once both ratings lines stand at it, each history that can take its line), and the entry
// keeps the whole bout. A failure that may pass (a full disk, a file that cannot be written)
// stops the re-drive with nothing set aside, to be tried again by the next opening.
Status RedriveAfter(League& league, DataFile& log, std::uint32_t after) {
  std::vector<std::uint32_t> numbers;
  if (Status listed = ForEachEntryAfter(
          log, after,
          [&](const LoggedBout& entry) {
            if (entry.kind == EntryKind::Bout &&
                (entry.state == BoutState::Posting || entry.state == BoutState::Posted)) {
              numbers.push_back(entry.number);
            }
            return true;
          });
      !listed) {
    return listed;
  }
  for (std::uint32_t number : numbers) {
    BoutLogRecord record;
    RecordKey key = RecordKey::LogNumber(number);
    if (log.get(kBtrGetEqual, record.bytes.data(), key.data(), 0) != kBtrOk) return log.failure();
    LoggedBout e;
    std::string why;
    if (!ParseBoutLogRecord(record, e, &why)) return Problem(log.path(), kBtrGetEqual, why);
    const CareerText* target[2] = {&e.sides[0].after, &e.sides[1].after};
    const CareerText* source[2] = {&e.sides[0].before, &e.sides[1].before};
    // The failures on the way are said once, by the note, when the bout is set aside.
    resources::HeldMessages held;
    Status driven = DriveRatings(league, e, target, source, true);
    if (driven) {
      // Both histories are tried, so that one damaged file leaves the other boxer whole.
      for (int side = 0; side < 2; ++side) {
        Status history = DriveHistory(league, e, side, true);
        if (!history && driven) driven = history;
      }
    }
    const char* how = kNotWrittenAgain;
    if (!driven && e.state == BoutState::Posting) {
      Status resolved = Resolve(league, log, e);
      if (resolved) continue;
      driven = resolved;
      how = kCutShort;
    }
    if (!driven) {
      if (driven.problem().empty() && MayPass(driven.recordStatus())) {
        return driven.withProblem("bout " + std::to_string(e.number) + ", " + how);
      }
      if (Status setAside = SetAside(league, log, e, driven, how); !setAside) return setAside;
      held.drop();
      continue;
    }
    if (e.state == BoutState::Posting) {
      e.state = BoutState::Posted;
      if (Status written = WriteEntry(log, e); !written) return written;
    }
  }
  return {};
}

// Brings the log's durability mark up to date before anything is written without waiting for
// the disk: made when missing; when the machine stopped since the entries after it were
// written, those entries are written again first. The mark moves past them only once each is on
// the disk again or set aside (each such write waits for the disk); when one could be neither,
// the mark stays, and they are all tried again by the next opening.
Status CheckDurableMark(League& league, DataFile& log) {
  std::optional<DurableMark> mark;
  if (Status read = ReadMark(log, mark); !read) return read;
  if (mark && mark->boot == BootIdentity()) return {};
  const Result<std::uint32_t> last = LastNumber(log);
  if (!last) return last.status();
  if (mark && mark->through < *last) {
    if (Status redriven = RedriveAfter(league, log, mark->through); !redriven) return redriven;
  }
  return WriteMark(log, *last);
}

// Opens the log (made when missing, brought to the current layout) and resolves what a crash
// or a power loss left. Called with the posting turn held.
Status OpenTheLog(League& league, DataFile& log) {
  if (Status created = CreateBoutLogIfMissing(league); !created) return created;
  if (Status upgraded = UpgradeBoutLog(league); !upgraded) return upgraded;
  if (log.open() != kBtrOk) return log.failure();
  if (Status checked = CheckDurableMark(league, log); !checked) return checked;
  return ResolvePending(league, log);
}

// Takes the league lock, opens the log (made when missing) and resolves what a crash left.
Status OpenForWriting(League& league, PostingTurn& lock, DataFile& log) {
  if (lock.acquire() != PostingTurn::Outcome::Held) return lock.failure();
  return OpenTheLog(league, log);
}

std::string KeptKey(const std::string& path, const std::optional<FileIdentity>& identity) {
  return path + '\n' + (identity ? LabelOf(*identity) : std::string());
}

// Makes the entries of `folder` durable; fails (reported) when the folder cannot be synced.
Status SyncFolder(const std::string& folder) {
  if (const int status = BtrvSyncFolder(folder); status != kBtrOk) {
    return ReportDataFailure(folder, kBtrUpdate, status);
  }
  return {};
}

// Whether the league's action keeps the file of `path` open.
bool IsKept(League& league, const std::string& path, const std::optional<FileIdentity>& identity) {
  const KeptFiles& kept = *league.keptFiles();
  return kept.files.count(KeptKey(path, identity)) != 0;
}

// The file of `path` that the league's action keeps open, opened now when it is not yet; fails
// (reported) when it cannot be opened. `synced`: whether its commits wait for the disk.
Result<DataFile*> KeptFile(League& league, const std::string& path, std::uint16_t length,
                           std::optional<FileIdentity> identity, bool synced) {
  KeptFiles& kept = *league.keptFiles();
  const std::string key = KeptKey(path, identity);
  if (auto it = kept.files.find(key); it != kept.files.end()) {
    it->second.used = ++kept.clock;
    return it->second.file.get();
  }
  auto file = std::make_unique<DataFile>(path, length, std::move(identity));
  if (file->open() != kBtrOk) return file->failure();
  if (!synced && file->setSyncedCommits(false) != kBtrOk) return file->failure();
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return ReportDataFailure(path, kBtrOpen, kBtrIoError);
  KeptFiles::Kept& slot = kept.files[key];
  slot.file = std::move(file);
  slot.device = st.st_dev;
  slot.inode = st.st_ino;
  slot.used = ++kept.clock;
  return slot.file.get();
}

// Closes the files used longest ago until at most KeptFiles::kMostKept stay open; the log stays.
// Called between postings, when nobody holds a kept file. A file closed here may hold writes not
// yet on the disk: the end of the action syncs it by its path like any other.
void TrimKeptFiles(KeptFiles& kept, const std::string& logKey) {
  while (kept.files.size() > KeptFiles::kMostKept) {
    auto oldest = kept.files.end();
    for (auto it = kept.files.begin(); it != kept.files.end(); ++it) {
      if (it->first != logKey &&
          (oldest == kept.files.end() || it->second.used < oldest->second.used)) {
        oldest = it;
      }
    }
    if (oldest == kept.files.end()) return;
    oldest->second.file->close();
    kept.files.erase(oldest);
  }
}

// Lets go of every kept file when another file is now at the path of any of them (a restore or
// a reset put another league in place): the next posting opens the files that are there.
void ForgetReplacedFiles(KeptFiles& kept) {
  for (const auto& [key, file] : kept.files) {
    struct stat st {};
    if (::stat(file.file->path().c_str(), &st) != 0 || st.st_dev != file.device ||
        st.st_ino != file.inode) {
      for (auto& [other, open] : kept.files) open.file->close();
      kept.files.clear();
      kept.logReady = false;
      kept.markChecked = false;
      return;
    }
  }
}

// OpenForWriting for a posting of the league's action: the log kept open, the kept files made to
// read what other programs committed since the last posting.
Result<DataFile*> OpenKeptLog(League& league, PostingTurn& lock) {
  if (lock.acquire() != PostingTurn::Outcome::Held) return lock.failure();
  KeptFiles& kept = *league.keptFiles();
  ForgetReplacedFiles(kept);
  TrimKeptFiles(kept, KeptKey(league.boutLogPath(), std::nullopt));
  if (!kept.logReady) {
    if (Status created = CreateBoutLogIfMissing(league); !created) return created;
    if (Status upgraded = UpgradeBoutLog(league); !upgraded) return upgraded;
  }
  const Result<DataFile*> opened =
      KeptFile(league, league.boutLogPath(), kBoutLogRecordLength, std::nullopt, true);
  if (!opened) return opened;
  DataFile* log = *opened;
  kept.logReady = true;
  for (auto& [key, file] : kept.files) file.file->endRead();
  if (!kept.markChecked) {
    if (Status checked = CheckDurableMark(league, *log); !checked) return checked;
    kept.markChecked = true;
  }
  if (Status resolved = ResolvePending(league, *log); !resolved) return resolved;
  return log;
}

// Makes durable what the entries after the log's mark wrote (the ratings and the histories of
// their bouts, whichever program posted them) and moves the mark to the last entry. Called
// under the posting turn.
Status AdvanceDurableMark(const League& league, DataFile& log) {
  std::optional<DurableMark> mark;
  if (Status read = ReadMark(log, mark); !read) return read;
  const Result<std::uint32_t> last = LastNumber(log);
  if (!last) return last.status();
  if (!mark || mark->through >= *last) return {};
  std::set<std::pair<std::string, std::uint16_t>> paths;
  if (Status listed = ForEachEntryAfter(
          log, mark->through,
          [&](const LoggedBout& e) {
            if (e.kind != EntryKind::Bout) return true;
            paths.emplace(league.divisionFilePath(e.bout.division, DataFileKind::RatingsFile),
                          static_cast<std::uint16_t>(kRatingsRecordLength));
            for (int side = 0; side < 2; ++side) {
              const std::string history = HistoryPathOf(league, CornerOf(e, side));
              if (!history.empty()) {
                paths.emplace(history, static_cast<std::uint16_t>(kHistoryRecordLength));
              }
            }
            return true;
          });
      !listed) {
    return listed;
  }
  const KeptFiles* kept = league.keptFiles();
  for (const auto& [path, length] : paths) {
    DataFile* open = nullptr;
    if (kept) {
      auto it = kept->files.lower_bound(path + '\n');
      if (it != kept->files.end() && it->first.compare(0, path.size() + 1, path + '\n') == 0) {
        open = it->second.file.get();
      }
    }
    if (open) {
      if (open->syncToDisk() != kBtrOk) return open->failure();
      continue;
    }
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) continue;  // an undone boxer's first bout: nothing to sync
    DataFile file(path, length);
    if (file.open() != kBtrOk || file.syncToDisk() != kBtrOk) return file.failure();
  }
  if (KeptFiles* open = league.keptFiles()) {
    for (auto folder = open->unsyncedFolders.begin(); folder != open->unsyncedFolders.end();) {
      if (Status synced = SyncFolder(*folder); !synced) return synced;
      folder = open->unsyncedFolders.erase(folder);
    }
  }
  // The mark itself need not wait for the disk: one that a power loss takes only means that
  // these bouts are written again, which changes nothing.
  if (log.setSyncedCommits(false) != kBtrOk) return log.failure();
  const Status written = WriteMark(log, *last);
  if (log.setSyncedCommits(true) != kBtrOk) return log.failure();
  return written;
}

// The history file of one corner, kept open for the action.
struct HistoryStep {
  std::string path;
  DataFile* file = nullptr;
};

// Opens (creating it on the boxer's first bout) the corner's history and finds the date of its
// next record: `when`, or one second after its latest record when that is later.
//
// `taken`: the date of the boxer's latest record written by the bouts before this one in its
// group, which the file does not hold yet.
Status PrepareHistory(League& league, const records::BoxerRecord& boxer, int division,
                      std::uint32_t when, HistoryStep& step, std::uint32_t& date,
                      std::optional<std::uint32_t> taken) {
  std::optional<std::string> path = league.historyFilePath(HistoryStemOf(boxer));
  if (!path) {
    return ReportDataFailure(league.folder() + '/' + HistoryStemOf(boxer) + ".REC", kBtrCreate,
                             kBtrInvalidFileName);
  }
  step.path = *path;
  FileIdentity identity = HistoryIdentityOf(boxer, division);
  // A file kept open was there when it was opened; whether another is in its place now is
  // checked once for the whole group (ForgetReplacedFiles).
  if (!IsKept(league, *path, identity)) {
    struct stat st {};
    if (::stat(path->c_str(), &st) != 0) {
      // The folder is synced once for all the histories the action makes there, before the log's
      // durability mark passes their bouts: until then a power loss that takes a new history
      // only means that it is made again from the log.
      if (Status created = CreateHistoryFileIfMissing(*path, false); !created) return created;
      league.keptFiles()->unsyncedFolders.insert(detail::DirectoryOf(*path));
    }
  }
  const Result<DataFile*> kept =
      KeptFile(league, *path, kHistoryRecordLength, std::move(identity), false);
  if (!kept) return kept.status();
  step.file = *kept;
  date = when;
  if (taken) {
    // The group's earlier bout of the boxer took a date after every record of the file.
    if (*taken >= UINT32_MAX) return ReportDataFailure(*path, kBtrInsert, kBtrDataBufferLength);
    if (*taken >= when) date = *taken + 1;
    return {};
  }
  HistoryRecord last;
  RecordKey key;
  int status = step.file->getQuiet(kBtrGetLast, last.bytes.data(), key.data(), 0);
  if (status == kBtrOk) {
    const std::int64_t latest = ParseHistoryRecord(last).date;
    if (latest >= UINT32_MAX) return ReportDataFailure(*path, kBtrInsert, kBtrDataBufferLength);
    if (latest >= static_cast<std::int64_t>(when)) date = static_cast<std::uint32_t>(latest + 1);
  }
  if (status != kBtrOk && status != kBtrEndOfFile) {
    return ReportDataFailure(*path, kBtrGetLast, status);
  }
  return {};
}

// Rolls back the open transaction of a kept file on every way out but its commit.
class TransactionGuard {
 public:
  explicit TransactionGuard(DataFile& file) : m_file(&file) {}
  ~TransactionGuard() {
    if (m_file) m_file->abortQuietly();
  }
  TransactionGuard(const TransactionGuard&) = delete;
  TransactionGuard& operator=(const TransactionGuard&) = delete;
  void release() { m_file = nullptr; }

 private:
  DataFile* m_file;
};

}  // namespace

records::Standing StandingOf(const FinishedBout& bout, int side) {
  if (bout.winner == BoutWinner::None) return records::Standing::Drawn;
  const bool firstWon = bout.winner == BoutWinner::First;
  return (side == 0) == firstWon ? records::Standing::Won : records::Standing::Lost;
}

std::string ResultText(records::BoutResult result, records::Standing standing,
                       std::uint16_t stoppageRound, std::uint16_t scheduledRounds) {
  if (result == records::BoutResult::Draw) return "<Draw>";
  std::string text = standing == records::Standing::Won ? "<W>" : "<L>";
  switch (result) {
    case records::BoutResult::Ko:
      return text + " KO -" + std::to_string(stoppageRound);
    case records::BoutResult::Tko:
    case records::BoutResult::PhysicianTko:
      return text + " Tko -" + std::to_string(stoppageRound);
    case records::BoutResult::Decision:
    case records::BoutResult::Draw:
      break;
  }
  return text + " Dec. - " + std::to_string(static_cast<int>(scheduledRounds));
}

std::string_view CountName(CareerCount count) {
  switch (count) {
    case CareerCount::Wins:
      return "wins";
    case CareerCount::Losses:
      return "losses";
    case CareerCount::Draws:
      return "draws";
    case CareerCount::Kos:
      return "kos";
  }
  return {};
}

std::uint64_t CountValue(const CareerLine& line, CareerCount count) {
  switch (count) {
    case CareerCount::Wins:
      return line.wins;
    case CareerCount::Losses:
      return line.losses;
    case CareerCount::Draws:
      return line.draws;
    case CareerCount::Kos:
      return line.kos;
  }
  return 0;
}

std::optional<CareerCount> FullCount(const CareerLine& line, records::Standing standing,
                                     records::BoutResult result) {
  switch (standing) {
    case records::Standing::Won:
      if (line.wins == UINT32_MAX) return CareerCount::Wins;
      if (IsKnockout(result) && line.kos == UINT32_MAX) return CareerCount::Kos;
      return std::nullopt;
    case records::Standing::Drawn:
      if (line.draws == UINT16_MAX) return CareerCount::Draws;
      return std::nullopt;
    case records::Standing::Lost:
      if (line.losses == UINT32_MAX) return CareerCount::Losses;
      return std::nullopt;
  }
  return std::nullopt;
}

namespace {

// Checks a bout before anything is written and counts it over the figures in `careers` (each
// boxer's line as the bouts before it in the group leave it, read from the ratings on his first
// bout): fills the entry's lines. Fails (reported) for a bout that cannot be posted.
Status CountIntoEntry(DataFile& ratings, std::map<records::BoxerKey, RatingsRecord>& careers,
                      LoggedBout& e) {
  const FinishedBout& bout = e.bout;
  const std::string& ratingsPath = ratings.path();
  const records::BoxerKey keys[2] = {records::KeyOf(bout.first), records::KeyOf(bout.second)};
  if (keys[0] == keys[1]) {
    return Problem(ratingsPath, kBtrUpdate, NameOf(keys[0]) + " cannot fight himself");
  }
  RatingsRecord records[2];
  CareerText* before[2] = {&e.sides[0].before, &e.sides[1].before};
  CareerText* after[2] = {&e.sides[0].after, &e.sides[1].after};
  for (int side = 0; side < 2; ++side) {
    if (auto known = careers.find(keys[side]); known != careers.end()) {
      records[side] = known->second;
    } else {
      const std::optional<RatingsRecord> found = FindRatings(ratings, keys[side]);
      if (!found) return ratings.failure();
      records[side] = *found;
    }
    *before[side] = CareerOf(records[side]);
    if (!IsWellFormedCareerLine(records[side])) {
      // Read as it stands, a garbled line would count from 0-0-0 and the bout would bury it.
      return Problem(ratingsPath, kBtrUpdate,
                     "the career figures of " + NameOf(keys[side]) + " are damaged");
    }
    CareerLine line = ParseCareerLine(records[side]);
    if (const std::optional<CareerCount> full =
            FullCount(line, StandingOf(bout, side), bout.result)) {
      return ReportDataFailure(ratingsPath, kBtrUpdate, kStatusCountFull,
                               "the " + std::string(CountName(*full)) + " of " +
                                   NameOf(keys[side]) + " are at their largest, " +
                                   std::to_string(CountValue(line, *full)) +
                                   ": the bout is not posted");
    }
    CountBout(bout, StandingOf(bout, side), line);
    if (!FormatCareerText(line, *after[side])) {
      // A kept percentage that does not fit its field: the stored line is damaged.
      return Problem(ratingsPath, kBtrUpdate,
                     "the career figures of " + NameOf(keys[side]) + " are damaged");
    }
  }
  for (int side = 0; side < 2; ++side)
    careers[keys[side]] = WithCareer(records[side], *after[side]);
  return {};
}

// Posts the bouts of `group` (all of one division) in their order: their entries are written to
// the log in one transaction, the only write that waits for the disk, before anything else is
// written for them; then the ratings of all of them in one transaction, their history records,
// and the marks that they are done. The bouts are posted in order up to the first that fails
// (reported, and said in `failure`), none after it, as if they had been posted one by one and
// stopped there. `numbers[i]` receives bout i's number, or 0 when it was not posted. Returns how
// many were not.
std::size_t PostGroup(League& league, const std::vector<QueuedBout>& group,
                      std::vector<std::uint32_t>& numbers, Status& failure) {
  failure = {};
  numbers.assign(group.size(), 0);
  if (group.empty()) return 0;
  const int division = group.front().bout.division;
  const std::string ratingsPath = league.divisionFilePath(division, DataFileKind::RatingsFile);

  PostingTurn lock(league);
  const Result<DataFile*> kept = OpenKeptLog(league, lock);
  if (!kept) {
    failure = kept.status();
    return group.size();
  }
  DataFile& log = **kept;

  // The ratings stay locked from the reading of the figures to their update.
  const Result<DataFile*> keptRatings =
      KeptFile(league, ratingsPath, kRatingsRecordLength,
               DivisionFileIdentity(FileKind::Ratings, division), false);
  if (!keptRatings) {
    failure = keptRatings.status();
    return group.size();
  }
  DataFile& ratings = **keptRatings;
  if (ratings.beginTransaction() != kBtrOk) {
    failure = ratings.failure();
    return group.size();
  }
  TransactionGuard ratingsGuard(ratings);

  struct Accepted {
    std::size_t index;
    LoggedBout entry;
    HistoryStep histories[2];
  };
  std::vector<Accepted> accepted;
  accepted.reserve(group.size());
  std::map<records::BoxerKey, RatingsRecord> careers;
  std::map<std::string, std::uint32_t> latestDates;  // history dates taken by the group
  for (std::size_t i = 0; i < group.size(); ++i) {
    const QueuedBout& queued = group[i];
    // A date must fit the ten digits of the date field (1970 to 2106).
    if (queued.when < 0 || static_cast<std::uint64_t>(queued.when) >= UINT32_MAX) {
      failure = ReportDataFailure(league.boutLogPath(), kBtrInsert, kBtrDataBufferLength);
      break;
    }
    Accepted a{i, {}, {}};
    LoggedBout& e = a.entry;
    e.bout = queued.bout;
    e.posted = static_cast<std::uint32_t>(queued.when);
    e.state = BoutState::Posting;
    std::map<records::BoxerKey, RatingsRecord> counted = careers;
    if (Status checked = CountIntoEntry(ratings, counted, e); !checked) {
      failure = checked;
      break;
    }
    std::uint32_t* dates[2] = {&e.sides[0].date, &e.sides[1].date};
    const records::BoxerRecord* boxers[2] = {&e.bout.first, &e.bout.second};
    Status prepared;
    for (int side = 0; side < 2 && prepared; ++side) {
      std::optional<std::uint32_t> taken;
      if (auto path = league.historyFilePath(HistoryStemOf(*boxers[side]))) {
        if (auto it = latestDates.find(*path); it != latestDates.end()) taken = it->second;
      }
      prepared = PrepareHistory(league, *boxers[side], division, e.posted, a.histories[side],
                                *dates[side], taken);
    }
    if (!prepared) {
      failure = prepared;
      break;
    }
    for (int side = 0; side < 2; ++side) latestDates[a.histories[side].path] = *dates[side];
    e.sides[0].undoFrom.fill(' ');
    e.sides[0].undoTo.fill(' ');
    e.sides[1].undoFrom.fill(' ');
    e.sides[1].undoTo.fill(' ');
    careers = std::move(counted);
    accepted.push_back(std::move(a));
  }
  if (accepted.empty()) return group.size();

  const Result<std::uint32_t> lastLogged = LastNumber(log);
  if (!lastLogged) {
    failure = lastLogged.status();
    return group.size();
  }
  std::uint32_t last = *lastLogged;
  if (last > UINT32_MAX - accepted.size()) {
    failure = ReportDataFailure(
        log.path(), kBtrInsert, kStatusCountFull,
        "the bout numbers are used up at " + std::to_string(last) + ": the bout is not posted");
    return group.size();
  }
  // The entries hold everything needed to finish or roll back each bout: once they are on the
  // disk, what the ratings and the histories lose to a crash or a power loss is written again
  // from them.
  const bool together = accepted.size() > 1;
  if (together && log.beginTransaction() != kBtrOk) {
    failure = log.failure();
    return group.size();
  }
  for (Accepted& a : accepted) {
    a.entry.number = ++last;
    BoutLogRecord record;
    FormatBoutLogRecord(a.entry, record);
    RecordKey logKey;
    if (log.insert(record.bytes.data(), logKey.data()) != kBtrOk) {
      failure = log.failure();
      if (together) log.abortQuietly();
      return group.size();
    }
  }
  if (together && log.endTransaction() != kBtrOk) {
    failure = log.failure();
    return group.size();
  }

  // From here on a failure rolls the entries back, from the last to the one that failed: the
  // failure said is the last one reported (a roll-back's own when it fails too), with why the
  // posting failed.
  auto rollBack = [&](std::size_t from, const Status& why) {
    failure = why;
    for (std::size_t k = accepted.size(); k-- > from;) {
      const LoggedBout& e = accepted[k].entry;
      if (Status rolled = Drive(league, log, e, PostingEnd(e, false), PostingEnd(e, true));
          !rolled) {
        failure = rolled;
      }
    }
    failure.withProblem(why.problem());
  };
  // Each boxer's line is written once, as his last bout of the group leaves it: the transaction
  // commits them all or none.
  std::vector<std::pair<records::BoxerKey, const CareerText*>> finalLines;
  std::map<records::BoxerKey, std::size_t> lineOf;
  for (const Accepted& a : accepted) {
    for (int side = 0; side < 2; ++side) {
      const Corner corner = CornerOf(a.entry, side);
      const auto [at, first] = lineOf.emplace(corner.key(), finalLines.size());
      if (first) finalLines.emplace_back(corner.key(), corner.after);
      finalLines[at->second].second = corner.after;
    }
  }
  Status done;
  for (const auto& [boxer, after] : finalLines) {
    const std::optional<RatingsRecord> current = FindRatings(ratings, boxer);
    if (!current) {
      done = ratings.failure();
      break;
    }
    RatingsRecord changed = WithCareer(*current, *after);
    RecordKey key = RecordKey::Of(boxer);
    if (ratings.update(changed.bytes.data(), key.data()) != kBtrOk) {
      done = ratings.failure();
      break;
    }
  }
  if (done && ratings.endTransaction() != kBtrOk) done = ratings.failure();
  if (done) ratingsGuard.release();
  if (!done) {
    ratings.abortQuietly();
    rollBack(0, done);
    return group.size();
  }
  // The history records: one transaction in each history file for the whole group, committed in
  // the order the files were first written to. A file holds all of the group's records for its
  // boxer or none of them, so when a write fails the records of the bouts before the failing one
  // are written again (from the entries) where their file lost them, and the bouts from it on are
  // rolled back.
  std::vector<DataFile*> begun;                // in the order of their first record
  std::map<DataFile*, std::size_t> firstBout;  // the first bout of the group that writes there
  std::size_t posted = accepted.size();
  Status inserted;
  for (std::size_t k = 0; k < accepted.size() && inserted; ++k) {
    const Accepted& a = accepted[k];
    for (int side = 0; side < 2 && inserted; ++side) {
      DataFile& history = *a.histories[side].file;
      if (firstBout.emplace(&history, k).second) {
        if (history.beginTransaction() != kBtrOk) {
          inserted = history.failure();
          break;
        }
        begun.push_back(&history);
      }
      HistoryRecord record = ExpectedHistory(a.entry, CornerOf(a.entry, side));
      RecordKey key;
      if (history.insert(record.bytes.data(), key.data()) != kBtrOk) inserted = history.failure();
    }
    if (!inserted) posted = k;
  }
  std::size_t committed = 0;
  for (; inserted && committed < begun.size(); ++committed) {
    if (begun[committed]->endTransaction() != kBtrOk) inserted = begun[committed]->failure();
    if (!inserted) break;
  }
  if (!inserted) {
    // A file whose commit failed lost the group's records in it, from the first bout that wrote
    // there on, and so did the files after it, which are not committed; the files before it were
    // first written by earlier bouts only. A write that failed before any commit lost every
    // file's records: those of the bouts before the failing one are written again.
    const bool commitFailed = committed < begun.size() && posted == accepted.size();
    for (std::size_t f = committed; f < begun.size(); ++f) begun[f]->abortQuietly();
    if (commitFailed) posted = firstBout[begun[committed]];
    for (std::size_t k = 0; !commitFailed && k < posted; ++k) {
      for (int side = 0; side < 2; ++side) {
        if (Status again = DriveHistory(league, accepted[k].entry, side, true); !again) {
          inserted = again;
          posted = k;
          break;
        }
      }
    }
    rollBack(posted, inserted);
  }

  // The marks that the bouts are done wait for nothing: one that a power loss takes leaves its
  // entry being posted, and the next program finishes it from the entry (there is nothing left
  // to do).
  if (posted > 0 && log.setSyncedCommits(false) == kBtrOk) {
    const bool marks = posted > 1;
    bool written = !marks || log.beginTransaction() == kBtrOk;
    for (std::size_t k = 0; k < posted && written; ++k) {
      LoggedBout e = accepted[k].entry;
      e.state = BoutState::Posted;
      written = WriteEntry(log, e).ok();
    }
    if (marks && written) written = log.endTransaction() == kBtrOk;
    if (marks && !written) log.abortQuietly();
    (void)log.setSyncedCommits(true);
  }
  for (std::size_t k = 0; k < posted; ++k) numbers[accepted[k].index] = accepted[k].entry.number;
  return group.size() - posted;
}

}  // namespace

void SimulateMachineRestart() { g_simulatedRestarts.fetch_add(1); }

PostingAction::PostingAction(League& league, std::size_t groupSize)
    : m_league(&league), m_groupSize(groupSize == 0 ? 1 : groupSize) {
  if (!league.m_kept) league.m_kept = std::make_unique<KeptFiles>();
  ++league.m_kept->depth;
}

std::size_t PostingAction::post(const FinishedBout& bout, std::time_t when) {
  std::size_t failed = 0;
  if (!m_queue.empty() && m_queue.front().bout.division != bout.division) failed = flush();
  // A group keeps every history it writes open until it is posted: one of a big division's
  // season is posted before its boxers outnumber the files an action keeps open.
  const std::string stems[2] = {HistoryStemOf(bout.first), HistoryStemOf(bout.second)};
  const std::size_t newcomers =
      (m_queuedBoxers.count(stems[0]) == 0 ? 1 : 0) +
      (stems[1] != stems[0] && m_queuedBoxers.count(stems[1]) == 0 ? 1 : 0);
  if (!m_queue.empty() && m_queuedBoxers.size() + newcomers > KeptFiles::kMostKept) {
    failed += flush();
  }
  m_queuedBoxers.insert(stems[0]);
  m_queuedBoxers.insert(stems[1]);
  m_queue.push_back({bout, when});
  if (m_queue.size() >= m_groupSize) failed += flush();
  return failed;
}

std::size_t PostingAction::flush() {
  if (m_queue.empty()) return 0;
  Status failure;
  const std::size_t failed = PostGroup(*m_league, m_queue, m_lastGroup, failure);
  if (failed > 0) m_failure = failure;
  for (std::uint32_t number : m_lastGroup) {
    if (number != 0) m_lastNumber = number;
  }
  ++m_groups;
  m_queue.clear();
  m_queuedBoxers.clear();
  return failed;
}

PostingAction::~PostingAction() {
  if (m_open) static_cast<void>(finish());
}

Status PostingAction::finish() {
  if (!m_open) return {};
  const bool flushed = flush() == 0;
  m_open = false;
  KeptFiles* kept = m_league->keptFiles();
  if (!kept || --kept->depth > 0) return flushed ? Status() : m_failure;
  Status ok;
  if (kept->logReady) {
    PostingTurn lock(*m_league);
    ForgetReplacedFiles(*kept);
    auto log = kept->files.find(KeptKey(m_league->boutLogPath(), std::nullopt));
    if (log != kept->files.end()) {
      ok = lock.acquire() == PostingTurn::Outcome::Held
               ? AdvanceDurableMark(*m_league, *log->second.file)
               : lock.failure();
    }
  }
  for (auto& [key, file] : kept->files) {
    if (file.file->close() != kBtrOk) ok = file.file->failure();
  }
  m_league->m_kept.reset();
  if (!ok) return ok;
  return flushed ? Status() : m_failure;
}

Result<std::uint32_t> PostBout(League& league, const FinishedBout& bout, std::time_t when) {
  std::optional<PostingAction> own;
  if (!league.keptFiles()) own.emplace(league);
  std::vector<std::uint32_t> numbers;
  Status failure;
  const bool posted = PostGroup(league, {QueuedBout{bout, when}}, numbers, failure) == 0;
  // The bout's entry is on the disk already: a failure to sync the rest is reported, and the next
  // program after a power loss finishes the bout from the entry.
  if (own) static_cast<void>(own->finish());
  if (!posted) return failure;
  return numbers.front();
}

Status LatestHistoryDateForPosting(League& league, const records::BoxerRecord& boxer, int division,
                                   std::optional<std::uint32_t>& latest) {
  const std::string stem = HistoryStemOf(boxer);
  if (!league.keptFiles()) return LatestHistoryDate(league, stem, latest);
  latest.reset();
  const std::optional<std::string> path = league.historyFilePath(stem);
  FileIdentity identity = HistoryIdentityOf(boxer, division);
  struct stat st {};
  if (!path || (!IsKept(league, *path, identity) && ::stat(path->c_str(), &st) != 0)) {
    return LatestHistoryDate(league, stem, latest);  // says why there is none
  }
  const Result<DataFile*> kept =
      KeptFile(league, *path, kHistoryRecordLength, std::move(identity), false);
  if (!kept) return kept.status();
  const Status read = LatestHistoryDateIn(**kept, latest);
  (*kept)->endRead();
  return read;
}

Status RecoverPendingBouts(League& league) {
  const std::string& directory = league.folder();
  if (::access(league.boutLogPath().c_str(), F_OK) != 0) {
    // A league made before the log gets an empty one. Where none can be made there is nothing
    // to recover, and the first posting will say why it cannot log its bout.
    if (::access(directory.c_str(), W_OK) == 0) {
      static_cast<void>(CreateBoutLogIfMissing(league, true));
    }
    return {};
  }
  bool pending = false;
  {
    DataFile log(league.boutLogPath(), kBoutLogRecordLength, std::nullopt, kOpenReadOnly);
    log.acceptShorterRecords(kBoutLogVersion1Length);
    if (log.open() != kBtrOk) return log.failure();
    if (Status read = HasPending(log, pending); !read) return read;
    std::optional<DurableMark> mark;
    if (Status read = ReadMark(log, mark); !read) return read;
    if (mark && mark->boot != BootIdentity()) {
      // The machine stopped since the last bouts were posted: they are written again from the
      // log wherever a power loss took their other writes.
      const Result<std::uint32_t> last = LastNumber(log);
      if (!last) return last.status();
      pending = pending || mark->through < *last;
    }
  }
  if (!pending) return {};
  // Another program that has the turn is posting (or was stopped while it posted): the entry is
  // finished when the turn can be had, by it or by the next posting, and meanwhile the league is
  // read as it was last committed. Nothing waits for it here.
  PostingTurn lock(league);
  switch (lock.acquire(false)) {
    case PostingTurn::Outcome::Busy:
      return {};
    case PostingTurn::Outcome::Failed:
      return lock.failure();
    case PostingTurn::Outcome::Held:
      break;
  }
  DataFile log(league.boutLogPath(), kBoutLogRecordLength);
  if (Status opened = OpenTheLog(league, log); !opened) return opened;
  if (log.close() != kBtrOk) return log.failure();
  return {};
}

Result<UndoOutcome> UndoBout(League& league, std::optional<std::uint32_t> number,
                             LoggedBout* undone) {
  if (::access(league.boutLogPath().c_str(), F_OK) != 0) return UndoOutcome::NoSuchBout;
  PostingTurn lock(league);
  DataFile log(league.boutLogPath(), kBoutLogRecordLength);
  if (Status opened = OpenForWriting(league, lock, log); !opened) return opened;
  // An undo counts the bout out of figures that later bouts may have moved on: all of them on
  // the disk first, so that no power loss can bring back a bout of before the undo over it.
  if (Status durable = AdvanceDurableMark(league, log); !durable) return durable;
  const Result<std::uint32_t> last = LastNumber(log);
  if (!last) return last.status();
  std::uint32_t wanted = number.value_or(*last);
  if (wanted == 0 || wanted > *last) return UndoOutcome::NoSuchBout;
  LoggedBout e;
  const Result<LogLookup> read = ReadBout(league, wanted, e);
  if (!read) return read.status();
  if (*read == LogLookup::Missing) return UndoOutcome::NoSuchBout;
  if (undone) *undone = e;
  if (e.state == BoutState::Undone) return UndoOutcome::AlreadyUndone;
  if (e.state == BoutState::SetAside) {
    return Problem(log.path(), kBtrUpdate,
                   "bout " + std::to_string(e.number) +
                       " was set aside, as it could be neither finished nor rolled back, and "
                       "cannot be undone");
  }
  if (e.kind == EntryKind::Vacated) {
    // Nothing but the entry says that the title was given up.
    e.state = BoutState::Undone;
    if (Status written = WriteEntry(log, e); !written) return written;
    if (undone) *undone = e;
    if (log.close() != kBtrOk) return log.failure();
    return UndoOutcome::Undone;
  }

  // The figures now, and what they become without the bout: the very figures before it when no
  // later bout of the boxer has been counted, else the current ones less this bout.
  DataFile ratings(league.divisionFilePath(e.bout.division, DataFileKind::RatingsFile),
                   kRatingsRecordLength, DivisionFileIdentity(FileKind::Ratings, e.bout.division));
  if (ratings.open() != kBtrOk) return ratings.failure();
  for (int side = 0; side < 2; ++side) {
    Corner corner = CornerOf(e, side);
    const records::BoxerKey boxer = corner.key();
    const std::optional<RatingsRecord> record = FindRatings(ratings, boxer);
    if (!record) return ratings.failure();
    CareerText current = CareerOf(*record);
    CareerText target = *corner.before;
    if (current != *corner.after) {
      CareerLine line = ParseCareerText(current);
      CareerLine kept = ParseCareerText(*corner.before);
      bool counted = true;
      switch (corner.standing) {
        case records::Standing::Won:
          counted = line.wins > 0 && (!IsKnockout(e.bout.result) || line.kos > 0);
          if (counted) {
            --line.wins;
            if (IsKnockout(e.bout.result)) --line.kos;
          }
          break;
        case records::Standing::Lost:
          counted = line.losses > 0;
          if (counted) --line.losses;
          break;
        case records::Standing::Drawn:
          counted = line.draws > 0;
          if (counted) --line.draws;
          break;
      }
      line.winPct = kept.winPct;
      line.koPct = kept.koPct;
      Recompute(line);
      if (!counted || !FormatCareerText(line, target)) {
        return Problem(ratings.path(), kBtrUpdate,
                       "the career figures of " + NameOf(boxer) + " do not count bout " +
                           std::to_string(e.number));
      }
    }
    e.sides[static_cast<std::size_t>(side)].undoFrom = current;
    e.sides[static_cast<std::size_t>(side)].undoTo = target;
  }
  ratings.close();

  e.state = BoutState::Undoing;
  if (Status written = WriteEntry(log, e); !written) return written;
  if (const Status driven = Drive(league, log, e, UndoEnd(e, true), UndoEnd(e, false)); !driven) {
    const Status rolledBack = Drive(league, log, e, UndoEnd(e, false), UndoEnd(e, true));
    Status said = rolledBack ? driven : rolledBack;
    said.withProblem(driven.problem());
    return said;
  }
  e.state = BoutState::Undone;
  if (undone) *undone = e;
  if (log.close() != kBtrOk) return log.failure();
  return UndoOutcome::Undone;
}

Result<VacateOutcome> VacateTitle(League& league, int division, std::time_t when,
                                  std::uint32_t* number) {
  if (when < 0 || static_cast<std::uint64_t>(when) >= UINT32_MAX) {
    return ReportDataFailure(league.boutLogPath(), kBtrInsert, kBtrDataBufferLength);
  }
  PostingTurn lock(league);
  DataFile log(league.boutLogPath(), kBoutLogRecordLength);
  if (Status opened = OpenForWriting(league, lock, log); !opened) return opened;
  // Read under the posting turn, so that no bout changes the title meanwhile.
  Championships titles;
  if (Status read = ReadChampionships(league, titles); !read) return read;
  if (!titles.of(division).champion()) return VacateOutcome::AlreadyVacant;
  LoggedBout e;
  e.kind = EntryKind::Vacated;
  e.state = BoutState::Posted;
  e.posted = static_cast<std::uint32_t>(when);
  e.bout.division = division;
  const Result<std::uint32_t> last = LastNumber(log);
  if (!last) return last.status();
  if (*last == UINT32_MAX) {
    return ReportDataFailure(log.path(), kBtrInsert, kStatusCountFull,
                             "the entry numbers are used up at " + std::to_string(*last));
  }
  e.number = *last + 1;
  BoutLogRecord record;
  FormatBoutLogRecord(e, record);
  RecordKey key;
  if (log.insert(record.bytes.data(), key.data()) != kBtrOk) return log.failure();
  if (number) *number = e.number;
  if (log.close() != kBtrOk) return log.failure();
  return VacateOutcome::Vacated;
}

}  // namespace ringwald::data
