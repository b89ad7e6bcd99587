// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Fighting one pairing over many seeds, silently and on every core: the exact odds of a pair
// over all 65,536 seeds the desktop program can give a bout, and the figures calibration needs.
// Nothing is narrated and nothing is posted.

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "engine/bout.h"

namespace ringwald::roster {

inline constexpr std::uint32_t kAllSeeds = 65536;
inline constexpr int kMaxRounds = 15;

// Outcome counts of many bouts, seen from the first boxer.
struct BoutTally {
  std::uint32_t bouts = 0;
  // By BoutResult code (Tko 0, Ko 1, Decision 2, PhysicianTko 4): the first boxer's wins and
  // losses; draws apart.
  std::array<std::uint32_t, 5> wins{};
  std::array<std::uint32_t, 5> losses{};
  std::uint32_t draws = 0;
  std::array<std::uint32_t, kMaxRounds + 1> stoppageRound{};  // index 1 to 15
  std::uint32_t knockdowns = 0;                               // both boxers together
  std::uint32_t boutsWithCut = 0;     // a cut over or under an eye of either boxer
  std::uint32_t unfinished = 0;       // bouts that did not run to their end
  std::uint32_t tkoOnKnockdowns = 0;  // referee stoppages with the loser's knockdown points full

  void add(const BoutTally& other);
  std::uint32_t firstWins() const;
  std::uint32_t firstLosses() const;
  std::uint32_t insideDistance() const;  // Tko, Ko and PhysicianTko, either way
};

// Counts one finished bout into the tally.
void CountBout(const engine::Bout& bout, BoutTally& tally);

// Which seeds to fight: first, first + stride, ... (count of them, modulo 65536).
struct SeedSample {
  std::uint32_t first = 0;
  std::uint32_t count = kAllSeeds;
  std::uint32_t stride = 1;
};

// A fixed sample of `count` seeds spread evenly over all 65,536 (all of them for 0 or 65536).
SeedSample EvenSample(std::uint32_t count);

// Fights the pairing once per seed of the sample on `threads` threads (0: every core), as a
// SeedSweep does: the seeds go out in batches to whichever thread is free, so a busy core holds
// up no more than its batch. Each bout has its own generator, so the result does not depend on
// the number of threads.
BoutTally FightSeeds(const engine::BoutRequest& request, const SeedSample& seeds,
                     unsigned threads = 0);

// All 65,536 seeds.
inline BoutTally FightAllSeeds(const engine::BoutRequest& request, unsigned threads = 0) {
  return FightSeeds(request, SeedSample{}, threads);
}

// Fights the sample on the calling thread only.
void FightSeedsHere(const engine::BoutRequest& request, const SeedSample& seeds, BoutTally& tally);

// The number of threads FightSeeds uses for `threads` 0: the cores this process may run on.
unsigned DefaultThreads();

// The seeds of a pairing (all 65,536 unless a sample is given) fought on worker threads that
// the caller can stop: the seeds go out in small batches to whichever worker asks next, so
// progress can be shown, a cancel takes effect within one batch and a slow core does not hold
// up the rest. A finished sweep gives the same tally as FightSeeds.
class SeedSweep {
 public:
  // Most seeds per batch: a fraction of a millisecond of work on one core. A small sample goes
  // out in smaller batches, so that every thread gets some.
  static constexpr std::uint32_t kBatch = 512;
  // The fewest seeds a batch holds, also the last ones of a sweep.
  static constexpr std::uint32_t kSmallestBatch = 16;

  SeedSweep() = default;
  ~SeedSweep();  // cancels and waits
  SeedSweep(const SeedSweep&) = delete;
  SeedSweep& operator=(const SeedSweep&) = delete;

  // Starts the sweep of `request` (copied) on `threads` threads (0: every core). `finished` is
  // called once, on the worker that ends last, with the run's tally and whether every seed was
  // fought (false after cancel()). A sweep starts once.
  void start(const engine::BoutRequest& request, unsigned threads,
             std::function<void(const BoutTally& tally, bool complete)> finished) {
    start(request, SeedSample{}, threads, std::move(finished));
  }
  void start(const engine::BoutRequest& request, const SeedSample& seeds, unsigned threads,
             std::function<void(const BoutTally& tally, bool complete)> finished);
  // Stops handing out seeds; the workers end after their current batch.
  void cancel();
  // Waits for every worker to end.
  void wait();

  std::uint32_t seedsDone() const { return m_done.load(); }
  // Worker threads that have not yet ended.
  unsigned running() const { return m_running.load(); }

 private:
  void work(std::size_t slot);

  std::unique_ptr<engine::BoutRequest> m_request;
  SeedSample m_seeds;
  std::uint32_t m_batch = kBatch;
  std::uint32_t m_threads = 1;
  std::vector<std::thread> m_workers;
  std::vector<BoutTally> m_parts;
  std::function<void(const BoutTally&, bool)> m_finished;
  // The hand-out and the progress, which every worker changes after each batch, last and on a
  // cache line of their own (the object's size rounds up to it): nothing the workers only read
  // shares it.
  alignas(64) std::atomic<std::uint32_t> m_next{0};
  std::atomic<std::uint32_t> m_done{0};
  std::atomic<unsigned> m_running{0};
  std::atomic<bool> m_cancelled{false};
};

}  // namespace ringwald::roster
