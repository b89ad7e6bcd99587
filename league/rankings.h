// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A division ranked by its posted results: an Elo rating for every boxer, computed bout by bout in
// posting order, with his record, knockouts, last five results and current streak. The desktop
// program's Rankings window and `ringwald-cli rankings` both read it; docs/rankings.md explains the
// method. The standings are running state: once loaded, each new bout of the log is rated into
// them on its own (TakeNewBouts), without reading the league again. No Qt.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/league.h"
#include "data/status.h"
#include "league/log_follow.h"
#include "records/boxer_record.h"

namespace ringwald::roster {

// Every boxer starts at 1500; each bout moves both ratings by K times the difference between the
// result (1 win, 0.5 draw, 0 loss) and the expected score 1 / (1 + 10^((Ropp - Rown) / 400)).
inline constexpr double kEloStart = 1500.0;
inline constexpr double kEloK = 32.0;

enum class RankedOutcome : std::uint8_t { FirstWon, SecondWon, Draw };

// One bout between two boxers of the division, in the order it was posted.
struct RankedBout {
  std::int64_t when = 0;  // seconds since 1970
  std::size_t first = 0;  // indices into the division's boxers
  std::size_t second = 0;
  RankedOutcome outcome = RankedOutcome::Draw;
  bool inside = false;  // won by knockout or technical knockout (a knockout for the winner)
};

struct RatingPoint {
  std::int64_t when = 0;  // the bout's date; the first point of a history is the start value
  double rating = kEloStart;
};

struct Standing {
  records::BoxerKey key{};
  std::string name;  // FormatBoxerName of the key
  int rank = 0;      // 1 = best; 0 for a boxer without a bout (unranked)
  double rating = kEloStart;
  std::uint32_t wins = 0;
  std::uint32_t losses = 0;
  std::uint32_t draws = 0;
  std::uint32_t kos = 0;
  std::string last5;   // the last (up to) five results, oldest first: "WWLDW"
  std::string streak;  // the current run of equal results: "W3", "L1", "D2"; empty without bouts
  std::vector<RatingPoint> history;  // start value, then the rating after each of his bouts
};

// Where the bouts came from: the bout log alone, or (some of) them from the fight histories.
enum class RankingSource { Histories, BoutLog };

struct Rankings {
  int division = 0;
  RankingSource source = RankingSource::Histories;
  std::size_t bouts = 0;             // bouts rated
  std::vector<Standing> standings;   // ranked boxers by rating, then the unranked by name
  std::vector<std::string> skipped;  // records left out, each naming its file and why
  LogPosition log;                   // how far the bout log has been taken into account
  bool damaged = false;              // a file could not be read to its end (named in skipped)
};

// Rates `bouts` (posting order) for the division's `keys` (in key order) and ranks them. Ranked
// boxers come first, best rating first (equal ratings: more bouts, then the name); boxers without
// a bout follow in key order with rank 0.
Rankings RankBoxers(const std::vector<records::BoxerKey>& keys,
                    const std::vector<RankedBout>& bouts);

// Puts the standings in rank order and numbers them: ranked boxers first, best rating first
// (equal ratings: more bouts, then the key), then the boxers without a bout in key order with
// rank 0.
void RankStandings(std::vector<Standing>& standings);

// Rates one more bout into the standings (boxers found by key; ranks are not renumbered). False,
// with nothing changed, when either boxer is not in them or both are the same.
bool RateBout(Rankings& rankings, const records::BoxerKey& first, const records::BoxerKey& second,
              RankedOutcome outcome, bool inside, std::int64_t when);

// The bouts of the division read from its boxers' fight histories alone: the pair's n-th bout is
// the n-th record against the other in each of the two histories (results matching; the dates
// may be days apart, as a history's dates move on past its latest bout); a record that the other
// history does not match counts once. Bouts against boxers outside the division and records
// whose result cannot be read are left out and named in `skipped`. Sorted by date, which is the
// posting order. Fails when the boxer file cannot be read.
data::Status BoutsFromHistories(const data::League& league, int division,
                                std::vector<records::BoxerKey>& keys,
                                std::vector<RankedBout>& bouts, std::vector<std::string>& skipped);

// The division's rankings from the league's data. Every bout the bout log holds is read from the
// log, in posting order (undone bouts and a posting cut short left out), and its two history
// records are not read again; the history records the log does not account for, bouts fought
// before the league kept a log, are paired as BoutsFromHistories does and come first. So every
// bout counts once. Where the log has its indexes, only the division's entries are read from it,
// and the history records they do not account for are looked up in it one by one. `eachEntry`,
// when given, sees every entry of the division that is taken into account, in log order (a reader
// keeping other running state beside the standings, such as the division's title). Fails when the
// boxer file cannot be read.
data::Status LoadRankings(const data::League& league, int division, Rankings& rankings,
                          const std::function<void(const data::LoggedBout&)>& eachEntry = {});

// How TakeNewBouts ended.
enum class TakeResult {
  Taken,    // every entry finished since rankings.log is in the standings
  Failed,   // the log could not be read (reported)
  Rebuild,  // a bout names a boxer the standings do not hold, or they were read past a damaged
            // file: load the rankings again
};

// Takes the log's entries that finished since rankings.log (FollowLog), rating each posted bout of
// the division into the standings, and ranks them again; `eachEntry` as for LoadRankings. The
// cost is that of the new entries alone, however many bouts the league holds; an undo of an older
// bout is not seen (load the rankings again after one).
TakeResult TakeNewBouts(const data::League& league, Rankings& rankings,
                        const std::function<void(const data::LoggedBout&)>& eachEntry = {});

// The rating as shown: rounded to a whole number.
long ShownRating(double rating);

// One line of the rankings table, columns separated by tabs (no line end):
// rank ("-" when unranked), name, rating ("-"), "W-L-D", kos, last five, streak.
std::string FormatRankingLine(const Standing& standing);

}  // namespace ringwald::roster
