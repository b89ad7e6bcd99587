// SPDX-License-Identifier: GPL-3.0-or-later
// The bout log's cost: a bout posted as it was before the log (two ratings transactions and two
// history inserts, each file opened and closed) against PostBout (the log entry, both ratings in
// one transaction, both histories, the entry marked done, under the league lock), on a league of
// 20 middleweights; and a logged 15-round bout that went the distance fought again from the log.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/bout_log.h"
#include "data/boxer_file.h"
#include "data/boxer_name.h"
#include "data/data_file.h"
#include "data/data_path.h"
#include "data/division_files.h"
#include "data/history_record.h"
#include "data/posting.h"
#include "data/ratings_record.h"
#include "engine/bout.h"
#include "tests/engine/engine_test_support.h"
#include "tests/support/scratch_dir.h"

namespace {

using namespace ringwald;

constexpr int kDivision = 3;
constexpr int kBoxers = 20;

class NullSink final : public engine::LineSink {
 public:
  void writeLine(std::string_view) override {}
};

records::BoxerRecord Boxer(int i) {
  records::BoxerRecord record;
  const std::string last = "BOXER" + std::to_string(i);
  records::BoxerKey key = data::MakeBoxerKey(last, "FIRST", "USA");
  std::copy(key.begin(), key.end(), record.bytes.begin());
  const std::string profile = "BX" + std::to_string(i) + " 79 A B C none 0 1 0 X 40 0";
  std::copy(profile.begin(), profile.end(), record.bytes.begin() + records::kProfileOffset);
  return record;
}

// A league of its own for one benchmark.
struct League {
  ringwald::testing::ScratchDir dir{"ringwald-bench-log"};
  data::League files{dir.path()};
  std::vector<records::BoxerRecord> boxers;
  League() {
    for (int i = 0; i < kBoxers; ++i) boxers.push_back(Boxer(i));
    if (!data::WriteDivisionFiles(files, kDivision, boxers, {})) std::abort();
  }
};

// One boxer's posting as it was before the log: the ratings read, counted and rewritten in a
// transaction, then the history record inserted.
void PostOneUnlogged(const data::League& league, const records::BoxerRecord& self,
                     const records::BoxerRecord& other, bool won, std::uint32_t date) {
  const records::BoxerKey key = records::KeyOf(self);
  data::DataFile ratings(league.divisionFilePath(kDivision, data::DataFileKind::RatingsFile),
                         data::kRatingsRecordLength,
                         data::DivisionFileIdentity(data::FileKind::Ratings, kDivision));
  if (ratings.open() != data::kBtrOk || ratings.beginTransaction() != data::kBtrOk) std::abort();
  const std::optional<data::RatingsRecord> found = data::FindRatings(ratings, key);
  if (!found) std::abort();
  data::RatingsRecord record = *found;
  data::CareerLine line = data::ParseCareerLine(record);
  won ? ++line.wins : ++line.losses;
  data::FormatCareerLine(line, record);
  data::RecordKey buffer = data::RecordKey::Of(key);
  if (ratings.update(record.bytes.data(), buffer.data()) != data::kBtrOk) std::abort();
  if (ratings.endTransaction() != data::kBtrOk) std::abort();
  ratings.close();

  const std::string path = *league.historyFilePath(data::HistoryStemOf(self));
  if (::access(path.c_str(), F_OK) != 0 && !data::CreateHistoryFileIfMissing(path)) std::abort();
  data::DataFile history(path, data::kHistoryRecordLength);
  if (history.open() != data::kBtrOk) std::abort();
  data::HistoryFacts facts;
  facts.date = date;
  facts.opponent = records::KeyOf(other);
  facts.resultText = won ? "<W> Dec. - 10" : "<L> Dec. - 10";
  facts.wins = line.wins;
  facts.losses = line.losses;
  data::HistoryRecord h;
  data::FormatHistoryRecord(facts, h);
  data::RecordKey key2;
  if (history.insert(h.bytes.data(), key2.data()) != data::kBtrOk) std::abort();
}

void PostingBeforeTheLog(benchmark::State& state) {
  League league;
  std::uint32_t date = 1'700'000'000;
  int bout = 0;
  for (auto _ : state) {
    const auto& a = league.boxers[static_cast<std::size_t>(bout % kBoxers)];
    const auto& b = league.boxers[static_cast<std::size_t>((bout + 1) % kBoxers)];
    PostOneUnlogged(league.files, a, b, true, date);
    PostOneUnlogged(league.files, b, a, false, date);
    ++date;
    ++bout;
  }
}

void PostingWithTheLog(benchmark::State& state) {
  League league;
  std::uint32_t date = 1'700'000'000;
  int bout = 0;
  data::FinishedBout finished;
  finished.division = kDivision;
  finished.scheduledRounds = 10;
  finished.result = records::BoutResult::Decision;
  finished.winner = data::BoutWinner::First;
  for (auto _ : state) {
    finished.first = league.boxers[static_cast<std::size_t>(bout % kBoxers)];
    finished.second = league.boxers[static_cast<std::size_t>((bout + 1) % kBoxers)];
    finished.seed = static_cast<std::uint16_t>(bout);
    if (!data::PostBout(league.files, finished, date)) std::abort();
    ++date;
    ++bout;
  }
}

// A 15-round bout of the engine tests' records that goes the distance, posted, then read from
// the log and fought again each iteration.
void ReplayFifteenRounds(benchmark::State& state) {
  League league;
  auto request = std::make_unique<engine::BoutRequest>();
  request->first = engine::testing::LoadRecordFixture("boxer.txt");
  request->second = engine::testing::LoadRecordFixture("twin_a.txt");
  request->rounds = 15;
  request->division = kDivision;
  std::uint16_t seed = 0;
  for (;; ++seed) {
    NullSink sink;
    engine::Bout bout(*request, sink, nullptr, seed);
    bout.run();
    if (bout.currentRound() == 15 && (bout.result() == records::BoutResult::Decision ||
                                      bout.result() == records::BoutResult::Draw)) {
      break;
    }
    if (seed == 65535) std::abort();
  }
  if (!data::WriteDivisionFiles(league.files, kDivision, {request->first, request->second}, {})) {
    std::abort();
  }
  data::FinishedBout finished;
  finished.division = kDivision;
  finished.scheduledRounds = 15;
  finished.seed = seed;
  finished.result = records::BoutResult::Draw;
  finished.first = request->first;
  finished.second = request->second;
  const data::Result<std::uint32_t> posted = data::PostBout(league.files, finished, 1'700'000'000);
  if (!posted) std::abort();
  const std::uint32_t number = *posted;
  for (auto _ : state) {
    data::LoggedBout e;
    if (data::ReadBout(league.files, number, e) != data::LogLookup::Found) std::abort();
    request->first = e.bout.first;
    request->second = e.bout.second;
    NullSink sink;
    engine::Bout bout(*request, sink, nullptr, e.bout.seed);
    benchmark::DoNotOptimize(bout.run());
  }
}

}  // namespace

BENCHMARK(PostingBeforeTheLog)->Unit(benchmark::kMicrosecond);
BENCHMARK(PostingWithTheLog)->Unit(benchmark::kMicrosecond);
BENCHMARK(ReplayFifteenRounds)->Unit(benchmark::kMicrosecond);
