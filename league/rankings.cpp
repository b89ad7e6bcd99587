// SPDX-License-Identifier: GPL-3.0-or-later
#include "league/rankings.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>

#include "data/bout_log.h"
#include "data/boxer_file.h"
#include "data/boxer_name.h"
#include "data/data_failure.h"
#include "data/history_file.h"
#include "data/history_record.h"
#include "roster/division_roster.h"

namespace ringwald::roster {
namespace {

constexpr std::size_t kLastResults = 5;

enum class Side : std::uint8_t { Won, Lost, Drew };

struct HistoryBout {
  std::int64_t when = 0;
  Side side = Side::Drew;
  bool inside = false;
};

// "<W> KO -7", "<L> Tko -3", "<W> Dec. - 12", "<Draw>"; false for anything else.
bool ReadResult(const std::string& text, Side& side, bool& inside) {
  std::string_view t(text);
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  if (t.rfind("<Draw>", 0) == 0) {
    side = Side::Drew;
    inside = false;
    return true;
  }
  if (t.rfind("<W>", 0) == 0) {
    side = Side::Won;
  } else if (t.rfind("<L>", 0) == 0) {
    side = Side::Lost;
  } else {
    return false;
  }
  t.remove_prefix(3);
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  if (t.rfind("KO", 0) == 0 || t.rfind("Tko", 0) == 0) {
    inside = true;
  } else if (t.rfind("Dec.", 0) == 0) {
    inside = false;
  } else {
    return false;
  }
  return true;
}

Side Opposite(Side side) {
  return side == Side::Won ? Side::Lost : side == Side::Lost ? Side::Won : Side::Drew;
}

RankedOutcome OutcomeFor(Side firstSide) {
  return firstSide == Side::Won    ? RankedOutcome::FirstWon
         : firstSide == Side::Lost ? RankedOutcome::SecondWon
                                   : RankedOutcome::Draw;
}

double Expected(double own, double opponent) {
  return 1.0 / (1.0 + std::pow(10.0, (opponent - own) / 400.0));
}

void Count(Standing& s, char result, bool inside, double rating, std::int64_t when) {
  if (result == 'W') {
    ++s.wins;
    if (inside) ++s.kos;
  } else if (result == 'L') {
    ++s.losses;
  } else {
    ++s.draws;
  }
  s.last5 += result;
  if (s.last5.size() > kLastResults) s.last5.erase(0, s.last5.size() - kLastResults);
  if (!s.streak.empty() && s.streak.front() == result) {
    s.streak = std::string(1, result) + std::to_string(std::stoi(s.streak.substr(1)) + 1);
  } else {
    s.streak = std::string(1, result) + "1";
  }
  s.rating = rating;
  s.history.push_back({when, rating});
}

// Both ratings after one bout, and each boxer's record and form.
void Rate(Standing& a, Standing& b, RankedOutcome outcome, bool inside, std::int64_t when) {
  for (Standing* s : {&a, &b}) {
    if (s->history.empty()) s->history.push_back({when, kEloStart});
  }
  const double scoreA = outcome == RankedOutcome::FirstWon    ? 1.0
                        : outcome == RankedOutcome::SecondWon ? 0.0
                                                              : 0.5;
  const double ratingA = a.rating + kEloK * (scoreA - Expected(a.rating, b.rating));
  const double ratingB = b.rating + kEloK * ((1.0 - scoreA) - Expected(b.rating, a.rating));
  const char resultA = scoreA == 1.0 ? 'W' : scoreA == 0.0 ? 'L' : 'D';
  const char resultB = scoreA == 1.0 ? 'L' : scoreA == 0.0 ? 'W' : 'D';
  Count(a, resultA, inside, ratingA, when);
  Count(b, resultB, inside, ratingB, when);
}

std::uint32_t BoutsOf(const Standing& s) { return s.wins + s.losses + s.draws; }

RankedOutcome OutcomeOf(const data::FinishedBout& bout) {
  return bout.winner == data::BoutWinner::First    ? RankedOutcome::FirstWon
         : bout.winner == data::BoutWinner::Second ? RankedOutcome::SecondWon
                                                   : RankedOutcome::Draw;
}

bool InsideOf(const data::FinishedBout& bout) {
  return bout.winner != data::BoutWinner::None && bout.result != records::BoutResult::Decision &&
         bout.result != records::BoutResult::Draw;
}

std::string StrangerInLog(std::uint32_t number) {
  return std::string(data::kBoutLogName) + ": bout " + std::to_string(number) +
         ": a boxer is not in the division";
}

// Per boxer of the division (key order), the dates of his history records that the bout log
// accounts for, sorted: those records are the log's bouts and are not read from the history.
using LoggedDates = std::vector<std::vector<std::uint32_t>>;

// Whether the history record of boxer `i` (key order) dated `date` is a bout of the log.
using IsLogged = std::function<bool(std::size_t i, std::uint32_t date)>;

// The division's bouts from its boxers' histories, leaving out the records `logged` names (when
// given); see BoutsFromHistories.
void HistoryBouts(const data::League& league, const DivisionBoxers& boxers, const IsLogged& logged,
                  std::vector<RankedBout>& bouts, std::vector<std::string>& skipped,
                  bool& damaged) {
  const std::vector<records::BoxerKey>& keys = boxers.keys;
  bouts.clear();
  std::map<records::BoxerKey, std::size_t> index;
  for (std::size_t i = 0; i < keys.size(); ++i) index.emplace(keys[i], i);

  // against[i][j]: boxer i's records of bouts against boxer j, oldest first.
  std::vector<std::map<std::size_t, std::vector<HistoryBout>>> against(keys.size());
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const std::string stem = data::HistoryStemOf(boxers.records[i]);
    std::size_t number = 0;
    const data::Status listed =
        data::ListHistory(league, stem, [&](const data::HistoryRecord& record) {
          ++number;
          const data::HistoryEntry entry = data::ParseHistoryRecord(record);
          if (logged && logged(i, static_cast<std::uint32_t>(entry.date))) return true;
          HistoryBout bout;
          bout.when = entry.date;
          auto opponent = index.find(entry.opponent);
          if (opponent == index.end() || opponent->second == i) {
            skipped.push_back(stem + ".REC: record " + std::to_string(number) + ": opponent " +
                              data::FormatBoxerName(entry.opponent) + " is not in the division");
            return true;
          }
          if (!ReadResult(entry.resultText, bout.side, bout.inside)) {
            skipped.push_back(stem + ".REC: record " + std::to_string(number) + ": result text '" +
                              entry.resultText + "' not recognised");
            return true;
          }
          against[i][opponent->second].push_back(bout);
          return true;
        });
    if (!listed) {
      skipped.push_back(listed.isRecordManager()
                            ? listed.message()
                            : league.historyFilePath(stem).value_or(stem + ".REC") +
                                  ": the history cannot be read to its end");
      damaged = true;
    }
  }

