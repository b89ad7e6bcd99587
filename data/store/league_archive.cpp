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
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#include "data/data_path.h"
#include "data/file_system.h"
#include "data/league.h"
#include "data/league_check.h"
#include "data/league_folder.h"
#include "data/store/sqlite_handles.h"

namespace ringwald::data {
namespace fs = std::filesystem;
namespace {

// Marks an archive of ours ("RWLA"), so that another database is not taken for one.
constexpr int kArchiveId = 0x52574C41;
constexpr int kArchiveVersion = 1;

struct DbClose {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StmtFinalize {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Db = std::unique_ptr<sqlite3, DbClose>;
using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalize>;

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
std::uint64_t Checksum(const unsigned char* bytes, std::size_t size) {
  std::uint64_t hash = 14695981039346656037ull;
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
  if (sqlite3_step(s.get()) != SQLITE_ROW) return false;
  const unsigned char* text = sqlite3_column_text(s.get(), 0);
  return text && std::string_view(reinterpret_cast<const char*>(text)) == "ok";
}

bool IsUpperExtension(const std::string& name, std::string_view extension) {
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
    return stem.size() <= kHistoryStemMax && stem[0] != '.' && IsSafeHistoryStem(stem);
  }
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

// A copy of one league file through SQLite's online backup, as the bytes of a database file.
bool CopyLeagueFile(const std::string& path, std::vector<unsigned char>& bytes,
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
  Db copy;
  if (Open(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, copy) != SQLITE_OK) {
    error = "no memory for the backup";
    return false;
  }
  sqlite3_backup* backup = sqlite3_backup_init(copy.get(), "main", source.get(), "main");
  if (!backup) {
    error = path + ": cannot be backed up: " + Message(copy.get());
    return false;
  }
  rc = sqlite3_backup_step(backup, -1);
  sqlite3_backup_finish(backup);
  if (rc != SQLITE_DONE) {
    error = path + ": cannot be backed up: " + sqlite3_errstr(rc);
    return false;
  }
  sqlite3_int64 size = 0;
  unsigned char* data = sqlite3_serialize(copy.get(), "main", &size, 0);
  if (!data) {
    error = path + ": cannot be backed up: out of memory";
    return false;
  }
  bytes.assign(data, data + size);
  sqlite3_free(data);
  return true;
}

bool WriteBytes(const std::string& path, const void* bytes, std::size_t size) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd < 0) return false;
  const char* at = static_cast<const char*>(bytes);
  std::size_t left = size;
  bool ok = true;
  while (ok && left > 0) {
    ssize_t n = ::write(fd, at, left);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) {
      at += n;
      left -= static_cast<std::size_t>(n);
    }
  }
  ok = ok && ::fsync(fd) == 0;
  return ::close(fd) == 0 && ok;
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
  if (sqlite3_prepare_v2(db, "SELECT type, name, tbl_name FROM sqlite_schema", -1, &raw, nullptr) !=
      SQLITE_OK) {
    return "an unreadable schema";
  }
  Stmt s(raw);
  int rc = SQLITE_ROW;
  while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
    auto text = [&](int column) {
      const unsigned char* value = sqlite3_column_text(s.get(), column);
      return value ? std::string(reinterpret_cast<const char*>(value)) : std::string();
    };
    const std::string type = text(0), name = text(1), table = text(2);
    const bool ours =
        (type == "table" && (name == "file_info" || name == "key_segment" || name == "record" ||
                             name == "file_label" || name == "file_note")) ||
        (type == "index" && table == "record" && name.rfind("record_k", 0) == 0) ||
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

// Removes what backups to `archive` that were killed left beside it: "ARCHIVE.partial-PID" and
// its journal, when process PID is gone.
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
    if (end == digits || pid <= 0 || (*end != '\0' && std::string_view(end) != "-journal")) {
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
  ::unlink(partial.c_str());
  ::unlink((partial + "-journal").c_str());
  Db out;
  if (Open(partial, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, out) != SQLITE_OK ||
      !Exec(out.get(), ("PRAGMA application_id = " + std::to_string(kArchiveId) +
                        "; PRAGMA user_version = " + std::to_string(kArchiveVersion) +
                        "; CREATE TABLE league_file (name TEXT PRIMARY KEY, content BLOB NOT NULL, "
                        "checksum INTEGER NOT NULL); BEGIN")
                           .c_str())) {
    error = WithRemedy(archive + ": cannot be written: " + Message(out.get()), errno);
    out.reset();
    ::unlink(partial.c_str());
    return false;
  }
  sqlite3_stmt* raw = nullptr;
  sqlite3_prepare_v2(out.get(), "INSERT INTO league_file VALUES (?, ?, ?)", -1, &raw, nullptr);
  Stmt insert(raw);
  std::size_t files = 0, bytes = 0;
  std::vector<std::string> names;
  std::vector<std::vector<unsigned char>> contents;
  {
    // Between two bouts: no posting runs while the files are copied, into memory, so that the
    // lock is held for the copy alone and not while a slow disk takes the archive.
    LeagueLock lock(folder, LeagueLock::Mode::Exclusive, league.lockWaitMs());
    if (!lock.held()) {
      error = lock.why();
      out.reset();
      ::unlink(partial.c_str());
      return false;
    }
    names = LeagueFiles(folder);
    for (const std::string& name : names) {
      contents.emplace_back();
      if (!CopyLeagueFile(folder + "/" + name, contents.back(), error)) {
        out.reset();
        ::unlink(partial.c_str());
        return false;
      }
    }
  }
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::vector<unsigned char>& content = contents[i];
    sqlite3_reset(insert.get());
    sqlite3_bind_text(insert.get(), 1, names[i].c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_blob64(insert.get(), 2, content.data(), content.size(), SQLITE_STATIC);
    sqlite3_bind_int64(insert.get(), 3,
                       static_cast<sqlite3_int64>(Checksum(content.data(), content.size())));
    if (sqlite3_step(insert.get()) != SQLITE_DONE) {
      error = WithRemedy(archive + ": cannot be written: " + Message(out.get()), ENOSPC);
      insert.reset();
      out.reset();
      ::unlink(partial.c_str());
      return false;
    }
    ++files;
    bytes += content.size();
  }
  insert.reset();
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
  raw = nullptr;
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
    ::unlink(partial.c_str());
    return false;
  }
  info.reset();
  if (!Exec(out.get(), "COMMIT") || sqlite3_close_v2(out.release()) != SQLITE_OK) {
    error = WithRemedy(archive + ": cannot be written", ENOSPC);
    ::unlink(partial.c_str());
    return false;
  }
  if (::rename(partial.c_str(), archive.c_str()) != 0) {
    error = WithRemedy(archive + ": cannot be written: " + std::strerror(errno), errno);
    ::unlink(partial.c_str());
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
  if (sqlite3_prepare_v2(in.get(), "SELECT name, content, checksum FROM league_file", -1, &raw,
                         nullptr) != SQLITE_OK) {
    return fail(archive + ": the archive is damaged (" + Message(in.get()) +
                "); nothing was restored");
  }
  Stmt rows(raw);
  std::size_t files = 0;
  std::string held;  // the divisions unpacked, "," before and after each stem
  int rc = SQLITE_ROW;
  while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(rows.get(), 0);
    std::string name = text ? reinterpret_cast<const char*>(text) : "";
    const void* content = sqlite3_column_blob(rows.get(), 1);
    std::size_t size = static_cast<std::size_t>(sqlite3_column_bytes(rows.get(), 1));
    auto checksum = static_cast<std::uint64_t>(sqlite3_column_int64(rows.get(), 2));
    if (!IsLeagueFileName(name)) {
      return fail(archive + ": holds '" + name.substr(0, 60) +
                  "', which is no file of a league; nothing was restored");
    }
    if (!content || Checksum(static_cast<const unsigned char*>(content), size) != checksum) {
      return fail(archive + ": " + name + " is damaged in the archive; nothing was restored");
    }
    fs::path target = fs::path(built) / name;
    fs::create_directories(target.parent_path(), ec);
    if (!WriteBytes(target.string(), content, size)) {
      return fail(
          WithRemedy(target.string() + ": cannot be written: " + std::strerror(errno), errno));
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
