// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/title_entries.h"

namespace ringwald::views {

bool IsTitleEntry(const data::LoggedBout& entry) {
  return entry.kind == data::EntryKind::Vacated || entry.bout.title;
}

data::Status ReadTitleEntries(const data::League& league, roster::LogPosition& position,
                              const std::function<void(const data::LoggedBout&)>& take) {
  data::Status read = roster::BeginPartialReading(league, position);
  if (read) {
    read = data::ListTitleEntries(league, [&](const data::LoggedBout& e) {
      if (e.number > position.last) return false;
      if (roster::TakeReadEntry(position, e)) take(e);
      return true;
    });
  }
  if (read) read = roster::EndPartialReading(league, position, IsTitleEntry);
  return read;
}

}  // namespace ringwald::views
