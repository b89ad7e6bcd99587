// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Record window: one boxer's fight history, one line per bout, oldest first, under the header
// " Date\tOpponent\tResult\tRecord". At most one is open per boxer (the MDI bookkeeping activates
// the open one instead of making another); after each of the boxer's bouts it is refilled.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "data/league.h"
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

  // The date of the history record on the pane's line `line` (0 the first), or nullopt.
  std::optional<std::uint32_t> dateOfLine(int line) const;
  // The line of the pane's caret.
  int currentLine() const;
  // Notes the date of the next line appended (FillHistory).
  void noteLineDate(std::uint32_t date) { m_dates.push_back(date); }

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
  std::vector<std::uint32_t> m_dates;  // one per pane line, in order
};

// Appends the boxer's history to the window's pane, a line per record in date order. Returns true
// when the history was shown completely (also when the boxer has none), false when the file
// cannot be read or a full pane stopped the fill.
[[nodiscard]] bool FillHistory(RecordWindow& window, const records::BoxerRecord& record);

// The frame's factory of Record windows (FrameHooks::createRecordWindow): the new window,
// owned by the caller, or nullptr.
ui::MdiChild* CreateRecordChild(const data::League& league, const RecordRequest& request);

}  // namespace ringwald::views
