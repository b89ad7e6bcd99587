// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/league_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "data/boxer_saving.h"
#include "data/btrieve.h"
#include "data/data_failure.h"
#include "data/data_path.h"
#include "data/local_date.h"
#include "data/posting.h"
#include "data/temporary_files.h"

namespace ringwald::data {
namespace fs = std::filesystem;
namespace {

constexpr const char* kRemedyFolder = "choose another league folder with --data or RINGWALD_DATA";
// Folders in the making are hidden and named ".LEAF.PURPOSE-PID-N": a seed beside the league
// folder (or ".seeding-PID-N" inside it when the folder exists with other files in it), a
// league built or restored beside the one it replaces.

std::string ExecutableFolder() {
  std::array<char, 4096> buffer{};
  ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (length <= 0) return ".";
  return fs::path(std::string(buffer.data(), static_cast<std::size_t>(length)))
      .parent_path()
      .string();
}

std::string WithoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir && *entry->pw_dir) {
    return entry->pw_dir;
  }
  return {};
}

bool IsFolder(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void SyncPath(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

std::string ErrnoText(int error) { return std::generic_category().message(error); }

// What went wrong making or writing a folder, with the remedy.
std::string FolderProblem(const std::string& path, const std::string& what, int error) {
  std::string text = path + ": " + what + ": " + ErrnoText(error);
  std::string remedy = LeagueRemedy(error);
  if (!remedy.empty()) text += "; " + remedy;
  return text;
}

// Copies the division files found under `shipped` into `target` (an empty folder): for every
// division whose boxer file is there, its folder with the boxer file, the ratings file and any
// write-ahead log of theirs. Every file is synced before the caller renames anything into place.
bool CopyShippedRoster(const std::string& shipped, const std::string& target, std::string& error) {
  for (int division = 0; division < kDivisionCount; ++division) {
    std::string stem(DivisionStem(division));
    fs::path from = fs::path(shipped) / stem;
    if (!fs::exists(from / (stem + ".DAT"))) continue;
    fs::path to = fs::path(target) / stem;
    if (::mkdir(to.c_str(), 0777) != 0) {
      error = FolderProblem(to.string(), "cannot be created", errno);
      return false;
    }
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(from, ec)) {
      std::string name = entry.path().filename().string();
      if (name.rfind(stem + ".", 0) != 0 || name.ends_with("-shm")) continue;
      if (!fs::copy_file(entry.path(), to / name, ec)) {
        error = FolderProblem((to / name).string(), "cannot be written", ec.value());
        return false;
      }
      SyncPath((to / name).string());
    }
    if (ec) {
      error = FolderProblem(from.string(), "cannot be read", ec.value());
      return false;
    }
    SyncPath(to.string());
  }
  // The fight histories, which only a league fought in has (never the shipped roster).
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(shipped, ec)) {
    std::string name = entry.path().filename().string();
    if (!entry.is_regular_file(ec) || !(name.ends_with(".REC") || name.ends_with(".REC-wal"))) {
      continue;
    }
    if (!fs::copy_file(entry.path(), fs::path(target) / name, ec)) {
      error = FolderProblem((fs::path(target) / name).string(), "cannot be written", ec.value());
      return false;
    }
    SyncPath((fs::path(target) / name).string());
  }
  SyncPath(target);
  return true;
}

std::string BackupName(const std::string& folder);

// The work folder of a whole league while it trades places with the one it replaces.
constexpr const char* kSwappingPurpose = "swapping";

// A folder of our pattern in the making (".LEAF.PURPOSE-PID-N", or ".PURPOSE-PID-N" inside a
// league) whose program is gone.
struct StaleWorkFolder {
  std::string leaf;     // LEAF; empty for a folder made inside the league
  std::string purpose;  // seeding, building, restoring or swapping
};

