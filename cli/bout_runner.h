// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Fights one bout for the terminal: the narration, one pane line per output line, then, for a
// bout of raw records (`resultLine`), a machine-readable result line
//   RESULT code=<0-4> winner=<first|second|none> stoppageRound=<n|->
// Posting (when a poster is given) happens as the bout is destroyed, after the narration; with
// `showSeed` a line on stderr names the bout's log number (once posted) and its seed:
//   BOUT number=<n> seed=<s>      or      BOUT seed=<s>

#include <cstdint>
#include <ostream>
#include <string>

#include "data/bout_poster.h"
#include "engine/bout.h"

namespace ringwald::cli {

// Returns kExitOk when the bout was fought to its end, kExitFailure otherwise (the reason is on
// stderr). A `heading` (a title bout's) is the narration's first line.
int RunNarratedBout(const engine::BoutRequest& request, std::uint16_t seed,
                    data::BoutPoster* poster, bool showSeed, std::ostream& out,
                    const std::string& heading = {}, bool resultLine = false);

// The result line of a finished bout, without line break.
std::string ResultLine(const engine::Bout& bout);

// Reads a boxer record kept as text: the 43 key bytes, then the profile text; one trailing line
// break is ignored. Returns an empty string on success, otherwise what is wrong (naming `path`).
std::string ReadRawRecord(const std::string& path, records::BoxerRecord& record);

// Parses a whole decimal number in [low, high]; an empty string on success, otherwise what is
// wrong with option `name`.
std::string ParseBoundedNumber(const std::string& text, const char* name, long low, long high,
                               long& value);

}  // namespace ringwald::cli
