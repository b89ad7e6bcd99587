#include "roster/roster_build.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "data/boxer_file.h"
#include "data/data_path.h"
#include "data/division_files.h"
#include "roster/roster_source.h"

namespace ringwald::roster {
namespace {

std::string FailureText(const std::string& what) {
  const data::DataFailure& failure = data::LastDataFailure();
  std::string text = what;
  if (failure.status != 0) {
    text += ": " + failure.path + ": operation " + std::to_string(failure.operation) + ", status " +
            std::to_string(failure.status) + " (" +
            std::string(data::StatusMeaning(failure.status)) + ")";
  }
  return text;
}

}  // namespace

bool BuildRoster(const std::string& sourceDirectory, const std::string& dataDirectory,
                 std::string& error, std::string* summary) {
  std::vector<DivisionSource> sources;
  if (!ReadRosterSources(sourceDirectory, sources, error)) return false;

  std::error_code ec;
  std::filesystem::create_directories(dataDirectory, ec);
  if (ec) {
    error = dataDirectory + ": cannot be created: " + ec.message();
    return false;
  }
  data::SetProgramDirectory(dataDirectory);
  std::size_t boxers = 0;
  for (const DivisionSource& source : sources) {
    std::vector<records::BoxerRecord> records;
    for (const SourceBoxer& boxer : source.boxers) {
      records::BoxerRecord record;
      if (!MakeBoxerRecord(boxer, record)) {
        error = source.file + ": boxer " + boxer.lastName + ": the profile does not fit the record";
        return false;
      }
      records.push_back(record);
    }
    data::ClearDataFailure();
    if (!data::WriteDivisionFiles(source.division, records, {})) {
      error = FailureText(source.file + ": the division files could not be written");
      return false;
    }
    for (const SourceBoxer& boxer : source.boxers) {
      if (auto path = data::HistoryFilePath(boxer.profile.historyStem.view())) {
        std::filesystem::remove(*path, ec);
      }
    }
    boxers += records.size();
  }
  if (summary) {
    *summary = "wrote " + std::to_string(sources.size()) + " divisions, " + std::to_string(boxers) +
               " boxers, into " + dataDirectory;
  }
  return true;
}

bool ExportRoster(const std::string& dataDirectory, const std::string& outputDirectory,
                  std::string& error, std::string* summary) {
  std::error_code ec;
  std::filesystem::create_directories(outputDirectory, ec);
  if (ec) {
    error = outputDirectory + ": cannot be created: " + ec.message();
    return false;
  }
  data::SetProgramDirectory(dataDirectory);
  int divisions = 0;
  for (int division = 0; division < data::kDivisionCount; ++division) {
    std::string path = data::DataFilePath(division, data::DataFileKind::BoxerFile);
    if (!std::filesystem::exists(path, ec)) continue;
    data::ClearDataFailure();
    std::vector<records::BoxerKey> keys;
    if (!data::ListBoxerKeys(division, keys)) {
      error = FailureText(path + ": cannot be listed");
      return false;
    }
    std::vector<records::BoxerRecord> records;
    for (const records::BoxerKey& key : keys) {
      records::BoxerRecord record;
      if (!data::ReadBoxer(division, key, record)) {
        error = FailureText(path + ": a boxer cannot be read");
        return false;
      }
      records.push_back(record);
    }
    std::string file = (std::filesystem::path(outputDirectory) / SourceFileName(division)).string();
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << FormatDivisionSource(division, records);
    out.close();
    if (!out) {
      error = file + ": cannot be written";
      return false;
    }
    ++divisions;
  }
  if (divisions == 0) {
    error = dataDirectory + ": holds no division files";
    return false;
  }
  if (summary) {
    *summary = "wrote " + std::to_string(divisions) + " division sources into " + outputDirectory;
  }
  return true;
}

}  // namespace ringwald::roster
