#pragma once
// The poster a Bout is given to reach the division files: implements the shared ResultPoster
// with PostBoutResult. The desktop program posts at the moment of posting; the season command
// sets the date it wants.

#include <ctime>
#include <optional>

#include "data/posting.h"
#include "records/bout_result.h"

namespace ringwald::data {

class BoutPoster final : public records::ResultPoster {
 public:
  // Posts at `when` (seconds since 1970), or at the current time when none is given.
  explicit BoutPoster(std::optional<std::time_t> when = std::nullopt) : m_when(when) {}

  void setWhen(std::optional<std::time_t> when) { m_when = when; }

  int postResult(const records::PostingFacts& facts) override;

 private:
  std::optional<std::time_t> m_when;
};

}  // namespace ringwald::data
