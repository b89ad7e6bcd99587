// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// ringwald-cli fight --json: the bout as one JSON document in the commands' one vocabulary
// (json_output.h). The outcome is the first boxer's; the narration is an array of the bout
// window's lines; the seed fights the bout again.

#include <cstdint>
#include <optional>
#include <ostream>

#include "data/bout_poster.h"
#include "engine/bout.h"

namespace ringwald::cli {

// Fights the bout, posts it through `poster` (may be nullptr; "number" is its number in the
// league's bout log once posted, as `bouts` lists it) and writes the document to `out`. `division`
// is empty for a bout of raw records; `loggedNumber` is the number of a logged bout fought again
// (replay). `title`: a title bout, whose "title" field is true and whose narration opens with
// its heading (data::TitleBoutHeading). Returns as RunNarratedBout does.
int RunBoutAsJson(const engine::BoutRequest& request, std::uint16_t seed, data::BoutPoster* poster,
                  std::optional<int> division, std::ostream& out,
                  std::optional<std::uint32_t> loggedNumber = std::nullopt, bool title = false);

}  // namespace ringwald::cli
