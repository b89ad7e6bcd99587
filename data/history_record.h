// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A boxer's fight-history file holds one 114-byte HistoryRecord per bout, keyed by its date (key
// 0: position 1, length 11, unique, ascending, so the file lists oldest first). No terminator is
// stored.
//
// Bytes   | width | field
//   0- 10 |    11 | date: seconds since 1970-01-01 00:00:00 UTC, "%10lu " (key 0)
//  11- 53 |    43 | opponent's BoxerKey
//  54-113 |    60 | outcome, " %-20s %10lu %10lu %5u %10lu":
//      54 |     1 |   space
//   55-74 |    20 |   result text, left-aligned ("<W> KO -7", "<L> Dec. - 12", "<Draw>")
//   76-85 |    10 |   wins after the bout
//   87-96 |    10 |   losses
//  98-102 |     5 |   draws
// 104-113 |    10 |   kos
// The bytes between the fields are single spaces.

#include <array>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

#include "data/local_date.h"
#include "records/boxer_record.h"

namespace ringwald::data {

inline constexpr std::size_t kHistoryRecordLength = 114;
inline constexpr std::size_t kHistoryDateLength = 11;  // the key: ten digits and a space
inline constexpr std::size_t kHistoryOpponentOffset = 11;
inline constexpr std::size_t kHistoryOutcomeOffset = 54;
inline constexpr std::size_t kResultTextWidth = 20;
inline constexpr std::size_t kShownResultLength = 19;

struct HistoryRecord {
  std::array<char, kHistoryRecordLength> bytes{};
};

// A history record as the Record window reads it.
struct HistoryEntry {
  std::int64_t date = 0;  // seconds since 1970
  records::BoxerKey opponent{};
  std::string resultText;  // 19 characters: the leading space and the field's first 18
  std::uint32_t wins = 0;
  std::uint32_t losses = 0;
  std::uint16_t draws = 0;
  std::uint32_t kos = 0;
};

// What goes into a new history record.
struct HistoryFacts {
  std::uint32_t date = 0;
  records::BoxerKey opponent{};
  std::string resultText;  // at most 20 characters
  std::uint32_t wins = 0;
  std::uint32_t losses = 0;
  std::uint16_t draws = 0;
  std::uint32_t kos = 0;
};

// Reads the date from the record's start, the 19 shown characters of the result at bytes 54-72,
// then wins, losses, draws and kos as whitespace-separated numbers from byte 74 on. Numbers that
// cannot be read stay 0, like the ones after them.
HistoryEntry ParseHistoryRecord(const HistoryRecord& record);

// True when the record is exactly what FormatHistoryRecord writes for the values it parses to.
bool IsWellFormedHistoryRecord(const HistoryRecord& record);

// Formats a record; false (record unchanged) for a result text longer than 20 characters.
bool FormatHistoryRecord(const HistoryFacts& facts, HistoryRecord& record);

// The 11-byte date key of a date ("%10lu ").
std::array<char, kHistoryDateLength> HistoryDateKey(std::uint32_t date);

// The Record window's line (no line terminator): "%d/%d/%d\t%s\t%s\t%lu-%lu-%u, %lu Ko's" with
// month, day, four-digit year, FormatBoxerName of the opponent, the 19-character result text,
// wins, losses, draws and kos.
std::string FormatHistoryLine(const HistoryEntry& entry);

}  // namespace ringwald::data
