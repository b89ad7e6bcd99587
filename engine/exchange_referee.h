#pragma once
// Resolves one exchange: the bits that the attacker's offense set f and the defender's defense
// set g share, the knockdowns the attacker has scored and the instructions decide on knockout,
// knockdowns, injuries, a cut, a foul and a power punch, tested in that order. Only a knockout
// ends the exchange early; other stoppages let the later steps run.

#include <cstdint>

namespace ringwald::engine {

class Bout;
class Boxer;

// Offense and defense flag bits.
inline constexpr std::uint32_t kFlagCut = 0x0010;
inline constexpr std::uint32_t kFlagKnockoutFresh = 0x0040;
inline constexpr std::uint32_t kFlagKnockout = 0x0080;
inline constexpr std::uint32_t kFlagKnockoutAfterOne = 0x0100;
inline constexpr std::uint32_t kFlagKnockoutAfterTwo = 0x0200;
inline constexpr std::uint32_t kFlagKnockdown = 0x0400;
inline constexpr std::uint32_t kFlagKnockdownFresh = 0x0800;
inline constexpr std::uint32_t kFlagKnockdownAfterOne = 0x1000;
inline constexpr std::uint32_t kFlagInjury = 0x2000;
inline constexpr std::uint32_t kFlagInjuryByInstruction = 0x4000;
inline constexpr std::uint32_t kFlagFoul = 0x00200000;
inline constexpr std::uint32_t kFlagPowerPunch = 0x00800000;
// An offense set leads to an exchange only with one of these bits.
inline constexpr std::uint32_t kExchangeMask = 0x3FF0 | kFlagPowerPunch;

inline constexpr std::uint32_t kOpenToKnockout = 0x00C0;
inline constexpr std::uint32_t kOpenToKnockoutAfterOne = 0x0180;
inline constexpr std::uint32_t kOpenToKnockdown = 0x0C00;
inline constexpr std::uint32_t kOpenToKnockdownAfterOne = 0x1400;

// The instruction tests: the attacker's offInstructions, the defender's defInstructions, the
// attacker's round markers and the current round. They change nothing.
bool OffenseTest(const Boxer& attacker, std::uint16_t test, std::uint16_t round);
bool DefenseTest(const Boxer& attacker, const Boxer& defender, std::uint16_t test,
                 std::uint16_t round);

// The count a knockdown draw a (1 to 80) gives: 1 to 9.
int KnockdownCountOf(int a);

class ExchangeReferee {
 public:
  explicit ExchangeReferee(Bout& bout) : m_bout(bout) {}

  void resolveExchange(Boxer& a, std::uint32_t f, std::uint32_t g);
  // D goes down: two count draws, the shown one and the one that sets the points.
  void knockdown(Boxer& a, Boxer& d);
  // randomBelow(80) + 1 looked up in the count table.
  int knockdownCount();

 private:
  void knockout(Boxer& a, Boxer& d);

  Bout& m_bout;
};

}  // namespace ringwald::engine
