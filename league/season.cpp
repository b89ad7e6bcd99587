// SPDX-License-Identifier: GPL-3.0-or-later
#include "league/season.h"

#include <memory>

#include "data/bout_poster.h"
#include "data/local_date.h"
#include "engine/bout.h"

namespace ringwald::roster {

std::uint64_t SeasonBoutCount(std::size_t boxers) {
  const auto n = static_cast<std::uint64_t>(boxers);
  return n < 2 ? 0 : n * (n - 1) / 2;
}

std::time_t SeasonBoutDate(const SeasonOptions& options, std::uint64_t k) {
  return data::CalendarDaysLater(options.start, static_cast<std::int64_t>(k));
}

std::vector<SeasonBout> SeasonSchedule(std::size_t boxers, const SeasonOptions& options) {
  std::vector<SeasonBout> schedule;
  ForEachSeasonBout(boxers, options, [&schedule](const SeasonBout& bout) {
    schedule.push_back(bout);
    return true;
  });
  return schedule;
}

void FightSeasonBout(const DivisionBoxers& boxers, const SeasonOptions& options,
                     const SeasonBout& scheduled, DatedPoster* poster, SeasonReport& report) {
  report.boxers = boxers.keys.size();
  auto request = std::make_unique<engine::BoutRequest>();
  request->rounds = options.rounds;
  request->division = options.division;
  request->first = boxers.records[scheduled.first];
  request->second = boxers.records[scheduled.second];
  if (poster) poster->setDate(scheduled.when);
  // The bout posts both boxers' results when it is destroyed, at the end of this block.
  engine::Bout bout(*request, report.coverage, poster, scheduled.seed);
  if (!bout.run()) {
    ++report.tally.bouts;
    ++report.tally.unfinished;
    return;
  }
  CountBout(bout, report.tally);
  ++report.bouts;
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
    : m_action(std::make_unique<data::PostingAction>(league)),
      m_poster(std::make_unique<data::BoutPoster>(league)),
      m_failures(failures) {}

SeasonPoster::~SeasonPoster() = default;

void SeasonPoster::setDate(std::time_t when) {
  static_cast<data::BoutPoster&>(*m_poster).setWhen(when);
}

bool SeasonPoster::postBout(const records::BoutFacts& facts) {
  const bool ok = m_poster->postBout(facts);
  if (!ok) m_failures += 2;  // both boxers' postings
  return ok;
}

bool RunSeason(data::League& league, const SeasonOptions& options, SeasonReport& report,
               std::string& error, SeasonObserver* observer) {
  DivisionBoxers boxers;
  if (data::Status loaded = LoadDivision(league, options.division, boxers); !loaded) {
    error = loaded.message();
    return false;
  }
  if (boxers.keys.size() < 2) {
    error = "the division holds fewer than two boxers";
    return false;
  }
  SeasonPoster poster(league, report.postingFailures);
  FightSeason(boxers, options, &poster, report, observer);
  return true;
}

}  // namespace ringwald::roster
