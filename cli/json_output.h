// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one JSON vocabulary of the terminal program's commands (docs/json.md): snake_case keys with
// a number straight after its word (last5), a division by its name, dates in ISO 8601, a boxer
// as one object wherever a document names him, a bout's result as outcome, method and round,
// and nothing that changes from one run to the next unless the user asks for it (--timings).

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "data/ratings_record.h"
#include "records/bout_result.h"
#include "records/boxer_record.h"

namespace ringwald::cli {

// A boxer: {"name": the fight card's form ("BORYSENKO   TARAS     (UKRAINE)"), "last", "first",
// "qualifier"}, the three parts trimmed.
nlohmann::ordered_json BoxerJson(const records::BoxerKey& key);

// How a bout ended, one word each: "ko", "referee_tko", "physician_tko", "decision", "draw".
const char* MethodName(records::BoutResult result);

// One boxer's side of a bout: {"outcome": "win"|"loss"|"draw", "method", "round"}; the round is
// the stoppage round, or the scheduled length of a bout that went the distance.
nlohmann::ordered_json ResultFields(records::BoutResult result, records::Standing standing,
                                    std::uint16_t stoppageRound, std::uint16_t scheduledRounds);

// The same from a history line alone ("<W> KO -7", "<L> Tko -3", "<W> Dec. - 12", "<Draw>"),
// for a bout that the bout log does not hold: the line writes both stoppages as Tko, taken here
// for the referee's, and a draw's line has no length (round null).
nlohmann::ordered_json ResultFields(std::string_view resultText);

// A boxer's career figures as stats --json lists them: {"boxer", "wins", "losses", "draws",
// "win_pct", "kos", "ko_pct"}, the percentages as the Statistics window shows them (0.667).
nlohmann::ordered_json CareerJson(const data::RatingsRecord& record);

// The document on stdout, indented, with bytes that are not UTF-8 replaced.
void PrintJson(const nlohmann::ordered_json& document);

}  // namespace ringwald::cli
