// SPDX-License-Identifier: GPL-3.0-or-later
// The writing half of the roster sources: division files written back as a source in the expert
// form (roster_source.cpp reads them).

#include <cstdio>
#include <sstream>

#include "data/boxer_name.h"
#include "data/division_name.h"
#include "engine/profile_text.h"
#include "roster/roster_source.h"

namespace ringwald::roster {
namespace {

// Writes a TOML string literal.
std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    // Both characters would otherwise end or change the literal: a"b is written as "a\"b".
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// Always eight digits, so 5 gives 0x00000005. With the prefix and the closing zero that is 11
// characters, within the buffer. TOML reads this form as an integer, which is what the reader asks
// for.
std::string Hex(std::uint32_t value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "0x%08X", value);
  return buffer;
}

}  // namespace

// Boxers come out in the order of `records`. Names are taken from the record's key and everything
// else from its profile text, so no ratings are worked out backwards.
std::string FormatDivisionSource(int division, const std::vector<records::BoxerRecord>& records) {
  std::ostringstream out;
  // The division has to stand before the first [[boxer]]; below that header TOML would count it as
  // a field of the boxer.
  out << "# " << data::DivisionName(division) << ": written back from the division files.\n"
      << "# Each boxer is given by his raw profile tokens (the expert form); see docs/roster.md.\n"
      << "division = " << Quoted(data::DivisionName(division)) << "\n";
  for (const records::BoxerRecord& record : records) {
    const records::BoxerKey key = records::KeyOf(record);
    engine::BoxerProfile p;
    engine::ReadProfileText(engine::ProfileTextOf(record), p);
    // Names and stem must come before [boxer.tokens], because every key after that header belongs
    // to the token table. The header itself attaches to the latest [[boxer]].
    out << "\n[[boxer]]\n"
        << "last = " << Quoted(data::LastNameOf(key)) << "  # last name, letters only, at most 15\n"
        << "first = " << Quoted(data::FirstNameOf(key)) << "  # first name, at most 15\n"
        << "qualifier = " << Quoted(data::QualifierOf(key))
        << "  # shown in parentheses, at most 10\n"
        << "stem = " << Quoted(p.historyStem.view())
        << "  # fight-history file STEM.REC, unique over all divisions\n"
        << "[boxer.tokens]\n";
    // One character and a closing zero make the C string that Quoted takes; the other one-letter
    // tokens are done the same way.
    char classLetter[2] = {static_cast<char>(p.classCode), '\0'};
    out << "class = " << Quoted(classLetter)
        << "  # scoring class B E H K L N O R U V: the round-end award table column\n";
    char foul[2] = {p.foulClass, '\0'};
    out << "foul_class = " << Quoted(foul) << "  # A, B or C: which foul warnings he draws\n";
    // The cast makes it a character again, as tokens() stored it from one.
    char order[2] = {static_cast<char>(p.ringOrder), '\0'};
    out << "ring_order = " << Quoted(order) << "  # the greater character leads every round\n";
    out << "tko_rating = " << p.tkoRating
        << "  # stoppage rating: threshold is half of it, at least 15\n";
    out << "alt_tko_rating = " << p.altTkoRating << "  # used one bout in six; 0 for none\n";
    out << "activity = [";
    // Every entry is written out, although the reader would accept a shorter list and repeat its
    // last value.
    for (std::size_t i = 0; i < p.activity.size(); ++i) out << (i ? ", " : "") << p.activity[i];
    out << "]  # rounds 1-15: activity / 2 follow-up exchanges per turn\n";
    char self[2] = {p.shiftSelf, '\0'};
    char given[2] = {p.shiftGiven, '\0'};
    out << "shift_self = " << Quoted(self) << "  # subtracted from his own scoring class\n";
    out << "shift_given = " << Quoted(given) << "  # added to the opponent's scoring class\n";
    out << "injury_order = " << Quoted(p.injuryOrder.view())
        << "  # injury letters suffered in turn\n";
    out << "off_instructions = " << p.offInstructions << "  # offensive instruction bits\n";
    out << "def_instructions = " << p.defInstructions << "  # defensive instruction bits\n";
    for (int side = 0; side < 2; ++side) {
      const auto& flags = side == 0 ? p.offenseFlags : p.defenseFlags;
      out << (side == 0 ? "offense_flags" : "defense_flags") << " = [";
      // Starts at kFirstStoredKind and writes kStoredKinds values, matching the exact count and
      // the offset that tokens() uses when it reads them.
      for (int i = 0; i < engine::kStoredKinds; ++i) {
        out << (i ? ", " : "")
            << Hex(flags[static_cast<std::size_t>(engine::kFirstStoredKind + i)]);
      }
      out << "]  # exchange kinds 3-18\n";
    }
    // tokens() puts this back into the same spare field and accepts 0 to 100.
    out << "rating = " << p.spareNumber1 << "  # overall rating 0-100 (kept in a spare field)\n";
  }
  return out.str();
}

}  // namespace ringwald::roster
