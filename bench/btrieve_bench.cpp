// SPDX-License-Identifier: GPL-3.0-or-later
// The record manager against the same work done directly in SQLite, on the same files: posting
// one bout (both boxers' ratings read and rewritten in a transaction, a history record each),
// listing a division of 10,000 boxers along each ratings key, and listing a history of 10,000
// bouts. Prints Google Benchmark's table, then the two times per operation side by side.
//   ringwald_bench_btrieve [--benchmark_repetitions=N] [--benchmark_filter=...]

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "data/btrieve.h"
#include "tests/support/scratch_dir.h"

namespace {

using namespace ringwald::data;

// Times the same jobs done two ways over the same files: the Rm functions go through BtrvCall,
// while the Raw functions run prepared SQL on the SQLite database such a file is, whose table
// record keeps the whole record in data and one index value per key from k0 on. Files writes the
// two source files once; listings read them in place and postings change copies. PairingReporter
// collects one time per benchmark name, and PrintSideBySide looks those names up to pair the
// sides. The byte layout made by RatingsRecord is relied on by RatingsKeys, PostOne and
// RawPostOne.
constexpr int kBoxers = 10000;
constexpr int kBouts = 10000;
constexpr std::uint16_t kRatingsLength = 137;
constexpr std::uint16_t kHistoryLength = 114;
// Has to equal the number of keys RatingsKeys returns: it sets how many listing pairs are
// registered and how many rows are looked up for printing.
constexpr int kRatingsKeys = 7;

// Ratings: the 43-byte name, then wins, losses, draws and kos in ten, ten, five and ten
// characters and the two percentages in five, as the program stores them. Key 0 the name; the
// figures, most first, with duplicates.
std::vector<SegmentDefinition> RatingsKeys() {
  // Positions count from 1 and one blank separates the figures: wins take 44 to 53, so losses
  // start at 55. Key 0 has no flags, so names must be unique, while the figures need duplicates
  // because 10,000 boxers share only 50 win counts.
  const std::uint16_t figures = kKeyDuplicates | kKeyModifiable | kKeyDescending;
  return {{1, 43, 0, 0, 0},       {44, 10, figures, 0, 0}, {55, 10, figures, 0, 0},
          {66, 5, figures, 0, 0}, {72, 10, figures, 0, 0}, {83, 5, figures, 0, 0},
          {89, 5, figures, 0, 0}};
}

std::string RatingsRecord(int boxer, int wins, int losses) {
  char buf[kRatingsLength + 64];
  // The name part is 5 + 11 + 16 + 11 = 43 characters, and the whole line comes to 137. Figures
  // are right-aligned, so comparing their bytes orders them as numbers. A boxer without bouts gets
  // 0.0 instead of a division by zero.
  std::snprintf(buf, sizeof buf,
                "Boxer%-11d%-16s%-11s%10d %10d %5d %10d %5.3f %5.3f %10d %10d %10d %10d", boxer,
                "First", "", wins, losses, boxer % 3, wins / 2,
                wins + losses ? static_cast<double>(wins) / (wins + losses) : 0.0, 0.5, 0, 0, 0, 0);
  std::string record(buf);
  record.resize(kRatingsLength, ' ');
  return record;
}

// The first 43 characters depend on the boxer number alone, so a record built with zero wins and
// losses yields the same key as the stored one.
std::string RatingsKey(int boxer) { return RatingsRecord(boxer, 0, 0).substr(0, 43); }

std::string HistoryRecord(std::uint32_t date) {
  char buf[kHistoryLength + 64];
  // The widths and blanks add up to 114. The date fills ten characters, and the 11-byte key takes
  // it together with the blank after it.
  std::snprintf(buf, sizeof buf, "%10u %-43s %-20s %10u %10u %5u %10u", date, "Opponent",
                "<W> KO - 3", 1u, 0u, 0u, 1u);
  std::string record(buf);
  record.resize(kHistoryLength, ' ');
  return record;
}

// A Btrieve open or create takes the file name in the key buffer, so the callers need a writable,
// null-terminated copy of the path.
std::vector<char> NameOf(const std::string& path) {
  std::vector<char> name(path.begin(), path.end());
  name.push_back('\0');
  return name;
}

// Ends the process, so callers carry on after it without an error path; the timed loops use it as
// well as the setup.
void Fail(const std::string& what) {
  std::fprintf(stderr, "benchmark setup failed: %s\n", what.c_str());
  std::exit(1);
}

// The files every benchmark works on, made once.
class Files {
 public:
  // The files are made on the first call. Main makes that call before any benchmark runs, which
  // keeps the filling out of the measurements.
  static Files& Get() {
    static Files files;
    return files;
  }

