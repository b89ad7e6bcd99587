// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// String ids that more than one layer reads: the listings' column headers, which the desktop
// windows and the terminal program print alike, and the weight-class names.

namespace ringwald::resources {

// " Name\tWin\tLoss\tDraw\tWL Pct.\tKO's\tKO Pct.": a Statistics listing's header.
inline constexpr int kStrStatisticsHeader = 284;
// " Date\tOpponent\tResult\tRecord": a Record listing's header.
inline constexpr int kStrRecordHeader = 285;
// "Title bout": after the figures of a title bout's line in the Record window and `record`.
inline constexpr int kStrTitleBoutMark = 2293;
// "Heavyweight" to "Flyweight": the weight class of division d is kStrFirstDivisionName + d.
inline constexpr int kStrFirstDivisionName = 390;
inline constexpr int kStrLastDivisionName = 402;

}  // namespace ringwald::resources
