// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/history_record.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "data/boxer_name.h"
#include "data/local_date.h"
#include "data/text_scan.h"

namespace ringwald::data {
namespace {

constexpr std::size_t kShownResultOffset = kHistoryOutcomeOffset;  // the leading space
constexpr std::size_t kCountsOffset = 74;

std::string_view Bytes(const HistoryRecord& record) {
  return std::string_view(record.bytes.data(), record.bytes.size());
}

// The record's 114 characters as FormatHistoryRecord writes them, or empty when they would not
// fit.
std::string RecordText(const HistoryFacts& facts) {
  // The %-20s below pads but does not cut, so a longer text would push the counts out of their
  // columns.
  if (facts.resultText.size() > kResultTextWidth) return {};
  char date[16];
  std::snprintf(date, sizeof date, "%10" PRIu32 " ", facts.date);
  char outcome[80];
  std::snprintf(outcome, sizeof outcome, " %-20s %10" PRIu32 " %10" PRIu32 " %5u %10" PRIu32,
                facts.resultText.c_str(), facts.wins, facts.losses,
                static_cast<unsigned>(facts.draws), facts.kos);
  std::string text = date;
  text.append(facts.opponent.data(), facts.opponent.size());
  text += outcome;
  // 11 bytes of date, 43 of opponent and 60 of outcome make 114. The widest values still fit:
  // 4294967295 has ten digits and 65535 has five.
  return text.size() == kHistoryRecordLength ? text : std::string();
}

}  // namespace

HistoryEntry ParseHistoryRecord(const HistoryRecord& record) {
  HistoryEntry entry;
  std::string_view bytes = Bytes(record);
  TextScanner dateScan(bytes);
  dateScan.readSigned64(entry.date);
  entry.resultText = std::string(bytes.substr(kShownResultOffset, kShownResultLength));
  std::copy_n(record.bytes.begin() + kHistoryOpponentOffset, entry.opponent.size(),
              entry.opponent.begin());
  TextScanner counts(bytes.substr(kCountsOffset));
  // The chain stops at the first number that cannot be read, so a later number is not stored in
  // the wrong field.
  counts.readUnsigned32(entry.wins) && counts.readUnsigned32(entry.losses) &&
      counts.readUnsigned16(entry.draws) && counts.readUnsigned32(entry.kos);
  return entry;
}

bool IsWellFormedHistoryRecord(const HistoryRecord& record) {
  std::string_view bytes = Bytes(record);
  HistoryEntry entry = ParseHistoryRecord(record);
  // Must come before the narrowing cast, which would turn 4294967296 into 0.
  if (entry.date < 0 || entry.date > static_cast<std::int64_t>(UINT32_MAX)) return false;
  HistoryFacts facts;
  facts.date = static_cast<std::uint32_t>(entry.date);
  facts.opponent = entry.opponent;
  // Taken from the raw bytes because entry.resultText starts with the separating space and lacks
  // the last two characters of the field.
  std::string_view result = bytes.substr(kHistoryOutcomeOffset + 1, kResultTextWidth);
  while (!result.empty() && result.back() == ' ') result.remove_suffix(1);
  if (result.find('\0') != std::string_view::npos) return false;
  facts.resultText = std::string(result);
  facts.wins = entry.wins;
  facts.losses = entry.losses;
  facts.draws = entry.draws;
  facts.kos = entry.kos;
  // Comparing the rewritten text catches differences that parsing forgives, such as a date padded
  // with zeros instead of blanks.
  return RecordText(facts) == bytes;
}

bool FormatHistoryRecord(const HistoryFacts& facts, HistoryRecord& record) {
  std::string text = RecordText(facts);
  if (text.empty()) return false;
  std::copy(text.begin(), text.end(), record.bytes.begin());
  return true;
}

std::array<char, kHistoryDateLength> HistoryDateKey(std::uint32_t date) {
  char text[16];
  // Must match the date format in RecordText, or a key built here would not equal the one in the
  // record. Padding on the left with blanks, which sort before digits, makes byte order the date
  // order: 999 comes before 1000.
  std::snprintf(text, sizeof text, "%10" PRIu32 " ", date);
  std::array<char, kHistoryDateLength> key{};
  std::copy_n(text, key.size(), key.begin());
  return key;
}

std::string FormatHistoryLine(const HistoryEntry& entry) {
  LocalDate date = ToLocalDate(entry.date);
  char dateText[48];
  std::snprintf(dateText, sizeof dateText, "%d/%d/%d\t", date.month, date.day, date.year);
  char counts[80];
  std::snprintf(counts, sizeof counts, "\t%" PRIu32 "-%" PRIu32 "-%u, %" PRIu32 " Ko's", entry.wins,
                entry.losses, static_cast<unsigned>(entry.draws), entry.kos);
  // The result text is shown as a C string: a NUL byte in a damaged record ends it.
  std::string_view result = entry.resultText;
  // Without a NUL, find returns npos and substr keeps the whole text.
  result = result.substr(0, result.find('\0'));
  // With 12 wins, 3 losses, 1 draw and 7 knockouts the line ends in "12-3-1, 7 Ko's".
  return dateText + FormatBoxerName(entry.opponent) + '\t' + std::string(result) + counts;
}

}  // namespace ringwald::data
