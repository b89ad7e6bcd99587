// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A whole league as one archive file, and back: every record-manager file of the league folder
// (the division files, the fight histories, the bout log), each copied with SQLite's online
// backup while postings are held off by the league lock, so that the archive shows the league
// between two bouts. The archive is itself an SQLite database with one row per file and a
// checksum of each.

#include <functional>
#include <string>

#include "data/league.h"
#include "data/status.h"

namespace ringwald::data {

// Writes the league to the archive `archive` (made beside its name and renamed into
// place, so a failed backup leaves no half archive; what killed backups to that name left beside
// it is removed first). The archive must lie outside the league folder and be a new name, or,
// with `replace`, an archive of ours: a folder, a device, a link or a file of another kind is
// never written over. The value names what was written; a failure names the file and what to
// do.
Result<std::string> BackupLeague(const League& league, const std::string& archive, bool replace);

// Replaces the league's files with the league in `archive`. The whole archive is checked first
// (its own structure, every file's checksum and structure, file names inside the league, no
// object in a file that the record manager does not make, every file the league had), then the
// league it holds is unpacked beside `folder` and checked whole as the programs read it
// (LeagueInconsistency); an archive that fails any check changes nothing. The replaced league
// is kept whole in a dated backup folder that the value (what was restored) names, also when
// the restore is killed (SwapInFolder).
Result<std::string> RestoreLeague(League& league, const std::string& archive);

// Shows `text` ("waiting for another Ringwald program (pid N) that is posting a bout...") once a
// wait for another program has lasted a second. The terminal program writes it on stderr; by
// default nothing is shown. NoticeWait is the data layer's own call.
void SetWaitNotice(std::function<void(const std::string&)> notice);
void NoticeWait(const std::string& text);

// Asked again and again while a program waits for another: true ends the wait at once (the user
// pressed Ctrl+C in the terminal program), and the wait fails as one that ran out, nothing
// written. By default a wait is never ended early. WaitCancelled is the data layer's own call.
void SetWaitCancel(std::function<bool()> cancelled);
bool WaitCancelled();

// Holds the league lock of a folder for the length of a scope: shared by every posting (many at
// once), exclusive for a backup or a restore (alone; postings that would start meanwhile wait
// for it). Waits up to `timeoutMs` for it (LeagueWaitMs() when negative), saying so after a
// second (NoticeWait). A folder whose lock file cannot be made for lack of rights (read-only) is
// taken as unlocked: no posting can go on there. A lock file that is not a plain file (a folder,
// a link) is never taken as unlocked: the lock is not held, and why() says so.
class LeagueLock {
 public:
  enum class Mode { Shared, Exclusive };
  LeagueLock(const std::string& folder, Mode mode, int timeoutMs = -1);
  ~LeagueLock();
  LeagueLock(const LeagueLock&) = delete;
  LeagueLock& operator=(const LeagueLock&) = delete;
  // False when another program held the lock for the whole wait, or the lock file is unusable.
  bool held() const { return m_held; }
  // True when the lock file itself is unusable (not merely held by another program).
  bool unusable() const { return m_unusable; }
  // Why the lock is not held: one line naming the lock file, what holds it and what to do.
  const std::string& why() const { return m_why; }

 private:
  int m_fd = -1;
  bool m_held = false;
  bool m_unusable = false;
  std::string m_why;
};

// The pid that a program holding the posting turn (BOUTS.LCK) or the league exclusively
// (LEAGUE.LCK) wrote into that lock file; 0 when none can be read.
long LockHolder(const std::string& lockFile);

// The name of the lock file in every league folder.
inline constexpr const char* kLeagueLockFile = "LEAGUE.LCK";

}  // namespace ringwald::data
