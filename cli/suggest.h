// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the terminal program says about a word it does not know: the word as typed (data::Echoed),
// the nearest valid choices ("did you mean"), and the choices.

#include <string>
#include <string_view>
#include <vector>

namespace ringwald::cli {

// The choices nearest `typed` by edit distance, ignoring case, best first; only those within a
// third of the longer word's length (at least two edits), at most `limit` of them.
std::vector<std::string> NearestChoices(std::string_view typed,
                                        const std::vector<std::string>& choices,
                                        std::size_t limit = 3);

// "'figt' is not a command; did you mean 'fight'?" followed, when `listChoices`, by a line
// "Commands: fight, roster, ..." (`kind` names the choices: "command", "division", ...).
// `aliases[i]`, when given, is a shorter spelling of `choices[i]` that is accepted too ("heavy"
// for "Heavyweight"): a word near it suggests the choice.
std::string NotAChoice(std::string_view typed, std::string_view kind,
                       const std::vector<std::string>& choices, bool listChoices = true,
                       const std::vector<std::string>& aliases = {});

}  // namespace ringwald::cli