  std::string ratings;  // 10,000 boxers
  std::string history;  // 10,000 bouts
  // Must stay declared before scratch, whose initializer reads its path: members are initialized
  // in the order of declaration.
  ringwald::testing::ScratchDir scratchDir{"rm-bench"};
  std::string scratch = scratchDir.path();

 private:
  Files() {
    if (scratch.empty()) Fail("no scratch directory");
    ratings = scratch + "/DIVISION.RAT";
    history = scratch + "/BOXER.REC";
    // Spreads the figures without randomness, so every run lists the same data: boxer 1 gets 7919
    // % 50 = 19 wins and 104729 % 30 = 29 losses. With 10,000 boxers the larger product stays near
    // 1.05 billion, within an int; it would overflow past boxer 20,505.
    make(ratings, kRatingsLength, RatingsKeys(), kBoxers,
         [](int i) { return RatingsRecord(i, (i * 7919) % 50, (i * 104729) % 30); });
    // Bouts are 60 apart, from 1000000000 to 1000599940. The key allows no duplicates, so each
    // date has to differ.
    make(history, kHistoryLength, {{1, 11, 0, 0, 0}}, kBouts,
         [](int i) { return HistoryRecord(1000000000u + static_cast<std::uint32_t>(i) * 60u); });
  }
  template <typename MakeRecord>
  static void make(const std::string& path, std::uint16_t length,
                   const std::vector<SegmentDefinition>& keys, int count, MakeRecord makeRecord) {
    std::vector<std::uint8_t> definition = MakeFileDefinition(length, 4096, keys);
    auto name = NameOf(path);
    PositionBlock block;
    auto definitionLength = static_cast<std::uint16_t>(definition.size());
    // Create, open and begin run in this order, and the first failure stops the chain. The single
    // transaction around the inserts spares a commit for each of the 10,000 records.
    if (BtrvCallQuiet(kBtrCreate, block, definition.data(), definitionLength, name.data(), 0) !=
            kBtrOk ||
        BtrvCallQuiet(kBtrOpen, block, nullptr, definitionLength, name.data(), 0) != kBtrOk ||
        BtrvCallQuiet(kBtrBeginTransaction, block, nullptr, definitionLength, nullptr, 0) !=
            kBtrOk) {
      Fail("cannot create " + path);
    }
    std::vector<std::uint8_t> key(256);
    for (int i = 0; i < count; ++i) {
      std::string record = makeRecord(i);
      std::uint16_t n = length;
      if (BtrvCallQuiet(kBtrInsert, block, record.data(), n, key.data(), 0) != kBtrOk) {
        Fail("cannot fill " + path);
      }
    }
    BtrvCallQuiet(kBtrEndTransaction, block, nullptr, definitionLength, nullptr, 0);
    BtrvCallQuiet(kBtrClose, block, nullptr, definitionLength, nullptr, 0);
  }
};

// A copy of a file for benchmarks that change it.
std::string CopyOf(const std::string& path, const std::string& suffix) {
  // The library may call a benchmark function several times while it settles on an iteration
  // count. Overwriting the copy gives each call the original contents again, so dates inserted by
  // an earlier call cannot collide.
  std::string copy = path + suffix;
  std::filesystem::copy_file(path, copy, std::filesystem::copy_options::overwrite_existing);
  return copy;
}

// --- the record manager ---------------------------------------------------------------------

struct OpenBlock {
  PositionBlock block;
  // Opens the file for the lifetime of the object and the destructor closes it, so a benchmark's
  // open and close both fall outside its timed loop.
  explicit OpenBlock(const std::string& path) {
    auto name = NameOf(path);
    std::uint16_t n = 0;
    if (BtrvCall(kBtrOpen, block, nullptr, n, name.data(), 0) != kBtrOk) Fail("open " + path);
  }
  ~OpenBlock() {
    std::uint16_t n = 0;
    BtrvCall(kBtrClose, block, nullptr, n, nullptr, 0);
  }
};

// One boxer's posting: the ratings read and rewritten in one transaction, then the history
// record.
void PostOne(PositionBlock& ratings, PositionBlock& history, const std::string& key,
             std::uint32_t date) {
  char record[kRatingsLength];
  char keyBuffer[256];
  std::memcpy(keyBuffer, key.data(), key.size());
  std::uint16_t n = kRatingsLength;
  BtrvCall(kBtrBeginTransaction, ratings, nullptr, n, nullptr, 0);
  n = kRatingsLength;
  // Key 0 is the 43-byte name, so the buffer needs no terminator. This read also makes the boxer's
  // record the current one, which the update below rewrites.
  if (BtrvCall(kBtrGetEqual, ratings, record, n, keyBuffer, 0) != kBtrOk) Fail("get equal");
  // Byte 52 is the last character of the wins, which occupy bytes 43 to 52. Only this digit
  // changes and nothing is carried: 18 becomes 19, and 19 becomes 10. The key on wins therefore
  // changes with each posting.
  record[52] = static_cast<char>(record[52] == '9' ? '0' : record[52] + 1);  // one more win
  n = kRatingsLength;
  if (BtrvCall(kBtrUpdate, ratings, record, n, keyBuffer, 0) != kBtrOk) Fail("update");
  n = kRatingsLength;
  if (BtrvCall(kBtrEndTransaction, ratings, nullptr, n, nullptr, 0) != kBtrOk) Fail("end");
  // The ratings transaction has ended by now, so this insert into the other file is committed on
  // its own. RawPostOne keeps the same order.
  std::string bout = HistoryRecord(date);
  n = kHistoryLength;
  if (BtrvCall(kBtrInsert, history, bout.data(), n, keyBuffer, 0) != kBtrOk) Fail("insert");
}

void RmPostBout(benchmark::State& state) {
  std::string ratingsPath = CopyOf(Files::Get().ratings, ".rm-post");
  std::string historyA = CopyOf(Files::Get().history, ".rm-a");
  std::string historyB = CopyOf(Files::Get().history, ".rm-b");
  OpenBlock ratings(ratingsPath);
  OpenBlock first(historyA);
  OpenBlock second(historyB);
  // Later than every date in the filled history, the last being 1000599940, so new bouts get
  // unused keys at the end of the file.
  std::uint32_t date = 2000000000u;
  int bout = 0;
  for (auto _ : state) {
    // Bout 0 posts boxers 0 and 1, bout 1 posts boxers 1 and 2, and so on, wrapping after 9,999.
    // Both histories can take the same date because they are separate files. Building the key is
    // part of the measured time, as it is in RawPostBout.
    PostOne(ratings.block, first.block, RatingsKey(bout % kBoxers), date);
    PostOne(ratings.block, second.block, RatingsKey((bout + 1) % kBoxers), date);
    ++date;
    ++bout;
  }
}

void RmList(benchmark::State& state, const std::string& path, std::uint16_t length, int key) {
  // Listing only reads, so it opens the shared file itself and needs no copy.
  OpenBlock file(path);
  std::vector<char> record(length);
  char keyBuffer[256];
  std::int64_t records = 0;
  for (auto _ : state) {
    std::uint16_t n = length;
    // Get First positions on the lowest entry of the chosen key and each Get Next moves one on,
    // until a status other than kBtrOk ends the pass. The length is passed in and out in Btrieve
    // calls, so it is set back to the full record before each read.
    for (int s = BtrvCall(kBtrGetFirst, file.block, record.data(), n, keyBuffer, key); s == kBtrOk;
         s = BtrvCall(kBtrGetNext, file.block, record.data(), n, keyBuffer, key)) {
      benchmark::DoNotOptimize(record.data());
      ++records;
      n = length;
    }
  }
  state.SetItemsProcessed(records);
}

void RmListDivision(benchmark::State& state) {
  RmList(state, Files::Get().ratings, kRatingsLength, static_cast<int>(state.range(0)));
}
void RmListHistory(benchmark::State& state) {
  RmList(state, Files::Get().history, kHistoryLength, 0);
}

// --- the same work in SQLite ----------------------------------------------------------------

struct Db {
  sqlite3* db = nullptr;
  explicit Db(const std::string& path) {
    // Without SQLite's own locking, like the record manager's connections: one thread each.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
      Fail("sqlite open " + path);
    }
    // Waits up to 5,000 milliseconds for a lock held by another connection before reporting the
    // database as busy.
    sqlite3_busy_timeout(db, 5000);
    // This setting belongs to the connection and is not stored in the file, so each Db has to make
    // it. FULL makes a commit wait until the data is synced to disk.
    sqlite3_exec(db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
  }
  ~Db() { sqlite3_close_v2(db); }
  // The caller owns the statement and has to finalize it; both benchmarks do so before their Db
  // objects close.
  sqlite3_stmt* prepare(const char* sql) const {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) Fail(sqlite3_errmsg(db));
    return s;
  }
  void exec(const char* sql) const {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail(sqlite3_errmsg(db));
  }
};

