#include "data/btrieve_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <map>
#include <mutex>
#include <string_view>
#include <utility>

#include "data/btrieve.h"
#include "data/btrieve_testing.h"

namespace ringwald::data {
namespace {

std::atomic<int> g_busyTimeoutMs{5000};

// ---------------------------------------------------------------------------------------------
// A VFS that passes everything to the system's VFS and can make writes fail, so that a full disk
// and a failing device can be tested. Every file of the record manager is opened through it.

std::atomic<int> g_faultKind{0};  // 0 none, SQLITE_FULL or SQLITE_IOERR_WRITE
std::atomic<int> g_writesBeforeFault{0};

struct FaultFile {
  sqlite3_file base;
  sqlite3_file* real;
};

sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<FaultFile*>(f)->real; }

int FaultClose(sqlite3_file* f) {
  sqlite3_file* real = Real(f);
  int rc = real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
  f->pMethods = nullptr;
  return rc;
}
int FaultRead(sqlite3_file* f, void* buf, int amount, sqlite3_int64 offset) {
  return Real(f)->pMethods->xRead(Real(f), buf, amount, offset);
}
int FaultWrite(sqlite3_file* f, const void* buf, int amount, sqlite3_int64 offset) {
  if (int kind = g_faultKind.load(); kind != 0) {
    if (g_writesBeforeFault.fetch_sub(1) <= 0) return kind;
  }
  return Real(f)->pMethods->xWrite(Real(f), buf, amount, offset);
}
int FaultTruncate(sqlite3_file* f, sqlite3_int64 size) {
  return Real(f)->pMethods->xTruncate(Real(f), size);
}
int FaultSync(sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); }
int FaultFileSize(sqlite3_file* f, sqlite3_int64* size) {
  return Real(f)->pMethods->xFileSize(Real(f), size);
}
int FaultLock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
int FaultUnlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
int FaultCheckReservedLock(sqlite3_file* f, int* out) {
  return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FaultFileControl(sqlite3_file* f, int op, void* arg) {
  return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int FaultSectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int FaultDeviceCharacteristics(sqlite3_file* f) {
  return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
int FaultShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
  return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
}
int FaultShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void FaultShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int FaultShmUnmap(sqlite3_file* f, int deleteFlag) {
  return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}
int FaultFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
  return Real(f)->pMethods->xFetch(Real(f), offset, amount, out);
}
int FaultUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* p) {
  return Real(f)->pMethods->xUnfetch(Real(f), offset, p);
}

// One method table per version of the system VFS's files, so that no method is offered that
// the real file lacks.
constexpr sqlite3_io_methods MakeFaultMethods(int version) {
  return {version,
          FaultClose,
          FaultRead,
          FaultWrite,
          FaultTruncate,
          FaultSync,
          FaultFileSize,
          FaultLock,
          FaultUnlock,
          FaultCheckReservedLock,
          FaultFileControl,
          FaultSectorSize,
          FaultDeviceCharacteristics,
          version >= 2 ? FaultShmMap : nullptr,
          version >= 2 ? FaultShmLock : nullptr,
          version >= 2 ? FaultShmBarrier : nullptr,
          version >= 2 ? FaultShmUnmap : nullptr,
          version >= 3 ? FaultFetch : nullptr,
          version >= 3 ? FaultUnfetch : nullptr};
}
constexpr sqlite3_io_methods kFaultMethods[] = {MakeFaultMethods(1), MakeFaultMethods(2),
                                                MakeFaultMethods(3)};

sqlite3_vfs* SystemVfs(sqlite3_vfs* vfs) { return static_cast<sqlite3_vfs*>(vfs->pAppData); }

int FaultOpen(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
  auto* f = reinterpret_cast<FaultFile*>(file);
  f->base.pMethods = nullptr;
  f->real = reinterpret_cast<sqlite3_file*>(f + 1);
  f->real->pMethods = nullptr;
  sqlite3_vfs* system = SystemVfs(vfs);
  int rc = system->xOpen(system, name, f->real, flags, outFlags);
  if (f->real->pMethods) {
    int version = f->real->pMethods->iVersion;
    version = version < 1 ? 1 : (version > 3 ? 3 : version);
    f->base.pMethods = &kFaultMethods[version - 1];
  }
  return rc;
}
int FaultDelete(sqlite3_vfs* vfs, const char* name, int syncDir) {
  return SystemVfs(vfs)->xDelete(SystemVfs(vfs), name, syncDir);
}
int FaultAccess(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
  return SystemVfs(vfs)->xAccess(SystemVfs(vfs), name, flags, out);
}
int FaultFullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out) {
  return SystemVfs(vfs)->xFullPathname(SystemVfs(vfs), name, size, out);
}
void* FaultDlOpen(sqlite3_vfs* vfs, const char* name) {
  return SystemVfs(vfs)->xDlOpen(SystemVfs(vfs), name);
}
void FaultDlError(sqlite3_vfs* vfs, int size, char* out) {
  SystemVfs(vfs)->xDlError(SystemVfs(vfs), size, out);
}
void (*FaultDlSym(sqlite3_vfs* vfs, void* handle, const char* symbol))(void) {
  return SystemVfs(vfs)->xDlSym(SystemVfs(vfs), handle, symbol);
}
void FaultDlClose(sqlite3_vfs* vfs, void* handle) {
  SystemVfs(vfs)->xDlClose(SystemVfs(vfs), handle);
}
int FaultRandomness(sqlite3_vfs* vfs, int size, char* out) {
  return SystemVfs(vfs)->xRandomness(SystemVfs(vfs), size, out);
}
int FaultSleep(sqlite3_vfs* vfs, int micros) {
  return SystemVfs(vfs)->xSleep(SystemVfs(vfs), micros);
}
int FaultCurrentTime(sqlite3_vfs* vfs, double* out) {
  return SystemVfs(vfs)->xCurrentTime(SystemVfs(vfs), out);
}
int FaultGetLastError(sqlite3_vfs* vfs, int size, char* out) {
  return SystemVfs(vfs)->xGetLastError(SystemVfs(vfs), size, out);
}
int FaultCurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* out) {
  sqlite3_vfs* system = SystemVfs(vfs);
  if (system->iVersion >= 2 && system->xCurrentTimeInt64) {
    return system->xCurrentTimeInt64(system, out);
  }
  double now = 0;
  int rc = system->xCurrentTime(system, &now);
  *out = static_cast<sqlite3_int64>(now * 86400000.0);
  return rc;
}

