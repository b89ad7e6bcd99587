// SPDX-License-Identifier: GPL-3.0-or-later
// ringwald-cli bouts, replay and undo: the league's bout log.
//   bouts [--division D] [--boxer NAME] [--json] [--data DIR]   every posted bout, oldest first
//   replay N [--json] [--data DIR]   bout N fought again from its logged records, rounds and seed
//   undo [N] [--dry-run] [--yes] [--data DIR]   bout N (default: the last one) taken off both
//     boxers' records, once the user said yes on the terminal or gave --yes

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "cli/arguments.h"
#include "cli/bout_runner.h"
#include "cli/commands.h"
#include "cli/data_cli.h"
#include "cli/fight_json.h"
#include "cli/json_output.h"
#include "cli/output.h"
#include "cli/suggest.h"
#include "cli/text_table.h"
#include "data/bout_log.h"
#include "data/boxer_file.h"
#include "data/boxer_lookup.h"
#include "data/boxer_name.h"
#include "data/data_path.h"
#include "data/division_name.h"
#include "data/echoed_text.h"
#include "data/file_identity.h"
#include "data/history_file.h"
#include "data/history_record.h"
#include "data/local_date.h"
#include "data/posting.h"
#include "data/titles.h"

namespace ringwald::cli {
namespace {

// Note for bouts known only from the histories, which give no seed to fight them again from.
constexpr const char* kNotReplayable = "not replayable";
// Two history records of one pre-log bout were dated at most this far apart.
constexpr std::int64_t kPairingSeconds = 60;

using data::IsoMoment;
using data::ShownMoment;

// An empty division or boxer leaves that filter off.
struct BoutsOptions {
  DataOptions data;
  std::string division;
  std::string boxer;
};

// Shared by replay and undo. The number stays text until BoutNumber checks it.
struct BoutNumberOptions {
  DataOptions data;
  std::string number;
};

struct UndoOptions {
  DataOptions data;
  std::string number;
  bool dryRun = false;
  bool yes = false;
};

std::string Name(const records::BoxerKey& key) {
  return data::SingleSpaced(data::FormatBoxerName(key));
}

// True when no --boxer was given or `wanted` names the boxer by the lookup's rule: his whole
// name as shown, or his last name or its start.
bool NamesBoxer(std::string_view wanted, const records::BoxerKey& key) {
  return wanted.empty() || data::NameFitsBoxer(wanted, key);
}

// How a logged bout ended, in words: "SMITH JOHN (USA) by KO in round 3", "a draw".
std::string ResultWords(const data::LoggedBout& e) {
  const data::FinishedBout& b = e.bout;
  // A draw must be answered before the choice below, which would take None for the second boxer.
  if (b.winner == data::BoutWinner::None) return "a draw";
  const std::string winner = Name(KeyOf(b.winner == data::BoutWinner::First ? b.first : b.second));
  switch (b.result) {
    case records::BoutResult::Ko:
      return winner + " by KO in round " + std::to_string(b.stoppageRound);
    case records::BoutResult::Tko:
    // A physician's stoppage shares the TKO wording; other results with a winner fall to the
    // default as a points win.
    case records::BoutResult::PhysicianTko:
      return winner + " by TKO in round " + std::to_string(b.stoppageRound);
    default:
      return winner + " on points";
  }
}

// `title`: the bout counted as a title bout (data/titles.h).
nlohmann::ordered_json EntryJson(const data::LoggedBout& e, bool title) {
  const data::FinishedBout& b = e.bout;
  nlohmann::ordered_json bout;
  bout["number"] = e.number;
  bout["posted"] = IsoMoment(e.posted);
  bout["division"] = data::DivisionName(b.division);
  bout["title"] = title;
  bout["rounds"] = b.scheduledRounds;
  bout["seed"] = b.seed;
  bout["first"] = BoxerJson(KeyOf(b.first));
  bout["second"] = BoxerJson(KeyOf(b.second));
  bout["winner"] = b.winner == data::BoutWinner::None
                       ? nlohmann::ordered_json(nullptr)
                       : BoxerJson(KeyOf(b.winner == data::BoutWinner::First ? b.first : b.second));
  // The first boxer's side of it.
  bout.update(ResultFields(b.result, data::StandingOf(b, 0), b.stoppageRound, b.scheduledRounds));
  bout["undone"] = e.state == data::BoutState::Undone;
  bout["set_aside"] = e.state == data::BoutState::SetAside;
  bout["replayable"] = true;
  return bout;
}

// A bout found only in the histories, posted before the league kept its log.
struct OlderBout {
  int division = 0;
  std::int64_t date = 0;
  records::BoxerKey boxer{};
  records::BoxerKey opponent{};
  std::string resultText;  // the boxer's side
};

// Every history record that the log holds, as (boxer, history date), sorted: two small values
// per logged bout rather than the bouts themselves.
using LoggedLines = std::vector<std::pair<records::BoxerKey, std::uint32_t>>;

// Whether the division has no boxer file at all (as against one that is there but cannot be read).
bool HasNoBoxerFile(const data::League& league, int division) {
  const std::string file = league.divisionFilePath(division, data::DataFileKind::BoxerFile);
  struct stat st {};
  return ::lstat(file.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

// The bouts of the histories that the log does not hold, one per bout: the two boxers' records
// of a bout are paired when each names the other within a minute. With --boxer, only the
// histories of the boxers it names and of their opponents are read: no other history holds a
// record of their bouts.
data::Status OlderBouts(const data::League& league, const std::optional<int>& division,
                        const std::string& boxerName, const LoggedLines& logged,
                        std::vector<OlderBout>& out) {
  std::vector<OlderBout> found;
  auto isLogged = [&](const records::BoxerKey& key, std::int64_t date) {
    return std::binary_search(logged.begin(), logged.end(),
                              std::make_pair(key, static_cast<std::uint32_t>(date)));
  };
  for (int d = 0; d < data::kDivisionCount; ++d) {
    if (division && *division != d) continue;
    // A division without files has no bouts; one whose boxer file is there but cannot be read
    // is named, and the listing fails.
    if (HasNoBoxerFile(league, d)) continue;
    // The division's boxers in key order, read with one opening of their file.
    std::vector<records::BoxerRecord> boxers;
    if (const data::Status listed = data::ListBoxers(league, d, boxers);
        !listed && !listed.cutShort()) {
      return listed;
    }
    std::vector<records::BoxerKey> keys;
    keys.reserve(boxers.size());
    for (const records::BoxerRecord& boxer : boxers) keys.push_back(records::KeyOf(boxer));
    std::set<records::BoxerKey> opponents;
    auto read = [&](std::size_t at, bool named) {
      const records::BoxerKey& key = keys[at];
      return data::ListHistory(league, data::HistoryStemOf(boxers[at]),
                               [&](const data::HistoryRecord& r) {
                                 data::HistoryEntry h = data::ParseHistoryRecord(r);
                                 if (!isLogged(key, h.date)) {
                                   found.push_back({d, h.date, key, h.opponent, h.resultText});
                                   if (named) opponents.insert(h.opponent);
                                 }
                                 return true;
                               });
    };
    for (std::size_t at = 0; at < keys.size(); ++at) {
      if (!boxerName.empty() && !NamesBoxer(boxerName, keys[at])) continue;
      if (data::Status listed = read(at, !boxerName.empty()); !listed) return listed;
    }
    for (const records::BoxerKey& key : opponents) {
      const auto place = std::lower_bound(keys.begin(), keys.end(), key);
      if (NamesBoxer(boxerName, key) || place == keys.end() || *place != key) {
        continue;  // read already, or not of this division
      }
      if (data::Status listed = read(static_cast<std::size_t>(place - keys.begin()), false);
          !listed) {
        return listed;
      }
    }
  }
  std::sort(found.begin(), found.end(),
            [](const OlderBout& a, const OlderBout& b) { return a.date < b.date; });
  std::vector<bool> used(found.size(), false);
  for (std::size_t i = 0; i < found.size(); ++i) {
    if (used[i]) continue;
    used[i] = true;
    for (std::size_t j = i + 1;
         j < found.size() && found[j].date - found[i].date <= kPairingSeconds; ++j) {
      if (!used[j] && found[j].boxer == found[i].opponent && found[j].opponent == found[i].boxer) {
        used[j] = true;
        break;
      }
    }
    if (NamesBoxer(boxerName, found[i].boxer) || NamesBoxer(boxerName, found[i].opponent)) {
      out.push_back(found[i]);
    }
  }
  return {};
}

// Whether --boxer's `name` fits a boxer of the division (or of any division): `unknown` stays
// empty when one does, and says otherwise that none does, with the nearest last names. False
// when a boxer file cannot be read (reported).
data::Status KnownBoxer(const data::League& league, const std::optional<int>& division,
                        const std::string& name, std::string& unknown) {
  std::vector<records::BoxerKey> all;
  for (int d = 0; d < data::kDivisionCount; ++d) {
    if (division && *division != d) continue;
    std::vector<records::BoxerKey> keys;
    if (const data::Status listed = data::ListBoxerKeys(league, d, keys);
        !listed && !listed.cutShort()) {
      if (division) return listed;
      continue;  // a division without files has no boxers
    }
    for (const records::BoxerKey& key : keys) {
      if (NamesBoxer(name, key)) return {};
    }
    all.insert(all.end(), keys.begin(), keys.end());
  }
  unknown = "no boxer " + std::string(division ? "of " + data::DivisionName(*division) : "") +
            (division ? " " : "") + "is named " + data::Echoed(name);
  std::vector<std::string> lastNames;
  for (const records::BoxerKey& key : all) lastNames.push_back(data::LastNameOf(key));
  std::sort(lastNames.begin(), lastNames.end());
  lastNames.erase(std::unique(lastNames.begin(), lastNames.end()), lastNames.end());
  const std::vector<std::string> nearest = NearestChoices(name, lastNames);
  for (std::size_t i = 0; i < nearest.size(); ++i) {
    unknown += i == 0 ? "; did you mean " : i + 1 == nearest.size() ? " or " : ", ";
    unknown += "'" + nearest[i] + "'";
  }
  if (!nearest.empty()) unknown += "?";
  return {};
}

// A bout of the histories alone as the log's bouts are listed: no number, length or seed.
nlohmann::ordered_json OlderJson(const OlderBout& o) {
  nlohmann::ordered_json bout;
  bout["number"] = nullptr;
  bout["posted"] = IsoMoment(o.date);
  bout["division"] = data::DivisionName(o.division);
  bout["title"] = false;
  bout["rounds"] = nullptr;
  bout["seed"] = nullptr;
  bout["first"] = BoxerJson(o.boxer);
  bout["second"] = BoxerJson(o.opponent);
  // The first boxer's line says who won.
  const nlohmann::ordered_json result = ResultFields(o.resultText);
  const std::string outcome = result["outcome"];
  bout["winner"] = outcome == "win"    ? BoxerJson(o.boxer)
                   : outcome == "loss" ? BoxerJson(o.opponent)
                                       : nlohmann::ordered_json();
  bout.update(result);
  bout["undone"] = false;
  bout["set_aside"] = false;
  bout["replayable"] = false;
  return bout;
}

int RunBouts(const BoutsOptions& options) {
  std::optional<int> division;
  if (!options.division.empty()) {
    division = DivisionArgument("bouts", options.division);
    if (!division) return kExitUsage;
  }
  DataSession session(options.data);
  if (!session.ok()) return session.exitStatus();

  if (!options.boxer.empty()) {
    std::string unknown;
    if (const data::Status known = KnownBoxer(session.league(), division, options.boxer, unknown);
        !known) {
      return FailedOnData("bouts", known);
    }
    if (!unknown.empty()) {
      std::cerr << Said("bouts") << "--boxer: " << unknown << '\n';
      return kExitUsage;
    }
  }
  // The log is read twice, one entry at a time: first for the history records it holds, then
  // for its bouts as they are written out, so that no listing holds the log in memory.
  // For one division, with the log's indexes, only the bouts of its boxers are read: no other
  // history than theirs is read against the log. For the boxers --boxer names, only theirs: their
  // opponents' histories are read for their bouts with them alone, which the named boxers' bouts
  // account for (an opponent's logged bout with a third boxer may then pass for an older one, but
  // it is neither listed nor paired with any of theirs).
  LoggedLines logged;
  auto takeLines = [&](const data::LoggedBout& e) {
    logged.emplace_back(KeyOf(e.bout.first), e.sides[0].date);
    logged.emplace_back(KeyOf(e.bout.second), e.sides[1].date);
    return true;
  };
  // For one boxer in every division, only the bouts of the boxers his name fits are read, and
  // their numbers kept for the listing.
  const bool indexed =
      (division || !options.boxer.empty()) && data::BoutLogIndexed(session.league());
  const bool byBoxer = indexed && !division;
  std::vector<std::uint32_t> boxerBouts;
  std::vector<records::BoxerKey> divisionKeys;
  auto readKeys = [&](int d) {
    std::vector<records::BoxerKey> keys;
    const data::Status listed = data::ListBoxerKeys(session.league(), d, keys);
    for (const records::BoxerKey& key : keys) {
      if (NamesBoxer(options.boxer, key)) divisionKeys.push_back(key);
    }
    if (listed) return true;
    // A division without files has no boxers; one whose file cannot be read whole leaves the
    // log to be read whole.
    return !division && HasNoBoxerFile(session.league(), d);
  };
  bool keysRead = indexed;
  if (division && indexed) keysRead = readKeys(*division);
  for (int d = 0; byBoxer && d < data::kDivisionCount; ++d) keysRead = readKeys(d) && keysRead;
  if (keysRead) {
    for (const records::BoxerKey& key : divisionKeys) {
      if (const data::Status listed = data::ListBoxerBouts(session.league(), key,
                                                           [&](const data::LoggedBout& e) {
                                                             if (byBoxer)
                                                               boxerBouts.push_back(e.number);
                                                             return takeLines(e);
                                                           });
          !listed) {
        return FailedOnData("bouts", listed);
      }
    }
  } else if (const data::Status listed = data::ListBouts(session.league(), takeLines); !listed) {
    return FailedOnData("bouts", listed);
  }
  std::sort(boxerBouts.begin(), boxerBouts.end());
  boxerBouts.erase(std::unique(boxerBouts.begin(), boxerBouts.end()), boxerBouts.end());
  std::sort(logged.begin(), logged.end());
  std::vector<OlderBout> older;
  if (const data::Status read =
          OlderBouts(session.league(), division, options.boxer, logged, older);
      !read) {
    return FailedOnData("bouts", read);
  }
  LoggedLines().swap(logged);

  // Calls `each` with every logged bout that the options choose and whether it counted as a title
  // bout (the titles as the entries up to it leave them).
  data::Championships titles;
  // A division's titles pass only through its own entries, so one division is read alone.
  auto eachEntry = [&](const std::function<void(const data::LoggedBout&, bool)>& each) {
    auto take = [&](const data::LoggedBout& e) {
      data::ApplyLogEntry(titles, e);
      if (e.kind != data::EntryKind::Bout) return true;
      if (division && *division != e.bout.division) return true;
      if (!NamesBoxer(options.boxer, KeyOf(e.bout.first)) &&
          !NamesBoxer(options.boxer, KeyOf(e.bout.second))) {
        return true;
      }
      each(e, titles.isTitleBout(e.number));
      return true;
    };
    if (division) return data::ListDivisionEntries(session.league(), *division, take);
    if (!keysRead || !byBoxer) return data::ListLogEntries(session.league(), take);
    // His bouts in log order, each marked by the titles as the entries before it left them:
    // only title bouts and vacatings change a title, and those are read first.
    if (data::Status read = data::ReadChampionships(session.league(), titles); !read) return read;
    return data::ListNumberedEntries(session.league(), boxerBouts, [&](const data::LoggedBout& e) {
      if (NamesBoxer(options.boxer, KeyOf(e.bout.first)) ||
          NamesBoxer(options.boxer, KeyOf(e.bout.second))) {
        each(e, titles.isTitleBout(e.number));
      }
      return true;
    });
  };

  if (options.data.format() == OutputFormat::Json) {
    // The document {"bouts": [...]} as PrintJson lays it out, written bout by bout.
    bool first = true;
    auto element = [&](const nlohmann::ordered_json& bout) {
      std::string text = bout.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
      std::cout << (first ? "\n    " : ",\n    ");
      for (char c : text) {
        std::cout << c;
        if (c == '\n') std::cout << "    ";
      }
      first = false;
    };
    std::cout << "{\n  \"bouts\": [";
    for (const OlderBout& o : older) element(OlderJson(o));
    if (const data::Status listed =
            eachEntry([&](const data::LoggedBout& e, bool title) { element(EntryJson(e, title)); });
        !listed) {
      std::cout << '\n' << std::flush;
      return FailedOnData("bouts", listed);
    }
    std::cout << (first ? "]\n}\n" : "\n  ]\n}\n");
    return kExitOk;
  }
  if (options.data.format() == OutputFormat::Csv) {
    // The JSON document's fields, a boxer by his name, an unknown value empty.
    std::cout << CsvRecord({"number", "posted", "division", "title", "rounds", "seed", "first",
                            "second", "winner", "outcome", "method", "round", "undone", "set_aside",
                            "replayable"});
    auto cell = [](const nlohmann::ordered_json& value) -> std::string {
      if (value.is_null()) return {};
      if (value.is_string()) return value.get<std::string>();
      if (value.is_object()) return value["name"].get<std::string>();
      return value.dump();
    };
    auto write = [&](const nlohmann::ordered_json& bout) {
      std::cout << CsvRecord(
          {cell(bout["number"]), cell(bout["posted"]), cell(bout["division"]), cell(bout["title"]),
           cell(bout["rounds"]), cell(bout["seed"]), cell(bout["first"]), cell(bout["second"]),
           cell(bout["winner"]), cell(bout["outcome"]), cell(bout["method"]), cell(bout["round"]),
           cell(bout["undone"]), cell(bout["set_aside"]), cell(bout["replayable"])});
    };
    for (const OlderBout& o : older) write(OlderJson(o));
    if (const data::Status listed =
            eachEntry([&](const data::LoggedBout& e, bool title) { write(EntryJson(e, title)); });
        !listed) {
      return FailedOnData("bouts", listed);
    }
    return kExitOk;
  }
  // One line per bout: number, posted, division, length, seed, the pair, the result and, when
  // there is one, a note. Aligned on a terminal, tab-separated when piped.
  TextTable table(std::cout);
  for (const OlderBout& o : older) {
    std::string text = o.resultText;
    text.erase(0, text.find_first_not_of(' '));
    text.erase(text.find_last_not_of(' ') + 1);
    table.add("-\t" + ShownMoment(o.date) + '\t' + data::DivisionName(o.division) + "\t\t\t" +
              Name(o.boxer) + " vs " + Name(o.opponent) + '\t' + text + '\t' + kNotReplayable);
  }
  if (const data::Status listed = eachEntry([&](const data::LoggedBout& e, bool title) {
        const data::FinishedBout& b = e.bout;
        std::string line = std::to_string(e.number) + '\t' + ShownMoment(e.posted) + '\t' +
                           data::DivisionName(b.division) + '\t' +
                           std::to_string(b.scheduledRounds) + " rounds\tseed " +
                           std::to_string(b.seed) + '\t' + Name(KeyOf(b.first)) + " vs " +
                           Name(KeyOf(b.second)) + '\t' + ResultWords(e);
        if (title) line += "\ttitle bout";
        if (e.state == data::BoutState::Undone) line += "\tundone";
        if (e.state == data::BoutState::SetAside) line += "\tset aside";
        table.add(line);
      });
      !listed) {
    table.print();
    return FailedOnData("bouts", listed);
  }
  return kExitOk;
}

// A bout number as typed: a whole number from 1 on.
std::optional<std::uint32_t> BoutNumber(std::string_view command, const std::string& text) {
  long value = 0;
  std::string error = ParseBoundedNumber(text, "the bout number", 1, 4294967295L, value);
  if (!error.empty()) {
    std::cerr << Said(command) << error << '\n';
    return std::nullopt;
  }
  return static_cast<std::uint32_t>(value);
}

int RunReplay(const BoutNumberOptions& options) {
  std::optional<std::uint32_t> number = BoutNumber("replay", options.number);
  if (!number) return kExitUsage;
  DataSession session(options.data);
  if (!session.ok()) return session.exitStatus();
  data::LoggedBout e;
  const data::Result<data::LogLookup> read = data::ReadBout(session.league(), *number, e);
  if (!read) return FailedOnData("replay", read.status());
  if (*read == data::LogLookup::Missing) {
    std::cerr << Said("replay") << "the bout log holds no bout " << *number << '\n';
    return kExitFailure;
  }
  if (e.kind == data::EntryKind::Vacated) {
    std::cerr << Said("replay") << "entry " << *number << " of the bout log is the vacating of the "
              << data::DivisionName(e.bout.division) << " title, not a bout\n";
    return kExitFailure;
  }
  data::Championships titles;
  if (const data::Status listed = data::ReadChampionships(session.league(), titles); !listed) {
    return FailedOnData("replay", listed);
  }
  const bool title = titles.isTitleBout(e.number);
  auto request = std::make_unique<engine::BoutRequest>();
  request->first = e.bout.first;
  request->second = e.bout.second;
  request->rounds = e.bout.scheduledRounds;
  request->division = e.bout.division;
  // Nothing is posted; stderr says what the bout's fight said there.
  const int status =
      options.data.json
          ? RunBoutAsJson(*request, e.bout.seed, nullptr, e.bout.division, std::cout, e.number,
                          title)
          : RunNarratedBout(*request, e.bout.seed, nullptr, false, std::cout,
                            title ? data::TitleBoutHeading(e.bout.division) : std::string());
  if (status != kExitOk) return status;
  std::cerr << "BOUT number=" << e.number << " seed=" << e.bout.seed << '\n';
  return kExitOk;
}

// What undoing `e` takes back: "bout 3, SMITH JOHN (USA) vs JONES ROY (JR), SMITH JOHN (USA) by
// KO in round 3", "entry 4, the vacating of the Heavyweight title".
std::string UndoneWords(const data::LoggedBout& e) {
  if (e.kind == data::EntryKind::Vacated) {
    return "entry " + std::to_string(e.number) + ", the vacating of the " +
           data::DivisionName(e.bout.division) + " title";
  }
  return "bout " + std::to_string(e.number) + ", " + Name(KeyOf(e.bout.first)) + " vs " +
         Name(KeyOf(e.bout.second)) + ", " + ResultWords(e);
}

// Asks on the terminal whether to undo; true for y or yes.
bool UserSaysUndo(const data::LoggedBout& e) {
  std::cerr << "Undo " << UndoneWords(e) << "? [y/N] " << std::flush;
  std::string answer;
  if (!std::getline(std::cin, answer)) {
    std::cerr << '\n';
    return false;
  }
  for (char& c : answer) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return answer == "y" || answer == "yes";
}

// Undo's refusals, alike whether they were found before the question or by the undo itself.
int NothingToUndo(const std::optional<std::uint32_t>& number) {
  if (number) {
    std::cerr << Said("undo") << "the bout log holds no bout " << *number << '\n';
  } else {
    std::cerr << Said("undo") << "the bout log holds no bout to undo\n";
  }
  return kExitFailure;
}

int UndoneAlready(const data::LoggedBout& e, bool numbered) {
  std::cerr << Said("undo") << (e.kind == data::EntryKind::Vacated ? "entry " : "bout ") << e.number
            << (numbered ? "" : ", the last in the log,") << " was undone already";
  // Undo takes the last entry only; an earlier one is undone by its number.
  if (!numbered) std::cerr << "; to undo an earlier bout give its number, as 'bouts' lists it";
  std::cerr << '\n';
  return kExitFailure;
}

int RunUndo(const UndoOptions& options) {
  std::optional<std::uint32_t> number;
  if (!options.number.empty()) {
    number = BoutNumber("undo", options.number);
    if (!number) return kExitUsage;
  }
  DataSession session(options.data, true);
  if (!session.ok()) return session.exitStatus();
  // Nothing is taken back unasked: --dry-run says what would be, on a terminal the user says
  // yes, a script gives --yes (and then undo waits for its turn and finds the entry itself, a
  // bout being posted by another program included).
  std::optional<std::uint32_t> target = number;
  if (options.dryRun || !options.yes) {
    data::LoggedBout e;
    bool found = false;
    if (number) {
      const data::Result<data::LogLookup> read = data::ReadBout(session.league(), *number, e);
      if (!read) return FailedOnData("undo", read.status());
      found = read == data::LogLookup::Found;
    } else if (const data::Status listed = data::ListLogEntries(session.league(),
                                                                [&](const data::LoggedBout& entry) {
                                                                  e = entry;
                                                                  found = true;
                                                                  return true;
                                                                });
               !listed) {
      return FailedOnData("undo", listed);
    }
    if (!found) return NothingToUndo(number);
    if (e.state == data::BoutState::Undone) return UndoneAlready(e, number.has_value());
    target = e.number;  // what the user says yes to
    // A set-aside entry goes to the undo unasked: it refuses the entry and leaves it as it is.
    if (e.state != data::BoutState::SetAside) {
      if (options.dryRun) {
        std::cout << "would undo: " << UndoneWords(e) << '\n';
        return kExitOk;
      }
      if (::isatty(STDIN_FILENO) != 1 || ::isatty(STDERR_FILENO) != 1) {
        std::cerr << Said("undo") << "would undo " << UndoneWords(e)
                  << "; give --yes to undo without a question (--dry-run only says what)\n";
        return kExitUsage;
      }
      if (!UserSaysUndo(e)) {
        std::cerr << Said("undo") << "nothing was undone\n";
        return kExitFailure;
      }
    }
  }
  data::LoggedBout e;
  const data::Result<data::UndoOutcome> undone = data::UndoBout(session.league(), target, &e);
  if (!undone) return FailedOnData("undo", undone.status());
  switch (*undone) {
    case data::UndoOutcome::Undone:
      std::cout << "undone: " << UndoneWords(e) << '\n';
      return kExitOk;
    case data::UndoOutcome::NoSuchBout:
      return NothingToUndo(target);
    case data::UndoOutcome::AlreadyUndone:
      return UndoneAlready(e, number.has_value());
  }
  return kExitFailure;
}

}  // namespace

void RegisterBoutLogCommands(CLI::App& app, CommandResult& result) {
  auto bouts = std::make_shared<BoutsOptions>();
  CLI::App* list = app.add_subcommand("bouts", "List the league's posted bouts, oldest first");
  list->add_option("--division", bouts->division, "Only bouts of this division: 0 to 12 or a name")
      ->type_name("DIVISION");
  list->add_option("--boxer", bouts->boxer,
                   "Only bouts of this boxer: his name as the fight card shows it, or the start "
                   "of his last name")
      ->type_name("NAME");
  AddDataOptions(list, bouts->data);
  SetExamples(list, {"bouts --division heavyweight --json"});
  list->callback([bouts, &result] { result.status = RunBouts(*bouts); });

  auto replay = std::make_shared<BoutNumberOptions>();
  CLI::App* again = app.add_subcommand(
      "replay", "Fight a logged bout again from its records and seed; nothing is posted");
  again->add_option("NUMBER", replay->number, "The bout's number in the log")
      ->type_name("")
      ->required();
  AddDataOptions(again, replay->data, false);
  again->add_flag("--json", replay->data.json,
                  "Print the bout as one JSON document, as fight --json does");
  SetExamples(again, {"replay 1", "replay 1 --json"});
  again->callback([replay, &result] { result.status = RunReplay(*replay); });

  auto undo = std::make_shared<UndoOptions>();
  CLI::App* back = app.add_subcommand(
      "undo", "Take a posted bout off both boxers' records and histories (default: the last)");
  back->add_option("NUMBER", undo->number, "The bout's number in the log")->type_name("");
  back->add_flag("--dry-run", undo->dryRun, "Say what would be undone and change nothing");
  back->add_flag("--yes", undo->yes,
                 "Undo without asking (needed where there is no terminal to ask on)");
  AddDataOptions(back, undo->data, false);
  SetExamples(back, {"undo --dry-run", "undo", "undo 3 --yes"});
  back->callback([undo, &result] { result.status = RunUndo(*undo); });
}

}  // namespace ringwald::cli
