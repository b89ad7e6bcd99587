// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The events an exchange can end in besides knockouts and knockdowns: injuries, cuts, fouls and
// power punches. Each handler belongs to one Bout, writes through its Commentary and ends the
// bout through setResult. A is always the attacker of the exchange, D his opponent.

#include <cstdint>

namespace ringwald::engine {

class Bout;
class Boxer;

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

class CutHandler {
 public:
  explicit CutHandler(Bout& bout) : m_bout(bout) {}
  // One draw picks the place of the cut; then D takes injury points.
  void cut(Boxer& a, Boxer& d);

 private:
  Bout& m_bout;
};

class FoulHandler {
 public:
  explicit FoulHandler(Bout& bout) : m_bout(bout) {}
  // One draw picks the column of A's foul class; the warning (if any) is all a foul does.
  void foul(Boxer& a);

 private:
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
