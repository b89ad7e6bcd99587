// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's signature: a count and a hash over a fixed set of seeded bouts. Any change of
// behaviour, however small, changes it; a deliberate change of the rules updates the figures.

#include <gtest/gtest.h>

#include "engine_test_support.h"

namespace ringwald::engine {
namespace {

using testing::LoadRecordFixture;

class HashingSink final : public LineSink {
 public:
  void writeLine(std::string_view line) override {
    ++lines;
    for (char c : line) mix(static_cast<unsigned char>(c));
    mix('\n');
  }
  void mix(unsigned char c) {
    hash ^= c;
    hash *= 0x100000001B3ull;  // FNV-1a, 64 bits
  }
  std::uint64_t hash = 0xCBF29CE484222325ull;
  std::uint64_t lines = 0;
};

TEST(Signature, FixedSeededBouts) {
  testing::OverflowFlagReset flag;
  const char* pairs[][2] = {{"puncher.txt", "boxer.txt"},
                            {"brawler.txt", "glass.txt"},
                            {"puncher.txt", "bleeder.txt"},
                            {"boxer.txt", "glass.txt"},
                            {"twin_a.txt", "twin_b.txt"}};
  const std::uint16_t lengths[] = {3, 6, 10, 12, 15};
  HashingSink sink;
  for (const auto& pair : pairs) {
    BoutRequest request;
    request.first = LoadRecordFixture(pair[0]);
    request.second = LoadRecordFixture(pair[1]);
    for (std::uint16_t rounds : lengths) {
      request.rounds = rounds;
      for (std::uint32_t seed = 0; seed < 65536; seed += 257) {
        Bout bout(request, sink, nullptr, static_cast<std::uint16_t>(seed));
        ASSERT_TRUE(bout.run());
        sink.mix(static_cast<unsigned char>(bout.result()));
        sink.mix(static_cast<unsigned char>(bout.stoppageRound()));
      }
    }
  }
  EXPECT_EQ(sink.lines, 148380u);
  EXPECT_EQ(sink.hash, 16498133539998212540ull);
}

}  // namespace
}  // namespace ringwald::engine
