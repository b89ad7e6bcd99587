// SPDX-License-Identifier: GPL-3.0-or-later
#include "league/calibration.h"

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

#include "data/boxer_name.h"
#include "data/division_name.h"
#include "engine/messages.h"
#include "engine/profile_text.h"
#include "league/season.h"
#include "roster/roster_source.h"

namespace ringwald::roster {
namespace {

using records::BoutResult;

int RatingOf(const records::BoxerRecord& record) {
  engine::BoxerProfile profile;
  engine::ReadProfileText(engine::ProfileTextOf(record), profile);
  return profile.spareNumber1;
}

double Pct(double part, double whole) { return whole > 0 ? 100.0 * part / whole : 0.0; }

std::string Line(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Line(const char* format, ...) {
  char buffer[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return std::string(buffer) + "\n";
}

std::size_t GapIndex(int gap) {
  std::size_t index = 0;
  for (std::size_t i = 0; i < kGapFloors.size(); ++i) {
    if (gap >= kGapFloors[i]) index = i;
  }
  return index;
}

std::string StoppageFigures(const BoutTally& t, std::uint16_t rounds) {
  std::string out;
  auto stop = [&](BoutResult r) {
    auto i = static_cast<std::size_t>(r);
    return static_cast<double>(t.wins[i] + t.losses[i]);
  };
  double ko = stop(BoutResult::Ko), tko = stop(BoutResult::Tko),
         phys = stop(BoutResult::PhysicianTko);
  double inside = ko + tko + phys;
  out += Line("  inside the distance %5.1f%%   KO %.1f%%  referee TKO %.1f%%  physician TKO %.1f%%",
              Pct(inside, t.bouts), Pct(ko, t.bouts), Pct(tko, t.bouts), Pct(phys, t.bouts));
  out += Line(
      "  KO : TKO = 1 : %.2f   physician share of stoppages %.1f%%   referee TKOs on "
      "knockdown points %.1f%%",
      ko > 0 ? (tko + phys) / ko : 0.0, Pct(phys, inside), Pct(t.tkoOnKnockdowns, tko));
  out += Line(
      "  draws %.2f%% (%.2f%% of the bouts that went the distance)   knockdowns per bout %.2f"
      "   bouts with a cut %.1f%%",
      Pct(t.draws, t.bouts), Pct(t.draws, t.bouts - inside),
      t.bouts ? static_cast<double>(t.knockdowns) / t.bouts : 0.0, Pct(t.boutsWithCut, t.bouts));
  std::string histogram = "  stoppages by round (% of stoppages):";
  char cell[32];
  for (int r = 1; r <= rounds && r <= kMaxRounds; ++r) {
    std::snprintf(cell, sizeof cell, " %d:%.1f", r,
                  Pct(t.stoppageRound[static_cast<std::size_t>(r)], inside));
    histogram += cell;
  }
  out += histogram + "\n";
  double early = 0, late = 0;
  for (int r = 1; r <= 4; ++r) early += t.stoppageRound[static_cast<std::size_t>(r)];
  for (int r = 9; r <= 12 && r <= rounds; ++r) late += t.stoppageRound[static_cast<std::size_t>(r)];
  out += Line("  stoppages in rounds 1-4 %.1f%%, in rounds 9-%d %.1f%%", Pct(early, inside),
              std::min<int>(12, rounds), Pct(late, inside));
  return out;
}

}  // namespace

data::Status CalibrateDivision(const data::League& league, int division, std::uint16_t rounds,
                               const SeedSample& seeds, unsigned threads, DivisionCalibration& c,
                               const CalibrationProgress& progress) {
  DivisionBoxers boxers;
  if (data::Status loaded = LoadDivision(league, division, boxers); !loaded) return loaded;
  if (boxers.keys.size() < 2) {
    return data::Status::Failed(data::DivisionName(division) +
                                ": the boxer file holds fewer than two boxers");
  }
  CalibrateBoxers(boxers, rounds, seeds, threads, c, progress);
  return {};
}

void CalibrateBoxers(const DivisionBoxers& boxers, std::uint16_t rounds, const SeedSample& seeds,
                     unsigned threads, DivisionCalibration& c,
                     const CalibrationProgress& progress) {
  const int division = boxers.division;
  const std::vector<records::BoxerKey>& keys = boxers.keys;
  const std::vector<records::BoxerRecord>& records = boxers.records;
  std::vector<int> ratings(keys.size());
  for (std::size_t i = 0; i < keys.size(); ++i) ratings[i] = RatingOf(records[i]);
  c = DivisionCalibration{};
  c.division = division;
  c.rounds = rounds;
  c.boxers = keys.size();
  c.seedsPerPair = seeds.count;

  // Every ordered pair (and every mirror) is one job; the threads take jobs in turn, each pair
  // fought on one thread over the whole sample.
  struct Job {
    std::size_t first, second;
  };
  std::vector<Job> jobs;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    for (std::size_t j = 0; j < keys.size(); ++j) jobs.push_back({i, j});
  }
  std::vector<BoutTally> tallies(jobs.size());
  std::atomic<std::size_t> next{0};
  std::atomic<std::uint64_t> fought{0};
  // `reports`: the calling thread, the one that tells `progress`.
  auto work = [&](bool reports) {
    auto request = std::make_unique<engine::BoutRequest>();
    request->rounds = rounds;
    request->division = division;
    for (std::size_t k = next++; k < jobs.size(); k = next++) {
      request->first = records[jobs[k].first];
      request->second = records[jobs[k].second];
      FightSeedsHere(*request, seeds, tallies[k]);
      const std::uint64_t done = fought += tallies[k].bouts;
      if (reports && progress) progress(done);
    }
  };
  if (threads == 0) threads = DefaultThreads();
  std::vector<std::thread> workers;
  for (unsigned t = 1; t < threads; ++t) workers.emplace_back(work, false);
  work(true);
  for (std::thread& w : workers) w.join();
  if (progress) progress(fought);

  std::size_t best = 0, worst = 0;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (ratings[i] > ratings[best]) best = i;
    if (ratings[i] < ratings[worst]) worst = i;
  }
  c.best = data::FormatBoxerName(keys[best]);
  c.worst = data::FormatBoxerName(keys[worst]);
  c.bestRating = ratings[best];
  c.worstRating = ratings[worst];

