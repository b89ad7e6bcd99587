// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/boxer_name.h"

#include <algorithm>

namespace ringwald::data {
namespace {

// Plain ASCII classes: the names are stored bytes, and the reading must not change with the
// locale.
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsLetterOrDigit(char c) { return IsLetter(c) || (c >= '0' && c <= '9'); }
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view Field(const BoxerKey& key, std::size_t offset, std::size_t width) {
  return std::string_view(key.data() + offset, width);
}

std::string TrimSpaces(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return std::string(text);
}

// Cuts text that is too long and leaves the rest of the field alone, so the key must be filled
// with blanks beforehand.
void PutField(BoxerKey& key, std::size_t offset, std::size_t width, std::string_view text) {
  std::size_t n = std::min(width, text.size());
  std::copy_n(text.begin(), n, key.begin() + static_cast<std::ptrdiff_t>(offset));
}

}  // namespace

std::string LastNameOf(const BoxerKey& key) {
  return TrimSpaces(Field(key, kLastNameOffset, kLastNameWidth));
}

std::string FirstNameOf(const BoxerKey& key) {
  return TrimSpaces(Field(key, kFirstNameOffset, kFirstNameWidth));
}

// Trims trailing punctuation as well as blanks: "JR." becomes "JR", and a field without letters or
// digits becomes empty.
std::string QualifierOf(const BoxerKey& key) {
  std::string_view q = Field(key, kQualifierOffset, kQualifierWidth);
  while (!q.empty() && !IsLetterOrDigit(q.back())) q.remove_suffix(1);
  return std::string(q);
}

std::string FormatBoxerName(const BoxerKey& key) {
  std::string text = LastNameOf(key);
  text += "   ";
  text += FirstNameOf(key);
  text += "     (";
  text += QualifierOf(key);
  text += ')';
  return text;
}

// Reads back the layout of FormatBoxerName: "SMITH   JOHN     (A)" gives SMITH, JOHN and A. With
// no '(' in the text, the qualifier stays blank.
void ParseBoxerItem(std::string_view text, BoxerKey& key) {
  key.fill(' ');
  std::size_t i = 0;
  std::size_t n = 0;
  while (i < text.size() && IsLetter(text[i]) && n < kLastNameWidth) {
    key[kLastNameOffset + n++] = text[i++];
  }
  if (i < text.size()) ++i;  // the character after the last name
  while (i < text.size() && IsBlank(text[i])) ++i;
  // The first name runs up to '('; its trailing blanks fall on the field's own fill.
  n = 0;
  for (; i < text.size() && text[i] != '('; ++i) {
    // Characters beyond the width are skipped, not stored, so a long first name cannot run into
    // the next field.
    if (n < kFirstNameWidth) key[kFirstNameOffset + n++] = text[i];
  }
  if (i < text.size()) ++i;  // the '('
  n = 0;
  for (; i < text.size() && text[i] != ')'; ++i) {
    if (n < kQualifierWidth) key[kQualifierOffset + n++] = text[i];
  }
}

BoxerKey MakeBoxerKey(std::string_view lastName, std::string_view firstName,
                      std::string_view qualifier) {
  BoxerKey key;
  key.fill(' ');
  // One column less than the field, so that a blank always ends the name.
  PutField(key, kLastNameOffset, kLastNameWidth - 1, lastName);
  PutField(key, kFirstNameOffset, kFirstNameWidth - 1, firstName);
  PutField(key, kQualifierOffset, kQualifierWidth, qualifier);
  return key;
}

std::string KeyText(const BoxerKey& key) { return std::string(key.data(), key.size()); }

// Reverses KeyText; shorter text is padded with blanks and longer text is cut to the key's length.
BoxerKey KeyFromText(std::string_view text) {
  BoxerKey key;
  key.fill(' ');
  PutField(key, 0, kBoxerKeyLength, text);
  return key;
}

}  // namespace ringwald::data
