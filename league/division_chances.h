// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One boxer's chances against every man of his division: each pair fought over a sample of
// seeds (all 65,536 by default) with SeedSweep, the boxer always the first corner, so that each
// tally is what `ringwald-cli odds` prints for the pair. His expected rank follows from them:
// 1 plus, for every opponent, the chance that the opponent beats him and half the chance of a
// draw, as if the division were ranked by these bouts alone.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/bout.h"
#include "league/seed_sweep.h"
#include "records/boxer_record.h"

namespace ringwald::roster {

struct DivisionChances {
  std::vector<BoutTally> tallies;  // one per opponent, in the order given
  double expectedRank = 1.0;       // 1 the best of them
};

// The expected rank of a boxer with these tallies against each opponent.
double ExpectedRank(const std::vector<BoutTally>& tallies);

// The seeds the desktop editor fights while the form is being changed: 1,024 of every pair,
// spread evenly over all 65,536, which puts each percentage within about 3 points of the exact
// one and a division within a fraction of a second on 2 cores.
inline constexpr std::uint32_t kLiveSample = 1024;

// Fights `boxer` against each of `opponents` over `seeds` on `threads` threads (0: every core).
DivisionChances FightDivision(const records::BoxerRecord& boxer,
                              const std::vector<records::BoxerRecord>& opponents,
                              std::uint16_t rounds, int division, const SeedSample& seeds,
                              unsigned threads = 0);

// The same on a thread of its own that the caller can stop: the pairs go out to `threads`
// workers (0: every core), each pair over a SeedSweep of one thread. `finished` is called once,
// on that thread, with what was fought and whether every pair was (false after cancel(); a pair
// not fought then has an empty tally). Starts once.
class DivisionChancesRun {
 public:
  DivisionChancesRun() = default;
  ~DivisionChancesRun();  // cancels and waits
  DivisionChancesRun(const DivisionChancesRun&) = delete;
  DivisionChancesRun& operator=(const DivisionChancesRun&) = delete;

  void start(const records::BoxerRecord& boxer, std::vector<records::BoxerRecord> opponents,
             std::uint16_t rounds, int division, const SeedSample& seeds, unsigned threads,
             std::function<void(const DivisionChances& chances, bool complete)> finished);
  void cancel();
  void wait();

 private:
  std::thread m_thread;
  std::atomic<bool> m_cancelled{false};
  std::mutex m_mutex;
  std::vector<SeedSweep*> m_current;  // the pairs being fought, under m_mutex
};

}  // namespace ringwald::roster
