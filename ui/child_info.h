// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The block every MDI child carries: its kind, its division and the boxer keys of the window (or,
// in a Statistics window, the sort index in the first two bytes of the first key field).

#include <array>
#include <cstdint>
#include <cstring>

namespace ringwald::ui {

// 2 is not used; the Odds and Rankings windows come after the three kinds of the first program.
enum class ChildKind : std::uint16_t {
  Bout = 0,
  Record = 1,
  Statistics = 3,
  Odds = 4,
  Rankings = 5,
  Championships = 6
};

inline constexpr std::size_t kChildKeyLength = 43;

// Offset | width | meaning
//      0 |     2 | kind (ChildKind)
//      2 |     2 | division 0..12 (Bout, Statistics); 0 for a Record window
//      4 |    43 | first key: Bout first boxer, Record boxer shown; Statistics: sort index in
//        |       | the first two bytes (command of the current order minus 140)
//     47 |    43 | second key: Bout second boxer; zero otherwise
struct ChildInfo {
  ChildKind kind = ChildKind::Bout;
  int division = 0;  // a records::Division
  std::array<char, kChildKeyLength> firstKey{};
  std::array<char, kChildKeyLength> secondKey{};

  std::uint16_t sortIndex() const {
    std::uint16_t v;
    std::memcpy(&v, firstKey.data(), sizeof v);
    return v;
  }
  void setSortIndex(std::uint16_t v) { std::memcpy(firstKey.data(), &v, sizeof v); }
};

}  // namespace ringwald::ui
