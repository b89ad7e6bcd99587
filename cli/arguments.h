#pragma once
// The arguments several commands share, each read in one place with one wording of its error
// ("<command>: ..." on stderr): --division and --rounds.

#include <optional>
#include <string>
#include <string_view>

namespace ringwald::cli {

// The division named by `text` (data::ParseDivision), or nullopt after
// "<command>: 'TEXT' is not a division".
std::optional<int> DivisionArgument(std::string_view command, std::string_view text);

// True for a bout length; false after "<command>: --rounds must be 3, 6, 10, 12 or 15, not 'N'"
// (`shown` is the value as typed, when the command kept it).
[[nodiscard]] bool BoutLengthArgument(std::string_view command, long rounds,
                                      std::string_view shown = {});

}  // namespace ringwald::cli
