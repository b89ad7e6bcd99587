// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Case-blind comparison of printer names, drivers and ports, which the printer catalogue and the
// setup block match without regard to case. Only the letters A-Z fold; every other byte compares
// as it is, whatever the program's locale.

#include <algorithm>
#include <string_view>

namespace ringwald::ui {

constexpr unsigned char FoldAscii(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte - 'A' + 'a') : byte;
}

// True when `a` and `b` hold the same text but for the case of its ASCII letters.
constexpr bool EqualNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return FoldAscii(x) == FoldAscii(y);
         });
}

// Strict case-blind order: byte by byte after folding, a prefix before the longer text.
constexpr bool LessNoCase(std::string_view a, std::string_view b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char x, char y) { return FoldAscii(x) < FoldAscii(y); });
}

}  // namespace ringwald::ui