constexpr const char* kVfsName = "ringwald-rm";

// The VFS name to open files with; nullptr (the default VFS) if registering failed.
const char* RecordManagerVfs() {
  static const char* name = []() -> const char* {
    if (sqlite3_initialize() != SQLITE_OK) return nullptr;
    sqlite3_vfs* system = sqlite3_vfs_find(nullptr);
    if (!system) return nullptr;
    static sqlite3_vfs vfs{};
    vfs.iVersion = 2;
    vfs.szOsFile = static_cast<int>(sizeof(FaultFile)) + system->szOsFile;
    vfs.mxPathname = system->mxPathname;
    vfs.zName = kVfsName;
    vfs.pAppData = system;
    vfs.xOpen = FaultOpen;
    vfs.xDelete = FaultDelete;
    vfs.xAccess = FaultAccess;
    vfs.xFullPathname = FaultFullPathname;
    vfs.xDlOpen = FaultDlOpen;
    vfs.xDlError = FaultDlError;
    vfs.xDlSym = FaultDlSym;
    vfs.xDlClose = FaultDlClose;
    vfs.xRandomness = FaultRandomness;
    vfs.xSleep = FaultSleep;
    vfs.xCurrentTime = FaultCurrentTime;
    vfs.xGetLastError = FaultGetLastError;
    vfs.xCurrentTimeInt64 = FaultCurrentTimeInt64;
    return sqlite3_vfs_register(&vfs, 0) == SQLITE_OK ? kVfsName : nullptr;
  }();
  return name;
}

// ---------------------------------------------------------------------------------------------
// Owners of connections and statements.

struct DbCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using DbPtr = std::unique_ptr<sqlite3, DbCloser>;

struct StmtFinalizer {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

// Resets a statement and drops its bindings when it goes out of scope, so that no statement
// keeps a read transaction open or points at a caller's buffer.
class StatementUse {
 public:
  explicit StatementUse(sqlite3_stmt* s) : m_s(s) {}
  ~StatementUse() {
    sqlite3_reset(m_s);
    sqlite3_clear_bindings(m_s);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;

 private:
  sqlite3_stmt* m_s;
};

// ---------------------------------------------------------------------------------------------
// The one place where SQLite's results become record-manager statuses.

enum class Context { Open, Read, Write, Lock, Create };

int StatusOfErrno(int error, Context context) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
      return kBtrDiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
      return kBtrAccessDenied;
    case ENAMETOOLONG:
      return kBtrInvalidFileName;
    case ENOENT:
    case ENOTDIR:
      return context == Context::Open ? kBtrFileNotFound : kBtrCreateError;
    default:
      return context == Context::Create ? kBtrCreateError : kBtrIoError;
  }
}

int StatusOf(sqlite3* db, int rc, Context context) {
  switch (rc & 0xFF) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
      return kBtrOk;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      if (context == Context::Create) return kBtrCreateError;
      return context == Context::Write ? kBtrRecordLocked : kBtrFileLocked;
    case SQLITE_FULL:
      return kBtrDiskFull;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return kBtrAccessDenied;
    case SQLITE_CONSTRAINT:
      return (rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY)
                 ? kBtrDuplicateKey
                 : kBtrIoError;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
    case SQLITE_SCHEMA:
    case SQLITE_ERROR:  // a statement that does not fit the file's tables
      return context == Context::Open
                 ? kBtrNotOurFile
                 : (context == Context::Create ? kBtrCreateError : kBtrIoError);
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN: {
      int error = db ? sqlite3_system_errno(db) : 0;
      if (error == 0) return context == Context::Create ? kBtrCreateError : kBtrIoError;
      return StatusOfErrno(error, context);
    }
    default:
      return context == Context::Create ? kBtrCreateError : kBtrIoError;
  }
}

// ---------------------------------------------------------------------------------------------
// Paths.

// A URI naming exactly `path`: every byte that could mean something to the URI parser is
// percent-encoded, so no path can pick another VFS, an in-memory database or query parameters.
std::string FileUri(const std::string& path, std::string_view parameters) {
  std::string absolute = path;
  if (absolute.empty() || absolute[0] != '/') {
    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof cwd)) absolute = std::string(cwd) + "/" + absolute;
  }
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file://";
  for (unsigned char c : absolute) {
    bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                 c == '/' || c == '-' || c == '.' || c == '_' || c == '~';
    if (plain) {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 0xF];
    }
  }
  if (!parameters.empty()) {
    uri += '?';
    uri += parameters;
  }
  return uri;
}

std::string DirectoryOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool FileIsEmptyOrMissing(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return errno == ENOENT;
  return st.st_size == 0;
}

// Serialises the creation of files in one directory across processes, so that two programs
// creating the same history file at once cannot undo each other's work. A directory descriptor
// is never one of SQLite's files, so closing it leaves SQLite's locks alone.
class DirectoryLock {
 public:
  explicit DirectoryLock(const std::string& directory)
      : m_fd(open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (m_fd >= 0) {
      while (flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
      }
    }
  }
  ~DirectoryLock() {
    if (m_fd >= 0) close(m_fd);
  }
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;

  // Makes a new directory entry durable.
  void sync() const {
    if (m_fd >= 0) fsync(m_fd);
  }

