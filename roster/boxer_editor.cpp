// SPDX-License-Identifier: GPL-3.0-or-later
#include "roster/boxer_editor.h"

#include <unistd.h>

#include <algorithm>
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

// The record manager's failure where there is one, else what could not be done.
data::Status Reported(const std::string& what, const data::Status& failure) {
  if (!failure.isRecordManager()) return data::Status::Failed(what);
  return failure;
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
    std::vector<records::BoxerKey> keys;
    if (const data::Status listed = data::ListBoxerKeys(league, division, keys);
        !listed && !listed.cutShort()) {
      return Reported(path + ": cannot be read", listed);
    }
    for (const records::BoxerKey& key : keys) {
      records::BoxerRecord record;
      if (const data::Status read = data::ReadBoxer(league, division, key, record); !read) {
        return Reported(path + ": " + data::FormatBoxerName(key) + " cannot be read", read);
      }
      stems[data::HistoryStemOf(record)] = StemOwner{division, key};
    }
  }
  return data::Status::Ok();
}

data::Status ReadBoxerCareer(const data::League& league, int division,
                             const records::BoxerRecord& record, BoxerCareer& career,
                             LogScan scan) {
  career = BoxerCareer{};
  const records::BoxerKey key = records::KeyOf(record);
  const std::string ratings = league.divisionFilePath(division, data::DataFileKind::RatingsFile);
  const data::Status listed =
      data::ListRatings(league, division, 0, [&](const data::RatingsRecord& line) {
        if (data::RatingsKey(line) != key) return true;
        career.line = data::ParseCareerLine(line);
        career.rated = true;
        return false;
      });
  if (!listed && !career.rated && listed.isRecordManager() && !listed.cutShort()) {
    return Reported(ratings + ": cannot be read", listed);
  }
  const std::string stem = data::HistoryStemOf(record);
  if (HistoryFileExists(league, stem)) {
    if (const data::Status read = data::ListHistory(league, stem,
                                                    [&](const data::HistoryRecord&) {
                                                      ++career.historyRecords;
                                                      return true;
                                                    });
        !read) {
      return Reported(stem + ".REC: cannot be read", read);
    }
  }
  // The log is read whole, so it is left alone when his own files say enough.
  if (scan == LogScan::UnlessFought && career.fought()) return data::Status::Ok();
  if (const data::Status logged = data::ListBoxerBouts(league, key,
                                                       [&](const data::LoggedBout& e) {
                                                         if (e.bout.division == division) {
                                                           ++career.loggedBouts;
                                                         }
                                                         return true;
                                                       });
      !logged) {
    return Reported(league.boutLogPath() + ": cannot be read", logged);
  }
  return data::Status::Ok();
}

data::Status GatherLeagueFacts(const data::League& league, int division,
                               const std::optional<records::BoxerKey>& was, LeagueFacts& facts) {
  facts = LeagueFacts{};
  facts.division = division;
  facts.was = was;
  if (data::Status read = LeagueHistoryStems(league, facts.stems); !read) return read;
  if (const data::Status listed = data::ListBoxerKeys(league, division, facts.divisionKeys);
      !listed && !listed.cutShort()) {
    return Reported(data::DivisionName(division) + ": the boxer file cannot be read", listed);
  }
  if (was) {
    records::BoxerRecord before;
    if (const data::Status read = data::ReadBoxer(league, division, *was, before); !read) {
      return Reported(Named(division, *was) + " cannot be read", read);
    }
    facts.wasStem = data::HistoryStemOf(before);
    BoxerCareer career;
    if (data::Status read =
            ReadBoxerCareer(league, division, before, career, LogScan::UnlessFought);
        !read) {
      return read;
    }
    facts.wasFought = career.fought();
  }
  return data::Status::Ok();
}

