// SPDX-License-Identifier: GPL-3.0-or-later
#include "roster/roster_update.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <vector>

#include "data/boxer_file.h"
#include "data/boxer_name.h"
#include "data/btrieve.h"
#include "data/data_failure.h"
#include "data/data_file.h"
#include "data/data_path.h"
#include "data/division_files.h"
#include "data/division_name.h"
#include "data/league_archive.h"
#include "data/league_folder.h"
#include "data/ratings_file.h"
#include "data/ratings_record.h"
#include "roster/roster_source.h"

namespace ringwald::roster {
namespace {

// One boxer of the league as it stands.
struct LeagueBoxer {
  int division = 0;
  records::BoxerRecord record;
  bool rated = false;  // has a line in the ratings file
  data::CareerLine career;
};

// What the update does to one division.
struct DivisionPlan {
  int division = 0;
  bool exists = false;                        // the league has the division's files
  std::vector<records::BoxerRecord> changed;  // rewritten in place
  std::vector<records::BoxerRecord> added;    // inserted at 0-0-0
  std::vector<records::BoxerRecord> unrated;  // in the boxer file without a career line
  std::vector<records::BoxerRecord> all;      // every boxer, for a new division
};

std::string Named(const records::BoxerKey& key, int division) {
  return data::DivisionName(division) + " " + data::FormatBoxerName(key);
}

std::string CareerText(const data::CareerLine& line) {
  return std::to_string(line.wins) + "-" + std::to_string(line.losses) + "-" +
         std::to_string(line.draws);
}

// What failed, and the file and the record manager's reason beneath it where there are.
std::string FailureText(const std::string& what, const data::Status& failure) {
  std::string text = what;
  if (failure.isRecordManager()) {
    text += ": " + failure.path() + ": " + std::string(data::StatusMeaning(failure.recordStatus()));
  }
  return text;
}

// Reads every boxer and career line of the league's divisions.
data::Status ReadLeague(const data::League& league,
                        std::map<std::pair<int, records::BoxerKey>, LeagueBoxer>& boxers,
                        std::vector<bool>& present) {
  present.assign(data::kDivisionCount, false);
  for (int division = 0; division < data::kDivisionCount; ++division) {
    std::string path = league.divisionFilePath(division, data::DataFileKind::BoxerFile);
    if (::access(path.c_str(), F_OK) != 0) continue;
    present[static_cast<std::size_t>(division)] = true;
    std::vector<records::BoxerKey> keys;
    if (const data::Status listed = data::ListBoxerKeys(league, division, keys); !listed) {
      return data::Status::Failed(FailureText(path + ": the boxers cannot be read", listed));
    }
    for (const records::BoxerKey& key : keys) {
      LeagueBoxer boxer;
      boxer.division = division;
      if (const data::Status read = data::ReadBoxer(league, division, key, boxer.record); !read) {
        return data::Status::Failed(
            FailureText(path + ": " + data::FormatBoxerName(key) + " cannot be read", read));
      }
      boxers[{division, key}] = boxer;
    }
    std::string ratings = league.divisionFilePath(division, data::DataFileKind::RatingsFile);
    if (::access(ratings.c_str(), F_OK) != 0) continue;
    const data::Status read =
        data::ListRatings(league, division, 0, [&](const data::RatingsRecord& record) {
          auto found = boxers.find({division, data::RatingsKey(record)});
          if (found != boxers.end()) {
            found->second.rated = true;
            found->second.career = data::ParseCareerLine(record);
          }
          return true;
        });
    // A listing cut short by a read keeps the career lines read before it.
    if (!read && !read.cutShort()) {
      return data::Status::Failed(
          FailureText(ratings + ": the career figures cannot be read", read));
    }
  }
  return {};
}

data::Status WriteZeroCareers(const data::League& league, int division,
                              const std::vector<records::BoxerRecord>& boxers) {
  if (boxers.empty()) return {};
  data::DataFile file(league.divisionFilePath(division, data::DataFileKind::RatingsFile),
                      data::kRatingsRecordLength);
  if (file.open() != data::kBtrOk || file.beginTransaction() != data::kBtrOk) {
    return file.failure();
  }
  for (const records::BoxerRecord& boxer : boxers) {
    data::RatingsRecord record;
    data::RecordKey key;
    if (!data::MakeRatingsRecord(records::KeyOf(boxer), data::CareerLine{}, record)) {
      file.abortTransaction();
      return data::Status::Failed(file.path(), "a career line cannot be made");
    }
    if (file.insert(record.bytes.data(), key.data()) != data::kBtrOk) {
      file.abortTransaction();
      return file.failure();
    }
  }
  if (file.endTransaction() != data::kBtrOk || file.close() != data::kBtrOk) {
    return file.failure();
  }
  return {};
}

// Changed profiles and new boxers of an existing division, in one transaction of its boxer file;
// then the new boxers' career lines in one transaction of its ratings file. A kill between the
// two leaves boxers without a career line, which the next update adds.
data::Status ApplyToDivision(const data::League& league, const DivisionPlan& plan) {
  if (!plan.changed.empty() || !plan.added.empty()) {
    data::DataFile file(league.divisionFilePath(plan.division, data::DataFileKind::BoxerFile),
                        records::kBoxerRecordLength);
    if (file.open() != data::kBtrOk || file.beginTransaction() != data::kBtrOk) {
      return file.failure();
    }
    for (const records::BoxerRecord& boxer : plan.changed) {
      data::RecordKey key = data::RecordKey::Of(records::KeyOf(boxer));
      records::BoxerRecord current;
      if (file.get(data::kBtrGetEqual, current.bytes.data(), key.data(), 0) != data::kBtrOk ||
          file.update(boxer.bytes.data(), key.data()) != data::kBtrOk) {
        file.abortTransaction();
        return file.failure();
      }
    }
    for (const records::BoxerRecord& boxer : plan.added) {
      data::RecordKey key;
      if (file.insert(boxer.bytes.data(), key.data()) != data::kBtrOk) {
        file.abortTransaction();
        return file.failure();
      }
    }
    if (file.endTransaction() != data::kBtrOk || file.close() != data::kBtrOk) {
      return file.failure();
    }
  }
  std::vector<records::BoxerRecord> zero = plan.added;
  zero.insert(zero.end(), plan.unrated.begin(), plan.unrated.end());
  return WriteZeroCareers(league, plan.division, zero);
}

// A division the league lacks: written whole beside the league and renamed into it.
data::Status AddDivision(const data::League& league, const DivisionPlan& plan) {
  const std::string& folder = league.folder();
  const std::string stem(data::DivisionStem(plan.division));
  data::Result<std::string> made = data::MakeFolderBeside(folder + "/" + stem, "building");
  if (!made.ok()) {
    return made.status();
  }
  const std::string built = *made;
  const data::Status written =
      data::WriteDivisionFiles(data::League(built), plan.division, plan.all, {});
  data::Status added;
  std::error_code ec;
  if (!written) {
    added = data::Status::Failed(FailureText(
        data::DivisionName(plan.division) + ": the division files could not be written", written));
  } else if (::rename((built + "/" + stem).c_str(), (folder + "/" + stem).c_str()) != 0) {
    added = data::Status::Failed(folder + "/" + stem + ": cannot be written");
  }
  std::filesystem::remove_all(built, ec);
  return added;
}

}  // namespace

data::Result<std::string> UpdateRoster(data::League& league, const std::string& sourceDirectory,
                                       bool dryRun) {
  std::vector<DivisionSource> sources;
  if (data::Status read = ReadRosterSources(sourceDirectory, sources); !read) {
    return read;
  }
  std::map<std::pair<int, records::BoxerKey>, LeagueBoxer> boxers;
  std::vector<bool> present;
  if (data::Status read = ReadLeague(league, boxers, present); !read) return read;

  // The league's history stems: whose each one is.
  std::map<std::string, const LeagueBoxer*> stems;
  for (const auto& [where, boxer] : boxers) stems[data::HistoryStemOf(boxer.record)] = &boxer;

  std::vector<DivisionPlan> plans;
  std::vector<std::string> lines;
  int unchanged = 0;
  std::map<std::pair<int, records::BoxerKey>, bool> named;
  for (const DivisionSource& source : sources) {
    DivisionPlan& plan = plans.emplace_back();
    plan.division = source.division;
    plan.exists = present[static_cast<std::size_t>(source.division)];
    for (const SourceBoxer& boxer : source.boxers) {
      records::BoxerRecord record;
      if (!MakeBoxerRecord(boxer, record)) {
        return data::Status::Failed(source.file + ": boxer " + boxer.lastName +
                                    ": the profile does not fit the record");
      }
      const records::BoxerKey key = records::KeyOf(record);
      const std::string stem = data::HistoryStemOf(record);
      named[{source.division, key}] = true;
      plan.all.push_back(record);
      auto found = boxers.find({source.division, key});
      if (found != boxers.end()) {
        const LeagueBoxer& was = found->second;
        std::string before = data::HistoryStemOf(was.record);
        if (before != stem) {
          return data::Status::Failed(source.file + ": " + Named(key, source.division) +
                                      ": field 'stem': his fight history is " + before +
                                      ".REC; a changed stem would part him from it");
        }
        if (was.record.bytes != record.bytes) {
          plan.changed.push_back(record);
          lines.push_back("changed: " + Named(key, source.division) +
                          ": profile rewritten, career " + CareerText(was.career) +
                          " and history kept");
        } else {
          ++unchanged;
        }
        if (!was.rated) plan.unrated.push_back(record);
        continue;
      }
      auto owner = stems.find(stem);
      if (owner != stems.end()) {
        return data::Status::Failed(
            source.file + ": " + Named(key, source.division) + ": field 'stem': \"" + stem +
            "\" is already the history stem of " +
            Named(records::KeyOf(owner->second->record), owner->second->division) +
            " in the league; choose another");
      }
      std::optional<std::string> history = league.historyFilePath(stem);
      if (history && ::access(history->c_str(), F_OK) == 0) {
        return data::Status::Failed(
            source.file + ": " + Named(key, source.division) + ": field 'stem': " + *history +
            " already holds a fight history that no boxer of the league owns; choose another stem");
      }
      plan.added.push_back(record);
      lines.push_back("added: " + Named(key, source.division) + ", 0-0-0");
    }
  }
  int kept = 0;
  for (const auto& [where, boxer] : boxers) {
    if (named.count(where)) continue;
    ++kept;
    lines.push_back("kept: " + Named(where.second, where.first) + ", career " +
                    CareerText(boxer.career) + ": no longer in the sources");
  }

  if (!dryRun) {
    // A backup waits for the whole update, as it waits for a posting.
    data::LeagueLock lock(league.folder(), data::LeagueLock::Mode::Shared, league.lockWaitMs());
    if (!lock.held()) {
      return data::Status::Failed(lock.why());
    }
    for (const DivisionPlan& plan : plans) {
      if (plan.exists) {
        if (const data::Status applied = ApplyToDivision(league, plan); !applied) {
          return data::Status::Failed(FailureText(
              data::DivisionName(plan.division) + ": the update could not be written", applied));
        }
      } else if (data::Status added = AddDivision(league, plan); !added) {
        return added;
      }
    }
  }
  std::size_t added = 0, changed = 0;
  for (const DivisionPlan& plan : plans) {
    added += plan.added.size();
    changed += plan.changed.size();
  }
  std::string report;
  for (const std::string& line : lines) report += (dryRun ? "would be " : "") + line + "\n";
  report += (dryRun ? "dry run, nothing written: " : "") + std::to_string(added) + " added, " +
            std::to_string(changed) + " changed, " + std::to_string(unchanged) + " unchanged, " +
            std::to_string(kept) + " kept though no longer in the sources, in " + league.folder();
  return report;
}

}  // namespace ringwald::roster
