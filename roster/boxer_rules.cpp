// SPDX-License-Identifier: GPL-3.0-or-later
#include "roster/boxer_rules.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "data/boxer_name.h"
#include "data/data_path.h"
#include "data/division_name.h"

namespace ringwald::roster {
namespace {

using engine::BoxerProfile;

// The two letters that start the stems of a division's boxers, Heavyweight to Flyweight.
constexpr std::array<const char*, 13> kStemPrefixes = {"HV", "CW", "LH", "MW", "JM", "WW", "JW",
                                                       "LW", "JL", "FW", "JF", "BW", "FL"};

constexpr std::array<std::string_view, kTokenCount> kTokenFields = {"class",
                                                                    "foul_class",
                                                                    "ring_order",
                                                                    "tko_rating",
                                                                    "alt_tko_rating",
                                                                    "activity",
                                                                    "shift_self",
                                                                    "shift_given",
                                                                    "injury_order",
                                                                    "off_instructions",
                                                                    "def_instructions",
                                                                    "offense_flags",
                                                                    "defense_flags",
                                                                    "rating"};

std::size_t Kind(int i) { return static_cast<std::size_t>(engine::kFirstStoredKind + i); }

std::array<std::uint32_t, engine::kStoredKinds> StoredFlags(
    const std::array<std::uint32_t, engine::kExchangeKinds>& flags) {
  std::array<std::uint32_t, engine::kStoredKinds> stored{};
  for (int i = 0; i < engine::kStoredKinds; ++i)
    stored[static_cast<std::size_t>(i)] = flags[Kind(i)];
  return stored;
}

// How far two profiles' offensive tokens lie apart: a flag bit or a differing foul class or
// instruction counts one.
int OffenseDistance(const BoxerProfile& a, const BoxerProfile& b) {
  int d = a.foulClass != b.foulClass;
  d += std::popcount(static_cast<unsigned>(a.offInstructions ^ b.offInstructions));
  for (std::size_t k = 0; k < a.offenseFlags.size(); ++k) {
    d += std::popcount(a.offenseFlags[k] ^ b.offenseFlags[k]);
  }
  return d;
}

int DefenseDistance(const BoxerProfile& a, const BoxerProfile& b) {
  int d = std::popcount(static_cast<unsigned>(a.defInstructions ^ b.defInstructions));
  for (std::size_t k = 0; k < a.defenseFlags.size(); ++k) {
    d += std::popcount(a.defenseFlags[k] ^ b.defenseFlags[k]);
  }
  return d;
}

int ActivityDistance(const BoxerProfile& a, const BoxerProfile& b) {
  int d = 0;
  for (std::size_t r = 0; r < a.activity.size(); ++r) d += std::abs(a.activity[r] - b.activity[r]);
  return d;
}

// How far two profiles lie apart: every differing token first, then how far the overall ratings
// differ, which only chooses among ratings that give the same tokens.
int Distance(const BoxerProfile& a, const BoxerProfile& b) {
  int d = OffenseDistance(a, b) + DefenseDistance(a, b) + ActivityDistance(a, b);
  d += a.classCode != b.classCode;
  d += a.ringOrder != b.ringOrder;
  d += a.tkoRating != b.tkoRating;
  d += a.altTkoRating != b.altTkoRating;
  d += a.shiftSelf != b.shiftSelf;
  d += a.shiftGiven != b.shiftGiven;
  d += a.injuryOrder.view() != b.injuryOrder.view();
  return 1000 * d + std::abs(a.spareNumber1 - b.spareNumber1);
}

// Sets `value` to the one of 0 to `max` that makes `distance` least, keeping the first of equals.
template <typename Measure>
void Choose(Ratings& r, int& value, int max, Measure distance) {
  int best = -1;
  int chosen = value;
  for (int v = 0; v <= max; ++v) {
    value = v;
    const int d = distance(ProfileFromRatings(r));
    if (best < 0 || d < best) {
      best = d;
      chosen = v;
    }
  }
  value = chosen;
}

// Ratings that give `stored` exactly are seldom the only ones: a point of hand speed can trade for
// a point of cut resistance, or a round's work rate, without changing a token or the rounded
// overall figure. Of those, the ones nearest the usual ratings are the likeliest to be what was
// entered, so every rating, pair of ratings, and hand speed with the work rates, goes back to its
// usual value wherever the profile stays exactly as stored.
Ratings TowardDefaults(Ratings at, const Ratings& defaults, const BoxerProfile& stored) {
  if (Distance(ProfileFromRatings(at), stored) != 0) return at;
  std::vector<std::vector<int Ratings::*>> groups;
  for (const RatingField& field : RatingFields()) groups.push_back({field.member});
  const std::size_t singles = groups.size();
  for (std::size_t i = 0; i < singles; ++i) {
    for (std::size_t j = i + 1; j < singles; ++j) groups.push_back({groups[i][0], groups[j][0]});
  }
  auto exactWith = [&](Ratings& candidate) {
    return Distance(ProfileFromRatings(candidate), stored) == 0;
  };
  for (bool moved = true; moved;) {
    moved = false;
    for (const auto& group : groups) {
      Ratings candidate = at;
      bool differs = false;
      for (int Ratings::*member : group) {
        differs = differs || candidate.*member != defaults.*member;
        candidate.*member = defaults.*member;
      }
      if (differs && exactWith(candidate)) {
        at = candidate;
        moved = true;
      }
    }
    for (std::size_t round = 0; round < at.workRate.size(); ++round) {
      if (at.workRate[round] == defaults.workRate[round]) continue;
      Ratings candidate = at;
      candidate.workRate[round] = defaults.workRate[round];
      if (exactWith(candidate)) {
        at = candidate;
        moved = true;
      }
    }
    for (bool withHand : {false, true}) {
      Ratings candidate = at;
      candidate.workRate = defaults.workRate;
      if (withHand) candidate.handSpeed = defaults.handSpeed;
      if (candidate.workRate != at.workRate || candidate.handSpeed != at.handSpeed) {
        if (exactWith(candidate)) {
          at = candidate;
          moved = true;
        }
      }
    }
  }
  return at;
}

// The ratings whose tokens come nearest `stored`. Most tokens follow from one rating or a small
// group of them, so each group is searched whole: the scoring class, generalship, the stoppage
// ratings; power, hand speed and dirtiness together for the offense, then work rate round by
// round; defence with chin, durability and cut resistance for the guards. A last walk over every
// rating settles ties by the overall rating.
Ratings NearestRatings(const BoxerProfile& stored, const std::string& injuries) {
  Ratings r;
  if (!injuries.empty()) r.injuries = injuries;
  Choose(r, r.scoring, kScoringMax,
         [&](const BoxerProfile& p) { return p.classCode != stored.classCode; });
  Choose(r, r.ringGeneralship, kRatingMax, [&](const BoxerProfile& p) {
    return (p.ringOrder != stored.ringOrder) + (p.shiftSelf != stored.shiftSelf) +
           (p.shiftGiven != stored.shiftGiven);
  });
  Choose(r, r.stoppageResistance, kRatingMax,
         [&](const BoxerProfile& p) { return p.tkoRating != stored.tkoRating; });
  Choose(r, r.badNights, kRatingMax,
         [&](const BoxerProfile& p) { return p.altTkoRating != stored.altTkoRating; });

  // What work rate can make of his activity at each hand speed.
  std::array<int, kRatingMax + 1> activityMiss{};
  for (int hand = 0; hand <= kRatingMax; ++hand) {
    r.handSpeed = hand;
    for (std::size_t round = 0; round < r.workRate.size(); ++round) {
      Choose(r, r.workRate[round], kRatingMax, [&](const BoxerProfile& p) {
        return std::abs(p.activity[round] - stored.activity[round]);
      });
    }
    activityMiss[static_cast<std::size_t>(hand)] = ActivityDistance(ProfileFromRatings(r), stored);
  }

  int best = -1;
  Ratings found = r;
  for (int power = 0; power <= kRatingMax; ++power) {
    for (int hand = 0; hand <= kRatingMax; ++hand) {
      for (int dirt = 0; dirt <= kRatingMax; ++dirt) {
        r.power = power;
        r.handSpeed = hand;
        r.dirtiness = dirt;
        const int d = OffenseDistance(ProfileFromRatings(r), stored) +
                      activityMiss[static_cast<std::size_t>(hand)];
        if (best < 0 || d < best) {
          best = d;
          found = r;
        }
      }
    }
  }
  r = found;
  for (std::size_t round = 0; round < r.workRate.size(); ++round) {
    Choose(r, r.workRate[round], kRatingMax, [&](const BoxerProfile& p) {
      return std::abs(p.activity[round] - stored.activity[round]);
    });
  }

  best = -1;
  for (int defence = 0; defence <= kRatingMax; ++defence) {
    r.defence = defence;
    for (int Ratings::*member : {&Ratings::chin, &Ratings::durability, &Ratings::cutResistance}) {
      Choose(r, r.*member, kRatingMax,
             [&](const BoxerProfile& p) { return DefenseDistance(p, stored); });
    }
    const int d = DefenseDistance(ProfileFromRatings(r), stored);
    if (best < 0 || d < best) {
      best = d;
      found = r;
    }
  }
  r = found;

  // The overall rating is a blend of every rating, so it is approached through the blend itself:
  // a step of one round's work rate moves it too little to change the rounded figure.
  // Once the blend rounds to the stored figure it is matched, as the builder stores it rounded:
  // going on towards the whole number would only drift away from the ratings that were entered.
  auto distance = [&](const Ratings& at) {
    const double off = OverallRating(at) == stored.spareNumber1
                           ? 0.0
                           : std::abs(OverallBlend(at) - stored.spareNumber1);
    return static_cast<long long>(Distance(ProfileFromRatings(at), stored) / 1000) * 1000000 +
           std::llround(off * 1000.0);
  };
  // Hand speed and work rate trade against each other in the activity, so each hand speed is
  // tried with the work rates that fit it, and the walk starts from there.
  auto settle = [&](Ratings& at) {
    long long now = distance(at);
    for (int pass = 0; pass < 16 && now > 0; ++pass) {
      const long long before = now;
      auto walk = [&](int& value, int max) {
        const int current = value;
        for (int v = 0; v <= max; ++v) {
          value = v;
          const long long d = distance(at);
          if (d < now) {
            now = d;
            return;
          }
        }
        value = current;
      };
      for (const RatingField& field : RatingFields()) walk(at.*field.member, field.max);
      for (int& work : at.workRate) walk(work, kRatingMax);
      if (now != before || now < 500) continue;
      // Stuck off the rating: two ratings that give the same tokens may move together (a
      // better chin for a worse cut resistance behind a high defence).
      const auto& fields = RatingFields();
      bool moved = false;
      for (std::size_t i = 0; i < fields.size() && !moved; ++i) {
        for (std::size_t j = i + 1; j < fields.size() && !moved; ++j) {
          int& a = at.*fields[i].member;
          int& b = at.*fields[j].member;
          const int keepA = a;
          const int keepB = b;
          for (int va = 0; va <= fields[i].max && !moved; ++va) {
            for (int vb = 0; vb <= fields[j].max && !moved; ++vb) {
              a = va;
              b = vb;
              const long long d = distance(at);
              if (d < now) {
                now = d;
                moved = true;
              }
            }
          }
          if (!moved) {
            a = keepA;
            b = keepB;
          }
        }
      }
      if (!moved) break;
    }
    return now;
  };
  // The ratings a boxer is most often made with: when they give his tokens as they stand, they
  // are the ones he was made with.
  Ratings defaults;
  defaults.injuries = r.injuries;
  if (Distance(ProfileFromRatings(defaults), stored) == 0) return defaults;

  Ratings chosen = r;
  long long least = settle(chosen);
  for (int hand = 0; hand <= kRatingMax && least >= 500; ++hand) {
    Ratings at = r;
    at.handSpeed = hand;
    for (std::size_t round = 0; round < at.workRate.size(); ++round) {
      Choose(at, at.workRate[round], kRatingMax, [&](const BoxerProfile& p) {
        return std::abs(p.activity[round] - stored.activity[round]);
      });
    }
    const long long d = settle(at);
    if (d < least) {
      least = d;
      chosen = at;
    }
  }
  return TowardDefaults(chosen, defaults, stored);
}

// Reads whole numbers separated by blanks or commas, decimal or 0x hexadecimal.
bool ReadNumbers(std::string_view text, long long lo, long long hi, std::vector<long long>& out) {
  std::string plain(text);
  std::replace(plain.begin(), plain.end(), ',', ' ');
  std::istringstream in(plain);
  std::string word;
  out.clear();
  while (in >> word) {
    int base = 10;
    std::string_view digits = word;
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
      base = 16;
      digits.remove_prefix(2);
    }
    long long value = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    if (ec != std::errc() || end != digits.data() + digits.size() || value < lo || value > hi) {
      return false;
    }
    out.push_back(value);
  }
  return true;
}

std::string Range(long long lo, long long hi) {
  return std::to_string(lo) + " to " + std::to_string(hi);
}

}  // namespace