 private:
  int m_fd;
};

// Files of this process that are open, by device and inode: a change counter per file, so that
// a listing through one position block notices a write through another and continues from its
// place in the current data rather than from an old snapshot.
using Generation = std::atomic<std::uint64_t>;

std::shared_ptr<Generation> GenerationOf(const std::string& path) {
  static std::mutex mutex;
  static std::map<std::pair<dev_t, ino_t>, std::weak_ptr<Generation>> files;
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return std::make_shared<Generation>(0);
  std::lock_guard lock(mutex);
  for (auto it = files.begin(); it != files.end();) {
    it = it->second.expired() ? files.erase(it) : std::next(it);
  }
  auto& slot = files[{st.st_dev, st.st_ino}];
  auto generation = slot.lock();
  if (!generation) {
    generation = std::make_shared<Generation>(0);
    slot = generation;
  }
  return generation;
}

// ---------------------------------------------------------------------------------------------
// The schema.

constexpr int kApplicationId = 0x52574254;  // "RWBT"
constexpr int kSchemaVersion = 1;

std::string KeyColumn(std::size_t key) {
  std::string column(1, 'k');
  column += std::to_string(key);
  return column;
}

int Exec(sqlite3* db, const std::string& sql) {
  return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
}

int Prepare(sqlite3* db, const std::string& sql, StmtPtr& out) {
  sqlite3_stmt* s = nullptr;
  int rc = sqlite3_prepare_v3(db, sql.c_str(), static_cast<int>(sql.size()),
                              SQLITE_PREPARE_PERSISTENT, &s, nullptr);
  out.reset(s);
  return rc;
}

// Runs a statement that returns one integer.
int QueryInt(sqlite3* db, const std::string& sql, std::int64_t& value) {
  StmtPtr s;
  if (int rc = Prepare(db, sql, s); rc != SQLITE_OK) return rc;
  int rc = sqlite3_step(s.get());
  if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_NOTADB : rc;
  value = sqlite3_column_int64(s.get(), 0);
  return SQLITE_OK;
}

int CreateSchema(sqlite3* db, const FileLayout& layout) {
  std::string sql =
      "CREATE TABLE file_info(record_length INTEGER NOT NULL, page_size INTEGER NOT NULL,"
      " spec BLOB NOT NULL);"
      "CREATE TABLE key_segment(key_number INTEGER NOT NULL, segment INTEGER NOT NULL,"
      " position INTEGER NOT NULL, length INTEGER NOT NULL, flags INTEGER NOT NULL,"
      " extended_type INTEGER NOT NULL, null_value INTEGER NOT NULL,"
      " PRIMARY KEY (key_number, segment));"
      "CREATE TABLE record(id INTEGER PRIMARY KEY, data BLOB NOT NULL";
  for (std::size_t k = 0; k < layout.keys.size(); ++k) sql += ", " + KeyColumn(k) + " BLOB";
  sql += ");";
  for (std::size_t k = 0; k < layout.keys.size(); ++k) {
    sql += layout.keys[k].duplicates ? "CREATE INDEX " : "CREATE UNIQUE INDEX ";
    sql += "record_" + KeyColumn(k) + " ON record(" + KeyColumn(k) + ");";
  }
  sql += "PRAGMA application_id = " + std::to_string(kApplicationId) + ";";
  sql += "PRAGMA user_version = " + std::to_string(kSchemaVersion) + ";";
  if (int rc = Exec(db, sql); rc != SQLITE_OK) return rc;

  StmtPtr info;
  if (int rc = Prepare(db, "INSERT INTO file_info VALUES(?1, ?2, ?3)", info); rc != SQLITE_OK) {
    return rc;
  }
  const std::vector<std::uint8_t> spec =
      MakeFileSpec(layout.recordLength, layout.pageSize, layout.segments);
  sqlite3_bind_int(info.get(), 1, layout.recordLength);
  sqlite3_bind_int(info.get(), 2, layout.pageSize);
  sqlite3_bind_blob(info.get(), 3, spec.data(), static_cast<int>(spec.size()), SQLITE_STATIC);
  if (int rc = sqlite3_step(info.get()); rc != SQLITE_DONE) return rc;

  StmtPtr segment;
  if (int rc = Prepare(db, "INSERT INTO key_segment VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)", segment);
      rc != SQLITE_OK) {
    return rc;
  }
  int keyNumber = 0;
  int segmentNumber = 0;
  for (const KeySpec& s : layout.segments) {
    sqlite3_reset(segment.get());
    sqlite3_bind_int(segment.get(), 1, keyNumber);
    sqlite3_bind_int(segment.get(), 2, segmentNumber);
    sqlite3_bind_int(segment.get(), 3, s.position);
    sqlite3_bind_int(segment.get(), 4, s.length);
    sqlite3_bind_int(segment.get(), 5, s.flags);
    sqlite3_bind_int(segment.get(), 6, s.extendedType);
    sqlite3_bind_int(segment.get(), 7, s.nullValue);
    if (int rc = sqlite3_step(segment.get()); rc != SQLITE_DONE) return rc;
    if (s.flags & kKeySegmented) {
      ++segmentNumber;
    } else {
      ++keyNumber;
      segmentNumber = 0;
    }
  }
  return SQLITE_OK;
}

// Settings of every connection: extended codes, the busy wait, commits that survive a crash of
// the process or of the machine, and no SQL of the file's own (triggers, views) ever running.
void ConfigureConnection(sqlite3* db) {
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, g_busyTimeoutMs.load());
  sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
  Exec(db, "PRAGMA synchronous = FULL");
}

int OpenConnection(const std::string& uri, int flags, DbPtr& out) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(uri.c_str(), &db, flags | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                           RecordManagerVfs());
  out.reset(db);
  if (rc == SQLITE_OK) ConfigureConnection(db);
  return rc;
}

