// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One fighter inside a Bout: identity and profile read from his record, the stoppage figures
// derived for this bout, and the counters the bout changes. The Bout builds both Boxers and
// links each to the other as opponent; nothing here allocates.

#include <array>
#include <cassert>
#include <cstdint>
#include <string_view>

#include "engine/pattern_table.h"
#include "engine/profile_text.h"
#include "records/boxer_record.h"
#include "records/division.h"

namespace ringwald::engine {

class Bout;

// What a Boxer reads from his record: the names of the key and the profile.
struct RecordReading {
  BoxerProfile profile;
  std::array<char, 16> lastName{};
  std::array<char, 16> firstName{};
  std::uint8_t lastNameLength = 0;
  std::uint8_t firstNameLength = 0;
};

// Reads a record. The same pair of records is often fought thousands of times over (odds,
// calibration), so each thread remembers the last records it read: the reading returned stays
// valid until this thread's next call.
const RecordReading& ReadBoxerRecord(const records::BoxerRecord& record);

// Wound bits of `woundFlags`.
inline constexpr std::uint16_t kWoundRightEyeSwelling = 0x0001;
inline constexpr std::uint16_t kWoundLeftEyeSwelling = 0x0002;
inline constexpr std::uint16_t kWoundCutOverRightEye = 0x0800;
inline constexpr std::uint16_t kWoundCutOverLeftEye = 0x1000;
inline constexpr std::uint16_t kWoundCutUnderRightEye = 0x2000;
inline constexpr std::uint16_t kWoundCutUnderLeftEye = 0x4000;

inline constexpr std::uint16_t kMinimumStoppageThreshold = 15;

// The scoring class of a classCode: the ten letters B E H K L N O R U V give 0 to 9; any other
// code is taken as the class itself (the class shift brings it into 0 to 9).
std::uint16_t ScoringClassOf(std::uint16_t classCode);

// The start-of-bout class shift of a class by the 8-bit difference d (opponent's shiftGiven
// minus own shiftSelf): clamped to 0 to 9, and a shift never lands on 6.
std::uint16_t ShiftedClass(std::uint16_t scoringClass, std::int8_t d);

class Boxer {
 public:
  // Reads the record; draws one number from the bout's generator when altTkoRating is set.
  Boxer(Bout& bout, const records::BoxerRecord& record);
  Boxer(const Boxer&) = delete;
  Boxer& operator=(const Boxer&) = delete;

  std::string_view lastName() const { return {m_lastName.data(), m_lastNameLength}; }
  std::string_view firstName() const { return {m_firstName.data(), m_firstNameLength}; }
  // "first last", as every narration line names him.
  std::string_view fullName() const { return {m_fullName.data(), m_fullNameLength}; }
  std::string_view historyStem() const { return profile.historyStem.view(); }
  const records::BoxerKey& key() const { return m_key; }
  records::Division division() const { return m_division; }

  Bout& bout() const { return *m_bout; }
  Boxer& opponent() const { return *m_opponent; }
  void setOpponent(Boxer& other) { m_opponent = &other; }

  // Activity of a round (1 to 15); 0 outside them.
  std::int16_t activityIn(std::uint16_t round) const {
    return (round >= 1 && round <= kActivityRounds) ? profile.activity[round - 1] : 0;
  }
  // Kinds 0 to 18; the pattern table names no other.
  std::uint32_t offenseFlagsOf(int kind) const {
    assert(kind >= 0 && kind < kExchangeKinds);
    return profile.offenseFlags[static_cast<std::size_t>(kind)];
  }
  std::uint32_t defenseFlagsOf(int kind) const {
    assert(kind >= 0 && kind < kExchangeKinds);
    return profile.defenseFlags[static_cast<std::size_t>(kind)];
  }

  // The figures of a new bout: the scoring class and stoppage threshold from the profile (one
  // draw of the bout's generator when altTkoRating is set) and every counter back to 0.
  void startBout();
  void resetRound() { roundPoints = 0; }
  void applyClassShift();
  // Adds points to the round (truncated) and the bout (kept whole); a round total that reaches
  // the opponent's stoppage threshold wins by TKO, and the caller carries on.
  void award(float points) {
    // Whole points only count in the round: each award's fraction is lost.
    // The conversion truncates toward zero.
    const float sum = static_cast<float>(roundPoints) + points;
    roundPoints = static_cast<std::uint16_t>(static_cast<std::int32_t>(sum));
    if (roundPoints >= m_opponent->stoppageThreshold) winByTko();
    totalPoints += points;
  }
  // award() of a whole number of points: the round total takes it as an integer, which is
  // exactly what the float sum and its truncation give for whole points.
  void awardWhole(std::uint16_t points) {
    roundPoints = static_cast<std::uint16_t>(roundPoints + points);
    if (roundPoints >= m_opponent->stoppageThreshold) winByTko();
    totalPoints += static_cast<float>(points);
  }
  // The next letter of injuryOrder, in turn and round again; NUL when it is empty.
  char nextInjury();
  // True when the wound was already there; otherwise records it and returns false.
  bool markWound(std::uint16_t bit) {
    if (woundFlags & bit) return true;
    woundFlags = static_cast<std::uint16_t>(woundFlags | bit);
    return false;
  }
  // Knockdown points against him; reaching his stoppage threshold stops the bout for the
  // opponent (referee, Tko).
  void addKnockdownPoints(std::uint16_t points);
  // Two injury points against him; passing his stoppage threshold brings in the ringside
  // physician (PhysicianTko for the opponent).
  void addInjuryPoints() {
    injuryPoints = static_cast<std::uint16_t>(injuryPoints + 2);
    // Strictly past the threshold: reaching it is not yet enough for the physician.
    if (injuryPoints > stoppageThreshold) physicianStops();
  }

  BoxerProfile profile;
  std::uint16_t scoringClass = 0;
  std::uint16_t effectiveRating = 0;
  std::uint16_t stoppageThreshold = 0;

  const ExchangePattern* pattern = &kNoPattern;  // a row of kPatternTable once drawn
  std::uint16_t roundPoints = 0;
  float totalPoints = 0.0f;
  std::uint16_t knockdownsScored = 0;
  std::uint16_t knockdownPoints = 0;
  std::uint16_t injuryPoints = 0;
  std::uint16_t woundFlags = 0;
  std::uint16_t injuryCursor = 0;
  // Round markers of the instruction tests; nothing in a bout assigns them.
  std::uint16_t roundMarkOff = 0;
  std::uint16_t roundMarkDef = 0;

 private:
  // His round total reached the opponent's threshold: the TKO is his.
  [[gnu::cold]] void winByTko();
  // His injury points passed his threshold: the physician stops the bout for the opponent.
  [[gnu::cold]] void physicianStops();

  Bout* m_bout;
  Boxer* m_opponent = nullptr;
  records::BoxerKey m_key{};
  records::Division m_division = 0;
  std::array<char, 16> m_lastName{};
  std::array<char, 16> m_firstName{};
  std::array<char, 33> m_fullName{};
  std::uint8_t m_lastNameLength = 0;
  std::uint8_t m_firstNameLength = 0;
  std::uint8_t m_fullNameLength = 0;
};

}  // namespace ringwald::engine