std::optional<FieldProblem> CheckBoxerNames(std::string_view last, std::string_view first,
                                            std::string_view qualifier) {
  struct Check {
    const char* field;
    std::string_view value;
    std::size_t max;
  };
  for (const Check& check : {Check{"last", last, kNameMax}, Check{"first", first, kNameMax},
                             Check{"qualifier", qualifier, kQualifierMax}}) {
    if (check.value.size() > check.max) {
      return FieldProblem{check.field, "\"" + std::string(check.value) + "\" is longer than " +
                                           std::to_string(check.max) + " characters"};
    }
    for (char c : check.value) {
      if (c < 0x20 || c > 0x7E) {
        return FieldProblem{check.field, "only plain printable characters are allowed"};
      }
    }
  }
  if (last.empty()) return FieldProblem{"last", "must not be empty"};
  // The fight card shows the key with FormatBoxerName and reads the chosen item back with
  // ParseBoxerItem; a name that does not survive the trip could be listed but never fought.
  const data::BoxerKey key = data::MakeBoxerKey(last, first, qualifier);
  data::BoxerKey back;
  data::ParseBoxerItem(data::FormatBoxerName(key), back);
  if (back == key) return std::nullopt;
  if (data::LastNameOf(back) != last) {
    return FieldProblem{"last", "the fight card could not read \"" + std::string(last) +
                                    "\" back: a last name holds letters only"};
  }
  if (data::FirstNameOf(back) != first) {
    return FieldProblem{"first", "the fight card could not read \"" + std::string(first) +
                                     "\" back: no '(' and no trailing blanks"};
  }
  return FieldProblem{"qualifier", "the fight card could not read \"" + std::string(qualifier) +
                                       "\" back: no ')' and it must end in a letter or digit"};
}

