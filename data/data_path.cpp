// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/data_path.h"

#include <array>
#include <mutex>

#include "data/league.h"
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

std::mutex g_directoryMutex;
std::string g_programDirectory;  // empty: the league folder of RINGWALD_DATA or the user's

}  // namespace

void SetProgramDirectory(std::string directory) {
  while (directory.size() > 1 && directory.back() == '/') directory.pop_back();
  std::lock_guard lock(g_directoryMutex);
  g_programDirectory = std::move(directory);
}

std::string ProgramDirectory() {
  {
    std::lock_guard lock(g_directoryMutex);
    if (!g_programDirectory.empty()) return g_programDirectory;
  }
  // Not opened yet: where the league would be, never the executable's folder. Without any home
  // folder to resolve against, a name that cannot exist, so that nothing is written anywhere.
  std::string folder, error;
  if (!ResolveLeagueFolder(std::nullopt, folder, error)) return "/nonexistent/ringwald";
  return folder;
}

std::string_view DivisionStem(int division) {
  if (!IsDivision(division)) return {};
  return kDivisionStems[static_cast<std::size_t>(division)];
}

std::string DataFilePath(int division, DataFileKind kind) {
  std::string path = ProgramDirectory();
  if (kind == DataFileKind::DirectoryOnly) return path;
  if (path == "/") path.clear();  // the stem part brings its own separator
  std::string_view stem = DivisionStem(division);
  if (!stem.empty()) {
    path += '/';
    path += stem;
    path += '/';
    path += stem;
  }
  int extension = kind == DataFileKind::BoxerFile ? kStrBoxerExtension : kStrRatingsExtension;
  path += resources::LoadString(extension).substr(0, kMaxExtension);
  return path;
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

std::optional<std::string> HistoryFilePath(std::string_view historyStem) {
  if (!IsSafeHistoryStem(historyStem)) return std::nullopt;
  std::string path = DataFilePath(0, DataFileKind::DirectoryOnly);
  if (path != "/") path += '/';
  path += historyStem.substr(0, kHistoryStemMax);
  path += ".REC";
  return path;
}

}  // namespace ringwald::data