std::vector<FieldProblem> CheckDraftAgainst(const data::League& league, const LeagueFacts& facts,
                                            const BoxerDraft& draft) {
  std::vector<FieldProblem> problems = CheckDraft(draft);
  const records::BoxerKey key =
      data::MakeBoxerKey(draft.lastName, draft.firstName, draft.qualifier);
  const int division = facts.division;
  const auto& keys = facts.divisionKeys;
  if ((!facts.was || key != *facts.was) && std::find(keys.begin(), keys.end(), key) != keys.end()) {
    problems.push_back({"last", Named(division, key) + " is already in the division"});
  }
  if (facts.was && facts.wasFought) {
    if (key != *facts.was) {
      problems.push_back({"last", "he has fought, so he keeps his name " +
                                      data::FormatBoxerName(*facts.was) +
                                      ": his history and the bout log name him"});
    }
    if (draft.stem != facts.wasStem) {
      problems.push_back({"stem", "he has fought, so he keeps his history stem " + facts.wasStem +
                                      " (" + facts.wasStem + ".REC holds his bouts)"});
    }
  }
  if (draft.stem != facts.wasStem && !CheckHistoryStem(draft.stem)) {
    auto owner = facts.stems.find(draft.stem);
    if (owner != facts.stems.end()) {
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

std::vector<FieldProblem> CheckDraftInLeague(const data::League& league, int division,
                                             const BoxerDraft& draft,
                                             const std::optional<records::BoxerKey>& was) {
  LeagueFacts facts;
  if (data::Status read = GatherLeagueFacts(league, division, was, facts); !read) {
    return {{"last", read.message()}};
  }
  return CheckDraftAgainst(league, facts, draft);
}

std::string ProposeStemAgainst(const data::League& league, const LeagueFacts& facts,
                               std::string_view lastName) {
  std::set<std::string> taken;
  for (const auto& [stem, owner] : facts.stems) taken.insert(stem);
  // A history file without an owner is taken too; try until a free one comes.
  for (int tries = 0; tries < 100; ++tries) {
    const std::string stem = ProposeHistoryStem(facts.division, lastName, taken);
    if (!HistoryFileExists(league, stem)) return stem;
    taken.insert(stem);
  }
  return ProposeHistoryStem(facts.division, lastName, taken);
}

std::string ProposeLeagueStem(const data::League& league, int division, std::string_view lastName) {
  LeagueFacts facts;
  facts.division = division;
  (void)LeagueHistoryStems(league, facts.stems);
  return ProposeStemAgainst(league, facts, lastName);
}

data::Status SaveNewBoxer(data::League& league, int division, const BoxerDraft& draft,
                          bool dryRun) {
  if (!data::IsDivision(division)) return data::Status::Failed("no such division");
  std::vector<FieldProblem> problems = CheckDraftInLeague(league, division, draft, std::nullopt);
  if (!problems.empty()) return Refused(problems);
  records::BoxerRecord record;
  if (!MakeDraftRecord(draft, record)) return data::Status::Failed("the profile does not fit");
  if (dryRun) return data::Status::Ok();
  if (const data::Status added = data::AddBoxer(league, division, record); !added) {
    return Reported(Named(division, records::KeyOf(record)) + " could not be added", added);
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
  if (const data::Status replaced = data::ReplaceBoxer(league, division, was, record); !replaced) {
    return Reported(Named(division, was) + " could not be rewritten", replaced);
  }
  return data::Status::Ok();
}

data::Status RemoveNeverFoughtBoxer(data::League& league, int division,
                                    const records::BoxerKey& key, bool dryRun) {
  records::BoxerRecord record;
  if (const data::Status read = data::ReadBoxer(league, division, key, record); !read) {
    return Reported(Named(division, key) + " cannot be read", read);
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
  if (const data::Status removed = data::RemoveBoxer(league, division, key); !removed) {
    return Reported(Named(division, key) + " could not be removed", removed);
  }
  return data::Status::Ok();
}

}  // namespace ringwald::roster
