// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Calibration of a division: every ordered pair of its boxers over a sample of seeds (or all
// 65,536), the favourite's win rate by rating gap, best against worst, every boxer against his
// own copy, and the narration messages of one season. Reads the division from the league
// it is given; posts nothing.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/status.h"
#include "league/narration_coverage.h"
#include "league/seed_sweep.h"
#include "roster/division_roster.h"

namespace ringwald::roster {

// Rating gaps of the favourite table: 1-4, 5-9, 10-14, 15-19, 20-29, 30 and more.
inline constexpr std::array<int, 6> kGapFloors = {1, 5, 10, 15, 20, 30};

struct GapRow {
  std::uint64_t bouts = 0;
  std::uint64_t favouriteWins = 0;
  std::uint64_t draws = 0;
};

struct DivisionCalibration {
  int division = 0;
  std::uint16_t rounds = 0;
  std::size_t boxers = 0;
  std::uint32_t seedsPerPair = 0;
  BoutTally all;  // every ordered pair
  std::array<GapRow, kGapFloors.size()> byGap{};
  std::string best, worst;  // names as the fight card shows them
  int bestRating = 0, worstRating = 0;
  BoutTally bestVsWorst;  // both corners, seen from the best
  BoutTally mirror;       // every boxer against his copy, seen from the first corner
  // The narration messages of one season (seed 1): the ids it never wrote, leaving out the
  // unknown injury, and how often it wrote that one. The unknown injury is the engine's answer to
  // an injury letter it cannot name; a shipped boxer never has one, so it should never occur.
  std::vector<int> missingMessages;
  unsigned long unknownInjuries = 0;
};

// Told the bouts of the division fought so far, on the calling thread, after each pair that
// thread fought (the other threads' pairs counted in); for a progress bar.
using CalibrationProgress = std::function<void(std::uint64_t bouts)>;

// Calibrates one division of `league`; fails when its boxer file cannot be read (the record
// manager's failure) or holds fewer than two boxers.
data::Status CalibrateDivision(const data::League& league, int division, std::uint16_t rounds,
                               const SeedSample& seeds, unsigned threads,
                               DivisionCalibration& result,
                               const CalibrationProgress& progress = {});

// Calibrates boxers already read (at least two).
void CalibrateBoxers(const DivisionBoxers& boxers, std::uint16_t rounds, const SeedSample& seeds,
                     unsigned threads, DivisionCalibration& result,
                     const CalibrationProgress& progress = {});

// The report of one division and bout length as text lines.
std::string FormatCalibration(const DivisionCalibration& c);

// Overall figures of several divisions of one bout length.
std::string FormatCalibrationSummary(const std::vector<DivisionCalibration>& all);

}  // namespace ringwald::roster