// The index bytes of a descending figure: every byte complemented.
void Complement(const char* from, std::size_t n, std::uint8_t* to) {
  // SQLite compares blobs byte by byte in ascending order, so complementing turns that into
  // highest first: '9' (0x39) becomes 0xC6 and '1' (0x31) becomes 0xCE, which puts the 9 ahead. A
  // leading blank becomes 0xDF and sorts after every digit.
  for (std::size_t i = 0; i < n; ++i) to[i] = static_cast<std::uint8_t>(~from[i]);
}

void RawPostOne(const Db& ratings, sqlite3_stmt* begin, sqlite3_stmt* select, sqlite3_stmt* update,
                sqlite3_stmt* commit, sqlite3_stmt* insert, const std::string& key,
                std::uint32_t date) {
  sqlite3_step(begin);
  sqlite3_reset(begin);
  // Bound as a blob because SQLite never treats a text and a blob as equal. SQLITE_STATIC means no
  // copy is taken, so the bytes must outlive the step; bindings survive a reset, which is why
  // every call binds afresh.
  sqlite3_bind_blob(select, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  if (sqlite3_step(select) != SQLITE_ROW) Fail("raw select");
  char record[kRatingsLength];
  // The column pointer is valid only until the statement is stepped or reset, so the record and
  // the id are taken out before the reset.
  std::memcpy(record, sqlite3_column_blob(select, 1), kRatingsLength);
  sqlite3_int64 id = sqlite3_column_int64(select, 0);
  sqlite3_reset(select);
  record[52] = static_cast<char>(record[52] == '9' ? '0' : record[52] + 1);
  // Offsets from 0 of keys 1 to 6, each one less than its position in RatingsKeys. The two tables
  // and that list must change together.
  static constexpr int kOffsets[] = {43, 54, 65, 71, 82, 88};
  static constexpr int kLengths[] = {10, 10, 5, 10, 5, 5};
  std::uint8_t keys[6][10];
  sqlite3_bind_blob(update, 1, record, kRatingsLength, SQLITE_STATIC);
  sqlite3_bind_blob(update, 2, record, 43, SQLITE_STATIC);
  for (int k = 0; k < 6; ++k) {
    // Each figure keeps its own row in keys, since all six bindings must still be readable when
    // the update is stepped. Parameters 3 to 8 fill k1 to k6; 2 is the name and 9 the row id.
    Complement(record + kOffsets[k], static_cast<std::size_t>(kLengths[k]), keys[k]);
    sqlite3_bind_blob(update, 3 + k, keys[k], kLengths[k], SQLITE_STATIC);
  }
  sqlite3_bind_int64(update, 9, id);
  if (sqlite3_step(update) != SQLITE_DONE) Fail("raw update");
  sqlite3_reset(update);
  if (sqlite3_step(commit) != SQLITE_DONE) Fail("raw commit");
  sqlite3_reset(commit);
  (void)ratings;
  std::string bout = HistoryRecord(date);
  sqlite3_bind_blob(insert, 1, bout.data(), kHistoryLength, SQLITE_STATIC);
  sqlite3_bind_blob(insert, 2, bout.data(), 11, SQLITE_STATIC);
  if (sqlite3_step(insert) != SQLITE_DONE) Fail("raw insert");
  sqlite3_reset(insert);
}

void RawPostBout(benchmark::State& state) {
  Db ratings(CopyOf(Files::Get().ratings, ".raw-post"));
  Db first(CopyOf(Files::Get().history, ".raw-a"));
  Db second(CopyOf(Files::Get().history, ".raw-b"));
  // IMMEDIATE takes the write lock at the start, so the transaction does not have to upgrade from
  // reading to writing between the select and the update.
  sqlite3_stmt* begin = ratings.prepare("BEGIN IMMEDIATE");
  sqlite3_stmt* select =
      ratings.prepare("SELECT id, data FROM record WHERE k0 = ?1 ORDER BY id LIMIT 1");
  sqlite3_stmt* update = ratings.prepare(
      "UPDATE record SET data = ?1, k0 = ?2, k1 = ?3, k2 = ?4, k3 = ?5, k4 = ?6, k5 = ?7, k6 = ?8"
      " WHERE id = ?9");
  sqlite3_stmt* commit = ratings.prepare("COMMIT");
  sqlite3_stmt* insertA = first.prepare("INSERT INTO record(data, k0) VALUES(?1, ?2)");
  sqlite3_stmt* insertB = second.prepare("INSERT INTO record(data, k0) VALUES(?1, ?2)");
  std::uint32_t date = 2000000000u;
  int bout = 0;
  for (auto _ : state) {
    RawPostOne(ratings, begin, select, update, commit, insertA, RatingsKey(bout % kBoxers), date);
    RawPostOne(ratings, begin, select, update, commit, insertB, RatingsKey((bout + 1) % kBoxers),
               date);
    ++date;
    ++bout;
  }
  for (sqlite3_stmt* s : {begin, select, update, commit, insertA, insertB}) sqlite3_finalize(s);
}

void RawList(benchmark::State& state, const std::string& path, std::uint16_t length, int key) {
  Db file(path);
  // A column name cannot be bound as a parameter, so the key number goes into the text: key 3
  // gives ORDER BY k3, id. The id settles the order among equal figures.
  std::string sql = "SELECT id, data FROM record ORDER BY k";
  sql += std::to_string(key);
  sql += ", id";
  sqlite3_stmt* list = file.prepare(sql.c_str());
  std::vector<char> record(length);
  std::int64_t records = 0;
  for (auto _ : state) {
    while (sqlite3_step(list) == SQLITE_ROW) {
      // Copies each record into a buffer, as the listing through BtrvCall also delivers it, so
      // both sides pay for moving the bytes.
      std::memcpy(record.data(), sqlite3_column_blob(list, 1), length);
      benchmark::DoNotOptimize(record.data());
      ++records;
    }
    // Rewinds the finished query so that the next iteration lists from the first row again.
    sqlite3_reset(list);
  }
  sqlite3_finalize(list);
  state.SetItemsProcessed(records);
}

void RawListDivision(benchmark::State& state) {
  RawList(state, Files::Get().ratings, kRatingsLength, static_cast<int>(state.range(0)));
}
void RawListHistory(benchmark::State& state) {
  RawList(state, Files::Get().history, kHistoryLength, 0);
}

// Each pair runs back to back, so that both sides meet the same load on a shared machine.
BENCHMARK(RmPostBout)->Unit(benchmark::kMicrosecond);
BENCHMARK(RawPostBout)->Unit(benchmark::kMicrosecond);
// The library appends the argument to the name, as in RmListDivision/3. PrintSideBySide spells out
// the same names, so a renamed benchmark would drop out of its table.
int RegisterListings() {
  for (int k = 0; k < kRatingsKeys; ++k) {
    benchmark::RegisterBenchmark("RmListDivision", RmListDivision)
        ->Arg(k)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RawListDivision", RawListDivision)
        ->Arg(k)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RegisterBenchmark("RmListHistory", RmListHistory)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("RawListHistory", RawListHistory)->Unit(benchmark::kMillisecond);
  return 0;
}
// Initializing this constant registers the listings before main starts, as the BENCHMARK lines do
// for the postings.
const int kListingsRegistered = RegisterListings();

// Keeps every run's time per iteration, so that each pair can be printed side by side.
class PairingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    // With repetitions, the median stands for the benchmark.
    for (const Run& run : runs) {
      bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (run.run_type != Run::RT_Iteration && !median) continue;
      if (run.iterations == 0 || run.error_occurred) continue;
      double unit = benchmark::GetTimeUnitMultiplier(run.time_unit);
      // A median replaces whatever is stored, while a single run is kept only if its name has no
      // entry yet. The name carries no aggregate suffix, so both land under the same key.
      if (median || !times.count(run.run_name.str())) {
        // The adjusted times are in the benchmark's own unit. Dividing by the multiplier gives
        // seconds for all, so 250 microseconds become 250 / 1e6 = 0.00025.
        times[run.run_name.str()] = {run.GetAdjustedRealTime() / unit,
                                     run.GetAdjustedCPUTime() / unit};
      }
    }
  }
  struct Time {
    double wall;  // seconds per iteration
    double cpu;
  };
  std::map<std::string, Time> times;  // by benchmark
};

