// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/bout_poster.h"

namespace ringwald::data {

FinishedBout ToFinishedBout(const records::BoutFacts& facts) {
  FinishedBout bout;
  bout.division = facts.first.division;
  bout.scheduledRounds = facts.first.scheduledRounds;
  bout.seed = facts.seed;
  bout.result = facts.first.result;
  // The facts give the standing from the first boxer's side, so his loss is the second boxer's
  // win.
  switch (facts.first.standing) {
    case records::Standing::Won:
      bout.winner = BoutWinner::First;
      break;
    case records::Standing::Lost:
      bout.winner = BoutWinner::Second;
      break;
    case records::Standing::Drawn:
      bout.winner = BoutWinner::None;
      break;
  }
  const bool stopped =
      bout.result != records::BoutResult::Decision && bout.result != records::BoutResult::Draw;
  // A decision or draw gets round 0, whatever the facts carry.
  bout.stoppageRound = stopped ? facts.first.stoppageRound : 0;
  if (facts.firstRecord) bout.first = *facts.firstRecord;
  if (facts.secondRecord) bout.second = *facts.secondRecord;
  return bout;
}

bool BoutPoster::postBout(const records::BoutFacts& facts) {
  FinishedBout bout = ToFinishedBout(facts);
  bout.title = m_title;
  const Result<std::uint32_t> posted =
      PostBout(*m_league, bout, m_when ? *m_when : std::time(nullptr));
  if (posted) {
    m_lastNumber = *posted;
  } else {
    ++m_failures;
    m_lastFailure = posted.status();
  }
  return posted.ok();
}

}  // namespace ringwald::data
