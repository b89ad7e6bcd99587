// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The scheduled lengths a bout may have, as the fight card offers them.

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

namespace ringwald::engine {

inline constexpr std::array<std::uint16_t, 5> kBoutLengths = {3, 6, 10, 12, 15};
// The lengths as the messages that refuse another one name them.
inline constexpr std::string_view kBoutLengthsText = "3, 6, 10, 12 or 15";

constexpr bool IsBoutLength(long rounds) {
  return std::find(kBoutLengths.begin(), kBoutLengths.end(), rounds) != kBoutLengths.end();
}

}  // namespace ringwald::engine
