// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Record window: one boxer's fight history, one line per bout, oldest first, under the header
// " Date\tOpponent\tResult\tRecord". At most one is open per boxer (the MDI bookkeeping activates
// the open one instead of making another); after each of the boxer's bouts it appends the new
// line, reading only the records after the last one it shows.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/history_record.h"
#include "data/league.h"
#include "data/titles.h"
#include "league/log_follow.h"
#include "records/boxer_record.h"
#include "records/division.h"
#include "views/list_window.h"
#include "views/record_request.h"

namespace ringwald::views {

inline constexpr int kStrRecordTitle = 287;  // " Record - %s"
inline constexpr int kRecordColumns[] = {12, 47, 63};

class RecordWindow : public ListWindow {
  Q_OBJECT
 public:
  // Makes the window for the request's boxer, titled and filled. Returns nullptr (and leaves no
  // window behind) when the history cannot be read or does not fit in the pane.
  static std::unique_ptr<RecordWindow> Create(const data::League& league,
                                              const RecordRequest& request,
                                              QWidget* parent = nullptr);

  // The boxer shown (the ChildInfo's first key).
  records::BoxerKey boxerKey() const;
  // The division of the boxer file the window was opened from.
  records::Division division() const { return m_division; }
  // The league the boxer's files are read from.
  const data::League& league() const { return *m_league; }

  // Reads the boxer again from the division's boxer file (the window's own, or `division`),
  // empties the pane and fills it again. Returns false when the boxer cannot be read (the old lines
  // stay) or the fill stopped (the lines appended so far stay). The caller turns
  // the pane's painting off around it.
  bool refresh() override;
  [[nodiscard]] bool refresh(records::Division division);
  // Appends the lines of the records dated after the last line shown, with the latest bout
  // selected; refills the window when that record is gone (an undo) or it shows none yet.
  bool takeBout() override;

  // The date of the history record on the pane's line `line` (0 the first), or nullopt.
  std::optional<std::uint32_t> dateOfLine(int line) const;
  // The line of the pane's caret.
  int currentLine() const;
  // Appends the line of one history record (with the title bout mark when it was one) and
  // notes its date (FillHistory). False when the pane is full.
  [[nodiscard]] bool appendRecord(const data::HistoryRecord& record);
  // Reads the whole log for the boxer's title bouts and notes the history file the lines come
  // from (FillHistory, before the first line).
  void startHistory(const records::BoxerRecord& record);

  // Asks for the bout of the caret's line again, as a double click or Enter on the line and the
  // menu command do: emits replayRequested when the line is a bout of the history.
  void replayCurrentLine();
  // Puts the caret on the line of the latest bout (the last one), so that Enter fights it again;
  // a window opens, and is refilled, with it selected.
  void selectLatestBout();

 signals:
  // The bout of history line `line` (0 the first) is to be fought again; the desktop program
  // opens its Bout window.
  void replayRequested(int line);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  RecordWindow(const data::League& league, const RecordRequest& request, QWidget* parent);

  const data::League* m_league;
  records::Division m_division = 0;
  std::string m_historyStem;           // of the boxer as last read
  std::vector<std::uint32_t> m_dates;  // one per pane line, in order
  // The titles as of m_log's place in the bout log, and the history dates of the boxer's bouts
  // that counted as title bouts (ascending), kept up with the log as bouts are posted.
  data::Championships m_titles;
  roster::LogPosition m_log;
  std::vector<std::uint32_t> m_titleDates;
  void takeTitleEntry(const data::LoggedBout& entry);
};

// Appends the boxer's history to the window's pane, a line per record in date order. Returns true
// when the history was shown completely (also when the boxer has none), false when the file
// cannot be read or a full pane stopped the fill.
[[nodiscard]] bool FillHistory(RecordWindow& window, const records::BoxerRecord& record);

// The frame's factory of Record windows (FrameHooks::createRecordWindow): the new window,
// owned by the caller, or nullptr.
ui::MdiChild* CreateRecordChild(const data::League& league, const RecordRequest& request);

}  // namespace ringwald::views
