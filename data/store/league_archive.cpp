// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/league_archive.h"

#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#include "data/data_path.h"
#include "data/file_system.h"
#include "data/league.h"
#include "data/league_check.h"
#include "data/league_folder.h"
#include "data/store/schema.h"
#include "data/store/sqlite_handles.h"

namespace ringwald::data {
namespace fs = std::filesystem;
namespace {

// Marks an archive of ours ("RWLA"), so that another database is not taken for one.
constexpr int kArchiveId = 0x52574C41;
constexpr int kArchiveVersion = 1;

// sqlite3_close_v2 puts off the real close while statements are still open, so the file is let go
// only once they are finalized.
struct DbClose {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StmtFinalize {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Db = std::unique_ptr<sqlite3, DbClose>;
using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalize>;

// The handle goes to `db` even when opening fails, because SQLite usually returns one that carries
// the error text and must still be closed. It is null only when memory ran out, which Message
// allows for. Locks held by others are waited for up to 10 seconds.
int Open(const std::string& path, int flags, Db& db) {
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
  db.reset(raw);
  if (rc == SQLITE_OK) sqlite3_busy_timeout(raw, 10000);
  return rc;
}

std::string Message(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

bool Exec(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// FNV-1a over the bytes: catches a damaged file inside an archive whose own pages are whole.
// `hash`: the checksum of the bytes before these, to checksum a file piece by piece.
constexpr std::uint64_t kChecksumStart = 14695981039346656037ull;
std::uint64_t Checksum(const unsigned char* bytes, std::size_t size,
                       std::uint64_t hash = kChecksumStart) {
  for (std::size_t i = 0; i < size; ++i) {
    hash ^= bytes[i];
    hash *= 1099511628211ull;
  }
  return hash;
}

bool IntegrityOk(sqlite3* db) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &raw, nullptr) != SQLITE_OK) {
    return false;
  }
  Stmt s(raw);
  // A sound database gives a single row, "ok"; otherwise the first row already describes a
  // problem, so one step is enough.
  if (sqlite3_step(s.get()) != SQLITE_ROW) return false;
  const unsigned char* text = sqlite3_column_text(s.get(), 0);
  return text && std::string_view(reinterpret_cast<const char*>(text)) == "ok";
}

bool IsUpperExtension(const std::string& name, std::string_view extension) {
  // The name must be longer than the extension, so ".DAT" alone fails and the stem taken from an
  // accepted name has at least one character. Case counts.
  return name.size() > extension.size() && name.ends_with(extension);
}

// A league file's name relative to the folder, as the archive keeps it: "HEAVY/HEAVY.DAT",
// "HEAVY/HEAVY.RAT", "STEM.REC", or "NAME.DAT" (the bout log) at the top. Any other name, one
// leading elsewhere above all, is not a league file.
bool IsLeagueFileName(const std::string& name) {
  std::size_t slash = name.find('/');
  if (slash == std::string::npos) {
    if (!IsUpperExtension(name, ".REC") && !IsUpperExtension(name, ".DAT")) return false;
    std::string stem = name.substr(0, name.size() - 4);
    // The first character can be read without a length test because the extension test has ruled
    // out an empty stem.
    return stem.size() <= kHistoryStemMax && stem[0] != '.' && IsSafeHistoryStem(stem);
  }
  // The whole name is compared, not just the folder part: "HEAVY/../X.DAT" starts with a
  // division's folder but equals neither permitted name.
  std::string folder = name.substr(0, slash);
  for (int division = 0; division < kDivisionCount; ++division) {
    if (folder != DivisionStem(division)) continue;
    return name == folder + "/" + folder + ".DAT" || name == folder + "/" + folder + ".RAT";
  }
  return false;
}

// The league files of `folder`, by their names in the archive.
std::vector<std::string> LeagueFiles(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
    std::string name = entry.path().filename().string();
    if (entry.symlink_status(ec).type() == fs::file_type::regular && IsLeagueFileName(name)) {
      names.push_back(name);
    }
  }
  for (int division = 0; division < kDivisionCount; ++division) {
    std::string stem(DivisionStem(division));
    for (const char* extension : {".DAT", ".RAT"}) {
      std::string name = stem + "/" + stem + extension;
      if (fs::symlink_status(fs::path(folder) / name, ec).type() == fs::file_type::regular) {
        names.push_back(name);
      }
    }
  }
  return names;
}

std::string WithRemedy(const std::string& text, int errorNumber);

// A copy of one league file through SQLite's online backup, written to the new file `copy` as a
// database file: the league file as its last commit left it, on the disk rather than in memory,
// so that a backup needs no more memory for a big league than for a small one. A failure to
// write the copy is said of `shown`, the archive it is made for.
bool CopyLeagueFile(const std::string& path, const std::string& copy, const std::string& shown,
                    std::string& error) {
  // A folder that cannot be written holds no journal of the file, so nobody is changing it, and
  // a reader could not make the shared-memory file it would need there: read as it stands.
  const bool asItStands = ::access(fs::path(path).parent_path().c_str(), W_OK) != 0 &&
                          detail::FileIsEmptyOrMissing(path + "-wal");
  Db source;
  int rc = asItStands ? Open(detail::FileUri(path, "immutable=1"),
                             SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, source)
                      : Open(path, SQLITE_OPEN_READONLY, source);
  if (rc != SQLITE_OK) {
    error = path + ": cannot be read: " + Message(source.get());
    return false;
  }
  Db target;
  // A scratch copy: nothing to journal or sync, and a page cache of its own size only.
  if (Open(copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, target) != SQLITE_OK ||
      !Exec(target.get(),
            "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; PRAGMA cache_size = -2048")) {
    error = WithRemedy(shown + ": cannot be written: " + Message(target.get()), errno);
    return false;
  }
  sqlite3_backup* backup = sqlite3_backup_init(target.get(), "main", source.get(), "main");
  if (!backup) {
    error = path + ": cannot be backed up: " + Message(target.get());
    return false;
  }
  rc = sqlite3_backup_step(backup, -1);
  sqlite3_backup_finish(backup);
  if ((rc & 0xFF) == SQLITE_FULL) {
    // The disk of the archive filled: the league file itself is sound.
    error = WithRemedy(shown + ": cannot be written: " + sqlite3_errstr(rc), ENOSPC);
    return false;
  }
  if (rc != SQLITE_DONE) {
    error = path + ": cannot be backed up: " + sqlite3_errstr(rc);
    return false;
  }
  if (sqlite3_close_v2(target.release()) != SQLITE_OK) {
    error = WithRemedy(shown + ": cannot be written", ENOSPC);
    return false;
  }
  return true;
}

// Writes the file at `copy` into the archive as member `name`, piece by piece through an
// incremental blob, with its checksum. Adds its length to `bytes`.
bool StreamMember(sqlite3* out, const std::string& name, const std::string& copy,
                  std::size_t& bytes, std::string& error) {
  const int fd = ::open(copy.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0) {
    if (fd >= 0) ::close(fd);
    error = copy + ": cannot be read: " + std::strerror(errno);
    return false;
  }
  auto failed = [&](const std::string& why) {
    ::close(fd);
    error = why;
    return false;
  };
  const auto size = static_cast<sqlite3_int64>(st.st_size);
  std::vector<unsigned char> piece(256 * 1024);
  // Each piece is read twice, for the checksum and then for the archive: a record's fields are
  // written whole, so the checksum must be known before the content is streamed into place.
  auto eachPiece =
      [&](const std::function<bool(const unsigned char*, std::size_t, sqlite3_int64)>& take) {
        for (sqlite3_int64 at = 0; at < size;) {
          const ssize_t n = ::pread(fd, piece.data(), piece.size(), at);
          if (n < 0 && errno == EINTR) continue;
          if (n <= 0) {
            error = copy + ": cannot be read: " + std::strerror(n < 0 ? errno : EIO);
            return false;
          }
          if (!take(piece.data(), static_cast<std::size_t>(n), at)) return false;
          at += n;
        }
        return true;
      };
  std::uint64_t checksum = kChecksumStart;
  if (!eachPiece([&](const unsigned char* data, std::size_t n, sqlite3_int64) {
        checksum = Checksum(data, n, checksum);
        return true;
      })) {
    ::close(fd);
    return false;
  }
  // The content is bound as zeros of its length, the last field of the record, so that SQLite
  // makes room for it without holding it, and written piece by piece after.
  sqlite3_stmt* raw = nullptr;
  sqlite3_prepare_v2(out, "INSERT INTO league_file (name, checksum, content) VALUES (?, ?, ?)", -1,
                     &raw, nullptr);
  Stmt insert(raw);
  sqlite3_bind_text(insert.get(), 1, name.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_int64(insert.get(), 2, static_cast<sqlite3_int64>(checksum));
  sqlite3_bind_zeroblob64(insert.get(), 3, static_cast<sqlite3_uint64>(size));
  if (!insert || sqlite3_step(insert.get()) != SQLITE_DONE) {
    return failed(WithRemedy("cannot be written: " + Message(out), ENOSPC));
  }
  const sqlite3_int64 row = sqlite3_last_insert_rowid(out);
  sqlite3_blob* blob = nullptr;
  if (sqlite3_blob_open(out, "main", "league_file", "content", row, 1, &blob) != SQLITE_OK) {
    sqlite3_blob_close(blob);
    return failed(WithRemedy("cannot be written: " + Message(out), ENOSPC));
  }
  const bool written = eachPiece([&](const unsigned char* data, std::size_t n, sqlite3_int64 at) {
    if (sqlite3_blob_write(blob, data, static_cast<int>(n), static_cast<int>(at)) == SQLITE_OK) {
      return true;
    }
    error = WithRemedy("cannot be written: " + Message(out), ENOSPC);
    return false;
  });
  ::close(fd);
  if (sqlite3_blob_close(blob) != SQLITE_OK && written) {
    error = WithRemedy("cannot be written: " + Message(out), ENOSPC);
    return false;
  }
  if (!written) return false;
  bytes += static_cast<std::size_t>(size);
  return true;
}

// Writes member `row` of the archive `in` into the new file `path`, piece by piece through an
// incremental blob, taking its checksum on the way: a member is never held whole in memory, and
// the file is synced before it is used. A member whose content is empty, of another type or not
// of its checksum is damaged; a file that cannot be written says why in `error` (an errno). The
// file is left for the caller to remove with the folder it unpacks into.
enum class Unpacked { Written, Damaged, NotWritten };

Unpacked UnpackMember(sqlite3* in, sqlite3_int64 row, std::uint64_t checksum,
                      const std::string& path, int& error) {
  sqlite3_blob* blob = nullptr;
  if (sqlite3_blob_open(in, "main", "league_file", "content", row, 0, &blob) != SQLITE_OK) {
    sqlite3_blob_close(blob);
    return Unpacked::Damaged;
  }
  const int size = sqlite3_blob_bytes(blob);
  if (size <= 0) {
    sqlite3_blob_close(blob);
    return Unpacked::Damaged;
  }
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd < 0) {
    error = errno;
    sqlite3_blob_close(blob);
    return Unpacked::NotWritten;
  }
  std::vector<unsigned char> piece(256 * 1024);
  std::uint64_t hash = kChecksumStart;
  Unpacked outcome = Unpacked::Written;
  for (int at = 0; at < size && outcome == Unpacked::Written;) {
    const int n = std::min(size - at, static_cast<int>(piece.size()));
    if (sqlite3_blob_read(blob, piece.data(), n, at) != SQLITE_OK) {
      outcome = Unpacked::Damaged;
      break;
    }
    hash = Checksum(piece.data(), static_cast<std::size_t>(n), hash);
    for (int written = 0; written < n;) {
      const ssize_t w = ::write(fd, piece.data() + written, static_cast<std::size_t>(n - written));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) {
        error = w < 0 ? errno : EIO;
        outcome = Unpacked::NotWritten;
        break;
      }
      written += static_cast<int>(w);
    }
    at += n;
  }
  sqlite3_blob_close(blob);
  if (outcome == Unpacked::Written && hash != checksum) outcome = Unpacked::Damaged;
  if (outcome == Unpacked::Written && ::fsync(fd) != 0) {
    error = errno;
    outcome = Unpacked::NotWritten;
  }
  if (::close(fd) != 0 && outcome == Unpacked::Written) {
    error = errno;
    outcome = Unpacked::NotWritten;
  }
  return outcome;
}

std::string WithRemedy(const std::string& text, int errorNumber) {
  std::string remedy = LeagueRemedy(errorNumber);
  return remedy.empty() ? text : text + "; " + remedy;
}

// True when the file at `path` begins as an archive of ours: an SQLite header whose application
// id is the archive's. Read with the system's own calls, so that nothing is opened as a database.
bool IsArchiveFile(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  unsigned char header[100] = {};
  const bool read = ::pread(fd, header, sizeof header, 0) == sizeof header;
  ::close(fd);
  const std::uint32_t id = (std::uint32_t{header[68]} << 24) | (std::uint32_t{header[69]} << 16) |
                           (std::uint32_t{header[70]} << 8) | std::uint32_t{header[71]};
  return read && std::memcmp(header, "SQLite format 3", 16) == 0 &&
         id == static_cast<std::uint32_t>(kArchiveId);
}

// What a name is when it is not a plain file.
std::string KindOf(const struct stat& st) {
  if (S_ISDIR(st.st_mode)) return "a folder";
  if (S_ISLNK(st.st_mode)) return "a symbolic link";
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "a device";
  if (S_ISFIFO(st.st_mode)) return "a pipe";
  if (S_ISSOCK(st.st_mode)) return "a socket";
  return "not a plain file";
}

// Why `archive` may not receive a backup of the league `folder`; empty when it may. The archive
// goes outside the league (whose files it would replace), onto a new name or over an archive of
// ours with `replace`, and never over a folder, a device, a link or a file of another kind.
std::string RefusedArchiveTarget(const std::string& folder, const std::string& archive,
                                 bool replace) {
  std::error_code ec;
  const fs::path named = fs::absolute(archive, ec).lexically_normal();
  if (ec || !named.has_filename()) return archive + ": is not the name of a file";
  const fs::path parent = fs::canonical(named.parent_path(), ec);
  if (ec) {
    return archive + ": the folder " + named.parent_path().string() + " does not exist";
  }
  const fs::path league = fs::canonical(folder, ec);
  if (!ec) {
    const fs::path target = parent / named.filename();
    if (std::mismatch(league.begin(), league.end(), target.begin(), target.end()).first ==
        league.end()) {
      return archive + ": is inside the league folder " + league.string() +
             ", whose files it would replace; write the backup outside it";
    }
  }
  struct stat st {};
  if (::lstat(archive.c_str(), &st) != 0) return {};
  if (!S_ISREG(st.st_mode)) {
    return archive + ": is " + KindOf(st) + ", not an archive; give the name of a new file";
  }
  if (!IsArchiveFile(archive)) {
    return archive + ": exists and is not a league archive; give the name of a new file";
  }
  if (!replace) return archive + ": an archive is there already; give --force to replace it";
  return {};
}

// The first object of a member's schema that the record manager does not make (a trigger, a
// view, another table or index), as "trigger 'name'"; empty when there is none.
std::string ForeignObject(sqlite3* db) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT type, name, tbl_name, sql FROM sqlite_schema", -1, &raw,
                         nullptr) != SQLITE_OK) {
    return "an unreadable schema";
  }
  Stmt s(raw);
  int rc = SQLITE_ROW;
  while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
    auto text = [&](int column) {
      const unsigned char* value = sqlite3_column_text(s.get(), column);
      return value ? std::string(reinterpret_cast<const char*>(value)) : std::string();
    };
    const std::string type = text(0), name = text(1), table = text(2), sql = text(3);
    const bool ours =
        (type == "table" && (name == "file_info" || name == "key_segment" || name == "record" ||
                             name == "file_label" || name == "file_note")) ||
        (type == "index" && table == "record" && name.rfind("record_k", 0) == 0) ||
        (type == "index" && table == "record" && detail::IsByteIndex(name, sql)) ||
        (type == "index" && table == "key_segment" && name.rfind("sqlite_autoindex_", 0) == 0);
    if (!ours) return type + " '" + name.substr(0, 40) + "'";
  }
  return rc == SQLITE_DONE ? std::string() : "an unreadable schema";
}

