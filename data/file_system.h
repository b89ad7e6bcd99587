// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The POSIX side of the record manager's files: names beside a file, the directory lock that
// serialises creation, and the per-process change counter of an open file. Internal to the data
// library.

#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace ringwald::data::detail {

// The folder part of `path` ("." when it has none).
std::string DirectoryOf(const std::string& path);

// True when `path` does not exist or holds no bytes.
bool FileIsEmptyOrMissing(const std::string& path);

// Removes `path` and the journals beside it (-wal, -shm, -journal).
void RemoveFileAndCompanions(const std::string& path);

// A name beside `path` for building a file that then takes its place in one step:
// PATH.new-PID-N (RemoveStaleTemporaryFiles knows the pattern).
inline constexpr std::string_view kTemporaryMark = ".new-";
std::string TemporaryPath(const std::string& path);

// Serialises the creation of files in one directory across processes, so that two programs
// creating the same history file at once cannot undo each other's work. A directory descriptor
// is never one of SQLite's files, so closing it leaves SQLite's locks alone.
class DirectoryLock {
 public:
  explicit DirectoryLock(const std::string& directory);
  ~DirectoryLock();
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;

  // Makes a new directory entry durable.
  void sync() const;

 private:
  int m_fd;
};

// Files of this process that are open, by device and inode: a change counter per file, so that
// a listing through one position block notices a write through another and continues from its
// place in the current data rather than from an old snapshot.
using Generation = std::atomic<std::uint64_t>;
std::shared_ptr<Generation> GenerationOf(const std::string& path);

}  // namespace ringwald::data::detail
