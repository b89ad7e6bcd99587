#include "roster/division_roster.h"

#include <cctype>

#include "data/boxer_file.h"
#include "data/boxer_name.h"
#include "roster/roster_source.h"

namespace ringwald::roster {
namespace {

// Upper case with every run of blanks made one space, for comparing names as typed.
std::string Folded(std::string_view text) {
  std::string out;
  bool blank = false;
  for (char c : text) {
    if (c == ' ' || c == '\t') {
      blank = true;
      continue;
    }
    if (blank && !out.empty()) out += ' ';
    blank = false;
    out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return out;
}

}  // namespace

bool LoadDivision(int division, DivisionBoxers& boxers, std::string& error) {
  boxers = DivisionBoxers{};
  boxers.division = division;
  if (!data::ListBoxerKeys(division, boxers.keys)) {
    error = DivisionName(division) + ": the boxer file cannot be read";
    return false;
  }
  boxers.records.resize(boxers.keys.size());
  for (std::size_t i = 0; i < boxers.keys.size(); ++i) {
    if (!data::ReadBoxer(division, boxers.keys[i], boxers.records[i])) {
      error = DivisionName(division) + ": a boxer cannot be read";
      return false;
    }
  }
  return true;
}

int FindBoxer(const DivisionBoxers& boxers, std::string_view name, std::string& error) {
  std::string wanted = Folded(name);
  std::vector<int> exact, prefix;
  for (std::size_t i = 0; i < boxers.keys.size(); ++i) {
    const records::BoxerKey& key = boxers.keys[i];
    std::string last = Folded(data::LastNameOf(key));
    if (Folded(data::FormatBoxerName(key)) == wanted || last == wanted) {
      exact.push_back(static_cast<int>(i));
    } else if (!wanted.empty() && last.compare(0, wanted.size(), wanted) == 0) {
      prefix.push_back(static_cast<int>(i));
    }
  }
  const std::vector<int>& found = exact.empty() ? prefix : exact;
  if (found.size() == 1) return found.front();
  if (found.empty()) {
    error = "no boxer of the " + DivisionName(boxers.division) + " division is named '" +
            std::string(name) + "'";
  } else {
    error = "'" + std::string(name) + "' fits " + std::to_string(found.size()) + " boxers of the " +
            DivisionName(boxers.division) + " division:";
    for (int i : found)
      error += "\n  " + data::FormatBoxerName(boxers.keys[static_cast<std::size_t>(i)]);
  }
  return -1;
}

bool IsBoutLength(long rounds) {
  return rounds == 3 || rounds == 6 || rounds == 10 || rounds == 12 || rounds == 15;
}

}  // namespace ringwald::roster
