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

Status ListHistory(const League& league, std::string_view historyStem,
                   const std::function<bool(const HistoryRecord&)>& each, int* endStatus) {
  if (endStatus) *endStatus = kBtrOk;
  std::optional<std::string> path = league.historyFilePath(historyStem);
  if (!path) {
    if (endStatus) *endStatus = kBtrInvalidFileName;
    return ReportDataFailure(UnsafeHistoryPath(league, historyStem), kBtrOpen, kBtrInvalidFileName);
  }
  if (!FileExists(*path)) {
    if (endStatus) *endStatus = kBtrEndOfFile;
    return {};  // a boxer who has never fought
  }
  DataFile file(*path, kHistoryRecordLength, HistoryIdentity(historyStem), kOpenReadOnly);
  int status = file.open();
  if (status != kBtrOk) {
    if (endStatus) *endStatus = status;
    return file.failure();
  }
  HistoryRecord record;
  RecordKey key;
  status = file.get(kBtrGetFirst, record.bytes.data(), key.data(), 0);
  while (status == kBtrOk) {
    if (!each(record)) {
      if (endStatus) *endStatus = status;
      return Status::Stopped();
    }
    status = file.get(kBtrGetNext, record.bytes.data(), key.data(), 0);
  }
  if (endStatus) *endStatus = status;
  const Status cut = status == kBtrEndOfFile ? Status() : file.failure();
  file.close();
  return cut;
}

Status LatestHistoryDate(const League& league, std::string_view historyStem,
                         std::optional<std::uint32_t>& latest) {
  latest.reset();
  std::optional<std::string> path = league.historyFilePath(historyStem);
  if (!path) {
    return ReportDataFailure(UnsafeHistoryPath(league, historyStem), kBtrOpen, kBtrInvalidFileName);
  }
  if (!FileExists(*path)) return {};
  DataFile file(*path, kHistoryRecordLength, HistoryIdentity(historyStem), kOpenReadOnly);
  if (file.open() != kBtrOk) return file.failure();
  return LatestHistoryDateIn(file, latest);
}

Status LatestHistoryDateIn(DataFile& history, std::optional<std::uint32_t>& latest) {
  latest.reset();
  HistoryRecord record;
  RecordKey key;
  const int status = history.getQuiet(kBtrGetLast, record.bytes.data(), key.data(), 0);
  if (status == kBtrEndOfFile) return {};
  if (status != kBtrOk) return ReportDataFailure(history.path(), kBtrGetLast, status);
  const std::int64_t date = ParseHistoryRecord(record).date;
  latest = static_cast<std::uint32_t>(std::clamp<std::int64_t>(date, 0, UINT32_MAX));
  return {};
}

Result<HistoryTail> ListHistoryAfter(const League& league, std::string_view historyStem,
                                     std::uint32_t date,
                                     const std::function<bool(const HistoryRecord&)>& each) {
  std::optional<std::string> path = league.historyFilePath(historyStem);
  if (!path) {
    return ReportDataFailure(UnsafeHistoryPath(league, historyStem), kBtrOpen, kBtrInvalidFileName);
  }
  if (!FileExists(*path)) return HistoryTail::DateMissing;
  DataFile file(*path, kHistoryRecordLength, HistoryIdentity(historyStem), kOpenReadOnly);
  if (file.open() != kBtrOk) return file.failure();
  HistoryRecord record;
  const auto dateKey = HistoryDateKey(date);
  RecordKey key = RecordKey::Bytes(dateKey.data(), dateKey.size());
  int status = file.getQuiet(kBtrGetEqual, record.bytes.data(), key.data(), 0);
  if (status == kBtrKeyNotFound) return HistoryTail::DateMissing;
  if (status != kBtrOk) return ReportDataFailure(*path, kBtrGetEqual, status);
  status = file.get(kBtrGetNext, record.bytes.data(), key.data(), 0);
  while (status == kBtrOk) {
    if (!each(record)) return Status::Stopped();
    status = file.get(kBtrGetNext, record.bytes.data(), key.data(), 0);
  }
  const Status cut = status == kBtrEndOfFile ? Status() : file.failure();
  file.close();
  if (!cut) return cut;
  return HistoryTail::Listed;
}

}  // namespace ringwald::data
