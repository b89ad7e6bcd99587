// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/file_system.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>
#include <utility>

namespace ringwald::data::detail {

std::string DirectoryOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool FileIsEmptyOrMissing(const std::string& path) {
  struct stat st {};
  // Only ENOENT counts as missing. After another error, such as a denied permission, the answer is
  // false, so the file is not taken for absent.
  if (stat(path.c_str(), &st) != 0) return errno == ENOENT;
  return st.st_size == 0;
}

void RemoveFileAndCompanions(const std::string& path) {
  unlink(path.c_str());
  unlink((path + "-wal").c_str());
  unlink((path + "-shm").c_str());
  unlink((path + "-journal").c_str());
}

std::string TemporaryPath(const std::string& path) {
  // The process id separates programs and the counter separates calls within one, giving names
  // such as FLY.DAT.new-4321-0 and then FLY.DAT.new-4321-1.
  static std::atomic<unsigned> counter{0};
  return path + std::string(kTemporaryMark) + std::to_string(getpid()) + "-" +
         std::to_string(counter++);
}

DirectoryLock::DirectoryLock(const std::string& directory)
    : m_fd(open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
  if (m_fd >= 0) {
    // flock waits for the current holder; a signal can interrupt that wait, so EINTR means trying
    // again.
    while (flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
    }
  }
}

DirectoryLock::~DirectoryLock() {
  if (m_fd >= 0) close(m_fd);
}

void DirectoryLock::sync() const {
  if (m_fd >= 0) fsync(m_fd);
}

std::shared_ptr<Generation> GenerationOf(const std::string& path) {
  static std::mutex mutex;
  static std::map<std::pair<dev_t, ino_t>, std::weak_ptr<Generation>> files;
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return std::make_shared<Generation>(0);
  std::lock_guard lock(mutex);
  for (auto it = files.begin(); it != files.end();) {
    it = it->second.expired() ? files.erase(it) : std::next(it);
  }
  // Keyed by device and inode, so different paths to one file share a counter. A new slot and an
  // expired one both lock to null and get a fresh counter.
  auto& slot = files[{st.st_dev, st.st_ino}];
  auto generation = slot.lock();
  if (!generation) {
    generation = std::make_shared<Generation>(0);
    slot = generation;
  }
  return generation;
}

}  // namespace ringwald::data::detail
