// SPDX-License-Identifier: GPL-3.0-or-later
#include "league/log_follow.h"

#include <algorithm>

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
  data::LoggedBout entry;
  std::vector<std::uint32_t> still;
  for (std::size_t i = 0; i < position.unfinished.size(); ++i) {
    const std::uint32_t number = position.unfinished[i];
    const data::Result<data::LogLookup> found = data::ReadBout(league, number, entry);
    if (!found) {
      still.insert(still.end(), position.unfinished.begin() + static_cast<std::ptrdiff_t>(i),
                   position.unfinished.end());
      position.unfinished = std::move(still);
      return found.status();
    }
    if (*found == data::LogLookup::Missing) continue;  // rolled back and gone
    if (!IsFinished(entry)) {
      still.push_back(number);
      continue;
    }
    each(entry);
  }
  position.unfinished = std::move(still);
  for (;;) {
    const data::Result<data::LogLookup> found = data::ReadBout(league, position.last + 1, entry);
    if (!found) return found.status();
    if (*found == data::LogLookup::Missing) return {};
    if (NoteEntry(position, entry)) each(entry);
  }
}

}  // namespace ringwald::roster
