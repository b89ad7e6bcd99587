// SPDX-License-Identifier: GPL-3.0-or-later
#include "league/log_tail.h"

#include <limits>
#include <vector>

namespace ringwald::roster {

data::Status ReadLogTail(const data::League& league, LogPosition& position,
                         const std::function<void(const data::LoggedBout&)>& each) {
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
    for (; asked < kLogTailAhead && from > position.last &&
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
