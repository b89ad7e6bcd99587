// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/round.h"

#include "engine/bout.h"
#include "engine/exchange_table.h"
#include "engine/messages.h"
#include "engine/scoring.h"

namespace ringwald::engine {
namespace {

// One round fought through the pair's table. The two boxers' pattern rows are kept as numbers
// while the round runs and written back to the Boxers whenever other code may look at them.
class TabledRound {
 public:
  TabledRound(Bout& bout, const ExchangeTable& table, std::uint16_t number)
      : m_bout(bout),
        m_random(bout.random()),
        m_table(table),
        m_boxers{&bout.first(), &bout.second()},
        m_number(number),
        m_firstRound(number == 1),
        m_resolveMask(bout.commentary().discards() ? static_cast<std::uint8_t>(~kStepFoul)
                                                   : std::uint8_t{0xFF}) {
    for (int side = 0; side < 2; ++side) updateActs(side);
  }

  void play() {
    Boxer& first = *m_boxers[0];
    Boxer& second = *m_boxers[1];
    const int leader = second.profile.ringOrder > first.profile.ringOrder ? 1 : 0;
    m_rows[leader] = draw();
    m_rows[1 - leader] = draw();
    turn(leader);
    if (!m_bout.finished()) turn(1 - leader);
    first.pattern = &kPatternTable[static_cast<std::size_t>(m_rows[0])];
    second.pattern = &kPatternTable[static_cast<std::size_t>(m_rows[1])];
    if (m_bout.finished()) return;
    GiveRoundEndAward(first);
    if (!m_bout.finished()) GiveRoundEndAward(second);
  }

 private:
  int draw() { return m_random.randomBelow(kPatternCount); }

  void updateActs(int side) {
    m_acts[side] = m_table.acts(side, m_firstRound, m_boxers[side]->knockdownsScored);
    m_follows[side] = m_table.follows(side, m_firstRound, m_boxers[side]->knockdownsScored);
  }

  std::uint8_t steps(int x, int offset) const {
    const int y = 1 - x;
    return m_acts[x][offset + kPatternRowKinds.guard[static_cast<std::size_t>(m_rows[y])]];
  }

  // An exchange that can act. One with a knockout or knockdown test goes to the referee as the
  // plain round hands it over; the others need only their events.
  void resolve(int x, int kind, std::uint8_t steps) {
    const int y = 1 - x;
    Boxer& a = *m_boxers[x];
    Boxer& d = *m_boxers[y];
    if ((steps & kStepsInTurn) == 0) return events(a, d, steps);
    const ExchangePattern* guard = &kPatternTable[static_cast<std::size_t>(m_rows[y])];
    d.pattern = guard;
    m_bout.exchangeReferee().resolveExchange(a, a.offenseFlagsOf(kind),
                                             d.defenseFlagsOf(guard->guardKind));
    // The referee may have drawn the defender's guard again, and the attacker may have scored.
    if (d.pattern != guard) m_rows[y] = static_cast<int>(d.pattern - kPatternTable.data());
    updateActs(x);
  }

  // The steps that fire without a knockout or knockdown test: the injuries, the cut, the foul
  // and the power punch, in that order, as the referee takes them.
  void events(Boxer& a, Boxer& d, std::uint8_t steps) {
    if (steps & kStepInjury) {
      a.awardWhole(kInjuryAward);
      m_bout.injuryHandler().injure(a, d);
    }
    if (steps & kStepInjuryByInstruction) {
      a.awardWhole(kInjuryAward);
      m_bout.injuryHandler().injure(a, d);
    }
    if (steps & kStepCut) {
      a.awardWhole(kInjuryAward);
      m_bout.cutHandler().cut(a, d);
    }
    if (steps & kStepFoul) m_bout.foulHandler().foul(a);
    if (steps & kStepPowerPunch) m_bout.powerPunchHandler().powerPunch(a, d);
  }

