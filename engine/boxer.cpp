// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/boxer.h"

#include <cstring>

#include "engine/bout.h"
#include "engine/messages.h"

namespace ringwald::engine {
namespace {

struct ClassLetter {
  std::uint16_t code;
  std::uint16_t scoringClass;
};

constexpr ClassLetter kClassLetters[] = {{'B', 0}, {'E', 1}, {'H', 2}, {'K', 3}, {'L', 4},
                                         {'N', 5}, {'O', 6}, {'R', 7}, {'U', 8}, {'V', 9}};

constexpr std::int16_t kTopClass = 9;
constexpr std::int16_t kSkippedClass = 6;  // a shift never lands here

// A name field of the key: trailing spaces go, and the text ends at a NUL as a C string would.
template <std::size_t N>
std::uint8_t ReadName(const char* field, std::array<char, N>& out) {
  std::size_t length = N;
  while (length > 0 && field[length - 1] == ' ') --length;
  // Whatever follows a NUL is dropped: "JOE", a NUL and leftover characters give length 3. A name
  // may fill all N characters, so out carries no terminator and the returned length must travel
  // with it.
  const void* nul = std::memchr(field, '\0', length);
  if (nul) length = static_cast<std::size_t>(static_cast<const char*>(nul) - field);
  std::memcpy(out.data(), field, length);
  return static_cast<std::uint8_t>(length);
}

struct RecordCacheEntry {
  records::BoxerRecord record;
  bool valid = false;
  RecordReading reading;
};

// A bout reads two records, so two entries serve a run of bouts between one pair.
struct RecordCache {
  std::array<RecordCacheEntry, 2> entries;
  std::size_t next = 0;
};

thread_local RecordCache t_recordCache;

}  // namespace

const RecordReading& ReadBoxerRecord(const records::BoxerRecord& record) {
  RecordCache& cache = t_recordCache;
  for (const RecordCacheEntry& entry : cache.entries) {
    if (entry.valid && entry.record.bytes == record.bytes) return entry.reading;
  }
  // A miss overwrites the two entries in turn, so a third record displaces the one stored longest
  // ago, and a reference handed out earlier may then show another boxer. The lookup compares all
  // the record's bytes, so an edited record under the same name is parsed anew.
  RecordCacheEntry& entry = cache.entries[cache.next];
  cache.next = (cache.next + 1) % cache.entries.size();
  entry.reading = RecordReading{};
  entry.reading.lastNameLength = ReadName(record.bytes.data(), entry.reading.lastName);
  entry.reading.firstNameLength = ReadName(record.bytes.data() + 16, entry.reading.firstName);
  ReadProfileText(ProfileTextOf(record), entry.reading.profile);
  entry.record = record;
  entry.valid = true;
  return entry.reading;
}

// The class of every code below 128: a letter's class, any other code itself.
constexpr std::array<std::uint8_t, 128> kClassOfCode = [] {
  std::array<std::uint8_t, 128> classes{};
  for (std::size_t code = 0; code < classes.size(); ++code) {
    classes[code] = static_cast<std::uint8_t>(code);
  }
  for (const auto& letter : kClassLetters) {
    classes[letter.code] = static_cast<std::uint8_t>(letter.scoringClass);
  }
  return classes;
}();

std::uint16_t ScoringClassOf(std::uint16_t classCode) {
  return classCode < kClassOfCode.size() ? kClassOfCode[classCode] : classCode;
}

std::uint16_t ShiftedClass(std::uint16_t scoringClass, std::int8_t d) {
  // Class 5 shifted by +1 would give 6 and becomes 7; 7 shifted by -1 becomes 5; 8 shifted by +3
  // stops at 9. With d at 0 a class of 6 stays 6.
  int s = static_cast<std::int16_t>(scoringClass) + d;
  if (s > kTopClass) {
    s = kTopClass;
  } else if (s < 0) {
    s = 0;
  } else if (s == kSkippedClass && d > 0) {
    s = kSkippedClass + 1;
  } else if (s == kSkippedClass && d < 0) {
    s = kSkippedClass - 1;
  }
  return static_cast<std::uint16_t>(s);
}

Boxer::Boxer(Bout& bout, const records::BoxerRecord& record)
    : m_bout(&bout), m_division(bout.division()) {
  m_key = records::KeyOf(record);
  const RecordReading& reading = ReadBoxerRecord(record);
  profile = reading.profile;
  m_lastName = reading.lastName;
  m_firstName = reading.firstName;
  m_lastNameLength = reading.lastNameLength;
  m_firstNameLength = reading.firstNameLength;
  std::memcpy(m_fullName.data(), m_firstName.data(), m_firstNameLength);
  m_fullName[m_firstNameLength] = ' ';
  std::memcpy(m_fullName.data() + m_firstNameLength + 1, m_lastName.data(), m_lastNameLength);
  m_fullNameLength = static_cast<std::uint8_t>(m_firstNameLength + 1 + m_lastNameLength);

  startBout();
}

void Boxer::startBout() {
  scoringClass = ScoringClassOf(profile.classCode);
  // A boxer with an alternate rating is judged by it on one bout in six.
  effectiveRating = profile.tkoRating;
  if (profile.altTkoRating > 0 && m_bout->random().rand() % 6 == 0) {
    effectiveRating = profile.altTkoRating;
  }
  stoppageThreshold = static_cast<std::uint16_t>(effectiveRating / 2);
  if (stoppageThreshold < kMinimumStoppageThreshold) stoppageThreshold = kMinimumStoppageThreshold;
  pattern = &kNoPattern;
  roundPoints = 0;
  totalPoints = 0.0f;
  knockdownsScored = 0;
  knockdownPoints = 0;
  injuryPoints = 0;
  woundFlags = 0;
  injuryCursor = 0;
  roundMarkOff = 0;
  roundMarkDef = 0;
}

void Boxer::applyClassShift() {
  // The difference wraps to eight bits before it is read as signed, so 200 counts as -56. The
  // result replaces scoringClass, so a second call would shift the class again.
  auto d = static_cast<std::int8_t>(
      static_cast<std::uint8_t>(opponent().profile.shiftGiven - profile.shiftSelf));
  scoringClass = ShiftedClass(scoringClass, d);
}

void Boxer::winByTko() {
  bout().commentary().sayName(msg::kWinsByTko, *this);
  bout().setResult(this, records::BoutResult::Tko);
}

char Boxer::nextInjury() {
  const std::size_t length = profile.injuryOrder.length;
  if (length == 0) return '\0';
  // The cursor may rest one past the end between calls and wraps only when next read: three
  // letters are served at 0, 1, 2 and then 0 again.
  if (injuryCursor >= length) injuryCursor = 0;
  return profile.injuryOrder.chars[injuryCursor++];
}

void Boxer::addKnockdownPoints(std::uint16_t points) {
  knockdownPoints = static_cast<std::uint16_t>(knockdownPoints + points);
  if (knockdownPoints >= stoppageThreshold) {
    bout().commentary().sayName(msg::kWinsByTko, opponent());
    bout().setResult(&opponent(), records::BoutResult::Tko);
  }
}

void Boxer::physicianStops() {
  bout().commentary().sayName(msg::kPhysicianStops, opponent());
  bout().setResult(&opponent(), records::BoutResult::PhysicianTko);
}

}  // namespace ringwald::engine
