// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/json_output.h"

#include <charconv>
#include <iostream>
#include <string>

#include "data/boxer_name.h"
#include "data/text_scan.h"

namespace ringwald::cli {
namespace {

// A percentage as shown (three decimals), as a JSON number.
double Shown(float pct) {
  std::string text = data::FormatFixed3(pct, 0);
  double value = 0.0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

}  // namespace

nlohmann::ordered_json CareerJson(const data::RatingsRecord& record) {
  const data::CareerLine line = data::ParseCareerLine(record);
  return nlohmann::ordered_json{{"name", data::FormatBoxerName(data::RatingsKey(record))},
                                {"wins", line.wins},
                                {"losses", line.losses},
                                {"draws", line.draws},
                                {"win_pct", Shown(line.winPct)},
                                {"kos", line.kos},
                                {"ko_pct", Shown(line.koPct)}};
}

nlohmann::ordered_json ResultFields(std::string_view text) {
  nlohmann::ordered_json fields;
  auto has = [&](std::string_view part) { return text.find(part) != std::string_view::npos; };
  fields["outcome"] = has("<Draw>") ? "draw" : has("<W>") ? "win" : has("<L>") ? "loss" : "";
  fields["method"] = has("Tko") ? "tko" : has("KO") ? "ko" : "decision";
  // The round is the number after the last '-'.
  fields["round"] = nullptr;
  if (std::size_t dash = text.rfind('-'); dash != std::string_view::npos) {
    std::string_view number = text.substr(dash + 1);
    while (!number.empty() && number.front() == ' ') number.remove_prefix(1);
    int round = 0;
    auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), round);
    if (error == std::errc() && end != number.data()) fields["round"] = round;
  }
  return fields;
}

void PrintJson(const nlohmann::ordered_json& document) {
  std::cout << document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
}

}  // namespace ringwald::cli