  // Each pair once. A boxer's history dates move on past his latest bout, so the two records of
  // one bout may be days apart; they are matched by their order instead: the pair's n-th bout is
  // the n-th record against the other in each history. A record whose results do not agree with
  // the other side's next one counts alone (the other side's posting failed), the older first.
  for (std::size_t i = 0; i < keys.size(); ++i) {
    for (const auto& [j, mine] : against[i]) {
      if (j < i && against[j].count(i)) continue;  // done from the other side
      static const std::vector<HistoryBout> kNone;
      auto theirsAt = against[j].find(i);
      const std::vector<HistoryBout>& theirs =
          theirsAt == against[j].end() ? kNone : theirsAt->second;
      std::size_t a = 0, b = 0;
      while (a < mine.size() || b < theirs.size()) {
        if (a < mine.size() && b < theirs.size() && theirs[b].side == Opposite(mine[a].side)) {
          bouts.push_back({std::min(mine[a].when, theirs[b].when), i, j, OutcomeFor(mine[a].side),
                           mine[a].inside});
          ++a;
          ++b;
        } else if (b >= theirs.size() || (a < mine.size() && mine[a].when <= theirs[b].when)) {
          bouts.push_back({mine[a].when, i, j, OutcomeFor(mine[a].side), mine[a].inside});
          ++a;
        } else {
          bouts.push_back({theirs[b].when, j, i, OutcomeFor(theirs[b].side), theirs[b].inside});
          ++b;
        }
      }
    }
  }
  std::stable_sort(bouts.begin(), bouts.end(), [](const RankedBout& x, const RankedBout& y) {
    if (x.when != y.when) return x.when < y.when;
    return std::minmax(x.first, x.second) < std::minmax(y.first, y.second);
  });
}

}  // namespace

