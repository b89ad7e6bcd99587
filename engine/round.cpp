// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/round.h"

#include "engine/bout.h"
#include "engine/messages.h"
#include "engine/scoring.h"

namespace ringwald::engine {

Round::Round(Bout& bout, std::uint16_t number) : m_bout(bout), m_number(number) {
  bout.commentary().sayNumber(msg::kRoundHeading, number);
  bout.first().resetRound();
  bout.second().resetRound();
}

void Round::play() {
  Boxer& first = m_bout.first();
  Boxer& second = m_bout.second();
  // The higher ringOrder character leads; on equal characters the first boxer does.
  const bool secondLeads = second.profile.ringOrder > first.profile.ringOrder;
  Boxer& leader = secondLeads ? second : first;
  Boxer& follower = secondLeads ? first : second;

  PatternSource& patterns = m_bout.patternSource();
  patterns.drawPattern(leader);
  patterns.drawPattern(follower);

  takeTurn(leader, follower);
  if (m_bout.finished()) return;
  takeTurn(follower, leader);
  if (m_bout.finished()) return;

  GiveRoundEndAward(first);
  if (!m_bout.finished()) GiveRoundEndAward(second);
}

void Round::takeTurn(Boxer& x, Boxer& y) {
  ExchangeReferee& referee = m_bout.exchangeReferee();
  PatternSource& patterns = m_bout.patternSource();

  std::uint32_t f = x.offenseFlagsOf(x.pattern->leadKind);
  if (f & kExchangeMask) referee.resolveExchange(x, f, y.defenseFlagsOf(y.pattern->guardKind));
  if (m_bout.finished()) return;

  f = x.offenseFlagsOf(kSecondExchangeKind);
  if (f != 0 && x.pattern->secondKind != 0 && (f & kExchangeMask)) {
    patterns.drawPattern(y);
    referee.resolveExchange(x, f, y.defenseFlagsOf(y.pattern->guardKind));
  }

  const int activity = x.activityIn(m_bout.currentRound());
  for (int i = 2;; i += 2) {
    if (m_bout.finished() || activity < i) return;
    patterns.drawPattern(x);
    patterns.drawPattern(y);
    f = x.offenseFlagsOf(x.pattern->followKind);
    if (f & kExchangeMask) referee.resolveExchange(x, f, y.defenseFlagsOf(y.pattern->guardKind));
  }
}

}  // namespace ringwald::engine
