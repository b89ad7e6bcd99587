// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The fighting profile of a boxer record: 101 blank-separated tokens read in a fixed order.
// Reading stops at the first token that is missing or does not read; that field and every
// later one keep 0. Nothing is reported: an unreadable profile just fights with zeros.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "records/boxer_record.h"

namespace ringwald::engine {

inline constexpr int kProfileTokenCount = 101;
inline constexpr int kActivityRounds = 15;
inline constexpr int kExchangeKinds = 19;  // kinds 0 to 18; 0 to 2 are never stored
inline constexpr int kFirstStoredKind = 3;
inline constexpr int kStoredKinds = kExchangeKinds - kFirstStoredKind;  // kinds 3 to 18
inline constexpr std::size_t kProfileTextLength =
    records::kBoxerRecordLength - records::kProfileOffset;

// A word field of at most N characters; a longer word keeps its first N.
template <std::size_t N>
struct ProfileWord {
  std::array<char, N> chars{};
  std::uint8_t length = 0;
  std::string_view view() const { return {chars.data(), length}; }
};

// Field widths as the record stores them; the fields marked "spare" are read only so that the
// later tokens are found.
struct BoxerProfile {
  ProfileWord<8> historyStem;                                // token 1
  std::uint16_t classCode = 0;                               // 2
  char foulClass = 0;                                        // 3
  char spareChar1 = 0;                                       // 4
  char spareChar2 = 0;                                       // 5
  ProfileWord<6> spareWord;                                  // 6
  std::int16_t spareNumber1 = 0;                             // 7
  std::int8_t ringOrder = 0;                                 // 8
  std::uint16_t spareNumber2 = 0;                            // 9
  char spareChar3 = 0;                                       // 10, read and discarded
  std::uint16_t tkoRating = 0;                               // 11
  std::uint16_t altTkoRating = 0;                            // 12
  std::array<std::int16_t, kActivityRounds> activity{};      // 13-27, rounds 1 to 15
  std::array<std::int16_t, kActivityRounds> spareRoundsA{};  // 28-42
  std::array<std::int16_t, kActivityRounds> spareRoundsB{};  // 43-57
  std::uint16_t spareNumber3 = 0;                            // 58 and 59; 59 overwrites 58
  std::uint16_t spareNumber4 = 0;                            // 60 and 61; 61 overwrites 60
  std::int16_t spareNumber5 = 0;                             // 62
  std::int16_t spareNumber6 = 0;                             // 63
  std::uint16_t spareNumber7 = 0;                            // 64, read and discarded
  char shiftSelf = 0;                                        // 65
  char shiftGiven = 0;                                       // 66
  ProfileWord<6> injuryOrder;                                // 67
  std::uint16_t offInstructions = 0;                         // 68
  std::uint16_t defInstructions = 0;                         // 69
  std::array<std::uint32_t, kExchangeKinds> offenseFlags{};  // 70-85 are kinds 3 to 18
  std::array<std::uint32_t, kExchangeKinds> defenseFlags{};  // 86-101 are kinds 3 to 18
};

// The profile text of a record: from offset 43 to the first NUL or the end of the record.
std::string_view ProfileTextOf(const records::BoxerRecord& record);

// Reads the tokens of `text` into `profile` (which should start zeroed). Returns how many of
// the 101 tokens were read; fewer than 101 means the text ended early or a token did not read.
int ReadProfileText(std::string_view text, BoxerProfile& profile);

}  // namespace ringwald::engine