std::optional<StaleWorkFolder> StaleWorkFolderOf(const std::string& name) {
  if (name.size() < 2 || name[0] != '.') return std::nullopt;
  std::size_t dash = name.rfind('-');
  if (dash == std::string::npos || dash == 0) return std::nullopt;
  std::size_t pidDash = name.rfind('-', dash - 1);
  if (pidDash == std::string::npos) return std::nullopt;
  std::size_t dot = name.rfind('.', pidDash);
  if (dot == std::string::npos) return std::nullopt;
  StaleWorkFolder found{dot == 0 ? std::string() : name.substr(1, dot - 1),
                        name.substr(dot + 1, pidDash - dot - 1)};
  if (found.purpose != "seeding" && found.purpose != "building" && found.purpose != "restoring" &&
      found.purpose != kSwappingPurpose) {
    return std::nullopt;
  }
  const char* digits = name.c_str() + pidDash + 1;
  char* end = nullptr;
  long pid = std::strtol(digits, &end, 10);
  if (end == digits || *end != '-' || pid <= 0) return std::nullopt;
  if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) return std::nullopt;
  return found;
}

// Clears away the folders in `parent` that programs killed while making them left behind (only
// those beside the league `leaf` when it is given). A folder that was being swapped with a
// league holds a whole league (the new one or the replaced one) and is never removed: it takes
// the league's place when that is empty, else the league's dated backup name. The names of the
// leagues kept so are added to `kept`.
void ClearStaleWorkFolders(const std::string& parent, const std::string& leaf = {},
                           std::vector<std::string>* kept = nullptr) {
  std::error_code ec;
  std::vector<fs::path> found;
  for (const fs::directory_entry& entry : fs::directory_iterator(parent, ec)) {
    found.push_back(entry.path());
  }
  for (const fs::path& path : found) {
    std::optional<StaleWorkFolder> stale = StaleWorkFolderOf(path.filename().string());
    if (!stale || (!leaf.empty() && stale->leaf != leaf)) continue;
    if (fs::symlink_status(path, ec).type() != fs::file_type::directory) continue;
    if (stale->purpose != kSwappingPurpose) {
      fs::remove_all(path, ec);
      continue;
    }
    if (stale->leaf.empty()) continue;
    const std::string league = parent + "/" + stale->leaf;
    std::string place = league;
    if (::rename(path.c_str(), league.c_str()) != 0) {
      place = BackupName(league);
      if (::rename(path.c_str(), place.c_str()) != 0) place = path.string();
    }
    SyncPath(parent);
    if (kept) kept->push_back(place);
  }
}

std::string WorkFolderName(const std::string& prefix, std::string_view purpose) {
  static std::atomic<unsigned> counter{0};
  return prefix + "." + std::string(purpose) + "-" + std::to_string(::getpid()) + "-" +
         std::to_string(counter++);
}

std::string SeedFolderName(const std::string& prefix) { return WorkFolderName(prefix, "seeding"); }

// "FOLDER.backup-YYYYMMDD-HHMMSS" (local time), with "-2", "-3"... when that name is taken.
std::string BackupName(const std::string& folder) {
  std::string name = folder + ".backup-" + FileNameStamp(std::time(nullptr));
  std::string candidate = name;
  for (int n = 2; ::access(candidate.c_str(), F_OK) == 0; ++n) {
    candidate = name + "-" + std::to_string(n);
  }
  return candidate;
}

// The divisions of the seed folder `seed` moved into the existing folder `folder` one by one,
// for a league folder that exists with other files in it (or is a mount point). A division that
// another program put there first is kept.
bool MoveDivisionsInto(const std::string& seed, const std::string& folder, std::string& error) {
  for (int division = 0; division < kDivisionCount; ++division) {
    std::string stem(DivisionStem(division));
    fs::path from = fs::path(seed) / stem;
    if (!IsFolder(from.string())) continue;
    fs::path to = fs::path(folder) / stem;
    if (::rename(from.c_str(), to.c_str()) != 0 && errno != EEXIST && errno != ENOTEMPTY) {
      error = FolderProblem(to.string(), "cannot be written", errno);
      return false;
    }
  }
  SyncPath(folder);
  return true;
}

// The folder itself when its name is a symbolic link (a league kept on another disk): what is
// built beside it and swapped in must be on the same file system, and the link stays.
std::string RealFolder(const std::string& folder) {
  std::error_code ec;
  fs::path path = fs::absolute(WithoutTrailingSlashes(folder)).lexically_normal();
  fs::path real = fs::weakly_canonical(path, ec);
  return (ec ? path : real).string();
}

