// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One fight between two boxers of a division over a scheduled number of rounds, simulated at
// once and narrated line by line into a LineSink. Construct, run() once,
// destroy: the destructor posts both boxers' results through the poster when the bout was
// fought to its end. Each Bout owns its random generator, so bouts on different threads are
// independent; the pane-overflow flag is the one thing they share.

#include <cstdint>
#include <optional>

#include "engine/boxer.h"
#include "engine/commentary.h"
#include "engine/events.h"
#include "engine/exchange_referee.h"
#include "engine/exchange_table.h"
#include "engine/line_sink.h"
#include "engine/random.h"
#include "records/bout_result.h"
#include "records/boxer_record.h"
#include "records/division.h"

namespace ringwald::engine {

// What the fight card hands to a new bout.
struct BoutRequest {
  records::BoxerRecord first;
  records::BoxerRecord second;
  std::uint16_t rounds = 0;  // 3, 6, 10, 12 or 15
  records::Division division = 0;
};

// Draws a new exchange pattern for a boxer: one draw of the bout's generator.
class PatternSource {
 public:
  explicit PatternSource(Bout& bout) : m_bout(bout) {}
  void drawPattern(Boxer& boxer);

 private:
  Bout& m_bout;
};

class Bout {
 public:
  // seed: the generator's 16-bit seed (the desktop program passes SeedFromClock()).
  // sink: receives the narration lines; poster: may be nullptr (nothing is posted).
  Bout(const BoutRequest& request, LineSink& sink, records::ResultPoster* poster,
       std::uint16_t seed);
  // Posts the bout (both boxers' PostingFacts, the records and the seed) when it was finished and
  // the pane-overflow flag is 0.
  ~Bout();
  Bout(const Bout&) = delete;
  Bout& operator=(const Bout&) = delete;

  // Fights round after round to the end: true when fought and narrated to its end, false when
  // the pane-overflow flag stopped it. The exchanges that cannot act are told apart through
  // the pair's table (ExchangeTableIfRepeated) and only drawn for, once the pair has fought
  // lately on this thread; its first bout is fought as runPlain fights it.
  bool run();
  // The same bout with every exchange tested step by step as the rules read, without the
  // pair's table: the reference the tabled run must agree with, byte for byte.
  bool runPlain();
  // Makes this the bout the constructor would have built from the same request with `seed`,
  // without reading the records again: a sweep fights one pair over many seeds with one Bout.
  // Only for a bout without a poster, and over the profiles as read: the pair's table found by
  // the last run is used again.
  void refight(std::uint16_t seed);
  // Ends the bout (winner nullptr for a draw); a later call replaces the result.
  void setResult(Boxer* winner, records::BoutResult code);
  // The round being fought; set by run() as each round begins (tests stage a round with it).
  void setCurrentRound(std::uint16_t round) { m_currentRound = round; }

  bool finished() const { return m_finished; }
  records::BoutResult result() const { return m_result; }
  const Boxer* winner() const { return m_winner; }
  std::uint16_t stoppageRound() const { return m_stoppageRound; }
  std::uint16_t scheduledRounds() const { return m_scheduledRounds; }
  std::uint16_t currentRound() const { return m_currentRound; }
  records::Division division() const { return m_division; }
  std::uint16_t seed() const { return m_seed; }
  const Boxer& first() const { return m_first; }
  const Boxer& second() const { return m_second; }
  Boxer& first() { return m_first; }
  Boxer& second() { return m_second; }

  // The parts the rounds, exchanges and events work with.
  RandomGenerator& random() { return m_random; }
  Commentary& commentary() { return m_commentary; }
  PatternSource& patternSource() { return m_patternSource; }
  PowerPunchHandler& powerPunchHandler() { return m_powerPunchHandler; }
  CutHandler& cutHandler() { return m_cutHandler; }
  InjuryHandler& injuryHandler() { return m_injuryHandler; }
  ExchangeReferee& exchangeReferee() { return m_exchangeReferee; }
  FoulHandler& foulHandler() { return m_foulHandler; }

  // The facts posting needs of one of the two boxers (valid once finished).
  records::PostingFacts postingFactsOf(const Boxer& boxer) const;
  // The whole bout for posting (valid once finished; refers to this Bout's copies of the records,
  // which it keeps only when it has a poster: the record pointers are null otherwise).
  records::BoutFacts boutFacts() const;

 private:
  bool fight(bool tabled);

  // Declared in construction order: the generator is seeded before the boxers draw.
  RandomGenerator m_random;
  bool m_finished = false;
  std::uint16_t m_currentRound = 0;
  std::uint16_t m_scheduledRounds = 0;
  std::uint16_t m_stoppageRound = 0;
  records::Division m_division = 0;
  records::BoutResult m_result = records::BoutResult::Tko;
  Boxer* m_winner = nullptr;
  records::ResultPoster* m_poster = nullptr;
  std::uint16_t m_seed = 0;
  // The records as the request gave them, for fighting the bout again: kept only when there is
  // a poster to hand them to.
  std::optional<records::BoxerRecord> m_firstRecord;
  std::optional<records::BoxerRecord> m_secondRecord;
  Boxer m_first;
  Boxer m_second;
  PatternSource m_patternSource;
  Commentary m_commentary;
  PowerPunchHandler m_powerPunchHandler;
  CutHandler m_cutHandler;
  InjuryHandler m_injuryHandler;
  ExchangeReferee m_exchangeReferee;
  FoulHandler m_foulHandler;
  // Set by the first run that found the pair's table, kept by refight.
  ExchangeTableHint m_tableHint;
};

inline void PatternSource::drawPattern(Boxer& boxer) {
  boxer.pattern =
      &kPatternTable[static_cast<std::size_t>(m_bout.random().randomBelow(kPatternCount))];
}

inline void CutHandler::cut(Boxer& a, Boxer& d) {
  const auto place = static_cast<std::size_t>(m_bout.random().rand() % 4);
  // Whether the wound was there already tells only the line; a silent bout just marks it.
  if (m_bout.commentary().discards()) {
    d.woundFlags = static_cast<std::uint16_t>(d.woundFlags | kCutWounds[place]);
  } else {
    narrate(d, place, d.markWound(kCutWounds[place]));
  }
  (void)a;
  d.addInjuryPoints();
}

inline void FoulHandler::foul(Boxer& a) {
  // The draw is made whatever the class; a class without a row is never warned. The warning is
  // narration only: a silent bout needs just the draw.
  const int column = m_bout.random().rand() % kFoulColumns;
  if (!m_bout.commentary().discards()) warn(a, column);
}

// Low 16 bits of the current time in seconds: the seed of a bout fought from the fight card.
std::uint16_t SeedFromClock();

// The seed of a program's next bout from the fight card: the clock's, unless that is the seed of
// the program's previous bout or one before it (bouts started within one second), then the seed
// after the previous one, so that no two bouts of a run are the same bout.
std::uint16_t NextBoutSeed(std::optional<std::uint16_t> previous);

}  // namespace ringwald::engine
