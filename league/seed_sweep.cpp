// SPDX-License-Identifier: GPL-3.0-or-later
#include "league/seed_sweep.h"

#ifdef __linux__
#include <sched.h>
#endif

#include <algorithm>
#include <optional>
#include <thread>

#include "engine/line_sink.h"

namespace ringwald::roster {
namespace {

constexpr std::uint16_t kCutWounds = engine::kWoundCutOverRightEye | engine::kWoundCutOverLeftEye |
                                     engine::kWoundCutUnderRightEye | engine::kWoundCutUnderLeftEye;

// A sweep's counts laid out flat, so that a finished bout is counted through indexes worked out
// from its result rather than through branches on it: at 65,536 bouts a pair the result is as
// hard to guess as the bout itself, and every mispredicted branch costs more than the count.
struct FlatCounts {
  // The first boxer's wins by result code (0 to 4), his losses (5 to 9), draws (10).
  static constexpr std::size_t kLossBase = 5;
  static constexpr std::size_t kDrawSlot = 10;
  // Rounds 0 to 15 as the tally has them; a decision or a draw lands in slot 16, which no tally
  // reads.
  static constexpr std::size_t kNoStoppageSlot = kMaxRounds + 1;

  std::array<std::uint32_t, kDrawSlot + 1> outcome{};
  std::array<std::uint32_t, kNoStoppageSlot + 1> stoppageRound{};
  std::uint32_t bouts = 0;
  std::uint32_t knockdowns = 0;
  std::uint32_t boutsWithCut = 0;
  std::uint32_t unfinished = 0;
  std::uint32_t tkoOnKnockdowns = 0;

  void count(const engine::Bout& bout);
  void addTo(BoutTally& tally) const;
};

// Which result codes end a bout inside the distance (Tko, Ko, PhysicianTko).
constexpr std::array<bool, 5> kStoppedBefore = {true, true, false, false, true};

inline void FlatCounts::count(const engine::Bout& bout) {
  const auto code = static_cast<std::size_t>(bout.result());
  const engine::Boxer* winner = bout.winner();
  const bool draw = (bout.result() == records::BoutResult::Draw) | (winner == nullptr);
  const bool secondWon = winner == &bout.second();
  ++bouts;
  ++outcome[draw ? kDrawSlot : code + (secondWon ? kLossBase : 0)];
  const std::size_t round = std::min<std::size_t>(bout.stoppageRound(), kMaxRounds);
  ++stoppageRound[kStoppedBefore[code] ? round : kNoStoppageSlot];
  // A referee's stoppage of a boxer whose knockdown points were full.
  const engine::Boxer& loser = secondWon ? bout.first() : bout.second();
  tkoOnKnockdowns +=
      static_cast<std::uint32_t>((bout.result() == records::BoutResult::Tko) & (winner != nullptr) &
                                 (loser.knockdownPoints >= loser.stoppageThreshold));
  knockdowns += bout.first().knockdownsScored + bout.second().knockdownsScored;
  boutsWithCut += static_cast<std::uint32_t>(
      ((bout.first().woundFlags | bout.second().woundFlags) & kCutWounds) != 0);
}

void FlatCounts::addTo(BoutTally& tally) const {
  tally.bouts += bouts;
  for (std::size_t i = 0; i < kLossBase; ++i) {
    tally.wins[i] += outcome[i];
    tally.losses[i] += outcome[kLossBase + i];
  }
  tally.draws += outcome[kDrawSlot];
  for (std::size_t i = 0; i < tally.stoppageRound.size(); ++i)
    tally.stoppageRound[i] += stoppageRound[i];
  tally.knockdowns += knockdowns;
  tally.boutsWithCut += boutsWithCut;
  tally.unfinished += unfinished;
  tally.tkoOnKnockdowns += tkoOnKnockdowns;
}

// Fights seeds on one thread with one Bout: the records are read and the pair's table found
// once, however many batches the thread is given.
class SeedFighter {
 public:
  void fight(const engine::BoutRequest& request, const SeedSample& seeds, FlatCounts& counts) {
    for (std::uint32_t i = 0; i < seeds.count; ++i) {
      auto seed = static_cast<std::uint16_t>((seeds.first + i * seeds.stride) & 0xFFFFu);
      if (m_bout) {
        m_bout->refight(seed);
      } else {
        m_bout.emplace(request, m_sink, nullptr, seed);
      }
      engine::Bout& bout = *m_bout;
      if (!bout.run() || !bout.finished()) [[unlikely]] {
        ++counts.bouts;
        ++counts.unfinished;
        continue;
      }
      counts.count(bout);
    }
  }

