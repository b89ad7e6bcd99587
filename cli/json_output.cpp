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
  // Going through the text gives the number the reader sees: 2/3 becomes "0.667" and then 0.667,
  // not the float's longer expansion. Text that does not parse leaves 0.0.
  std::string text = data::FormatFixed3(pct, 0);
  double value = 0.0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

}  // namespace

nlohmann::ordered_json BoxerJson(const records::BoxerKey& key) {
  return nlohmann::ordered_json{{"name", data::FormatBoxerName(key)},
                                {"last", data::LastNameOf(key)},
                                {"first", data::FirstNameOf(key)},
                                {"qualifier", data::QualifierOf(key)}};
}

const char* MethodName(records::BoutResult result) {
  switch (result) {
    case records::BoutResult::Ko:
      return "ko";
    case records::BoutResult::Tko:
      return "referee_tko";
    case records::BoutResult::PhysicianTko:
      return "physician_tko";
    case records::BoutResult::Draw:
      return "draw";
    case records::BoutResult::Decision:
      break;
  }
  return "decision";
}

nlohmann::ordered_json ResultFields(records::BoutResult result, records::Standing standing,
                                    std::uint16_t stoppageRound, std::uint16_t scheduledRounds) {
  nlohmann::ordered_json fields;
  fields["outcome"] = standing == records::Standing::Won    ? "win"
                      : standing == records::Standing::Lost ? "loss"
                                                            : "draw";
  fields["method"] = MethodName(result);
  const bool stopped =
      result != records::BoutResult::Decision && result != records::BoutResult::Draw;
  fields["round"] = stopped ? stoppageRound : scheduledRounds;
  return fields;
}

nlohmann::ordered_json CareerJson(const data::RatingsRecord& record) {
  const data::CareerLine line = data::ParseCareerLine(record);
  return nlohmann::ordered_json{{"boxer", BoxerJson(data::RatingsKey(record))},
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
  fields["method"] = has("<Draw>") ? "draw"
                     : has("Tko")  ? "referee_tko"
                     : has("KO")   ? "ko"
                                   : "decision";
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
