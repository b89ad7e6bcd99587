// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/history_file.h"

#include <sys/stat.h>

#include <optional>
#include <string>

#include "data/data_file.h"
#include "data/data_path.h"
#include "data/league.h"

namespace ringwald::data {
namespace {

bool FileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

// The path an unsafe stem would have named, so that the report says what was refused.
std::string UnsafeHistoryPath(const League& league, std::string_view historyStem) {
  return league.folder() + '/' + std::string(historyStem) + ".REC";
}

}  // namespace

bool ListHistory(const League& league, std::string_view historyStem,
                 const std::function<bool(const HistoryRecord&)>& each, int* endStatus) {
  if (endStatus) *endStatus = kBtrOk;
  std::optional<std::string> path = league.historyFilePath(historyStem);
  if (!path) {
    ReportDataFailure(UnsafeHistoryPath(league, historyStem), kBtrOpen, kBtrInvalidFileName);
    if (endStatus) *endStatus = kBtrInvalidFileName;
    return false;
  }
  if (!FileExists(*path)) {
    if (endStatus) *endStatus = kBtrEndOfFile;
    return true;  // a boxer who has never fought
  }
  DataFile file(*path, kHistoryRecordLength, HistoryIdentity(historyStem), kOpenReadOnly);
  int status = file.open();
  if (status != kBtrOk) {
    if (endStatus) *endStatus = status;
    return false;
  }
  HistoryRecord record;
  char key[kKeyBufferLength] = {};
  status = file.get(kBtrGetFirst, record.bytes.data(), key, 0);
  while (status == kBtrOk) {
    if (!each(record)) {
      if (endStatus) *endStatus = status;
      return false;
    }
    status = file.get(kBtrGetNext, record.bytes.data(), key, 0);
  }
  if (endStatus) *endStatus = status;
  file.close();
  return status == kBtrEndOfFile;
}

}  // namespace ringwald::data
