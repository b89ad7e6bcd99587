// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/ratings_file.h"

#include "data/data_file.h"
#include "data/data_path.h"
#include "data/league.h"

namespace ringwald::data {

bool IsRatingsSortKey(int sortKey) {
  return sortKey == 0 || sortKey == 1 || sortKey == 2 || sortKey == 4 || sortKey == 5 ||
         sortKey == 6;
}

Status ListRatings(const League& league, int division, int sortKey,
                   const std::function<bool(const RatingsRecord&)>& each, int* endStatus) {
  if (endStatus) *endStatus = kBtrOk;
  if (!IsRatingsSortKey(sortKey) || !IsDivision(division)) {
    return Status::Failed("the ratings of division " + std::to_string(division) +
                          " have no listing along key " + std::to_string(sortKey));
  }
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
