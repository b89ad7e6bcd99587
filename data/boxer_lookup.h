// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A boxer found by the name someone typed: the terminal program's commands and the roster tools
// look boxers up here, with one order of precedence and one wording of the failures.
//
// A name fits, in this order: the text FormatBoxerName shows (case and the blanks between the
// names need not match); else every boxer whose whole last name it is ("SMITH" before
// "SMITHSON"); else every boxer whose last name begins with it. One fit finds the boxer.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "records/boxer_record.h"

namespace ringwald::data {

struct BoxerMatch {
  std::vector<std::size_t> fits;  // indices into the keys searched, in their order
  bool found() const { return fits.size() == 1; }
};

// The boxers of `keys` that `name` fits at the first level of precedence that any fits.
BoxerMatch FindBoxerByName(const std::vector<records::BoxerKey>& keys, std::string_view name);

// True when `name` fits the boxer at any level: his shown name, his whole last name or its start
// ("smi" fits SMITH and SMITHSON alike). For filters that keep every boxer a name may mean.
bool NameFitsBoxer(std::string_view name, const records::BoxerKey& key);

// Why a match found no boxer, in the division's words: "no boxer of Heavyweight is named 'X'",
// or "'X' fits more than one boxer of Heavyweight:" and one line per fitting boxer. The name is
// shown as Echoed shows it. Empty when the match found its boxer.
std::string BoxerMatchError(int division, std::string_view name,
                            const std::vector<records::BoxerKey>& keys, const BoxerMatch& match);

}  // namespace ringwald::data
