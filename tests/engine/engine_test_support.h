// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Helpers of the engine tests: boxer records built field by field, a sink that keeps the lines,
// a poster that keeps the facts, and the fixture files.

#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/bout.h"
#include "resources/error_report.h"

namespace ringwald::engine::testing {

// A boxer record with every profile token spelled out; by default a boxer who does nothing.
struct RecordBuilder {
  std::string lastName = "Doe";
  std::string firstName = "John";
  std::string qualifier;
  std::string historyStem = "DOEJ";
  std::string classCode = "66";  // B: scoring class 0
  char foulClass = 'A';
  char ringOrder = 'M';
  unsigned tkoRating = 30;
  unsigned altTkoRating = 0;
  std::array<int, 15> activity{};
  char shiftSelf = 'A';
  char shiftGiven = 'A';
  std::string injuryOrder = "M";
  unsigned offInstructions = 0;
  unsigned defInstructions = 0;
  std::array<std::uint32_t, 19> offense{};  // kinds 0 to 18; 0 to 2 are not written
  std::array<std::uint32_t, 19> defense{};

  RecordBuilder& names(std::string last, std::string first) {
    lastName = std::move(last);
    firstName = std::move(first);
    return *this;
  }
  RecordBuilder& allActivity(int value) {
    activity.fill(value);
    return *this;
  }
  // Every stored offense (or defense) kind gets the same set.
  RecordBuilder& allOffense(std::uint32_t flags) {
    for (int k = 3; k < 19; ++k) offense[static_cast<std::size_t>(k)] = flags;
    return *this;
  }
  RecordBuilder& allDefense(std::uint32_t flags) {
    for (int k = 3; k < 19; ++k) defense[static_cast<std::size_t>(k)] = flags;
    return *this;
  }

  std::string key() const {
    std::string k = Pad(lastName, 16) + Pad(firstName, 16) + Pad(qualifier, 11);
    return k.substr(0, records::kBoxerKeyLength);
  }
  std::string profileText() const {
    std::ostringstream t;
    t << historyStem << ' ' << classCode << ' ' << foulClass << " x y spare 0 " << ringOrder
      << " 0 X " << tkoRating << ' ' << altTkoRating;
    for (int a : activity) t << ' ' << a;
    for (int i = 0; i < 30 + 7; ++i) t << " 0";
    t << ' ' << shiftSelf << ' ' << shiftGiven << ' ' << injuryOrder << ' ' << offInstructions
      << ' ' << defInstructions;
    for (int k = 3; k < 19; ++k) t << " 0x" << std::hex << offense[static_cast<std::size_t>(k)];
    for (int k = 3; k < 19; ++k) t << " 0x" << std::hex << defense[static_cast<std::size_t>(k)];
    return t.str();
  }
  records::BoxerRecord record() const { return RecordOf(key() + profileText()); }

  static std::string Pad(const std::string& s, std::size_t width) {
    std::string out = s.substr(0, width);
    out.resize(width, ' ');
    return out;
  }
  static records::BoxerRecord RecordOf(const std::string& bytes) {
    records::BoxerRecord r;
    for (std::size_t i = 0; i < bytes.size() && i < r.bytes.size(); ++i) r.bytes[i] = bytes[i];
    return r;
  }
};

class RecordingSink : public LineSink {
 public:
  void writeLine(std::string_view line) override { lines.emplace_back(line); }
  std::string text() const {
    std::string all;
    for (const auto& l : lines) all += l + "\n";
    return all;
  }
  std::vector<std::string> lines;
};

class RecordingPoster : public records::ResultPoster {
 public:
  bool postBout(const records::BoutFacts& bout) override {
    posted.push_back(bout.first);
    posted.push_back(bout.second);
    seeds.push_back(bout.seed);
    return true;
  }
  std::vector<std::uint16_t> seeds;
  std::vector<records::PostingFacts> posted;
};

// Clears the pane-overflow flag when it goes out of scope, whatever the test did.
struct OverflowFlagReset {
  OverflowFlagReset() { resources::SetPaneOverflow(false); }
  ~OverflowFlagReset() { resources::SetPaneOverflow(false); }
};

// The source tree: RINGWALD_SOURCE_DIR (ctest sets it), else the tree the program was built from
// when it says so (the benchmarks), else the current folder.
inline std::string SourceDir() {
  if (const char* dir = std::getenv("RINGWALD_SOURCE_DIR")) return dir;
#ifdef RINGWALD_BUILT_FROM
  return RINGWALD_BUILT_FROM;
#else
  return ".";
#endif
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  if (in) text << in.rdbuf();
  return text.str();
}

inline std::string FixturePath(const std::string& name) {
  return SourceDir() + "/tests/engine/fixtures/" + name;
}

// A record fixture kept as text: key bytes, then the profile; one trailing line break ignored.
inline records::BoxerRecord LoadRecordFixture(const std::string& name) {
  std::string bytes = ReadFile(FixturePath(name));
  if (!bytes.empty() && bytes.back() == '\n') bytes.pop_back();
  return RecordBuilder::RecordOf(bytes);
}

// A bout of two built records, kept on the heap with its sink.
struct StagedBout {
  StagedBout(const RecordBuilder& first, const RecordBuilder& second, std::uint16_t rounds = 12,
             std::uint16_t seed = 1, records::ResultPoster* poster = nullptr) {
    request.first = first.record();
    request.second = second.record();
    request.rounds = rounds;
    request.division = 3;
    bout = std::make_unique<Bout>(request, sink, poster, seed);
  }
  Bout& operator*() { return *bout; }
  Bout* operator->() { return bout.get(); }

