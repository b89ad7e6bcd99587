// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Making, changing and removing one boxer of a league, with the rules of boxer_rules.h and the
// league's own: a name unique in his division, a history stem unique in the league and not the
// name of a history file that nobody owns, and a boxer who has fought keeps his name and stem
// (his history and the bout log name him) and is never removed. The files are written through
// data/boxer_saving.h: whole, or at the next open as the save would have left them. With
// `dryRun` everything is checked and nothing written. Each failure says what and why, naming
// the field where one is wrong ("field 'stem': ...").

#include <map>
#include <optional>
#include <string>

#include "data/league.h"
#include "data/ratings_record.h"
#include "data/status.h"
#include "records/boxer_record.h"
#include "roster/boxer_rules.h"

namespace ringwald::roster {

// Who owns a history stem in the league.
struct StemOwner {
  int division = 0;
  records::BoxerKey key{};
};

// Every history stem of the league's boxers, all divisions.
data::Status LeagueHistoryStems(const data::League& league,
                                std::map<std::string, StemOwner>& stems);

// A boxer's career as the league holds it.
struct BoxerCareer {
  data::CareerLine line;  // 0-0-0 when he has no line
  bool rated = false;     // he has a line in the ratings file
  std::size_t historyRecords = 0;
  std::size_t loggedBouts = 0;  // entries of the bout log naming him, undone ones too
  bool fought() const {
    return line.wins + line.losses + line.draws > 0 || historyRecords > 0 || loggedBouts > 0;
  }
};
// How much of the bout log to read for it: every entry (loggedBouts counted), or only when his
// career line and history say he has not fought (loggedBouts then 0 for one who has).
enum class LogScan { Always, UnlessFought };
data::Status ReadBoxerCareer(const data::League& league, int division,
                             const records::BoxerRecord& record, BoxerCareer& career,
                             LogScan scan = LogScan::Always);

// What the league's rules need to know of it, read once for a form that checks every keystroke:
// the stems of the league, the names of the division, and the boxer being replaced.
struct LeagueFacts {
  int division = 0;
  std::map<std::string, StemOwner> stems;
  std::vector<records::BoxerKey> divisionKeys;
  std::optional<records::BoxerKey> was;
  std::string wasStem;
  bool wasFought = false;
};
data::Status GatherLeagueFacts(const data::League& league, int division,
                               const std::optional<records::BoxerKey>& was, LeagueFacts& facts);

// Every reason the draft cannot be saved in the division, each naming its field: the draft's own
// problems, then the league's (a name taken in the division, a stem taken in the league or the
// name of a history file nobody owns). A boxer who has fought must keep his name and stem.
std::vector<FieldProblem> CheckDraftAgainst(const data::League& league, const LeagueFacts& facts,
                                            const BoxerDraft& draft);

// The same with the facts read now. `was` is the boxer it replaces (nullopt for a new one).
std::vector<FieldProblem> CheckDraftInLeague(const data::League& league, int division,
                                             const BoxerDraft& draft,
                                             const std::optional<records::BoxerKey>& was);

// A stem for a new boxer that no boxer or history file of the league has.
std::string ProposeStemAgainst(const data::League& league, const LeagueFacts& facts,
                               std::string_view lastName);

// A stem for a new boxer of the division that no boxer or history file of the league has.
std::string ProposeLeagueStem(const data::League& league, int division, std::string_view lastName);

// Adds a new boxer at 0-0-0.
data::Status SaveNewBoxer(data::League& league, int division, const BoxerDraft& draft,
                          bool dryRun = false);

// Rewrites the boxer `was` as the draft makes him; his career and history stay.
data::Status SaveChangedBoxer(data::League& league, int division, const records::BoxerKey& was,
                              const BoxerDraft& draft, bool dryRun = false);

// Removes a boxer who has never fought; one who has is refused with the reason.
data::Status RemoveNeverFoughtBoxer(data::League& league, int division,
                                    const records::BoxerKey& key, bool dryRun = false);

// "field 'F': message" for each problem, one per line, for a refusal.
std::string ProblemsText(const std::vector<FieldProblem>& problems);

}  // namespace ringwald::roster
