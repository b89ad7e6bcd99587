// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/titles.h"

#include <algorithm>

#include "data/boxer_name.h"
#include "data/division_name.h"
#include "data/file_identity.h"
#include "data/local_date.h"

namespace ringwald::data {
namespace {

bool Holds(const Reign& reign, const records::BoxerKey& key) { return reign.champion == key; }

Reign* Current(DivisionTitle& title) {
  if (title.reigns.empty() || title.reigns.back().end != ReignEnd::Holding) return nullptr;
  return &title.reigns.back();
}

Reign NewReign(const LoggedBout& e, const records::BoxerKey& winner, const records::BoxerKey& loser,
               bool vacant) {
  Reign reign;
  reign.champion = winner;
  reign.beaten = loser;
  reign.wonRounds = e.bout.scheduledRounds;
  reign.wonIn = e.number;
  reign.wonAt = e.posted;
  reign.wonVacant = vacant;
  reign.wonBy = e.bout.result;
  reign.wonInRound = e.bout.stoppageRound;
  return reign;
}

}  // namespace

bool IsTitleBoutLength(int rounds) { return rounds == 12 || rounds == 15; }

const Reign* DivisionTitle::champion() const {
  if (reigns.empty() || reigns.back().end != ReignEnd::Holding) return nullptr;
  return &reigns.back();
}

Championships::Championships() {
  for (int d = 0; d < kDivisionCount; ++d) titles[static_cast<std::size_t>(d)].division = d;
}

bool Championships::isTitleBout(std::uint32_t number) const {
  return std::binary_search(titleBouts.begin(), titleBouts.end(), number);
}

TitleEvent ApplyLogEntry(Championships& titles, const LoggedBout& e) {
  if (e.state != BoutState::Posted) return TitleEvent::None;
  if (e.bout.division < 0 || e.bout.division >= kDivisionCount) return TitleEvent::None;
  DivisionTitle& title = titles.of(e.bout.division);
  Reign* reign = Current(title);
  if (e.kind == EntryKind::Vacated) {
    if (!reign) return TitleEvent::Void;
    reign->end = ReignEnd::Vacated;
    reign->endedIn = e.number;
    reign->endedAt = e.posted;
    return TitleEvent::Vacated;
  }
  const FinishedBout& b = e.bout;
  if (!b.title) return TitleEvent::None;
  const records::BoxerKey first = records::KeyOf(b.first);
  const records::BoxerKey second = records::KeyOf(b.second);
  if (!IsTitleBoutLength(b.scheduledRounds) || first == second) return TitleEvent::Void;
  const bool drawn = b.winner == BoutWinner::None;
  const records::BoxerKey& winner = b.winner == BoutWinner::First ? first : second;
  const records::BoxerKey& loser = b.winner == BoutWinner::First ? second : first;
  TitleEvent event = TitleEvent::Void;
  if (!reign) {
    if (drawn) {
      event = TitleEvent::DrawnVacant;
    } else {
      title.reigns.push_back(NewReign(e, winner, loser, true));
      event = TitleEvent::WonVacant;
    }
  } else if (!Holds(*reign, first) && !Holds(*reign, second)) {
    return TitleEvent::Void;
  } else if (drawn || Holds(*reign, winner)) {
    ++reign->defences;
    event = TitleEvent::Defended;
  } else {
    reign->end = ReignEnd::Lost;
    reign->endedIn = e.number;
    reign->endedAt = e.posted;
    reign->lostBy = b.result;
    reign->lostInRound = b.stoppageRound;
    reign->lostRounds = b.scheduledRounds;
    reign->lostTo = winner;
    title.reigns.push_back(NewReign(e, winner, loser, false));
    event = TitleEvent::ChangedHands;
  }
  titles.titleBouts.push_back(e.number);
  return event;
}

Status ReadChampionships(const League& league, Championships& titles) {
  Championships read;
  if (Status listed = ListTitleEntries(league,
                                       [&](const LoggedBout& e) {
                                         ApplyLogEntry(read, e);
                                         return true;
                                       });
      !listed) {
    return listed;
  }
  titles = std::move(read);
  return {};
}

Status TitleBoutDates(const League& league, const records::BoxerKey& boxer,
                      std::vector<std::uint32_t>& dates) {
  Championships titles;
  std::vector<std::uint32_t> found;
  if (Status listed = ListTitleEntries(league,
                                       [&](const LoggedBout& e) {
                                         if (!IsTitleBoutEvent(ApplyLogEntry(titles, e))) {
                                           return true;
                                         }
                                         if (records::KeyOf(e.bout.first) == boxer) {
                                           found.push_back(e.sides[0].date);
                                         }
                                         if (records::KeyOf(e.bout.second) == boxer) {
                                           found.push_back(e.sides[1].date);
                                         }
                                         return true;
                                       });
      !listed) {
    return listed;
  }
  std::sort(found.begin(), found.end());
  dates = std::move(found);
  return {};
}

std::string TitleBoutRefusal(const DivisionTitle& title, const records::BoxerKey& first,
                             const records::BoxerKey& second, int rounds) {
  if (!IsTitleBoutLength(rounds)) {
    return "a title bout is 12 or 15 rounds, not " + std::to_string(rounds);
  }
  if (first == second) return "a title bout needs two boxers";
  const Reign* reign = title.champion();
  if (reign && !Holds(*reign, first) && !Holds(*reign, second)) {
    return ChampionName(reign->champion) + " holds the " + DivisionName(title.division) +
           " title: a title bout must have the champion in it";
  }
  return {};
}

namespace {

// "KO in round 4", "TKO in round 9", "decision".
std::string HowWords(records::BoutResult result, std::uint16_t round) {
  switch (result) {
    case records::BoutResult::Ko:
      return "KO in round " + std::to_string(round);
    case records::BoutResult::Tko:
    case records::BoutResult::PhysicianTko:
      return "TKO in round " + std::to_string(round);
    case records::BoutResult::Decision:
    case records::BoutResult::Draw:
      break;
  }
  return "decision";
}

}  // namespace

std::string HowWonWords(const Reign& r) {
  return "won " + IsoDate(r.wonAt) + ", bout " + std::to_string(r.wonIn) +
         (r.wonVacant ? ", vacant title, " : ", ") + HowWords(r.wonBy, r.wonInRound) + " over " +
         ChampionName(r.beaten);
}

std::string HowEndedWords(const Reign& r) {
  switch (r.end) {
    case ReignEnd::Holding:
      return "champion";
    case ReignEnd::Vacated:
      return "vacated " + IsoDate(r.endedAt) + ", entry " + std::to_string(r.endedIn);
    case ReignEnd::Lost:
      break;
  }
  return "lost " + IsoDate(r.endedAt) + ", bout " + std::to_string(r.endedIn) + ", to " +
         ChampionName(r.lostTo) + " by " + HowWords(r.lostBy, r.lostInRound);
}

std::string DefencesWords(int count) {
  return std::to_string(count) + (count == 1 ? " defence" : " defences");
}

std::string TitleBoutHeading(int division) { return DivisionName(division) + " title bout"; }

std::string ChampionName(const records::BoxerKey& key) {
  return SingleSpaced(FormatBoxerName(key));
}

}  // namespace ringwald::data