 private:
  engine::NullLineSink m_sink;
  std::optional<engine::Bout> m_bout;
};

}  // namespace

void FightSeedsHere(const engine::BoutRequest& request, const SeedSample& seeds, BoutTally& tally) {
  FlatCounts counts;
  SeedFighter().fight(request, seeds, counts);
  counts.addTo(tally);
}

SeedSample EvenSample(std::uint32_t count) {
  if (count == 0 || count >= kAllSeeds) return SeedSample{};
  SeedSample sample;
  sample.count = count;
  sample.stride = kAllSeeds / count;
  return sample;
}

void BoutTally::add(const BoutTally& other) {
  bouts += other.bouts;
  for (std::size_t i = 0; i < wins.size(); ++i) {
    wins[i] += other.wins[i];
    losses[i] += other.losses[i];
  }
  draws += other.draws;
  for (std::size_t i = 0; i < stoppageRound.size(); ++i) stoppageRound[i] += other.stoppageRound[i];
  knockdowns += other.knockdowns;
  boutsWithCut += other.boutsWithCut;
  unfinished += other.unfinished;
  tkoOnKnockdowns += other.tkoOnKnockdowns;
}

std::uint32_t BoutTally::firstWins() const {
  std::uint32_t n = 0;
  for (auto v : wins) n += v;
  return n;
}

std::uint32_t BoutTally::firstLosses() const {
  std::uint32_t n = 0;
  for (auto v : losses) n += v;
  return n;
}

std::uint32_t BoutTally::insideDistance() const {
  auto inside = [](const std::array<std::uint32_t, 5>& by) {
    return by[static_cast<int>(records::BoutResult::Tko)] +
           by[static_cast<int>(records::BoutResult::Ko)] +
           by[static_cast<int>(records::BoutResult::PhysicianTko)];
  };
  return inside(wins) + inside(losses);
}

void CountBout(const engine::Bout& bout, BoutTally& tally) {
  FlatCounts counts;
  counts.count(bout);
  counts.addTo(tally);
}

unsigned DefaultThreads() {
#ifdef __linux__
  // The cores this process may run on (taskset, a container's share), not every core there is.
  cpu_set_t allowed;
  if (sched_getaffinity(0, sizeof(allowed), &allowed) == 0) {
    const int n = CPU_COUNT(&allowed);
    if (n > 0) return static_cast<unsigned>(n);
  }
#endif
  unsigned n = std::thread::hardware_concurrency();
  return n == 0 ? 1 : n;
}

BoutTally FightSeeds(const engine::BoutRequest& request, const SeedSample& seeds,
                     unsigned threads) {
  BoutTally total;
  SeedSweep sweep;
  sweep.start(request, seeds, threads, [&total](const BoutTally& tally, bool) { total = tally; });
  sweep.wait();
  return total;
}

SeedSweep::~SeedSweep() {
  cancel();
  wait();
}

void SeedSweep::start(const engine::BoutRequest& request, const SeedSample& seeds, unsigned threads,
                      std::function<void(const BoutTally&, bool)> finished) {
  if (m_request) return;
  m_request = std::make_unique<engine::BoutRequest>(request);
  m_seeds = seeds;
  m_finished = std::move(finished);
  if (threads == 0) threads = DefaultThreads();
  // Eight batches a thread or more, of at least 16 seeds; no more threads than batches.
  m_batch = std::clamp(seeds.count / (threads * 8), kSmallestBatch, kBatch);
  const std::uint32_t batches = std::max(1u, (seeds.count + m_batch - 1) / m_batch);
  threads = std::min(threads, batches);
  m_threads = threads;
  m_parts.assign(threads, BoutTally{});
  m_running = threads;
  m_workers.reserve(threads);
  for (unsigned t = 0; t < threads; ++t) m_workers.emplace_back(&SeedSweep::work, this, t);
}

void SeedSweep::cancel() { m_cancelled = true; }

void SeedSweep::wait() {
  for (std::thread& worker : m_workers) {
    if (worker.joinable()) worker.join();
  }
}

void SeedSweep::work(std::size_t slot) {
  // Counted apart on this thread's stack and added once at the end: no two workers write the
  // same cache line while they fight.
  FlatCounts mine;
  SeedFighter fighter;
  for (;;) {
    if (m_cancelled.load(std::memory_order_relaxed)) break;
    // Full batches while much is left, then smaller ones (a quarter of each thread's share of
    // what is left), so that the threads run out of seeds at nearly the same moment instead of
    // one finishing a whole batch while the others wait.
    std::uint32_t index = m_next.load(std::memory_order_relaxed);
    std::uint32_t size = 0;
    do {
      if (index >= m_seeds.count) break;
      const std::uint32_t left = m_seeds.count - index;
      size = std::min(left, std::clamp(left / (m_threads * 4), kSmallestBatch, m_batch));
    } while (!m_next.compare_exchange_weak(index, index + size, std::memory_order_relaxed));
    if (index >= m_seeds.count) break;
    SeedSample batch;
    batch.first = (m_seeds.first + index * m_seeds.stride) & 0xFFFFu;
    batch.count = size;
    batch.stride = m_seeds.stride;
    fighter.fight(*m_request, batch, mine);
    m_done.fetch_add(batch.count, std::memory_order_relaxed);
  }
  mine.addTo(m_parts[slot]);
  // The last worker to end adds the parts up and reports.
  if (m_running.fetch_sub(1) == 1) {
    BoutTally total;
    for (const BoutTally& part : m_parts) total.add(part);
    if (m_finished) m_finished(total, total.bouts == m_seeds.count);
  }
}

}  // namespace ringwald::roster
