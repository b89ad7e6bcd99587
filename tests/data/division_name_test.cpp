// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/division_name.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace ringwald::data {
namespace {

TEST(ParseDivision, ByNumberNameOrStem) {
  struct Case {
    std::string text;
    std::optional<int> division;
  };
  // Numbers must be written plainly: 12 is the last division, 13 is out of range and 007 is
  // refused for its leading zeros.
  const Case cases[] = {
      {"0", 0},
      {"12", 12},
      {"13", std::nullopt},
      {"007", std::nullopt},
      {"heavyweight", 0},
      {"Jr. Welterweight", 6},
      {"jr welterweight", 6},
      {"Jr, Welterweight", 6},
      {"LIGHT HEAVY", 2},
      {"jrfeath", 10},
      {"super", std::nullopt},
      {"", std::nullopt},
      {"...", std::nullopt},
      // A byte outside printable ASCII is not punctuation to drop.
      {"heavy\xff", std::nullopt},
      {"heavy\n", std::nullopt},
      {std::string("heavy\0", 6), std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseDivision(c.text), c.division) << c.text;
}

TEST(DivisionChoices, NameEveryDivisionAsParseDivisionReadsIt) {
  const auto choices = DivisionChoices();
  ASSERT_EQ(choices.size(), 13u);
  EXPECT_EQ(choices[6].name, "Jr. Welterweight");
  EXPECT_EQ(choices[6].stem, "JRWELTER");
  for (const DivisionChoice& choice : choices) {
    EXPECT_EQ(ParseDivision(choice.name), choice.division);
    EXPECT_EQ(ParseDivision(choice.stem), choice.division);
    // Name, stem and word must all lead back to the same number.
    EXPECT_EQ(ParseDivision(DivisionWord(choice.division)), choice.division);
  }
  EXPECT_EQ(DivisionWord(6), "jrwelter");
  EXPECT_EQ(DivisionName(13), "");
  EXPECT_EQ(DivisionWord(13), "");
}

}  // namespace
}  // namespace ringwald::data
