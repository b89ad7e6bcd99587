// SPDX-License-Identifier: GPL-3.0-or-later
#include "league/division_chances.h"

#include <algorithm>

namespace ringwald::roster {
namespace {

engine::BoutRequest Request(const records::BoxerRecord& boxer, const records::BoxerRecord& other,
                            std::uint16_t rounds, int division) {
  engine::BoutRequest request;
  request.first = boxer;
  request.second = other;
  request.rounds = rounds;
  request.division = division;
  return request;
}

}  // namespace

double ExpectedRank(const std::vector<BoutTally>& tallies) {
  double rank = 1.0;
  for (const BoutTally& t : tallies) {
    if (t.bouts == 0) continue;
    rank += (t.firstLosses() + 0.5 * t.draws) / static_cast<double>(t.bouts);
  }
  return rank;
}

DivisionChances FightDivision(const records::BoxerRecord& boxer,
                              const std::vector<records::BoxerRecord>& opponents,
                              std::uint16_t rounds, int division, const SeedSample& seeds,
                              unsigned threads) {
  DivisionChances chances;
  DivisionChancesRun run;
  run.start(boxer, opponents, rounds, division, seeds, threads,
            [&chances](const DivisionChances& fought, bool) { chances = fought; });
  run.wait();
  return chances;
}

DivisionChancesRun::~DivisionChancesRun() {
  cancel();
  wait();
}

void DivisionChancesRun::start(
    const records::BoxerRecord& boxer, std::vector<records::BoxerRecord> opponents,
    std::uint16_t rounds, int division, const SeedSample& seeds, unsigned threads,
    std::function<void(const DivisionChances& chances, bool complete)> finished) {
  m_thread = std::thread([this, boxer, opponents = std::move(opponents), rounds, division, seeds,
                          threads, finished = std::move(finished)] {
    // Whole pairs go out to the workers, each pair over a SeedSweep of one thread: a pair's
    // bouts share the tables the engine builds for it, which one thread builds once, and a
    // division has far more pairs than a machine has cores.
    const std::size_t pairs = opponents.size();
    const unsigned wanted = threads ? threads : DefaultThreads();
    const auto workers =
        static_cast<unsigned>(std::max<std::size_t>(1, std::min<std::size_t>(wanted, pairs)));
    std::vector<BoutTally> tallies(pairs);
    std::vector<char> fought(pairs, 0);
    std::atomic<std::size_t> next{0};
    auto work = [&] {
      for (std::size_t i = next.fetch_add(1); i < pairs; i = next.fetch_add(1)) {
        SeedSweep sweep;
        BoutTally tally;
        bool whole = false;
        {
          std::lock_guard<std::mutex> lock(m_mutex);
          if (m_cancelled.load()) return;
          m_current.push_back(&sweep);
          sweep.start(Request(boxer, opponents[i], rounds, division), seeds, 1,
                      [&tally, &whole](const BoutTally& t, bool all) {
                        tally = t;
                        whole = all;
                      });
        }
        sweep.wait();
        {
          std::lock_guard<std::mutex> lock(m_mutex);
          m_current.erase(std::find(m_current.begin(), m_current.end(), &sweep));
        }
        if (!whole) return;
        tallies[i] = tally;
        fought[i] = 1;
      }
    };
    std::vector<std::thread> pool;
    for (unsigned w = 1; w < workers; ++w) pool.emplace_back(work);
    work();
    for (std::thread& t : pool) t.join();
    DivisionChances chances;
    chances.tallies = std::move(tallies);
    chances.expectedRank = ExpectedRank(chances.tallies);
    finished(chances, std::all_of(fought.begin(), fought.end(), [](char f) { return f != 0; }));
  });
}

void DivisionChancesRun::cancel() {
  m_cancelled.store(true);
  std::lock_guard<std::mutex> lock(m_mutex);
  for (SeedSweep* sweep : m_current) sweep->cancel();
}

void DivisionChancesRun::wait() {
  if (m_thread.joinable()) m_thread.join();
}

}  // namespace ringwald::roster