// Writes a complete new file at `path` (which must not exist). Returns a status.
int WriteNewFile(const std::string& path, const FileLayout& layout) {
  DbPtr db;
  int rc = OpenConnection(FileUri(path, ""), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, db);
  if (rc == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    rc = sqlite3_prepare_v2(db.get(), "PRAGMA journal_mode = WAL", -1, &s, nullptr);
    StmtPtr journal(s);
    if (rc == SQLITE_OK) {
      rc = sqlite3_step(s);
      if (rc == SQLITE_ROW) {
        const char* mode = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        rc = (mode && std::string_view(mode) == "wal") ? SQLITE_OK : SQLITE_IOERR;
      }
    }
  }
  if (rc == SQLITE_OK) rc = Exec(db.get(), "BEGIN IMMEDIATE");
  if (rc == SQLITE_OK) rc = CreateSchema(db.get(), layout);
  if (rc == SQLITE_OK) rc = Exec(db.get(), "COMMIT");
  int status = StatusOf(db.get(), rc, Context::Create);
  if (rc == SQLITE_OK && sqlite3_close(db.release()) != SQLITE_OK) status = kBtrCreateError;
  return status;
}

void RemoveFileAndCompanions(const std::string& path) {
  unlink(path.c_str());
  unlink((path + "-wal").c_str());
  unlink((path + "-shm").c_str());
  unlink((path + "-journal").c_str());
}

// A name beside `path` for building a file that then takes its place in one step.
std::string TemporaryPath(const std::string& path) {
  static std::atomic<unsigned> counter{0};
  return path + ".new-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
}

// Empties an existing database of ours or anybody's and gives it the new layout, in one
// transaction, while no other connection has it open. Returns SQLITE_NOTADB/SQLITE_CORRUPT when
// the file is not a sound database, so that the caller replaces it instead.
int ResetInPlace(const std::string& path, const FileLayout& layout, int& status) {
  DbPtr db;
  int rc = OpenConnection(FileUri(path, ""), SQLITE_OPEN_READWRITE, db);
  if (rc == SQLITE_OK) rc = Exec(db.get(), "PRAGMA locking_mode = EXCLUSIVE");
  if (rc == SQLITE_OK) rc = Exec(db.get(), "BEGIN EXCLUSIVE");
  if (rc == SQLITE_OK) {
    std::vector<std::pair<std::string, std::string>> objects;
    StmtPtr list;
    rc = Prepare(db.get(),
                 "SELECT type, name FROM sqlite_schema WHERE type IN ('table', 'view', 'trigger')"
                 " AND name NOT LIKE 'sqlite!_%' ESCAPE '!' ORDER BY type = 'table'",
                 list);
    while (rc == SQLITE_OK) {
      int step = sqlite3_step(list.get());
      if (step == SQLITE_DONE) break;
      if (step != SQLITE_ROW) {
        rc = step;
        break;
      }
      const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(list.get(), 0));
      const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(list.get(), 1));
      if (!type || !name) {
        rc = SQLITE_CORRUPT;  // a schema row without a name: not a sound database
        break;
      }
      objects.emplace_back(type, name);
    }
    list.reset();
    for (const auto& [type, name] : objects) {
      if (rc != SQLITE_OK) break;
      std::string quoted = "\"";
      for (char c : name) quoted += (c == '"') ? std::string("\"\"") : std::string(1, c);
      quoted += '"';
      std::string kind = type == "table" ? "TABLE" : (type == "view" ? "VIEW" : "TRIGGER");
      rc = Exec(db.get(), "DROP " + kind + " IF EXISTS " + quoted);
    }
    if (rc == SQLITE_OK) rc = CreateSchema(db.get(), layout);
    if (rc == SQLITE_OK) {
      rc = Exec(db.get(), "COMMIT");
    } else {
      Exec(db.get(), "ROLLBACK");
    }
  }
  if (rc == SQLITE_OK) rc = Exec(db.get(), "PRAGMA journal_mode = WAL");
  int primary = rc & 0xFF;
  if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
    status = kBtrCreateError;  // open elsewhere
  } else {
    status = StatusOf(db.get(), rc, Context::Create);
  }
  return rc;
}

// ---------------------------------------------------------------------------------------------
// Reading a file's layout on Open.

// The main file's own header: a file shorter than the pages its header counts has been cut.
bool LooksTruncated(sqlite3* db) {
  sqlite3_file* file = nullptr;
  if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
      !file->pMethods) {
    return false;
  }
  unsigned char header[100] = {};
  int rc = file->pMethods->xRead(file, header, sizeof header, 0);
  if (rc != SQLITE_OK) return rc == SQLITE_IOERR_SHORT_READ;
  sqlite3_int64 size = 0;
  if (file->pMethods->xFileSize(file, &size) != SQLITE_OK) return false;
  auto be32 = [&](int at) {
    return (std::uint32_t{header[at]} << 24) | (std::uint32_t{header[at + 1]} << 16) |
           (std::uint32_t{header[at + 2]} << 8) | std::uint32_t{header[at + 3]};
  };
  std::uint32_t pageSize = (std::uint32_t{header[16]} << 8) | header[17];
  if (pageSize == 1) pageSize = 65536;
  std::uint32_t pages = be32(28);
  bool sizeValid = pages != 0 && be32(24) == be32(92);
  return sizeValid && static_cast<sqlite3_int64>(pages) * pageSize > size;
}