// The folder as the programs work in it: a name that leads through a symbolic link (a league
// kept on another disk) is resolved once, so that no league file is reached through a link,
// which the record manager refuses. A name without a link is kept as it was given.
std::string LinkFreeFolder(const std::string& folder) {
  std::error_code ec;
  const fs::path plain = fs::absolute(WithoutTrailingSlashes(folder), ec).lexically_normal();
  const fs::path real = fs::canonical(plain, ec);
  if (ec || real == plain) return folder;
  return real.string();
}

// What every opened league gets: leftovers of killed programs cleared away.
void RunOpenHousekeeping(const std::string& folder) {
  ClearStaleWorkFolders(folder);
  RemoveStaleTemporaryFiles(folder);
}

// Seeds the league folder `league`, which is there, from inside: the roster is made in a work
// folder within it and moved into place one division at a time.
bool SeedInside(const std::string& league, const std::string& shippedRoster, bool& seeded,
                std::string& error) {
  const std::string inner = league + "/" + SeedFolderName("");
  if (::mkdir(inner.c_str(), 0777) != 0) {
    error = FolderProblem(league, "cannot be written", errno);
    return false;
  }
  std::error_code ec;
  const bool moved =
      CopyShippedRoster(shippedRoster, inner, error) && MoveDivisionsInto(inner, league, error);
  fs::remove_all(inner, ec);
  seeded = moved;
  return moved;
}

}  // namespace

Result<std::string> ResolveLeagueFolder(const std::optional<std::string>& option) {
  if (option) {
    if (option->empty()) {
      return Status::Failed("--data: an empty name is not a folder; give the league folder's name");
    }
    return WithoutTrailingSlashes(*option);
  }
  if (const char* named = std::getenv(kLeagueEnvironment); named && *named) {
    return WithoutTrailingSlashes(named);
  }
  // Only an absolute XDG_DATA_HOME counts; a relative one is ignored as invalid.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
    return WithoutTrailingSlashes(xdg) + "/ringwald";
  }
  std::string home = HomeFolder();
  if (home.empty()) {
    return Status::Failed(
        "no home folder to keep the league in; choose a league folder with --data or " +
        std::string(kLeagueEnvironment));
  }
  return WithoutTrailingSlashes(home) + "/.local/share/ringwald";
}

std::string ShippedDataFolder() {
  return (fs::path(ExecutableFolder()) / ".." / "share" / "ringwald").lexically_normal().string();
}

std::string ShippedRosterFolder() { return ShippedDataFolder() + "/roster"; }

bool HoldsLeague(const std::string& folder) {
  for (int division = 0; division < kDivisionCount; ++division) {
    std::string stem(DivisionStem(division));
    std::string path = folder + "/" + stem + "/" + stem + ".DAT";
    if (::access(path.c_str(), F_OK) == 0) return true;
  }
  return false;
}

std::string LeagueRemedy(int errorNumber) {
  switch (errorNumber) {
    case EACCES:
    case EPERM:
      return std::string("the league folder cannot be written here: ") + kRemedyFolder;
    case EROFS:
      return std::string("the league folder is on a read-only disk: ") + kRemedyFolder;
    case ENOSPC:
    case EDQUOT:
      return "the disk is full: free some space, then try again";
    case ENOTDIR:
      return std::string("a file stands where a folder should be: ") + kRemedyFolder;
    default:
      return {};
  }
}

