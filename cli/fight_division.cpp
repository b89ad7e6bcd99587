// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/fight_division.h"

#include <iostream>
#include <memory>

#include "cli/arguments.h"
#include "cli/bout_runner.h"
#include "cli/commands.h"
#include "cli/fight_json.h"
#include "cli/output.h"
#include "data/bout_poster.h"
#include "data/boxer_file.h"
#include "data/titles.h"
#include "engine/bout.h"

namespace ringwald::cli {

void AddDivisionFightOptions(CLI::App* fight, DivisionFightOptions& options) {
  fight
      ->add_option("--division", options.division,
                   "FIRST and SECOND are boxers of this division (0 to 12 or a name), named as "
                   "the fight card shows them or by a unique start of the last name")
      ->type_name("DIVISION");
  fight->add_flag("--no-post", options.noPost,
                  "Do not post the result to the boxers' records (with --division)");
  fight->add_flag("--title", options.title,
                  "Fight for the division's title (with --division): 12 or 15 rounds, and the "
                  "champion in it unless the title is vacant");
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
  request->division = division;
  records::BoxerRecord* records[] = {&request->first, &request->second};
  const std::string* names[] = {&first, &second};
  records::BoxerKey keys[2];
  for (int side = 0; side < 2; ++side) {
    records::BoxerKey& key = keys[side];
    const data::Result<records::BoxerKey> found =
        FindBoxer(session.league(), division, *names[side]);
    if (!found) {
      if (found.status().isRecordManager()) return FailedOnData("fight", found.status());
      std::cerr << Said("fight") << found.status().message() << '\n';
      return kExitUsage;
    }
    key = *found;
    if (const data::Status read = data::ReadBoxer(session.league(), division, key, *records[side]);
        !read) {
      return FailedOnData("fight", read);
    }
  }
  if (!TwoBoxersArgument("fight", keys[0], keys[1])) return kExitUsage;
  data::BoutPoster poster(session.league());
  if (options.title) {
    if (options.noPost) {
      std::cerr << Said("fight") << "a title bout is posted: give --title or --no-post, not both\n";
      return kExitUsage;
    }
    data::Championships titles;
    if (const data::Status read = data::ReadChampionships(session.league(), titles); !read) {
      return FailedOnData("fight", read);
    }
    const std::string refusal =
        data::TitleBoutRefusal(titles.of(division), keys[0], keys[1], rounds);
    if (!refusal.empty()) {
      std::cerr << Said("fight") << refusal << '\n';
      return kExitUsage;
    }
    poster.setTitle(true);
  }
  data::BoutPoster* posting = options.noPost ? nullptr : &poster;
  const std::string heading = options.title ? data::TitleBoutHeading(division) : std::string();
  int status = options.json ? RunBoutAsJson(*request, seed, posting, division, std::cout,
                                            std::nullopt, options.title)
                            : RunNarratedBout(*request, seed, posting, true, std::cout, heading);
  if (poster.failures() > 0) return FailedOnData("fight", poster.lastFailure());
  return status;
}

}  // namespace ringwald::cli
