// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/ratings_record.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>

#include "data/boxer_name.h"

namespace ringwald::data {
namespace {

// Blanks go in first, so text shorter than the career line ends in spaces, and text longer than
// kCareerLineLength is cut rather than written past the line.
RatingsRecord RecordWithLine(const std::string& line) {
  RatingsRecord record;
  record.bytes.fill(' ');
  BoxerKey key = MakeBoxerKey("SMITH", "JOHN", "USA");
  std::copy(key.begin(), key.end(), record.bytes.begin());
  std::copy_n(line.begin(), std::min(line.size(), kCareerLineLength),
              record.bytes.begin() + kCareerLineOffset);
  return record;
}

// The length is given outright, so a NUL byte inside the line would stay in the string instead of
// ending it.
std::string LineOf(const RatingsRecord& record) {
  return std::string(record.bytes.data() + kCareerLineOffset, kCareerLineLength);
}

TEST(CareerLine, FormatsEveryFieldInItsPlaceAndFillsTheRecordExactly) {
  CareerLine line;
  line.wins = 12;
  line.losses = 3;
  line.draws = 1;
  line.kos = 8;
  line.winPct = 0.75f;
  line.koPct = 2.0f / 3.0f;
  line.reserved1 = 1;
  line.reserved2 = 22;
  line.reserved3 = 333;
  // The largest 32-bit value has ten digits and so fills its ten-character column completely.
  line.reserved4 = 4294967295u;
  RatingsRecord record = RecordWithLine("");
  // The line should run to the end of the record, so this mark must be overwritten. If it survived
  // there, it would appear in place of the last digit of 4294967295.
  record.bytes.back() = '#';
  ASSERT_TRUE(FormatCareerLine(line, record));
  EXPECT_EQ(LineOf(record),
            "        12          3     1          8 0.750 0.667          1         22        333 "
            "4294967295");
  // The key's bytes are untouched, and the figure keys lie where the ratings file's keys read.
  EXPECT_EQ(std::string(record.bytes.data(), 5), "SMITH");
  // Offsets count from 0 and key positions from 1. Wins fill offsets 43 to 52, one blank follows
  // at 53, and losses start at 54.
  EXPECT_EQ(std::string(record.bytes.data() + 43, 10), "        12");  // key 1, position 44
  EXPECT_EQ(std::string(record.bytes.data() + 54, 10), "         3");  // key 2, position 55
  EXPECT_EQ(std::string(record.bytes.data() + 65, 5), "    1");        // key 3, position 66
  EXPECT_EQ(std::string(record.bytes.data() + 71, 10), "         8");  // key 4, position 72
  EXPECT_EQ(std::string(record.bytes.data() + 82, 5), "0.750");        // key 5, position 83
  EXPECT_EQ(std::string(record.bytes.data() + 88, 5), "0.667");        // key 6, position 89
  EXPECT_TRUE(IsWellFormedCareerLine(record));

  CareerLine back = ParseCareerLine(record);
  EXPECT_EQ(back.wins, 12u);
  EXPECT_EQ(back.losses, 3u);
  EXPECT_EQ(back.draws, 1u);
  EXPECT_EQ(back.kos, 8u);
  EXPECT_FLOAT_EQ(back.winPct, 0.75f);
  // Only three decimals are stored, so two thirds comes back as 0.667 and not as the value that
  // was put in.
  EXPECT_FLOAT_EQ(back.koPct, 0.667f);
  EXPECT_EQ(back.reserved2, 22u);
  EXPECT_EQ(back.reserved4, 4294967295u);
}

TEST(CareerLine, RefusesValuesThatWouldShiftTheLine) {
  RatingsRecord record = RecordWithLine("");
  RatingsRecord before = record;
  // As text, -0.500 and 10.000 take six characters where the column holds five, and the last two
  // values are not finite numbers.
  for (float pct : {-0.5f, 10.0f, std::numeric_limits<float>::quiet_NaN(),
                    std::numeric_limits<float>::infinity()}) {
    CareerLine line;
    line.koPct = pct;
    EXPECT_FALSE(FormatCareerLine(line, record)) << pct;
    // A refusal must leave the record as it was, with no partly written line.
    EXPECT_EQ(record.bytes, before.bytes);
  }
  CareerLine fits;
  fits.winPct = 9.999f;
  EXPECT_TRUE(FormatCareerLine(fits, record));
}

TEST(CareerLine, ParsingStopsAtTheFirstFieldThatCannotBeRead) {
  struct Case {
    const char* text;
    std::uint32_t wins, losses;
    std::uint16_t draws;
    std::uint32_t kos;
    float winPct;
  };
  // Fields are read one after another by their blanks, not by column, and those after a failure
  // stay zero. 70000 becomes 4464, and 99999999999 less 23 times 4294967296 leaves 1215752191.
  const Case cases[] = {
      {"", 0, 0, 0, 0, 0.0f},
      {"5 4 3 2 0.5", 5, 4, 3, 2, 0.5f},
      {"   7 x 3 2", 7, 0, 0, 0, 0.0f},               // the second field stops the reading
      {"1 2 70000 3", 1, 2, 70000 - 65536, 3, 0.0f},  // a 16-bit field keeps its low bits
      {"-1 +2 3 4 +.25", 4294967295u, 2, 3, 4, 0.25f},
      {"99999999999 1", 1215752191u, 1, 0, 0, 0.0f},  // the low 32 bits, as %u keeps them
  };
  for (const auto& c : cases) {
    CareerLine line = ParseCareerLine(RecordWithLine(c.text));
    EXPECT_EQ(line.wins, c.wins) << c.text;
    EXPECT_EQ(line.losses, c.losses) << c.text;
    EXPECT_EQ(line.draws, c.draws) << c.text;
    EXPECT_EQ(line.kos, c.kos) << c.text;
    EXPECT_FLOAT_EQ(line.winPct, c.winPct) << c.text;
  }
}

TEST(CareerLine, TextEndsAtItsFirstNulByte) {
  RatingsRecord record = RecordWithLine("3 2");
  // The NUL replaces the blank between the figures, so the 2 is still in the record but is no
  // longer read.
  record.bytes[kCareerLineOffset + 1] = '\0';  // "3", NUL, "2"
  CareerLine line = ParseCareerLine(record);
  EXPECT_EQ(line.wins, 3u);
  EXPECT_EQ(line.losses, 0u);
  EXPECT_FALSE(IsWellFormedCareerLine(record));
}

TEST(CareerLine, WellFormedMeansExactlyTheFormattedText) {
  CareerLine line;
  line.wins = 4;
  RatingsRecord good = RecordWithLine("");
  ASSERT_TRUE(FormatCareerLine(line, good));
  EXPECT_TRUE(IsWellFormedCareerLine(good));
  RatingsRecord shifted = good;
  // Wins are right-aligned in ten characters, so a 4 stands last in its column and the first
  // character must be blank.
  shifted.bytes[kCareerLineOffset] = '4';  // a digit where a pad blank belongs
  EXPECT_FALSE(IsWellFormedCareerLine(shifted));
  // These are the same figures, but with single blanks between them they miss their columns, so
  // being readable is not enough.
  EXPECT_FALSE(IsWellFormedCareerLine(RecordWithLine("4 0 0 0 0.000 0.000 0 0 0 0")));
}

// Switches LC_NUMERIC to a locale with a decimal comma, compiling one into a scratch directory
// when the system has none installed; restores the former locale at the end.
class CommaLocale {
 public:
  CommaLocale() {
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // The name is copied because a later setlocale call may overwrite the text behind the returned
    // pointer.
    m_saved = previous ? previous : "C";
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"}) {
      if (std::setlocale(LC_NUMERIC, name)) {
        m_active = true;
        return;
      }
    }
    // mkdtemp replaces the six X characters in place, so afterwards the string holds the real
    // folder name.
    std::string dir = (std::filesystem::temp_directory_path() / "ringwald-locale-XXXXXX").string();
    if (!::mkdtemp(dir.data())) return;
    // Stored before localedef runs, so the destructor removes the folder even when compiling the
    // locale fails.
    m_dir = dir;
    std::string command = "localedef -i de_DE -f UTF-8 '" + dir + "/de_DE.UTF-8' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return;
    ::setenv("LOCPATH", dir.c_str(), 1);
    m_active = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
  }
  ~CommaLocale() {
    std::setlocale(LC_NUMERIC, m_saved.c_str());
    if (!m_dir.empty()) {
      ::unsetenv("LOCPATH");
      // With an error code, remove_all reports a failed deletion without throwing out of the
      // destructor.
      std::error_code ec;
      std::filesystem::remove_all(m_dir, ec);
    }
  }
  bool active() const { return m_active; }

