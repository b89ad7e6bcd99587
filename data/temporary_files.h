// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The files a program builds beside their names before they take them (STEM.REC.new-PID-N, with
// its -wal, -shm and -journal companions), as a program killed while making one leaves them.

#include <string>

namespace ringwald::data {

// Removes, from the league folder and its division folders, the temporary files of programs
// that are gone: only names of that pattern whose process no longer runs, never a folder, never
// through a symbolic link. Returns how many were removed.
int RemoveStaleTemporaryFiles(const std::string& leagueFolder);

}  // namespace ringwald::data
