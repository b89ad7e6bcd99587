// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The file definition that Create takes (little-endian), and the key layout read from it.
//
// Header, 16 bytes, then one 16-byte segment definition per key segment:
//   offset  width  meaning
//   0       16     record length
//   2       16     page size (a multiple of 512, 512 to 4096)
//   4       16     number of keys (a segmented key counts once)
//   6       32     reserved
//   10      16     file flags (none are implemented: must be 0)
//   12      32     reserved
// Segment definition:
//   0       16     position of the segment, 1-based
//   2       16     length of the segment
//   4       16     key flags (kKeyDuplicates, kKeyModifiable, ...; kKeySegmented: another segment
//                  of the same key follows)
//   6       32     reserved
//   10      8      extended type (only 0, string, is implemented)
//   11      8      null value (the byte that marks a null key, with kKeyNull)
//   12      32     reserved

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace ringwald::data {

inline constexpr std::size_t kFileDefinitionHeaderLength = 16;
inline constexpr std::size_t kSegmentDefinitionLength = 16;
inline constexpr int kMaxKeys = 24;  // keys of one file, and segments of all its keys
inline constexpr std::uint16_t kMaxRecordLength = 4096;
inline constexpr std::uint16_t kMaxKeyLength = 255;

// One key segment as the file definition states it.
struct SegmentDefinition {
  std::uint16_t position = 1;  // 1-based
  std::uint16_t length = 0;
  std::uint16_t flags = 0;
  std::uint8_t extendedType = 0;
  std::uint8_t nullValue = 0;
};

// The file definition for Create: the header and one segment definition per segment. The number of
// keys is the number of segments that do not carry kKeySegmented.
std::vector<std::uint8_t> MakeFileDefinition(std::uint16_t recordLength, std::uint16_t pageSize,
                                             std::span<const SegmentDefinition> segments,
                                             std::uint16_t fileFlags = 0);

// One segment as the record manager uses it.
struct KeySegment {
  std::size_t offset = 0;  // 0-based
  std::size_t length = 0;
  bool descending = false;
  std::uint8_t nullValue = 0;
};

// One key: its segments in order and the attributes its first segment gives.
struct KeyDefinition {
  std::vector<KeySegment> segments;
  std::size_t length = 0;  // sum of the segment lengths
  bool duplicates = false;
  bool modifiable = false;
  bool nullable = false;  // a value made of null-value bytes only is left out of the index
  bool plain = false;     // one ascending segment, never null: its index bytes are its bytes
};

struct FileLayout {
  std::uint16_t recordLength = 0;
  std::uint16_t pageSize = 0;
  std::vector<KeyDefinition> keys;
  std::vector<SegmentDefinition> segments;  // as given, for storing in the file
};

// Reads a file definition of `length` bytes into `layout`. Returns 0 or the Create status that
// names what is wrong: 22 (definition shorter than its keys need), 24, 26, 27, 28, 29, or 25 for a
// flag or type that the record manager does not implement.
int ParseFileDefinition(const void* definition, std::size_t length, FileLayout& layout);

// The bytes of key `key` as the index orders them: the segments in order, each byte of a
// descending segment complemented, so that plain byte order is the key's order. nullopt for a
// null key value.
std::optional<std::vector<std::uint8_t>> IndexKey(const KeyDefinition& key,
                                                  const std::uint8_t* record);

// IndexKey into `out` (resized to the key's length): false, with `out` unspecified, for a null
// key value. For the hot path of a listing, which keeps one buffer.
bool IndexKeyInto(const KeyDefinition& key, const std::uint8_t* record,
                  std::vector<std::uint8_t>& out);

// The same for a key value as a caller passes it (the segments' bytes concatenated).
std::optional<std::vector<std::uint8_t>> IndexKeyOfValue(const KeyDefinition& key,
                                                         const std::uint8_t* value);

// Copies the value of key `key` of `record` (segments concatenated) to `out`.
void CopyKeyValue(const KeyDefinition& key, const std::uint8_t* record, std::uint8_t* out);

}  // namespace ringwald::data
