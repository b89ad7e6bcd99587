// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bout's pseudo-random sequence: a 32-bit linear congruential generator seeded with 16 bits.
// Every Bout owns one, so bouts on different threads never share a sequence, and the same seed
// with the same two records always narrates the same bout.

#include <cstdint>

namespace ringwald::engine {

class RandomGenerator {
 public:
  static constexpr std::uint32_t kMultiplier = 22695477u;
  static constexpr int kRange = 32768;  // draws are 0 to 32767

  constexpr RandomGenerator() = default;
  constexpr explicit RandomGenerator(std::uint16_t seedValue) : state(seedValue) {}

  // The upper half of the state starts at 0.
  constexpr void seed(std::uint16_t seedValue) { state = seedValue; }

  // One draw, 0 to 32767.
  constexpr int rand() {
    state = state * kMultiplier + 1u;
    return static_cast<int>((state >> 16) & 0x7FFFu);
  }

  // 0 to n - 1 for 1 <= n <= 65536: n * rand / 32768 in 32-bit integer arithmetic.
  constexpr int randomBelow(int n) {
    return static_cast<int>(static_cast<std::uint32_t>(n) * static_cast<std::uint32_t>(rand()) /
                            static_cast<std::uint32_t>(kRange));
  }

  std::uint32_t state = 0;
};

}  // namespace ringwald::engine
