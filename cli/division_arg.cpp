/*
 * Maps a typed division to its index, and an index to its display name. Short digit strings are
 * taken as the index itself; other text is folded and compared with each division's folded name
 * and stem, and the first match wins.
 */
#include "cli/division_arg.h"

#include "data/data_path.h"
#include "resources/string_table.h"

namespace ringwald::cli {
namespace {

constexpr int kFirstDivisionName = 390;  // "Heavyweight"; 390 + division

// Lower-case letters and digits only, so that "Jr. Welterweight" and "jr welterweight" meet.
std::string Folded(std::string_view text) {
  std::string folded;
  for (char c : text) {
    if (c >= 'A' && c <= 'Z') {
      folded += static_cast<char>(c - 'A' + 'a');
    } else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
      folded += c;
    }
  }
  return folded;
}

}  // namespace

int ParseDivision(std::string_view text) {
  // Two digits at most keeps std::stoi within range. Longer digit strings such as "007" go on to
  // the name comparison.
  if (!text.empty() && text.size() <= 2 &&
      text.find_first_not_of("0123456789") == std::string_view::npos) {
    int number = std::stoi(std::string(text));
    return number < data::kDivisionCount ? number : -1;
  }
  std::string wanted = Folded(text);
  // Text such as "..." folds to nothing and is refused before it is compared with any name.
  if (wanted.empty()) return -1;
  for (int d = 0; d < data::kDivisionCount; ++d) {
    if (Folded(DivisionName(d)) == wanted || Folded(data::DivisionStem(d)) == wanted) return d;
  }
  return -1;
}

std::string DivisionName(int division) {
  return std::string(resources::LoadString(kFirstDivisionName + division));
}

}  // namespace ringwald::cli
