// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The championships: one title per weight class, kept by nothing but the bout log. Reading the
// log in order gives every title's lineage, so that posting, undoing and replaying a bout keep
// the titles exact with nothing else to update. docs/championships.md states the rules for the
// league's players; TitleEventOf is their one home.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/bout_log.h"
#include "data/data_path.h"
#include "records/bout_result.h"
#include "records/boxer_record.h"

namespace ringwald::data {

// The lengths a title bout may have.
bool IsTitleBoutLength(int rounds);

// What one entry of the log did to its division's title.
enum class TitleEvent {
  None,          // a bout not fought for the title, or an entry that is undone
  WonVacant,     // the winner of a title bout for the vacant title became champion
  DrawnVacant,   // a title bout for the vacant title was drawn: it stays vacant
  Defended,      // the champion won or drew a title bout and keeps the title
  ChangedHands,  // the challenger beat the champion and is champion now
  Vacated,       // the champion gave the title up
  Void,          // a title mark or a vacating that does not fit the title as it stood then
};

// A title bout that counted as one (a Void mark did not).
inline bool IsTitleBoutEvent(TitleEvent event) {
  return event == TitleEvent::WonVacant || event == TitleEvent::DrawnVacant ||
         event == TitleEvent::Defended || event == TitleEvent::ChangedHands;
}

enum class ReignEnd { Holding, Lost, Vacated };

// One champion's time with the title.
struct Reign {
  records::BoxerKey champion{};
  std::uint32_t wonIn = 0;     // the log number of the bout that won it
  std::uint32_t wonAt = 0;     // its posting time, seconds since 1970
  bool wonVacant = true;       // won the vacant title; false: taken from the champion before
  records::BoxerKey beaten{};  // the loser of that bout
  records::BoutResult wonBy = records::BoutResult::Decision;
  std::uint16_t wonInRound = 0;  // the stoppage round of the winning bout; 0 for a decision
  std::uint16_t wonRounds = 0;   // its scheduled rounds
  int defences = 0;
  ReignEnd end = ReignEnd::Holding;
  std::uint32_t endedIn = 0;  // the log number of the bout that lost it or of the vacating
  std::uint32_t endedAt = 0;
  records::BoutResult lostBy = records::BoutResult::Decision;  // when Lost
  std::uint16_t lostInRound = 0;
  std::uint16_t lostRounds = 0;
  records::BoxerKey lostTo{};  // when Lost: the new champion
};

// One weight class's title: its reigns, the first first.
struct DivisionTitle {
  int division = 0;
  std::vector<Reign> reigns;
  // The reign going on, or nullptr when the title is vacant.
  const Reign* champion() const;
};

struct Championships {
  Championships();
  std::array<DivisionTitle, kDivisionCount> titles;
  // The log numbers of the bouts that counted as title bouts, ascending.
  std::vector<std::uint32_t> titleBouts;
  DivisionTitle& of(int division) { return titles.at(static_cast<std::size_t>(division)); }
  const DivisionTitle& of(int division) const {
    return titles.at(static_cast<std::size_t>(division));
  }
  bool isTitleBout(std::uint32_t number) const;
};

// What `entry` does to the titles as they stand; applies it. Entries must come in log order.
TitleEvent ApplyLogEntry(Championships& titles, const LoggedBout& entry);

// Every title from the league's bout log (all vacant in a league without one). Fails as
// ListLogEntries fails (reported).
Status ReadChampionships(const League& league, Championships& titles);

// The history dates of `boxer`'s bouts that counted as title bouts, ascending, from the log (a
// bout's date in the boxer's own history). Fails as reported.
Status TitleBoutDates(const League& league, const records::BoxerKey& boxer,
                      std::vector<std::uint32_t>& dates);

// Why a bout of `rounds` rounds between `first` and `second` cannot be fought for `title`, as a
// sentence; empty when it can.
std::string TitleBoutRefusal(const DivisionTitle& title, const records::BoxerKey& first,
                             const records::BoxerKey& second, int rounds);

// A reign in words, as the listings show it: how it was won ("won 1992-03-14, bout 3, vacant
// title, KO in round 4 over FRAZIER JOE (USA)") and how it ended ("champion", "vacated
// 1993-01-02, entry 9", "lost 1993-05-01, bout 12, to NORTON KEN (USA) by decision").
std::string HowWonWords(const Reign& reign);
std::string HowEndedWords(const Reign& reign);
// "1 defence", "2 defences".
std::string DefencesWords(int defences);

// The line that opens a title bout's narration: "Heavyweight title bout".
std::string TitleBoutHeading(int division);

// The champion's name as the windows and listings write it ("Larry Holmes").
std::string ChampionName(const records::BoxerKey& key);

}  // namespace ringwald::data