// The manifest a backup writes: how many members the league had and which divisions ("," before
// and after each stem). False for an archive written before there was one.
bool ReadManifest(sqlite3* db, std::int64_t& members, std::string& divisions) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT members, divisions FROM archive_info", -1, &raw, nullptr) !=
      SQLITE_OK) {
    return false;
  }
  Stmt s(raw);
  if (sqlite3_step(s.get()) != SQLITE_ROW) return false;
  members = sqlite3_column_int64(s.get(), 0);
  const unsigned char* text = sqlite3_column_text(s.get(), 1);
  divisions = text ? reinterpret_cast<const char*>(text) : "";
  return true;
}

// Removes what backups to `archive` that were killed left beside it: "ARCHIVE.partial-PID", its
// journal and its scratch copies of the league files, when process PID is gone.
void RemoveStalePartials(const std::string& archive) {
  std::error_code ec;
  const fs::path named = fs::absolute(archive, ec);
  const std::string prefix = named.filename().string() + ".partial-";
  for (const fs::directory_entry& entry : fs::directory_iterator(named.parent_path(), ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) != 0) continue;
    const char* digits = name.c_str() + prefix.size();
    char* end = nullptr;
    const long pid = std::strtol(digits, &end, 10);
    const std::string_view rest(end);
    const bool copy = rest.rfind("-file", 0) == 0 && rest.size() > 5 &&
                      rest.find_first_not_of("0123456789", 5) == std::string_view::npos;
    if (end == digits || pid <= 0 || (!rest.empty() && rest != "-journal" && !copy)) {
      continue;
    }
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    if (entry.symlink_status(ec).type() == fs::file_type::regular) ::unlink(entry.path().c_str());
  }
}

}  // namespace

