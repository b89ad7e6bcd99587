// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A league: the folder of one user's division files, fight histories and bout log, as the data
// layer reaches it. Every division has a subdirectory of the folder holding its boxer file (.DAT)
// and ratings file (.RAT), both named after the subdirectory (HEAVY/HEAVY.DAT); every boxer's
// fight history lies directly in the folder (SMITH.REC), and so does the bout log (BOUTS.DAT).
//
// Both programs get theirs from OpenLeague (data/league_folder.h), which makes, seeds and tidies
// the folder first; the roster builder and the tests make one over any folder they write into.
// Nothing else knows which league is open: a process may hold as many as it likes, and every
// call that reads or writes a league's files is given the league it works on.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/data_path.h"

namespace ringwald::data {

// How long a program that changes the league waits for another one before it gives up: a
// posting for another program's posting, backup or restore; a backup or a restore for the
// postings under way. RINGWALD_LOCK_WAIT (a whole number of seconds) sets another
// (LeagueWaitMs).
inline constexpr int kLeagueLockWaitMs = 30000;
int LeagueWaitMs();

struct KeptFiles;  // data/kept_files.h

class League {
 public:
  // The league of `folder` as it stands: nothing is made, seeded or checked (trailing '/' are
  // dropped). `lockWaitMs`: see kLeagueLockWaitMs; LeagueWaitMs() when negative.
  explicit League(std::string folder, int lockWaitMs = -1);
  // One league is one set of files: it is moved, never copied, so that whatever it comes to keep
  // open for its files stays with one owner.
  League(League&&) noexcept;
  League& operator=(League&&) noexcept;
  League(const League&) = delete;
  League& operator=(const League&) = delete;
  ~League();

  // The league folder (no trailing '/').
  const std::string& folder() const { return m_folder; }
  int lockWaitMs() const { return m_lockWaitMs; }

  // The path of a division's boxer or ratings file, or the folder itself. A division outside 0
  // to 12 adds no subdirectory part: the folder is followed directly by the extension. Always
  // succeeds.
  std::string divisionFilePath(int division, DataFileKind kind) const;

  // The path of a boxer's fight-history file: the folder, '/', the stem's first 8 characters,
  // ".REC"; nullopt when the stem is not safe (IsSafeHistoryStem).
  std::optional<std::string> historyFilePath(std::string_view historyStem) const;

  // The bout log, BOUTS.DAT in the folder.
  std::string boutLogPath() const;

  // A file directly in the folder ("LEAGUE.LCK").
  std::string pathOf(std::string_view name) const;

  // The files that postings write, kept open for the length of one action of the user that
  // posts many bouts (PostingAction, data/posting.h); nullptr outside one.
  KeptFiles* keptFiles() const { return m_kept.get(); }

  // Bouts of this league that a crash cut short and that could be neither finished nor rolled
  // back, set aside (by the recovery on opening or by a later posting, undo or vacating) since
  // the last take: one line each naming the log, the entry's number and why. Taken, so that each
  // is said once.
  std::vector<std::string> takeSetAsideNotes();
  // Kept by the posting code when it sets an entry aside.
  void noteSetAside(std::string note) { m_setAside.push_back(std::move(note)); }

 private:
  friend class PostingAction;
  std::string m_folder;
  int m_lockWaitMs;
  std::unique_ptr<KeptFiles> m_kept;
  std::vector<std::string> m_setAside;
};

}  // namespace ringwald::data
