// Whole 12-round bouts, construction included, between two records of typical activity
// (6 falling to 2 over the rounds): narrated into a sink that keeps the lines, and into one that
// discards them (nothing is formatted then). Also the profile reading alone.

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/bout.h"

namespace {

using ringwald::engine::Bout;
using ringwald::engine::BoutRequest;
using ringwald::records::BoxerRecord;

// The same records as the test fixtures puncher.txt and boxer.txt.
constexpr std::string_view kPuncher =
    "Puncher         Pete                       \n"
    "PUNCHER 82 C x y none 0 M 0 X 60 40\n"
    "6 6 6 5 5 5 4 4 4 3 3 3 2 2 2\n"
    "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n"
    "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n"
    "0 0 0 0 0 0 0\n"
    "B A MNPEJS 0x0002 0x0000\n"
    "0x40 0x800 0x0 0x0 0x0 0x0 0x0 0x0\n"
    "0x0 0x0 0x2000 0x410 0x200080 0x800000 0x1400 0x800010\n"
    "0x0 0x400 0x0 0x0 0x0 0x2010 0x0 0x800000\n"
    "0x0 0x10 0x800 0x2000 0x0 0x0 0x0 0x0";
constexpr std::string_view kBoxer =
    "Boxer           Bill            Jr.        \n"
    "BOXERB 85 A x y none 0 K 0 X 50 0\n"
    "6 6 6 5 5 5 4 4 4 3 3 3 2 2 2\n"
    "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n"
    "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n"
    "0 0 0 0 0 0 0\n"
    "A B PKLRPS 0x0000 0x0040\n"
    "0x0 0x400 0x0 0x0 0x0 0x0 0x0 0x0\n"
    "0x0 0x0 0x800000 0x10 0x200400 0x2000 0x800000 0x4000\n"
    "0x0 0x0 0xc0 0x400 0x800010 0x0 0x1010 0x2000\n"
    "0xc00 0x800000 0x10 0x0 0x2000 0x400 0x80 0x0";

BoxerRecord RecordOf(std::string_view text) {
  BoxerRecord record;
  for (std::size_t i = 0; i < text.size() && i < record.bytes.size(); ++i) {
    record.bytes[i] = text[i];
  }
  return record;
}

BoutRequest TypicalRequest() {
  BoutRequest request;
  request.first = RecordOf(kPuncher);
  request.second = RecordOf(kBoxer);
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
  const BoxerRecord record = RecordOf(kPuncher);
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
