// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/ratings_file.h"

#include <cstring>
#include <utility>

#include "data/data_file.h"
#include "data/data_path.h"
#include "data/league.h"

namespace ringwald::data {

bool IsRatingsSortKey(int sortKey) {
  // Key 3, the draws, exists in the file but is refused here.
  return sortKey == 0 || sortKey == 1 || sortKey == 2 || sortKey == 4 || sortKey == 5 ||
         sortKey == 6;
}

namespace {

// Where the value of each key lies in the record (key 3, the draws, is never listed): the
// boxer's key, then the figures of the career line.
std::pair<std::size_t, std::size_t> KeyField(int sortKey) {
  switch (sortKey) {
    case 1:
      return {43, 10};
    case 2:
      return {54, 10};
    case 4:
      return {71, 10};
    case 5:
      return {82, 5};
    case 6:
      return {88, 5};
    default:
      return {0, records::kBoxerKeyLength};
  }
}

Status NoListing(int division, int sortKey) {
  return Status::Failed("the ratings of division " + std::to_string(division) +
                        " have no listing along key " + std::to_string(sortKey));
}

}  // namespace

int CompareAlongRatingsKey(int sortKey, const RatingsRecord& a, const RatingsRecord& b) {
  const auto [offset, length] = KeyField(sortKey);
  const int order = std::memcmp(a.bytes.data() + offset, b.bytes.data() + offset, length);
  // The figures' keys descend.
  return sortKey == 0 ? order : -order;
}

Status ListRatingsEqual(const League& league, int division, int sortKey, const RatingsRecord& like,
                        const std::function<bool(const RatingsRecord&)>& each) {
  if (!IsRatingsSortKey(sortKey) || !IsDivision(division)) return NoListing(division, sortKey);
  DataFile file(league.divisionFilePath(division, DataFileKind::RatingsFile), kRatingsRecordLength,
                DivisionFileIdentity(FileKind::Ratings, division), kOpenReadOnly);
  if (file.open() != kBtrOk) return file.failure();
  const auto [offset, length] = KeyField(sortKey);
  RecordKey key = RecordKey::Bytes(like.bytes.data() + offset, length);
  RatingsRecord record;
  int status = file.getQuiet(kBtrGetEqual, record.bytes.data(), key.data(), sortKey);
  if (status == kBtrKeyNotFound) return {};
  if (status != kBtrOk) status = file.get(kBtrGetEqual, record.bytes.data(), key.data(), sortKey);
  while (status == kBtrOk && CompareAlongRatingsKey(sortKey, record, like) == 0) {
    if (!each(record)) return Status::Stopped();
    status = file.get(kBtrGetNext, record.bytes.data(), key.data(), sortKey);
  }
  const Status cut = status == kBtrOk || status == kBtrEndOfFile ? Status() : file.failure();
  file.close();
  return cut;
}

Status ListRatings(const League& league, int division, int sortKey,
                   const std::function<bool(const RatingsRecord&)>& each, int* endStatus) {
  if (endStatus) *endStatus = kBtrOk;
  if (!IsRatingsSortKey(sortKey) || !IsDivision(division)) return NoListing(division, sortKey);
  DataFile file(league.divisionFilePath(division, DataFileKind::RatingsFile), kRatingsRecordLength,
                DivisionFileIdentity(FileKind::Ratings, division), kOpenReadOnly);
  if (file.open() != kBtrOk) return file.failure();
  RatingsRecord record;
  RecordKey key;
  int status = file.get(kBtrGetFirst, record.bytes.data(), key.data(), sortKey);
  while (status == kBtrOk) {
    if (!each(record)) {
      if (endStatus) *endStatus = status;
      return Status::Stopped();
    }
    status = file.get(kBtrGetNext, record.bytes.data(), key.data(), sortKey);
  }
  if (endStatus) *endStatus = status;
  const Status cut = status == kBtrEndOfFile ? Status() : file.failure();
  file.close();
  return cut;
}

}  // namespace ringwald::data
