#pragma once
// The bridge from a finished Bout to the division files: implements the engine's ResultPoster
// with PostBoutResult. The desktop program posts at the moment of posting; the season command
// sets the date it wants.

#include <ctime>
#include <optional>

#include "data/posting.h"
#include "engine/result_poster.h"

namespace ringwald::data {

// The engine's facts of one boxer as the data layer's posting input.
BoutPosting ToBoutPosting(const engine::PostingFacts& facts);

class BoutPoster final : public engine::ResultPoster {
 public:
  // Posts at `when` (seconds since 1970), or at the current time when none is given.
  explicit BoutPoster(std::optional<std::time_t> when = std::nullopt) : m_when(when) {}

  void setWhen(std::optional<std::time_t> when) { m_when = when; }

  int postResult(const engine::PostingFacts& facts) override;

 private:
  std::optional<std::time_t> m_when;
};

}  // namespace ringwald::data
