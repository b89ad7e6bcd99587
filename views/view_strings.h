// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// String ids that more than one of the League popup's windows reads.

namespace ringwald::views {

inline constexpr int kStrCancel = 2226;  // "&Cancel": stops an Odds run or a season

}  // namespace ringwald::views