  [[gnu::always_inline]] void turn(int x) {
    const int y = 1 - x;
    const auto& rows = kPatternRowKinds;
    auto row = [this](int side) { return static_cast<std::size_t>(m_rows[side]); };
    if (const std::uint8_t s = steps(x, rows.lead[row(x)]); s & m_resolveMask) {
      resolve(x, kPatternTable[row(x)].leadKind, s);
      if (m_bout.finished()) return;
    } else if (s) {
      m_random.rand();
    }

    // The generator's state and both rows stay in registers from here to the end of the turn,
    // handed back to the bout only when an exchange acts.
    const std::uint8_t resolveMask = m_resolveMask;
    std::uint32_t state = m_random.state;
    int rx = m_rows[x];
    int ry = m_rows[y];

    // The second exchange, worked out without a branch on whether the row throws one: the
    // defender's new guard is drawn and the exchange looked up either way, and kept only when
    // it is thrown. Almost every one that is thrown is a foul at most.
    {
      const bool thrown = m_table.throwsSecond(x) && rows.second[row(x)];
      const std::uint32_t drawn = state * RandomGenerator::kMultiplier + 1u;
      ry = Select(thrown, PatternRowOf(drawn), ry);
      state = Select(thrown, drawn, state);
      const auto s = static_cast<std::uint8_t>(
          m_acts[x][kSecondExchangeOffset + rows.guard[static_cast<std::size_t>(ry)]] &
          (thrown ? 0xFFu : 0u));
      if (s & resolveMask) {
        m_random.state = state;
        m_rows[y] = ry;
        resolve(x, kSecondExchangeKind, s);
        if (m_bout.finished()) return;
        state = m_random.state;
        rx = m_rows[x];
        ry = m_rows[y];
      } else {
        state = Select(s != 0, state * RandomGenerator::kMultiplier + 1u, state);
      }
    }

    // A follow-up for every two points of activity in the round; only an exchange that acts
    // can end the bout. Most follow-ups draw their two rows and nothing else (both draws are
    // worked out from the state at once).
    int n = m_boxers[x]->activityIn(m_number) / 2;
    const std::uint8_t* follows = m_follows[x];
    for (; n > 0; --n) {
      const std::uint32_t attackerDraw = state * RandomGenerator::kMultiplier + 1u;
      state = state * kTwoStepMultiplier + kTwoStepIncrement;
      rx = PatternRowOf(attackerDraw);
      ry = PatternRowOf(state);
      const std::uint8_t s = follows[rx * kFollowRowStride + ry];
      if ((s & resolveMask) == 0) {
        // Nothing at all, or (silent) a foul alone: its one draw is all it does.
        state = Select(s != 0, state * RandomGenerator::kMultiplier + 1u, state);
      } else {
        m_random.state = state;
        m_rows[x] = rx;
        m_rows[y] = ry;
        resolve(x, kPatternTable[static_cast<std::size_t>(rx)].followKind, s);
        if (m_bout.finished()) return;
        state = m_random.state;
        follows = m_follows[x];
        rx = m_rows[x];
        ry = m_rows[y];
      }
    }
    m_random.state = state;
    m_rows[x] = rx;
    m_rows[y] = ry;
  }

  // `yes` when c holds, otherwise `no`, worked out without a branch: the outcomes it picks
  // between follow the draws, which no predictor can guess.
  template <typename T>
  static T Select(bool c, T yes, T no) {
    const auto mask = static_cast<std::uint32_t>(0u - static_cast<std::uint32_t>(c));
    return static_cast<T>((static_cast<std::uint32_t>(yes) & mask) |
                          (static_cast<std::uint32_t>(no) & ~mask));
  }

  // Two steps of the generator at once: state * M^2 + (M + 1).
  static constexpr std::uint32_t kTwoStepMultiplier =
      RandomGenerator::kMultiplier * RandomGenerator::kMultiplier;
  static constexpr std::uint32_t kTwoStepIncrement = RandomGenerator::kMultiplier + 1u;

  // The pattern row a generator state draws, as RandomGenerator::randomBelow(kPatternCount).
  static int PatternRowOf(std::uint32_t state) {
    const std::uint32_t draw = (state >> 16) & 0x7FFFu;
    return static_cast<int>(static_cast<std::uint32_t>(kPatternCount) * draw /
                            static_cast<std::uint32_t>(RandomGenerator::kRange));
  }

  Bout& m_bout;
  RandomGenerator& m_random;
  const ExchangeTable& m_table;
  std::array<Boxer*, 2> m_boxers;
  std::array<int, 2> m_rows{};
  std::array<const std::uint8_t*, 2> m_acts{};
  std::array<const std::uint8_t*, 2> m_follows{};
  std::uint16_t m_number;
  bool m_firstRound;
  // The steps that need the exchange worked out. A silent bout narrates no foul, so an exchange
  // whose only step is a foul is just the foul's draw and stays in the turn's loop.
  std::uint8_t m_resolveMask;
};

}  // namespace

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

  // Both patterns are needed before the first turn, which reads the attacker's leadKind and the
  // defender's guardKind at once.
  PatternSource& patterns = m_bout.patternSource();
  patterns.drawPattern(leader);
  patterns.drawPattern(follower);

  takeTurn(leader, follower);
  if (m_bout.finished()) return;
  takeTurn(follower, leader);
  if (m_bout.finished()) return;

  // The award reads the pattern each boxer holds after both turns, not the one he started the
  // round with.
  GiveRoundEndAward(first);
  if (!m_bout.finished()) GiveRoundEndAward(second);
}

void Round::play(const ExchangeTable& table) { TabledRound(m_bout, table, m_number).play(); }

void Round::takeTurn(Boxer& x, Boxer& y) {
  ExchangeReferee& referee = m_bout.exchangeReferee();
  PatternSource& patterns = m_bout.patternSource();

  std::uint32_t f = x.offenseFlagsOf(x.pattern->leadKind);
  if (f & kExchangeMask) referee.resolveExchange(x, f, y.defenseFlagsOf(y.pattern->guardKind));
  if (m_bout.finished()) return;

  f = x.offenseFlagsOf(kSecondExchangeKind);
  if (f != 0 && x.pattern->secondKind != 0 && (f & kExchangeMask)) {
    // The defender gets a new guard here, while the attacker keeps the pattern of his lead
    // exchange.
    patterns.drawPattern(y);
    referee.resolveExchange(x, f, y.defenseFlagsOf(y.pattern->guardKind));
  }

  // Each two full points of activity allow one follow-up: 5 passes at i = 2 and 4 and stops at 6,
  // giving two; below 2 there are none.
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
