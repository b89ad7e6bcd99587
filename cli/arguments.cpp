// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/arguments.h"

#include <algorithm>
#include <charconv>
#include <iostream>

#include "cli/bout_runner.h"
#include "cli/output.h"
#include "cli/suggest.h"
#include "data/boxer_name.h"
#include "data/division_name.h"
#include "data/echoed_text.h"
#include "engine/bout_length.h"

namespace ringwald::cli {
namespace {

// Divisions up to this size have their boxers listed in a "no such boxer" message.
constexpr std::size_t kListedBoxersMax = 20;
constexpr const char* kDivisionHelp =
    "Division: 0 to 12 or a name such as heavyweight or \"jr. welterweight\"";
constexpr const char* kRoundsChoices = "{3,6,10,12,15}";

}  // namespace

std::optional<int> DivisionArgument(std::string_view command, std::string_view text) {
  std::optional<int> division = data::ParseDivision(text);
  if (!division) {
    std::vector<std::string> names;
    std::vector<std::string> stems;  // "heavy" is accepted for Heavyweight, so "haevy" is near it
    for (const data::DivisionChoice& choice : data::DivisionChoices()) {
      names.push_back(choice.name);
      stems.push_back(choice.stem);
    }
    std::cerr << Said(command) << NotAChoice(text, "division", names, true, stems) << '\n';
  }
  return division;
}

void AddDivisionArguments(CLI::App* command, DivisionWords& division) {
  command->add_option("DIVISION", division.word, kDivisionHelp)->type_name("");
  command->add_option("--division", division.option, "The division, as DIVISION")
      ->type_name("DIVISION");
}

std::optional<int> DivisionArgument(std::string_view command, const DivisionWords& division) {
  if (!division.word.empty() && !division.option.empty()) {
    std::cerr << Said(command) << "give the division once, as DIVISION or as --division, not "
              << data::Echoed(division.word) << " and " << data::Echoed(division.option) << '\n';
    return std::nullopt;
  }
  if (division.word.empty() && division.option.empty()) {
    std::cerr << Said(command) << "give the division: " << command << " DIVISION, or --division "
              << "DIVISION (0 to 12 or a name such as heavyweight)\n";
    return std::nullopt;
  }
  return DivisionArgument(command, division.word.empty() ? division.option : division.word);
}

std::string BoxerNotFound(int division, std::string_view name,
                          const std::vector<records::BoxerKey>& keys,
                          const data::BoxerMatch& match) {
  std::string message = data::BoxerMatchError(division, name, keys, match);
  // The name did fit some boxers, so suggestions for a misspelling would not help.
  if (!match.fits.empty()) return message;
  // People type last names: the nearest last names, shown as the fight card shows the boxers.
  std::vector<std::string> lastNames;
  for (const records::BoxerKey& key : keys) lastNames.push_back(data::LastNameOf(key));
  std::vector<std::string> nearest = NearestChoices(name, lastNames);
  // Each near last name is shown as the first boxer in keys who bears it. Three names read "; did
  // you mean 'A', 'B' or 'C'?", and two are joined by "or" alone.
  for (std::size_t i = 0; i < nearest.size(); ++i) {
    for (const records::BoxerKey& key : keys) {
      if (data::LastNameOf(key) != nearest[i]) continue;
      message += i == 0 ? "; did you mean " : i + 1 == nearest.size() ? " or " : ", ";
      message += "'" + data::FormatBoxerName(key) + "'";
      break;
    }
  }
  if (!nearest.empty()) message += "?";
  // A division of 20 boxers is still listed in full; one of 21 gets the command instead.
  if (keys.size() <= kListedBoxersMax) {
    message += "\nBoxers of " + data::DivisionName(division) + ":";
    for (const records::BoxerKey& key : keys) message += "\n  " + data::FormatBoxerName(key);
  } else {
    message += "\n'ringwald-cli boxers " + data::DivisionWord(division) + "' lists its " +
               std::to_string(keys.size()) + " boxers";
  }
  return message;
}

bool TwoBoxersArgument(std::string_view command, const records::BoxerKey& first,
                       const records::BoxerKey& second) {
  if (first != second) return true;
  std::cerr << Said(command) << data::FormatBoxerName(first)
            << " cannot fight himself; name two different boxers\n";
  return false;
}

std::optional<std::uint16_t> BoutLengthArgument(std::string_view command, std::string_view typed) {
  long rounds = 0;  // a length only when the whole text is a number
  const auto [end, error] = std::from_chars(typed.data(), typed.data() + typed.size(), rounds);
  // Parsing stops at the first character that is no digit, so "12x" yields 12 with text left over
  // and is set to 0, which is no bout length. "012" is read whole and counts as 12.
  if (error != std::errc() || end != typed.data() + typed.size()) rounds = 0;
  if (!BoutLengthArgument(command, rounds, typed)) return std::nullopt;
  // Narrowed only after the check: the cast alone would turn 65539 into 3.
  return static_cast<std::uint16_t>(rounds);
}

CLI::Validator Choices(std::string kind, std::vector<std::string> choices) {
  std::string shown;
  for (const std::string& choice : choices) shown += (shown.empty() ? "{" : ",") + choice;
  shown += "}";
  return CLI::Validator(
      [kind, choices](std::string& value) {
        if (std::find(choices.begin(), choices.end(), value) != choices.end()) return std::string();
        return NotAChoice(value, kind, choices);
      },
      shown);
}

CLI::Validator WholeNumber(long low, long high) {
  return CLI::Validator(
      [low, high](std::string& value) {
        long number = 0;
        std::string error = ParseBoundedNumber(value, "", low, high, number);
        if (!error.empty()) error.erase(0, error.find_first_not_of(' '));
        return error;
      },
      "");
}

CLI::Option* AddRoundsOption(CLI::App* command, std::string& rounds) {
  // The lengths are shown (and completed) as choices; BoutLengthArgument refuses the others in
  // the words every command uses.
  return command
      ->add_option("--rounds", rounds, "Bout length: " + std::string(engine::kBoutLengthsText))
      ->required()
      ->type_name("NUMBER")
      ->check(CLI::Validator([](std::string&) { return std::string(); }, kRoundsChoices));
}

bool BoutLengthArgument(std::string_view command, long rounds, std::string_view shown) {
  if (engine::IsBoutLength(rounds)) return true;
  std::cerr << Said(command) << "--rounds must be " << engine::kBoutLengthsText << ", not "
            << data::Echoed(shown.empty() ? std::to_string(rounds) : std::string(shown)) << '\n';
  return false;
}

}  // namespace ringwald::cli
