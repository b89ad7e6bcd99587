// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/division_name.h"

#include "data/data_path.h"
#include "resources/string_ids.h"
#include "resources/string_table.h"

namespace ringwald::data {
namespace {

// Lower-case letters and digits only, so that "Jr. Welterweight", "jr welterweight" and
// "Jr, Welterweight" meet; nullopt when a byte is outside printable ASCII.
std::optional<std::string> Folded(std::string_view text) {
  std::string folded;
  for (char c : text) {
    // Where char is signed, bytes from 0x80 up are negative and fail the first test; where it is
    // unsigned, they fail the second.
    if (c < ' ' || c > '~') return std::nullopt;
    if (c >= 'A' && c <= 'Z') {
      folded += static_cast<char>(c - 'A' + 'a');
    } else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
      folded += c;
    }
  }
  return folded;
}

}  // namespace

std::string DivisionName(int division) {
  if (!IsDivision(division)) return {};
  return std::string(resources::LoadString(resources::kStrFirstDivisionName + division));
}

std::string DivisionWord(int division) {
  std::string word(DivisionStem(division));
  for (char& c : word) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return word;
}

std::optional<int> ParseDivision(std::string_view text) {
  // Two digits at most keep stoi in range: "07" is 7, and "13" is refused at once rather than
  // tried as a name.
  if (!text.empty() && text.size() <= 2 &&
      text.find_first_not_of("0123456789") == std::string_view::npos) {
    const int number = std::stoi(std::string(text));
    if (number < kDivisionCount) return number;
    return std::nullopt;
  }
  const std::optional<std::string> wanted = Folded(text);
  // Punctuation alone, such as "--", folds to nothing and names no division.
  if (!wanted || wanted->empty()) return std::nullopt;
  for (int d = 0; d < kDivisionCount; ++d) {
    if (Folded(DivisionName(d)) == wanted || Folded(DivisionStem(d)) == wanted) return d;
  }
  return std::nullopt;
}

std::vector<DivisionChoice> DivisionChoices() {
  std::vector<DivisionChoice> choices;
  for (int d = 0; d < kDivisionCount; ++d) {
    choices.push_back({d, DivisionName(d), std::string(DivisionStem(d))});
  }
  return choices;
}

}  // namespace ringwald::data
