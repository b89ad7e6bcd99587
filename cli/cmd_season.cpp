// SPDX-License-Identifier: GPL-3.0-or-later
// ringwald-cli season: every pair of a division fights once, each bout posted as the desktop
// program posts it, a card a day (league/season.h), and with --title-bout a title bout between
// the two best of the season the day after; then the division's statistics.
//   season --division D --rounds N [--seed S] [--start YYYY-MM-DD] [--title-bout 12|15] [--yes]
//          [--json]
// A season is fought one bout at a time, each posted before the next is fought, with a progress
// bar on a terminal; Ctrl+C stops it between two bouts.

#include <ctime>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "cli/arguments.h"
#include "cli/bout_runner.h"
#include "cli/commands.h"
#include "cli/data_cli.h"
#include "cli/json_output.h"
#include "cli/output.h"
#include "cli/progress.h"
#include "cli/text_table.h"
#include "data/data_failure.h"
#include "data/division_name.h"
#include "data/echoed_text.h"
#include "data/local_date.h"
#include "data/posting.h"
#include "data/ratings_file.h"
#include "data/ratings_record.h"
#include "data/titles.h"
#include "league/season.h"
#include "resources/string_ids.h"
#include "resources/string_table.h"
#include "roster/division_roster.h"
#include "roster/roster_source.h"

namespace ringwald::cli {
namespace {

constexpr int kSortByWins = 1;
constexpr int kFightHour = 21;  // bouts are posted at nine in the evening, local time
// A season longer than this is fought only with --yes: a few minutes of fighting, and a division
// of 142 boxers.
constexpr std::uint64_t kBoutsWithoutYes = 10000;

struct SeasonCommandOptions {
  std::string division;
  std::string rounds;
  std::string seed;  // empty: each bout's posting time
  std::string start;
  std::string titleBout;  // empty: no title bout
  bool yes = false;
  DataOptions data;
};

// The size check before the first bout, the progress bar after each, and Ctrl+C.
class SeasonWatch final : public roster::SeasonObserver {
 public:
  explicit SeasonWatch(bool yes) : m_yes(yes) {}
  bool starting(std::size_t boxers, std::uint64_t bouts) override {
    if (bouts > kBoutsWithoutYes && !m_yes) {
      std::cerr << Said("season") << Grouped(boxers) << " boxers fight " << Grouped(bouts)
                << " bouts, more than " << Grouped(kBoutsWithoutYes)
                << "; give --yes to fight them all\n";
      refused = true;
      return false;
    }
    m_bar = std::make_unique<ProgressBar>("season:", "bouts", bouts);
    return !StopOnInterrupt::StopRequested();
  }
  bool fought(std::uint64_t done, std::uint64_t) override {
    m_bar->update(done);
    // A posting that failed (a full disk, a damaged file) would fail again for every bout after
    // it: the season stops at the first, with every bout before it posted whole.
    if (m_failures && *m_failures > 0) {
      failedAt = done;
      return false;
    }
    return !StopOnInterrupt::StopRequested();
  }
  // The report's count of failed postings, watched after each bout.
  void watchFailures(const std::size_t& failures) { m_failures = &failures; }
  void finish() {
    if (m_bar) m_bar->finish();
  }
  bool refused = false;
  std::uint64_t failedAt = 0;  // the bout (from 1) whose posting failed and stopped the season