std::optional<std::string> CheckHistoryStem(std::string_view stem) {
  if (stem.empty() || stem.size() > data::kHistoryStemMax) {
    return "\"" + std::string(stem) + "\" must hold 1 to 8 characters";
  }
  for (char c : stem) {
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) {
      return "\"" + std::string(stem) + "\" may hold only capital letters and digits";
    }
  }
  return std::nullopt;
}

std::string ProposeHistoryStem(int division, std::string_view lastName,
                               const std::set<std::string>& taken) {
  std::string prefix = division >= 0 && division < static_cast<int>(kStemPrefixes.size())
                           ? kStemPrefixes[static_cast<std::size_t>(division)]
                           : "BX";
  std::string letters;
  for (char c : lastName) {
    if (std::isalnum(static_cast<unsigned char>(c))) {
      letters += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
  }
  if (letters.empty()) letters = "BOXER";
  const std::size_t room = data::kHistoryStemMax - prefix.size();
  std::string plain = prefix + letters.substr(0, room);
  if (!taken.count(plain)) return plain;
  for (int n = 2; n < 100; ++n) {
    const std::string digits = std::to_string(n);
    std::string stem = prefix + letters.substr(0, room - digits.size()) + digits;
    if (!taken.count(stem)) return stem;
  }
  return plain;
}

const std::vector<RatingField>& RatingFields() {
  static const std::vector<RatingField> fields = {
      {"power", "Power", kRatingMax, 5,
       "punching power: knockdowns, knockouts, power punches, body damage", &Ratings::power},
      {"chin", "Chin", kRatingMax, 5, "0 a glass jaw, 10 an iron chin", &Ratings::chin},
      {"defence", "Defence", kRatingMax, 5, "how cleanly he can be hit at all", &Ratings::defence},
      {"hand_speed", "Hand speed", kRatingMax, 5,
       "combinations, sharp cut-opening punches, how busy he can be", &Ratings::handSpeed},
      {"cut_resistance", "Cut resistance", kRatingMax, 5, "0 cuts at a touch, 10 hardly ever cut",
       &Ratings::cutResistance},
      {"durability", "Durability", kRatingMax, 5, "how his body stands up to injuries",
       &Ratings::durability},
      {"ring_generalship", "Ring generalship", kRatingMax, 5,
       "leads the rounds, imposes his style on the scoring", &Ratings::ringGeneralship},
      {"dirtiness", "Dirtiness", kRatingMax, 2, "0 clean; 4 and up butts; 7 and up elbows too",
       &Ratings::dirtiness},
      {"scoring", "Scoring", kScoringMax, 5,
       "scoring style: 0 plain work the judges miss, 9 eye-catching work", &Ratings::scoring},
      {"stoppage_resistance", "Stoppage resistance", kRatingMax, 5,
       "how much it takes before the referee or the physician stops it",
       &Ratings::stoppageResistance},
      {"bad_nights", "Bad nights", kRatingMax, 0, "one bout in six he is this much easier to stop",
       &Ratings::badNights},
  };
  return fields;
}

std::string_view TokenField(Token token) { return kTokenFields[static_cast<std::size_t>(token)]; }

std::optional<Token> TokenOfField(std::string_view field) {
  for (int i = 0; i < kTokenCount; ++i) {
    if (kTokenFields[static_cast<std::size_t>(i)] == field) return static_cast<Token>(i);
  }
  return std::nullopt;
}

bool TokenOverrides::has(Token token) const {
  switch (token) {
    case Token::Class:
      return classLetter.has_value();
    case Token::FoulClass:
      return foulClass.has_value();
    case Token::RingOrder:
      return ringOrder.has_value();
    case Token::TkoRating:
      return tkoRating.has_value();
    case Token::AltTkoRating:
      return altTkoRating.has_value();
    case Token::Activity:
      return activity.has_value();
    case Token::ShiftSelf:
      return shiftSelf.has_value();
    case Token::ShiftGiven:
      return shiftGiven.has_value();
    case Token::InjuryOrder:
      return injuryOrder.has_value();
    case Token::OffInstructions:
      return offInstructions.has_value();
    case Token::DefInstructions:
      return defInstructions.has_value();
    case Token::OffenseFlags:
      return offenseFlags.has_value();
    case Token::DefenseFlags:
      return defenseFlags.has_value();
    case Token::Rating:
      return rating.has_value();
  }
  return false;
}

void TokenOverrides::clear(Token token) {
  switch (token) {
    case Token::Class:
      classLetter.reset();
      break;
    case Token::FoulClass:
      foulClass.reset();
      break;
    case Token::RingOrder:
      ringOrder.reset();
      break;
    case Token::TkoRating:
      tkoRating.reset();
      break;
    case Token::AltTkoRating:
      altTkoRating.reset();
      break;
    case Token::Activity:
      activity.reset();
      break;
    case Token::ShiftSelf:
      shiftSelf.reset();
      break;
    case Token::ShiftGiven:
      shiftGiven.reset();
      break;
    case Token::InjuryOrder:
      injuryOrder.reset();
      break;
    case Token::OffInstructions:
      offInstructions.reset();
      break;
    case Token::DefInstructions:
      defInstructions.reset();
      break;
    case Token::OffenseFlags:
      offenseFlags.reset();
      break;
    case Token::DefenseFlags:
      defenseFlags.reset();
      break;
    case Token::Rating:
      rating.reset();
      break;
  }
}

bool TokenOverrides::empty() const {
  for (int i = 0; i < kTokenCount; ++i) {
    if (has(static_cast<Token>(i))) return false;
  }
  return true;
}

void ApplyTokenOverrides(const TokenOverrides& o, BoxerProfile& p) {
  if (o.classLetter) p.classCode = static_cast<std::uint16_t>(*o.classLetter);
  if (o.foulClass) p.foulClass = *o.foulClass;
  if (o.ringOrder) p.ringOrder = static_cast<std::int8_t>(*o.ringOrder);
  if (o.tkoRating) p.tkoRating = *o.tkoRating;
  if (o.altTkoRating) p.altTkoRating = *o.altTkoRating;
  if (o.activity) p.activity = *o.activity;
  if (o.shiftSelf) p.shiftSelf = *o.shiftSelf;
  if (o.shiftGiven) p.shiftGiven = *o.shiftGiven;
  if (o.injuryOrder) {
    p.injuryOrder = {};
    const std::size_t n = std::min(o.injuryOrder->size(), p.injuryOrder.chars.size());
    std::memcpy(p.injuryOrder.chars.data(), o.injuryOrder->data(), n);
    p.injuryOrder.length = static_cast<std::uint8_t>(n);
  }
  if (o.offInstructions) p.offInstructions = *o.offInstructions;
  if (o.defInstructions) p.defInstructions = *o.defInstructions;
  for (int i = 0; i < engine::kStoredKinds; ++i) {
    const auto at = static_cast<std::size_t>(i);
    if (o.offenseFlags) p.offenseFlags[Kind(i)] = (*o.offenseFlags)[at];
    if (o.defenseFlags) p.defenseFlags[Kind(i)] = (*o.defenseFlags)[at];
  }
  if (o.rating) p.spareNumber1 = *o.rating;
}

std::string TokenText(const BoxerProfile& p, Token token) {
  auto flags = [](const std::array<std::uint32_t, engine::kExchangeKinds>& all) {
    std::string text;
    char hex[16];
    for (std::uint32_t value : StoredFlags(all)) {
      std::snprintf(hex, sizeof hex, "0x%08X", value);
      text += (text.empty() ? "" : " ") + std::string(hex);
    }
    return text;
  };
  switch (token) {
    case Token::Class:
      return std::string(1, static_cast<char>(p.classCode));
    case Token::FoulClass:
      return std::string(1, p.foulClass);
    case Token::RingOrder:
      return std::string(1, static_cast<char>(p.ringOrder));
    case Token::TkoRating:
      return std::to_string(p.tkoRating);
    case Token::AltTkoRating:
      return std::to_string(p.altTkoRating);
    case Token::Activity: {
      std::string text;
      for (auto v : p.activity) text += (text.empty() ? "" : " ") + std::to_string(v);
      return text;
    }
    case Token::ShiftSelf:
      return std::string(1, p.shiftSelf);
    case Token::ShiftGiven:
      return std::string(1, p.shiftGiven);
    case Token::InjuryOrder:
      return std::string(p.injuryOrder.view());
    case Token::OffInstructions:
      return std::to_string(p.offInstructions);
    case Token::DefInstructions:
      return std::to_string(p.defInstructions);
    case Token::OffenseFlags:
      return flags(p.offenseFlags);
    case Token::DefenseFlags:
      return flags(p.defenseFlags);
    case Token::Rating:
      return std::to_string(p.spareNumber1);
  }
  return {};
}

std::optional<std::string> SetTokenFromText(TokenOverrides& o, Token token, std::string_view text) {
  std::string trimmed(text);
  while (!trimmed.empty() && std::isspace(static_cast<unsigned char>(trimmed.back()))) {
    trimmed.pop_back();
  }
  while (!trimmed.empty() && std::isspace(static_cast<unsigned char>(trimmed.front()))) {
    trimmed.erase(trimmed.begin());
  }
  auto oneChar = [&](std::optional<char>& out) -> std::optional<std::string> {
    if (trimmed.size() != 1 || !std::isgraph(static_cast<unsigned char>(trimmed[0]))) {
      return "must be one printable character";
    }
    out = trimmed[0];
    return std::nullopt;
  };
  auto number = [&](long long lo, long long hi, auto& out) -> std::optional<std::string> {
    std::vector<long long> values;
    if (!ReadNumbers(trimmed, lo, hi, values) || values.size() != 1) {
      return "must be a whole number from " + Range(lo, hi);
    }
    out = static_cast<std::remove_reference_t<decltype(*out)>>(values[0]);
    return std::nullopt;
  };
  switch (token) {
    case Token::Class: {
      for (int c = 0; trimmed.size() == 1 && c <= kScoringMax; ++c) {
        if (trimmed[0] == ScoringLetter(c)) {
          o.classLetter = trimmed[0];
          return std::nullopt;
        }
      }
      return "must be one of the letters B E H K L N O R U V";
    }
    case Token::FoulClass:
      if (trimmed != "A" && trimmed != "B" && trimmed != "C")
        return "must be \"A\", \"B\" or \"C\"";
      o.foulClass = trimmed[0];
      return std::nullopt;
    case Token::RingOrder:
      return oneChar(o.ringOrder);
    case Token::ShiftSelf:
      return oneChar(o.shiftSelf);
    case Token::ShiftGiven:
      return oneChar(o.shiftGiven);
    case Token::TkoRating:
      return number(0, 65535, o.tkoRating);
    case Token::AltTkoRating:
      return number(0, 65535, o.altTkoRating);
    case Token::OffInstructions:
      return number(0, 65535, o.offInstructions);
    case Token::DefInstructions:
      return number(0, 65535, o.defInstructions);
    case Token::Rating:
      return number(0, 100, o.rating);
    case Token::Activity: {
      std::vector<long long> values;
      if (!ReadNumbers(trimmed, -32768, 32767, values) || values.empty() ||
          values.size() > engine::kActivityRounds) {
        return "must hold 1 to " + std::to_string(engine::kActivityRounds) + " numbers";
      }
      std::array<std::int16_t, engine::kActivityRounds> activity{};
      for (std::size_t r = 0; r < activity.size(); ++r) {
        activity[r] = static_cast<std::int16_t>(values[std::min(r, values.size() - 1)]);
      }
      o.activity = activity;
      return std::nullopt;
    }
    case Token::InjuryOrder: {
      if (trimmed.empty() || trimmed.size() > kInjuryOrderMax ||
          !std::all_of(trimmed.begin(), trimmed.end(),
                       [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; })) {
        return "must be a text of 1 to 6 letters";
      }
      o.injuryOrder = trimmed;
      return std::nullopt;
    }
    case Token::OffenseFlags:
    case Token::DefenseFlags: {
      std::vector<long long> values;
      if (!ReadNumbers(trimmed, 0, 0xFFFFFFFFLL, values) ||
          values.size() != static_cast<std::size_t>(engine::kStoredKinds)) {
        return "must hold exactly " + std::to_string(engine::kStoredKinds) + " numbers";
      }
      std::array<std::uint32_t, engine::kStoredKinds> flags{};
      for (std::size_t i = 0; i < flags.size(); ++i)
        flags[i] = static_cast<std::uint32_t>(values[i]);
      (token == Token::OffenseFlags ? o.offenseFlags : o.defenseFlags) = flags;
      return std::nullopt;
    }
  }
  return "unknown token";
}

BoxerProfile ProfileOfDraft(const BoxerDraft& draft) {
  BoxerProfile profile = ProfileFromRatings(draft.ratings);
  ApplyTokenOverrides(draft.tokens, profile);
  const std::size_t n = std::min(draft.stem.size(), profile.historyStem.chars.size());
  std::memcpy(profile.historyStem.chars.data(), draft.stem.data(), n);
  profile.historyStem.length = static_cast<std::uint8_t>(n);
  return profile;
}

std::vector<FieldProblem> CheckDraft(const BoxerDraft& draft) {
  std::vector<FieldProblem> problems;
  if (auto names = CheckBoxerNames(draft.lastName, draft.firstName, draft.qualifier)) {
    problems.push_back(*names);
  }
  if (auto stem = CheckHistoryStem(draft.stem)) problems.push_back({"stem", *stem});
  for (const RatingField& field : RatingFields()) {
    const int value = draft.ratings.*field.member;
    if (value < 0 || value > field.max) {
      problems.push_back(
          {field.field, std::to_string(value) + " is outside 0 to " + std::to_string(field.max)});
    }
  }
  for (int value : draft.ratings.workRate) {
    if (value < 0 || value > kRatingMax) {
      problems.push_back({"work_rate", std::to_string(value) + " is outside 0 to 10"});
      break;
    }
  }
  if (draft.ratings.injuries.empty() || draft.ratings.injuries.size() > kInjuryOrderMax) {
    problems.push_back({"injuries", "must be a list of 1 to 6 injury names"});
  }
  if (problems.empty() &&
      FormatProfileText(ProfileOfDraft(draft)).size() > engine::kProfileTextLength) {
    problems.push_back({"tokens", "the profile text is longer than the record's 579 bytes"});
  }
  return problems;
}

bool MakeDraftRecord(const BoxerDraft& draft, records::BoxerRecord& record) {
  const std::string text = FormatProfileText(ProfileOfDraft(draft));
  if (text.size() > engine::kProfileTextLength) return false;
  record.bytes.fill('\0');
  const data::BoxerKey key = data::MakeBoxerKey(draft.lastName, draft.firstName, draft.qualifier);
  std::copy(key.begin(), key.end(), record.bytes.begin());
  std::copy(text.begin(), text.end(), record.bytes.begin() + records::kProfileOffset);
  return true;
}

BoxerDraft DraftFromRecord(const records::BoxerRecord& record, bool* exact) {
  const records::BoxerKey key = records::KeyOf(record);
  BoxerDraft draft;
  draft.lastName = data::LastNameOf(key);
  draft.firstName = data::FirstNameOf(key);
  draft.qualifier = data::QualifierOf(key);
  BoxerProfile stored;
  engine::ReadProfileText(engine::ProfileTextOf(record), stored);
  draft.stem = std::string(stored.historyStem.view());

  std::string injuries(stored.injuryOrder.view());
  const bool namedInjuries = !injuries.empty() && injuries.size() <= kInjuryOrderMax &&
                             std::all_of(injuries.begin(), injuries.end(), [](char c) {
                               return InjuryNameOf(c) != std::string_view("unknown");
                             });
  Ratings& r = draft.ratings;
  r = NearestRatings(stored, namedInjuries ? injuries : std::string());

  // Whatever the ratings do not give is kept as an override.
  const BoxerProfile given = ProfileFromRatings(r);
  TokenOverrides& o = draft.tokens;
  if (given.classCode != stored.classCode) o.classLetter = static_cast<char>(stored.classCode);
  if (given.foulClass != stored.foulClass) o.foulClass = stored.foulClass;
  if (given.ringOrder != stored.ringOrder) o.ringOrder = static_cast<char>(stored.ringOrder);
  if (given.tkoRating != stored.tkoRating) o.tkoRating = stored.tkoRating;
  if (given.altTkoRating != stored.altTkoRating) o.altTkoRating = stored.altTkoRating;
  if (given.activity != stored.activity) o.activity = stored.activity;
  if (given.shiftSelf != stored.shiftSelf) o.shiftSelf = stored.shiftSelf;
  if (given.shiftGiven != stored.shiftGiven) o.shiftGiven = stored.shiftGiven;
  if (given.injuryOrder.view() != stored.injuryOrder.view()) {
    o.injuryOrder = std::string(stored.injuryOrder.view());
  }
  if (given.offInstructions != stored.offInstructions) o.offInstructions = stored.offInstructions;
  if (given.defInstructions != stored.defInstructions) o.defInstructions = stored.defInstructions;
  if (StoredFlags(given.offenseFlags) != StoredFlags(stored.offenseFlags)) {
    o.offenseFlags = StoredFlags(stored.offenseFlags);
  }
  if (StoredFlags(given.defenseFlags) != StoredFlags(stored.defenseFlags)) {
    o.defenseFlags = StoredFlags(stored.defenseFlags);
  }
  if (given.spareNumber1 != stored.spareNumber1) o.rating = stored.spareNumber1;

  if (exact != nullptr) {
    records::BoxerRecord again;
    *exact = MakeDraftRecord(draft, again) && again.bytes == record.bytes;
  }
  return draft;
}

std::string FormatBoxerSource(int division, const BoxerDraft& draft) {
  auto quoted = [](std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
      if (c == '"' || c == '\\') out += '\\';
      out += c;
    }
    return out + "\"";
  };
  std::ostringstream out;
  out << "division = " << quoted(data::DivisionName(division)) << "\n\n"
      << "[[boxer]]\n"
      << "last = " << quoted(draft.lastName) << "\n"
      << "first = " << quoted(draft.firstName) << "\n"
      << "qualifier = " << quoted(draft.qualifier) << "\n"
      << "stem = " << quoted(draft.stem) << "\n";
  for (const RatingField& field : RatingFields()) {
    out << field.field << " = " << draft.ratings.*field.member << "  # " << field.meaning << "\n";
  }
  out << "work_rate = [";
  const auto& work = draft.ratings.workRate;
  std::size_t shown = work.size();
  while (shown > 1 && work[shown - 1] == work[shown - 2]) --shown;  // the last one repeats
  for (std::size_t i = 0; i < shown; ++i) out << (i ? ", " : "") << work[i];
  out << "]  # rounds 1 to 15, the last value repeating\n";
  out << "injuries = [";
  for (std::size_t i = 0; i < draft.ratings.injuries.size(); ++i) {
    out << (i ? ", " : "") << quoted(InjuryNameOf(draft.ratings.injuries[i]));
  }
  out << "]\n";
  if (!draft.tokens.empty()) {
    engine::BoxerProfile profile = ProfileOfDraft(draft);
    out << "[boxer.tokens]  # set one by one, over what the ratings give\n";
    for (int i = 0; i < kTokenCount; ++i) {
      const Token token = static_cast<Token>(i);
      if (!draft.tokens.has(token)) continue;
      const std::string text = TokenText(profile, token);
      out << TokenField(token) << " = ";
      switch (token) {
        case Token::Class:
        case Token::FoulClass:
        case Token::RingOrder:
        case Token::ShiftSelf:
        case Token::ShiftGiven:
        case Token::InjuryOrder:
          out << quoted(text);
          break;
        case Token::Activity:
        case Token::OffenseFlags:
        case Token::DefenseFlags: {
          std::string list = text;
          for (std::size_t at = list.find(' '); at != std::string::npos;
               at = list.find(' ', at + 2)) {
            list.replace(at, 1, ", ");
          }
          out << "[" << list << "]";
          break;
        }
        default:
          out << text;
          break;
      }
      out << "\n";
    }
  }
  return out.str();
}

}  // namespace ringwald::roster