static bool SeedLeagueInto(const std::string& folder, const std::string& shippedRoster,
                           bool& seeded, std::string& error) {
  seeded = false;
  if (HoldsLeague(folder)) return true;
  if (!HoldsLeague(shippedRoster)) {
    error = shippedRoster + ": the shipped roster is missing, so no league can be made in " +
            folder + "; build or install the program whole";
    return false;
  }
  fs::path league = fs::absolute(folder).lexically_normal();
  if (league.has_filename() == false) league = league.parent_path();
  const std::string parent = league.parent_path().string();
  std::error_code ec;
  fs::create_directories(parent, ec);
  if (ec) {
    error = FolderProblem(parent, "cannot be created", ec.value());
    return false;
  }
  ClearStaleWorkFolders(parent, league.filename().string());

  // The whole league is made beside its place and renamed into it: a missing or empty folder
  // becomes a whole league in one step, and a second program seeding at once loses the rename.
  const std::string seed = parent + "/" + SeedFolderName("." + league.filename().string());
  if (::mkdir(seed.c_str(), 0777) != 0) {
    const int mkdirError = errno;
    // A league folder of its own in a place the user may not write (a folder made for him, given
    // with --data) is seeded inside.
    if (IsFolder(league.string())) return SeedInside(league.string(), shippedRoster, seeded, error);
    error = FolderProblem(parent, "cannot be written", mkdirError);
    return false;
  }
  if (!CopyShippedRoster(shippedRoster, seed, error)) {
    fs::remove_all(seed, ec);
    return false;
  }
  if (::rename(seed.c_str(), league.c_str()) == 0) {
    SyncPath(parent);
    seeded = true;
    return true;
  }
  int renameError = errno;
  fs::remove_all(seed, ec);
  if (HoldsLeague(folder)) return true;  // another program seeded it first
  if (renameError != ENOTEMPTY && renameError != EEXIST && renameError != EXDEV &&
      renameError != EBUSY) {
    error = FolderProblem(league.string(), "cannot be created", renameError);
    return false;
  }
  if (!IsFolder(league.string())) {
    error = league.string() + ": is not a folder; " + kRemedyFolder;
    return false;
  }
  // The folder is there with other files in it.
  return SeedInside(league.string(), shippedRoster, seeded, error);
}

