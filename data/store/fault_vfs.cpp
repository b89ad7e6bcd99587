// SPDX-License-Identifier: GPL-3.0-or-later
// A VFS for tests that passes everything to the system's VFS and can make writes fail as a full
// disk or a failing device would. It is not part of the programs: the test suites link it, and
// it makes itself the default VFS before main, so that every file the record manager opens goes
// through it. It can also stand for a power loss: from the moment it is armed it keeps, for each
// write that no sync of its file has covered yet, the bytes the write replaced; at the chosen
// instant it puts them all back, newest first, and ends the process at once, so that the files
// hold exactly what a disk that lost every unsynced write would hold. A file made since then
// whose folder no sync has covered (data::kCreateNoReplaceFolderUnsynced) is lost whole, with its
// journals; every other entry of a folder is taken as durable.

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "data/btrieve_testing.h"
#include "data/file_system.h"
#include "data/store/store.h"

namespace ringwald::data {
namespace {

// Atomic, as are the writes left, because the record manager's files may be written on several
// threads.
std::atomic<int> g_faultKind{0};  // 0 none, SQLITE_FULL or SQLITE_IOERR_WRITE
// Counts down only while a fault is set, and goes on below zero, so writes keep failing until
// SimulateWriteFault is called again.
std::atomic<int> g_writesBeforeFault{0};

constexpr std::size_t kPathRoom = 1024;

struct FaultFile {
  sqlite3_file base;
  sqlite3_file* real;
  char path[kPathRoom];  // empty for a file without a name (SQLite's temporary files)
};

sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<FaultFile*>(f)->real; }
const char* PathOf(sqlite3_file* f) { return reinterpret_cast<FaultFile*>(f)->path; }

// What a power loss would undo: the bytes a write or a truncation replaced, and the file's length
// before it.
struct Unsynced {
  std::string path;
  sqlite3_int64 offset = 0;
  std::string replaced;
  sqlite3_int64 lengthBefore = 0;
};

std::atomic<bool> g_lossArmed{false};
std::atomic<long> g_instantsBeforeLoss{0};
std::mutex g_unsyncedMutex;
std::vector<Unsynced> g_unsynced;
std::vector<std::string> g_unsyncedEntries;  // files made whose folder is not synced since

void OnFolderEntry(bool synced, const std::string& path) {
  if (!g_lossArmed.load()) return;
  std::lock_guard<std::mutex> hold(g_unsyncedMutex);
  if (!synced) {
    g_unsyncedEntries.push_back(path);
  } else {
    std::erase_if(g_unsyncedEntries,
                  [&](const std::string& p) { return detail::DirectoryOf(p) == path; });
  }
}

void Forget(const char* path) {
  std::lock_guard<std::mutex> hold(g_unsyncedMutex);
  std::erase_if(g_unsynced, [&](const Unsynced& u) { return u.path == path; });
}

[[noreturn]] void LosePower() {
  std::lock_guard<std::mutex> hold(g_unsyncedMutex);
  for (auto u = g_unsynced.rbegin(); u != g_unsynced.rend(); ++u) {
    int fd = ::open(u->path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) continue;  // removed since: nothing of it is left to lose
    if (!u->replaced.empty()) {
      (void)!::pwrite(fd, u->replaced.data(), u->replaced.size(), u->offset);
    }
    (void)!::ftruncate(fd, u->lengthBefore);
    ::close(fd);
  }
  for (const std::string& path : g_unsyncedEntries) detail::RemoveFileAndCompanions(path);
  ::_exit(0);
}

// Counts an instant at which the power may go; it goes at the armed one.
void Instant() {
  if (g_lossArmed.load() && g_instantsBeforeLoss.fetch_sub(1) <= 0) LosePower();
}

// Keeps what [offset, offset + amount) of the file holds before it is written or cut.
void Keep(sqlite3_file* f, sqlite3_int64 offset, sqlite3_int64 amount) {
  if (!g_lossArmed.load() || PathOf(f)[0] == '\0') return;
  sqlite3_file* real = Real(f);
  Unsynced u;
  u.path = PathOf(f);
  u.offset = offset;
  if (real->pMethods->xFileSize(real, &u.lengthBefore) != SQLITE_OK) return;
  const sqlite3_int64 held =
      std::max<sqlite3_int64>(0, std::min<sqlite3_int64>(amount, u.lengthBefore - offset));
  u.replaced.resize(static_cast<std::size_t>(held));
  if (held > 0 &&
      real->pMethods->xRead(real, u.replaced.data(), static_cast<int>(held), offset) != SQLITE_OK) {
    return;
  }
  std::lock_guard<std::mutex> hold(g_unsyncedMutex);
  g_unsynced.push_back(std::move(u));
}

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
  Instant();
  Keep(f, offset, amount);
  return Real(f)->pMethods->xWrite(Real(f), buf, amount, offset);
}
int FaultTruncate(sqlite3_file* f, sqlite3_int64 size) {
  Instant();
  sqlite3_int64 length = 0;
  if (Real(f)->pMethods->xFileSize(Real(f), &length) == SQLITE_OK && length > size) {
    Keep(f, size, length - size);
  }
  return Real(f)->pMethods->xTruncate(Real(f), size);
}
std::atomic<long> g_syncs{0};

