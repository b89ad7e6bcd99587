// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/random.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace ringwald::engine {
namespace {

TEST(RandomGenerator, GoldenSequenceFromSeedOne) {
  RandomGenerator g(1);
  const int expected[] = {346, 130, 10982, 1090, 11656};
  for (int want : expected) EXPECT_EQ(g.rand(), want);
}

TEST(RandomGenerator, SeedKeepsUpperHalfZero) {
  RandomGenerator g;
  g.state = 0xDEADBEEF;
  g.seed(0xFFFF);
  EXPECT_EQ(g.state, 0xFFFFu);
  const int expected[] = {19674, 22826, 13739};
  for (int want : expected) EXPECT_EQ(g.rand(), want);
}

TEST(RandomGenerator, RandomBelowScalesOneDraw) {
  // Seed 12345 draws 15301: 54 * 15301 / 32768 = 25, 80 * 15301 / 32768 = 37.
  RandomGenerator a(12345);
  EXPECT_EQ(a.randomBelow(54), 25);
  RandomGenerator b(12345);
  EXPECT_EQ(b.randomBelow(80), 37);
}

TEST(RandomGenerator, RandomBelowStaysInRange) {
  RandomGenerator g(777);
  for (int i = 0; i < 20000; ++i) {
    int v = g.randomBelow(54);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 54);
  }
  // The largest draw maps to n - 1. The generator's full period (2^32 states) holds every draw,
  // so the search is bounded by it.
  g.state = 0;
  bool found = false;
  for (std::uint64_t step = 0; step < (std::uint64_t{1} << 32) && !found; ++step) {
    RandomGenerator probe = g;
    found = probe.rand() == 32767;
    if (!found) g.rand();
  }
  ASSERT_TRUE(found);
  EXPECT_EQ(g.randomBelow(80), 79);
}

}  // namespace
}  // namespace ringwald::engine