void RankStandings(std::vector<Standing>& standings) {
  std::stable_sort(standings.begin(), standings.end(), [](const Standing& x, const Standing& y) {
    const bool rx = BoutsOf(x) > 0, ry = BoutsOf(y) > 0;
    if (rx != ry) return rx;
    if (!rx) return x.key < y.key;  // the unranked in key order
    if (x.rating != y.rating) return x.rating > y.rating;
    if (BoutsOf(x) != BoutsOf(y)) return BoutsOf(x) > BoutsOf(y);
    return x.key < y.key;
  });
  int rank = 0;
  for (Standing& s : standings) s.rank = BoutsOf(s) > 0 ? ++rank : 0;
}

Rankings RankBoxers(const std::vector<records::BoxerKey>& keys,
                    const std::vector<RankedBout>& bouts) {
  Rankings rankings;
  rankings.standings.resize(keys.size());
  std::vector<Standing>& all = rankings.standings;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    all[i].key = keys[i];
    all[i].name = data::FormatBoxerName(keys[i]);
  }
  for (const RankedBout& bout : bouts) {
    if (bout.first >= all.size() || bout.second >= all.size() || bout.first == bout.second)
      continue;
    Rate(all[bout.first], all[bout.second], bout.outcome, bout.inside, bout.when);
    ++rankings.bouts;
  }
  RankStandings(all);
  return rankings;
}

bool RateBout(Rankings& rankings, const records::BoxerKey& first, const records::BoxerKey& second,
              RankedOutcome outcome, bool inside, std::int64_t when) {
  Standing* a = nullptr;
  Standing* b = nullptr;
  for (Standing& s : rankings.standings) {
    if (s.key == first) a = &s;
    if (s.key == second) b = &s;
  }
  if (a == nullptr || b == nullptr || a == b) return false;
  Rate(*a, *b, outcome, inside, when);
  ++rankings.bouts;
  return true;
}

data::Status BoutsFromHistories(const data::League& league, int division,
                                std::vector<records::BoxerKey>& keys,
                                std::vector<RankedBout>& bouts, std::vector<std::string>& skipped) {
  DivisionBoxers boxers;
  if (data::Status loaded = LoadDivision(league, division, boxers); !loaded) return loaded;
  keys = boxers.keys;
  bool damaged = false;
  HistoryBouts(league, boxers, {}, bouts, skipped, damaged);
  return {};
}

