// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The names of the division files: the thirteen divisions and their file stems, and the stems of
// fight histories that are safe to use as file names. Where they lie is the league's to say
// (data/league.h).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace ringwald::data {

inline constexpr int kDivisionCount = 13;  // Heavyweight (0) down to Flyweight (12)

// Only the thirteen divisions have files. Any other number would build a path beside the league
// folder (its own name with ".DAT"), so the listings refuse it before anything is opened.
inline constexpr bool IsDivision(int division) {
  return division >= 0 && division < kDivisionCount;
}

// A division's boxer file, its ratings file, or the league folder itself.
enum class DataFileKind { BoxerFile, RatingsFile, DirectoryOnly };

// The extension of a division's boxer or ratings file (".DAT", ".RAT").
std::string_view DivisionFileExtension(DataFileKind kind);

// The upper-case file stem of a division (HEAVY, JRWELTER, ...); empty outside 0 to 12.
std::string_view DivisionStem(int division);

// A history stem holds at most 8 characters; longer words are cut there.
inline constexpr std::size_t kHistoryStemMax = 8;

// True when the stem (its first 8 characters) names a plain file of the league folder: not
// empty, no '/' or '\\', no NUL or control character, not "." or "..". Stems come from the boxer
// file, which is outside input; one that would lead elsewhere is refused rather than followed.
bool IsSafeHistoryStem(std::string_view historyStem);

}  // namespace ringwald::data
