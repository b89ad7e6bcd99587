// SPDX-License-Identifier: GPL-3.0-or-later
// ringwald-cli fight: one narrated bout between two boxers.
//   fight --raw FIRST SECOND --rounds N [--seed S]   FIRST and SECOND are record files
//   fight --division D FIRST SECOND --rounds N [--seed S] [--no-post]   boxers of a division
// Every bout says its seed (and, posted, its log number) on stderr, or as fields with --json.

#include <iostream>
#include <memory>
#include <string>

#include "cli/arguments.h"
#include "cli/bout_runner.h"
#include "cli/commands.h"
#include "cli/fight_division.h"
#include "cli/fight_json.h"
#include "cli/output.h"

namespace ringwald::cli {
namespace {

struct FightOptions {
  bool raw = false;
  std::string first;
  std::string second;
  std::string rounds;
  std::string seed;
  bool seedGiven = false;
  DivisionFightOptions division;
};

int UsageError(const std::string& what) {
  std::cerr << Said("fight") << what << '\n';
  return kExitUsage;
}

int RunFight(const FightOptions& options) {
  const std::optional<std::uint16_t> rounds = BoutLengthArgument("fight", options.rounds);
  if (!rounds) return kExitUsage;
  long seed = 0;
  if (options.seedGiven) {
    std::string error = ParseBoundedNumber(options.seed, "--seed", 0, 65535, seed);
    if (!error.empty()) return UsageError(error);
  } else {
    seed = engine::SeedFromClock();
  }
  if (DivisionFightRequested(options.division)) {
    if (options.raw) return UsageError("give either --raw or --division, not both");
    return RunDivisionFight(options.division, options.first, options.second, *rounds,
                            static_cast<std::uint16_t>(seed));
  }
  if (!options.raw) {
    return UsageError("give --raw with two record files, or --division D with two boxers");
  }
  if (options.division.title)
    return UsageError("a title bout is fought in a division: give --division");

  auto request = std::make_unique<engine::BoutRequest>();
  request->rounds = *rounds;
  if (std::string error = ReadRawRecord(options.first, request->first); !error.empty()) {
    return UsageError(error);
  }
  if (std::string error = ReadRawRecord(options.second, request->second); !error.empty()) {
    return UsageError(error);
  }
  // The seed is shown, so that the bout can be fought again.
  if (options.division.json) {
    return RunBoutAsJson(*request, static_cast<std::uint16_t>(seed), nullptr, std::nullopt,
                         std::cout);
  }
  return RunNarratedBout(*request, static_cast<std::uint16_t>(seed), nullptr, true, std::cout, {},
                         true);
}

}  // namespace

void RegisterFightCommand(CLI::App& app, CommandResult& result) {
  auto options = std::make_shared<FightOptions>();
  CLI::App* fight = app.add_subcommand("fight", "Fight one narrated bout between two boxers");
  fight->add_flag("--raw", options->raw,
                  "FIRST and SECOND are files holding one boxer record "
                  "as text: the 43 key bytes, then the profile text");
  fight->add_option("FIRST", options->first, "The first boxer")->type_name("NAME")->required();
  fight->add_option("SECOND", options->second, "The second boxer")->type_name("NAME")->required();
  AddRoundsOption(fight, options->rounds);
  CLI::Option* seed =
      fight
          ->add_option("--seed", options->seed,
                       "Seed of the bout's random sequence, 0 to 65535 (default: the clock)")
          ->type_name("NUMBER");
  AddDivisionFightOptions(fight, options->division);
  fight->add_flag("--json", options->division.json,
                  "Print the bout as JSON: the result as outcome, method and round, the seed, the "
                  "narration as a list of lines");
  SetExamples(fight,
              {"fight --division heavyweight --rounds 12 BORYSENKO KENMAN",
               "fight --division heavyweight --rounds 12 --seed 4711 --no-post BORYSENKO KENMAN",
               "fight --division heavyweight --rounds 15 --title BORYSENKO KENMAN"});
  fight->callback([options, seed, &result] {
    options->seedGiven = seed->count() > 0;
    result.status = RunFight(*options);
  });
}

}  // namespace ringwald::cli
