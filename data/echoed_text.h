// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A word the user typed as an error message shows it back: quoted, cut when long, and every byte
// outside printable ASCII written as \xNN, so that control bytes typed or pasted into a name
// never reach the terminal through a message.

#include <cstddef>
#include <string>
#include <string_view>

namespace ringwald::data {

inline constexpr std::size_t kEchoedLength = 60;

// "'SMITH'", "'fi\xFF'"; a word longer than kEchoedLength bytes is cut there and its length
// said: "'QQQ...Q' (cut; 100000 characters)".
std::string Echoed(std::string_view typed);

}  // namespace ringwald::data
