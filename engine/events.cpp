// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/events.h"

#include <array>

#include "engine/bout.h"
#include "engine/messages.h"

namespace ringwald::engine {
namespace {

// FoulTable rows for classes A, B and C.
constexpr std::array<std::array<std::int8_t, kFoulColumns>, 3> kFoulTable = {{
    {0, 0, 0, 0, 0, 3, 3, 3, 3, 4},
    {0, 0, 0, 0, 0, 1, 3, 4, 5, 6},
    {0, 0, 0, 0, 1, 2, 3, 4, 5, 6},
}};

// Indexed by warning value, so the order must match the numbers in kFoulTable.
constexpr std::array<int, 4> kFoulWarnings = {msg::kWarnedLowBlow, msg::kWarnedButting,
                                              msg::kWarnedElbows, msg::kWarnedHolding};

struct InjuryLetter {
  char letter;
  int message;
};
constexpr InjuryLetter kInjuryLetters[] = {
    {'B', msg::kInjuredBack},     {'E', msg::kBlackEye},     {'H', msg::kCutForehead},
    {'J', msg::kBrokenJaw},       {'K', msg::kInjuredCheek}, {'L', msg::kLeftHandInjured},
    {'M', msg::kBleedingMouth},   {'N', msg::kBleedingNose}, {'R', msg::kRightHandInjured},
    {'S', msg::kInjuredShoulder},
};
constexpr char kSwellingEye = 'P';

// Cuts by the draw modulo 4 (the places of kCutWounds): first-time message, later message
// (0: none).
struct CutMessages {
  int firstTime;
  int later;
};
constexpr std::array<CutMessages, 4> kCutMessages = {{
    {msg::kCutOverRightEye, msg::kCutOverRightEyeVision},
    {msg::kCutOverLeftEye, msg::kCutOverLeftEyeVision},
    {msg::kCutUnderRightEye, 0},
    {msg::kCutUnderLeftEye, 0},
}};

constexpr std::uint16_t kHurtAward = 9;
constexpr std::uint16_t kBackUpAward = 5;

}  // namespace

int FoulTableValue(char foulClass, int column) {
  // The -1 for an unknown class or column passes through FoulWarningMessage as 0, which the foul
  // handler takes as silence.
  if (foulClass < 'A' || foulClass > 'C' || column < 0 || column >= kFoulColumns) return -1;
  return kFoulTable[static_cast<std::size_t>(foulClass - 'A')][static_cast<std::size_t>(column)];
}

int FoulWarningMessage(int value) {
  return (value >= 0 && value < static_cast<int>(kFoulWarnings.size()))
             ? kFoulWarnings[static_cast<std::size_t>(value)]
             : 0;
}

int InjuryLetterMessage(char letter) {
  for (const auto& entry : kInjuryLetters) {
    if (entry.letter == letter) return entry.message;
  }
  // The NUL that nextInjury returns for an empty order matches no entry and ends here too.
  return msg::kUnknownInjury;
}

void InjuryHandler::injure(Boxer& a, Boxer& d) {
  Commentary& commentary = m_bout.commentary();
  const char letter = d.nextInjury();
  if (letter == kSwellingEye) {
    const bool right = m_bout.random().rand() % 2 != 0;
    const std::uint16_t wound = right ? kWoundRightEyeSwelling : kWoundLeftEyeSwelling;
    // markWound both tests and sets the bit, so the first swelling of an eye reports it swelling
    // and the next reports it shut. Each eye has its own bit.
    const bool already = d.markWound(wound);
    const int message = right ? (already ? msg::kRightEyeSwollenShut : msg::kRightEyeSwelling)
                              : (already ? msg::kLeftEyeSwollenShut : msg::kLeftEyeSwelling);
    commentary.sayName(message, d);
  } else {
    const int message = InjuryLetterMessage(letter);
    if (message == msg::kUnknownInjury) {
      commentary.say(message);
    } else {
      commentary.sayName(message, d);
    }
  }
  (void)a;
  // Points follow the narration so that the injury is told before a physician's stoppage it may
  // cause. An unknown letter costs the same two points.
  d.addInjuryPoints();
}

void CutHandler::narrate(const Boxer& d, std::size_t place, bool again) {
  const int message = again ? kCutMessages[place].later : kCutMessages[place].firstTime;
  if (message != 0) m_bout.commentary().sayName(message, d);
}

void FoulHandler::warn(const Boxer& a, int column) {
  const int message = FoulWarningMessage(FoulTableValue(a.profile.foulClass, column));
  if (message != 0) m_bout.commentary().sayName(message, a);
}

void PowerPunchHandler::powerPunch(Boxer& a, Boxer& d) {
  Commentary& commentary = m_bout.commentary();
  if (a.totalPoints >= static_cast<float>(d.effectiveRating)) {
    a.awardWhole(kHurtAward);
    if (!m_bout.finished()) {
      commentary.sayTwoNames(msg::kHurts, a, d);
      commentary.sayName(msg::kReadyToGoDown, d);
    }
  } else {
    a.awardWhole(kBackUpAward);
    if (!m_bout.finished()) commentary.sayTwoNames(msg::kBacksUp, a, d);
  }
}

}  // namespace ringwald::engine
