// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/bout.h"

#include <ctime>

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
      m_firstRecord(request.first),
      m_secondRecord(request.second),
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
}

Bout::~Bout() {
  if (!m_finished || resources::IsPaneOverflow() || !m_poster) return;
  // A failure has been reported by the poster already.
  m_poster->postBout(boutFacts());
}

bool Bout::run() {
  m_first.applyClassShift();
  m_second.applyClassShift();
  for (std::uint16_t r = 1; !m_finished && r <= m_scheduledRounds; ++r) {
    if (resources::IsPaneOverflow()) return false;
    Round round(*this, r);
    m_currentRound = r;
    round.play();
    if (!m_finished) WriteRoundVerdict(m_commentary, m_first, m_second, r);
  }
  if (!m_finished) DecideOnPoints(*this);
  return !resources::IsPaneOverflow();
}

void Bout::setResult(Boxer* winner, records::BoutResult code) {
  m_finished = true;
  m_winner = winner;
  m_result = code;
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
  facts.firstRecord = &m_firstRecord;
  facts.secondRecord = &m_secondRecord;
  return facts;
}

std::uint16_t NextBoutSeed(std::optional<std::uint16_t> previous) {
  const std::uint16_t clock = SeedFromClock();
  if (!previous) return clock;
  // The clock is at or behind the previous seed (within half the seeds' circle): take the next.
  const auto ahead = static_cast<std::uint16_t>(clock - *previous);
  if (ahead == 0 || ahead >= 0x8000) return static_cast<std::uint16_t>(*previous + 1);
  return clock;
}

std::uint16_t SeedFromClock() {
  return static_cast<std::uint16_t>(static_cast<unsigned long long>(std::time(nullptr)) & 0xFFFFu);
}

}  // namespace ringwald::engine
