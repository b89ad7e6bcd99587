// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The division mode of ringwald-cli fight: two boxers of a division's boxer file, named as the
// fight card shows them or by a unique start of the last name, fought as the desktop program
// fights them and posted to both boxers' career figures and histories unless --no-post.
//   fight --division D --rounds N [--seed S] [--no-post] [--data DIR] FIRST SECOND

#include <CLI/CLI.hpp>
#include <cstdint>
#include <string>

#include "cli/data_cli.h"

namespace ringwald::cli {

struct DivisionFightOptions {
  DataOptions data;
  std::string division;  // empty: not this mode
  bool noPost = false;
  bool title = false;  // fought for the division's title (docs/championships.md)
  bool json = false;   // the bout as one JSON document (fight_json.h) in place of the narration
};

// Adds --division, --no-post and --data to the fight command.
void AddDivisionFightOptions(CLI::App* fight, DivisionFightOptions& options);

bool DivisionFightRequested(const DivisionFightOptions& options);

// Reads both boxers, fights and narrates the bout on stdout, posts it. Returns kExitOk,
// kExitUsage for an unknown division or boxer, kExitFailure when reading, the bout or a posting
// failed (reported on stderr).
int RunDivisionFight(const DivisionFightOptions& options, const std::string& first,
                     const std::string& second, std::uint16_t rounds, std::uint16_t seed);

}  // namespace ringwald::cli
