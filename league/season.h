// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A season of a division: every pair of its boxers fights once, each bout posted as the desktop
// program posts it, a card a day. The cards are the rounds of a round robin: on each day every
// boxer fights at most once and as many pairs fight as the division allows (half its boxers; one
// of an odd number has the day off), so n boxers fight their season in n - 1 days (n when n is
// odd). Bout s of a day's card is posted s seconds after the day's hour. Corners alternate so
// that no boxer always leads. A season may end with a title bout between the two best of it
// (docs/championships.md has the rule), the day after its last card.

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/bout_poster.h"
#include "data/status.h"
#include "data/titles.h"
#include "league/narration_coverage.h"
#include "league/seed_sweep.h"
#include "records/bout_result.h"
#include "roster/division_roster.h"

namespace ringwald::data {
class PostingAction;
}

namespace ringwald::roster {

struct SeasonOptions {
  int division = 0;
  std::uint16_t rounds = 12;
  // Bout k (0, 1, ...) gets seed (seed + k) mod 65536; without a seed every bout gets the low
  // 16 bits of its posting time, as a bout fought from the fight card does.
  std::optional<std::uint16_t> seed;
  std::time_t start = 0;  // the first card's posting time; card d is d calendar days later
  // 12 or 15: the season ends with a title bout of this length the day after its last bout; 0:
  // none.
  std::uint16_t titleRounds = 0;
};

struct SeasonBout {
  std::size_t first = 0;  // indices into the division's boxers
  std::size_t second = 0;
  std::uint16_t seed = 0;
  std::time_t when = 0;
};

// The number of bouts of a season of n boxers: every pair once.
std::uint64_t SeasonBoutCount(std::size_t boxers);

// The days of a season of n boxers (one card each), and the bouts of a full card.
std::uint64_t SeasonDays(std::size_t boxers);
std::uint64_t SeasonCardSize(std::size_t boxers);

// The posting time of bout `slot` (0, 1, ...) of card `day` (0, 1, ...): the start's local clock
// time `day` calendar days later, `slot` seconds after it.
std::time_t SeasonBoutDate(const SeasonOptions& options, std::uint64_t day, std::uint64_t slot);

// The posting time of bout k (0, 1, ... in the order they are fought) of a season of n boxers:
// every card holds SeasonCardSize bouts. And the posting time of its last bout.
std::time_t SeasonDateOfBout(std::size_t boxers, const SeasonOptions& options, std::uint64_t k);
std::time_t SeasonLastDate(std::size_t boxers, const SeasonOptions& options);
// The posting time of the title bout a season may end with: the day after its last card.
std::time_t SeasonTitleBoutDate(std::size_t boxers, const SeasonOptions& options);

// The last moment a bout can be posted at: history and log dates are seconds since 1970 in 32
// bits, which end on 2106-02-07; the posting takes dates below the largest, so 06:28:14 UTC.
inline constexpr std::int64_t kLastPostingTime = 4294967294;

// Why the season of `boxers` cannot be fought in `league` from options.start, as a sentence;
// empty when every bout's history dates fit the calendar (its title bout's too, when it is to
// end with one). A boxer whose history already runs past
// the season's dates has his bouts dated a second after each other from his latest one, which
// must fit as well. Fails when a history cannot be read (reported).
data::Status SeasonCalendarRefusal(data::League& league, const DivisionBoxers& boxers,
                                   const SeasonOptions& options, std::string& refusal);

// The seed of bout k, fought at `when`, as SeasonOptions::seed says.
inline std::uint16_t SeasonBoutSeed(const SeasonOptions& options, std::uint64_t k,
                                    std::time_t when) {
  return options.seed ? static_cast<std::uint16_t>((*options.seed + k) & 0xFFFFu)
                      : static_cast<std::uint16_t>(static_cast<std::uint64_t>(when) & 0xFFFFu);
}

// Hands each bout of a season of n boxers to `visit` in the order they are fought, one at a
// time, so that a season of any size needs no memory for its schedule; stops as soon as `visit`
// returns false. Returns false when it was stopped.
template <typename Visit>
bool ForEachSeasonBout(std::size_t boxers, const SeasonOptions& options, Visit&& visit);

// The pairings of a season of n boxers in the order they are fought (for small seasons).
std::vector<SeasonBout> SeasonSchedule(std::size_t boxers, const SeasonOptions& options);

// Watches a season being fought: asked before the first bout (false fights none) and told after
// each bout, posted (false stops the season before the next bout, so every posted bout is whole).
class SeasonObserver {
 public:
  virtual ~SeasonObserver() = default;
  virtual bool starting(std::size_t boxers, std::uint64_t bouts) = 0;
  virtual bool fought(std::uint64_t done, std::uint64_t bouts) = 0;
};

// One boxer's season: his bouts that ran to their end, by outcome.
struct SeasonStanding {
  std::uint32_t wins = 0;
  std::uint32_t draws = 0;
  std::uint32_t losses = 0;
  std::uint32_t insideDistance = 0;  // wins by KO, TKO or the physician's stoppage
  // Two for a win, one for a draw.
  std::uint32_t points() const { return 2 * wins + draws; }
};

// The season's table as indices into `standings`, best first: more points, then more wins, then
// more wins inside the distance, then the boxer who comes first in the division's file.
std::vector<std::size_t> SeasonOrder(const std::vector<SeasonStanding>& standings);

// The corners of the season's title bout: for a vacant title (no `champion`) the best of the
// season against the next best; for a held one the champion against the best of the others.
// nullopt when the season had fewer than two boxers.
std::optional<std::pair<std::size_t, std::size_t>> SeasonTitlePair(
    const std::vector<SeasonStanding>& standings, std::optional<std::size_t> champion);

// The title bout a season ended with.
struct SeasonTitleBout {
  bool fought = false;
  std::size_t first = 0;  // indices into the division's boxers; the champion, if any, first
  std::size_t second = 0;
  std::time_t when = 0;
  std::uint32_t number = 0;  // its log number
  data::FinishedBout bout;   // as the log holds it
  data::TitleEvent event = data::TitleEvent::None;
  std::string words;    // what it did to the title, as the listings say it
  std::string refusal;  // why none was fought, when one was asked for
};

struct SeasonReport {
  std::size_t boxers = 0;
  std::uint64_t scheduled = 0;      // bouts of the whole season
  std::size_t bouts = 0;            // bouts fought to their end
  bool stopped = false;             // the observer stopped the season early
  std::size_t postingFailures = 0;  // boxers whose posting failed (already reported)
  std::uint64_t posted = 0;         // bouts posted whole (RunSeason)
  std::uint64_t failedBout = 0;     // the first bout (from 1) whose posting failed; 0 when none
  data::Status postingFailure;      // why the last posting that failed did
  BoutTally tally;                  // seen from the first corner of each bout
  NarrationCoverage coverage;
  std::vector<SeasonStanding> standings;  // by index into the division's boxers
  SeasonTitleBout title;
};

// Fights the season of the division in `league` and posts every bout at its date, then the title
// bout when one is asked for and the season was not stopped. Fails, before any bout is fought,
// when the division's boxer file cannot be read (the record manager's failure), holds fewer than
// two boxers or its season does not fit the calendar (SeasonCalendarRefusal).
data::Status RunSeason(data::League& league, const SeasonOptions& options, SeasonReport& report,
                       SeasonObserver* observer = nullptr);

// Fights the season of boxers already read; each bout is posted through `poster` (which may be
// nullptr) when it is destroyed, and told the bout's date before it is fought.
class DatedPoster : public records::ResultPoster {
 public:
  virtual void setDate(std::time_t when) = 0;
};
void FightSeason(const DivisionBoxers& boxers, const SeasonOptions& options, DatedPoster* poster,
                 SeasonReport& report, SeasonObserver* observer = nullptr);

// One bout of the schedule, fought and posted whole (both boxers) before it returns, and counted
// into `report`. A caller that fights the schedule bout by bout may stop between any two.
void FightSeasonBout(const DivisionBoxers& boxers, const SeasonOptions& options,
                     const SeasonBout& scheduled, DatedPoster* poster, SeasonReport& report);

// Posts as the desktop program does, at the date it is told, and counts the postings that fail
// (each failure has been reported already). The season is one action on the league
// (data::PostingAction): its files stay open from the first bout to the poster's end, and its
// bouts are posted kSeasonGroupBouts at a time (fewer when their boxers would outnumber the 64
// histories an action keeps open), each group's log entries synced together and each boxer's
// history records of the group written in one transaction (a boxer of a 42-boxer division
// fights about twelve times in a group); the last group is posted when the poster ends. A bout
// counts as posted when its group is.
inline constexpr std::size_t kSeasonGroupBouts = 256;
class SeasonPoster final : public DatedPoster {
 public:
  SeasonPoster(data::League& league, std::size_t& failures);
  ~SeasonPoster() override;
  void setDate(std::time_t when) override;
  // Marks the bouts posted from now on as fought for the division's title.
  void setTitle(bool title);
  // The log number of the last bout posted; 0 before the first.
  std::uint32_t lastNumber() const;
  // Queues the bout for its group; false when a group that it completed had a bout that failed.
  bool postBout(const records::BoutFacts& facts) override;
  // Posts the bouts still waiting in the last group, counting their failures as postBout does.
  void flush();
  // The bouts handed to postBout that are posted whole (their groups done), and the first of them
  // (from 1) whose posting failed, 0 when none did.
  std::uint64_t posted() const { return m_posted; }
  std::uint64_t failedBout() const { return m_failedBout; }
  // Why the last posting that failed did.
  const data::Status& lastFailure() const;

