// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writing one boxer of a division: adding him, rewriting his record, taking him out. The boxer
// file changes in one transaction; then the division's ratings file is matched to it in one
// transaction of its own (MatchCareerLines): a boxer without a career line gets one at 0-0-0, and
// a 0-0-0 line whose boxer is gone is removed. A line that holds any bout is never removed. While
// a save is between the two, its division's folder holds a mark (SAVE-PID.PND); a save killed
// there leaves the mark, and the next opening of the league (MatchLeagueCareerLines) completes
// that division, so a killed save is whole at the next open, as the save finished it. Each save
// holds the league lock shared, as a posting does, so a backup never copies one half of it.
// Failures are reported (message 324) and returned; a refused step changes nothing.

#include "data/league.h"
#include "data/status.h"
#include "records/boxer_record.h"

namespace ringwald::data {

// Adds a new boxer (his key must be free: a taken one fails with status 5) with a 0-0-0 career.
Status AddBoxer(const League& league, int division, const records::BoxerRecord& record);

// Puts `record` in the place of the boxer `was`: in place when the key is the same (his career
// line untouched), else the old record out and the new one in, in one transaction, the career
// line following the key. The caller keeps the key of a boxer who has fought.
Status ReplaceBoxer(const League& league, int division, const records::BoxerKey& was,
                    const records::BoxerRecord& record);

// Takes a boxer out of the boxer file and his 0-0-0 career line with him. The caller refuses a
// boxer who has fought; a line with bouts on it stays and is reported by the league's check.
Status RemoveBoxer(const League& league, int division, const records::BoxerKey& key);

// Matches the division's ratings file to its boxer file as described above. Nothing is written
// when they match; `changed` tells whether anything was. Fails as reported.
Status MatchCareerLines(const League& league, int division, bool* changed = nullptr);

// MatchCareerLines for every division that holds the mark of a save whose program is gone (or,
// of this program, while it saves nothing), then the mark removed: what a killed or failed save
// left is completed. Divisions without such a mark are not read. Fails when one failed
// (reported; the last such failure; its mark stays).
Status MatchLeagueCareerLines(const League& league);

}  // namespace ringwald::data
