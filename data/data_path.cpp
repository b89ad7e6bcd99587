// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/data_path.h"

#include <array>

#include "resources/string_table.h"

namespace ringwald::data {
namespace {

inline constexpr int kStrBoxerExtension = 290;    // ".DAT"
inline constexpr int kStrRatingsExtension = 291;  // ".RAT"
inline constexpr std::size_t kMaxExtension = 4;

// Subdirectory and file stem of each division, Heavyweight first.
constexpr std::array<std::string_view, kDivisionCount> kDivisionStems = {
    "HEAVY", "CRUISER", "LHEAVY",  "MIDDLE",  "JRMIDDLE", "WELTER", "JRWELTER",
    "LIGHT", "JRLIGHT", "FEATHER", "JRFEATH", "BANTAM",   "FLY",
};

}  // namespace

std::string_view DivisionStem(int division) {
  if (!IsDivision(division)) return {};
  return kDivisionStems[static_cast<std::size_t>(division)];
}

std::string_view DivisionFileExtension(DataFileKind kind) {
  if (kind == DataFileKind::DirectoryOnly) return {};
  int extension = kind == DataFileKind::BoxerFile ? kStrBoxerExtension : kStrRatingsExtension;
  return resources::LoadString(extension).substr(0, kMaxExtension);
}

bool IsSafeHistoryStem(std::string_view historyStem) {
  std::string_view stem = historyStem.substr(0, kHistoryStemMax);
  if (stem.empty() || stem == "." || stem == "..") return false;
  for (char c : stem) {
    auto u = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || u < 0x20 || u == 0x7F) return false;
  }
  return true;
}

}  // namespace ringwald::data
