// SPDX-License-Identifier: GPL-3.0-or-later
#include "roster/roster_build.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "data/boxer_file.h"
#include "data/data_failure.h"
#include "data/data_path.h"
#include "data/division_files.h"
#include "data/league.h"
#include "data/league_folder.h"
#include "roster/roster_source.h"

namespace ringwald::roster {
namespace {

// What failed, and the record manager's failure beneath it where there is one.
std::string FailureText(const std::string& what, const data::Status& failure) {
  std::string text = what;
  if (failure.isRecordManager()) {
    text += ": " + failure.path() + ": operation " + std::to_string(failure.operation()) +
            ", status " + std::to_string(failure.recordStatus()) + " (" +
            std::string(data::StatusMeaning(failure.recordStatus())) + ")";
  }
  return text;
}

}  // namespace

data::Result<std::string> BuildRoster(const std::string& sourceDirectory,
                                      const std::string& dataDirectory, bool reset) {
  std::vector<DivisionSource> sources;
  if (data::Status read = ReadRosterSources(sourceDirectory, sources); !read) {
    return read;
  }
  std::vector<std::vector<records::BoxerRecord>> divisions;
  std::size_t boxers = 0;
  for (const DivisionSource& source : sources) {
    std::vector<records::BoxerRecord>& records = divisions.emplace_back();
    for (const SourceBoxer& boxer : source.boxers) {
      records::BoxerRecord record;
      if (!MakeBoxerRecord(boxer, record)) {
        return data::Status::Failed(source.file + ": boxer " + boxer.lastName +
                                    ": the profile does not fit the record");
      }
      records.push_back(record);
    }
    boxers += records.size();
  }

  std::error_code ec;
  if (std::filesystem::exists(dataDirectory, ec) && !std::filesystem::is_directory(dataDirectory)) {
    return data::Status::Failed(dataDirectory + ": is a file, not a folder");
  }
  const bool occupied = std::filesystem::is_directory(dataDirectory, ec) &&
                        !std::filesystem::is_empty(dataDirectory, ec);
  if (occupied && !reset) {
    return data::Status::Failed(
        data::HoldsLeague(dataDirectory)
            ? dataDirectory +
                  " holds a league, whose careers and histories a build would replace; give "
                  "--reset to keep it in a dated backup folder and build a new one, or merge "
                  "the sources into it with 'roster update'"
            : dataDirectory +
                  " is not empty; give a new or empty folder, or --reset to move "
                  "what is there to a dated backup folder");
  }

  // The whole league is written beside its place and put there in one step: a build that fails
  // or is killed leaves the folder as it was.
  std::vector<std::string> kept;
  data::Result<std::string> made = data::MakeFolderBeside(dataDirectory, "building", &kept);
  if (!made.ok()) {
    return made.status();
  }
  const std::string built = *made;
  const data::League building(built);
  for (std::size_t i = 0; i < sources.size(); ++i) {
    if (const data::Status written =
            data::WriteDivisionFiles(building, sources[i].division, divisions[i], {});
        !written) {
      std::filesystem::remove_all(built, ec);
      return data::Status::Failed(
          FailureText(sources[i].file + ": the division files could not be written", written));
    }
  }
  data::Result<std::string> swapped = data::SwapInFolder(built, dataDirectory);
  if (!swapped.ok()) {
    std::filesystem::remove_all(built, ec);
    return swapped.status();
  }
  const std::string backup = *swapped;
  std::string summary = "wrote " + std::to_string(sources.size()) + " divisions, " +
                        std::to_string(boxers) + " boxers, into " + dataDirectory;
  if (!backup.empty()) summary += "; the folder's former contents are in " + backup;
  for (const std::string& name : kept) {
    summary += "\na whole league that a killed restore or reset left was kept in " + name;
  }
  return summary;
}

data::Result<std::string> ExportRoster(const std::string& dataDirectory,
                                       const std::string& outputDirectory) {
  std::error_code ec;
  std::filesystem::create_directories(outputDirectory, ec);
  if (ec) {
    return data::Status::Failed(outputDirectory + ": cannot be created: " + ec.message());
  }
  const data::League league(dataDirectory);
  int divisions = 0;
  for (int division = 0; division < data::kDivisionCount; ++division) {
    std::string path = league.divisionFilePath(division, data::DataFileKind::BoxerFile);
    if (!std::filesystem::exists(path, ec)) continue;
    std::vector<records::BoxerKey> keys;
    // A listing cut short by a read exports the boxers read before it.
    if (const data::Status listed = data::ListBoxerKeys(league, division, keys);
        !listed && !listed.cutShort()) {
      return data::Status::Failed(FailureText(path + ": cannot be listed", listed));
    }
    std::vector<records::BoxerRecord> records;
    for (const records::BoxerKey& key : keys) {
      records::BoxerRecord record;
      if (const data::Status read = data::ReadBoxer(league, division, key, record); !read) {
        return data::Status::Failed(FailureText(path + ": a boxer cannot be read", read));
      }
      records.push_back(record);
    }
    std::string file = (std::filesystem::path(outputDirectory) / SourceFileName(division)).string();
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << FormatDivisionSource(division, records);
    out.close();
    if (!out) {
      return data::Status::Failed(file + ": cannot be written");
    }
    ++divisions;
  }
  if (divisions == 0) {
    return data::Status::Failed(dataDirectory + ": holds no division files");
  }
  return "wrote " + std::to_string(divisions) + " division sources into " + outputDirectory;
}

}  // namespace ringwald::roster