// Reads and checks everything that makes the file one of ours. Returns an SQLite code;
// SQLITE_NOTADB for a sound database of another kind.
int ReadLayout(sqlite3* db, FileLayout& layout) {
  std::int64_t value = 0;
  if (int rc = QueryInt(db, "PRAGMA application_id", value); rc != SQLITE_OK) return rc;
  if (value != kApplicationId) return SQLITE_NOTADB;
  if (int rc = QueryInt(db, "PRAGMA user_version", value); rc != SQLITE_OK) return rc;
  if (value != kSchemaVersion) return SQLITE_NOTADB;
  if (int rc = QueryInt(db, "SELECT count(*) FROM sqlite_schema WHERE type IN ('view', 'trigger')",
                        value);
      rc != SQLITE_OK) {
    return rc;
  }
  if (value != 0) return SQLITE_NOTADB;

  StmtPtr s;
  if (int rc = Prepare(db, "SELECT record_length, page_size, spec FROM file_info", s);
      rc != SQLITE_OK) {
    return rc;
  }
  if (int rc = sqlite3_step(s.get()); rc != SQLITE_ROW)
    return rc == SQLITE_DONE ? SQLITE_NOTADB : rc;
  std::int64_t recordLength = sqlite3_column_int64(s.get(), 0);
  std::int64_t pageSize = sqlite3_column_int64(s.get(), 1);
  // The file spec as Create stored it, against which the key rows are checked: a damaged row that
  // still reads as a key would otherwise change what every caller's buffers must hold.
  const auto* storedSpec = static_cast<const std::uint8_t*>(sqlite3_column_blob(s.get(), 2));
  std::vector<std::uint8_t> stored(storedSpec, storedSpec + sqlite3_column_bytes(s.get(), 2));
  if (int rc = sqlite3_step(s.get()); rc != SQLITE_DONE)
    return rc == SQLITE_ROW ? SQLITE_NOTADB : rc;
  if (recordLength <= 0 || recordLength > 0xFFFF || pageSize <= 0 || pageSize > 0xFFFF) {
    return SQLITE_NOTADB;
  }

  if (int rc = Prepare(db,
                       "SELECT key_number, segment, position, length, flags, extended_type,"
                       " null_value FROM key_segment ORDER BY key_number, segment",
                       s);
      rc != SQLITE_OK) {
    return rc;
  }
  std::vector<KeySpec> segments;
  std::int64_t expectKey = 0;
  std::int64_t expectSegment = 0;
  for (;;) {
    int rc = sqlite3_step(s.get());
    if (rc == SQLITE_DONE) break;
    if (rc != SQLITE_ROW) return rc;
    if (segments.size() >= static_cast<std::size_t>(kMaxKeys)) return SQLITE_NOTADB;
    std::int64_t field[7];
    for (int i = 0; i < 7; ++i) field[i] = sqlite3_column_int64(s.get(), i);
    if (field[0] != expectKey || field[1] != expectSegment) return SQLITE_NOTADB;
    for (int i = 2; i < 5; ++i) {
      if (field[i] < 0 || field[i] > 0xFFFF) return SQLITE_NOTADB;
    }
    if (field[5] < 0 || field[5] > 0xFF || field[6] < 0 || field[6] > 0xFF) return SQLITE_NOTADB;
    KeySpec spec;
    spec.position = static_cast<std::uint16_t>(field[2]);
    spec.length = static_cast<std::uint16_t>(field[3]);
    spec.flags = static_cast<std::uint16_t>(field[4]);
    spec.extendedType = static_cast<std::uint8_t>(field[5]);
    spec.nullValue = static_cast<std::uint8_t>(field[6]);
    segments.push_back(spec);
    if (spec.flags & kKeySegmented) {
      ++expectSegment;
    } else {
      ++expectKey;
      expectSegment = 0;
    }
  }
  if (expectSegment != 0) return SQLITE_NOTADB;  // the last key's segments are incomplete
  s.reset();

  std::vector<std::uint8_t> spec = MakeFileSpec(static_cast<std::uint16_t>(recordLength),
                                                static_cast<std::uint16_t>(pageSize), segments);
  if (spec != stored) return SQLITE_NOTADB;
  FileLayout read;
  if (ParseFileSpec(spec.data(), spec.size(), read) != kBtrOk) return SQLITE_NOTADB;
  if (read.keys.size() != static_cast<std::size_t>(expectKey)) return SQLITE_NOTADB;

  // The record table must hold exactly the columns that the statements use.
  if (int rc = Prepare(db, "SELECT name FROM pragma_table_info('record') ORDER BY cid", s);
      rc != SQLITE_OK) {
    return rc;
  }
  std::vector<std::string> expected = {"id", "data"};
  for (std::size_t k = 0; k < read.keys.size(); ++k) expected.push_back(KeyColumn(k));
  std::size_t column = 0;
  for (;;) {
    int rc = sqlite3_step(s.get());
    if (rc == SQLITE_DONE) break;
    if (rc != SQLITE_ROW) return rc;
    const char* name = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0));
    if (column >= expected.size() || !name || expected[column] != name) return SQLITE_NOTADB;
    ++column;
  }
  if (column != expected.size()) return SQLITE_NOTADB;
  layout = std::move(read);
  return SQLITE_OK;
}

}  // namespace

void SetBusyTimeout(int milliseconds) { g_busyTimeoutMs = milliseconds < 0 ? 0 : milliseconds; }

void SimulateWriteFault(SimulatedFault fault, int writesBeforeFault) {
  g_writesBeforeFault = writesBeforeFault;
  g_faultKind = fault == SimulatedFault::DiskFull
                    ? SQLITE_FULL
                    : (fault == SimulatedFault::IoError ? SQLITE_IOERR_WRITE : 0);
}

namespace detail {

struct Store::Impl {
  DbPtr db;  // declared first: closed after every statement is finalized
  std::string path;
  FileLayout layout;
  bool readOnly = false;
  bool inTransaction = false;
  int busyTimeoutMs = 0;
  std::shared_ptr<Generation> generation;

  struct KeyStatements {
    StmtPtr first;      // every record of the key in index order
    StmtPtr equalFrom;  // records of one key value after a record id
    StmtPtr after;      // records of greater key values
  };
  std::vector<KeyStatements> keyStatements;
  StmtPtr insert;
  StmtPtr update;
  StmtPtr fetch;
  StmtPtr beginImmediate;
  StmtPtr commit;
  StmtPtr rollback;

