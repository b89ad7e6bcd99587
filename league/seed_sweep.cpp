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

}  // namespace

void FightSeedsHere(const engine::BoutRequest& request, const SeedSample& seeds, BoutTally& tally) {
  engine::NullLineSink sink;
  // One Bout reads the records once and is fought again for each seed.
  std::optional<engine::Bout> reused;
  for (std::uint32_t i = 0; i < seeds.count; ++i) {
    auto seed = static_cast<std::uint16_t>((seeds.first + i * seeds.stride) & 0xFFFFu);
    if (reused) {
      reused->refight(seed);
    } else {
      reused.emplace(request, sink, nullptr, seed);
    }
    engine::Bout& bout = *reused;
    if (!bout.run() || !bout.finished()) {
      ++tally.bouts;
      ++tally.unfinished;
      continue;
    }
    CountBout(bout, tally);
  }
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
  ++tally.bouts;
  auto code = static_cast<std::size_t>(bout.result());
  if (bout.result() == records::BoutResult::Draw || bout.winner() == nullptr) {
    ++tally.draws;
  } else if (bout.winner() == &bout.first()) {
    ++tally.wins[code];
  } else {
    ++tally.losses[code];
  }
  if (bout.result() != records::BoutResult::Decision &&
      bout.result() != records::BoutResult::Draw) {
    std::size_t round = std::min<std::size_t>(bout.stoppageRound(), kMaxRounds);
    ++tally.stoppageRound[round];
  }
  if (bout.result() == records::BoutResult::Tko && bout.winner() != nullptr) {
    const engine::Boxer& loser = bout.winner() == &bout.first() ? bout.second() : bout.first();
    if (loser.knockdownPoints >= loser.stoppageThreshold) ++tally.tkoOnKnockdowns;
  }
  tally.knockdowns += bout.first().knockdownsScored + bout.second().knockdownsScored;
  if ((bout.first().woundFlags | bout.second().woundFlags) & kCutWounds) ++tally.boutsWithCut;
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
  constexpr std::uint32_t kSmallestBatch = 16;
  m_batch = std::clamp(seeds.count / (threads * 8), kSmallestBatch, kBatch);
  const std::uint32_t batches = std::max(1u, (seeds.count + m_batch - 1) / m_batch);
  threads = std::min(threads, batches);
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
  // Counted apart and added once: the workers' parts lie side by side in memory.
  BoutTally mine;
  for (;;) {
    if (m_cancelled.load()) break;
    const std::uint32_t index = m_next.fetch_add(m_batch);
    if (index >= m_seeds.count) break;
    SeedSample batch;
    batch.first = (m_seeds.first + index * m_seeds.stride) & 0xFFFFu;
    batch.count = std::min(m_batch, m_seeds.count - index);
    batch.stride = m_seeds.stride;
    FightSeedsHere(*m_request, batch, mine);
    m_done += batch.count;
  }
  m_parts[slot] = mine;
  // The last worker to end adds the parts up and reports.
  if (m_running.fetch_sub(1) == 1) {
    BoutTally total;
    for (const BoutTally& part : m_parts) total.add(part);
    if (m_finished) m_finished(total, total.bouts == m_seeds.count);
  }
}

}  // namespace ringwald::roster
