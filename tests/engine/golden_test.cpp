// SPDX-License-Identifier: GPL-3.0-or-later
// Golden bouts: fixed records and seeds whose narration is kept beside the tests, compared
// line by line. Each file starts with a comment line naming the records, rounds and seed.

#include <gtest/gtest.h>

#include <sstream>

#include "engine_test_support.h"

namespace ringwald::engine {
namespace {

using testing::LoadRecordFixture;
using testing::OverflowFlagReset;
using testing::ReadFile;
using testing::RecordingSink;

// One golden case: the fixture under golden/, the two record fixtures and the bout's settings. The
// part of the file name before its first dot also names the test, so it must be unique among the
// cases and hold only letters, digits and underscores, as GoogleTest requires.
struct Golden {
  const char* file;
  const char* first;
  const char* second;
  std::uint16_t rounds;
  std::uint16_t seed;
};

std::string ResultLine(const Bout& bout) {
  std::ostringstream out;
  // The winner is told apart by address, so it has to point at one of this bout's own two boxers;
  // a null winner, as in a draw, prints "none".
  const char* side = bout.winner() == &bout.first()    ? "first"
                     : bout.winner() == &bout.second() ? "second"
                                                       : "none";
  out << "RESULT code=" << static_cast<int>(bout.result()) << " winner=" << side
      << " stoppageRound=";
  // A bout that went to the scorecards has no stoppage round, so a dash stands in its place.
  if (bout.result() == records::BoutResult::Decision ||
      bout.result() == records::BoutResult::Draw) {
    out << '-';
  } else {
    out << bout.stoppageRound();
  }
  return out.str();
}

std::string Narrate(const Golden& g) {
  BoutRequest request;
  request.first = LoadRecordFixture(g.first);
  request.second = LoadRecordFixture(g.second);
  request.rounds = g.rounds;
  RecordingSink sink;
  Bout bout(request, sink, nullptr, g.seed);
  EXPECT_TRUE(bout.run());
  std::ostringstream text;
  text << "# " << g.first << ' ' << g.second << " rounds " << g.rounds << " seed " << g.seed
       << '\n';
  for (const auto& line : sink.lines) text << line << '\n';
  text << ResultLine(bout) << '\n';
  return text.str();
}

class GoldenBout : public ::testing::TestWithParam<Golden> {};

TEST_P(GoldenBout, NarrationMatches) {
  OverflowFlagReset flag;
  const Golden& g = GetParam();
  const std::string want = ReadFile(testing::FixturePath(std::string("golden/") + g.file));
  // Stopping here names the fixture, where going on would report the heading as an extra line.
  ASSERT_FALSE(want.empty()) << "missing fixture " << g.file;
  const std::string got = Narrate(g);
  std::istringstream a(want), b(got);
  std::string wantLine, gotLine;
  int number = 1;
  while (std::getline(a, wantLine)) {
    ASSERT_TRUE(std::getline(b, gotLine)) << g.file << ": narration ends before line " << number;
    ASSERT_EQ(gotLine, wantLine) << g.file << " line " << number;
    ++number;
  }
  // The fixture is used up, so narration left over is a failure; number is already one past the
  // last fixture line.
  EXPECT_FALSE(std::getline(b, gotLine)) << g.file << ": extra line " << number << ": " << gotLine;
}

INSTANTIATE_TEST_SUITE_P(
    Engine, GoldenBout,
    ::testing::Values(Golden{"knockout.txt", "puncher.txt", "boxer.txt", 12, 7},
                      Golden{"referee_tko.txt", "brawler.txt", "glass.txt", 6, 2},
                      Golden{"physician.txt", "puncher.txt", "bleeder.txt", 10, 0},
                      Golden{"points.txt", "boxer.txt", "glass.txt", 3, 2},
                      Golden{"draw.txt", "twin_a.txt", "twin_b.txt", 3, 2}),
    [](const ::testing::TestParamInfo<Golden>& param) {
      std::string name = param.param.file;
      return name.substr(0, name.find('.'));
    });

}  // namespace
}  // namespace ringwald::engine
