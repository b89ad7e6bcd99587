// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's speed on whole 12-round bouts between two records of typical activity (6 falling
// to 2 over the rounds; the engine tests' fixtures puncher.txt and boxer.txt):
//   BM_BoutDiscardingSink  silent bouts, each built from the request (records read, table found)
//   BM_BoutPlain           the same, every exchange tested step by step (runPlain)
//   BM_BoutKeepingSink     narrated bouts, every line formatted and kept
//   BM_SweepOneThread      all 65,536 seeds on one thread as a sweep fights them, one Bout fought
//                          again for each seed: ms per sweep, bouts/s
//   BM_PairsFightingOnce   every pair of the shipped heavyweights fights once, silent, each bout
//                          built from its request, as a season fights them: bouts/s
//   BM_TabledAgreesWithPlain  a long run of the agreement check: random records and seeds fought
//                          tabled (narrated and silent) and plain; any difference stops the
//                          bench with an error
//   BM_ProfileText         the profile reading alone
// Where the kernel lends hardware counters (perf_event_open), each bout benchmark also reports
// instructions/bout. bench/README.md says how to compare the figures with a reference.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#ifdef __linux__
#include <linux/perf_event.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include "engine/bout.h"
#include "roster/roster_source.h"
#include "tests/engine/engine_test_support.h"

namespace {

using ringwald::engine::Bout;
using ringwald::engine::BoutRequest;
using ringwald::engine::testing::LoadRecordFixture;
using ringwald::records::BoxerRecord;

BoutRequest TypicalRequest() {
  BoutRequest request;
  request.first = LoadRecordFixture("puncher.txt");
  request.second = LoadRecordFixture("boxer.txt");
  request.rounds = 12;
  request.division = 3;
  return request;
}

// User-space instructions retired by this thread, where the kernel lends the counter.
class InstructionCounter {
 public:
  InstructionCounter() {
#ifdef __linux__
    perf_event_attr attr{};
    attr.type = PERF_TYPE_HARDWARE;
    attr.size = sizeof(attr);
    attr.config = PERF_COUNT_HW_INSTRUCTIONS;
    attr.disabled = 1;
    attr.exclude_kernel = 1;
    attr.exclude_hv = 1;
    m_fd = static_cast<int>(syscall(SYS_perf_event_open, &attr, 0, -1, -1, 0));
    if (m_fd >= 0) {
      ioctl(m_fd, PERF_EVENT_IOC_RESET, 0);
      ioctl(m_fd, PERF_EVENT_IOC_ENABLE, 0);
    }
#endif
  }
  ~InstructionCounter() {
#ifdef __linux__
    if (m_fd >= 0) close(m_fd);
#endif
  }
  InstructionCounter(const InstructionCounter&) = delete;
  InstructionCounter& operator=(const InstructionCounter&) = delete;

  // Adds instructions/bout to the state's counters, or nothing without a counter.
  void report(benchmark::State& state, std::uint64_t bouts) const {
#ifdef __linux__
    std::uint64_t count = 0;
    if (m_fd < 0 || bouts == 0 || read(m_fd, &count, sizeof(count)) != sizeof(count)) return;
    state.counters["instructions/bout"] =
        benchmark::Counter(static_cast<double>(count) / static_cast<double>(bouts));
#else
    (void)state;
    (void)bouts;
#endif
  }

 private:
  int m_fd = -1;
};

class KeepingSink final : public ringwald::engine::LineSink {
 public:
  void writeLine(std::string_view line) override {
    if (m_used == m_lines.size()) m_lines.emplace_back();
    m_lines[m_used++].assign(line);
  }
  void clear() { m_used = 0; }

