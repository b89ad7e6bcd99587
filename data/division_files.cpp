// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/division_files.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <vector>

#include "data/boxer_name.h"
#include "data/data_file.h"
#include "data/data_path.h"
#include "data/file_definition.h"
#include "data/history_record.h"

namespace ringwald::data {
namespace {

constexpr std::uint16_t kPageSize = 1024;

constexpr std::uint16_t kFigureKey = kKeyDuplicates | kKeyModifiable | kKeyDescending;

int Create(const std::string& path, const std::vector<std::uint8_t>& definition, int mode,
           bool quiet = false) {
  std::vector<std::uint8_t> data = definition;
  std::vector<char> name(path.begin(), path.end());
  name.push_back('\0');
  auto length = static_cast<std::uint16_t>(data.size());
  PositionBlock position;
  int status = BtrvCallQuiet(kBtrCreate, position, data.data(), length, name.data(), mode);
  if (!quiet && status != kBtrOk) ReportDataFailure(path, kBtrCreate, status);
  return status;
}

std::vector<std::uint8_t> DefinitionOf(std::uint16_t recordLength,
                                       std::vector<SegmentDefinition> keys) {
  return MakeFileDefinition(recordLength, kPageSize, keys);
}

SegmentDefinition Key(std::uint16_t position, std::size_t length, std::uint16_t flags) {
  SegmentDefinition key;
  key.position = position;
  key.length = static_cast<std::uint16_t>(length);
  key.flags = flags;
  return key;
}

std::vector<std::uint8_t> HistoryDefinition() {
  return DefinitionOf(kHistoryRecordLength, {Key(1, kHistoryDateLength, 0)});
}

bool MakeDirectory(const std::string& path) {
  if (::mkdir(path.c_str(), 0777) == 0 || errno == EEXIST) return true;
  ReportDataFailure(path, kBtrCreate, kBtrCreateError);
  return false;
}

// Inserts the records inside one transaction: a file is written whole or, after a failure, left
// as Create made it.
bool InsertAll(const std::string& path, std::uint16_t recordLength, const FileIdentity& identity,
               const std::vector<std::vector<char>>& records) {
  DataFile file(path, recordLength, identity);
  if (file.open() != kBtrOk) return false;
  if (file.beginTransaction() != kBtrOk) return false;
  for (const auto& record : records) {
    char key[kKeyBufferLength] = {};
    if (file.insert(record.data(), key) != kBtrOk) {
      file.abortTransaction();
      return false;
    }
  }
  if (file.endTransaction() != kBtrOk) return false;
  return file.close() == kBtrOk;
}

}  // namespace

bool CreateBoxerFile(const std::string& path) {
  auto definition = DefinitionOf(records::kBoxerRecordLength, {Key(1, kBoxerKeyLength, 0)});
  return Create(path, definition, 0) == kBtrOk;
}

bool CreateRatingsFile(const std::string& path) {
  auto definition = DefinitionOf(kRatingsRecordLength, {
                                                           Key(1, 43, 0),            // name
                                                           Key(44, 10, kFigureKey),  // wins
                                                           Key(55, 10, kFigureKey),  // losses
                                                           Key(66, 5, kFigureKey),   // draws
                                                           Key(72, 10, kFigureKey),  // kos
                                                           Key(83, 5, kFigureKey),   // winPct
                                                           Key(89, 5, kFigureKey),   // koPct
                                                       });
  return Create(path, definition, 0) == kBtrOk;
}

bool CreateHistoryFile(const std::string& path) {
  return Create(path, HistoryDefinition(), 0) == kBtrOk;
}

bool CreateHistoryFileIfMissing(const std::string& path) {
  int status = Create(path, HistoryDefinition(), -1, true);
  if (status == kBtrOk || status == kBtrFileExists) return true;
  ReportDataFailure(path, kBtrCreate, status);
  return false;
}

bool WriteDivisionFiles(const League& league, int division,
                        const std::vector<records::BoxerRecord>& boxers,
                        const std::vector<CareerLine>& careers) {
  const std::string& directory = league.folder();
  std::string_view stem = DivisionStem(division);
  if (!stem.empty() && !MakeDirectory(directory + '/' + std::string(stem))) return false;

  std::string boxerPath = league.divisionFilePath(division, DataFileKind::BoxerFile);
  std::vector<std::vector<char>> records;
  for (const auto& boxer : boxers) records.emplace_back(boxer.bytes.begin(), boxer.bytes.end());
  if (!CreateBoxerFile(boxerPath) ||
      !InsertAll(boxerPath, records::kBoxerRecordLength,
                 DivisionFileIdentity(FileKind::Boxers, division), records)) {
    return false;
  }

  std::string ratingsPath = league.divisionFilePath(division, DataFileKind::RatingsFile);
  records.clear();
  for (std::size_t i = 0; i < boxers.size(); ++i) {
    RatingsRecord record;
    if (!MakeRatingsRecord(records::KeyOf(boxers[i]),
                           i < careers.size() ? careers[i] : CareerLine{}, record)) {
      ReportDataFailure(ratingsPath, kBtrInsert, kBtrDataBufferLength);
      return false;
    }
    records.emplace_back(record.bytes.begin(), record.bytes.end());
  }
  if (!CreateRatingsFile(ratingsPath) ||
      !InsertAll(ratingsPath, kRatingsRecordLength,
                 DivisionFileIdentity(FileKind::Ratings, division), records)) {
    return false;
  }
  return true;
}

}  // namespace ringwald::data
