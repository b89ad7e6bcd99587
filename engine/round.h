// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One round of a bout: its heading, both boxers' turns (the leader first) and the round-end
// awards. A Round lives only while run() fights it.

#include <cstdint>

namespace ringwald::engine {

class Bout;
class Boxer;
class ExchangeTable;

class Round {
 public:
  // Writes the round heading and clears both boxers' round points.
  Round(Bout& bout, std::uint16_t number);

  void play();
  // The same round, with the pair's table telling which exchanges can act: the others are only
  // drawn for. The round markers must be 0, as a bout leaves them.
  void play(const ExchangeTable& table);
  // The attacker's part of the round: lead exchange, maybe a second one, then the follow-ups
  // his activity for the round allows.
  void takeTurn(Boxer& attacker, Boxer& defender);

  std::uint16_t number() const { return m_number; }

 private:
  Bout& m_bout;
  std::uint16_t m_number;
};

}  // namespace ringwald::engine