 private:
  bool m_yes;
  const std::size_t* m_failures = nullptr;
  std::unique_ptr<ProgressBar> m_bar;
};

// What a title bout did to the title, in the JSON's words.
const char* TitleEventName(data::TitleEvent event) {
  switch (event) {
    case data::TitleEvent::WonVacant:
      return "won_vacant";
    case data::TitleEvent::DrawnVacant:
      return "drawn_vacant";
    case data::TitleEvent::Defended:
      return "defended";
    case data::TitleEvent::ChangedHands:
      return "changed_hands";
    default:
      return "none";
  }
}

// The season's title bout: its number, date and corners, its result from the first boxer's
// side, what it did to the title and the champion after it; or why none was fought (every key
// there, null where it has no value).
nlohmann::ordered_json TitleBoutJson(const data::League& league,
                                     const roster::SeasonOptions& options,
                                     const roster::SeasonReport& report) {
  const roster::SeasonTitleBout& title = report.title;
  const data::FinishedBout& b = title.bout;
  nlohmann::ordered_json out;
  out["rounds"] = options.titleRounds;
  out["fought"] = title.fought;
  out["refusal"] =
      title.fought ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(title.refusal);
  const nlohmann::ordered_json none;
  out["number"] = title.fought ? nlohmann::ordered_json(title.number) : none;
  out["date"] = title.fought ? nlohmann::ordered_json(data::IsoDate(title.when)) : none;
  out["first"] = title.fought ? BoxerJson(records::KeyOf(b.first)) : none;
  out["second"] = title.fought ? BoxerJson(records::KeyOf(b.second)) : none;
  if (title.fought) {
    out.update(ResultFields(b.result, data::StandingOf(b, 0), b.stoppageRound, b.scheduledRounds));
  } else {
    out["outcome"] = out["method"] = out["round"] = none;
  }
  out["title"] = title.fought ? nlohmann::ordered_json(TitleEventName(title.event)) : none;
  data::Championships titles;
  const data::Reign* reign = title.fought && data::ReadChampionships(league, titles)
                                 ? titles.of(options.division).champion()
                                 : nullptr;
  out["champion"] = reign ? BoxerJson(reign->champion) : none;
  out["defences"] = reign ? nlohmann::ordered_json(reign->defences) : none;
  return out;
}

int RunSeasonCommand(const SeasonCommandOptions& o) {
  roster::SeasonOptions options;
  const std::optional<int> division = DivisionArgument("season", o.division);
  if (!division) return kExitUsage;
  options.division = *division;
  const std::optional<std::uint16_t> rounds = BoutLengthArgument("season", o.rounds);
  if (!rounds) return kExitUsage;
  options.rounds = *rounds;
  if (!o.seed.empty()) {
    long seed = 0;
    if (std::string error = ParseBoundedNumber(o.seed, "--seed", 0, 65535, seed); !error.empty()) {
      std::cerr << Said("season") << error << '\n';
      return kExitUsage;
    }
    options.seed = static_cast<std::uint16_t>(seed);
  }
  std::string start = o.start.empty() ? data::IsoDate(std::time(nullptr)) : o.start;
  auto when = data::MomentOfIsoDate(start, kFightHour);
  if (!when && data::IsIsoDateOutOfRange(start)) {
    std::cerr << Said("season") << "--start " << data::Echoed(start)
              << " is out of range; give a date from " << data::kFirstDateYear << "-01-01 to "
              << data::kLastDateYear << "-12-31\n";
    return kExitUsage;
  }
  if (!when) {
    std::cerr << Said("season") << "--start must be a date YYYY-MM-DD, not " << data::Echoed(start)
              << '\n';
    return kExitUsage;
  }
  options.start = *when;
  if (!o.titleBout.empty()) {
    long titleRounds = 0;
    if (!ParseBoundedNumber(o.titleBout, "--title-bout", 1, 99, titleRounds).empty() ||
        !data::IsTitleBoutLength(static_cast<int>(titleRounds))) {
      std::cerr << Said("season") << "--title-bout must be 12 or 15 (a title bout's rounds), not "
                << data::Echoed(o.titleBout) << '\n';
      return kExitUsage;
    }
    options.titleRounds = static_cast<std::uint16_t>(titleRounds);
  }

  DataSession session(o.data, true);
  if (!session.ok()) return session.exitStatus();
  if (options.seed) {
    std::cerr << Said("season") << "bout k (from 0) has seed " << *options.seed
              << " + k, modulo 65536\n";
  } else {
    std::cerr << Said("season")
              << "each bout's seed is its posting time in seconds, modulo 65536\n";
  }
  roster::SeasonReport report;
  SeasonWatch watch(o.yes);
  watch.watchFailures(report.postingFailures);
  data::Status ran;
  {
    StopOnInterrupt stopOnInterrupt;
    ran = roster::RunSeason(session.league(), options, report, &watch);
    watch.finish();
  }
  if (!ran) {
    if (ran.isRecordManager()) return FailedOnData("season", ran);
    std::cerr << Said("season") << ran.message() << '\n';
    return kExitFailure;
  }
  if (watch.refused) return kExitUsage;
  // Bouts are posted in groups: the watch sees a failure when the group holding it is posted,
  // and the report says which bout of the group it was.
  if (report.failedBout > 0) watch.failedAt = report.failedBout;
  const std::uint64_t posted = report.posted;
  if (watch.failedAt > 0) {
    FailedOnData("season", report.postingFailure);
    std::cerr << Said("season") << "the posting of bout " << Grouped(watch.failedAt) << " of "
              << Grouped(report.scheduled) << " failed, so the season stopped there; the "
              << Grouped(posted) << " bouts before it are posted whole\n";
    // Ctrl+C while that posting waited for another program: stopped, as between two bouts.
    if (StopOnInterrupt::StopRequested()) return StopOnInterrupt::ExitStatus();
  } else if (report.stopped) {
    std::cerr << Said("season") << "stopped after " << Grouped(report.tally.bouts) << " of "
              << Grouped(report.scheduled) << " bouts; every bout fought is posted whole\n";
    return StopOnInterrupt::ExitStatus();
  }
  // The date of the last bout fought and posted: the one before the failed posting, if any.
  const std::uint64_t fought = watch.failedAt > 0 ? watch.failedAt - 1 : report.scheduled;
  const std::int64_t last =
      fought > 0 ? roster::SeasonDateOfBout(report.boxers, options, fought - 1) : options.start;
  const roster::SeasonTitleBout& title = report.title;
  const bool titleMissing = options.titleRounds != 0 && !title.fought;
  if (titleMissing) {
    std::cerr << Said("season") << "no title bout: " << title.refusal << '\n';
  }
  // A listing cut short by a read shows what it read, and the command fails.
  data::Status listed;
  if (o.data.json) {
    nlohmann::ordered_json document;
    document["division"] = data::DivisionName(options.division);
    document["rounds"] = options.rounds;
    document["bouts"] = posted;
    document["start"] = data::IsoDate(options.start);
    document["end"] = data::IsoDate(last);
    document["first_seed"] =
        options.seed ? nlohmann::ordered_json(*options.seed) : nlohmann::ordered_json();
    document["title_bout"] =
        options.titleRounds != 0 ? TitleBoutJson(session.league(), options, report) : nullptr;
    nlohmann::ordered_json boxers = nlohmann::ordered_json::array();
    listed = data::ListRatings(session.league(), options.division, kSortByWins,
                               [&boxers](const data::RatingsRecord& r) {
                                 boxers.push_back(CareerJson(r));
                                 return true;
                               });
    document["boxers"] = std::move(boxers);
    if (listed || listed.cutShort()) PrintJson(document);
  } else {
    // What was fought, on stderr: stdout is the division's table alone.
    std::cerr << data::DivisionName(options.division) << ": " << posted << " bouts of "
              << options.rounds << " rounds, " << data::IsoDate(options.start) << " to "
              << data::IsoDate(last) << '\n';
    if (title.fought) {
      std::cerr << data::TitleBoutHeading(options.division) << ", " << data::IsoDate(title.when)
                << ": " << title.words << '\n';
    }
    TextTable table(std::cout);
    table.add(std::string(resources::LoadString(resources::kStrStatisticsHeader)));
    listed = data::ListRatings(session.league(), options.division, kSortByWins,
                               [&table](const data::RatingsRecord& r) {
                                 table.add(data::FormatStatisticsLine(r));
                                 return true;
                               });
  }
  if (!listed || titleMissing || watch.failedAt > 0 || report.tally.unfinished > 0) {
    return kExitFailure;
  }
  return kExitOk;
}

}  // namespace

void RegisterSeasonCommand(CLI::App& app, CommandResult& result) {
  auto options = std::make_shared<SeasonCommandOptions>();
  CLI::App* season = app.add_subcommand(
      "season", "Every pair of a division fights once, a card a day; then its statistics");
  season->add_option("--division", options->division, "Division by number or name")
      ->type_name("DIVISION")
      ->required();
  AddRoundsOption(season, options->rounds);
  season
      ->add_option("--seed", options->seed,
                   "Seed of the first bout, 0 to 65535 (the next get the following seeds); "
                   "default: each bout's posting time, as the fight card does")
      ->type_name("NUMBER");
  season
      ->add_option("--start", options->start, "Date of the first bout, YYYY-MM-DD (default today)")
      ->type_name("DATE");
  season
      ->add_option("--title-bout", options->titleBout,
                   "End with a title bout of 12 or 15 rounds between the two best of the season "
                   "(the champion against the best of the others when the title is held)")
      ->type_name("NUMBER")
      // Shown as the choices, like --rounds; the run refuses another length in its own words.
      ->check(CLI::Validator([](std::string&) { return std::string(); }, "{12,15}"));
  season->add_flag("--yes", options->yes,
                   "Fight a season of more than 10,000 bouts (a division of more than 142 boxers)");
  AddDataOptions(season, options->data, false);
  season->add_flag("--json", options->data.json,
                   "Print the season and the division's figures after it as one JSON document");
  SetExamples(season, {"season --division flyweight --rounds 10 --seed 1",
                       "season --division heavy --rounds 3 --start 2027-01-01 --json",
                       "season --division heavy --rounds 10 --title-bout 12"});
  season->callback([options, &result] { result.status = RunSeasonCommand(*options); });
}

}  // namespace ringwald::cli
