// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one JSON style of the terminal program's commands: snake_case keys, a division by its
// name, dates in ISO 8601, a bout's result as separate outcome, method and round fields, and
// nothing that changes from one run to the next unless the user asks for it (--timings).

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "data/ratings_record.h"

namespace ringwald::cli {

// A history line's result ("<W> KO -7", "<L> Tko -3", "<W> Dec. - 12", "<Draw>") as
// {"outcome": "win"|"loss"|"draw", "method": "ko"|"tko"|"decision", "round": N}; the round is
// the stoppage round, or the last scheduled round of a decision, or null when not shown.
nlohmann::ordered_json ResultFields(std::string_view resultText);

// A boxer's career figures as stats --json lists them: {"name", "wins", "losses", "draws",
// "win_pct", "kos", "ko_pct"}, the percentages as the Statistics window shows them (0.667).
nlohmann::ordered_json CareerJson(const data::RatingsRecord& record);

// The document on stdout, indented, with bytes that are not UTF-8 replaced.
void PrintJson(const nlohmann::ordered_json& document);

}  // namespace ringwald::cli
