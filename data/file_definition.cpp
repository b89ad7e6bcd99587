// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/file_definition.h"

#include <cstring>

#include "data/btrieve.h"

namespace ringwald::data {
namespace {

constexpr std::uint16_t kPageUnit = 512;
constexpr std::uint16_t kMaxPageSize = 4096;

// Flags that change how a key is kept; binary and an extended type of "string" order exactly as
// plain strings do, so they are accepted as well.
constexpr std::uint16_t kImplementedKeyFlags = kKeyDuplicates | kKeyModifiable | kKeyBinary |
                                               kKeyNull | kKeySegmented | kKeyDescending |
                                               kKeyExtendedType;
constexpr std::uint8_t kExtendedString = 0;

// Flags that belong to the whole key and must agree across its segments.
constexpr std::uint16_t kKeyWideFlags = kKeyDuplicates | kKeyModifiable | kKeyNull;

std::uint16_t Read16(const std::uint8_t* p) {
  // Low byte first, whatever the machine's own order: 137 is stored as 89 00 in hex, and 1024 as
  // 00 04.
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

void Write16(std::uint8_t* p, std::uint16_t value) {
  p[0] = static_cast<std::uint8_t>(value & 0xFF);
  p[1] = static_cast<std::uint8_t>(value >> 8);
}

}  // namespace

std::vector<std::uint8_t> MakeFileDefinition(std::uint16_t recordLength, std::uint16_t pageSize,
                                             std::span<const SegmentDefinition> segments,
                                             std::uint16_t fileFlags) {
  std::vector<std::uint8_t> definition(
      kFileDefinitionHeaderLength + kSegmentDefinitionLength * segments.size(), 0);
  std::uint16_t keys = 0;
  for (const SegmentDefinition& s : segments) {
    // The flag says that another segment of the same key follows, so only a key's last segment
    // counts: three segments with the flag on the first make two keys.
    if (!(s.flags & kKeySegmented)) ++keys;
  }
  Write16(&definition[0], recordLength);
  Write16(&definition[2], pageSize);
  Write16(&definition[4], keys);
  Write16(&definition[10], fileFlags);
  std::uint8_t* p = definition.data() + kFileDefinitionHeaderLength;
  for (const SegmentDefinition& s : segments) {
    Write16(p + 0, s.position);
    Write16(p + 2, s.length);
    Write16(p + 4, s.flags);
    p[10] = s.extendedType;
    p[11] = s.nullValue;
    p += kSegmentDefinitionLength;
  }
  return definition;
}

int ParseFileDefinition(const void* definition, std::size_t length, FileLayout& layout) {
  if (definition == nullptr || length < kFileDefinitionHeaderLength) return kBtrDataBufferLength;
  const auto* bytes = static_cast<const std::uint8_t*>(definition);
  // Built aside and moved into layout only at the end, so a refused definition leaves the caller's
  // layout as it was.
  FileLayout result;
  result.recordLength = Read16(bytes + 0);
  result.pageSize = Read16(bytes + 2);
  const std::uint16_t keyCount = Read16(bytes + 4);
  const std::uint16_t fileFlags = Read16(bytes + 10);

  if (result.recordLength == 0 || result.recordLength > kMaxRecordLength) return kBtrRecordLength;
  // 1024 and 1536 pass; 1000 is no multiple of 512, and 4608 is too large.
  if (result.pageSize < kPageUnit || result.pageSize > kMaxPageSize ||
      result.pageSize % kPageUnit != 0) {
    return kBtrPageSize;
  }
  if (keyCount == 0 || keyCount > kMaxKeys) return kBtrNumberOfKeys;
  if (fileFlags != 0) return kBtrCreateError;

  std::size_t offset = kFileDefinitionHeaderLength;
  while (result.keys.size() < keyCount) {
    KeyDefinition key;
    std::uint16_t keyFlags = 0;
    for (bool more = true; more;) {
      // This limit counts the segments of all keys together. With the length check below, it ends
      // the loop even when each segment announces another.
      if (result.segments.size() == static_cast<std::size_t>(kMaxKeys)) return kBtrNumberOfKeys;
      if (length < offset + kSegmentDefinitionLength) return kBtrDataBufferLength;
      const std::uint8_t* p = bytes + offset;
      offset += kSegmentDefinitionLength;
      SegmentDefinition s;
      s.position = Read16(p + 0);
      s.length = Read16(p + 2);
      s.flags = Read16(p + 4);
      s.extendedType = p[10];
      s.nullValue = p[11];
      result.segments.push_back(s);

      if (s.length == 0 || s.length > kMaxKeyLength) return kBtrKeyLength;
      // A 5-byte segment at position 89 ends at 89 + 5 - 1 = 93, inside a 137-byte record. The sum
      // is taken in size_t, so it cannot wrap at 16 bits.
      if (s.position == 0 ||
          static_cast<std::size_t>(s.position) + s.length - 1 > result.recordLength) {
        return kBtrKeyPosition;
      }
      if ((s.flags & ~kImplementedKeyFlags) != 0) return kBtrCreateError;
      if ((s.flags & kKeyExtendedType) && s.extendedType != kExtendedString) {
        return kBtrCreateError;
      }
      // The first segment sets the key-wide flags for the rest. Descending is not among them, so
      // one key can mix directions.
      if (key.segments.empty()) {
        keyFlags = s.flags & kKeyWideFlags;
      } else if ((s.flags & kKeyWideFlags) != keyFlags) {
        return kBtrCreateError;
      }
      // From here on offsets count from 0: position 44 becomes offset 43.
      key.segments.push_back({static_cast<std::size_t>(s.position - 1), s.length,
                              (s.flags & kKeyDescending) != 0, s.nullValue});
      key.length += s.length;
      // Each segment may fit while the whole key does not.
      if (key.length > kMaxKeyLength) return kBtrKeyLength;
      more = (s.flags & kKeySegmented) != 0;
    }
    key.duplicates = (keyFlags & kKeyDuplicates) != 0;
    key.modifiable = (keyFlags & kKeyModifiable) != 0;
    key.nullable = (keyFlags & kKeyNull) != 0;
    // The index bytes of such a key are the record's own bytes, which lets IndexKeyInto copy them
    // directly.
    key.plain = key.segments.size() == 1 && !key.segments[0].descending && !key.nullable;
    result.keys.push_back(std::move(key));
  }
  layout = std::move(result);
  return kBtrOk;
}

namespace {

// Writes the index bytes of `key` to `out`; `segmentAt(i, start)` gives the bytes of segment i,
// which begins at `start` in the concatenated key value. False for a null value.
template <typename SegmentAt>
bool BuildIndexKey(const KeyDefinition& key, SegmentAt segmentAt, std::vector<std::uint8_t>& out) {
  out.resize(key.length);
  std::uint8_t* to = out.data();
  // False from the start for a key that is not nullable. Otherwise the value is null only when
  // every byte of every segment equals that segment's null value.
  bool allNull = key.nullable;
  std::size_t start = 0;
  for (std::size_t i = 0; i < key.segments.size(); ++i) {
    const KeySegment& s = key.segments[i];
    const std::uint8_t* p = segmentAt(i, start);
    if (allNull) {
      for (std::size_t j = 0; j < s.length; ++j) allNull = allNull && p[j] == s.nullValue;
    }
    if (s.descending) {
      // Inverting the bytes reverses their order: '7' (0x37) becomes 0xC8 and '3' (0x33) becomes
      // 0xCC, so the larger figure sorts first.
      for (std::size_t j = 0; j < s.length; ++j) to[j] = static_cast<std::uint8_t>(~p[j]);
    } else {
      std::memcpy(to, p, s.length);
    }
    to += s.length;
    start += s.length;
  }
  return !allNull;
}

}  // namespace

// Takes the buffer from the caller so that its storage can be reused from record to record. On
// false the buffer has been filled all the same, but the key is null.
bool IndexKeyInto(const KeyDefinition& key, const std::uint8_t* record,
                  std::vector<std::uint8_t>& out) {
  if (key.plain) {
    const std::uint8_t* p = record + key.segments[0].offset;
    out.assign(p, p + key.length);
    return true;
  }
  return BuildIndexKey(
      key, [&](std::size_t i, std::size_t) { return record + key.segments[i].offset; }, out);
}

std::optional<std::vector<std::uint8_t>> IndexKey(const KeyDefinition& key,
                                                  const std::uint8_t* record) {
  std::vector<std::uint8_t> out;
  if (!IndexKeyInto(key, record, out)) return std::nullopt;
  return out;
}

std::optional<std::vector<std::uint8_t>> IndexKeyOfValue(const KeyDefinition& key,
                                                         const std::uint8_t* value) {
  std::vector<std::uint8_t> out;
  // A bare value holds its segments back to back, so each is found by the lengths before it, not
  // by its offset in the record.
  if (!BuildIndexKey(
          key, [&](std::size_t, std::size_t start) { return value + start; }, out)) {
    return std::nullopt;
  }
  return out;
}

// The caller provides key.length bytes at out. Descending segments are copied uninverted, which is
// the form that IndexKeyOfValue takes.
void CopyKeyValue(const KeyDefinition& key, const std::uint8_t* record, std::uint8_t* out) {
  if (key.segments.size() == 1) {
    std::memcpy(out, record + key.segments[0].offset, key.length);
    return;
  }
  for (const KeySegment& s : key.segments) {
    std::memcpy(out, record + s.offset, s.length);
    out += s.length;
  }
}

}  // namespace ringwald::data
