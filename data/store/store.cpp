// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/store/store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>
#include <utility>

#include "data/btrieve.h"
#include "data/file_system.h"
#include "data/store/schema.h"
#include "data/store/sqlite_handles.h"
#include "data/store/status.h"

namespace ringwald::data::detail {
namespace {

// Whether another program is setting up the file's journal index (the "-shm" file beside it)
// right now. The first connection to a file clears the index with its setup lock (byte 128 of
// the index) held exclusively, then, with the write lock (byte 120) held so, grows it and writes
// its header, rebuilding it from the WAL with the recovery lock (byte 122) held so as well.
// A reader that meets the index so, unready and locked, waits inside SQLite for about ten
// seconds before it is told that the file is busy, and again for each statement it tries; so
// it looks first, taking no lock. (A writer's lock on a ready index is the ordinary case: a
// reader reads beside it.) Our own locks are never reported.
bool JournalIndexIsBeingSetUp(const std::string& shm) {
  int fd = open(shm.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  auto heldElsewhere = [fd](off_t at) {
    struct flock probe {};
    probe.l_type = F_RDLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = at;
    probe.l_len = 1;
    return fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
  };
  // The header is kept twice, 48 bytes each; the byte at 12 of each says it is set up.
  unsigned char header[96] = {};
  const bool ready =
      pread(fd, header, sizeof header, 0) == sizeof header && header[12] != 0 && header[60] != 0;
  const bool busy = heldElsewhere(128) || heldElsewhere(122) || (!ready && heldElsewhere(120));
  close(fd);
  return busy;
}

// Checks, with the system's own calls, that the file at `path` is whole (as long as the pages
// its header counts, with no journal holding pages it lacks) and makes it durable. Returns a
// status.
int CheckWholeAndSync(const std::string& path) {
  if (!FileIsEmptyOrMissing(path + "-wal") || !FileIsEmptyOrMissing(path + "-journal")) {
    return kBtrCreateError;
  }
  int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return StatusOfErrno(errno, Context::Create);
  int status = kBtrOk;
  unsigned char header[100] = {};
  struct stat st {};
  if (fstat(fd, &st) != 0 || pread(fd, header, sizeof header, 0) != sizeof header) {
    status = kBtrCreateError;
  } else {
    auto be32 = [&](int at) {
      return (std::uint32_t{header[at]} << 24) | (std::uint32_t{header[at + 1]} << 16) |
             (std::uint32_t{header[at + 2]} << 8) | std::uint32_t{header[at + 3]};
    };
    std::uint32_t pageSize = (std::uint32_t{header[16]} << 8) | header[17];
    if (pageSize == 1) pageSize = 65536;
    const auto expected = static_cast<off_t>(be32(28)) * pageSize;
    if (expected == 0 || st.st_size != expected) status = kBtrCreateError;
  }
  if (status == kBtrOk && fsync(fd) != 0) status = StatusOfErrno(errno, Context::Create);
  close(fd);
  return status;
}

// The size of the pages of a new file: 4 KiB, or twice that or more for records so long that a
// page of 4 KiB holds only one (the bout log's entries): at least three to a page, so that a
// group of them writes a third of the pages. Files made before keep their pages.
int PageSizeFor(const FileLayout& layout) {
  int page = 4096;
  while (page < 65536 && (page - 100) / (layout.recordLength + 16) < 3) page *= 2;
  return page;
}

// The bytes of an empty file of each layout (by its definition), as SQLite made the first one
// in this process: every further file of that layout is written from them as they are (a
// season's first bouts make a fight history for each boxer), without building its tables anew.
std::mutex g_emptyFilesMutex;
std::map<std::vector<std::uint8_t>, std::vector<char>> g_emptyFiles;

std::vector<std::uint8_t> DefinitionOf(const FileLayout& layout) {
  return MakeFileDefinition(layout.recordLength, layout.pageSize, layout.segments);
}

// Writes `bytes` as the new file at `path` (which must not exist) through SQLite's file layer
// and syncs it. Returns a status.
int WriteBytesAsNewFile(const std::string& path, const std::vector<char>& bytes) {
  sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
  if (!vfs) return kBtrCreateError;
  const std::size_t cells =
      (static_cast<std::size_t>(vfs->szOsFile) + sizeof(std::max_align_t) - 1) /
      sizeof(std::max_align_t);
  std::vector<std::max_align_t> storage(cells + 1);
  auto* file = reinterpret_cast<sqlite3_file*>(storage.data());
  int opened = 0;
  int rc = vfs->xOpen(
      vfs, path.c_str(), file,
      SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXCLUSIVE,
      &opened);
  if (rc != SQLITE_OK) return StatusOf(nullptr, rc, Context::Create);
  rc = file->pMethods->xWrite(file, bytes.data(), static_cast<int>(bytes.size()), 0);
  if (rc == SQLITE_OK) rc = file->pMethods->xSync(file, SQLITE_SYNC_NORMAL);
  const int closed = file->pMethods->xClose(file);
  if (rc == SQLITE_OK) rc = closed;
  return StatusOf(nullptr, rc, Context::Create);
}

// Keeps the bytes of the new, empty file at `path` for the next file of its layout.
void KeepAsEmptyFile(const std::string& path, const FileLayout& layout) {
  int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;
  struct stat st {};
  std::vector<char> bytes;
  if (fstat(fd, &st) == 0 && st.st_size > 0 && st.st_size <= 256 * 1024) {
    bytes.resize(static_cast<std::size_t>(st.st_size));
    if (pread(fd, bytes.data(), bytes.size(), 0) != st.st_size) bytes.clear();
  }
  close(fd);
  if (bytes.empty()) return;
  std::lock_guard<std::mutex> hold(g_emptyFilesMutex);
  g_emptyFiles.emplace(DefinitionOf(layout), std::move(bytes));
}

// Writes a complete new file at `path` (which must not exist). Returns a status.
//
// The tables go straight into the main file, with the rollback journal kept in memory, so that
// every page is written by the commit itself and a full disk fails the commit; the file switches
// to WAL afterwards, and CheckWholeAndSync syncs it once, whole. (Built in WAL mode, the pages
// would reach the main file only when the last connection closes, and a checkpoint that fails
// there is not reported.)
int WriteNewFile(const std::string& path, const FileLayout& layout) {
  {
    std::unique_lock<std::mutex> hold(g_emptyFilesMutex);
    if (auto known = g_emptyFiles.find(DefinitionOf(layout)); known != g_emptyFiles.end()) {
      const std::vector<char> bytes = known->second;
      hold.unlock();
      return WriteBytesAsNewFile(path, bytes);
    }
  }
  DbPtr db;
  int rc = OpenConnection(FileUri(path, ""), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, db);
  auto setJournalMode = [&](std::string_view wanted) {
    sqlite3_stmt* s = nullptr;
    int result = sqlite3_prepare_v2(
        db.get(), ("PRAGMA journal_mode = " + std::string(wanted)).c_str(), -1, &s, nullptr);
    StmtPtr journal(s);
    if (result != SQLITE_OK) return result;
    result = sqlite3_step(s);
    if (result != SQLITE_ROW) return result;
    const char* mode = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    if (mode && std::string_view(mode) == wanted) return SQLITE_OK;
    // SQLite keeps the old mode when it cannot write the new one; the reason is the
    // connection's last error.
    int last = sqlite3_extended_errcode(db.get());
    return last != SQLITE_OK && last != SQLITE_ROW && last != SQLITE_DONE ? last : SQLITE_IOERR;
  };
  // Nobody sees the file before CheckWholeAndSync has synced it: the commit does not wait for
  // the disk as well.
  if (rc == SQLITE_OK) rc = Exec(db.get(), "PRAGMA synchronous = OFF");
  if (rc == SQLITE_OK) {
    rc = Exec(db.get(), "PRAGMA page_size = " + std::to_string(PageSizeFor(layout)));
  }
  if (rc == SQLITE_OK) rc = setJournalMode("memory");
  if (rc == SQLITE_OK) rc = Exec(db.get(), "BEGIN IMMEDIATE");
  if (rc == SQLITE_OK) rc = CreateSchema(db.get(), layout);
  if (rc == SQLITE_OK) rc = Exec(db.get(), "COMMIT");
  if (rc == SQLITE_OK) rc = setJournalMode("wal");
  int status = StatusOf(db.get(), rc, Context::Create);
  if (rc == SQLITE_OK && sqlite3_close(db.release()) != SQLITE_OK) status = kBtrCreateError;
  if (status == kBtrOk) status = CheckWholeAndSync(path);
  if (status == kBtrOk) KeepAsEmptyFile(path, layout);
  return status;
}

// Empties an existing database of ours or anybody's and gives it the new layout, in one
// transaction, while no other connection has it open. Returns SQLITE_NOTADB/SQLITE_CORRUPT when
// the file is not a sound database, so that the caller replaces it instead.
int ResetInPlace(const std::string& path, const FileLayout& layout, int& status) {
  DbPtr db;
  int rc = OpenConnection(FileUri(path, ""), SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, db);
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

// Whether a reader can open the file at `path` without writing anything beside it: its WAL
// and shared-memory index are there already, made by a program that has the file open (or left
// by one that was ended). Without them a reader's connection would make both itself and leave
// them behind, since only a connection that may write removes them when it closes. (A file
// kept with a rollback journal needs neither: its reader writes nothing either way.)
bool JournalsInPlace(const std::string& path) {
  auto isPlainFile = [](const std::string& name) {
    struct stat st {};
    return lstat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  };
  return isPlainFile(path + "-wal") && isPlainFile(path + "-shm");
}

}  // namespace

struct Store::Impl {
  DbPtr db;  // declared first: closed after every statement is finalized
  std::string path;
  FileLayout layout;
  bool readOnly = false;
  bool inTransaction = false;
  // The label to write with the next write, and whether the open transaction holds it.
  std::optional<std::string> pendingLabel;
  bool labelInTransaction = false;
  int busyTimeoutMs = 0;
  std::shared_ptr<Generation> generation;

  struct KeyStatements {
    StmtPtr first;      // every record of the key in index order
    StmtPtr equalFrom;  // records of one key value after a record id
    StmtPtr after;      // records of greater key values
    StmtPtr last;       // the last record of the key in index order
  };
  std::vector<KeyStatements> keyStatements;
  StmtPtr insert;
  StmtPtr update;
  // Updates that write only some of the keys, by the keys they write (bit k: key k).
  std::map<std::uint64_t, StmtPtr> partialUpdates;
  StmtPtr remove;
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
    int wanted = BusyTimeoutMs();
    if (wanted != busyTimeoutMs) {
      sqlite3_busy_timeout(db.get(), wanted);
      busyTimeoutMs = wanted;
    }
  }

  // Store::listMatching inside its read transaction.
  int listMatchingRows(const std::vector<std::pair<std::uint16_t, std::uint16_t>>& spans,
                       const std::vector<std::uint8_t>& value,
                       const std::function<bool(const std::uint8_t*, std::size_t)>& each);

  void syncTransactionState() {
    inTransaction = !sqlite3_get_autocommit(db.get());
    if (!inTransaction) labelInTransaction = false;
  }

  // Runs `write` (returning an SQLite code) with the pending label written first in the same
  // transaction: a transaction of its own unless the caller's is open. Returns an SQLite code.
  template <typename Write>
  int stamped(Write write) {
    if (!pendingLabel || labelInTransaction) return write();
    const bool own = !inTransaction;
    if (own) {
      if (int rc = run(beginImmediate, "BEGIN IMMEDIATE"); rc != SQLITE_OK) {
        syncTransactionState();
        return rc;
      }
    }
    int rc = Exec(db.get(),
                  "CREATE TABLE IF NOT EXISTS file_label(label BLOB NOT NULL);"
                  "DELETE FROM file_label");
    if (rc == SQLITE_OK) {
      StmtPtr insertLabel;
      rc = Prepare(db.get(), "INSERT INTO file_label VALUES(?1)", insertLabel);
      if (rc == SQLITE_OK) {
        sqlite3_bind_blob(insertLabel.get(), 1, pendingLabel->data(),
                          static_cast<int>(pendingLabel->size()), SQLITE_STATIC);
        rc = sqlite3_step(insertLabel.get());
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
      }
    }
    if (rc == SQLITE_OK) rc = write();
    if (own) {
      if (rc == SQLITE_OK) rc = run(commit, "COMMIT");
      if (rc != SQLITE_OK && !sqlite3_get_autocommit(db.get())) Exec(db.get(), "ROLLBACK");
      if (rc == SQLITE_OK) pendingLabel.reset();
    } else if (rc == SQLITE_OK) {
      labelInTransaction = true;
    }
    syncTransactionState();
    return rc;
  }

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
    } else if (which == &KeyStatements::last) {
      sql = "SELECT id, data FROM record WHERE " + k + " IS NOT NULL ORDER BY " + k +
            " DESC, id DESC LIMIT 1";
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

namespace {

std::atomic<FolderEntryObserver> g_folderEntryObserver{nullptr};

}  // namespace

void ObserveFolderEntries(FolderEntryObserver observer) { g_folderEntryObserver = observer; }

int SyncFolder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return StatusOfErrno(errno, Context::Write);
  const int status = fsync(fd) == 0 ? kBtrOk : StatusOfErrno(errno, Context::Write);
  close(fd);
  if (FolderEntryObserver observer = g_folderEntryObserver.load(); observer && status == kBtrOk) {
    observer(true, folder);
  }
  return status;
}

int Store::Create(const std::string& path, const FileLayout& layout, bool failIfExists,
                  bool syncFolder) {
  DirectoryLock directoryLock(DirectoryOf(path));
  struct stat st {};
  bool exists = lstat(path.c_str(), &st) == 0;
  if (!exists && errno != ENOENT) return StatusOfErrno(errno, Context::Create);
  if (exists && failIfExists) return kBtrFileExists;
  if (exists && S_ISLNK(st.st_mode)) return kBtrAccessDenied;  // never written through a link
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
  if (syncFolder) {
    directoryLock.sync();
  } else if (FolderEntryObserver observer = g_folderEntryObserver.load();
             observer && status == kBtrOk) {
    observer(false, path);
  }
  return status;
}

int Store::Open(const std::string& path, OpenMode mode, std::unique_ptr<Store>& store) {
  // A file reached through a symbolic link (which could lead anywhere) is neither read nor
  // written: even a reader's connection would make its journals beside the link's target.
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) return StatusOfErrno(errno, Context::Open);
  if (S_ISLNK(st.st_mode)) return kBtrAccessDenied;
  if (S_ISDIR(st.st_mode)) return kBtrInvalidFileName;
  if (!S_ISREG(st.st_mode)) return kBtrNotOurFile;  // a device, a pipe: never one of ours

