// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A whole league as one archive file, and back: every record-manager file of the league folder
// (the division files, the fight histories, the bout log), each copied with SQLite's online
// backup while postings are held off by the league lock, so that the archive shows the league
// between two bouts. The archive is itself an SQLite database with one row per file and a
// checksum of each.

#include <string>

#include "data/league.h"

namespace ringwald::data {

// Writes the league to the archive `archive` (made beside its name and renamed into
// place, so a failed backup leaves no half archive; what killed backups to that name left beside
// it is removed first). The archive must lie outside the league folder and be a new name, or,
// with `replace`, an archive of ours: a folder, a device, a link or a file of another kind is
// never written over. `summary` names what was written. Returns false with `error` naming the
// file and what to do.
[[nodiscard]] bool BackupLeague(const League& league, const std::string& archive, bool replace,
                                std::string& summary, std::string& error);

// Replaces the league's files with the league in `archive`. The whole archive is checked first
// (its own structure, every file's checksum and structure, file names inside the league, no
// object in a file that the record manager does not make, every file the league had), then the
// league it holds is unpacked beside `folder` and checked whole as the programs read it
// (LeagueInconsistency); an archive that fails any check changes nothing. The replaced league
// is kept whole in a dated backup folder that `summary` names, also when the restore is killed
// (SwapInFolder). Returns false with `error`.
[[nodiscard]] bool RestoreLeague(League& league, const std::string& archive, std::string& summary,
                                 std::string& error);

// Holds the league lock of a folder for the length of a scope: shared by every posting (many at
// once), exclusive for a backup or a restore (alone; postings that would start meanwhile wait
// for it). Waits up to `timeoutMs` for it. A folder whose lock file cannot be opened for writing
// (read-only) is taken as unlocked: no posting can go on there.
class LeagueLock {
 public:
  enum class Mode { Shared, Exclusive };
  LeagueLock(const std::string& folder, Mode mode, int timeoutMs = kLeagueLockWaitMs);
  ~LeagueLock();
  LeagueLock(const LeagueLock&) = delete;
  LeagueLock& operator=(const LeagueLock&) = delete;
  // False when another program held the lock for the whole wait.
  bool held() const { return m_held; }

 private:
  int m_fd = -1;
  bool m_held = false;
};

// The name of the lock file in every league folder.
inline constexpr const char* kLeagueLockFile = "LEAGUE.LCK";

}  // namespace ringwald::data
