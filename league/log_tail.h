// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A window's look at the bout log after a bout: what FollowLog hands, read with the log opened
// once. Opening the log costs more than reading the one or two entries a bout adds, so a window
// that takes each bout as it is posted reads the entries it waits for and the next few numbers
// in one opening, and opens the log again only when all of those were there.

#include <functional>

#include "data/bout_log.h"
#include "data/league.h"
#include "data/status.h"
#include "league/log_follow.h"

namespace ringwald::roster {

// The numbers after position.last that one opening asks for.
inline constexpr std::uint32_t kLogTailAhead = 8;

// Hands `each` what FollowLog would, in the same order: the entries met unfinished before that
// have finished (those still unfinished stay noted, those rolled back and gone are dropped), then
// the entries after position.last up to the first number the log does not hold. Fails when the
// log cannot be read (reported); the position keeps what was handed over.
data::Status ReadLogTail(const data::League& league, LogPosition& position,
                         const std::function<void(const data::LoggedBout&)>& each);

}  // namespace ringwald::roster
