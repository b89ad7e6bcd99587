#include "cli/json_output.h"

#include <charconv>
#include <iostream>
#include <string>

namespace ringwald::cli {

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
