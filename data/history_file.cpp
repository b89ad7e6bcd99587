// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/history_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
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

bool LatestHistoryDate(const League& league, std::string_view historyStem,
                       std::optional<std::uint32_t>& latest) {
  latest.reset();
  std::optional<std::string> path = league.historyFilePath(historyStem);
  if (!path) {
    ReportDataFailure(UnsafeHistoryPath(league, historyStem), kBtrOpen, kBtrInvalidFileName);
    return false;
  }
  if (!FileExists(*path)) return true;
  DataFile file(*path, kHistoryRecordLength, HistoryIdentity(historyStem), kOpenReadOnly);
  if (file.open() != kBtrOk) return false;
  HistoryRecord record;
  char key[kKeyBufferLength] = {};
  const int status = file.getQuiet(kBtrGetLast, record.bytes.data(), key, 0);
  if (status == kBtrEndOfFile) return true;
  if (status != kBtrOk) {
    ReportDataFailure(*path, kBtrGetLast, status);
    return false;
  }
  const std::int64_t date = ParseHistoryRecord(record).date;
  latest = static_cast<std::uint32_t>(std::clamp<std::int64_t>(date, 0, UINT32_MAX));
  return true;
}

HistoryTail ListHistoryAfter(const League& league, std::string_view historyStem, std::uint32_t date,
                             const std::function<bool(const HistoryRecord&)>& each) {
  std::optional<std::string> path = league.historyFilePath(historyStem);
  if (!path) {
    ReportDataFailure(UnsafeHistoryPath(league, historyStem), kBtrOpen, kBtrInvalidFileName);
    return HistoryTail::Failed;
  }
  if (!FileExists(*path)) return HistoryTail::DateMissing;
  DataFile file(*path, kHistoryRecordLength, HistoryIdentity(historyStem), kOpenReadOnly);
  if (file.open() != kBtrOk) return HistoryTail::Failed;
  HistoryRecord record;
  char key[kKeyBufferLength] = {};
  const auto dateKey = HistoryDateKey(date);
  std::copy(dateKey.begin(), dateKey.end(), key);
  int status = file.getQuiet(kBtrGetEqual, record.bytes.data(), key, 0);
  if (status == kBtrKeyNotFound) return HistoryTail::DateMissing;
  if (status != kBtrOk) {
    ReportDataFailure(*path, kBtrGetEqual, status);
    return HistoryTail::Failed;
  }
  status = file.get(kBtrGetNext, record.bytes.data(), key, 0);
  while (status == kBtrOk) {
    if (!each(record)) return HistoryTail::Failed;
    status = file.get(kBtrGetNext, record.bytes.data(), key, 0);
  }
  file.close();
  return status == kBtrEndOfFile ? HistoryTail::Listed : HistoryTail::Failed;
}

}  // namespace ringwald::data
