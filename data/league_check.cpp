// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/league_check.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "data/bout_log.h"
#include "data/boxer_file.h"
#include "data/boxer_name.h"
#include "data/btrieve.h"
#include "data/data_failure.h"
#include "data/data_path.h"
#include "data/file_identity.h"
#include "data/history_file.h"
#include "data/history_record.h"
#include "data/league.h"
#include "data/posting.h"
#include "data/ratings_file.h"
#include "data/ratings_record.h"
#include "resources/error_report.h"

namespace ringwald::data {
namespace {

// The failures of the listings are the check's answer, not message boxes.
class Silent final : public resources::MessagePresenter {
 public:
  Silent() : m_previous(resources::SetMessagePresenter(this)) {}
  ~Silent() override { resources::SetMessagePresenter(m_previous); }
  Silent(const Silent&) = delete;
  Silent& operator=(const Silent&) = delete;
  void present(const resources::MessageBox&) override {}

 private:
  resources::MessagePresenter* m_previous;
};

bool Exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

std::string NameOf(const records::BoxerKey& key) { return SingleSpaced(FormatBoxerName(key)); }

std::string Figures(std::uint64_t wins, std::uint64_t losses, std::uint64_t draws) {
  return std::to_string(wins) + "-" + std::to_string(losses) + "-" + std::to_string(draws);
}

// A boxer as the check meets him.
struct Boxer {
  std::string stem;
  bool rated = false;
  CareerLine career;
  // His place among the division's boxers, in the order of their keys.
  std::uint32_t index = 0;
  // The dates of his history records in order, each with the place of its opponent among the
  // division's boxers (kNoBoxer for one who is no longer in it): eight bytes a bout, so that a
  // league of many bouts is checked in little memory.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> bouts;
};

constexpr std::uint32_t kNoBoxer = UINT32_MAX;

// True when the history of `boxer` holds a record at `date` against the boxer at `opponent`.
bool HoldsBout(const Boxer& boxer, std::uint32_t date, std::uint32_t opponent) {
  auto line = std::lower_bound(boxer.bouts.begin(), boxer.bouts.end(),
                               std::pair<std::uint32_t, std::uint32_t>{date, 0});
  for (; line != boxer.bouts.end() && line->first == date; ++line) {
    if (line->second == opponent) return true;
  }
  return false;
}

// Reads one division: its boxers, their ratings lines and their histories.
std::string ReadDivision(const League& league, int division,
                         std::map<records::BoxerKey, Boxer>& boxers) {
  std::vector<records::BoxerKey> keys;
  if (const Status listed = ListBoxerKeys(league, division, keys); !listed) {
    return listed.messageWithProblem();
  }
  for (const records::BoxerKey& key : keys) {
    records::BoxerRecord record;
    if (const Status read = ReadBoxer(league, division, key, record); !read) {
      return read.messageWithProblem();
    }
    boxers[key].stem = HistoryStemOf(record);
  }
  std::string wrong;
  const std::string ratingsPath = league.divisionFilePath(division, DataFileKind::RatingsFile);
  const Status listed = ListRatings(league, division, 0, [&](const RatingsRecord& record) {
    auto found = boxers.find(RatingsKey(record));
    if (found == boxers.end()) {
      wrong = ratingsPath + ": rates " + NameOf(RatingsKey(record)) +
              ", who is no boxer of the division";
      return false;
    }
    if (!IsWellFormedCareerLine(record)) {
      wrong = ratingsPath + ": the career figures of " + NameOf(found->first) + " are damaged";
      return false;
    }
    found->second.rated = true;
    found->second.career = ParseCareerLine(record);
    return true;
  });
  if (!wrong.empty()) return wrong;
  if (!listed) return listed.messageWithProblem();
  std::uint32_t index = 0;
  for (auto& entry : boxers) entry.second.index = index++;
  for (auto& entry : boxers) {
    // Named, not bound: the history's reader below captures them.
    const auto& key = entry.first;
    auto& boxer = entry.second;
    if (!boxer.rated) return ratingsPath + ": has no career figures of " + NameOf(key);
    if (!IsSafeHistoryStem(boxer.stem)) {
      return league.divisionFilePath(division, DataFileKind::BoxerFile) + ": the history stem of " +
             NameOf(key) + " is not a file name";
    }
    const std::string historyPath = *league.historyFilePath(boxer.stem);
    HistoryEntry last;
    std::size_t lines = 0;
    const Status read = ListHistory(league, boxer.stem, [&](const HistoryRecord& record) {
      if (!IsWellFormedHistoryRecord(record)) {
        wrong = historyPath + ": a line of the history of " + NameOf(key) + " is damaged";
        return false;
      }
      last = ParseHistoryRecord(record);
      // A date past the log's can be no logged bout's.
      if (last.date >= 0 && last.date <= UINT32_MAX) {
        const auto opponent = boxers.find(last.opponent);
        boxer.bouts.emplace_back(static_cast<std::uint32_t>(last.date),
                                 opponent == boxers.end() ? kNoBoxer : opponent->second.index);
      }
      ++lines;
      return true;
    });
    if (!wrong.empty()) return wrong;
    if (!read) return read.messageWithProblem();
    std::sort(boxer.bouts.begin(), boxer.bouts.end());
    boxer.bouts.shrink_to_fit();
    const CareerLine& c = boxer.career;
    const std::uint64_t counted = std::uint64_t{c.wins} + c.losses + c.draws;
    if (counted != lines) {
      return ratingsPath + ": " + NameOf(key) + " stands at " + Figures(c.wins, c.losses, c.draws) +
             ", but his history " + historyPath + " holds " + std::to_string(lines) +
             (lines == 1 ? " bout" : " bouts");
    }
    if (lines > 0 && (last.wins != c.wins || last.losses != c.losses || last.draws != c.draws ||
                      last.kos != c.kos)) {
      return ratingsPath + ": " + NameOf(key) + " stands at " + Figures(c.wins, c.losses, c.draws) +
             ", but the last line of his history " + historyPath + " says " +
             Figures(last.wins, last.losses, last.draws);
    }
  }
  return {};
}

}  // namespace

std::string LeagueInconsistency(const std::string& folder) {
  Silent silent;
  const League league(folder);
  std::map<int, std::map<records::BoxerKey, Boxer>> divisions;
  for (int division = 0; division < kDivisionCount; ++division) {
    const std::string boxerPath = league.divisionFilePath(division, DataFileKind::BoxerFile);
    const std::string ratingsPath = league.divisionFilePath(division, DataFileKind::RatingsFile);
    const bool boxerFile = Exists(boxerPath);
    if (boxerFile != Exists(ratingsPath)) {
      return (boxerFile ? ratingsPath : boxerPath) + ": is missing, so the division is not whole";
    }
    if (!boxerFile) continue;
    if (std::string wrong = ReadDivision(league, division, divisions[division]); !wrong.empty()) {
      return wrong;
    }
  }
  if (divisions.empty()) return folder + ": holds no division";

  if (!Exists(league.boutLogPath())) return {};
  std::string wrong;
  const Status listed = ListBouts(league, [&](const LoggedBout& e) {
    const std::string number = "bout " + std::to_string(e.number);
    if (e.state == BoutState::Posting || e.state == BoutState::Undoing) {
      wrong = league.boutLogPath() + ": " + number + " is half " +
              (e.state == BoutState::Posting ? "posted" : "undone");
      return false;
    }
    if (e.state == BoutState::SetAside) {
      wrong = league.boutLogPath() + ": " + number +
              " was set aside, neither posted nor rolled back whole, so its boxers' figures and "
              "histories may disagree";
      return false;
    }
    if (e.state != BoutState::Posted || e.kind != EntryKind::Bout) return true;
    auto division = divisions.find(e.bout.division);
    if (division == divisions.end()) {
      wrong = league.boutLogPath() + ": " + number + " was fought in " +
              std::string(DivisionStem(e.bout.division)) + ", which the league does not hold";
      return false;
    }
    const records::BoxerRecord* corners[2] = {&e.bout.first, &e.bout.second};
    const std::uint32_t dates[2] = {e.sides[0].date, e.sides[1].date};
    const Boxer* boxers[2] = {};
    for (int side = 0; side < 2; ++side) {
      const records::BoxerKey key = records::KeyOf(*corners[side]);
      auto boxer = division->second.find(key);
      if (boxer == division->second.end()) {
        wrong = league.boutLogPath() + ": " + number + " was fought by " + NameOf(key) +
                ", who is no boxer of " + std::string(DivisionStem(e.bout.division));
        return false;
      }
      boxers[side] = &boxer->second;
    }
    for (int side = 0; side < 2; ++side) {
      const Boxer& boxer = *boxers[side];
      if (!HoldsBout(boxer, dates[side], boxers[1 - side]->index)) {
        wrong = league.historyFilePath(boxer.stem).value_or(boxer.stem) + ": the history of " +
                NameOf(records::KeyOf(*corners[side])) + " lacks " + number + " of " + kBoutLogName;
        return false;
      }
    }
    return true;
  });
  if (!wrong.empty()) return wrong;
  if (!listed) return listed.messageWithProblem();
  return {};
}

}  // namespace ringwald::data
