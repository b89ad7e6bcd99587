// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/fight_division.h"

#include <iostream>
#include <memory>

#include "cli/arguments.h"
#include "cli/bout_runner.h"
#include "cli/commands.h"
#include "cli/fight_json.h"
#include "data/bout_poster.h"
#include "data/boxer_file.h"
#include "engine/bout.h"

namespace ringwald::cli {

void AddDivisionFightOptions(CLI::App* fight, DivisionFightOptions& options) {
  fight->add_option("--division", options.division,
                    "FIRST and SECOND are boxers of this division (0 to 12 or a name), named as "
                    "the fight card shows them or by a unique start of the last name");
  fight->add_flag("--no-post", options.noPost,
                  "Do not post the result to the boxers' records (with --division)");
  AddDataOptions(fight, options.data, false);
}

bool DivisionFightRequested(const DivisionFightOptions& options) {
  return !options.division.empty();
}

int RunDivisionFight(const DivisionFightOptions& options, const std::string& first,
                     const std::string& second, std::uint16_t rounds, std::uint16_t seed) {
  const std::optional<int> divisionFound = DivisionArgument("fight", options.division);
  if (!divisionFound) return kExitUsage;
  const int division = *divisionFound;
  DataSession session(options.data, !options.noPost);
  if (!session.ok()) return session.exitStatus();
  auto request = std::make_unique<engine::BoutRequest>();
  request->rounds = rounds;
  request->division = static_cast<std::int16_t>(division);
  records::BoxerRecord* records[] = {&request->first, &request->second};
  const std::string* names[] = {&first, &second};
  records::BoxerKey keys[2];
  for (int side = 0; side < 2; ++side) {
    records::BoxerKey& key = keys[side];
    std::string error;
    int found = FindBoxer(division, *names[side], key, error);
    if (found == kExitUsage) {
      std::cerr << "fight: " << error << '\n';
      return kExitUsage;
    }
    if (found != kExitOk || !data::ReadBoxer(division, key, *records[side])) {
      return FailedOnData("fight");
    }
  }
  if (!TwoBoxersArgument("fight", keys[0], keys[1])) return kExitUsage;
  data::BoutPoster poster;
  data::BoutPoster* posting = options.noPost ? nullptr : &poster;
  int status = options.json ? RunBoutAsJson(*request, seed, posting, division, std::cout)
                            : RunNarratedBout(*request, seed, posting, true, std::cout);
  if (poster.failures() > 0) return FailedOnData("fight");
  return status;
}

}  // namespace ringwald::cli
