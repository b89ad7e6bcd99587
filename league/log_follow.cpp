// SPDX-License-Identifier: GPL-3.0-or-later
#include "league/log_follow.h"

#include <algorithm>
#include <limits>

namespace ringwald::roster {

bool IsFinished(const data::LoggedBout& entry) {
  return entry.state != data::BoutState::Posting && entry.state != data::BoutState::Undoing;
}

bool NoteEntry(LogPosition& position, const data::LoggedBout& entry) {
  position.last = std::max(position.last, entry.number);
  if (IsFinished(entry)) return true;
  position.unfinished.push_back(entry.number);
  return false;
}

data::Status BeginPartialReading(const data::League& league, LogPosition& position) {
  position = {};
  const data::Result<std::uint32_t> last = data::LastLogNumber(league);
  if (!last) return last.status();
  position.last = *last;
  return {};
}

bool TakeReadEntry(LogPosition& position, const data::LoggedBout& entry) {
  if (entry.number > position.last) return false;
  if (IsFinished(entry)) return true;
  position.unfinished.push_back(entry.number);
  return false;
}

data::Status EndPartialReading(const data::League& league, LogPosition& position,
                               const std::function<bool(const data::LoggedBout&)>& wasRead) {
  const data::Status listed = data::ListUnfinishedEntries(league, [&](const data::LoggedBout& e) {
    if (e.number <= position.last && !wasRead(e)) position.unfinished.push_back(e.number);
    return true;
  });
  std::vector<std::uint32_t>& unfinished = position.unfinished;
  std::sort(unfinished.begin(), unfinished.end());
  unfinished.erase(std::unique(unfinished.begin(), unfinished.end()), unfinished.end());
  return listed;
}

data::Status FollowLog(const data::League& league, LogPosition& position,
                       const std::function<void(const data::LoggedBout&)>& each) {
  // Opening the log costs more than reading the one or two entries a bout adds: one opening looks
  // for the waiting entries and the next few numbers, and the log is opened again only when all
  // of those were there.
  std::vector<std::uint32_t> waiting = std::move(position.unfinished);
  position.unfinished.clear();
  const std::uint32_t lastMet = position.last;
  // The waiting entries not reached yet when a reading fails stay noted.
  std::size_t reached = 0;
  bool more = true;
  while (more) {
    std::vector<std::uint32_t> numbers(waiting.begin() + static_cast<std::ptrdiff_t>(reached),
                                       waiting.end());
    const std::uint32_t from = position.last + 1;
    std::uint32_t asked = 0;
    for (; asked < kFollowAhead && from > position.last &&
           from + asked <= std::numeric_limits<std::uint32_t>::max() - 1;
         ++asked) {
      numbers.push_back(from + asked);
    }
    bool gap = false;
    const data::Status listed =
        data::ListNumberedEntries(league, numbers, [&](const data::LoggedBout& e) {
          if (e.number <= lastMet) {
            // A waiting entry: the ones before it that the listing passed over are gone.
            while (reached < waiting.size() && waiting[reached] < e.number) ++reached;
            ++reached;
            if (IsFinished(e)) {
              each(e);
            } else {
              position.unfinished.push_back(e.number);
            }
            return true;
          }
          if (e.number != position.last + 1) {
            gap = true;
            return false;
          }
          if (NoteEntry(position, e)) each(e);
          return true;
        });
    if (!listed) {
      position.unfinished.insert(position.unfinished.end(),
                                 waiting.begin() + static_cast<std::ptrdiff_t>(reached),
                                 waiting.end());
      return listed;
    }
    reached = waiting.size();  // every waiting entry was looked for
    more = !gap && asked > 0 && position.last == from + asked - 1;
  }
  return {};
}

}  // namespace ringwald::roster