namespace {

// The lock file holds two locks on its first two bytes: the gate and the league. A posting
// passes the gate (shared) and holds the league shared; a backup closes the gate (exclusive) so
// that no new posting starts, then waits for the league, so that a stream of postings cannot
// keep it waiting.
constexpr off_t kGateByte = 0;
constexpr off_t kLeagueByte = 1;

// These locks belong to the open file description, not to the process, so two LeagueLocks in one
// process exclude each other as two programs would. The zeroed structure matters: l_pid must be 0
// for them.
bool LockByte(int fd, off_t byte, short type, bool wait) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = byte;
  lock.l_len = 1;
  while (::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

}  // namespace

namespace {

std::function<void(const std::string&)>& WaitNoticeHook() {
  static std::function<void(const std::string&)> notice;
  return notice;
}

std::function<bool()>& WaitCancelHook() {
  static std::function<bool()> cancelled;
  return cancelled;
}

// Where an exclusive holder of the league lock writes its pid (past the two locked bytes).
constexpr off_t kHolderOffset = 16;

std::string KindOfLockFile(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0)
    return "cannot be opened: " + std::string(std::strerror(errno));
  return "is " + KindOf(st) + ", not the league's lock file; remove it so that bouts can be posted";
}

std::string Holder(long pid) { return pid > 0 ? " (pid " + std::to_string(pid) + ")" : ""; }

}  // namespace

