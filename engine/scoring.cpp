// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/scoring.h"

#include "engine/bout.h"
#include "engine/messages.h"

namespace ringwald::engine {

int RoundWinMessage(std::uint16_t margin) {
  // Each limit is inclusive and margins are whole, so 1 is a close round, 2 to 5 a plain win, 6 to
  // 9 decisive, and 10 or more dominance.
  const auto d = static_cast<float>(margin);
  if (d <= kCloseRound) return msg::kWinsCloseRound;
  if (d <= kWonRound) return msg::kWinsRound;
  if (d <= kDecisiveRound) return msg::kWinsRoundDecisively;
  return msg::kDominatesRound;
}

void WriteRoundVerdict(Commentary& commentary, const Boxer& first, const Boxer& second,
                       std::uint16_t round) {
  const std::uint16_t a = first.roundPoints;
  const std::uint16_t b = second.roundPoints;
  // This remark comes in addition to the verdict: at 1 to 0 both this line and the close-round
  // line are written.
  if (static_cast<float>(a) <= kLittleOffense && static_cast<float>(b) <= kLittleOffense) {
    commentary.say(round == 1 ? msg::kFeelingOut : msg::kNoOffense);
  }
  if (a == b) {
    commentary.say(msg::kRoundEven);
    return;
  }
  const Boxer& winner = a > b ? first : second;
  const auto margin = static_cast<std::uint16_t>(a > b ? a - b : b - a);
  commentary.sayName(RoundWinMessage(margin), winner);
}

void DecideOnPoints(Bout& bout) {
  Commentary& commentary = bout.commentary();
  commentary.say(msg::kBoutResult);
  Boxer& first = bout.first();
  Boxer& second = bout.second();
  if (first.totalPoints == second.totalPoints) {
    bout.setResult(nullptr, records::BoutResult::Draw);
    commentary.say(msg::kRuledDraw);
    return;
  }
  Boxer& winner = first.totalPoints > second.totalPoints ? first : second;
  bout.setResult(&winner, records::BoutResult::Decision);
  commentary.sayTwoTexts(msg::kWinsByDecision, winner.firstName(), winner.lastName());
}

}  // namespace ringwald::engine
