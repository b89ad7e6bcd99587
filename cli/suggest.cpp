// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/suggest.h"

#include <algorithm>

#include "data/echoed_text.h"

namespace ringwald::cli {
namespace {

// Words longer than this are not compared with the choices: nobody mistypes that much.
constexpr std::size_t kComparedLength = 64;

// Changes ASCII letters only and leaves other bytes alone, whatever the locale.
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Counts insertions, deletions and substitutions while keeping a single row of the table. Before
// row i is filled, row[j] still holds the distance for the first i-1 characters of `a`; `diagonal`
// saves the value about to be overwritten, which the next column needs. "figt" to "fight" costs 1,
// and two swapped letters cost 2.
std::size_t EditDistance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      std::size_t above = row[j];
      std::size_t change = diagonal + (Upper(a[i - 1]) == Upper(b[j - 1]) ? 0 : 1);
      row[j] = std::min({above + 1, row[j - 1] + 1, change});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace

std::vector<std::string> NearestChoices(std::string_view typed,
                                        const std::vector<std::string>& choices,
                                        std::size_t limit) {
  std::vector<std::pair<std::size_t, std::string>> near;
  if (typed.empty() || typed.size() > kComparedLength) return {};
  for (const std::string& choice : choices) {
    std::size_t distance = EditDistance(typed, choice);
    // For "figt" and "fight" a third of 5 is 1, raised to 2; a 12-letter word allows 4.
    std::size_t allowed = std::max<std::size_t>(2, std::max(typed.size(), choice.size()) / 3);
    if (distance <= allowed) near.emplace_back(distance, choice);
  }
  // A stable sort keeps equally distant choices in the order the caller listed them.
  std::stable_sort(near.begin(), near.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> best;
  for (std::size_t i = 0; i < near.size() && i < limit; ++i) best.push_back(near[i].second);
  return best;
}

std::string NotAChoice(std::string_view typed, std::string_view kind,
                       const std::vector<std::string>& choices, bool listChoices,
                       const std::vector<std::string>& aliases) {
  const bool vowel =
      !kind.empty() && std::string_view("aeiou").find(kind.front()) != std::string_view::npos;
  std::string message =
      data::Echoed(typed) + (vowel ? " is not an " : " is not a ") + std::string(kind);
  // Every accepted spelling is compared; each near one stands for its choice, named once.
  std::vector<std::string> spellings = choices;
  std::vector<std::size_t> owner(choices.size());
  for (std::size_t i = 0; i < choices.size(); ++i) owner[i] = i;
  for (std::size_t i = 0; i < aliases.size() && i < choices.size(); ++i) {
    spellings.push_back(aliases[i]);
    owner.push_back(i);
  }
  std::vector<std::string> near;
  for (const std::string& spelling : NearestChoices(typed, spellings, spellings.size())) {
    auto at = std::find(spellings.begin(), spellings.end(), spelling) - spellings.begin();
    const std::string& choice = choices[owner[static_cast<std::size_t>(at)]];
    if (std::find(near.begin(), near.end(), choice) == near.end()) near.push_back(choice);
    if (near.size() == 3) break;
  }
  for (std::size_t i = 0; i < near.size(); ++i) {
    message += i == 0 ? "; did you mean " : i + 1 == near.size() ? " or " : ", ";
    message += "'" + near[i] + "'";
  }
  message += near.empty() ? "" : "?";
  if (listChoices && !choices.empty()) {
    std::string title(kind);
    if (!title.empty()) title[0] = Upper(title[0]);
    message += "\n" + title + "s:";
    for (std::size_t i = 0; i < choices.size(); ++i) message += (i ? ", " : " ") + choices[i];
  }
  return message;
}

}  // namespace ringwald::cli
