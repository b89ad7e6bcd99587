// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The events an exchange can end in besides knockouts and knockdowns: injuries, cuts, fouls and
// power punches. Each handler belongs to one Bout, writes through its Commentary and ends the
// bout through setResult. A is always the attacker of the exchange, D his opponent.

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/boxer.h"

namespace ringwald::engine {

class Bout;

// Warning values of the FoulTable: 0 low blow, 1 butting, 2 elbows, 3 holding and hitting;
// 4 to 6 draw no warning.
inline constexpr int kFoulColumns = 10;
// The warning value of a foul class ('A', 'B', 'C') at a column; -1 for a class with no row.
int FoulTableValue(char foulClass, int column);
// The message of a warning value, or 0 for none.
int FoulWarningMessage(int value);
// The message of an injury letter other than P (the swelling eye); 380 for an unknown letter.
int InjuryLetterMessage(char letter);

class InjuryHandler {
 public:
  explicit InjuryHandler(Bout& bout) : m_bout(bout) {}
  // D's next injury letter is narrated (P draws which eye swells), then D takes injury points.
  void injure(Boxer& a, Boxer& d);

 private:
  Bout& m_bout;
};

// The wound of a cut by the draw modulo 4: over the right eye, over the left, under the right,
// under the left.
inline constexpr std::array<std::uint16_t, 4> kCutWounds = {
    kWoundCutOverRightEye, kWoundCutOverLeftEye, kWoundCutUnderRightEye, kWoundCutUnderLeftEye};

class CutHandler {
 public:
  explicit CutHandler(Bout& bout) : m_bout(bout) {}
  // One draw picks the place of the cut; then D takes injury points. (Inline, in bout.h.)
  void cut(Boxer& a, Boxer& d);

 private:
  // The cut's line: a new cut, or what an old one over an eye does to his vision.
  void narrate(const Boxer& d, std::size_t place, bool again);

  Bout& m_bout;
};

class FoulHandler {
 public:
  explicit FoulHandler(Bout& bout) : m_bout(bout) {}
  // One draw picks the column of A's foul class; the warning (if any) is all a foul does.
  // (Inline, in bout.h.)
  void foul(Boxer& a);

 private:
  void warn(const Boxer& a, int column);

  Bout& m_bout;
};

class PowerPunchHandler {
 public:
  explicit PowerPunchHandler(Bout& bout) : m_bout(bout) {}
  // Hurts the opponent (9 points) when A's total has reached D's effective rating, otherwise
  // backs him up (5 points); narrated only while the bout goes on.
  void powerPunch(Boxer& a, Boxer& d);

 private:
  Bout& m_bout;
};

}  // namespace ringwald::engine