 private:
  void tally(std::size_t failed);

  std::unique_ptr<data::PostingAction> m_action;
  std::time_t m_when = 0;
  bool m_title = false;
  std::size_t& m_failures;
  std::uint64_t m_handed = 0;      // bouts handed to postBout
  std::uint64_t m_groupStart = 0;  // of them, those before the group being filled
  std::uint64_t m_posted = 0;
  std::uint64_t m_failedBout = 0;
};

// The season's title bout (options.titleRounds) after its last bout, fought and posted through
// `poster` as a title bout at the next day of the season, as SeasonTitlePair chooses its corners
// from the titles as the bout log has them. Sets report.title; false with its refusal when none
// was fought (the title held by a boxer who is not among the division's, the log unreadable, a
// posting that failed).
bool FightSeasonTitleBout(data::League& league, const DivisionBoxers& boxers,
                          const SeasonOptions& options, SeasonPoster& poster, SeasonReport& report);

template <typename Visit>
bool ForEachSeasonBout(std::size_t boxers, const SeasonOptions& options, Visit&& visit) {
  if (boxers < 2) return true;
  // The circle method: with an even count m (a day off standing in for the last place when the
  // division's count is odd), boxer m - 1 meets boxer d on day d, and the others pair off as
  // d + i against d - i (mod m - 1); every pair meets on exactly one of the m - 1 days.
  const std::uint64_t n = boxers;
  const std::uint64_t m = n + (n % 2);
  const std::uint64_t days = m - 1;
  std::uint64_t k = 0;
  for (std::uint64_t day = 0; day < days; ++day) {
    std::uint64_t slot = 0;
    for (std::uint64_t i = 0; i < m / 2; ++i) {
      const std::uint64_t a = i == 0 ? day : (day + i) % days;
      const std::uint64_t b = i == 0 ? m - 1 : (day + days - i) % days;
      if (a >= n || b >= n) continue;  // the day off
      const std::size_t low = static_cast<std::size_t>(std::min(a, b));
      const std::size_t high = static_cast<std::size_t>(std::max(a, b));
      SeasonBout bout;
      const bool swap = ((low + high) % 2) == 1;
      bout.first = swap ? high : low;
      bout.second = swap ? low : high;
      bout.when = SeasonBoutDate(options, day, slot++);
      bout.seed = SeasonBoutSeed(options, k, bout.when);
      ++k;
      if (!visit(bout)) return false;
    }
  }
  return true;
}

}  // namespace ringwald::roster
