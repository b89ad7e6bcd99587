// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A division as people write it: a number 0 to 12, the weight class's name in any case and with
// or without its dots, commas and blanks ("heavyweight", "Jr. Welterweight", "jr welterweight",
// "Jr, Welterweight"), or the division's file stem ("JRWELTER"). The terminal program, the roster
// sources and the desktop program all read divisions here.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ringwald::data {

// The weight class's name, "Heavyweight" to "Flyweight" (strings 390 to 402); empty outside 0 to
// 12.
std::string DivisionName(int division);

// The division's file stem in lower case ("jrwelter"), as a typed command and the roster
// sources' file names ("jrwelter.toml") write it; empty outside 0 to 12.
std::string DivisionWord(int division);

// The division the text names, or nullopt. Text holding a byte outside printable ASCII names no
// division (such a byte is not dropped as punctuation is).
std::optional<int> ParseDivision(std::string_view text);

// The ways of naming one division, for messages that list what would have been accepted.
struct DivisionChoice {
  int division = 0;
  std::string name;  // "Jr. Welterweight"
  std::string stem;  // "JRWELTER"
};
// Every division in order, Heavyweight (0) to Flyweight (12).
std::vector<DivisionChoice> DivisionChoices();

}  // namespace ringwald::data
