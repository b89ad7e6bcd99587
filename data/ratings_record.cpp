// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/ratings_record.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "data/boxer_name.h"
#include "data/text_scan.h"

namespace ringwald::data {
namespace {

// The view points into the record and is valid only as long as the record lives.
std::string_view CareerText(const RatingsRecord& record) {
  return std::string_view(record.bytes.data() + kCareerLineOffset, kCareerLineLength);
}

// "%10lu %10lu %5u %10lu %4.3f %4.3f %10lu %10lu %10lu %10lu", without terminator.
std::string CareerText(const CareerLine& line) {
  // The integers fit their widths at their largest (4294967295 has 10 digits, 65535 has 5), so
  // this part is 39 characters and the tail 44; with two percentages of 5 and a space between them
  // that makes 94.
  char head[64];
  std::snprintf(head, sizeof head, "%10" PRIu32 " %10" PRIu32 " %5u %10" PRIu32 " ", line.wins,
                line.losses, static_cast<unsigned>(line.draws), line.kos);
  char tail[64];
  std::snprintf(tail, sizeof tail, " %10" PRIu32 " %10" PRIu32 " %10" PRIu32 " %10" PRIu32,
                line.reserved1, line.reserved2, line.reserved3, line.reserved4);
  return std::string(head) + FormatFixed3(line.winPct, 4) + ' ' + FormatFixed3(line.koPct, 4) +
         tail;
}

}  // namespace

CareerLine ParseCareerLine(const RatingsRecord& record) {
  CareerLine line;
  TextScanner scan(CareerText(record));
  scan.readUnsigned32(line.wins) && scan.readUnsigned32(line.losses) &&
      scan.readUnsigned16(line.draws) && scan.readUnsigned32(line.kos) &&
      scan.readFloat(line.winPct) && scan.readFloat(line.koPct) &&
      scan.readUnsigned32(line.reserved1) && scan.readUnsigned32(line.reserved2) &&
      scan.readUnsigned32(line.reserved3) && scan.readUnsigned32(line.reserved4);
  return line;
}

bool IsWellFormedCareerLine(const RatingsRecord& record) {
  // A count shifted left within its field parses to the same value but is formatted right-aligned,
  // so the comparison fails.
  return CareerText(ParseCareerLine(record)) == CareerText(record);
}

bool FormatCareerLine(const CareerLine& line, RatingsRecord& record) {
  std::string text = CareerText(line);
  if (text.size() != kCareerLineLength) return false;
  std::copy(text.begin(), text.end(), record.bytes.begin() + kCareerLineOffset);
  return true;
}

bool MakeRatingsRecord(const records::BoxerKey& key, const CareerLine& line,
                       RatingsRecord& record) {
  // Built in a local record so that a refused line leaves the caller's record as it was.
  RatingsRecord made;
  std::copy(key.begin(), key.end(), made.bytes.begin());
  if (!FormatCareerLine(line, made)) return false;
  record = made;
  return true;
}

records::BoxerKey RatingsKey(const RatingsRecord& record) {
  records::BoxerKey key;
  std::copy_n(record.bytes.begin(), key.size(), key.begin());
  return key;
}

std::string FormatStatisticsLine(const RatingsRecord& record) {
  CareerLine line = ParseCareerLine(record);
  char counts[64];
  std::snprintf(counts, sizeof counts, "\t%" PRIu32 "\t%" PRIu32 "\t%u\t", line.wins, line.losses,
                static_cast<unsigned>(line.draws));
  return FormatBoxerName(RatingsKey(record)) + counts + FormatFixed3(line.winPct, 4) + '\t' +
         std::to_string(line.kos) + '\t' + FormatFixed3(line.koPct, 4);
}

}  // namespace ringwald::data