  BoutRequest request;
  RecordingSink sink;
  std::unique_ptr<Bout> bout;
};

// Finds a generator state whose next draws satisfy `want` (given a copy of the generator).
template <typename Predicate>
std::uint32_t StateWhere(Predicate want) {
  for (std::uint32_t s = 0; s < 10'000'000; ++s) {
    RandomGenerator g;
    g.state = s;
    if (want(g)) return s;
  }
  std::abort();
}

// Random records whose instructions and flags are dense enough that every step of an exchange
// fires in some bouts: for checking one way of fighting a bout against another.
// Offense and defense bits that mean something to the steps, and two that do not.
inline constexpr std::uint32_t kMeaningfulBits[] = {kFlagCut,
                                                    kFlagKnockoutFresh,
                                                    kFlagKnockout,
                                                    kFlagKnockoutAfterOne,
                                                    kFlagKnockoutAfterTwo,
                                                    kFlagKnockdown,
                                                    kFlagKnockdownFresh,
                                                    kFlagKnockdownAfterOne,
                                                    kFlagInjury,
                                                    kFlagInjuryByInstruction,
                                                    kFlagFoul,
                                                    kFlagPowerPunch,
                                                    0x0020,
                                                    0x00010000};

class RandomBoxers {
 public:
  explicit RandomBoxers(std::uint32_t seed) : m_random(seed) {}

  RecordBuilder next(const char* last) {
    RecordBuilder b = RecordBuilder{}.names(last, "Random");
    b.classCode = pick({"66", "69", "72", "75", "76", "78", "79", "82", "85", "86", "3", "12"});
    b.foulClass = "ABCD"[below(4)];
    b.ringOrder = static_cast<char>('A' + below(26));
    b.tkoRating = 10 + below(90);
    b.altTkoRating = below(3) == 0 ? 10 + below(90) : 0;
    for (int& a : b.activity) a = below(10) - 1;
    b.shiftSelf = static_cast<char>('A' + below(5));
    b.shiftGiven = static_cast<char>('A' + below(5));
    b.injuryOrder = pick({"M", "P", "PP", "MNPEJS", "PKLRPS", "BHXJ", "EP"});
    // Instructions and flags dense enough that every step fires in some bouts.
    b.offInstructions = below(0x40) & (below(2) ? 0x3F : 0x12);
    b.defInstructions = below(0x400) & (below(2) ? 0x3FF : 0x3D2);
    for (int k = 3; k < kExchangeKinds; ++k) {
      b.offense[static_cast<std::size_t>(k)] = flags(5);
      b.defense[static_cast<std::size_t>(k)] = flags(4);
    }
    return b;
  }

 private:
  unsigned below(unsigned n) { return static_cast<unsigned>(m_random() % n); }
  const char* pick(std::initializer_list<const char*> choices) {
    return choices.begin()[below(static_cast<unsigned>(choices.size()))];
  }
  std::uint32_t flags(unsigned oneIn) {
    std::uint32_t f = 0;
    for (std::uint32_t bit : kMeaningfulBits) {
      if (below(oneIn) == 0) f |= bit;
    }
    return f;
  }

  std::mt19937 m_random;
};

// Everything a finished bout says about itself, besides its narration.
inline std::string BoutFigures(Bout& bout) {
  std::string out = std::to_string(static_cast<int>(bout.result())) + " " +
                    (bout.winner() == &bout.first()    ? "first"
                     : bout.winner() == &bout.second() ? "second"
                                                       : "none") +
                    " " + std::to_string(bout.stoppageRound()) + " " +
                    std::to_string(bout.currentRound()) + " " + std::to_string(bout.random().state);
  for (const Boxer* b : {&bout.first(), &bout.second()}) {
    out += " | " + std::to_string(b->totalPoints) + " " + std::to_string(b->roundPoints) + " " +
           std::to_string(b->knockdownsScored) + " " + std::to_string(b->knockdownPoints) + " " +
           std::to_string(b->injuryPoints) + " " + std::to_string(b->woundFlags) + " " +
           std::to_string(b->injuryCursor) + " " + std::to_string(b->scoringClass) + " " +
           std::to_string(b->pattern - kPatternTable.data());
  }
  return out;
}

}  // namespace ringwald::engine::testing
