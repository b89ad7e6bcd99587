// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/boxer_name.h"

#include <gtest/gtest.h>

#include <string>

namespace ringwald::data {
namespace {

TEST(FormatBoxerName, ShowsTheThreeNamesWithTheirSpacing) {
  struct Case {
    const char* last;
    const char* first;
    const char* qualifier;
    const char* shown;
  };
  // The stop of "JR." is dropped as trailing fill, while the digit in "II2" stays.
  const Case cases[] = {
      {"SMITH", "JOHN", "USA", "SMITH   JOHN     (USA)"},
      {"SMITH", "JOHN", "", "SMITH   JOHN     ()"},
      {"", "", "",
       "   "
       "     ()"},
      {"LOPEZ", "RICARDO", "JR.", "LOPEZ   RICARDO     (JR)"},
      {"ALI", "MUHAMMAD", "II2", "ALI   MUHAMMAD     (II2)"},
      {"ABCDEFGHIJKLMNO", "ABCDEFGHIJKLMNO", "ABCDEFGHIJK",
       "ABCDEFGHIJKLMNO   ABCDEFGHIJKLMNO     (ABCDEFGHIJK)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatBoxerName(MakeBoxerKey(c.last, c.first, c.qualifier)), c.shown) << c.last;
  }
}

TEST(FormatBoxerName, TrimsOnlyFillFromTheQualifier) {
  // Stored fill after the qualifier may be any mix of blanks and punctuation.
  BoxerKey key = KeyFromText(std::string("SMITH") + std::string(11, ' ') + "JOHN" +
                             std::string(12, ' ') + "U.S.A. .   ");
  // The text fills fields of 16, 16 and 11 bytes. Trimming works from the end only, so the stops
  // inside U.S.A survive.
  EXPECT_EQ(QualifierOf(key), "U.S.A");
  EXPECT_EQ(FormatBoxerName(key), "SMITH   JOHN     (U.S.A)");
  EXPECT_EQ(QualifierOf(KeyFromText(std::string(32, ' ') + "           ")), "");
}

TEST(ParseBoxerItem, ReadsBackWhatFormatBoxerNameShows) {
  const char* names[][3] = {
      {"SMITH", "JOHN", "USA"},
      {"DE", "LA HOYA OSCAR", "MEX"},  // blanks inside the first name
      {"X", "ABCDEFGHIJKL", "Q"},      // a first name long enough that its blanks exceed 16
      {"ABCDEFGHIJKLMNO", "ABCDEFGHIJKLMNO", "ABCDEFGHIJK"},
      {"JONES", "", ""},
      {"JONES", "ROY", "JR"},
  };
  for (const auto& n : names) {
    BoxerKey key = MakeBoxerKey(n[0], n[1], n[2]);
    BoxerKey parsed;
    // Any byte the parser left unwritten would show up as '#'.
    parsed.fill('#');
    ParseBoxerItem(FormatBoxerName(key), parsed);
    EXPECT_EQ(KeyText(parsed), KeyText(key)) << n[0] << "/" << n[1];
  }
}

TEST(ParseBoxerItem, EmptyOrCutTextGivesBlanksWhereNothingWasRead) {
  BoxerKey key;
  key.fill('#');
  ParseBoxerItem("", key);
  EXPECT_EQ(KeyText(key), std::string(43, ' '));

  ParseBoxerItem("SMITH", key);
  EXPECT_EQ(KeyText(key), "SMITH" + std::string(38, ' '));

  ParseBoxerItem("SMITH   JOHN     (US", key);
  // A missing closing parenthesis does not lose the qualifier read so far.
  EXPECT_EQ(KeyText(key), KeyText(MakeBoxerKey("SMITH", "JOHN", "US")));
}

TEST(ParseBoxerItem, ALastNameWithANonLetterDoesNotComeBack) {
  BoxerKey key = MakeBoxerKey("O'NEIL", "PAT", "IRL");
  BoxerKey parsed;
  ParseBoxerItem(FormatBoxerName(key), parsed);
  EXPECT_NE(KeyText(parsed), KeyText(key));
  // Reading the last name stops at the apostrophe.
  EXPECT_EQ(LastNameOf(parsed), "O");
}

TEST(MakeBoxerKey, CutsNamesToTheirFields) {
  BoxerKey key = MakeBoxerKey("ABCDEFGHIJKLMNOPQR", "ABCDEFGHIJKLMNOPQR", "ABCDEFGHIJKLMN");
  // The fields keep 15, 15 and 11 characters; with a blank after each of the first two, that makes
  // 43.
  EXPECT_EQ(KeyText(key), "ABCDEFGHIJKLMNO ABCDEFGHIJKLMNO ABCDEFGHIJK");
}

}  // namespace
}  // namespace ringwald::data
