// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The names inside a BoxerKey and the one way a key is shown: FormatBoxerName gives
// "LAST   FIRST     (QUALIFIER)" (three blanks between the names, five before the parenthesis),
// ParseBoxerItem reads such a text back into a key.
//
// Offset | width | field
//      0 |    16 | lastName, space padded (at most 15 characters)
//     16 |    16 | firstName, space padded (at most 15 characters)
//     32 |    11 | qualifier; trailing characters that are neither letters nor digits are fill

#include <string>
#include <string_view>

#include "records/boxer_record.h"

namespace ringwald::data {

using records::BoxerKey;
using records::kBoxerKeyLength;

inline constexpr std::size_t kLastNameOffset = 0;
inline constexpr std::size_t kLastNameWidth = 16;
inline constexpr std::size_t kFirstNameOffset = 16;
inline constexpr std::size_t kFirstNameWidth = 16;
inline constexpr std::size_t kQualifierOffset = 32;
inline constexpr std::size_t kQualifierWidth = 11;

// The names as every reader takes them out of the key: last and first name without trailing
// spaces, the qualifier without trailing characters that are not letters or digits.
std::string LastNameOf(const BoxerKey& key);
std::string FirstNameOf(const BoxerKey& key);
std::string QualifierOf(const BoxerKey& key);

// "%s   %s     (%s)" of the three names; an empty name is shown empty.
std::string FormatBoxerName(const BoxerKey& key);

// Reads the text of a boxer-list item back into a key (the inverse of FormatBoxerName): the last
// name is the leading run of letters (at most 16); after one character and any blanks the first
// name runs up to '(' (its first 16 characters are kept); the qualifier runs from after '(' up
// to ')' (its first 11 kept). Never reads past the text; an empty text gives 43 blanks. A name
// that FormatBoxerName does not reproduce letter for letter (a last name with a character other
// than a letter) does not come back.
void ParseBoxerItem(std::string_view text, BoxerKey& key);

// A key from three names, each cut to its field and padded with spaces (the qualifier is cut to
// 11). For the roster builder and tests; the program itself never makes keys.
BoxerKey MakeBoxerKey(std::string_view lastName, std::string_view firstName,
                      std::string_view qualifier);

// The key as a string of its 43 bytes, and back (shorter text is padded with spaces).
std::string KeyText(const BoxerKey& key);
BoxerKey KeyFromText(std::string_view text);

}  // namespace ringwald::data
