// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the division files lie. Every division has a subdirectory of the program directory (the
// league folder) holding its boxer file (.DAT) and ratings file (.RAT), both named after the
// subdirectory (HEAVY/HEAVY.DAT); every boxer's fight history lies directly in the program
// directory (SMITH.REC). The program directory is the league folder that OpenLeague opened
// (data/league.h), or one a caller (the roster builder, a test) has set.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace ringwald::data {

inline constexpr int kDivisionCount = 13;  // Heavyweight (0) down to Flyweight (12)

// Only the thirteen divisions have files. Any other number would build a path beside the program
// directory (its own name with ".DAT"), so the listings refuse it before anything is opened.
inline constexpr bool IsDivision(int division) {
  return division >= 0 && division < kDivisionCount;
}

enum class DataFileKind { BoxerFile, RatingsFile, DirectoryOnly };

// The path of a division's boxer or ratings file, or the program directory itself (no trailing
// '/'). A division outside 0 to 12 adds no subdirectory part: the directory is followed directly
// by the extension. Always succeeds.
std::string DataFilePath(int division, DataFileKind kind);

// The directory that DataFilePath builds on. An empty path restores the default, the league folder
// that ResolveLeagueFolder finds without --data (never the executable's folder).
void SetProgramDirectory(std::string directory);
std::string ProgramDirectory();

// The upper-case file stem of a division (HEAVY, JRWELTER, ...); empty outside 0 to 12.
std::string_view DivisionStem(int division);

// A history stem holds at most 8 characters; longer words are cut there.
inline constexpr std::size_t kHistoryStemMax = 8;

// True when the stem (its first 8 characters) names a plain file of the program directory: not
// empty, no '/' or '\\', no NUL or control character, not "." or "..". Stems come from the boxer
// file, which is outside input; one that would lead elsewhere is refused rather than followed.
bool IsSafeHistoryStem(std::string_view historyStem);

// The path of a boxer's fight-history file: program directory, '/', the stem's first 8
// characters, ".REC"; nullopt when the stem is not safe (see above).
std::optional<std::string> HistoryFilePath(std::string_view historyStem);

}  // namespace ringwald::data
