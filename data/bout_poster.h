// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The poster a Bout is given to reach one league's files: implements the shared ResultPoster
// with PostBout. The desktop program posts at the moment of posting; the season command sets the
// date it wants.

#include <cstdint>
#include <ctime>
#include <optional>

#include "data/posting.h"
#include "records/bout_result.h"

namespace ringwald::data {

// A Bout's facts as posting's input.
FinishedBout ToFinishedBout(const records::BoutFacts& facts);

class BoutPoster final : public records::ResultPoster {
 public:
  // Posts at `when` (seconds since 1970), or at the current time when none is given.
  explicit BoutPoster(League& league, std::optional<std::time_t> when = std::nullopt)
      : m_league(&league), m_when(when) {}

  void setWhen(std::optional<std::time_t> when) { m_when = when; }
  // Marks the bouts posted from now on as fought for the division's title.
  void setTitle(bool title) { m_title = title; }

  bool postBout(const records::BoutFacts& facts) override;

  // The log number of the last bout posted through this poster; 0 before the first.
  std::uint32_t lastNumber() const { return m_lastNumber; }
  // Postings that failed (each reported), and why the last of them failed.
  int failures() const { return m_failures; }
  const Status& lastFailure() const { return m_lastFailure; }

 private:
  League* m_league;
  std::optional<std::time_t> m_when;
  bool m_title = false;
  std::uint32_t m_lastNumber = 0;
  int m_failures = 0;
  Status m_lastFailure;
};

}  // namespace ringwald::data