int FaultSync(sqlite3_file* f, int flags) {
  Instant();
  g_syncs.fetch_add(1);
  int rc = Real(f)->pMethods->xSync(Real(f), flags);
  if (rc == SQLITE_OK && PathOf(f)[0] != '\0') Forget(PathOf(f));
  return rc;
}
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
  // SQLite reads iVersion to learn which methods a file has: the shared-memory methods came with
  // version 2, fetch and unfetch with version 3. Claiming a higher version than the real file's
  // would forward a call to a method that is not there.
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
// Indexed by version minus one; the tables are static because open files keep pointing to them.
constexpr sqlite3_io_methods kFaultMethods[] = {MakeFaultMethods(1), MakeFaultMethods(2),
                                                MakeFaultMethods(3)};

// The wrapped VFS, stored in pAppData at registration. The forwarding methods hand it on as their
// first argument, since it expects its own structure and not ours.
sqlite3_vfs* SystemVfs(sqlite3_vfs* vfs) { return static_cast<sqlite3_vfs*>(vfs->pAppData); }

int FaultOpen(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
  auto* f = reinterpret_cast<FaultFile*>(file);
  f->base.pMethods = nullptr;
  f->real = reinterpret_cast<sqlite3_file*>(f + 1);
  f->real->pMethods = nullptr;
  f->path[0] = '\0';
  if (name && std::strlen(name) < kPathRoom) std::strcpy(f->path, name);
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
  Forget(name);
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

// Registers the VFS as the default one.
bool RegisterFaultVfs() {
  if (sqlite3_initialize() != SQLITE_OK) return false;
  sqlite3_vfs* system = sqlite3_vfs_find(nullptr);
  if (!system) return false;
  static sqlite3_vfs vfs{};
  vfs.iVersion = 2;
  vfs.szOsFile = static_cast<int>(sizeof(FaultFile)) + system->szOsFile;
  vfs.mxPathname = system->mxPathname;
  vfs.zName = "ringwald-faults";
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
  detail::ObserveFolderEntries(OnFolderEntry);
  return sqlite3_vfs_register(&vfs, 1) == SQLITE_OK;
}

// Initialized before main, which is what does the registering; the result is kept for
// SimulateWriteFault.
const bool g_registered = RegisterFaultVfs();

}  // namespace

void SimulateWriteFault(SimulatedFault fault, int writesBeforeFault) {
  if (!g_registered) std::abort();  // a fault that cannot happen would pass every test
  // The count is stored before the kind, so that a write which sees a newly set fault does not run
  // on a count left from before.
  g_writesBeforeFault = writesBeforeFault;
  g_faultKind = fault == SimulatedFault::DiskFull
                    ? SQLITE_FULL
                    : (fault == SimulatedFault::IoError ? SQLITE_IOERR_WRITE : 0);
}

long SyncsSoFar() { return g_syncs.load(); }

void SimulatePowerLoss(long instantsBefore) {
  if (!g_registered) std::abort();
  {
    std::lock_guard<std::mutex> hold(g_unsyncedMutex);
    g_unsynced.clear();
    g_unsyncedEntries.clear();
  }
  g_instantsBeforeLoss = instantsBefore;
  g_lossArmed = true;
}

}  // namespace ringwald::data
