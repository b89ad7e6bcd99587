// SPDX-License-Identifier: GPL-3.0-or-later
#include "league/rankings.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <numeric>

#include "data/bout_log.h"
#include "data/boxer_file.h"
#include "data/boxer_name.h"
#include "data/history_file.h"
#include "data/history_record.h"
#include "roster/division_roster.h"

namespace ringwald::roster {
namespace {

// The two records of one bout are dated alike, but a record whose second is taken in a boxer's
// history moves on to the next free second; a minute covers that and never joins two bouts of a
// pair, which the fight card cannot fight that quickly over and over.
constexpr std::int64_t kPairSlack = 60;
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

}  // namespace

Rankings RankBoxers(const std::vector<records::BoxerKey>& keys,
                    const std::vector<RankedBout>& bouts) {
  std::vector<Standing> all(keys.size());
  for (std::size_t i = 0; i < keys.size(); ++i) {
    all[i].key = keys[i];
    all[i].name = data::FormatBoxerName(keys[i]);
  }
  Rankings rankings;
  for (const RankedBout& bout : bouts) {
    if (bout.first >= all.size() || bout.second >= all.size() || bout.first == bout.second)
      continue;
    Standing& a = all[bout.first];
    Standing& b = all[bout.second];
    for (Standing* s : {&a, &b}) {
      if (s->history.empty()) s->history.push_back({bout.when, kEloStart});
    }
    const double scoreA = bout.outcome == RankedOutcome::FirstWon    ? 1.0
                          : bout.outcome == RankedOutcome::SecondWon ? 0.0
                                                                     : 0.5;
    const double ratingA = a.rating + kEloK * (scoreA - Expected(a.rating, b.rating));
    const double ratingB = b.rating + kEloK * ((1.0 - scoreA) - Expected(b.rating, a.rating));
    const char resultA = scoreA == 1.0 ? 'W' : scoreA == 0.0 ? 'L' : 'D';
    const char resultB = scoreA == 1.0 ? 'L' : scoreA == 0.0 ? 'W' : 'D';
    Count(a, resultA, bout.inside, ratingA, bout.when);
    Count(b, resultB, bout.inside, ratingB, bout.when);
    ++rankings.bouts;
  }

  std::vector<std::size_t> order(all.size());
  std::iota(order.begin(), order.end(), 0);
  auto bouts_of = [&](std::size_t i) { return all[i].wins + all[i].losses + all[i].draws; };
  std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
    const bool rx = bouts_of(x) > 0, ry = bouts_of(y) > 0;
    if (rx != ry) return rx;
    if (!rx) return false;  // the unranked keep key order
    if (all[x].rating != all[y].rating) return all[x].rating > all[y].rating;
    return bouts_of(x) > bouts_of(y);
  });
  int rank = 0;
  for (std::size_t i : order) {
    Standing s = std::move(all[i]);
    s.rank = bouts_of(i) > 0 ? ++rank : 0;
    rankings.standings.push_back(std::move(s));
  }
  return rankings;
}

bool BoutsFromHistories(const data::League& league, int division,
                        std::vector<records::BoxerKey>& keys, std::vector<RankedBout>& bouts,
                        std::vector<std::string>& skipped, std::string& error) {
  DivisionBoxers boxers;
  if (!LoadDivision(league, division, boxers, error)) return false;
  keys = boxers.keys;
  bouts.clear();
  std::map<records::BoxerKey, std::size_t> index;
  for (std::size_t i = 0; i < keys.size(); ++i) index.emplace(keys[i], i);

  // against[i][j]: boxer i's records of bouts against boxer j, oldest first.
  std::vector<std::map<std::size_t, std::vector<HistoryBout>>> against(keys.size());
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const std::string stem = data::HistoryStemOf(boxers.records[i]);
    std::size_t number = 0;
    const int listed = data::ListHistory(league, stem, [&](const data::HistoryRecord& record) {
      ++number;
      const data::HistoryEntry entry = data::ParseHistoryRecord(record);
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
      skipped.push_back(stem + ".REC: the history cannot be read to its end");
    }
  }

  // Each pair once: its two lists merged by date, a record of each side that agree make one bout.
  for (std::size_t i = 0; i < keys.size(); ++i) {
    for (const auto& [j, mine] : against[i]) {
      if (j < i && against[j].count(i)) continue;  // done from the other side
      static const std::vector<HistoryBout> kNone;
      auto theirsAt = against[j].find(i);
      const std::vector<HistoryBout>& theirs =
          theirsAt == against[j].end() ? kNone : theirsAt->second;
      std::size_t a = 0, b = 0;
      while (a < mine.size() || b < theirs.size()) {
        if (a < mine.size() && b < theirs.size() &&
            std::llabs(mine[a].when - theirs[b].when) <= kPairSlack &&
            theirs[b].side == Opposite(mine[a].side)) {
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
  return true;
}

bool BoutsFromLog(const data::League& league, int division,
                  const std::vector<records::BoxerKey>& keys, std::vector<RankedBout>& bouts,
                  std::vector<std::string>& skipped) {
  bouts.clear();
  std::error_code ec;
  if (!std::filesystem::exists(league.boutLogPath(), ec)) return false;
  std::map<records::BoxerKey, std::size_t> index;
  for (std::size_t i = 0; i < keys.size(); ++i) index.emplace(keys[i], i);
  const bool listed = data::ListBouts(league, [&](const data::LoggedBout& entry) {
    // Only bouts whose posting finished count; undone ones and one cut short do not.
    if (entry.state != data::BoutState::Posted || entry.bout.division != division) return true;
    const auto first = index.find(records::KeyOf(entry.bout.first));
    const auto second = index.find(records::KeyOf(entry.bout.second));
    if (first == index.end() || second == index.end() || first->second == second->second) {
      skipped.push_back(std::string(data::kBoutLogName) + ": bout " + std::to_string(entry.number) +
                        ": a boxer is not in the division");
      return true;
    }
    RankedBout bout;
    bout.when = entry.posted;
    bout.first = first->second;
    bout.second = second->second;
    bout.outcome = entry.bout.winner == data::BoutWinner::First    ? RankedOutcome::FirstWon
                   : entry.bout.winner == data::BoutWinner::Second ? RankedOutcome::SecondWon
                                                                   : RankedOutcome::Draw;
    bout.inside = entry.bout.winner != data::BoutWinner::None &&
                  entry.bout.result != records::BoutResult::Decision &&
                  entry.bout.result != records::BoutResult::Draw;
    bouts.push_back(bout);
    return true;
  });
  return listed;
}

bool LoadRankings(const data::League& league, int division, Rankings& rankings,
                  std::string& error) {
  std::vector<records::BoxerKey> keys;
  std::vector<RankedBout> bouts;
  std::vector<std::string> skipped;
  if (!BoutsFromHistories(league, division, keys, bouts, skipped, error)) return false;
  RankingSource source = RankingSource::Histories;
  // The log holds the posting order itself. A league that fought before it kept a log has
  // bouts in the histories that the log lacks; the histories rank those leagues whole.
  std::vector<RankedBout> logged;
  std::vector<std::string> logSkipped;
  if (BoutsFromLog(league, division, keys, logged, logSkipped) && !logged.empty() &&
      logged.size() >= bouts.size()) {
    bouts = std::move(logged);
    skipped = std::move(logSkipped);
    source = RankingSource::BoutLog;
  }
  rankings = RankBoxers(keys, bouts);
  rankings.division = division;
  rankings.source = source;
  rankings.skipped = std::move(skipped);
  return true;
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
