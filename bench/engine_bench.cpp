// SPDX-License-Identifier: GPL-3.0-or-later
// Whole 12-round bouts, construction included, between two records of typical activity
// (6 falling to 2 over the rounds; the engine tests' fixtures puncher.txt and boxer.txt): narrated
// into a sink that keeps the lines, and into one that discards them (nothing is formatted then).
// Also the profile reading alone.

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/bout.h"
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
void RunBouts(benchmark::State& state, Sink& sink) {
  const BoutRequest request = TypicalRequest();
  std::uint32_t seed = 0;
  std::uint64_t rounds = 0;
  for (auto _ : state) {
    if constexpr (requires { sink.clear(); }) sink.clear();
    Bout bout(request, sink, nullptr, static_cast<std::uint16_t>(seed++));
    benchmark::DoNotOptimize(bout.run());
    rounds += bout.currentRound();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
  state.counters["rounds/bout"] =
      benchmark::Counter(static_cast<double>(rounds) / static_cast<double>(state.iterations()));
}

void BM_BoutDiscardingSink(benchmark::State& state) {
  ringwald::engine::NullLineSink sink;
  RunBouts(state, sink);
}
BENCHMARK(BM_BoutDiscardingSink);

void BM_BoutKeepingSink(benchmark::State& state) {
  KeepingSink sink;
  RunBouts(state, sink);
}
BENCHMARK(BM_BoutKeepingSink);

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