 private:
  std::string m_saved;
  std::string m_dir;
  bool m_active = false;
};

TEST(CareerLine, ReadsAndWritesTheSameBytesInAnyLocale) {
  // A desktop session runs in the user's locale, whose decimal mark may be a comma.
  CommaLocale comma;
  if (!comma.active()) GTEST_SKIP() << "no locale with a decimal comma can be had";
  // Proves that the C library really prints a comma now; otherwise the checks below would pass
  // without testing anything.
  char probe[16];
  std::snprintf(probe, sizeof probe, "%4.3f", 0.5);
  ASSERT_STREQ(probe, "0,500");
  CareerLine line;
  line.winPct = 0.5f;
  RatingsRecord record = RecordWithLine("");
  ASSERT_TRUE(FormatCareerLine(line, record));
  EXPECT_NE(LineOf(record).find("0.500 0.000"), std::string::npos) << LineOf(record);
  // A conversion that followed the locale would stop at the point in 0.500 and never reach 0.250.
  EXPECT_FLOAT_EQ(ParseCareerLine(RecordWithLine("1 1 0 0 0.500 0.250")).koPct, 0.25f);
  EXPECT_EQ(FormatStatisticsLine(record).substr(FormatStatisticsLine(record).size() - 5), "0.000");
}

// The window order differs from the record's: the win percentage comes before the knockouts here,
// and after them in the career line.
TEST(FormatStatisticsLine, ShowsNameFiguresAndPercentagesInWindowOrder) {
  CareerLine line;
  line.wins = 12;
  line.losses = 3;
  line.draws = 1;
  line.kos = 8;
  line.winPct = 0.75f;
  line.koPct = 1.0f;
  RatingsRecord record;
  ASSERT_TRUE(MakeRatingsRecord(MakeBoxerKey("SMITH", "JOHN", "USA"), line, record));
  EXPECT_EQ(FormatStatisticsLine(record), "SMITH   JOHN     (USA)\t12\t3\t1\t0.750\t8\t1.000");
}

}  // namespace
}  // namespace ringwald::data