  // A walk along a key that is still stepping, so that a listing reads the index in one pass
  // instead of seeking for every record. It holds a read transaction until it ends.
  sqlite3_stmt* stream = nullptr;
  int streamKey = -1;
  bool streamEqualPhase = false;  // then it goes on into the greater values when it runs out
  std::vector<std::uint8_t> streamValue;
  std::int64_t streamLastId = 0;
  std::uint64_t streamGeneration = 0;

  ~Impl() {
    endStream();
    if (inTransaction && db) Exec(db.get(), "ROLLBACK");
  }

  void endStream() {
    if (stream) {
      sqlite3_reset(stream);
      sqlite3_clear_bindings(stream);
      stream = nullptr;
    }
  }

  void noteWrite() { generation->fetch_add(1); }

  // Follows SetBusyTimeout for connections that are already open.
  void refreshBusyTimeout() {
    int wanted = g_busyTimeoutMs.load();
    if (wanted != busyTimeoutMs) {
      sqlite3_busy_timeout(db.get(), wanted);
      busyTimeoutMs = wanted;
    }
  }

  void syncTransactionState() { inTransaction = !sqlite3_get_autocommit(db.get()); }

  // Runs a statement without result rows that is kept prepared in `slot`.
  int run(StmtPtr& slot, const char* sql) {
    sqlite3_stmt* s = nullptr;
    if (int rc = statement(slot, sql, s); rc != SQLITE_OK) return rc;
    int rc = sqlite3_step(s);
    sqlite3_reset(s);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }

  int statement(StmtPtr& slot, const std::string& sql, sqlite3_stmt*& out) {
    if (!slot) {
      if (int rc = Prepare(db.get(), sql, slot); rc != SQLITE_OK) return rc;
    }
    out = slot.get();
    return SQLITE_OK;
  }

  int keyStatement(int key, StmtPtr KeyStatements::*which, sqlite3_stmt*& out) {
    const std::string k = KeyColumn(static_cast<std::size_t>(key));
    std::string sql;
    if (which == &KeyStatements::first) {
      sql = "SELECT id, data FROM record WHERE " + k + " IS NOT NULL ORDER BY " + k + ", id";
    } else if (which == &KeyStatements::equalFrom) {
      sql = "SELECT id, data FROM record WHERE " + k + " = ?1 AND id > ?2 ORDER BY id";
    } else {
      sql = "SELECT id, data FROM record WHERE " + k + " > ?1 ORDER BY " + k + ", id";
    }
    return statement(keyStatements[static_cast<std::size_t>(key)].*which, sql, out);
  }

  // Starts walking `s` (already bound) as the stream of key `key`.
  void startStream(sqlite3_stmt* s, int key, bool equalPhase) {
    endStream();
    refreshBusyTimeout();
    stream = s;
    streamKey = key;
    streamEqualPhase = equalPhase;
    streamGeneration = generation->load();
  }

  // Starts the walk of key `key` at the records equal to `value` after row `afterId`, running on
  // into the greater values when the equal ones are used up.
  int startEqualFrom(int key, const std::vector<std::uint8_t>& value, std::int64_t afterId) {
    sqlite3_stmt* s = nullptr;
    if (int rc = keyStatement(key, &KeyStatements::equalFrom, s); rc != SQLITE_OK) {
      return StatusOf(db.get(), rc, Context::Read);
    }
    startStream(s, key, true);
    streamValue = value;
    sqlite3_bind_blob(s, 1, streamValue.data(), static_cast<int>(streamValue.size()),
                      SQLITE_STATIC);
    sqlite3_bind_int64(s, 2, afterId);
    return kBtrOk;
  }

  int startAfter(int key) {
    sqlite3_stmt* s = nullptr;
    if (int rc = keyStatement(key, &KeyStatements::after, s); rc != SQLITE_OK) {
      return StatusOf(db.get(), rc, Context::Read);
    }
    std::vector<std::uint8_t> value = std::move(streamValue);
    startStream(s, key, false);
    streamValue = std::move(value);
    sqlite3_bind_blob(s, 1, streamValue.data(), static_cast<int>(streamValue.size()),
                      SQLITE_STATIC);
    return kBtrOk;
  }

