// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/echoed_text.h"

#include <algorithm>
#include <cstdio>

namespace ringwald::data {

std::string Echoed(std::string_view typed) {
  std::string shown = "'";
  std::string_view kept = typed.substr(0, std::min(typed.size(), kEchoedLength));
  for (char c : kept) {
    auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) {
      shown += c;
    } else {
      // Four characters, such as \xFF, and the closing NUL.
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", byte);
      shown += hex;
    }
  }
  shown += '\'';
  if (kept.size() < typed.size()) {
    shown += " (cut; " + std::to_string(typed.size()) + " characters)";
  }
  return shown;
}

}  // namespace ringwald::data
