// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The 622-byte record of a division's boxer file: what the engine fights with and what the
// division files store.
//
// Offset | width | field
//      0 |    16 | lastName, space padded
//     16 |    16 | firstName, space padded
//     32 |    11 | qualifier; trailing characters that are neither letters nor digits are fill
//     43 |   579 | ProfileText: 101 blank-separated tokens, up to the first NUL or the end
// Bytes 0..42 are the BoxerKey.

#include <algorithm>
#include <array>
#include <cstddef>

namespace ringwald::records {

inline constexpr std::size_t kBoxerRecordLength = 622;
inline constexpr std::size_t kBoxerKeyLength = 43;
inline constexpr std::size_t kProfileOffset = 43;

using BoxerKey = std::array<char, kBoxerKeyLength>;

struct BoxerRecord {
  std::array<char, kBoxerRecordLength> bytes{};
};

// The record's key: its first 43 bytes, the names and the qualifier as they are stored.
inline BoxerKey KeyOf(const BoxerRecord& record) {
  BoxerKey key;
  std::copy_n(record.bytes.begin(), key.size(), key.begin());
  return key;
}

}  // namespace ringwald::records
