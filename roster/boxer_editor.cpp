// SPDX-License-Identifier: GPL-3.0-or-later
#include "roster/boxer_editor.h"

#include <unistd.h>

#include <set>

#include "data/bout_log.h"
#include "data/boxer_file.h"
#include "data/boxer_name.h"
#include "data/boxer_saving.h"
#include "data/data_failure.h"
#include "data/data_path.h"
#include "data/division_name.h"
#include "data/history_file.h"
#include "data/ratings_file.h"

namespace ringwald::roster {
namespace {

std::string Named(int division, const records::BoxerKey& key) {
  return data::DivisionName(division) + " " + data::FormatBoxerName(key);
}

// The failure the record manager has reported, as a Status.
data::Status Reported(const std::string& what) {
  const data::DataFailure& failure = data::LastDataFailure();
  if (failure.status == 0) return data::Status::Failed(what);
  return data::Status::RecordManager(failure.path, failure.operation, failure.status,
                                     failure.detail);
}

bool HistoryFileExists(const data::League& league, const std::string& stem) {
  const std::optional<std::string> path = league.historyFilePath(stem);
  return path && ::access(path->c_str(), F_OK) == 0;
}

data::Status Refused(const std::vector<FieldProblem>& problems) {
  return data::Status::Failed(ProblemsText(problems));
}

}  // namespace

std::string ProblemsText(const std::vector<FieldProblem>& problems) {
  std::string text;
  for (const FieldProblem& p : problems) {
    text += (text.empty() ? "" : "\n") + ("field '" + p.field + "': " + p.message);
  }
  return text;
}

data::Status LeagueHistoryStems(const data::League& league,
                                std::map<std::string, StemOwner>& stems) {
  stems.clear();
  for (int division = 0; division < data::kDivisionCount; ++division) {
    const std::string path = league.divisionFilePath(division, data::DataFileKind::BoxerFile);
    if (::access(path.c_str(), F_OK) != 0) continue;
    data::ClearDataFailure();
    std::vector<records::BoxerKey> keys;
    if (!data::ListBoxerKeys(league, division, keys)) return Reported(path + ": cannot be read");
    for (const records::BoxerKey& key : keys) {
      records::BoxerRecord record;
      if (!data::ReadBoxer(league, division, key, record)) {
        return Reported(path + ": " + data::FormatBoxerName(key) + " cannot be read");
      }
      stems[data::HistoryStemOf(record)] = StemOwner{division, key};
    }
  }
  return data::Status::Ok();
}

data::Status ReadBoxerCareer(const data::League& league, int division,
                             const records::BoxerRecord& record, BoxerCareer& career) {
  career = BoxerCareer{};
  const records::BoxerKey key = records::KeyOf(record);
  data::ClearDataFailure();
  const std::string ratings = league.divisionFilePath(division, data::DataFileKind::RatingsFile);
  if (!data::ListRatings(league, division, 0,
                         [&](const data::RatingsRecord& line) {
                           if (data::RatingsKey(line) != key) return true;
                           career.line = data::ParseCareerLine(line);
                           career.rated = true;
                           return false;
                         }) &&
      !career.rated) {
    if (data::LastDataFailure().status != 0) return Reported(ratings + ": cannot be read");
  }
  const std::string stem = data::HistoryStemOf(record);
  if (HistoryFileExists(league, stem) &&
      !data::ListHistory(league, stem, [&](const data::HistoryRecord&) {
        ++career.historyRecords;
        return true;
      })) {
    return Reported(stem + ".REC: cannot be read");
  }
  if (!data::ListBouts(league, [&](const data::LoggedBout& e) {
        if (e.bout.division == division &&
            (records::KeyOf(e.bout.first) == key || records::KeyOf(e.bout.second) == key)) {
          ++career.loggedBouts;
        }
        return true;
      })) {
    return Reported(league.boutLogPath() + ": cannot be read");
  }
  return data::Status::Ok();
}

std::vector<FieldProblem> CheckDraftInLeague(const data::League& league, int division,
                                             const BoxerDraft& draft,
                                             const std::optional<records::BoxerKey>& was) {
  std::vector<FieldProblem> problems = CheckDraft(draft);
  if (!problems.empty()) return problems;
  const records::BoxerKey key =
      data::MakeBoxerKey(draft.lastName, draft.firstName, draft.qualifier);
  std::map<std::string, StemOwner> stems;
  if (data::Status read = LeagueHistoryStems(league, stems); !read) {
    return {{"stem", read.message()}};
  }
  std::vector<records::BoxerKey> keys;
  (void)data::ListBoxerKeys(league, division, keys);
  if ((!was || key != *was) && std::find(keys.begin(), keys.end(), key) != keys.end()) {
    problems.push_back({"last", Named(division, key) + " is already in the division"});
  }
  std::string oldStem;
  if (was) {
    records::BoxerRecord before;
    if (data::ReadBoxer(league, division, *was, before)) {
      oldStem = data::HistoryStemOf(before);
      BoxerCareer career;
      if (ReadBoxerCareer(league, division, before, career) && career.fought()) {
        if (key != *was) {
          problems.push_back({"last", "he has fought, so he keeps his name " +
                                          data::FormatBoxerName(*was) +
                                          ": his history and the bout log name him"});
        }
        if (draft.stem != oldStem) {
          problems.push_back({"stem", "he has fought, so he keeps his history stem " + oldStem +
                                          " (" + oldStem + ".REC holds his bouts)"});
        }
      }
    }
  }
  if (draft.stem != oldStem) {
    auto owner = stems.find(draft.stem);
    if (owner != stems.end()) {
      problems.push_back({"stem", "\"" + draft.stem + "\" is already the history stem of " +
                                      Named(owner->second.division, owner->second.key) +
                                      " in the league; choose another"});
    } else if (HistoryFileExists(league, draft.stem)) {
      problems.push_back({"stem", draft.stem +
                                      ".REC already holds a fight history that no boxer of the "
                                      "league owns; choose another stem"});
    }
  }
  return problems;
}

std::string ProposeLeagueStem(const data::League& league, int division, std::string_view lastName) {
  std::map<std::string, StemOwner> stems;
  (void)LeagueHistoryStems(league, stems);
  std::set<std::string> taken;
  for (const auto& [stem, owner] : stems) taken.insert(stem);
  // A history file without an owner is taken too; try until a free one comes.
  for (int tries = 0; tries < 100; ++tries) {
    const std::string stem = ProposeHistoryStem(division, lastName, taken);
    if (!HistoryFileExists(league, stem)) return stem;
    taken.insert(stem);
  }
  return ProposeHistoryStem(division, lastName, taken);
}

data::Status SaveNewBoxer(data::League& league, int division, const BoxerDraft& draft,
                          bool dryRun) {
  if (!data::IsDivision(division)) return data::Status::Failed("no such division");
  std::vector<FieldProblem> problems = CheckDraftInLeague(league, division, draft, std::nullopt);
  if (!problems.empty()) return Refused(problems);
  records::BoxerRecord record;
  if (!MakeDraftRecord(draft, record)) return data::Status::Failed("the profile does not fit");
  if (dryRun) return data::Status::Ok();
  data::ClearDataFailure();
  if (!data::AddBoxer(league, division, record)) {
    return Reported(Named(division, records::KeyOf(record)) + " could not be added");
  }
  return data::Status::Ok();
}

data::Status SaveChangedBoxer(data::League& league, int division, const records::BoxerKey& was,
                              const BoxerDraft& draft, bool dryRun) {
  if (!data::IsDivision(division)) return data::Status::Failed("no such division");
  std::vector<FieldProblem> problems = CheckDraftInLeague(league, division, draft, was);
  if (!problems.empty()) return Refused(problems);
  records::BoxerRecord record;
  if (!MakeDraftRecord(draft, record)) return data::Status::Failed("the profile does not fit");
  if (dryRun) return data::Status::Ok();
  data::ClearDataFailure();
  if (!data::ReplaceBoxer(league, division, was, record)) {
    return Reported(Named(division, was) + " could not be rewritten");
  }
  return data::Status::Ok();
}

data::Status RemoveNeverFoughtBoxer(data::League& league, int division,
                                    const records::BoxerKey& key, bool dryRun) {
  records::BoxerRecord record;
  data::ClearDataFailure();
  if (!data::ReadBoxer(league, division, key, record)) {
    return Reported(Named(division, key) + " cannot be read");
  }
  BoxerCareer career;
  if (data::Status read = ReadBoxerCareer(league, division, record, career); !read) return read;
  if (career.fought()) {
    return data::Status::Failed(
        Named(division, key) + " has fought (" + std::to_string(career.line.wins) + "-" +
        std::to_string(career.line.losses) + "-" + std::to_string(career.line.draws) + ", " +
        std::to_string(career.loggedBouts) +
        " bouts in the log), so he stays: his history and the bout log name him");
  }
  if (dryRun) return data::Status::Ok();
  data::ClearDataFailure();
  if (!data::RemoveBoxer(league, division, key)) {
    return Reported(Named(division, key) + " could not be removed");
  }
  return data::Status::Ok();
}

}  // namespace ringwald::roster
