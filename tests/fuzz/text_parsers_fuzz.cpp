// SPDX-License-Identifier: GPL-3.0-or-later
// The fixed-width text of stored records read back: a boxer's profile, a ratings record's career
// line and a history record. Any bytes at all are read without a crash, and a career line that
// reads as well formed is written back byte for byte.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "data/history_record.h"
#include "data/ratings_record.h"
#include "engine/profile_text.h"

namespace {

template <typename Record>
Record RecordOf(const std::uint8_t* data, std::size_t size) {
  Record record;
  std::memcpy(record.bytes.data(), data, std::min(size, record.bytes.size()));
  return record;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte picks the parser, the rest is its input.
  const std::uint8_t which = data[0] % 3;
  ++data;
  --size;
  if (which == 0) {
    using namespace ringwald::engine;
    using ringwald::records::BoxerRecord;
    BoxerRecord record = RecordOf<BoxerRecord>(data, size);
    BoxerProfile profile{};
    int tokens = ReadProfileText(ProfileTextOf(record), profile);
    BoxerProfile direct{};
    int directTokens =
        ReadProfileText(std::string_view(reinterpret_cast<const char*>(data), size), direct);
    if (tokens < 0 || tokens > kProfileTokenCount || directTokens < 0 ||
        directTokens > kProfileTokenCount) {
      std::abort();
    }
  } else if (which == 1) {
    using namespace ringwald::data;
    RatingsRecord record = RecordOf<RatingsRecord>(data, size);
    CareerLine line = ParseCareerLine(record);
    (void)FormatStatisticsLine(record);
    if (IsWellFormedCareerLine(record)) {
      RatingsRecord again = record;
      if (!FormatCareerLine(line, again) || again.bytes != record.bytes) std::abort();
    }
  } else {
    using namespace ringwald::data;
    HistoryRecord record = RecordOf<HistoryRecord>(data, size);
    HistoryEntry entry = ParseHistoryRecord(record);
    (void)IsWellFormedHistoryRecord(record);
    (void)FormatHistoryLine(entry);
  }
  return 0;
}
