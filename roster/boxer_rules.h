// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What makes a boxer, in one place for the roster builder, the terminal's `boxer` commands and
// the desktop editor: the checks of his names and history stem (the fight card must read his
// name back), the fan ratings with their ranges and defaults, and the expert's overrides of single
// profile tokens. A BoxerDraft is a boxer being written: names, stem, ratings and overrides, from
// which his record follows. DraftFromRecord goes the other way for a boxer already in a file.

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/profile_text.h"
#include "records/boxer_record.h"
#include "roster/ratings_model.h"

namespace ringwald::roster {

inline constexpr std::size_t kNameMax = 15;       // last and first name
inline constexpr std::size_t kQualifierMax = 10;  // shown in parentheses

// A field that is wrong and why, as the sources name fields ("last", "power", "tokens.class").
struct FieldProblem {
  std::string field;
  std::string message;
};

// The names checked as the builder checks them: lengths, plain printable characters, a last
// name, and the fight card's round trip (FormatBoxerName then ParseBoxerItem gives the same key).
std::optional<FieldProblem> CheckBoxerNames(std::string_view last, std::string_view first,
                                            std::string_view qualifier);

// The history stem: 1 to 8 capitals and digits. The message, or nullopt when it is good.
std::optional<std::string> CheckHistoryStem(std::string_view stem);

// A stem for a new boxer: the division's two letters and the first letters of his last name
// ("HVPENNOR"), with a digit or two at the end where the plain one is in `taken`.
std::string ProposeHistoryStem(int division, std::string_view lastName,
                               const std::set<std::string>& taken);

// One of the scalar fan ratings: its source field, what the form calls it, its range and default.
struct RatingField {
  const char* field;  // "hand_speed"
  const char* label;  // "Hand speed"
  int max;
  int fallback;
  const char* meaning;
  int Ratings::*member;
};
// power, chin, defence, hand speed, cut resistance, durability, ring generalship, dirtiness,
// scoring, stoppage resistance, bad nights: in the order the form shows them.
const std::vector<RatingField>& RatingFields();

// The profile tokens an expert may set one by one, as `[boxer.tokens]` names them.
enum class Token {
  Class,
  FoulClass,
  RingOrder,
  TkoRating,
  AltTkoRating,
  Activity,
  ShiftSelf,
  ShiftGiven,
  InjuryOrder,
  OffInstructions,
  DefInstructions,
  OffenseFlags,
  DefenseFlags,
  Rating,
};
inline constexpr int kTokenCount = 14;
// "class", "foul_class", ... in the order above.
std::string_view TokenField(Token token);
std::optional<Token> TokenOfField(std::string_view field);

// Overrides of single tokens: each one set replaces what the ratings give.
struct TokenOverrides {
  std::optional<char> classLetter;
  std::optional<char> foulClass;
  std::optional<char> ringOrder;
  std::optional<std::uint16_t> tkoRating;
  std::optional<std::uint16_t> altTkoRating;
  std::optional<std::array<std::int16_t, engine::kActivityRounds>> activity;
  std::optional<char> shiftSelf;
  std::optional<char> shiftGiven;
  std::optional<std::string> injuryOrder;
  std::optional<std::uint16_t> offInstructions;
  std::optional<std::uint16_t> defInstructions;
  std::optional<std::array<std::uint32_t, engine::kStoredKinds>> offenseFlags;  // kinds 3 to 18
  std::optional<std::array<std::uint32_t, engine::kStoredKinds>> defenseFlags;
  std::optional<std::int16_t> rating;

  bool has(Token token) const;
  void clear(Token token);
  bool empty() const;
  bool operator==(const TokenOverrides&) const = default;
};

void ApplyTokenOverrides(const TokenOverrides& overrides, engine::BoxerProfile& profile);

// A token of a profile as text, the way the terminal and the Expert section show it and
// SetTokenFromText reads it: a character, a number, numbers separated by blanks (flags in hex).
std::string TokenText(const engine::BoxerProfile& profile, Token token);
// Sets the override of `token` from such a text (commas count as blanks). A text that does not
// read gives the message and changes nothing.
std::optional<std::string> SetTokenFromText(TokenOverrides& overrides, Token token,
                                            std::string_view text);

// A boxer being written.
struct BoxerDraft {
  std::string lastName;
  std::string firstName;
  std::string qualifier;
  std::string stem;
  Ratings ratings;
  TokenOverrides tokens;
};

// His profile: the ratings' tokens, the overrides over them, the stem.
engine::BoxerProfile ProfileOfDraft(const BoxerDraft& draft);

// Every problem of the draft by itself (names, stem, ratings, a profile too long for the record),
// each naming its field; empty when it makes a record.
std::vector<FieldProblem> CheckDraft(const BoxerDraft& draft);

// The 622-byte record of a draft that CheckDraft passes. False when it does not fit.
bool MakeDraftRecord(const BoxerDraft& draft, records::BoxerRecord& record);

// A draft of a boxer in a file: his names and stem, the ratings that give his tokens most
// nearly, and overrides for every token they do not give. `exact` tells whether the draft makes
// the very record again (false for a record with tokens that no override reaches, such as spare
// fields the ratings leave plain).
BoxerDraft DraftFromRecord(const records::BoxerRecord& record, bool* exact = nullptr);

// One boxer as a roster source of his division: the fan ratings, and a `[boxer.tokens]` table of
// the overrides when there are any, so that reading it back gives the same record.
std::string FormatBoxerSource(int division, const BoxerDraft& draft);

}  // namespace ringwald::roster