data::Status LoadRankings(const data::League& league, int division, Rankings& rankings,
                          const std::function<void(const data::LoggedBout&)>& eachEntry) {
  DivisionBoxers boxers;
  if (data::Status loaded = LoadDivision(league, division, boxers); !loaded) return loaded;
  const std::vector<records::BoxerKey>& keys = boxers.keys;
  std::map<records::BoxerKey, std::size_t> index;
  for (std::size_t i = 0; i < keys.size(); ++i) index.emplace(keys[i], i);

  // The log first: the posting order of its bouts, and the history records it accounts for
  // (every bout it holds, undone ones too, whose dates a later bout may have taken again). With
  // the log's indexes only the division's entries are read, and a history record that none of
  // them accounts for (a bout fought in another division, or before the league kept a log) is
  // looked up in the log by its boxer and date.
  LoggedDates logged(keys.size());
  std::vector<RankedBout> fromLog;
  std::vector<std::string> logSkipped;
  std::vector<data::LoggedBout> seen;  // handed to eachEntry once the log is read
  LogPosition position;
  bool damaged = false;
  bool indexed = false;
  std::error_code ec;
  if (std::filesystem::exists(league.boutLogPath(), ec)) {
    indexed = data::BoutLogIndexed(league);
    auto take = [&](const data::LoggedBout& entry) {
      if (indexed && entry.number > position.last) return false;  // for the follower
      const bool bout = entry.kind == data::EntryKind::Bout;
      const auto first = bout ? index.find(records::KeyOf(entry.bout.first)) : index.end();
      const auto second = bout ? index.find(records::KeyOf(entry.bout.second)) : index.end();
      if (first != index.end()) logged[first->second].push_back(entry.sides[0].date);
      if (second != index.end()) logged[second->second].push_back(entry.sides[1].date);
      // An entry still being posted or undone is taken once it has finished.
      if (!(indexed ? TakeReadEntry(position, entry) : NoteEntry(position, entry))) return true;
      if (entry.bout.division != division) return true;
      if (eachEntry) seen.push_back(entry);
      if (!bout) return true;
      // Only bouts whose posting finished count; undone ones and one rolled back do not.
      if (entry.state != data::BoutState::Posted) return true;
      if (first == index.end() || second == index.end() || first->second == second->second) {
        logSkipped.push_back(StrangerInLog(entry.number));
        return true;
      }
      fromLog.push_back({entry.posted, first->second, second->second, OutcomeOf(entry.bout),
                         InsideOf(entry.bout)});
      return true;
    };
    data::Status listed;
    if (indexed) {
      listed = BeginPartialReading(league, position);
      if (listed) listed = data::ListDivisionEntries(league, division, take);
      if (listed) {
        listed = EndPartialReading(league, position, [division](const data::LoggedBout& e) {
          return e.bout.division == division;
        });
      }
    } else {
      listed = data::ListLogEntries(league, take);
    }
    if (!listed) {
      // A log that cannot be read ranks nothing; the histories rank the division whole.
      for (auto& dates : logged) dates.clear();
      fromLog.clear();
      logSkipped.clear();
      seen.clear();
      position = {};
      indexed = false;
      logSkipped.push_back(listed.isRecordManager()
                               ? listed.message()
                               : league.boutLogPath() + ": the log cannot be read to its end");
      damaged = true;
    }
  }
  for (auto& dates : logged) std::sort(dates.begin(), dates.end());
  std::optional<data::HistoryBoutFinder> finder;
  if (indexed) finder.emplace(league);
  auto isLogged = [&](std::size_t i, std::uint32_t date) {
    if (std::binary_search(logged[i].begin(), logged[i].end(), date)) return true;
    if (!finder) return false;
    data::LoggedBout entry;
    const data::Result<data::LogLookup> found = finder->find(keys[i], date, entry);
    // A log that fails here was read a moment ago: the record is taken from the history.
    return found && *found == data::LogLookup::Found;
  };

  // Bouts from before the league kept a log are only in the histories; they came first.
  std::vector<RankedBout> bouts;
  std::vector<std::string> skipped;
  HistoryBouts(league, boxers, isLogged, bouts, skipped, damaged);
  const bool fromLogAlone = bouts.empty() && !fromLog.empty();
  bouts.insert(bouts.end(), fromLog.begin(), fromLog.end());
  skipped.insert(skipped.end(), logSkipped.begin(), logSkipped.end());

  rankings = RankBoxers(keys, bouts);
  rankings.division = division;
  rankings.source = fromLogAlone ? RankingSource::BoutLog : RankingSource::Histories;
  rankings.skipped = std::move(skipped);
  rankings.log = std::move(position);
  rankings.damaged = damaged;
  for (const data::LoggedBout& entry : seen) eachEntry(entry);
  return {};
}

TakeResult TakeNewBouts(const data::League& league, Rankings& rankings,
                        const std::function<void(const data::LoggedBout&)>& eachEntry) {
  // Standings read past a damaged file hold no place in the log to go on from (a log that could
  // not be read was left to the histories, which hold its bouts too): only a whole load is right.
  if (rankings.damaged) return TakeResult::Rebuild;
  bool rated = false;
  bool strangers = false;
  const data::Status read = FollowLog(league, rankings.log, [&](const data::LoggedBout& entry) {
    if (eachEntry) eachEntry(entry);
    if (strangers || entry.kind != data::EntryKind::Bout ||
        entry.state != data::BoutState::Posted || entry.bout.division != rankings.division) {
      return;
    }
    if (RateBout(rankings, records::KeyOf(entry.bout.first), records::KeyOf(entry.bout.second),
                 OutcomeOf(entry.bout), InsideOf(entry.bout), entry.posted)) {
      rated = true;
    } else {
      // A boxer the standings do not know: the division's boxers have changed.
      strangers = true;
    }
  });
  if (rated) RankStandings(rankings.standings);
  if (strangers) return TakeResult::Rebuild;
  return read ? TakeResult::Taken : TakeResult::Failed;
}

long ShownRating(double rating) { return std::lround(rating); }

std::string FormatRankingLine(const Standing& s) {
  const bool ranked = s.rank > 0;
  std::string line = ranked ? std::to_string(s.rank) : "-";
  line += '\t' + s.name + '\t';
  line += ranked ? std::to_string(ShownRating(s.rating)) : "-";
  line += '\t' + std::to_string(s.wins) + '-' + std::to_string(s.losses) + '-' +
          std::to_string(s.draws);
  line += '\t' + std::to_string(s.kos) + '\t' + s.last5 + '\t' + s.streak;
  return line;
}

}  // namespace ringwald::roster
