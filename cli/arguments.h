// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The arguments several commands share, each read in one place with one wording of its error
// ("<command>: ..." on stderr): --division and --rounds.

#include <CLI/CLI.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/boxer_lookup.h"
#include "records/boxer_record.h"

namespace ringwald::cli {

// The division named by `text` (data::ParseDivision), or nullopt after
// "<command>: 'TEXT' is not a division; did you mean 'Heavyweight'?" and the list of divisions.
std::optional<int> DivisionArgument(std::string_view command, std::string_view text);

// The division of a command that takes it as its first word or as --division: one of the two.
struct DivisionWords {
  std::string word;    // DIVISION
  std::string option;  // --division DIVISION
};

// Adds the positional DIVISION and --division.
void AddDivisionArguments(CLI::App* command, DivisionWords& division);

// The division given once, either way (DivisionArgument), or nullopt after a message saying why
// not: given twice, not given, or not a division.
std::optional<int> DivisionArgument(std::string_view command, const DivisionWords& division);

// True for a bout length; false after "<command>: --rounds must be 3, 6, 10, 12 or 15, not 'N'"
// (`shown` is the value as typed, when the command kept it).
[[nodiscard]] bool BoutLengthArgument(std::string_view command, long rounds,
                                      std::string_view shown = {});

// The bout length typed after --rounds, or nullopt after the message above: every command that
// fights takes the length as typed, so that "x", "7" and "012x" get the same words.
[[nodiscard]] std::optional<std::uint16_t> BoutLengthArgument(std::string_view command,
                                                              std::string_view typed);

// Checks an option's value against its choices: "'win' is not an order; did you mean 'wins'?"
// and the choices (`kind` names them). The help shows them as {a,b,c}, which the completion
// offers.
CLI::Validator Choices(std::string kind, std::vector<std::string> choices);

// Checks that an option's value is a whole number from `low` to `high`: "must be a whole number
// from 1 to 1024, not 'x'", as the commands' own checks of numbers say it.
CLI::Validator WholeNumber(long low, long high);

// Adds the required --rounds option of a command that fights, read by BoutLengthArgument.
CLI::Option* AddRoundsOption(CLI::App* command, std::string& rounds);

// Why `name` finds no boxer of the division (data::BoxerMatchError); when none fits, the nearest
// names ("did you mean") and the boxers to choose from, or for a large division the command
// that lists them.
std::string BoxerNotFound(int division, std::string_view name,
                          const std::vector<records::BoxerKey>& keys,
                          const data::BoxerMatch& match);

// False after "<command>: BOXER cannot fight himself" when both corners name one boxer: the
// bout would post a win and a loss to one record.
[[nodiscard]] bool TwoBoxersArgument(std::string_view command, const records::BoxerKey& first,
                                     const records::BoxerKey& second);

}  // namespace ringwald::cli
