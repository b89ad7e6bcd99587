// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/league.h"

#include <cstdlib>
#include <utility>

#include "data/bout_log.h"
#include "data/kept_files.h"

namespace ringwald::data {

int LeagueWaitMs() {
  if (const char* text = std::getenv("RINGWALD_LOCK_WAIT"); text && *text) {
    char* end = nullptr;
    const long seconds = std::strtol(text, &end, 10);
    if (*end == '\0' && seconds >= 0 && seconds <= 24 * 3600) {
      return static_cast<int>(seconds) * 1000;
    }
  }
  return kLeagueLockWaitMs;
}

League::League(std::string folder, int lockWaitMs)
    : m_folder(std::move(folder)), m_lockWaitMs(lockWaitMs < 0 ? LeagueWaitMs() : lockWaitMs) {
  while (m_folder.size() > 1 && m_folder.back() == '/') m_folder.pop_back();
}

League::League(League&&) noexcept = default;
League& League::operator=(League&&) noexcept = default;
League::~League() = default;

std::string League::divisionFilePath(int division, DataFileKind kind) const {
  std::string path = m_folder;
  if (kind == DataFileKind::DirectoryOnly) return path;
  if (path == "/") path.clear();  // the stem part brings its own separator
  std::string_view stem = DivisionStem(division);
  if (!stem.empty()) {
    path += '/';
    path += stem;
    path += '/';
    path += stem;
  }
  path += DivisionFileExtension(kind);
  return path;
}

std::string League::pathOf(std::string_view name) const {
  std::string path = m_folder;
  if (path != "/") path += '/';
  path += name;
  return path;
}

std::optional<std::string> League::historyFilePath(std::string_view historyStem) const {
  if (!IsSafeHistoryStem(historyStem)) return std::nullopt;
  return pathOf(std::string(historyStem.substr(0, kHistoryStemMax)) + ".REC");
}

std::string League::boutLogPath() const { return pathOf(kBoutLogName); }

std::vector<std::string> League::takeSetAsideNotes() {
  std::vector<std::string> notes;
  notes.swap(m_setAside);
  return notes;
}

}  // namespace ringwald::data