 private:
  std::vector<std::string> m_lines;
  std::size_t m_used = 0;
};

template <typename Sink>
void RunBouts(benchmark::State& state, Sink& sink, bool plain = false) {
  const BoutRequest request = TypicalRequest();
  std::uint32_t seed = 0;
  std::uint64_t rounds = 0;
  InstructionCounter instructions;
  for (auto _ : state) {
    if constexpr (requires { sink.clear(); }) sink.clear();
    Bout bout(request, sink, nullptr, static_cast<std::uint16_t>(seed++));
    benchmark::DoNotOptimize(plain ? bout.runPlain() : bout.run());
    rounds += bout.currentRound();
  }
  instructions.report(state, state.iterations());
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
  state.counters["rounds/bout"] =
      benchmark::Counter(static_cast<double>(rounds) / static_cast<double>(state.iterations()));
}

void BM_BoutDiscardingSink(benchmark::State& state) {
  ringwald::engine::NullLineSink sink;
  RunBouts(state, sink);
}
BENCHMARK(BM_BoutDiscardingSink);

void BM_BoutPlain(benchmark::State& state) {
  ringwald::engine::NullLineSink sink;
  RunBouts(state, sink, true);
}
BENCHMARK(BM_BoutPlain);

void BM_BoutKeepingSink(benchmark::State& state) {
  KeepingSink sink;
  RunBouts(state, sink);
}
BENCHMARK(BM_BoutKeepingSink);

void BM_SweepOneThread(benchmark::State& state) {
  const BoutRequest request = TypicalRequest();
  ringwald::engine::NullLineSink sink;
  constexpr std::uint32_t kSeeds = 65536;
  std::uint64_t stoppages = 0;
  InstructionCounter instructions;
  for (auto _ : state) {
    Bout bout(request, sink, nullptr, 0);
    for (std::uint32_t seed = 0; seed < kSeeds; ++seed) {
      if (seed != 0) bout.refight(static_cast<std::uint16_t>(seed));
      benchmark::DoNotOptimize(bout.run());
      if (bout.stoppageRound() != 0) ++stoppages;
    }
  }
  const std::uint64_t bouts = state.iterations() * kSeeds;
  instructions.report(state, bouts);
  state.SetItemsProcessed(static_cast<std::int64_t>(bouts));
  state.counters["bouts"] = benchmark::Counter(static_cast<double>(bouts));
  state.counters["stopped"] =
      benchmark::Counter(static_cast<double>(stoppages) / static_cast<double>(bouts));
}
BENCHMARK(BM_SweepOneThread)->Unit(benchmark::kMillisecond);

// The shipped heavyweights' records, in the roster's order (empty when the source cannot be read).
const std::vector<BoxerRecord>& Heavyweights() {
  static const std::vector<BoxerRecord> records = [] {
    std::vector<BoxerRecord> read;
    ringwald::roster::DivisionSource source;
    if (!ringwald::roster::ReadDivisionSource(
            std::string(RINGWALD_BUILT_FROM) + "/roster/heavy.toml", source)) {
      return read;
    }
    for (const ringwald::roster::SourceBoxer& boxer : source.boxers) {
      BoxerRecord record;
      if (ringwald::roster::MakeBoxerRecord(boxer, record)) read.push_back(record);
    }
    return read;
  }();
  return records;
}

// A pair meets again only 861 bouts later, so no bout finds its pair's table from an earlier one.
void BM_PairsFightingOnce(benchmark::State& state) {
  const std::vector<BoxerRecord>& boxers = Heavyweights();
  if (boxers.size() < 2) {
    state.SkipWithError("the heavyweight source cannot be read");
    return;
  }
  std::vector<BoutRequest> requests;
  for (std::size_t i = 0; i < boxers.size(); ++i) {
    for (std::size_t j = i + 1; j < boxers.size(); ++j) {
      BoutRequest& request = requests.emplace_back();
      request.first = boxers[i];
      request.second = boxers[j];
      request.rounds = 12;
      request.division = 1;
    }
  }
  ringwald::engine::NullLineSink sink;
  std::uint32_t seed = 0;
  std::uint64_t stoppages = 0;
  for (auto _ : state) {
    for (const BoutRequest& request : requests) {
      Bout bout(request, sink, nullptr, static_cast<std::uint16_t>(seed++));
      benchmark::DoNotOptimize(bout.run());
      if (bout.stoppageRound() != 0) ++stoppages;
    }
  }
  const std::uint64_t bouts = state.iterations() * requests.size();
  state.SetItemsProcessed(static_cast<std::int64_t>(bouts));
  state.counters["pairs"] = static_cast<double>(requests.size());
  state.counters["stopped"] =
      benchmark::Counter(static_cast<double>(stoppages) / static_cast<double>(bouts));
}
BENCHMARK(BM_PairsFightingOnce)->Unit(benchmark::kMillisecond);

void BM_TabledAgreesWithPlain(benchmark::State& state) {
  ringwald::engine::testing::OverflowFlagReset flag;
  ringwald::engine::testing::RandomBoxers boxers(20270102);
  std::mt19937 seeds(11);
  const std::uint16_t lengths[] = {3, 6, 10, 12, 15};
  std::uint64_t bouts = 0;
  for (auto _ : state) {
    // 200 pairs of 25 seeds each time round.
    for (int pair = 0; pair < 200; ++pair) {
      BoutRequest request;
      request.first = boxers.next("First").record();
      request.second = boxers.next("Second").record();
      request.rounds = lengths[pair % 5];
      for (int n = 0; n < 25; ++n, ++bouts) {
        const auto seed = static_cast<std::uint16_t>(seeds());
        ringwald::engine::testing::RecordingSink tabledLines, plainLines;
        ringwald::engine::NullLineSink nothing;
        Bout tabled(request, tabledLines, nullptr, seed);
        Bout plain(request, plainLines, nullptr, seed);
        Bout silent(request, nothing, nullptr, seed);
        tabled.run();
        plain.runPlain();
        silent.run();
        const std::string figures = ringwald::engine::testing::BoutFigures(plain);
        if (tabledLines.lines != plainLines.lines ||
            ringwald::engine::testing::BoutFigures(tabled) != figures ||
            ringwald::engine::testing::BoutFigures(silent) != figures) {
          state.SkipWithError(("the tabled bout differs at seed " + std::to_string(seed)).c_str());
          return;
        }
      }
    }
  }
  state.counters["bouts"] = benchmark::Counter(static_cast<double>(bouts));
}
BENCHMARK(BM_TabledAgreesWithPlain)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ProfileText(benchmark::State& state) {
  const BoxerRecord record = LoadRecordFixture("puncher.txt");
  for (auto _ : state) {
    ringwald::engine::BoxerProfile profile;
    benchmark::DoNotOptimize(
        ringwald::engine::ReadProfileText(ringwald::engine::ProfileTextOf(record), profile));
    benchmark::DoNotOptimize(profile);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_ProfileText);

}  // namespace

BENCHMARK_MAIN();
