// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A division's ratings file holds one 137-byte RatingsRecord per boxer: the boxer's key and the
// CareerLine, 94 characters of career figures written
// "%10lu %10lu %5u %10lu %4.3f %4.3f %10lu %10lu %10lu %10lu". The numbers are right-aligned in
// fixed widths so that keys laid over the text order by value. No terminator is stored.
//
// Bytes   | width | field
//   0- 42 |    43 | BoxerKey (key 0)
//  43- 52 |    10 | wins (key 1)
//  54- 63 |    10 | losses (key 2)
//  65- 69 |     5 | draws (key 3)
//  71- 80 |    10 | kos: wins by knockout or technical knockout (key 4)
//  82- 86 |     5 | winPct: wins / all bouts, three decimals (key 5)
//  88- 92 |     5 | koPct: kos / wins, three decimals (key 6)
//  94-103 |    10 | reserved1   } not interpreted;
// 105-114 |    10 | reserved2   } read and written
// 116-125 |    10 | reserved3   } back unchanged
// 127-136 |    10 | reserved4   }
// The bytes between the fields are single spaces.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "records/boxer_record.h"

namespace ringwald::data {

inline constexpr std::size_t kRatingsRecordLength = 137;
inline constexpr std::size_t kCareerLineOffset = 43;
inline constexpr std::size_t kCareerLineLength = 94;

struct RatingsRecord {
  std::array<char, kRatingsRecordLength> bytes{};
};

struct CareerLine {
  std::uint32_t wins = 0;
  std::uint32_t losses = 0;
  std::uint16_t draws = 0;
  std::uint32_t kos = 0;
  float winPct = 0.0f;
  float koPct = 0.0f;
  std::uint32_t reserved1 = 0;
  std::uint32_t reserved2 = 0;
  std::uint32_t reserved3 = 0;
  std::uint32_t reserved4 = 0;
};

// Reads the ten fields in order as whitespace-separated values. All start at zero; reading stops
// at the first field that cannot be read, which keeps its value, and so do the ones after it.
CareerLine ParseCareerLine(const RatingsRecord& record);

// True when the career line is exactly what FormatCareerLine writes for the values it parses to:
// every field in its place and width, nothing else. For checks of stored files.
bool IsWellFormedCareerLine(const RatingsRecord& record);

// Formats the ten values into bytes 43-136; returns false and leaves the record unchanged when the
// text would not fill them exactly (a percentage outside 0 to 9.999 or not a number), so that a
// shifted line is never stored.
bool FormatCareerLine(const CareerLine& line, RatingsRecord& record);

// A record of the key and the line; false as FormatCareerLine.
bool MakeRatingsRecord(const records::BoxerKey& key, const CareerLine& line, RatingsRecord& record);

records::BoxerKey RatingsKey(const RatingsRecord& record);

// The Statistics window's line (no line terminator): "%s\t%lu\t%lu\t%u\t%4.3f\t%lu\t%4.3f" with
// FormatBoxerName of the key, wins, losses, draws, winPct, kos, koPct.
std::string FormatStatisticsLine(const RatingsRecord& record);

}  // namespace ringwald::data
