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

// Without kKeyDuplicates, a second boxer with the same number of wins could not be inserted.
constexpr std::uint16_t kFigureKey = kKeyDuplicates | kKeyModifiable | kKeyDescending;

int CreateQuiet(const std::string& path, const std::vector<std::uint8_t>& definition, int mode) {
  std::vector<std::uint8_t> data = definition;
  std::vector<char> name(path.begin(), path.end());
  name.push_back('\0');
  auto length = static_cast<std::uint16_t>(data.size());
  PositionBlock position;
  return BtrvCallQuiet(kBtrCreate, position, data.data(), length, name.data(), mode);
}

Status Create(const std::string& path, const std::vector<std::uint8_t>& definition, int mode) {
  const int status = CreateQuiet(path, definition, mode);
  if (status != kBtrOk) return ReportDataFailure(path, kBtrCreate, status);
  return {};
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

// Shared by both ways of creating a history, so that their layouts cannot drift apart.
std::vector<std::uint8_t> HistoryDefinition() {
  return DefinitionOf(kHistoryRecordLength, {Key(1, kHistoryDateLength, 0)});
}

Status MakeDirectory(const std::string& path) {
  if (::mkdir(path.c_str(), 0777) == 0 || errno == EEXIST) return {};
  return ReportDataFailure(path, kBtrCreate, kBtrCreateError);
}

// Inserts the records inside one transaction: a file is written whole or, after a failure, left
// as Create made it.
Status InsertAll(const std::string& path, std::uint16_t recordLength, const FileIdentity& identity,
                 const std::vector<std::vector<char>>& records) {
  DataFile file(path, recordLength, identity);
  if (file.open() != kBtrOk) return file.failure();
  if (file.beginTransaction() != kBtrOk) return file.failure();
  for (const auto& record : records) {
    RecordKey key;
    if (file.insert(record.data(), key.data()) != kBtrOk) {
      file.abortTransaction();
      return file.failure();
    }
  }
  if (file.endTransaction() != kBtrOk || file.close() != kBtrOk) return file.failure();
  return {};
}

}  // namespace

Status CreateBoxerFile(const std::string& path) {
  auto definition = DefinitionOf(records::kBoxerRecordLength, {Key(1, kBoxerKeyLength, 0)});
  return Create(path, definition, 0);
}

Status CreateRatingsFile(const std::string& path) {
  auto definition = DefinitionOf(kRatingsRecordLength, {
                                                           Key(1, 43, 0),            // name
                                                           Key(44, 10, kFigureKey),  // wins
                                                           Key(55, 10, kFigureKey),  // losses
                                                           Key(66, 5, kFigureKey),   // draws
                                                           Key(72, 10, kFigureKey),  // kos
                                                           Key(83, 5, kFigureKey),   // winPct
                                                           Key(89, 5, kFigureKey),   // koPct
                                                       });
  return Create(path, definition, 0);
}

Status CreateHistoryFile(const std::string& path) { return Create(path, HistoryDefinition(), 0); }

Status CreateHistoryFileIfMissing(const std::string& path, bool syncFolder) {
  int status = CreateQuiet(path, HistoryDefinition(),
                           syncFolder ? kCreateNoReplace : kCreateNoReplaceFolderUnsynced);
  if (status == kBtrOk || status == kBtrFileExists) return {};
  return ReportDataFailure(path, kBtrCreate, status);
}

Status WriteDivisionFiles(const League& league, int division,
                          const std::vector<records::BoxerRecord>& boxers,
                          const std::vector<CareerLine>& careers) {
  const std::string& directory = league.folder();
  std::string_view stem = DivisionStem(division);
  if (!stem.empty()) {
    if (Status made = MakeDirectory(directory + '/' + std::string(stem)); !made) return made;
  }

  std::string boxerPath = league.divisionFilePath(division, DataFileKind::BoxerFile);
  std::vector<std::vector<char>> records;
  for (const auto& boxer : boxers) records.emplace_back(boxer.bytes.begin(), boxer.bytes.end());
  if (Status created = CreateBoxerFile(boxerPath); !created) return created;
  if (Status written = InsertAll(boxerPath, records::kBoxerRecordLength,
                                 DivisionFileIdentity(FileKind::Boxers, division), records);
      !written) {
    return written;
  }

  std::string ratingsPath = league.divisionFilePath(division, DataFileKind::RatingsFile);
  records.clear();
  for (std::size_t i = 0; i < boxers.size(); ++i) {
    RatingsRecord record;
    if (!MakeRatingsRecord(records::KeyOf(boxers[i]),
                           i < careers.size() ? careers[i] : CareerLine{}, record)) {
      return ReportDataFailure(ratingsPath, kBtrInsert, kBtrDataBufferLength);
    }
    records.emplace_back(record.bytes.begin(), record.bytes.end());
  }
  if (Status created = CreateRatingsFile(ratingsPath); !created) return created;
  return InsertAll(ratingsPath, kRatingsRecordLength,
                   DivisionFileIdentity(FileKind::Ratings, division), records);
}

}  // namespace ringwald::data