void SetWaitNotice(std::function<void(const std::string&)> notice) {
  WaitNoticeHook() = std::move(notice);
}

void NoticeWait(const std::string& text) {
  if (WaitNoticeHook()) WaitNoticeHook()(text);
}

void SetWaitCancel(std::function<bool()> cancelled) { WaitCancelHook() = std::move(cancelled); }

bool WaitCancelled() { return WaitCancelHook() && WaitCancelHook()(); }

long LockHolder(const std::string& lockFile) {
  int fd = ::open(lockFile.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return 0;
  char text[24] = {};
  const off_t at = lockFile.ends_with(kLeagueLockFile) ? kHolderOffset : 0;
  ssize_t n = ::pread(fd, text, sizeof text - 1, at);
  ::close(fd);
  if (n <= 0) return 0;
  return std::strtol(text, nullptr, 10);
}

LeagueLock::LeagueLock(const std::string& folder, Mode mode, int timeoutMs) {
  const std::string path = folder + "/" + kLeagueLockFile;
  m_fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0666);
  struct stat st {};
  if (m_fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
    m_held = true;  // no lock file and none to be made: nobody posts in this folder
    return;
  }
  if (m_fd < 0 || ::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    m_unusable = true;
    m_why = path + ": " + KindOfLockFile(path);
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    return;
  }
  if (timeoutMs < 0) timeoutMs = LeagueWaitMs();
  const auto start = std::chrono::steady_clock::now();
  const auto deadline = start + std::chrono::milliseconds(timeoutMs);
  const std::string turn = folder + "/BOUTS.LCK";
  auto what = [&] {
    return mode == Mode::Shared
               ? "another Ringwald program" + Holder(LockHolder(path)) +
                     " that is backing up or restoring the league"
               : "another Ringwald program" + Holder(LockHolder(turn)) + " that is posting a bout";
  };
  bool noticed = false;
  bool cancelled = false;
  auto take = [&](off_t byte, short type) {
    while (!LockByte(m_fd, byte, type, false)) {
      if (errno != EAGAIN && errno != EACCES) return false;
      const auto now = std::chrono::steady_clock::now();
      if (now > deadline) return false;
      if (WaitCancelled()) {
        cancelled = true;
        return false;
      }
      if (!noticed && now - start >= std::chrono::seconds(1)) {
        noticed = true;
        NoticeWait("waiting for " + what() + "...");
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  };
  if (mode == Mode::Shared) {
    m_held = take(kGateByte, F_RDLCK) && take(kLeagueByte, F_RDLCK);
    struct flock open {};
    open.l_type = F_UNLCK;
    open.l_whence = SEEK_SET;
    open.l_start = kGateByte;
    open.l_len = 1;
    ::fcntl(m_fd, F_OFD_SETLK, &open);
  } else {
    m_held = take(kGateByte, F_WRLCK) && take(kLeagueByte, F_WRLCK);
    if (m_held) {
      const std::string pid = std::to_string(::getpid()) + "\n";
      if (::pwrite(m_fd, pid.data(), pid.size(), kHolderOffset) < 0) {
        // The pid only makes the waiting message more precise.
      }
    }
  }
  if (!m_held && cancelled) {
    m_why = path + ": the wait for " + what() + " was ended, so nothing was done";
  } else if (!m_held) {
    m_why = path + ": " + what() + " held the league for " + std::to_string(timeoutMs / 1000) +
            " seconds, so nothing was done; try again when it has finished (a program that was " +
            "stopped must be resumed or ended first)";
  }
}

LeagueLock::~LeagueLock() {
  if (m_fd >= 0) ::close(m_fd);  // closing releases the lock
}

// Removes this backup's own unfinished archive and the journal its writing keeps beside it.
static void RemovePartial(const std::string& partial) {
  ::unlink(partial.c_str());
  ::unlink((partial + "-journal").c_str());
}

static bool BackupLeagueInto(const League& league, const std::string& archive, bool replace,
                             std::string& summary, std::string& error) {
  const std::string& folder = league.folder();
  if (!HoldsLeague(folder)) {
    error = folder + ": holds no league to back up";
    return false;
  }
  error = RefusedArchiveTarget(folder, archive, replace);
  if (!error.empty()) return false;
  RemoveStalePartials(archive);
  const std::string partial = archive + ".partial-" + std::to_string(::getpid());
  RemovePartial(partial);
  Db out;
  if (Open(partial, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, out) != SQLITE_OK ||
      !Exec(out.get(),
            ("PRAGMA application_id = " + std::to_string(kArchiveId) +
             "; PRAGMA user_version = " + std::to_string(kArchiveVersion) +
             "; CREATE TABLE league_file (name TEXT PRIMARY KEY, checksum INTEGER NOT NULL, "
             "content BLOB NOT NULL); BEGIN")
                .c_str())) {
    error = WithRemedy(archive + ": cannot be written: " + Message(out.get()), errno);
    out.reset();
    RemovePartial(partial);
    return false;
  }
  std::size_t files = 0, bytes = 0;
  std::vector<std::string> names;
  // The copies taken under the lock, beside the archive: "ARCHIVE.partial-PID-fileN".
  std::vector<std::string> copies;
  auto removeCopies = [&] {
    for (const std::string& copy : copies) ::unlink(copy.c_str());
  };
  {
    // Between two bouts: no posting runs while the files are copied, to scratch files beside
    // the archive, so that the lock is held for the copy alone and not while a slow disk takes
    // the archive, and the league is never held in memory.
    LeagueLock lock(folder, LeagueLock::Mode::Exclusive, league.lockWaitMs());
    if (!lock.held()) {
      error = lock.why();
      out.reset();
      RemovePartial(partial);
      return false;
    }
    names = LeagueFiles(folder);
    for (const std::string& name : names) {
      copies.push_back(partial + "-file" + std::to_string(copies.size()));
      ::unlink(copies.back().c_str());
      if (!CopyLeagueFile(folder + "/" + name, copies.back(), archive, error)) {
        removeCopies();
        out.reset();
        RemovePartial(partial);
        return false;
      }
    }
  }
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (!StreamMember(out.get(), names[i], copies[i], bytes, error)) {
      error = archive + ": " + error;
      removeCopies();
      out.reset();
      RemovePartial(partial);
      return false;
    }
    ::unlink(copies[i].c_str());
    ++files;
  }
  // What the league held, so that an archive that lost members is not taken for a smaller one.
  std::string divisions;
  for (const std::string& name : names) {
    if (name.find('/') == std::string::npos) continue;
    std::string stem = name.substr(0, name.find('/'));
    if (divisions.find("," + stem + ",") == std::string::npos) {
      divisions += (divisions.empty() ? "," : "") + stem + ",";
    }
  }
  const bool manifest = Exec(out.get(),
                             "CREATE TABLE archive_info (members INTEGER NOT NULL, "
                             "divisions TEXT NOT NULL)");
  sqlite3_stmt* raw = nullptr;
  if (manifest) {
    sqlite3_prepare_v2(out.get(), "INSERT INTO archive_info VALUES (?, ?)", -1, &raw, nullptr);
  }
  Stmt info(raw);
  sqlite3_bind_int64(info.get(), 1, static_cast<sqlite3_int64>(files));
  sqlite3_bind_text(info.get(), 2, divisions.c_str(), -1, SQLITE_TRANSIENT);
  if (!manifest || sqlite3_step(info.get()) != SQLITE_DONE) {
    error = WithRemedy(archive + ": cannot be written: " + Message(out.get()), ENOSPC);
    info.reset();
    out.reset();
    RemovePartial(partial);
    return false;
  }
  info.reset();
  if (!Exec(out.get(), "COMMIT") || sqlite3_close_v2(out.release()) != SQLITE_OK) {
    error = WithRemedy(archive + ": cannot be written", ENOSPC);
    out.reset();
    RemovePartial(partial);
    return false;
  }
  if (::rename(partial.c_str(), archive.c_str()) != 0) {
    error = WithRemedy(archive + ": cannot be written: " + std::strerror(errno), errno);
    RemovePartial(partial);
    return false;
  }
  summary = "backed up " + std::to_string(files) + " files (" + std::to_string(bytes) +
            " bytes) of " + folder + " into " + archive;
  return true;
}

static bool RestoreLeagueInto(League& league, const std::string& archive, std::string& summary,
                              std::string& error) {
  const std::string& folder = league.folder();
  struct stat st {};
  if (::stat(archive.c_str(), &st) != 0) {
    error = archive + ": cannot be read: " + std::strerror(errno);
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    error = archive + ": is " + KindOf(st) + ", not an archive; nothing was restored";
    return false;
  }
  Db in;
  if (Open(archive, SQLITE_OPEN_READONLY, in) != SQLITE_OK) {
    error = archive + ": cannot be read: " + Message(in.get());
    return false;
  }
  sqlite3_stmt* raw = nullptr;
  int id = 0;
  if (sqlite3_prepare_v2(in.get(), "PRAGMA application_id", -1, &raw, nullptr) == SQLITE_OK) {
    Stmt s(raw);
    if (sqlite3_step(s.get()) == SQLITE_ROW) id = sqlite3_column_int(s.get(), 0);
  }
  if (id != kArchiveId) {
    error = archive + ": is not a league archive of this program";
    return false;
  }
  if (!IntegrityOk(in.get())) {
    error = archive + ": the archive is damaged; nothing was restored";
    return false;
  }

  std::vector<std::string> kept;
  Result<std::string> made = MakeFolderBeside(folder, "restoring", &kept);
  if (!made.ok()) {
    error = made.status().message();
    return false;
  }
  const std::string built = *made;
  std::error_code ec;
  auto fail = [&](const std::string& why) {
    error = why;
    fs::remove_all(built, ec);
    return false;
  };
  raw = nullptr;
  // The members' names and checksums first; each member's content is then streamed from its row
  // into its file.
  if (sqlite3_prepare_v2(in.get(), "SELECT rowid, name, checksum FROM league_file", -1, &raw,
                         nullptr) != SQLITE_OK) {
    return fail(archive + ": the archive is damaged (" + Message(in.get()) +
                "); nothing was restored");
  }
  Stmt rows(raw);
  std::size_t files = 0;
  std::string held;  // the divisions unpacked, "," before and after each stem
  int rc = SQLITE_ROW;
  while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
    const sqlite3_int64 row = sqlite3_column_int64(rows.get(), 0);
    const unsigned char* text = sqlite3_column_text(rows.get(), 1);
    std::string name = text ? reinterpret_cast<const char*>(text) : "";
    auto checksum = static_cast<std::uint64_t>(sqlite3_column_int64(rows.get(), 2));
    if (!IsLeagueFileName(name)) {
      return fail(archive + ": holds '" + name.substr(0, 60) +
                  "', which is no file of a league; nothing was restored");
    }
    fs::path target = fs::path(built) / name;
    fs::create_directories(target.parent_path(), ec);
    int cause = 0;
    switch (UnpackMember(in.get(), row, checksum, target.string(), cause)) {
      case Unpacked::Written:
        break;
      case Unpacked::Damaged:
        return fail(archive + ": " + name + " is damaged in the archive; nothing was restored");
      case Unpacked::NotWritten:
        return fail(
            WithRemedy(target.string() + ": cannot be written: " + std::strerror(cause), cause));
    }
    // Whole as a database, and kept in the write-ahead mode the record manager uses.
    detail::DbPtr restored;
    if (detail::OpenConnection(detail::FileUri(target.string(), ""),
                               SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW,
                               restored) != SQLITE_OK ||
        !IntegrityOk(restored.get())) {
      return fail(archive + ": " + name + " is damaged in the archive; nothing was restored");
    }
    if (std::string foreign = ForeignObject(restored.get()); !foreign.empty()) {
      return fail(archive + ": " + name + " holds " + foreign +
                  ", which no league file has; nothing was restored");
    }
    if (!Exec(restored.get(), "PRAGMA journal_mode = WAL")) {
      return fail(archive + ": " + name + " is damaged in the archive; nothing was restored");
    }
    if (name.find('/') != std::string::npos) {
      const std::string stem = "," + name.substr(0, name.find('/')) + ",";
      if (held.find(stem) == std::string::npos) held += (held.empty() ? "," : "") + stem.substr(1);
    }
    ++files;
  }
  if (rc != SQLITE_DONE) {
    return fail(archive + ": the archive is damaged (" + Message(in.get()) +
                "); nothing was restored");
  }
  if (!HoldsLeague(built)) return fail(archive + ": holds no division; nothing was restored");
  std::int64_t members = 0;
  std::string divisions;
  if (ReadManifest(in.get(), members, divisions)) {
    for (std::size_t at = 1; at < divisions.size(); at = divisions.find(',', at) + 1) {
      const std::string stem = divisions.substr(at, divisions.find(',', at) - at);
      if (held.find("," + stem + ",") == std::string::npos) {
        return fail(archive + ": the league had the division " + stem +
                    ", which the archive no longer holds; nothing was restored");
      }
    }
    if (members != static_cast<std::int64_t>(files)) {
      return fail(archive + ": the league had " + std::to_string(members) +
                  " files, and the archive holds " + std::to_string(files) +
                  "; nothing was restored");
    }
  }
  // Opened as the programs open a league, and checked whole.
  if (std::string wrong = LeagueInconsistency(built); !wrong.empty()) {
    // Named as inside the archive, without the folder it was unpacked in.
    const std::string inside = built + "/";
    for (std::size_t at = 0; (at = wrong.find(inside, at)) != std::string::npos;) {
      wrong.erase(at, inside.size());
    }
    return fail(archive + ": the league it holds is not whole: " + wrong +
                "; nothing was restored");
  }

  std::string backup;
  {
    // No posting is halfway while the folders trade places.
    std::unique_ptr<LeagueLock> lock;
    if (fs::is_directory(folder, ec)) {
      lock = std::make_unique<LeagueLock>(folder, LeagueLock::Mode::Exclusive, league.lockWaitMs());
      if (!lock->held()) return fail(lock->why());
    }
    Result<std::string> swapped = SwapInFolder(built, folder);
    if (!swapped.ok()) return fail(swapped.status().message());
    backup = *swapped;
  }
  summary = "restored " + std::to_string(files) + " files from " + archive + " into " + folder;
  if (!backup.empty()) summary += "; the replaced league is kept in " + backup;
  for (const std::string& name : kept) {
    summary += "\na whole league that a killed restore or reset left was kept in " + name;
  }
  return true;
}

Result<std::string> BackupLeague(const League& league, const std::string& archive, bool replace) {
  std::string summary, error;
  if (!BackupLeagueInto(league, archive, replace, summary, error)) return Status::Failed(error);
  return summary;
}

Result<std::string> RestoreLeague(League& league, const std::string& archive) {
  std::string summary, error;
  if (!RestoreLeagueInto(league, archive, summary, error)) return Status::Failed(error);
  return summary;
}

}  // namespace ringwald::data
