// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/boxer_file.h"

#include <algorithm>

#include "data/data_file.h"
#include "data/data_path.h"
#include "data/league.h"

namespace ringwald::data {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

Status NoSuchDivision(int division) {
  return Status::Failed("division " + std::to_string(division) + " names no file");
}

}  // namespace

Status ListBoxerKeys(const League& league, int division, std::vector<records::BoxerKey>& keys,
                     int* endStatus) {
  if (endStatus) *endStatus = kBtrOk;
  if (!IsDivision(division)) return NoSuchDivision(division);
  DataFile file(league.divisionFilePath(division, DataFileKind::BoxerFile), kBoxerRecordLength,
                DivisionFileIdentity(FileKind::Boxers, division), kOpenReadOnly);
  if (file.open() != kBtrOk) return file.failure();
  BoxerRecord record;
  RecordKey key;
  int status = file.get(kBtrGetFirst, record.bytes.data(), key.data(), 0);
  while (status == kBtrOk) {
    keys.push_back(records::KeyOf(record));
    status = file.get(kBtrGetNext, record.bytes.data(), key.data(), 0);
  }
  if (endStatus) *endStatus = status;
  const Status cut = status == kBtrEndOfFile ? Status() : file.failure();
  file.close();
  return cut;
}

Status ListBoxers(const League& league, int division, std::vector<BoxerRecord>& boxers) {
  if (!IsDivision(division)) return NoSuchDivision(division);
  DataFile file(league.divisionFilePath(division, DataFileKind::BoxerFile), kBoxerRecordLength,
                DivisionFileIdentity(FileKind::Boxers, division), kOpenReadOnly);
  if (file.open() != kBtrOk) return file.failure();
  BoxerRecord record;
  RecordKey key;
  int status = file.get(kBtrGetFirst, record.bytes.data(), key.data(), 0);
  while (status == kBtrOk) {
    boxers.push_back(record);
    status = file.get(kBtrGetNext, record.bytes.data(), key.data(), 0);
  }
  const Status cut = status == kBtrEndOfFile ? Status() : file.failure();
  file.close();
  return cut;
}

Status ReadBoxer(const League& league, int division, const records::BoxerKey& key,
                 BoxerRecord& record) {
  if (!IsDivision(division)) return NoSuchDivision(division);
  DataFile file(league.divisionFilePath(division, DataFileKind::BoxerFile), kBoxerRecordLength,
                DivisionFileIdentity(FileKind::Boxers, division), kOpenReadOnly);
  if (file.open() != kBtrOk) return file.failure();
  RecordKey keyBuffer = RecordKey::Of(key);
  BoxerRecord read;
  if (file.get(kBtrGetEqual, read.bytes.data(), keyBuffer.data(), 0) != kBtrOk) {
    return file.failure();
  }
  file.close();
  record = read;
  return {};
}

std::string HistoryStemOf(const BoxerRecord& record) {
  std::string_view profile(record.bytes.data() + records::kProfileOffset,
                           record.bytes.size() - records::kProfileOffset);
  // Without a null byte, find gives npos and the whole field is kept.
  profile = profile.substr(0, profile.find('\0'));
  std::size_t begin = 0;
  while (begin < profile.size() && IsBlank(profile[begin])) ++begin;
  std::size_t end = begin;
  while (end < profile.size() && !IsBlank(profile[end])) ++end;
  // A blank profile gives an empty stem. With the limit of 8, "  SMITHJOHN X" gives "SMITHJOH".
  return std::string(profile.substr(begin, std::min(end - begin, kHistoryStemMax)));
}

}  // namespace ringwald::data