  auto impl = std::make_unique<Impl>();
  impl->path = path;
  // Read-only is the record manager's own refusal. Where the file's WAL and index are there
  // already, the connection is opened read-only as well: it reads the WAL through the index
  // that the writers keep, and never checkpoints or removes them when it closes, which is left
  // to the programs that write. Otherwise the connection may write where the system lets it,
  // so that the last one to close removes the journals it made, as every connection does.
  const bool readOnly = mode == OpenMode::ReadOnly;
  const int flags =
      !readOnly ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW : SQLITE_OPEN_READWRITE;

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

  // A reader that finds the index being set up elsewhere, with nothing in the WAL, reads the
  // file as it stands at once (as it would after the wait below) instead of waiting for a
  // program that may have been stopped right there.
  const bool setUpElsewhere =
      readOnly && FileIsEmptyOrMissing(path + "-wal") && JournalIndexIsBeingSetUp(path + "-shm");
  int rc = SQLITE_CANTOPEN;
  if (setUpElsewhere) {
    rc = SQLITE_BUSY;
  } else if (readOnly && JournalsInPlace(path)) {
    rc = attempt("", SQLITE_OPEN_READONLY);
    // A file busy elsewhere is as busy to a connection that may write, which would wait for it
    // as long again: that is answered below. Any other failure (an index this user may read but
    // not rebuild) is tried again the way every other connection opens the file.
    const int why = rc & 0xFF;
    if (rc != SQLITE_OK && why != SQLITE_BUSY && why != SQLITE_PROTOCOL) {
      impl->db.reset();
      rc = attempt("", flags);
    }
  } else {
    rc = attempt("", flags);
  }
  int primary = rc & 0xFF;
  const bool diskFull =
      rc != SQLITE_OK && StatusOf(impl->db.get(), rc, Context::Open) == kBtrDiskFull;
  if ((primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN) && mode != OpenMode::Exclusive &&
      FileIsEmptyOrMissing(path + "-wal") &&
      faccessat(AT_FDCWD, DirectoryOf(path).c_str(), W_OK, AT_EACCESS) != 0) {
    // A directory we may not write holds no journal of the file, so nobody can be changing it:
    // it is read as it stands, and every write is refused as access denied.
    impl->db.reset();
    rc = attempt("immutable=1", SQLITE_OPEN_READONLY);
    if (rc == SQLITE_OK) impl->readOnly = true;
  } else if (readOnly && (primary == SQLITE_BUSY || primary == SQLITE_PROTOCOL) &&
             FileIsEmptyOrMissing(path + "-wal")) {
    // Another program is opening the file afresh and holds its journal's index while it sets it
    // up, and may have been stopped right there: a reader does not wait for it. With no WAL
    // frames the main file holds every committed record, and what that program commits goes to
    // the WAL: the file is read as it stands.
    impl->db.reset();
    rc = attempt("immutable=1", SQLITE_OPEN_READONLY);
    if (rc == SQLITE_OK) impl->readOnly = true;
  } else if (diskFull && readOnly && FileIsEmptyOrMissing(path + "-wal")) {
    // A full disk has no room for the shared-memory file that a reader needs beside a file in
    // WAL mode. With no WAL frames the main file holds every committed record, and no other
    // program can commit more while the disk is full: it is read as it stands.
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
  impl->busyTimeoutMs = BusyTimeoutMs();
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

int Store::last(int key, std::int64_t& id, std::uint8_t* record) {
  Impl& m = *m_impl;
  sqlite3_stmt* s = nullptr;
  if (int rc = m.keyStatement(key, &Impl::KeyStatements::last, s); rc != SQLITE_OK) {
    return StatusOf(m.db.get(), rc, Context::Read);
  }
  m.startStream(s, key, false);
  int status = m.step(id, record, false);
  m.endStream();
  return status;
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
  int rc = m.stamped([&] {
    int step = sqlite3_step(s);
    if (step == SQLITE_DONE) id = sqlite3_last_insert_rowid(m.db.get());
    return step == SQLITE_DONE ? SQLITE_OK : step;
  });
  m.syncTransactionState();
  if (rc != SQLITE_OK) return StatusOf(m.db.get(), rc, Context::Write);
  m.noteWrite();
  return kBtrOk;
}

int Store::update(std::int64_t id, const std::uint8_t* record, const std::vector<IndexValue>& keys,
                  const std::vector<bool>* changed) {
  Impl& m = *m_impl;
  if (m.readOnly) return kBtrAccessDenied;
  m.endStream();
  m.refreshBusyTimeout();
  // An index whose key keeps its value is not written: a ratings line that changes only its
  // career figures rewrites none of the file's seven indexes.
  std::uint64_t written = 0;
  for (std::size_t k = 0; k < keys.size(); ++k) {
    if (k >= 64 || !changed || k >= changed->size() || (*changed)[k]) {
      written |= k < 64 ? std::uint64_t{1} << k : 0;
    }
  }
  const bool all = !changed || keys.size() > 64;
  sqlite3_stmt* s = nullptr;
  std::string sql = "UPDATE record SET data = ?1";
  for (std::size_t k = 0; k < keys.size(); ++k) {
    if (all || (written >> k & 1)) sql += ", " + KeyColumn(k) + " = ?" + std::to_string(k + 2);
  }
  const int idParameter = static_cast<int>(keys.size()) + 2;
  sql += " WHERE id = ?" + std::to_string(idParameter);
  StmtPtr& slot = all ? m.update : m.partialUpdates[written];
  if (int rc = m.statement(slot, sql, s); rc != SQLITE_OK) {
    return StatusOf(m.db.get(), rc, Context::Write);
  }
  StatementUse use(s);
  sqlite3_bind_blob(s, 1, record, m.layout.recordLength, SQLITE_STATIC);
  for (std::size_t k = 0; k < keys.size(); ++k) {
    if (!all && !(written >> k & 1)) continue;
    const int parameter = static_cast<int>(k) + 2;
    if (keys[k]) {
      sqlite3_bind_blob(s, parameter, keys[k]->data(), static_cast<int>(keys[k]->size()),
                        SQLITE_STATIC);
    } else {
      sqlite3_bind_null(s, parameter);
    }
  }
  sqlite3_bind_int64(s, idParameter, id);
  int changes = 0;
  int rc = m.stamped([&] {
    int step = sqlite3_step(s);
    if (step != SQLITE_DONE) return step;
    changes = sqlite3_changes(m.db.get());
    // A record that is gone writes nothing, not even the label.
    return changes == 1 ? SQLITE_OK : SQLITE_NOTFOUND;
  });
  m.syncTransactionState();
  if (rc == SQLITE_NOTFOUND) return kBtrInvalidPositioning;
  if (rc != SQLITE_OK) return StatusOf(m.db.get(), rc, Context::Write);
  m.noteWrite();
  return kBtrOk;
}

int Store::label(std::string& out) {
  Impl& m = *m_impl;
  m.endStream();
  m.refreshBusyTimeout();
  out.clear();
  bool present = false;
  int rc = HasTable(m.db.get(), "file_label", present);
  if (rc != SQLITE_OK) return StatusOf(m.db.get(), rc, Context::Read);
  if (!present) return kBtrOk;  // a file made before labels, or never written since
  StmtPtr s;
  rc = Prepare(m.db.get(), "SELECT label FROM file_label", s);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(s.get());
    if (rc == SQLITE_ROW) {
      const auto* text = static_cast<const char*>(sqlite3_column_blob(s.get(), 0));
      out.assign(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(s.get(), 0)));
      rc = sqlite3_step(s.get()) == SQLITE_DONE ? SQLITE_OK : SQLITE_CORRUPT;
    } else if (rc == SQLITE_DONE) {
      rc = SQLITE_OK;
    }
  }
  if (rc != SQLITE_OK)
    return (rc & 0xFF) == SQLITE_CORRUPT ? kBtrIoError : StatusOf(m.db.get(), rc, Context::Read);
  return kBtrOk;
}

void Store::stampWithNextWrite(std::string label) { m_impl->pendingLabel = std::move(label); }

int Store::remove(std::int64_t id) {
  Impl& m = *m_impl;
  if (m.readOnly) return kBtrAccessDenied;
  m.endStream();
  m.refreshBusyTimeout();
  sqlite3_stmt* s = nullptr;
  if (int rc = m.statement(m.remove, "DELETE FROM record WHERE id = ?1", s); rc != SQLITE_OK) {
    return StatusOf(m.db.get(), rc, Context::Write);
  }
  StatementUse use(s);
  sqlite3_bind_int64(s, 1, id);
  int rc = m.stamped([&] {
    int step = sqlite3_step(s);
    if (step != SQLITE_DONE) return step;
    // A record that is gone writes nothing, not even the label.
    return sqlite3_changes(m.db.get()) == 1 ? SQLITE_OK : SQLITE_NOTFOUND;
  });
  m.syncTransactionState();
  if (rc == SQLITE_NOTFOUND) return kBtrInvalidPositioning;
  if (rc != SQLITE_OK) return StatusOf(m.db.get(), rc, Context::Write);
  m.noteWrite();
  return kBtrOk;
}

int Store::extendRecords(std::uint16_t from, const std::vector<std::uint8_t>& tail) {
  Impl& m = *m_impl;
  if (m.readOnly) return kBtrAccessDenied;
  if (m.inTransaction) return kBtrTransactionActive;
  const std::size_t longer = std::size_t{from} + tail.size();
  if (m.layout.recordLength == longer) return kBtrOk;
  if (m.layout.recordLength != from || longer > kMaxRecordLength) return kBtrRecordLength;
  m.endStream();
  m.refreshBusyTimeout();
  FileLayout extended = m.layout;
  extended.recordLength = static_cast<std::uint16_t>(longer);
  const std::vector<std::uint8_t> definition =
      MakeFileDefinition(extended.recordLength, extended.pageSize, extended.segments);
  int rc = m.run(m.beginImmediate, "BEGIN IMMEDIATE");
  std::int64_t shorter = 0;
  if (rc == SQLITE_OK) {
    rc = QueryInt(m.db.get(),
                  "SELECT count(*) FROM record WHERE length(data) != " + std::to_string(from),
                  shorter);
    if (rc == SQLITE_OK && shorter != 0) rc = SQLITE_CORRUPT;  // a damaged record
  }
  if (rc == SQLITE_OK) {
    StmtPtr s;
    rc = Prepare(m.db.get(), "UPDATE record SET data = data || ?1", s);
    if (rc == SQLITE_OK) {
      sqlite3_bind_blob(s.get(), 1, tail.data(), static_cast<int>(tail.size()), SQLITE_STATIC);
      rc = sqlite3_step(s.get());
      if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
  }
  if (rc == SQLITE_OK) {
    StmtPtr s;
    rc = Prepare(m.db.get(), "UPDATE file_info SET record_length = ?1, spec = ?2", s);
    if (rc == SQLITE_OK) {
      sqlite3_bind_int(s.get(), 1, extended.recordLength);
      sqlite3_bind_blob(s.get(), 2, definition.data(), static_cast<int>(definition.size()),
                        SQLITE_STATIC);
      rc = sqlite3_step(s.get());
      if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
  }
  if (rc == SQLITE_OK) rc = m.run(m.commit, "COMMIT");
  if (rc != SQLITE_OK && !sqlite3_get_autocommit(m.db.get())) Exec(m.db.get(), "ROLLBACK");
  m.syncTransactionState();
  if ((rc & 0xFF) == SQLITE_CORRUPT) return kBtrIoError;
  if (rc != SQLITE_OK) return StatusOf(m.db.get(), rc, Context::Write);
  m.layout = std::move(extended);
  m.noteWrite();
  return kBtrOk;
}

namespace {

// The condition that the record's bytes at one of `spans` equal the value bound as ?1, spelt as
// the byte indexes are so that they answer it.
std::string AnySpanEquals(const std::vector<std::pair<std::uint16_t, std::uint16_t>>& spans) {
  std::string condition = "(";
  for (std::size_t i = 0; i < spans.size(); ++i) {
    condition += (i ? " OR " : "") + ByteSpan(spans[i].first, spans[i].second) + " = ?1";
  }
  return condition + ")";
}

}  // namespace

int Store::addByteIndex(std::uint16_t offset, std::uint16_t length) {
  Impl& m = *m_impl;
  if (m.readOnly) return kBtrAccessDenied;
  if (m.inTransaction) return kBtrTransactionActive;
  bool exists = false;
  if (int status = hasByteIndex(offset, length, exists); status != kBtrOk || exists) return status;
  int rc = m.run(m.beginImmediate, "BEGIN IMMEDIATE");
  if (rc == SQLITE_OK) {
    rc = Exec(m.db.get(), ByteIndexSql(offset, length));
  }
  if (rc == SQLITE_OK) rc = m.run(m.commit, "COMMIT");
  if (rc != SQLITE_OK && !sqlite3_get_autocommit(m.db.get())) Exec(m.db.get(), "ROLLBACK");
  m.syncTransactionState();
  if (rc != SQLITE_OK) return StatusOf(m.db.get(), rc, Context::Write);
  m.noteWrite();
  return kBtrOk;
}

int Store::hasByteIndex(std::uint16_t offset, std::uint16_t length, bool& exists) {
  Impl& m = *m_impl;
  m.endStream();
  m.refreshBusyTimeout();
  const int rc = HasIndex(m.db.get(), ByteIndexName(offset, length).c_str(), exists);
  return rc == SQLITE_OK ? kBtrOk : StatusOf(m.db.get(), rc, Context::Read);
}

int Store::listMatching(const std::vector<std::pair<std::uint16_t, std::uint16_t>>& spans,
                        const std::vector<std::uint8_t>& value,
                        const std::function<bool(const std::uint8_t*, std::size_t)>& each) {
  Impl& m = *m_impl;
  m.endStream();
  m.refreshBusyTimeout();
  // Both readings below see the file as it stands at the first: one read transaction, unless the
  // caller's transaction is open.
  const bool own = sqlite3_get_autocommit(m.db.get()) != 0;
  if (own) {
    if (int rc = Exec(m.db.get(), "BEGIN"); rc != SQLITE_OK) {
      return StatusOf(m.db.get(), rc, Context::Read);
    }
  }
  const int status = m.listMatchingRows(spans, value, each);
  if (own) Exec(m.db.get(), "COMMIT");
  return status;
}

int Store::countMatching(const std::vector<std::pair<std::uint16_t, std::uint16_t>>& spans,
                         const std::vector<std::uint8_t>& value, std::int64_t& count) {
  Impl& m = *m_impl;
  m.endStream();
  m.refreshBusyTimeout();
  count = 0;
  // The byte indexes alone answer it: no record is read.
  const std::string sql = "SELECT count(*) FROM record WHERE " + AnySpanEquals(spans);
  StmtPtr s;
  int rc = Prepare(m.db.get(), sql, s);
  if (rc != SQLITE_OK) return StatusOf(m.db.get(), rc, Context::Read);
  sqlite3_bind_blob(s.get(), 1, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
  rc = sqlite3_step(s.get());
  if (rc != SQLITE_ROW) return StatusOf(m.db.get(), rc, Context::Read);
  count = sqlite3_column_int64(s.get(), 0);
  return kBtrOk;
}

int Store::Impl::listMatchingRows(
    const std::vector<std::pair<std::uint16_t, std::uint16_t>>& spans,
    const std::vector<std::uint8_t>& value,
    const std::function<bool(const std::uint8_t*, std::size_t)>& each) {
  Impl& m = *this;
  // Key 0's walk is ORDER BY k0, id over the rows whose k0 is not null: the same order here.
  // Sorting the records themselves would copy every one into a scratch tree (three times the
  // time when the span matches most of the file), so their ids are put in that order first. Where
  // that is the order of the ids, as in a file whose key 0 grows with every insert, the records
  // are then read in one walk of the rows; otherwise one by one.
  const std::string k0 = KeyColumn(0);
  const std::string where = " FROM record WHERE " + k0 + " IS NOT NULL AND " + AnySpanEquals(spans);
  auto bind = [&](sqlite3_stmt* s) {
    sqlite3_bind_blob(s, 1, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
  };
  std::vector<sqlite3_int64> ids;
  {
    StmtPtr s;
    int rc = Prepare(m.db.get(), "SELECT id" + where + " ORDER BY " + k0 + ", id", s);
    if (rc != SQLITE_OK) return StatusOf(m.db.get(), rc, Context::Read);
    bind(s.get());
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
      ids.push_back(sqlite3_column_int64(s.get(), 0));
    }
    if (rc != SQLITE_DONE) return StatusOf(m.db.get(), rc, Context::Read);
  }
  const bool walk = std::is_sorted(ids.begin(), ids.end());
  StmtPtr s;
  int rc = walk ? Prepare(m.db.get(), "SELECT id, data" + where + " ORDER BY id", s)
                : Prepare(m.db.get(), "SELECT id, data FROM record WHERE id = ?2", s);
  if (rc != SQLITE_OK) return StatusOf(m.db.get(), rc, Context::Read);
  if (walk) bind(s.get());
  std::size_t next = 0;
  while (next < ids.size()) {
    if (!walk) {
      sqlite3_reset(s.get());
      sqlite3_bind_int64(s.get(), 2, ids[next]);
    }
    rc = sqlite3_step(s.get());
    if (rc == SQLITE_DONE) {
      if (walk) break;  // the rest were deleted since by another program
      ++next;
      continue;
    }
    if (rc != SQLITE_ROW) return StatusOf(m.db.get(), rc, Context::Read);
    // A walk skips the rows that another program inserted since the ids were read, and the ids
    // of rows it deleted.
    const sqlite3_int64 id = sqlite3_column_int64(s.get(), 0);
    while (next < ids.size() && ids[next] < id) ++next;
    if (next == ids.size() || ids[next] != id) continue;
    ++next;
    const void* blob = sqlite3_column_blob(s.get(), 1);
    if (!blob || sqlite3_column_bytes(s.get(), 1) != m.layout.recordLength) return kBtrIoError;
    if (!each(static_cast<const std::uint8_t*>(blob), m.layout.recordLength)) return kBtrOk;
  }
  return kBtrOk;
}

int Store::setSyncedCommits(bool synced) {
  Impl& m = *m_impl;
  if (m.inTransaction) return kBtrTransactionActive;
  m.endStream();
  int rc = Exec(m.db.get(), synced ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = NORMAL");
  return StatusOf(m.db.get(), rc, Context::Write);
}

int Store::syncToDisk() {
  Impl& m = *m_impl;
  m.endStream();
  // A checkpoint that copies every commit of the journal into the main file syncs both (this
  // connection's commits wait for the disk at least as far as the journal's end), and leaves
  // nothing for the closing of the file to copy and sync again.
  int logFrames = -1, copied = -1;
  if (!m.readOnly && !m.inTransaction &&
      sqlite3_wal_checkpoint_v2(m.db.get(), "main", SQLITE_CHECKPOINT_PASSIVE, &logFrames,
                                &copied) == SQLITE_OK &&
      logFrames >= 0 && copied == logFrames) {
    return kBtrOk;
  }
  // Otherwise (a reader elsewhere still reads frames of the journal) the journal holds every
  // commit that no checkpoint has copied yet; a checkpoint syncs the main file itself when it
  // has copied them, so the journal is all that may still be unsynced.
  sqlite3_file* wal = nullptr;
  if (sqlite3_file_control(m.db.get(), "main", SQLITE_FCNTL_JOURNAL_POINTER, &wal) != SQLITE_OK ||
      !wal || !wal->pMethods) {
    return kBtrOk;  // no journal open: every commit is in the main file, synced
  }
  int rc = wal->pMethods->xSync(wal, SQLITE_SYNC_NORMAL);
  return rc == SQLITE_OK ? kBtrOk : StatusOf(m.db.get(), rc, Context::Write);
}

void Store::endRead() { m_impl->endStream(); }

int Store::note(const std::string& name, std::string& value) {
  Impl& m = *m_impl;
  m.endStream();
  m.refreshBusyTimeout();
  value.clear();
  bool present = false;
  int rc = HasTable(m.db.get(), "file_note", present);
  if (rc != SQLITE_OK) return StatusOf(m.db.get(), rc, Context::Read);
  if (!present) return kBtrOk;
  StmtPtr s;
  rc = Prepare(m.db.get(), "SELECT value FROM file_note WHERE name = ?1", s);
  if (rc == SQLITE_OK) {
    sqlite3_bind_text(s.get(), 1, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
    rc = sqlite3_step(s.get());
    if (rc == SQLITE_ROW) {
      const auto* text = static_cast<const char*>(sqlite3_column_blob(s.get(), 0));
      value.assign(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(s.get(), 0)));
      rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
      rc = SQLITE_OK;
    }
  }
  return rc == SQLITE_OK ? kBtrOk : StatusOf(m.db.get(), rc, Context::Read);
}

int Store::putNote(const std::string& name, const std::string& value) {
  Impl& m = *m_impl;
  if (m.readOnly) return kBtrAccessDenied;
  m.endStream();
  m.refreshBusyTimeout();
  const bool own = !m.inTransaction;
  int rc = own ? m.run(m.beginImmediate, "BEGIN IMMEDIATE") : SQLITE_OK;
  if (rc == SQLITE_OK) {
    rc = Exec(m.db.get(),
              "CREATE TABLE IF NOT EXISTS file_note(name TEXT NOT NULL, value BLOB NOT NULL)");
  }
  for (const char* sql :
       {"DELETE FROM file_note WHERE name = ?1", "INSERT INTO file_note VALUES(?1, ?2)"}) {
    if (rc != SQLITE_OK) break;
    StmtPtr s;
    rc = Prepare(m.db.get(), sql, s);
    if (rc == SQLITE_OK) {
      sqlite3_bind_text(s.get(), 1, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
      if (sqlite3_bind_parameter_count(s.get()) == 2) {
        sqlite3_bind_blob(s.get(), 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
      }
      rc = sqlite3_step(s.get());
      if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
  }
  if (own) {
    if (rc == SQLITE_OK) rc = m.run(m.commit, "COMMIT");
    if (rc != SQLITE_OK && !sqlite3_get_autocommit(m.db.get())) Exec(m.db.get(), "ROLLBACK");
  }
  m.syncTransactionState();
  if (rc != SQLITE_OK) return StatusOf(m.db.get(), rc, Context::Write);
  m.noteWrite();
  return kBtrOk;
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
  if (rc == SQLITE_OK && m.labelInTransaction) m.pendingLabel.reset();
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

}  // namespace ringwald::data::detail