LeagueOpening OpenLeague(const std::optional<std::string>& option, bool forWriting) {
  LeagueOpening result;
  std::string error;
  const Result<std::string> resolved = ResolveLeagueFolder(option);
  if (!resolved) {
    result.problem = option ? LeagueProblem::EmptyOption : LeagueProblem::CannotCreate;
    result.message = resolved.status().message();
    return result;
  }
  result.folder = *resolved;
  struct stat st {};
  if (::stat(result.folder.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) {
    result.problem = LeagueProblem::NotAFolder;
    result.message = result.folder + ": is a file, not a folder; " + kRemedyFolder;
    return result;
  }
  {
    // A restore or a reset killed while the league traded places, or while it was built.
    const fs::path league = fs::absolute(result.folder).lexically_normal();
    if (league.has_filename()) {
      ClearStaleWorkFolders(league.parent_path().string(), league.filename().string(),
                            &result.kept);
    }
  }
  if (!HoldsLeague(result.folder)) {
    const std::string shipped = ShippedRosterFolder();
    if (!HoldsLeague(shipped) && !HoldsLeague(ExecutableFolder())) {
      result.problem = LeagueProblem::NoShippedRoster;
      result.message = result.folder + ": holds no league, and the shipped roster (" + shipped +
                       ") to make one from is missing; build or install the program whole, or " +
                       kRemedyFolder;
      return result;
    }
    // A league kept beside the program by an earlier version is carried over, careers and
    // histories with it, into the league folder it would have been found in: the user's own.
    std::string from = shipped;
    const char* named = std::getenv(kLeagueEnvironment);
    if (!option && !(named && *named) && HoldsLeague(ExecutableFolder())) {
      from = ExecutableFolder();
      result.seededFrom = from;
    }
    if (!SeedLeagueInto(result.folder, from, result.seeded, error)) {
      result.problem =
          IsFolder(result.folder) ? LeagueProblem::SeedFailed : LeagueProblem::CannotCreate;
      result.message = error;
      return result;
    }
  }
  RunOpenHousekeeping(result.folder);
  League& league = result.league.emplace(LinkFreeFolder(result.folder));
  const Status recovered = RecoverPendingBouts(league);
  result.setAside = league.takeSetAsideNotes();
  if (!recovered) {
    // The log cannot be read, or a bout cut short cannot be finished yet (the disk is full, a
    // file cannot be written): the file, what is wrong with it and what to do.
    result.problem = LeagueProblem::UnfinishedBout;
    result.message = recovered.messageWithProblem();
    return result;
  }
  // A boxer's save killed between his boxer file and his ratings file is completed here, as the
  // save would have completed it (a failure has been reported; the league still reads).
  (void)MatchLeagueCareerLines(league);
  if (forWriting) {
    std::string unwritable;
    if (::access(result.folder.c_str(), W_OK | X_OK) != 0) unwritable = result.folder;
    for (int division = 0; unwritable.empty() && division < kDivisionCount; ++division) {
      std::string sub = result.folder + "/" + std::string(DivisionStem(division));
      if (IsFolder(sub) && ::access(sub.c_str(), W_OK | X_OK) != 0) unwritable = sub;
    }
    if (!unwritable.empty()) {
      result.problem = LeagueProblem::NotWritable;
      result.message =
          unwritable + ": the folder is read-only, so no bout can be posted; " + kRemedyFolder;
    }
  }
  return result;
}

Result<std::string> MakeFolderBeside(const std::string& folder, const std::string& purpose,
                                     std::vector<std::string>* kept) {
  fs::path target = RealFolder(folder);
  const std::string parent = target.parent_path().string();
  std::error_code ec;
  fs::create_directories(parent, ec);
  if (ec) return Status::Failed(FolderProblem(parent, "cannot be created", ec.value()));
  ClearStaleWorkFolders(parent, target.filename().string(), kept);
  std::string made = parent + "/" + WorkFolderName("." + target.filename().string(), purpose);
  if (::mkdir(made.c_str(), 0777) != 0) {
    return Status::Failed(FolderProblem(parent, "cannot be written", errno));
  }
  return made;
}

Result<std::string> SwapInFolder(const std::string& built, const std::string& folder) {
  const std::string target = RealFolder(folder);
  const fs::path targetPath(target);
  const std::string parent = targetPath.parent_path().string();
  struct stat st {};
  if (::lstat(target.c_str(), &st) != 0) {
    if (::rename(built.c_str(), target.c_str()) != 0) {
      return Status::Failed(FolderProblem(target, "cannot be written", errno));
    }
    SyncPath(parent);
    return std::string();
  }
  if (!S_ISDIR(st.st_mode)) {
    return Status::Failed(target + ": is a file, not a folder; " + kRemedyFolder);
  }
  if (::rename(built.c_str(), target.c_str()) == 0) {  // an empty folder is simply replaced
    SyncPath(parent);
    return std::string();
  }
  // From here until the end the work folder holds a whole league, first the new one, then the
  // replaced one: under this name no program removes it, and one that finds it left by a
  // killed program gives it the league's place or its dated backup name (ClearStaleWorkFolders).
  const std::string swapping =
      parent + "/" + WorkFolderName("." + targetPath.filename().string(), kSwappingPurpose);
  if (::rename(built.c_str(), swapping.c_str()) != 0) {
    return Status::Failed(FolderProblem(swapping, "cannot be written", errno));
  }
  SyncPath(parent);
  // The two folders trade places in one step, then the old one takes its dated name.
  std::string dated = BackupName(target);
  if (::renameat2(AT_FDCWD, swapping.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
    SyncPath(parent);
    if (::rename(swapping.c_str(), dated.c_str()) != 0) dated = swapping;  // kept all the same
  } else if (errno == EINVAL || errno == ENOSYS) {
    // A file system without the exchange: the old league takes its dated name first, then the
    // new one its place; a kill in between leaves the new one where the next program finds it.
    if (::rename(target.c_str(), dated.c_str()) != 0) {
      const int renameError = errno;
      ::rename(swapping.c_str(), built.c_str());
      return Status::Failed(FolderProblem(target, "cannot be replaced", renameError));
    }
    SyncPath(parent);
    if (::rename(swapping.c_str(), target.c_str()) != 0) {
      return Status::Failed(FolderProblem(target, "cannot be written", errno) +
                            "; the league is kept in " + dated + " and the new one in " + swapping);
    }
  } else {
    const int renameError = errno;
    ::rename(swapping.c_str(), built.c_str());
    return Status::Failed(FolderProblem(target, "cannot be replaced", renameError));
  }
  SyncPath(parent);
  return dated;
}

Result<bool> SeedLeague(const std::string& folder, const std::string& shippedRoster) {
  bool seeded = false;
  std::string error;
  if (!SeedLeagueInto(folder, shippedRoster, seeded, error)) return Status::Failed(error);
  return seeded;
}

}  // namespace ringwald::data
