// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/temporary_files.h"

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>

#include "data/file_system.h"

namespace ringwald::data {
namespace {

// The process id of a name made by detail::TemporaryPath (NAME.new-PID-N, or one of its
// companions NAME.new-PID-N-wal, -shm, -journal); 0 when the name is not one.
long TemporaryOwner(std::string_view name) {
  // The last mark counts, so a stem that contains the mark itself still parses; a mark at position
  // 0 leaves no stem and is refused.
  std::size_t mark = name.rfind(detail::kTemporaryMark);
  if (mark == std::string_view::npos || mark == 0) return 0;
  std::string_view rest = name.substr(mark + detail::kTemporaryMark.size());
  auto digits = [](std::string_view& text) {
    std::size_t n = 0;
    while (n < text.size() && text[n] >= '0' && text[n] <= '9') ++n;
    std::string_view taken = text.substr(0, n);
    text.remove_prefix(n);
    return taken;
  };
  std::string_view pid = digits(rest);
  // Nine digits at most keep the id below 1000000000, which fits a 32-bit pid_t.
  if (pid.empty() || pid.size() > 9 || rest.empty() || rest[0] != '-') return 0;
  rest.remove_prefix(1);
  if (digits(rest).empty()) return 0;
  if (!rest.empty() && rest != "-wal" && rest != "-shm" && rest != "-journal") return 0;
  return std::strtol(std::string(pid).c_str(), nullptr, 10);
}

bool ProcessIsGone(long pid) {
  // Signal 0 delivers nothing and only tests for existence. EPERM means the process runs under
  // another user, so ESRCH alone counts as gone.
  return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

int RemoveIn(const std::string& folder, bool intoDivisions) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return 0;
  int removed = 0;
  while (const dirent* entry = ::readdir(dir)) {
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    std::string path = folder + "/" + name;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode)) {
      if (intoDivisions && name[0] != '.') removed += RemoveIn(path, false);
      continue;
    }
    if (!S_ISREG(st.st_mode)) continue;
    long owner = TemporaryOwner(name);
    if (owner != 0 && ProcessIsGone(owner) && ::unlink(path.c_str()) == 0) ++removed;
  }
  ::closedir(dir);
  return removed;
}

}  // namespace

int RemoveStaleTemporaryFiles(const std::string& leagueFolder) {
  return RemoveIn(leagueFolder, true);
}

}  // namespace ringwald::data
