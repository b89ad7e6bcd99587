// SPDX-License-Identifier: GPL-3.0-or-later
// ringwald-cli boxer: one boxer of a league made, changed, shown, moved in and out as a roster
// source, and his chances against his division.
//   boxer show NAME --division D [--json]
//   boxer add DIVISION --last L --first F [--qualifier Q] [--stem S] [--power N ...] [--dry-run]
//   boxer edit NAME --division D [--chin N ...] [--dry-run]
//   boxer remove NAME --division D [--dry-run]
//   boxer export NAME --division D          (the source on stdout)
//   boxer import FILE [--dry-run]           (a new boxer is added, one of the same name changed)
//   boxer chances NAME --division D [--rounds N] [--json] [--threads T]
// The rules and their messages are the editor's (roster/boxer_rules.h, roster/boxer_editor.h).

#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/data_cli.h"
#include "cli/json_output.h"
#include "cli/output.h"
#include "cli/text_table.h"
#include "data/boxer_file.h"
#include "data/boxer_lookup.h"
#include "data/boxer_name.h"
#include "data/division_name.h"
#include "league/division_chances.h"
#include "roster/boxer_editor.h"
#include "roster/boxer_rules.h"
#include "roster/division_roster.h"
#include "roster/roster_source.h"

namespace ringwald::cli {
namespace {

using roster::BoxerDraft;
using roster::RatingField;
using roster::RatingFields;
using roster::Token;

// What a changing command may set: names, stem, ratings and tokens, each only when given.
struct DraftOptions {
  std::optional<std::string> last;
  std::optional<std::string> first;
  std::optional<std::string> qualifier;
  std::optional<std::string> stem;
  std::map<std::string, std::optional<int>> ratings;  // by source field
  std::optional<std::string> workRate;
  std::optional<std::string> injuries;
  std::vector<std::string> tokens;  // FIELD=VALUE
  std::vector<std::string> unset;   // token fields given back to the ratings
};

struct BoxerOptions {
  DataOptions data;
  std::string name;
  std::string division;
  DivisionWords divisionWords;  // add's DIVISION
  std::string file;             // import's FILE
  std::string rounds = "12";
  unsigned threads = 0;
  bool json = false;
  bool dryRun = false;
  DraftOptions draft;
};

std::string OptionName(const char* field) {
  std::string name = std::string("--") + field;
  for (char& c : name) {
    if (c == '_') c = '-';
  }
  return name;
}

void AddDraftOptions(CLI::App* command, DraftOptions& d, bool names) {
  if (names) {
    command->add_option("--last", d.last, "Last name: letters only, at most 15")->type_name("NAME");
    command->add_option("--first", d.first, "First name, at most 15")->type_name("NAME");
    command
        ->add_option("--qualifier", d.qualifier,
                     "Shown in parentheses (a country or a town), at most 10")
        ->type_name("NAME");
    command
        ->add_option("--stem", d.stem,
                     "History stem (STEM.REC): 1-8 capitals and digits, unique in the league; "
                     "proposed from the name when not given")
        ->type_name("STEM");
  }
  for (const RatingField& field : RatingFields()) {
    command
        ->add_option(OptionName(field.field), d.ratings[field.field],
                     std::string(field.label) + " 0-" + std::to_string(field.max) + " (default " +
                         std::to_string(field.fallback) + "): " + field.meaning)
        ->type_name("NUMBER");
  }
  command
      ->add_option("--work-rate", d.workRate,
                   "Work rate 0-10 in rounds 1 to 15, separated by blanks or commas; a shorter "
                   "list repeats its last value (one number: the same every round)")
      ->type_name("NUMBERS");
  command
      ->add_option("--injuries", d.injuries,
                   "The injuries he suffers, in turn, 1 to 6 separated by commas: back, black "
                   "eye, forehead, jaw, cheek, left hand, mouth, nose, swelling eye, right "
                   "hand, shoulder")
      ->type_name("INJURIES");
  command
      ->add_option("--token", d.tokens,
                   "Set one profile token over what the ratings give, FIELD=VALUE (class, "
                   "foul_class, ring_order, tko_rating, alt_tko_rating, activity, shift_self, "
                   "shift_given, injury_order, off_instructions, def_instructions, "
                   "offense_flags, defense_flags, rating); may be repeated")
      ->type_name("FIELD=VALUE");
  command
      ->add_option("--unset-token", d.unset,
                   "Give a token back to the ratings (its FIELD); may be repeated")
      ->type_name("FIELD");
}

// Applies what was given to the draft; false after a message naming the field.
bool ApplyDraftOptions(const char* command, const DraftOptions& d, BoxerDraft& draft) {
  auto refuse = [&](const std::string& field, const std::string& message) {
    std::cerr << Said(command) << "field '" << field << "': " << message << '\n';
    return false;
  };
  if (d.last) draft.lastName = *d.last;
  if (d.first) draft.firstName = *d.first;
  if (d.qualifier) draft.qualifier = *d.qualifier;
  if (d.stem) draft.stem = *d.stem;
  for (const RatingField& field : RatingFields()) {
    const auto given = d.ratings.find(field.field);
    if (given != d.ratings.end() && given->second) draft.ratings.*field.member = *given->second;
  }
  if (d.workRate) {
    std::string plain = *d.workRate;
    for (char& c : plain) {
      if (c == ',') c = ' ';
    }
    std::istringstream in(plain);
    std::vector<int> values;
    int value = 0;
    while (in >> value) values.push_back(value);
    if (!in.eof() || values.empty() || values.size() > draft.ratings.workRate.size()) {
      return refuse("work_rate", "must hold 1 to 15 numbers");
    }
    for (std::size_t r = 0; r < draft.ratings.workRate.size(); ++r) {
      draft.ratings.workRate[r] = values[std::min(r, values.size() - 1)];
    }
  }
  if (d.injuries) {
    std::string letters;
    std::istringstream in(*d.injuries);
    std::string name;
    while (std::getline(in, name, ',')) {
      while (!name.empty() && name.front() == ' ') name.erase(name.begin());
      while (!name.empty() && name.back() == ' ') name.pop_back();
      const std::optional<char> letter = roster::InjuryLetterOf(name);
      if (!letter) return refuse("injuries", "\"" + name + "\" is not an injury");
      letters += *letter;
    }
    draft.ratings.injuries = letters;
  }
  for (const std::string& field : d.unset) {
    const std::optional<Token> token = roster::TokenOfField(field);
    if (!token) return refuse("tokens." + field, "unknown field");
    draft.tokens.clear(*token);
  }
  for (const std::string& setting : d.tokens) {
    const std::size_t equals = setting.find('=');
    const std::string field = setting.substr(0, equals);
    const std::optional<Token> token = roster::TokenOfField(field);
    if (!token || equals == std::string::npos) {
      return refuse("tokens." + field, "unknown field (give FIELD=VALUE)");
    }
    if (auto wrong = roster::SetTokenFromText(draft.tokens, *token, setting.substr(equals + 1))) {
      return refuse("tokens." + field, *wrong);
    }
  }
  return true;
}

// The division's boxer named by `name`: his key and record, or an exit status after a message.
struct Found {
  int division = 0;
  records::BoxerKey key{};
  records::BoxerRecord record;
};

std::optional<Found> FindNamed(const char* command, data::League& league,
                               const std::string& divisionText, const std::string& name,
                               int& status) {
  const std::optional<int> division = DivisionArgument(command, divisionText);
  if (!division) {
    status = kExitUsage;
    return std::nullopt;
  }
  Found found;
  found.division = *division;
  const data::Result<records::BoxerKey> key = FindBoxer(league, *division, name);
  if (!key) {
    if (key.status().isRecordManager()) {
      status = FailedOnData(command, key.status());
    } else {
      std::cerr << Said(command) << key.status().message() << '\n';
      status = kExitUsage;
    }
    return std::nullopt;
  }
  found.key = *key;
  if (const data::Status read = data::ReadBoxer(league, *division, found.key, found.record);
      !read) {
    status = FailedOnData(command, read);
    return std::nullopt;
  }
  status = kExitOk;
  return found;
}

int Refused(const char* command, const data::Status& status) {
  std::istringstream lines(status.message());
  std::string line;
  while (std::getline(lines, line)) std::cerr << Said(command) << line << '\n';
  return status.isRecordManager() ? kExitFailure : kExitUsage;
}

std::string WorkRateText(const roster::Ratings& r) {
  std::string text;
  for (int v : r.workRate) text += (text.empty() ? "" : " ") + std::to_string(v);
  return text;
}

std::string InjuriesText(const roster::Ratings& r) {
  std::string text;
  for (char c : r.injuries)
    text += (text.empty() ? "" : ", ") + std::string(roster::InjuryNameOf(c));
  return text;
}

int RunShow(const BoxerOptions& o) {
  DataSession session(o.data);
  if (!session.ok()) return session.exitStatus();
  int status = kExitOk;
  const std::optional<Found> found =
      FindNamed("boxer show", session.league(), o.division, o.name, status);
  if (!found) return status;
  roster::BoxerCareer career;
  if (data::Status read =
          roster::ReadBoxerCareer(session.league(), found->division, found->record, career);
      !read) {
    return Refused("boxer show", read);
  }
  bool exact = false;
  const BoxerDraft draft = roster::DraftFromRecord(found->record, &exact);
  engine::BoxerProfile profile;
  engine::ReadProfileText(engine::ProfileTextOf(found->record), profile);
  if (o.json) {
    nlohmann::ordered_json out;
    out["division"] = data::DivisionName(found->division);
    out["boxer"] = BoxerJson(found->key);
    out["stem"] = draft.stem;
    out["career"] = {{"wins", career.line.wins},           {"losses", career.line.losses},
                     {"draws", career.line.draws},         {"kos", career.line.kos},
                     {"logged_bouts", career.loggedBouts}, {"fought", career.fought()}};
    nlohmann::ordered_json ratings;
    for (const RatingField& field : RatingFields())
      ratings[field.field] = draft.ratings.*field.member;
    ratings["work_rate"] = draft.ratings.workRate;
    nlohmann::ordered_json injuries = nlohmann::ordered_json::array();
    for (char c : draft.ratings.injuries) injuries.push_back(roster::InjuryNameOf(c));
    ratings["injuries"] = injuries;
    out["ratings"] = ratings;
    out["overall_rating"] = profile.spareNumber1;
    nlohmann::ordered_json tokens;
    nlohmann::ordered_json overridden = nlohmann::ordered_json::array();
    for (int i = 0; i < roster::kTokenCount; ++i) {
      const Token token = static_cast<Token>(i);
      tokens[std::string(roster::TokenField(token))] = roster::TokenText(profile, token);
      if (draft.tokens.has(token)) overridden.push_back(roster::TokenField(token));
    }
    out["tokens"] = tokens;
    out["overridden"] = overridden;
    out["exact"] = exact;
    PrintJson(out);
    return kExitOk;
  }
  std::printf("%s, %s\n", data::FormatBoxerName(found->key).c_str(),
              data::DivisionName(found->division).c_str());
  std::printf("History stem: %s\n", draft.stem.c_str());
  std::printf("Career: %u-%u-%u, %u by KO; %zu bouts in the log%s\n", career.line.wins,
              career.line.losses, career.line.draws, career.line.kos, career.loggedBouts,
              career.fought() ? " (he keeps his name and stem)" : "");
  std::printf("\nRatings:\n");
  for (const RatingField& field : RatingFields()) {
    std::printf("  %-20s %2d   %s\n", field.label, draft.ratings.*field.member, field.meaning);
  }
  std::printf("  %-20s %s\n", "Work rate", WorkRateText(draft.ratings).c_str());
  std::printf("  %-20s %s\n", "Injuries", InjuriesText(draft.ratings).c_str());
  std::printf("  %-20s %d\n", "Overall rating", profile.spareNumber1);
  std::printf("\nTokens (* set over what the ratings give):\n");
  for (int i = 0; i < roster::kTokenCount; ++i) {
    const Token token = static_cast<Token>(i);
    std::printf("%s %-17s %s\n", draft.tokens.has(token) ? "*" : " ",
                std::string(roster::TokenField(token)).c_str(),
                roster::TokenText(profile, token).c_str());
  }
  if (!exact) std::printf("\nHis record holds tokens that no rating or token field reaches.\n");
  return kExitOk;
}

// Says what a change did or would do.
void Done(const BoxerOptions& o, const std::string& what) {
  std::cout << (o.dryRun ? "dry run, nothing written: would be " : "") << what << '\n';
}

int RunAdd(const BoxerOptions& o) {
  const std::optional<int> division = DivisionArgument("boxer add", o.divisionWords);
  if (!division) return kExitUsage;
  DataSession session(o.data, !o.dryRun);
  if (!session.ok()) return session.exitStatus();
  BoxerDraft draft;
  if (!ApplyDraftOptions("boxer add", o.draft, draft)) return kExitUsage;
  if (!o.draft.stem)
    draft.stem = roster::ProposeLeagueStem(session.league(), *division, draft.lastName);
  if (data::Status saved = roster::SaveNewBoxer(session.league(), *division, draft, o.dryRun);
      !saved) {
    return Refused("boxer add", saved);
  }
  Done(o, "added: " + data::DivisionName(*division) + " " +
              data::FormatBoxerName(
                  data::MakeBoxerKey(draft.lastName, draft.firstName, draft.qualifier)) +
              ", 0-0-0, history stem " + draft.stem);
  return kExitOk;
}

int RunEdit(const BoxerOptions& o) {
  DataSession session(o.data, !o.dryRun);
  if (!session.ok()) return session.exitStatus();
  int status = kExitOk;
  const std::optional<Found> found =
      FindNamed("boxer edit", session.league(), o.division, o.name, status);
  if (!found) return status;
  BoxerDraft draft = roster::DraftFromRecord(found->record);
  if (!ApplyDraftOptions("boxer edit", o.draft, draft)) return kExitUsage;
  records::BoxerRecord record;
  if (roster::MakeDraftRecord(draft, record) && record.bytes == found->record.bytes) {
    std::cout << data::FormatBoxerName(found->key) << ": nothing to change\n";
    return kExitOk;
  }
  if (data::Status saved =
          roster::SaveChangedBoxer(session.league(), found->division, found->key, draft, o.dryRun);
      !saved) {
    return Refused("boxer edit", saved);
  }
  Done(o, "changed: " + data::DivisionName(found->division) + " " +
              data::FormatBoxerName(records::KeyOf(record)) +
              ": profile rewritten, career and history kept");
  return kExitOk;
}

int RunRemove(const BoxerOptions& o) {
  DataSession session(o.data, !o.dryRun);
  if (!session.ok()) return session.exitStatus();
  int status = kExitOk;
  const std::optional<Found> found =
      FindNamed("boxer remove", session.league(), o.division, o.name, status);
  if (!found) return status;
  if (data::Status removed =
          roster::RemoveNeverFoughtBoxer(session.league(), found->division, found->key, o.dryRun);
      !removed) {
    return Refused("boxer remove", removed);
  }
  Done(o,
       "removed: " + data::DivisionName(found->division) + " " + data::FormatBoxerName(found->key));
  return kExitOk;
}

int RunExport(const BoxerOptions& o) {
  DataSession session(o.data);
  if (!session.ok()) return session.exitStatus();
  int status = kExitOk;
  const std::optional<Found> found =
      FindNamed("boxer export", session.league(), o.division, o.name, status);
  if (!found) return status;
  bool exact = false;
  const BoxerDraft draft = roster::DraftFromRecord(found->record, &exact);
  if (!exact) {
    std::cerr << Said("boxer export") << data::FormatBoxerName(found->key)
              << ": his record holds tokens that a roster source cannot give; use roster export\n";
    return kExitFailure;
  }
  std::cout << roster::FormatBoxerSource(found->division, draft);
  return kExitOk;
}

int RunImport(const BoxerOptions& o) {
  roster::DivisionSource source;
  if (data::Status read = roster::ReadDivisionSource(o.file, source); !read) {
    std::cerr << Said("boxer import") << read.message() << '\n';
    return kExitUsage;
  }
  if (source.boxers.size() != 1) {
    std::cerr << Said("boxer import") << o.file << ": holds " << source.boxers.size()
              << " boxers; a boxer's source holds one (roster update takes whole divisions)\n";
    return kExitUsage;
  }
  DataSession session(o.data, !o.dryRun);
  if (!session.ok()) return session.exitStatus();
  const roster::SourceBoxer& boxer = source.boxers.front();
  BoxerDraft draft = roster::DraftFromSource(boxer);
  const records::BoxerKey key =
      data::MakeBoxerKey(draft.lastName, draft.firstName, draft.qualifier);
  std::vector<records::BoxerKey> keys;
  if (const data::Status listed = data::ListBoxerKeys(session.league(), source.division, keys);
      !listed && !listed.cutShort()) {
    return FailedOnData("boxer import", listed);
  }
  const std::string named = data::DivisionName(source.division) + " " + data::FormatBoxerName(key);
  if (std::find(keys.begin(), keys.end(), key) != keys.end()) {
    if (data::Status saved =
            roster::SaveChangedBoxer(session.league(), source.division, key, draft, o.dryRun);
        !saved) {
      return Refused("boxer import", saved);
    }
    Done(o, "changed: " + named + ": profile rewritten, career and history kept");
    return kExitOk;
  }
  if (data::Status saved = roster::SaveNewBoxer(session.league(), source.division, draft, o.dryRun);
      !saved) {
    return Refused("boxer import", saved);
  }
  Done(o, "added: " + named + ", 0-0-0");
  return kExitOk;
}

double Pct(std::uint32_t n, std::uint32_t of) { return of ? 100.0 * n / of : 0.0; }

int RunChances(const BoxerOptions& o) {
  const std::optional<std::uint16_t> rounds = BoutLengthArgument("boxer chances", o.rounds);
  if (!rounds) return kExitUsage;
  DataSession session(o.data);
  if (!session.ok()) return session.exitStatus();
  int status = kExitOk;
  const std::optional<Found> found =
      FindNamed("boxer chances", session.league(), o.division, o.name, status);
  if (!found) return status;
  roster::DivisionBoxers boxers;
  if (const data::Status loaded = roster::LoadDivision(session.league(), found->division, boxers);
      !loaded) {
    return FailedOnData("boxer chances", loaded);
  }
  std::vector<records::BoxerRecord> opponents;
  std::vector<records::BoxerKey> names;
  for (std::size_t i = 0; i < boxers.keys.size(); ++i) {
    if (boxers.keys[i] == found->key) continue;
    opponents.push_back(boxers.records[i]);
    names.push_back(boxers.keys[i]);
  }
  const roster::DivisionChances chances = roster::FightDivision(
      found->record, opponents, *rounds, found->division, roster::SeedSample{}, o.threads);
  using records::BoutResult;
  constexpr BoutResult kMethods[] = {BoutResult::Ko, BoutResult::Tko, BoutResult::PhysicianTko,
                                     BoutResult::Decision};
  if (o.json) {
    nlohmann::ordered_json out;
    out["division"] = data::DivisionName(found->division);
    out["rounds"] = *rounds;
    out["seeds"] = roster::kAllSeeds;
    out["boxer"] = BoxerJson(found->key);
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (std::size_t i = 0; i < names.size(); ++i) {
      const roster::BoutTally& t = chances.tallies[i];
      nlohmann::ordered_json wins, losses;
      for (BoutResult method : kMethods) {
        wins[MethodName(method)] = t.wins[static_cast<std::size_t>(method)];
        losses[MethodName(method)] = t.losses[static_cast<std::size_t>(method)];
      }
      wins["total"] = t.firstWins();
      losses["total"] = t.firstLosses();
      list.push_back({{"opponent", BoxerJson(names[i])},
                      {"wins", wins},
                      {"draws", t.draws},
                      {"losses", losses}});
    }
    out["opponents"] = list;
    out["expected_rank"] = chances.expectedRank;
    out["of"] = names.size() + 1;
    PrintJson(out);
    return kExitOk;
  }
  if (!StdoutIsTerminal()) {
    // Piped: the table alone on stdout, as tab-separated cells under headings that name each
    // column once; what it is about on stderr.
    std::fprintf(stderr,
                 "%s, %u rounds, all %u seeds of each pair\n%s against every man of the "
                 "division\n",
                 data::DivisionName(found->division).c_str(), *rounds, roster::kAllSeeds,
                 data::FormatBoxerName(found->key).c_str());
    TextTable table(std::cout, false);
    table.add(
        "Opponent\tWin%\tWin KO\tWin RTKO\tWin PTKO\tWin Dec\tDraw%\tLoss%\tLoss KO\t"
        "Loss RTKO\tLoss PTKO\tLoss Dec");
    auto cell = [](const char* format, double value) {
      char text[32];
      std::snprintf(text, sizeof text, format, value);
      return std::string("\t") + text;
    };
    for (std::size_t i = 0; i < names.size(); ++i) {
      const roster::BoutTally& t = chances.tallies[i];
      std::string line =
          data::FormatBoxerName(names[i]) + cell("%.2f", Pct(t.firstWins(), t.bouts));
      for (BoutResult m : kMethods)
        line += cell("%.1f", Pct(t.wins[static_cast<std::size_t>(m)], t.bouts));
      line += cell("%.2f", Pct(t.draws, t.bouts)) + cell("%.2f", Pct(t.firstLosses(), t.bouts));
      for (BoutResult m : kMethods)
        line += cell("%.1f", Pct(t.losses[static_cast<std::size_t>(m)], t.bouts));
      table.add(line);
    }
    std::fprintf(stderr,
                 "Expected rank: %.2f of %zu (1 plus each man's chance of beating him, draws "
                 "half)\n",
                 chances.expectedRank, names.size() + 1);
    return kExitOk;
  }
  std::printf("%s, %u rounds, all %u seeds of each pair\n%s against every man of the division\n\n",
              data::DivisionName(found->division).c_str(), *rounds, roster::kAllSeeds,
              data::FormatBoxerName(found->key).c_str());
  std::printf("%-36s %6s %5s %5s %5s %5s %6s %6s %5s %5s %5s %5s\n", "Opponent", "Win%", "KO",
              "RTKO", "PTKO", "Dec", "Draw%", "Loss%", "KO", "RTKO", "PTKO", "Dec");
  for (std::size_t i = 0; i < names.size(); ++i) {
    const roster::BoutTally& t = chances.tallies[i];
    std::printf("%-36s %6.2f", data::FormatBoxerName(names[i]).c_str(),
                Pct(t.firstWins(), t.bouts));
    for (BoutResult m : kMethods)
      std::printf(" %5.1f", Pct(t.wins[static_cast<std::size_t>(m)], t.bouts));
    std::printf(" %6.2f %6.2f", Pct(t.draws, t.bouts), Pct(t.firstLosses(), t.bouts));
    for (BoutResult m : kMethods) {
      std::printf(" %5.1f", Pct(t.losses[static_cast<std::size_t>(m)], t.bouts));
    }
    std::printf("\n");
  }
  std::printf(
      "\nExpected rank: %.2f of %zu (1 plus each man's chance of beating him, draws "
      "half)\n",
      chances.expectedRank, names.size() + 1);
  return kExitOk;
}

CLI::App* Named(CLI::App* command, BoxerOptions& o) {
  command->add_option("NAME", o.name, "The boxer: his name as listed, or a last-name prefix")
      ->type_name("")
      ->required();
  command->add_option("--division", o.division, "The division: 0 to 12 or a name")
      ->type_name("DIVISION")
      ->required();
  return command;
}

}  // namespace

void RegisterBoxerCommand(CLI::App& app, CommandResult& result) {
  CLI::App* boxer = app.add_subcommand(
      "boxer", "Make, change, show, import and export one boxer of the league, and his chances");
  boxer->require_subcommand(1);
  SetExamples(boxer, {"boxer show BORYSENKO --division heavyweight",
                      "boxer add heavyweight --last PENNORSKI --first LUCA --power 8",
                      "boxer chances PENNORSKI --division heavyweight"});
  auto add = [&](const char* name, const char* help, int (*run)(const BoxerOptions&),
                 auto&& setup) {
    auto options = std::make_shared<BoxerOptions>();
    CLI::App* command = boxer->add_subcommand(name, help);
    setup(command, *options);
    AddDataOptions(command, options->data, false);
    command->callback([options, run, &result] { result.status = run(*options); });
  };
  add("show", "Show a boxer's ratings, tokens and career", RunShow,
      [](CLI::App* c, BoxerOptions& o) {
        Named(c, o);
        c->add_flag("--json", o.json, "Print it as JSON");
        SetExamples(c, {"boxer show BORYSENKO --division heavyweight"});
      });
  add("add", "Add a new boxer to a division at 0-0-0; a rating not given takes its default", RunAdd,
      [](CLI::App* c, BoxerOptions& o) {
        AddDivisionArguments(c, o.divisionWords);
        AddDraftOptions(c, o.draft, true);
        c->get_option("--last")->required();
        c->add_flag("--dry-run", o.dryRun, "Check everything and write nothing");
        SetExamples(c, {"boxer add heavyweight --last PENNORSKI --first LUCA --qualifier SPAIN "
                        "--power 8 --chin 6"});
      });
  add("edit", "Change a boxer's ratings or tokens (and the names and stem of one who never fought)",
      RunEdit, [](CLI::App* c, BoxerOptions& o) {
        Named(c, o);
        AddDraftOptions(c, o.draft, true);
        c->add_flag("--dry-run", o.dryRun, "Check everything and write nothing");
        SetExamples(c, {"boxer edit BORYSENKO --division heavyweight --chin 7"});
      });
  add("remove", "Remove a boxer who has never fought", RunRemove, [](CLI::App* c, BoxerOptions& o) {
    Named(c, o);
    c->add_flag("--dry-run", o.dryRun, "Check everything and write nothing");
    SetExamples(c, {"boxer remove PENNORSKI --division heavyweight"});
  });
  add("export", "Print a boxer as a roster source (TOML) of his division", RunExport,
      [](CLI::App* c, BoxerOptions& o) {
        Named(c, o);
        SetExamples(c, {"boxer export BORYSENKO --division heavyweight > man.toml"});
      });
  add("import",
      "Read one boxer from a roster source: a new one is added at 0-0-0, one of the same name "
      "gets its profile",
      RunImport, [](CLI::App* c, BoxerOptions& o) {
        c->add_option("FILE", o.file, "The source (.toml) of one boxer")->type_name("")->required();
        c->add_flag("--dry-run", o.dryRun, "Check everything and write nothing");
        SetExamples(c, {"boxer import man.toml"});
      });
  add("chances",
      "Fight a boxer against every man of his division over all 65,536 seeds: his wins, draws "
      "and losses by method, and his expected rank",
      RunChances, [](CLI::App* c, BoxerOptions& o) {
        Named(c, o);
        c->add_option("--rounds", o.rounds, "Bout length: 3, 6, 10, 12 or 15 (default 12)")
            ->type_name("NUMBER");
        c->add_flag("--json", o.json, "Print the figures as JSON");
        c->add_option("--threads", o.threads,
                      "Threads to fight on, 1 to 1024 (default: every core)")
            ->type_name("NUMBER")
            ->check(WholeNumber(1, 1024));
        SetExamples(c, {"boxer chances BORYSENKO --division heavyweight --rounds 12"});
      });
}

}  // namespace ringwald::cli