  for (std::size_t k = 0; k < jobs.size(); ++k) {
    const Job& job = jobs[k];
    const BoutTally& t = tallies[k];
    if (job.first == job.second) {
      c.mirror.add(t);
      continue;
    }
    c.all.add(t);
    int gap = ratings[job.first] - ratings[job.second];
    if (gap != 0) {
      GapRow& row = c.byGap[GapIndex(std::abs(gap))];
      row.bouts += t.bouts;
      row.draws += t.draws;
      row.favouriteWins += gap > 0 ? t.firstWins() : t.firstLosses();
    }
    if (job.first == best && job.second == worst) c.bestVsWorst.add(t);
    if (job.first == worst && job.second == best) {
      BoutTally flipped = t;
      std::swap(flipped.wins, flipped.losses);
      c.bestVsWorst.add(flipped);
    }
  }

  SeasonOptions season;
  season.division = division;
  season.rounds = rounds;
  season.seed = 1;
  SeasonReport report;
  FightSeason(boxers, season, nullptr, report);
  for (int id : report.coverage.missing()) {
    if (id != engine::msg::kUnknownInjury) c.missingMessages.push_back(id);
  }
  const auto unknown = report.coverage.counts().find(engine::msg::kUnknownInjury);
  c.unknownInjuries = unknown == report.coverage.counts().end() ? 0 : unknown->second;
}

std::string FormatCalibration(const DivisionCalibration& c) {
  std::string out = Line("%s, %u rounds: %zu boxers, %zu ordered pairs x %u seeds = %u bouts",
                         data::DivisionName(c.division).c_str(), c.rounds, c.boxers,
                         c.boxers * (c.boxers - 1), c.seedsPerPair, c.all.bouts);
  out += StoppageFigures(c.all, c.rounds);
  std::string gaps = "  favourite wins by rating gap:";
  for (std::size_t i = 0; i < kGapFloors.size(); ++i) {
    const GapRow& row = c.byGap[i];
    if (row.bouts == 0) continue;
    char cell[64];
    if (i + 1 < kGapFloors.size()) {
      std::snprintf(cell, sizeof cell, " %d-%d: %.1f%%", kGapFloors[i], kGapFloors[i + 1] - 1,
                    Pct(static_cast<double>(row.favouriteWins), static_cast<double>(row.bouts)));
    } else {
      std::snprintf(cell, sizeof cell, " %d+: %.1f%%", kGapFloors[i],
                    Pct(static_cast<double>(row.favouriteWins), static_cast<double>(row.bouts)));
    }
    gaps += cell;
  }
  out += gaps + "\n";
  out += Line("  best %s (%d) beats worst %s (%d): %.1f%% (draws %.1f%%)", c.best.c_str(),
              c.bestRating, c.worst.c_str(), c.worstRating,
              Pct(c.bestVsWorst.firstWins(), c.bestVsWorst.bouts),
              Pct(c.bestVsWorst.draws, c.bestVsWorst.bouts));
  out += Line("  mirror bout: first corner wins %.1f%%, second corner %.1f%%, draws %.1f%%",
              Pct(c.mirror.firstWins(), c.mirror.bouts),
              Pct(c.mirror.firstLosses(), c.mirror.bouts), Pct(c.mirror.draws, c.mirror.bouts));
  std::string season;
  if (c.missingMessages.empty()) {
    season = "  season (seed 1): every narration message occurs";
  } else {
    season = "  season (seed 1): messages that never occur:";
    for (int id : c.missingMessages) season += " " + std::to_string(id);
  }
  if (c.unknownInjuries == 0) {
    season += "; the unknown injury (380) never does\n";
  } else {
    season += "; the unknown injury (380) occurs " + std::to_string(c.unknownInjuries) + " times\n";
  }
  out += season;
  return out;
}

std::string FormatCalibrationSummary(const std::vector<DivisionCalibration>& all) {
  if (all.empty()) return {};
  BoutTally total;
  for (const DivisionCalibration& c : all) total.add(c.all);
  std::string out =
      Line("All %zu divisions, %u rounds: %u bouts", all.size(), all.front().rounds, total.bouts);
  out += StoppageFigures(total, all.front().rounds);
  return out;
}

}  // namespace ringwald::roster
