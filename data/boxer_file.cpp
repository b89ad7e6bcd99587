#include "data/boxer_file.h"

#include <sys/stat.h>

#include <algorithm>

#include "data/data_file.h"
#include "data/data_path.h"
#include "resources/string_table.h"

namespace ringwald::data {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool FileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

// Only the thirteen divisions have files. Any other number would build a path beside the
// program directory (its own name with ".DAT"), so it is refused before anything is opened.
bool IsDivision(int division) { return division >= 0 && division < kDivisionCount; }

std::string UnsafeHistoryPath(std::string_view historyStem) {
  return DataFilePath(0, DataFileKind::DirectoryOnly) + '/' + std::string(historyStem) + ".REC";
}

}  // namespace

bool ListBoxerKeys(int division, std::vector<records::BoxerKey>& keys, int* endStatus) {
  if (endStatus) *endStatus = kBtrOk;
  if (!IsDivision(division)) return false;
  DataFile file(DataFilePath(division, DataFileKind::BoxerFile), kBoxerRecordLength,
                DivisionFileIdentity(FileKind::Boxers, division), kOpenReadOnly);
  if (file.open() != kBtrOk) return false;
  BoxerRecord record;
  char key[kKeyBufferLength] = {};
  int status = file.get(kBtrGetFirst, record.bytes.data(), key, 0);
  while (status == kBtrOk) {
    records::BoxerKey boxer;
    std::copy_n(record.bytes.begin(), boxer.size(), boxer.begin());
    keys.push_back(boxer);
    status = file.get(kBtrGetNext, record.bytes.data(), key, 0);
  }
  if (endStatus) *endStatus = status;
  file.close();
  return true;
}

bool ReadBoxer(int division, const records::BoxerKey& key, BoxerRecord& record) {
  if (!IsDivision(division)) return false;
  DataFile file(DataFilePath(division, DataFileKind::BoxerFile), kBoxerRecordLength,
                DivisionFileIdentity(FileKind::Boxers, division), kOpenReadOnly);
  if (file.open() != kBtrOk) return false;
  char keyBuffer[kKeyBufferLength] = {};
  std::copy(key.begin(), key.end(), keyBuffer);
  BoxerRecord read;
  if (file.get(kBtrGetEqual, read.bytes.data(), keyBuffer, 0) != kBtrOk) return false;
  file.close();
  record = read;
  return true;
}

std::string HistoryStemOf(const BoxerRecord& record) {
  std::string_view profile(record.bytes.data() + records::kProfileOffset,
                           record.bytes.size() - records::kProfileOffset);
  profile = profile.substr(0, profile.find('\0'));
  std::size_t begin = 0;
  while (begin < profile.size() && IsBlank(profile[begin])) ++begin;
  std::size_t end = begin;
  while (end < profile.size() && !IsBlank(profile[end])) ++end;
  return std::string(profile.substr(begin, std::min(end - begin, kHistoryStemMax)));
}

bool IsRatingsSortKey(int sortKey) {
  return sortKey == 0 || sortKey == 1 || sortKey == 2 || sortKey == 4 || sortKey == 5 ||
         sortKey == 6;
}

bool ListRatings(int division, int sortKey, const std::function<bool(const RatingsRecord&)>& each,
                 int* endStatus) {
  if (endStatus) *endStatus = kBtrOk;
  if (!IsRatingsSortKey(sortKey) || !IsDivision(division)) return false;
  DataFile file(DataFilePath(division, DataFileKind::RatingsFile), kRatingsRecordLength,
                DivisionFileIdentity(FileKind::Ratings, division), kOpenReadOnly);
  if (file.open() != kBtrOk) return false;
  RatingsRecord record;
  char key[kKeyBufferLength] = {};
  int status = file.get(kBtrGetFirst, record.bytes.data(), key, sortKey);
  while (status == kBtrOk) {
    if (!each(record)) {
      if (endStatus) *endStatus = status;
      return false;
    }
    status = file.get(kBtrGetNext, record.bytes.data(), key, sortKey);
  }
  if (endStatus) *endStatus = status;
  file.close();
  return true;
}

bool ListHistory(std::string_view historyStem,
                 const std::function<bool(const HistoryRecord&)>& each, int* endStatus) {
  if (endStatus) *endStatus = kBtrOk;
  std::optional<std::string> path = HistoryFilePath(historyStem);
  if (!path) {
    ReportDataFailure(UnsafeHistoryPath(historyStem), kBtrOpen, kBtrInvalidFileName);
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
