// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shared by the fuzz targets: a scratch directory for the run, and the statuses the record
// manager may return at all (anything else is a fault).

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "data/btrieve.h"
#include "tests/support/scratch_dir.h"

namespace ringwald::fuzz {

// A folder made once per fuzzing process and removed when it ends.
inline const std::string& ScratchDirectory() {
  static const ::ringwald::testing::ScratchDir dir("rm-fuzz");
  if (dir.path().empty()) std::abort();
  return dir.path();
}

inline bool IsKnownStatus(int status) {
  using namespace ringwald::data;
  static constexpr int kKnown[] = {kBtrOk,
                                   kBtrInvalidOperation,
                                   kBtrIoError,
                                   kBtrFileNotOpen,
                                   kBtrKeyNotFound,
                                   kBtrDuplicateKey,
                                   kBtrInvalidKeyNumber,
                                   kBtrDifferentKeyNumber,
                                   kBtrInvalidPositioning,
                                   kBtrEndOfFile,
                                   kBtrKeyNotModifiable,
                                   kBtrInvalidFileName,
                                   kBtrFileNotFound,
                                   kBtrDiskFull,
                                   kBtrKeyBufferLength,
                                   kBtrDataBufferLength,
                                   kBtrPageSize,
                                   kBtrCreateError,
                                   kBtrNumberOfKeys,
                                   kBtrKeyPosition,
                                   kBtrRecordLength,
                                   kBtrKeyLength,
                                   kBtrNotOurFile,
                                   kBtrTransactionActive,
                                   kBtrNoTransaction,
                                   kBtrAccessDenied,
                                   kBtrFileExists,
                                   kBtrRecordLocked,
                                   kBtrFileLocked};
  for (int known : kKnown) {
    if (status == known) return true;
  }
  return false;
}

// Stops the run with a message when `status` is not one the record manager documents.
inline int Checked(int status, const char* what) {
  if (!IsKnownStatus(status)) {
    std::fprintf(stderr, "%s returned the undocumented status %d\n", what, status);
    std::abort();
  }
  return status;
}

}  // namespace ringwald::fuzz
