// SPDX-License-Identifier: GPL-3.0-or-later
#include "league/season.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <numeric>

#include "data/bout_poster.h"
#include "data/boxer_file.h"
#include "data/boxer_name.h"
#include "data/division_name.h"
#include "data/history_file.h"
#include "data/history_record.h"
#include "data/local_date.h"
#include "engine/bout.h"

namespace ringwald::roster {

std::uint64_t SeasonBoutCount(std::size_t boxers) {
  const auto n = static_cast<std::uint64_t>(boxers);
  return n < 2 ? 0 : n * (n - 1) / 2;
}

std::uint64_t SeasonDays(std::size_t boxers) {
  if (boxers < 2) return 0;
  return boxers % 2 == 0 ? boxers - 1 : boxers;
}

std::uint64_t SeasonCardSize(std::size_t boxers) { return boxers / 2; }

std::time_t SeasonBoutDate(const SeasonOptions& options, std::uint64_t day, std::uint64_t slot) {
  return data::CalendarDaysLater(options.start, static_cast<std::int64_t>(day)) +
         static_cast<std::time_t>(slot);
}

std::time_t SeasonDateOfBout(std::size_t boxers, const SeasonOptions& options, std::uint64_t k) {
  const std::uint64_t card = SeasonCardSize(boxers);
  if (card == 0) return options.start;
  return SeasonBoutDate(options, k / card, k % card);
}

std::time_t SeasonTitleBoutDate(std::size_t boxers, const SeasonOptions& options) {
  return SeasonBoutDate(options, SeasonDays(boxers), 0);
}

std::time_t SeasonLastDate(std::size_t boxers, const SeasonOptions& options) {
  const std::uint64_t bouts = SeasonBoutCount(boxers);
  return bouts == 0 ? options.start : SeasonDateOfBout(boxers, options, bouts - 1);
}

data::Status SeasonCalendarRefusal(data::League& league, const DivisionBoxers& boxers,
                                   const SeasonOptions& options, std::string& refusal) {
  refusal.clear();
  const std::size_t n = boxers.keys.size();
  if (n < 2) return {};
  const std::int64_t last =
      options.titleRounds != 0 ? SeasonTitleBoutDate(n, options) : SeasonLastDate(n, options);
  if (options.start < 0 || last > kLastPostingTime) {
    refusal = "the season's " + std::to_string(SeasonBoutCount(n)) + " bouts take " +
              std::to_string(SeasonDays(n)) + " days from " + data::IsoDate(options.start) +
              " to " + data::IsoDate(last) +
              ", past 2106-02-07, where the fight histories' dates "
              "end; start it earlier";
    return {};
  }
  // Each boxer fights n - 1 bouts; one whose history already ends after a bout's date has it
  // dated a second after his latest.
  const auto bouts = static_cast<std::int64_t>(n - 1 + (options.titleRounds != 0 ? 1 : 0));
  for (std::size_t i = 0; i < n; ++i) {
    std::optional<std::uint32_t> latest;
    const std::string stem = data::HistoryStemOf(boxers.records[i]);
    // A history that is no file at all (or has an unsafe name) is left to his first posting,
    // which fails and says why.
    const std::optional<std::string> path = league.historyFilePath(stem);
    std::error_code ec;
    if (!path || !std::filesystem::is_regular_file(*path, ec)) continue;
    if (const data::Status read =
            data::LatestHistoryDateForPosting(league, boxers.records[i], options.division, latest);
        !read) {
      return read.isRecordManager()
                 ? read
                 : data::Status::Failed(stem +
                                        ".REC: the latest bout of the history cannot be read");
    }
    if (latest && static_cast<std::int64_t>(*latest) + bouts > kLastPostingTime) {
      refusal = data::FormatBoxerName(boxers.keys[i]) + "'s fight history already runs to " +
                data::IsoDate(*latest) + "; his " + std::to_string(bouts) +
                " bouts of the season would be dated past 2106-02-07, where the fight "
                "histories' dates end";
      return {};
    }
  }
  return {};
}

std::vector<SeasonBout> SeasonSchedule(std::size_t boxers, const SeasonOptions& options) {
  std::vector<SeasonBout> schedule;
  ForEachSeasonBout(boxers, options, [&schedule](const SeasonBout& bout) {
    schedule.push_back(bout);
    return true;
  });
  return schedule;
}

std::vector<std::size_t> SeasonOrder(const std::vector<SeasonStanding>& standings) {
  std::vector<std::size_t> order(standings.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  // Stable: boxers level on every count keep the division file's order.
  std::stable_sort(order.begin(), order.end(), [&standings](std::size_t a, std::size_t b) {
    const SeasonStanding& x = standings[a];
    const SeasonStanding& y = standings[b];
    if (x.points() != y.points()) return x.points() > y.points();
    if (x.wins != y.wins) return x.wins > y.wins;
    return x.insideDistance > y.insideDistance;
  });
  return order;
}

std::optional<std::pair<std::size_t, std::size_t>> SeasonTitlePair(
    const std::vector<SeasonStanding>& standings, std::optional<std::size_t> champion) {
  if (standings.size() < 2) return std::nullopt;
  const std::vector<std::size_t> order = SeasonOrder(standings);
  if (!champion) return std::pair(order[0], order[1]);
  const std::size_t challenger = order[0] == *champion ? order[1] : order[0];
  return std::pair(*champion, challenger);
}

namespace {

// Fights one bout of the season's boxers, posted through `poster` before this returns, and
// counts it into the season's figures when `counted` (the title bout after the season is not).
// Returns whether it ran to its end.
bool FightAndCount(const DivisionBoxers& boxers, const SeasonOptions& options, std::uint16_t rounds,
                   const SeasonBout& scheduled, DatedPoster* poster, SeasonReport& report,
                   bool counted) {
  report.boxers = boxers.keys.size();
  report.standings.resize(report.boxers);
  auto request = std::make_unique<engine::BoutRequest>();
  request->rounds = rounds;
  request->division = options.division;
  request->first = boxers.records[scheduled.first];
  request->second = boxers.records[scheduled.second];
  if (poster) poster->setDate(scheduled.when);
  // The bout posts both boxers' results when it is destroyed, at the end of this block.
  engine::Bout bout(*request, report.coverage, poster, scheduled.seed);
  const bool finished = bout.run();
  if (!counted) return finished;
  if (!finished) {
    ++report.tally.bouts;
    ++report.tally.unfinished;
    return false;
  }
  CountBout(bout, report.tally);
  ++report.bouts;
  SeasonStanding& first = report.standings[scheduled.first];
  SeasonStanding& second = report.standings[scheduled.second];
  if (bout.result() == records::BoutResult::Draw || bout.winner() == nullptr) {
    ++first.draws;
    ++second.draws;
    return true;
  }
  SeasonStanding& winner = bout.winner() == &bout.first() ? first : second;
  SeasonStanding& loser = bout.winner() == &bout.first() ? second : first;
  ++winner.wins;
  ++loser.losses;
  if (bout.result() != records::BoutResult::Decision) ++winner.insideDistance;
  return true;
}

// What the season's title bout between `first` and `second` did to the title, as a sentence.
std::string TitleBoutWords(const data::DivisionTitle& title, data::TitleEvent event,
                           const records::BoxerKey& first, const records::BoxerKey& second) {
  const data::Reign* reign = title.champion();
  switch (event) {
    case data::TitleEvent::WonVacant:
    case data::TitleEvent::ChangedHands:
      if (reign) return data::ChampionName(reign->champion) + " " + data::HowWonWords(*reign);
      break;
    case data::TitleEvent::Defended:
      if (reign) {
        const records::BoxerKey& challenger = reign->champion == first ? second : first;
        return data::ChampionName(reign->champion) + " keeps the title against " +
               data::ChampionName(challenger) + ", " + data::DefencesWords(reign->defences);
      }
      break;
    case data::TitleEvent::DrawnVacant:
      return data::ChampionName(first) + " and " + data::ChampionName(second) +
             " drew: the title stays vacant";
    default:
      break;
  }
  return "the title is as it was";
}

}  // namespace

void FightSeasonBout(const DivisionBoxers& boxers, const SeasonOptions& options,
                     const SeasonBout& scheduled, DatedPoster* poster, SeasonReport& report) {
  FightAndCount(boxers, options, options.rounds, scheduled, poster, report, true);
}

bool FightSeasonTitleBout(data::League& league, const DivisionBoxers& boxers,
                          const SeasonOptions& options, SeasonPoster& poster,
                          SeasonReport& report) {
  SeasonTitleBout& result = report.title;
  result = SeasonTitleBout{};
  poster.flush();  // the title is as the season's bouts leave it
  report.standings.resize(boxers.keys.size());
  data::Championships titles;
  if (!data::ReadChampionships(league, titles)) {
    result.refusal = "the bout log cannot be read";
    return false;
  }
  const data::DivisionTitle& title = titles.of(options.division);
  std::optional<std::size_t> champion;
  if (const data::Reign* reign = title.champion()) {
    const auto found = std::find(boxers.keys.begin(), boxers.keys.end(), reign->champion);
    if (found == boxers.keys.end()) {
      result.refusal = data::ChampionName(reign->champion) + " holds the " +
                       data::DivisionName(options.division) +
                       " title and is not among the weight class's boxers";
      return false;
    }
    champion = static_cast<std::size_t>(found - boxers.keys.begin());
  }
  const auto pair = SeasonTitlePair(report.standings, champion);
  if (!pair) {
    result.refusal = "a title bout needs two boxers";
    return false;
  }
  result.refusal = data::TitleBoutRefusal(title, boxers.keys[pair->first],
                                          boxers.keys[pair->second], options.titleRounds);
  if (!result.refusal.empty()) return false;
  // The day after the season's last card, with the seed the schedule would give it.
  const std::uint64_t k = SeasonBoutCount(boxers.keys.size());
  SeasonBout scheduled;
  scheduled.first = pair->first;
  scheduled.second = pair->second;
  scheduled.when = SeasonTitleBoutDate(boxers.keys.size(), options);
  scheduled.seed = SeasonBoutSeed(options, k, scheduled.when);
  result.first = scheduled.first;
  result.second = scheduled.second;
  result.when = scheduled.when;
  const std::size_t failures = report.postingFailures;
  poster.setTitle(true);
  const bool finished =
      FightAndCount(boxers, options, options.titleRounds, scheduled, &poster, report, false);
  poster.setTitle(false);
  poster.flush();
  if (!finished) {
    result.refusal = "the title bout did not run to its end";
    return false;
  }
  if (report.postingFailures != failures) {
    result.refusal = "the title bout could not be posted";
    return false;
  }
  // What it did, read back from the log as every listing reads it.
  result.number = poster.lastNumber();
  data::LoggedBout entry;
  if (data::ReadBout(league, result.number, entry) != data::LogLookup::Found) {
    result.refusal = "the bout log cannot be read";
    return false;
  }
  result.fought = true;
  result.bout = entry.bout;
  result.event = data::ApplyLogEntry(titles, entry);
  result.words = TitleBoutWords(titles.of(options.division), result.event,
                                boxers.keys[result.first], boxers.keys[result.second]);
  return true;
}

void FightSeason(const DivisionBoxers& boxers, const SeasonOptions& options, DatedPoster* poster,
                 SeasonReport& report, SeasonObserver* observer) {
  report.boxers = boxers.keys.size();
  report.scheduled = SeasonBoutCount(report.boxers);
  if (observer && !observer->starting(report.boxers, report.scheduled)) {
    report.stopped = true;
    return;
  }
  std::uint64_t done = 0;
  const bool whole = ForEachSeasonBout(report.boxers, options, [&](const SeasonBout& scheduled) {
    FightSeasonBout(boxers, options, scheduled, poster, report);
    ++done;
    return observer == nullptr || observer->fought(done, report.scheduled);
  });
  report.stopped = !whole && done < report.scheduled;
}

SeasonPoster::SeasonPoster(data::League& league, std::size_t& failures)
    : m_action(std::make_unique<data::PostingAction>(league, kSeasonGroupBouts)),
      m_failures(failures) {}

SeasonPoster::~SeasonPoster() { flush(); }

void SeasonPoster::setDate(std::time_t when) { m_when = when; }

void SeasonPoster::setTitle(bool title) { m_title = title; }

std::uint32_t SeasonPoster::lastNumber() const { return m_action->lastNumber(); }

const data::Status& SeasonPoster::lastFailure() const { return m_action->lastFailure(); }

bool SeasonPoster::postBout(const records::BoutFacts& facts) {
  ++m_handed;
  const std::size_t groups = m_action->groupsPosted();
  data::FinishedBout bout = data::ToFinishedBout(facts);
  bout.title = m_title;
  const std::size_t failed = m_action->post(bout, m_when);
  if (m_action->groupsPosted() != groups) tally(failed);
  return failed == 0;
}

void SeasonPoster::flush() {
  const std::size_t groups = m_action->groupsPosted();
  const std::size_t failed = m_action->flush();
  if (m_action->groupsPosted() != groups) tally(failed);
}

void SeasonPoster::tally(std::size_t failed) {
  m_failures += 2 * failed;  // both boxers' postings
  const std::vector<std::uint32_t>& numbers = m_action->lastGroup();
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    if (numbers[i] != 0) {
      ++m_posted;
    } else if (m_failedBout == 0) {
      m_failedBout = m_groupStart + i + 1;
    }
  }
  m_groupStart = m_handed;
}

data::Status RunSeason(data::League& league, const SeasonOptions& options, SeasonReport& report,
                       SeasonObserver* observer) {
  DivisionBoxers boxers;
  if (data::Status loaded = LoadDivision(league, options.division, boxers); !loaded) return loaded;
  if (boxers.keys.size() < 2) {
    return data::Status::Failed("the division holds fewer than two boxers");
  }
  // The season's action is open from its check of the dates on, so that the histories it reads
  // there stay open for its postings.
  SeasonPoster poster(league, report.postingFailures);
  std::string refusal;
  if (data::Status read = SeasonCalendarRefusal(league, boxers, options, refusal); !read) {
    return read;
  }
  if (!refusal.empty()) return data::Status::Failed(refusal);
  FightSeason(boxers, options, &poster, report, observer);
  poster.flush();
  report.posted = poster.posted();
  report.failedBout = poster.failedBout();
  // A season stopped early, or by a posting that failed, has no title bout.
  if (options.titleRounds != 0 && !report.stopped && report.postingFailures == 0) {
    FightSeasonTitleBout(league, boxers, options, poster, report);
  }
  report.postingFailure = poster.lastFailure();
  return {};
}

}  // namespace ringwald::roster
