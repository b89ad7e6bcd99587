// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/boxer_lookup.h"

#include "data/boxer_name.h"
#include "data/division_name.h"
#include "data/echoed_text.h"

namespace ringwald::data {
namespace {

// Upper case, every run of blanks one space, none at either end: how a typed name is compared
// with a shown one.
std::string Folded(std::string_view text) {
  std::string out;
  bool blank = false;
  for (char c : text) {
    if (c == ' ' || c == '\t') {
      blank = !out.empty();
      continue;
    }
    if (blank) out += ' ';
    blank = false;
    out += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return out;
}

// How a folded typed name fits one boxer, best first.
enum class Fit { ShownName, WholeLastName, StartOfLastName, None };

Fit FitOf(const std::string& wanted, const records::BoxerKey& key) {
  if (Folded(FormatBoxerName(key)) == wanted) return Fit::ShownName;
  const std::string last = Folded(LastNameOf(key));
  if (last == wanted) return Fit::WholeLastName;
  if (!wanted.empty() && last.compare(0, wanted.size(), wanted) == 0) return Fit::StartOfLastName;
  return Fit::None;
}

}  // namespace

BoxerMatch FindBoxerByName(const std::vector<records::BoxerKey>& keys, std::string_view name) {
  const std::string wanted = Folded(name);
  BoxerMatch sameLast;
  BoxerMatch prefix;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    switch (FitOf(wanted, keys[i])) {
      case Fit::ShownName:
        return BoxerMatch{{i}};
      case Fit::WholeLastName:
        sameLast.fits.push_back(i);
        break;
      case Fit::StartOfLastName:
        prefix.fits.push_back(i);
        break;
      case Fit::None:
        break;
    }
  }
  // A whole last name is the start of itself too: when none is whole, the starts are the fits.
  return sameLast.fits.empty() ? prefix : sameLast;
}

bool NameFitsBoxer(std::string_view name, const records::BoxerKey& key) {
  return FitOf(Folded(name), key) != Fit::None;
}

std::string BoxerMatchError(int division, std::string_view name,
                            const std::vector<records::BoxerKey>& keys, const BoxerMatch& match) {
  if (match.found()) return {};
  if (match.fits.empty())
    return "no boxer of " + DivisionName(division) + " is named " + Echoed(name);
  std::string error = Echoed(name) + " fits more than one boxer of " + DivisionName(division) + ":";
  for (std::size_t i : match.fits) error += "\n  " + FormatBoxerName(keys[i]);
  return error;
}

}  // namespace ringwald::data
