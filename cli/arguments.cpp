#include "cli/arguments.h"

#include <iostream>

#include "data/division_name.h"
#include "engine/bout_length.h"

namespace ringwald::cli {
namespace {

// An argument echoed in a message: long ones are cut.
constexpr std::size_t kShownArgumentMax = 64;

std::string Shown(std::string_view text) {
  if (text.size() <= kShownArgumentMax) return std::string(text);
  return std::string(text.substr(0, kShownArgumentMax)) + "...";
}

}  // namespace

std::optional<int> DivisionArgument(std::string_view command, std::string_view text) {
  std::optional<int> division = data::ParseDivision(text);
  if (!division) std::cerr << command << ": '" << Shown(text) << "' is not a division\n";
  return division;
}

bool BoutLengthArgument(std::string_view command, long rounds, std::string_view shown) {
  if (engine::IsBoutLength(rounds)) return true;
  std::cerr << command << ": --rounds must be " << engine::kBoutLengthsText << ", not '"
            << (shown.empty() ? std::to_string(rounds) : Shown(shown)) << "'\n";
  return false;
}

}  // namespace ringwald::cli
