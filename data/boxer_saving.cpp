// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/boxer_saving.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <set>
#include <string_view>
#include <vector>

#include "data/boxer_file.h"
#include "data/btrieve.h"
#include "data/data_file.h"
#include "data/data_path.h"
#include "data/file_identity.h"
#include "data/league_archive.h"
#include "data/ratings_record.h"

namespace ringwald::data {
namespace {

using records::BoxerKey;
using records::BoxerRecord;

DataFile BoxerFile(const League& league, int division) {
  return DataFile(league.divisionFilePath(division, DataFileKind::BoxerFile), kBoxerRecordLength,
                  DivisionFileIdentity(FileKind::Boxers, division));
}

// A career line without a single bout on it (the figures a new boxer starts with).
bool IsZeroCareer(const RatingsRecord& record) {
  const CareerLine line = ParseCareerLine(record);
  return line.wins == 0 && line.losses == 0 && line.draws == 0 && line.kos == 0;
}

Status NoSuchDivision(int division) {
  return Status::Failed("division " + std::to_string(division) + " names no file");
}

constexpr std::string_view kMarkPrefix = "SAVE-";
constexpr std::string_view kMarkSuffix = ".PND";

// Saves of this process under way; a mark of ours is stale only while there is none.
std::atomic<int> g_saving{0};

std::string DivisionFolder(const League& league, int division) {
  return league.folder() + "/" + std::string(DivisionStem(division));
}

// While a save is between its two files, the division's folder holds the mark SAVE-PID.PND: a
// mark whose program is gone says that the ratings file may lack the save's second half.
std::string MarkPath(const League& league, int division) {
  return DivisionFolder(league, division) + "/" + std::string(kMarkPrefix) +
         std::to_string(::getpid()) + std::string(kMarkSuffix);
}

// The pid of a mark's name, or 0 for any other name.
long MarkPid(std::string_view name) {
  if (name.size() <= kMarkPrefix.size() + kMarkSuffix.size() ||
      name.substr(0, kMarkPrefix.size()) != kMarkPrefix ||
      name.substr(name.size() - kMarkSuffix.size()) != kMarkSuffix) {
    return 0;
  }
  const std::string_view digits =
      name.substr(kMarkPrefix.size(), name.size() - kMarkPrefix.size() - kMarkSuffix.size());
  if (digits.size() > 9 ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return 0;
  }
  return std::strtol(std::string(digits).c_str(), nullptr, 10);
}

bool MarkIsStale(long pid) {
  if (pid == ::getpid()) return g_saving.load() == 0;
  return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// Runs `change` on the division's boxer file inside one transaction, then matches the ratings.
// `change` says false when a call on the file failed (the file's failure says which). The mark
// stays when the second step fails, so that the next opening completes it.
template <typename Change>
Status ChangeBoxerFile(const League& league, int division, Change change) {
  if (!IsDivision(division)) return NoSuchDivision(division);
  // A backup waits for the whole save, as it waits for a posting.
  LeagueLock lock(league.folder(), LeagueLock::Mode::Shared, league.lockWaitMs());
  struct Saving {
    Saving() { ++g_saving; }
    ~Saving() { --g_saving; }
  } saving;
  const std::string mark = MarkPath(league, division);
  const int fd = ::open(mark.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd >= 0) ::close(fd);
  DataFile file = BoxerFile(league, division);
  if (file.open() != kBtrOk || file.beginTransaction() != kBtrOk) {
    ::unlink(mark.c_str());
    return file.failure();
  }
  if (!change(file) || file.endTransaction() != kBtrOk) {
    file.abortTransaction();
    ::unlink(mark.c_str());
    return file.failure();
  }
  if (file.close() != kBtrOk) return file.failure();
  if (Status matched = MatchCareerLines(league, division); !matched) return matched;
  ::unlink(mark.c_str());
  return {};
}

}  // namespace

Status AddBoxer(const League& league, int division, const BoxerRecord& record) {
  return ChangeBoxerFile(league, division, [&](DataFile& file) {
    RecordKey key;
    return file.insert(record.bytes.data(), key.data()) == kBtrOk;
  });
}

Status ReplaceBoxer(const League& league, int division, const BoxerKey& was,
                    const BoxerRecord& record) {
  return ChangeBoxerFile(league, division, [&](DataFile& file) {
    RecordKey key = RecordKey::Of(was);
    BoxerRecord current;
    if (file.get(kBtrGetEqual, current.bytes.data(), key.data(), 0) != kBtrOk) return false;
    if (records::KeyOf(record) == was) {
      return file.update(record.bytes.data(), key.data()) == kBtrOk;
    }
    if (file.remove() != kBtrOk) return false;
    return file.insert(record.bytes.data(), key.data()) == kBtrOk;
  });
}

Status RemoveBoxer(const League& league, int division, const BoxerKey& key) {
  return ChangeBoxerFile(league, division, [&](DataFile& file) {
    RecordKey buffer = RecordKey::Of(key);
    BoxerRecord current;
    return file.get(kBtrGetEqual, current.bytes.data(), buffer.data(), 0) == kBtrOk &&
           file.remove() == kBtrOk;
  });
}

namespace {

// What the ratings file lacks and holds beyond the boxer file: boxers without a line, and 0-0-0
// lines without a boxer. Reads with `ratings` as it is opened (inside its transaction or not).
struct Mismatch {
  std::vector<BoxerKey> unrated;
  std::vector<BoxerKey> stale;
  bool empty() const { return unrated.empty() && stale.empty(); }
};

Status FindMismatch(const League& league, int division, DataFile& ratings, Mismatch& mismatch) {
  mismatch = Mismatch{};
  std::vector<BoxerKey> boxers;
  if (Status listed = ListBoxerKeys(league, division, boxers); !listed) return listed;
  const std::set<BoxerKey> known(boxers.begin(), boxers.end());
  std::set<BoxerKey> rated;
  RatingsRecord record;
  RecordKey key;
  int status = ratings.get(kBtrGetFirst, record.bytes.data(), key.data(), 0);
  while (status == kBtrOk) {
    const BoxerKey owner = RatingsKey(record);
    rated.insert(owner);
    if (!known.count(owner) && IsZeroCareer(record)) mismatch.stale.push_back(owner);
    status = ratings.get(kBtrGetNext, record.bytes.data(), key.data(), 0);
  }
  for (const BoxerKey& owner : boxers) {
    if (!rated.count(owner)) mismatch.unrated.push_back(owner);
  }
  if (status != kBtrEndOfFile) return ratings.failure();
  return {};
}

}  // namespace

Status MatchCareerLines(const League& league, int division, bool* changed) {
  if (changed != nullptr) *changed = false;
  if (!IsDivision(division)) return NoSuchDivision(division);
  const std::string path = league.divisionFilePath(division, DataFileKind::RatingsFile);
  Mismatch mismatch;
  {
    // A first look without the write lock, so that opening a league never waits for a posting
    // when the files match, as they do but after a killed save.
    DataFile look(path, kRatingsRecordLength, DivisionFileIdentity(FileKind::Ratings, division),
                  kOpenReadOnly);
    if (look.open() != kBtrOk) return look.failure();
    if (Status found = FindMismatch(league, division, look, mismatch); !found) return found;
    if (mismatch.empty()) return {};
  }
  // Again under the ratings file's write lock, so a posting or another save cannot come between
  // the reading and the writing; the boxer file is read after the lock is taken.
  DataFile ratings(path, kRatingsRecordLength, DivisionFileIdentity(FileKind::Ratings, division));
  if (ratings.open() != kBtrOk || ratings.beginTransaction() != kBtrOk) return ratings.failure();
  Status done = FindMismatch(league, division, ratings, mismatch);
  RatingsRecord record;
  RecordKey key;
  for (const BoxerKey& owner : mismatch.stale) {
    if (!done) break;
    key = RecordKey::Of(owner);
    if (ratings.get(kBtrGetEqual, record.bytes.data(), key.data(), 0) != kBtrOk ||
        ratings.remove() != kBtrOk) {
      done = ratings.failure();
    }
  }
  for (const BoxerKey& owner : mismatch.unrated) {
    if (!done) break;
    if (!MakeRatingsRecord(owner, CareerLine{}, record)) {
      done = Status::Failed(path, "a career line cannot be made");
    } else if (ratings.insert(record.bytes.data(), key.data()) != kBtrOk) {
      done = ratings.failure();
    }
  }
  if (done && ratings.endTransaction() != kBtrOk) done = ratings.failure();
  if (!done) {
    ratings.abortTransaction();
    return done;
  }
  if (changed != nullptr) *changed = !mismatch.empty();
  if (ratings.close() != kBtrOk) return ratings.failure();
  return {};
}

Status MatchLeagueCareerLines(const League& league) {
  Status whole;
  for (int division = 0; division < kDivisionCount; ++division) {
    // Only a division with the mark of a save whose program is gone needs it: the others are
    // left unread, so that opening a league stays cheap.
    const std::string folder = DivisionFolder(league, division);
    std::vector<std::string> stale;
    if (DIR* dir = ::opendir(folder.c_str())) {
      while (const dirent* entry = ::readdir(dir)) {
        const long pid = MarkPid(entry->d_name);
        if (pid > 0 && MarkIsStale(pid)) stale.push_back(folder + "/" + entry->d_name);
      }
      ::closedir(dir);
    }
    if (stale.empty()) continue;
    const std::string boxers = league.divisionFilePath(division, DataFileKind::BoxerFile);
    const std::string ratings = league.divisionFilePath(division, DataFileKind::RatingsFile);
    if (::access(boxers.c_str(), F_OK) != 0 || ::access(ratings.c_str(), W_OK) != 0) continue;
    if (Status matched = MatchCareerLines(league, division); !matched) {
      whole = matched;
      continue;
    }
    for (const std::string& mark : stale) ::unlink(mark.c_str());
  }
  return whole;
}

}  // namespace ringwald::data