  // The next record of the stream; when the equal values run out, on into the greater ones
  // unless `stopAfterEqual`.
  int step(std::int64_t& id, std::uint8_t* record, bool stopAfterEqual) {
    for (;;) {
      int rc = sqlite3_step(stream);
      if (rc == SQLITE_ROW) {
        const void* blob = sqlite3_column_blob(stream, 1);
        int length = sqlite3_column_bytes(stream, 1);
        if (length != layout.recordLength || !blob) {
          endStream();
          return kBtrIoError;  // a damaged record: never hand out part of one
        }
        id = sqlite3_column_int64(stream, 0);
        std::memcpy(record, blob, layout.recordLength);
        streamLastId = id;
        return kBtrOk;
      }
      if (rc == SQLITE_DONE && streamEqualPhase && !stopAfterEqual) {
        if (int status = startAfter(streamKey); status != kBtrOk) return status;
        continue;
      }
      int status = rc == SQLITE_DONE ? kBtrEndOfFile : StatusOf(db.get(), rc, Context::Read);
      endStream();
      return status;
    }
  }
};

Store::Store(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
Store::~Store() = default;

const FileLayout& Store::layout() const { return m_impl->layout; }
bool Store::readOnly() const { return m_impl->readOnly; }
bool Store::inTransaction() const { return m_impl->inTransaction; }

int Store::Create(const std::string& path, const FileLayout& layout, bool failIfExists) {
  DirectoryLock directoryLock(DirectoryOf(path));
  struct stat st {};
  bool exists = stat(path.c_str(), &st) == 0;
  if (!exists && errno != ENOENT) return StatusOfErrno(errno, Context::Create);
  if (exists && failIfExists) return kBtrFileExists;
  if (exists && S_ISDIR(st.st_mode)) return kBtrInvalidFileName;
  if (exists && !S_ISREG(st.st_mode)) return kBtrCreateError;

  if (exists) {
    int status = kBtrOk;
    int rc = ResetInPlace(path, layout, status);
    int primary = rc & 0xFF;
    if (primary != SQLITE_NOTADB && primary != SQLITE_CORRUPT) return status;
    // Not a sound database: nobody can be using it as one of ours, so a new file replaces it,
    // with any journal it left behind.
  } else {
    // Journals left by a file of this name that has since been deleted would be read as the
    // new file's own.
    unlink((path + "-wal").c_str());
    unlink((path + "-shm").c_str());
    unlink((path + "-journal").c_str());
  }

  // SQLite does not tell reliably why it could not make a file, so the directory is asked first.
  if (faccessat(AT_FDCWD, DirectoryOf(path).c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
    return StatusOfErrno(errno, Context::Create);
  }
  const std::string temporary = TemporaryPath(path);
  RemoveFileAndCompanions(temporary);
  if (int status = WriteNewFile(temporary, layout); status != kBtrOk) {
    RemoveFileAndCompanions(temporary);
    return status;
  }
  int status = kBtrOk;
  if (!exists) {
    if (link(temporary.c_str(), path.c_str()) != 0) {
      int error = errno;
      if (error == EEXIST) {
        status = failIfExists ? kBtrFileExists : kBtrCreateError;
      } else if (rename(temporary.c_str(), path.c_str()) != 0) {
        status = StatusOfErrno(errno, Context::Create);
      }
    }
  } else {
    unlink((path + "-wal").c_str());
    unlink((path + "-shm").c_str());
    if (rename(temporary.c_str(), path.c_str()) != 0) {
      status = StatusOfErrno(errno, Context::Create);
    }
  }
  RemoveFileAndCompanions(temporary);
  directoryLock.sync();
  return status;
}

int Store::Open(const std::string& path, OpenMode mode, std::unique_ptr<Store>& store) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return StatusOfErrno(errno, Context::Open);
  if (S_ISDIR(st.st_mode)) return kBtrInvalidFileName;
  if (!S_ISREG(st.st_mode)) return kBtrNotOurFile;  // a device, a pipe: never one of ours

  auto impl = std::make_unique<Impl>();
  impl->path = path;
  // Read-only is the record manager's own refusal: the connection itself may write where the
  // system lets it, so that the last one to close removes the file's journals as usual.
  const bool readOnly = mode == OpenMode::ReadOnly;
  const int flags = SQLITE_OPEN_READWRITE;

  auto attempt = [&](std::string_view parameters, int openFlags) {
    int rc = OpenConnection(FileUri(path, parameters), openFlags, impl->db);
    if (rc == SQLITE_OK && mode == OpenMode::Exclusive) {
      rc = Exec(impl->db.get(), "PRAGMA locking_mode = EXCLUSIVE");
      if (rc == SQLITE_OK) rc = Exec(impl->db.get(), "BEGIN EXCLUSIVE");
      if (rc == SQLITE_OK) rc = Exec(impl->db.get(), "COMMIT");
    }
    if (rc == SQLITE_OK) rc = Exec(impl->db.get(), "BEGIN");
    if (rc == SQLITE_OK) {
      rc = ReadLayout(impl->db.get(), impl->layout);
      if (rc == SQLITE_OK && LooksTruncated(impl->db.get())) rc = SQLITE_CORRUPT;
      Exec(impl->db.get(), "COMMIT");
    }
    return rc;
  };

  int rc = attempt("", flags);
  int primary = rc & 0xFF;
  if ((primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN) && mode != OpenMode::Exclusive &&
      FileIsEmptyOrMissing(path + "-wal") &&
      faccessat(AT_FDCWD, DirectoryOf(path).c_str(), W_OK, AT_EACCESS) != 0) {
    // A directory we may not write holds no journal of the file, so nobody can be changing it:
    // it is read as it stands, and every write is refused as access denied.
    impl->db.reset();
    rc = attempt("immutable=1", SQLITE_OPEN_READONLY);
    if (rc == SQLITE_OK) impl->readOnly = true;
  }
  if (rc != SQLITE_OK) {
    int status = StatusOf(impl->db.get(), rc, Context::Open);
    return status == kBtrOk ? kBtrIoError : status;
  }
  impl->readOnly = impl->readOnly || readOnly || sqlite3_db_readonly(impl->db.get(), "main") == 1;
  impl->keyStatements.resize(impl->layout.keys.size());
  impl->busyTimeoutMs = g_busyTimeoutMs.load();
  impl->generation = GenerationOf(path);
  store.reset(new Store(std::move(impl)));
  return kBtrOk;
}

int Store::first(int key, std::int64_t& id, std::uint8_t* record) {
  Impl& m = *m_impl;
  sqlite3_stmt* s = nullptr;
  if (int rc = m.keyStatement(key, &Impl::KeyStatements::first, s); rc != SQLITE_OK) {
    return StatusOf(m.db.get(), rc, Context::Read);
  }
  m.startStream(s, key, false);
  return m.step(id, record, false);
}

int Store::equal(int key, const std::vector<std::uint8_t>& value, std::int64_t& id,
                 std::uint8_t* record) {
  Impl& m = *m_impl;
  if (int status = m.startEqualFrom(key, value, INT64_MIN); status != kBtrOk) return status;
  int status = m.step(id, record, true);
  return status == kBtrEndOfFile ? kBtrKeyNotFound : status;
}

int Store::next(int key, const std::vector<std::uint8_t>& value, std::int64_t afterId,
                std::int64_t& id, std::uint8_t* record) {
  Impl& m = *m_impl;
  if (m.stream && m.streamKey == key && m.streamLastId == afterId &&
      m.streamGeneration == m.generation->load()) {
    return m.step(id, record, false);
  }
  if (int status = m.startEqualFrom(key, value, afterId); status != kBtrOk) return status;
  return m.step(id, record, false);
}

int Store::fetch(std::int64_t id, std::uint8_t* record) {
  Impl& m = *m_impl;
  m.endStream();
  m.refreshBusyTimeout();
  sqlite3_stmt* s = nullptr;
  if (int rc = m.statement(m.fetch, "SELECT data FROM record WHERE id = ?1", s); rc != SQLITE_OK) {
    return StatusOf(m.db.get(), rc, Context::Read);
  }
  StatementUse use(s);
  sqlite3_bind_int64(s, 1, id);
  int rc = sqlite3_step(s);
  if (rc == SQLITE_DONE) return kBtrInvalidPositioning;
  if (rc != SQLITE_ROW) return StatusOf(m.db.get(), rc, Context::Read);
  const void* blob = sqlite3_column_blob(s, 0);
  if (!blob || sqlite3_column_bytes(s, 0) != m.layout.recordLength) return kBtrIoError;
  std::memcpy(record, blob, m.layout.recordLength);
  return kBtrOk;
}

namespace {

void BindKeys(sqlite3_stmt* s, int firstParameter, const std::vector<IndexValue>& keys) {
  for (std::size_t k = 0; k < keys.size(); ++k) {
    int parameter = firstParameter + static_cast<int>(k);
    if (keys[k]) {
      sqlite3_bind_blob(s, parameter, keys[k]->data(), static_cast<int>(keys[k]->size()),
                        SQLITE_STATIC);
    } else {
      sqlite3_bind_null(s, parameter);
    }
  }
}

}  // namespace

int Store::insert(const std::uint8_t* record, const std::vector<IndexValue>& keys,
                  std::int64_t& id) {
  Impl& m = *m_impl;
  if (m.readOnly) return kBtrAccessDenied;
  m.endStream();
  m.refreshBusyTimeout();
  sqlite3_stmt* s = nullptr;
  std::string sql = "INSERT INTO record(data";
  std::string values = ") VALUES(?1";
  for (std::size_t k = 0; k < keys.size(); ++k) {
    sql += ", " + KeyColumn(k);
    values += ", ?" + std::to_string(k + 2);
  }
  if (int rc = m.statement(m.insert, sql + values + ")", s); rc != SQLITE_OK) {
    return StatusOf(m.db.get(), rc, Context::Write);
  }
  StatementUse use(s);
  sqlite3_bind_blob(s, 1, record, m.layout.recordLength, SQLITE_STATIC);
  BindKeys(s, 2, keys);
  int rc = sqlite3_step(s);
  m.syncTransactionState();
  if (rc != SQLITE_DONE) return StatusOf(m.db.get(), rc, Context::Write);
  id = sqlite3_last_insert_rowid(m.db.get());
  m.noteWrite();
  return kBtrOk;
}

int Store::update(std::int64_t id, const std::uint8_t* record,
                  const std::vector<IndexValue>& keys) {
  Impl& m = *m_impl;
  if (m.readOnly) return kBtrAccessDenied;
  m.endStream();
  m.refreshBusyTimeout();
  sqlite3_stmt* s = nullptr;
  std::string sql = "UPDATE record SET data = ?1";
  for (std::size_t k = 0; k < keys.size(); ++k) {
    sql += ", " + KeyColumn(k) + " = ?" + std::to_string(k + 2);
  }
  const int idParameter = static_cast<int>(keys.size()) + 2;
  sql += " WHERE id = ?" + std::to_string(idParameter);
  if (int rc = m.statement(m.update, sql, s); rc != SQLITE_OK) {
    return StatusOf(m.db.get(), rc, Context::Write);
  }
  StatementUse use(s);
  sqlite3_bind_blob(s, 1, record, m.layout.recordLength, SQLITE_STATIC);
  BindKeys(s, 2, keys);
  sqlite3_bind_int64(s, idParameter, id);
  int rc = sqlite3_step(s);
  m.syncTransactionState();
  if (rc != SQLITE_DONE) return StatusOf(m.db.get(), rc, Context::Write);
  m.noteWrite();
  return sqlite3_changes(m.db.get()) == 1 ? kBtrOk : kBtrInvalidPositioning;
}

int Store::begin() {
  Impl& m = *m_impl;
  m.endStream();
  m.refreshBusyTimeout();
  // A read-only file takes no write lock; its transaction is a consistent view of the file as
  // it stands at Begin (the read fixes the view at once).
  int rc = m.readOnly ? Exec(m.db.get(), "BEGIN; SELECT count(*) FROM file_info")
                      : m.run(m.beginImmediate, "BEGIN IMMEDIATE");
  m.syncTransactionState();
  return StatusOf(m.db.get(), rc, Context::Lock);
}

int Store::commit() {
  Impl& m = *m_impl;
  m.endStream();
  int rc = m.run(m.commit, "COMMIT");
  int status = StatusOf(m.db.get(), rc, Context::Write);
  if (rc != SQLITE_OK && !sqlite3_get_autocommit(m.db.get())) Exec(m.db.get(), "ROLLBACK");
  m.syncTransactionState();
  m.noteWrite();
  return status;
}

int Store::rollback() {
  Impl& m = *m_impl;
  m.endStream();
  int rc = m.run(m.rollback, "ROLLBACK");
  m.syncTransactionState();
  m.noteWrite();
  return rc == SQLITE_OK || !m.inTransaction ? kBtrOk : StatusOf(m.db.get(), rc, Context::Write);
}

}  // namespace detail
}  // namespace ringwald::data
