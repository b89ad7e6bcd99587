// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The league folder: the division folders and the fight histories of one user's league. Both
// programs find it the same way (ResolveLeagueFolder) and open it with OpenLeague on start, which
// makes it and seeds it from the shipped roster on first use and gives them the League they work
// on (data/league.h). The executable's folder and the shipped roster beside it are only ever read.

#include <optional>
#include <string>
#include <vector>

#include "data/league.h"
#include "data/status.h"

namespace ringwald::data {

// The environment variable naming the league folder when --data is not given.
inline constexpr const char* kLeagueEnvironment = "RINGWALD_DATA";

// Where the league folder is: `option` (the --data value, nullopt when not given), else
// RINGWALD_DATA, else $XDG_DATA_HOME/ringwald, else ~/.local/share/ringwald. Fails for an empty
// --data value or no home folder to put the league in. An empty RINGWALD_DATA counts as unset.
// Does not look at the file system.
Result<std::string> ResolveLeagueFolder(const std::optional<std::string>& option);

// The read-only data shipped with the program, found relative to the running executable
// (<exe folder>/../share/ringwald): in a build tree build/share/ringwald, once installed
// <prefix>/share/ringwald. `roster` holds the generated division files, `help` the help document.
std::string ShippedDataFolder();
std::string ShippedRosterFolder();

// True when `folder` holds the boxer file of at least one division.
[[nodiscard]] bool HoldsLeague(const std::string& folder);

// Why a league could not be opened, or could be opened only for reading.
enum class LeagueProblem {
  None,
  EmptyOption,      // --data ""
  NotAFolder,       // the name is taken by a file
  CannotCreate,     // the folder (or one above it) cannot be made
  NoShippedRoster,  // nothing to seed a new league from
  SeedFailed,       // copying the shipped roster failed
  NotWritable,      // a league is there but bouts cannot be posted into it
  UnfinishedBout,   // a posting or undo that a crash cut short can be neither finished nor undone
};

struct LeagueOpening {
  std::string folder;   // the resolved league folder (even when it could not be opened)
  bool seeded = false;  // this call made the league from the shipped roster
  // Set when the league was made from one that an earlier version kept beside the program.
  std::string seededFrom;
  // Whole leagues that a restore or a reset killed while the league traded places left beside
  // it, now kept under these names (the league folder itself when it was missing).
  std::vector<std::string> kept;
  // Bouts that a crash cut short and that could be neither finished nor rolled back, set aside
  // now: one line each, naming the log, the bout and why (League::takeSetAsideNotes).
  std::vector<std::string> setAside;
  LeagueProblem problem = LeagueProblem::None;
  // For a problem: one line saying what is wrong and what to do, naming the folder.
  std::string message;
  // The opened league, when it can be read.
  std::optional<League> league;
  // True when the league can be read (problem None or NotWritable).
  bool readable() const {
    return problem == LeagueProblem::None || problem == LeagueProblem::NotWritable ||
           problem == LeagueProblem::UnfinishedBout;
  }
};

// Opens the league of `option` (see ResolveLeagueFolder): makes the folder when missing, seeds it
// from the shipped roster when it holds no division files (whole or not at all, safe against a
// second program seeding at the same time and against a kill; without --data and RINGWALD_DATA,
// a league that an earlier version kept beside the program is copied instead), runs the
// housekeeping of an opened league and finishes or rolls back a posting or an undo that a crash
// cut short (RecoverPendingBouts). With `forWriting`, a league whose folder cannot be written is
// reported as NotWritable; without, that is not checked. The opening holds the league when it can
// be read.
[[nodiscard]] LeagueOpening OpenLeague(const std::optional<std::string>& option, bool forWriting);

// Seeds `folder` from the division files under `shippedRoster` unless it already holds a league.
// The value tells whether this call seeded it; a failure names the folder. Used by OpenLeague;
// apart for the tests.
Result<bool> SeedLeague(const std::string& folder, const std::string& shippedRoster);

// A new folder beside `folder` to build a whole league (or anything else meant to take its place)
// in: "PARENT/.LEAF.<purpose>-PID-N", made empty. Folders of that pattern left by programs that
// are gone are removed first. The value is the folder made.
// Whole leagues that killed programs left beside `folder` while it traded places are kept
// (ClearStaleWorkFolders), their names added to `kept` when given.
Result<std::string> MakeFolderBeside(const std::string& folder, const std::string& purpose,
                                     std::vector<std::string>* kept = nullptr);

// Puts the whole folder `built` in the place of `folder` in one step: `folder` holds the old
// league or the new one at every instant, and a kill at any instant leaves both whole, the one
// outside `folder` under a name that the next program opening the league gives a dated backup
// name (or the league's place when that is missing) and names, never removes. A league (or
// anything) that was there is moved to the dated folder "FOLDER.backup-YYYYMMDD-HHMMSS" beside it,
// whose name is the value (empty when nothing was there). A failure leaves `built` in place.
Result<std::string> SwapInFolder(const std::string& built, const std::string& folder);

// The plain reason and remedy for an error number met on `path` in the league folder, as added
// below a record-manager error ("the folder is read-only: choose another league folder with
// --data or RINGWALD_DATA").
std::string LeagueRemedy(int errorNumber);

}  // namespace ringwald::data
