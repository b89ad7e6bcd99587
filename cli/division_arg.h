#pragma once
// Divisions on the command line: a number 0 to 12, or a weight class's name in any case, with or
// without its dots and blanks ("heavyweight", "Jr. Welterweight", "jr welterweight"), or the
// division's file stem ("JRWELTER").

#include <string>
#include <string_view>

namespace ringwald::cli {

// The division, or -1 when the text names none.
int ParseDivision(std::string_view text);

// The weight class's name (strings 390 to 402).
std::string DivisionName(int division);

}  // namespace ringwald::cli
