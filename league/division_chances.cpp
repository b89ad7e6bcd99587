// SPDX-License-Identifier: GPL-3.0-or-later
#include "league/division_chances.h"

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
  for (const records::BoxerRecord& other : opponents) {
    chances.tallies.push_back(FightSeeds(Request(boxer, other, rounds, division), seeds, threads));
  }
  chances.expectedRank = ExpectedRank(chances.tallies);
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
    DivisionChances chances;
    bool complete = true;
    for (const records::BoxerRecord& other : opponents) {
      if (m_cancelled.load()) {
        complete = false;
        break;
      }
      SeedSweep sweep;
      BoutTally tally;
      bool whole = false;
      {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_cancelled.load()) {
          complete = false;
          break;
        }
        m_current = &sweep;
        sweep.start(Request(boxer, other, rounds, division), seeds, threads,
                    [&tally, &whole](const BoutTally& t, bool all) {
                      tally = t;
                      whole = all;
                    });
      }
      sweep.wait();
      {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_current = nullptr;
      }
      if (!whole) {
        complete = false;
        break;
      }
      chances.tallies.push_back(tally);
    }
    chances.expectedRank = ExpectedRank(chances.tallies);
    finished(chances, complete);
  });
}

void DivisionChancesRun::cancel() {
  m_cancelled.store(true);
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_current != nullptr) m_current->cancel();
}

void DivisionChancesRun::wait() {
  if (m_thread.joinable()) m_thread.join();
}

}  // namespace ringwald::roster
