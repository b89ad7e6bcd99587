// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bout log's entries that make and unmake titles, read for a window that shows titles and
// then follows the whole log as bouts are posted.

#include <functional>

#include "data/bout_log.h"
#include "data/league.h"
#include "data/status.h"
#include "league/log_follow.h"

namespace ringwald::views {

// The entries that can change a title: every other bout leaves them as they stand.
bool IsTitleEntry(const data::LoggedBout& entry);

// Hands `take` each title entry up to the log's last one, through the log's index of them where
// it has it, and leaves `position` there for following the log from then on.
data::Status ReadTitleEntries(const data::League& league, roster::LogPosition& position,
                              const std::function<void(const data::LoggedBout&)>& take);

}  // namespace ringwald::views
