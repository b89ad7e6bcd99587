// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/bout.h"

#include <ctime>

#include "engine/exchange_table.h"
#include "engine/round.h"
#include "engine/scoring.h"
#include "resources/error_report.h"

namespace ringwald::engine {

Bout::Bout(const BoutRequest& request, LineSink& sink, records::ResultPoster* poster,
           std::uint16_t seed)
    : m_random(seed),
      m_scheduledRounds(request.rounds),
      m_division(request.division),
      m_poster(poster),
      m_seed(seed),
      m_first(*this, request.first),
      m_second(*this, request.second),
      m_patternSource(*this),
      m_commentary(sink),
      m_powerPunchHandler(*this),
      m_cutHandler(*this),
      m_injuryHandler(*this),
      m_exchangeReferee(*this),
      m_foulHandler(*this) {
  m_first.setOpponent(m_second);
  m_second.setOpponent(m_first);
  if (poster) {
    m_firstRecord = request.first;
    m_secondRecord = request.second;
  }
}

Bout::~Bout() {
  // A bout cut short by pane overflow posts nothing, even if a result had already been set.
  if (!m_finished || resources::IsPaneOverflow() || !m_poster) return;
  // A failure has been reported by the poster already.
  m_poster->postBout(boutFacts());
}

bool Bout::run() { return fight(true); }

bool Bout::runPlain() { return fight(false); }

bool Bout::fight(bool tabled) {
  m_first.applyClassShift();
  m_second.applyClassShift();
  // The table assumes the round markers nothing in a bout sets; staged ones go the plain way.
  const bool markers = (m_first.roundMarkOff | m_first.roundMarkDef | m_second.roundMarkOff |
                        m_second.roundMarkDef) != 0;
  // A pair's first bout on this thread goes the plain way too: its table would cost more than
  // the bout.
  const ExchangeTable* table =
      tabled && !markers ? ExchangeTableIfRepeated(m_first.profile, m_second.profile, m_tableHint)
                         : nullptr;
  for (std::uint16_t r = 1; !m_finished && r <= m_scheduledRounds; ++r) {
    if (resources::IsPaneOverflow()) return false;
    Round round(*this, r);
    m_currentRound = r;
    if (table) {
      round.play(*table);
    } else {
      round.play();
    }
    // The verdict is narration only: a silent bout skips it.
    if (!m_finished && !m_commentary.discards())
      WriteRoundVerdict(m_commentary, m_first, m_second, r);
  }
  if (!m_finished) DecideOnPoints(*this);
  return !resources::IsPaneOverflow();
}

void Bout::refight(std::uint16_t seed) {
  m_random.seed(seed);
  m_seed = seed;
  m_finished = false;
  m_currentRound = 0;
  m_stoppageRound = 0;
  m_result = records::BoutResult::Tko;
  m_winner = nullptr;
  m_first.startBout();
  m_second.startBout();
}

void Bout::setResult(Boxer* winner, records::BoutResult code) {
  m_finished = true;
  m_winner = winner;
  m_result = code;
  // Decision and Draw leave the stoppage round alone, so it stays 0 for a bout that went the
  // distance.
  if (code != records::BoutResult::Decision && code != records::BoutResult::Draw)
    m_stoppageRound = m_currentRound;
}

records::PostingFacts Bout::postingFactsOf(const Boxer& boxer) const {
  records::PostingFacts facts;
  facts.division = boxer.division();
  facts.key = boxer.key();
  facts.historyStem = std::string(boxer.historyStem());
  facts.opponentKey = boxer.opponent().key();
  facts.result = m_result;
  // The winner is matched by address, so `boxer` must be this bout's own m_first or m_second; a
  // copy of the winner would come out as Lost.
  facts.standing = !m_winner
                       ? records::Standing::Drawn
                       : (m_winner == &boxer ? records::Standing::Won : records::Standing::Lost);
  facts.stoppageRound = m_stoppageRound;
  facts.scheduledRounds = m_scheduledRounds;
  return facts;
}

records::BoutFacts Bout::boutFacts() const {
  records::BoutFacts facts;
  facts.first = postingFactsOf(m_first);
  facts.second = postingFactsOf(m_second);
  facts.seed = m_seed;
  facts.firstRecord = m_firstRecord ? &*m_firstRecord : nullptr;
  facts.secondRecord = m_secondRecord ? &*m_secondRecord : nullptr;
  return facts;
}

std::uint16_t NextBoutSeed(std::optional<std::uint16_t> previous) {
  const std::uint16_t clock = SeedFromClock();
  if (!previous) return clock;
  // The clock is at or behind the previous seed (within half the seeds' circle): take the next.
  const auto ahead = static_cast<std::uint16_t>(clock - *previous);
  // The 16-bit difference handles wrap-around: previous 65535 and clock 0 give 1, so the clock is
  // used; previous 100 and clock 98 give 65534, so the seed is 101.
  if (ahead == 0 || ahead >= 0x8000) return static_cast<std::uint16_t>(*previous + 1);
  return clock;
}

std::uint16_t SeedFromClock() {
  // The low 16 bits repeat every 65536 seconds, a little over 18 hours.
  return static_cast<std::uint16_t>(static_cast<unsigned long long>(std::time(nullptr)) & 0xFFFFu);
}

}  // namespace ringwald::engine