void PrintSideBySide(const PairingReporter& reporter) {
  struct Row {
    std::string label;
    std::string ours;
    std::string raw;
    double units;  // operations per iteration
  };
  std::vector<Row> rows = {{"post one bout (both boxers)", "RmPostBout", "RawPostBout", 1}};
  for (int k = 0; k < kRatingsKeys; ++k) {
    rows.push_back({"list 10,000 boxers along key " + std::to_string(k),
                    "RmListDivision/" + std::to_string(k), "RawListDivision/" + std::to_string(k),
                    kBoxers});
  }
  rows.push_back({"list a history of 10,000 bouts", "RmListHistory", "RawListHistory", kBouts});

  std::printf("\n%-40s %16s %16s %7s %16s %16s %7s\n", "time per operation", "record manager",
              "raw SQLite", "ratio", "rm cpu", "raw cpu", "ratio");
  for (const Row& row : rows) {
    auto ours = reporter.times.find(row.ours);
    auto raw = reporter.times.find(row.raw);
    // A filter on the command line can leave one or both sides without a time; such a row is left
    // out.
    if (ours == reporter.times.end() || raw == reporter.times.end()) continue;
    // Turns seconds per iteration into microseconds per operation: a listing of 10,000 boxers in
    // 0.005 seconds gives 0.005 * 1e6 / 10000 = 0.5. A ratio above 1 means the record manager took
    // longer.
    double scale = 1e6 / row.units;
    double oursWall = ours->second.wall * scale;
    double rawWall = raw->second.wall * scale;
    double oursCpu = ours->second.cpu * scale;
    double rawCpu = raw->second.cpu * scale;
    std::printf("%-40s %13.3f us %13.3f us %6.2fx %13.3f us %13.3f us %6.2fx\n", row.label.c_str(),
                oursWall, rawWall, oursWall / rawWall, oursCpu, rawCpu, oursCpu / rawCpu);
  }
  std::printf(
      "(listing: per record read; posting: per bout, two ratings updates and two history\n"
      " inserts, each commit waiting for the disk, so its wall time is mostly the disk's)\n");
}

}  // namespace

int main(int argc, char** argv) {
  // Medians of repetitions run in shuffled order, so that a shared machine's changing load falls
  // on both sides alike; flags given on the command line come later and win.
  std::vector<char*> args = {argv[0]};
  static char repetitions[] = "--benchmark_repetitions=7";
  static char aggregates[] = "--benchmark_report_aggregates_only=true";
  static char interleaving[] = "--benchmark_enable_random_interleaving=true";
  args.insert(args.end(), {repetitions, aggregates, interleaving});
  args.insert(args.end(), argv + 1, argv + argc);
  argc = static_cast<int>(args.size());
  argv = args.data();
  // Removes the flags it recognizes from argc and argv, so whatever remains after the program name
  // is an unknown argument and ends the run before any file is made.
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Files::Get();
  PairingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintSideBySide(reporter);
  benchmark::Shutdown();
  return 0;
}
