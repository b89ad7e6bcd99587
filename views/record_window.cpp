// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/record_window.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <algorithm>

#include "data/boxer_file.h"
#include "data/boxer_name.h"
#include "data/history_file.h"
#include "data/history_record.h"
#include "data/titles.h"
#include "resources/string_ids.h"
#include "resources/string_table.h"
#include "ui/text_pane.h"
#include "views/title_entries.h"

namespace ringwald::views {

namespace {

constexpr char kModule[] = "RECORD";
constexpr int kLayoutErrorLine = 388;
constexpr int kTitleMaxLength = 128;

const ListWindowDefinition kRecordDefinition = {
    ui::ChildKind::Record, resources::kStrRecordHeader, kRecordColumns, 0, kModule,
    kLayoutErrorLine};

}  // namespace

RecordWindow::RecordWindow(const data::League& league, const RecordRequest& request,
                           QWidget* parent)
    : ListWindow(kRecordDefinition, parent), m_league(&league), m_division(request.division) {
  setObjectName(QStringLiteral("Record"));
}

std::optional<std::uint32_t> RecordWindow::dateOfLine(int line) const {
  if (line < 0 || static_cast<std::size_t>(line) >= m_dates.size()) return std::nullopt;
  return m_dates[static_cast<std::size_t>(line)];
}

int RecordWindow::currentLine() const { return pane() ? pane()->textCursor().blockNumber() : -1; }

void RecordWindow::replayCurrentLine() {
  const int line = currentLine();
  if (dateOfLine(line)) emit replayRequested(line);
}

bool RecordWindow::eventFilter(QObject* watched, QEvent* event) {
  // Qt delivers key presses to the pane but mouse events to its viewport, which is why Create
  // installs the filter on both.
  if (pane() && (watched == pane() || watched == pane()->viewport())) {
    if (event->type() == QEvent::MouseButtonDblClick) {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      // Puts the caret on the line under the mouse first, because replayCurrentLine goes by the
      // caret. Returning true then keeps the pane from selecting a word.
      pane()->setTextCursor(pane()->cursorForPosition(mouse->position().toPoint()));
      replayCurrentLine();
      return true;
    }
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      // Key_Return is the main key and Key_Enter the one on the keypad. Either is consumed even
      // when the line has nothing to replay.
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        replayCurrentLine();
        return true;
      }
    }
  }
  return ListWindow::eventFilter(watched, event);
}

std::unique_ptr<RecordWindow> RecordWindow::Create(const data::League& league,
                                                   const RecordRequest& request, QWidget* parent) {
  std::unique_ptr<RecordWindow> window(new RecordWindow(league, request, parent));
  window->createPane();
  if (ui::TextPane* pane = window->pane()) {
    pane->installEventFilter(window.get());
    pane->viewport()->installEventFilter(window.get());
  }
  window->m_info.firstKey = records::KeyOf(request.record);
  window->setWindowTitle(
      FormatTitle(kStrRecordTitle, data::FormatBoxerName(window->boxerKey()), kTitleMaxLength));
  // A window whose history cannot be shown whole is not made; its destruction clears the
  // pane-overflow flag that a full pane set.
  if (!FillHistory(*window, request.record)) return nullptr;
  window->selectLatestBout();
  return window;
}

records::BoxerKey RecordWindow::boxerKey() const {
  records::BoxerKey key;
  std::copy(m_info.firstKey.begin(), m_info.firstKey.end(), key.begin());
  return key;
}

bool RecordWindow::refresh() { return refresh(m_division); }

bool RecordWindow::refresh(records::Division division) {
  records::BoxerRecord record;
  if (!data::ReadBoxer(league(), division, boxerKey(), record)) return false;
  pane()->setPaneText(QString());
  m_dates.clear();
  const bool filled = FillHistory(*this, record);
  selectLatestBout();
  return filled;
}

bool RecordWindow::takeBout() {
  if (m_dates.empty() || m_historyStem.empty()) return refresh();
  // The log's new entries first, so that a new title bout is marked as its line goes in; a log
  // that cannot be read (reported) marks none, and the lines still go in.
  const bool followed = roster::FollowLog(league(), m_log, [this](const data::LoggedBout& e) {
                          takeTitleEntry(e);
                        }).ok();
  // The new lines go after the last one, wherever the caret stands.
  pane()->moveCursor(QTextCursor::End);
  const data::Result<data::HistoryTail> tail =
      data::ListHistoryAfter(league(), m_historyStem, m_dates.back(),
                             [this](const data::HistoryRecord& r) { return appendRecord(r); });
  if (tail == data::HistoryTail::DateMissing) return refresh();
  selectLatestBout();
  return followed && tail == data::HistoryTail::Listed;
}

void RecordWindow::selectLatestBout() {
  if (pane() == nullptr || m_dates.empty()) return;
  // The last line is the empty one after the last bout's line break.
  const int line = static_cast<int>(m_dates.size()) - 1;
  pane()->setTextCursor(QTextCursor(pane()->document()->findBlockByNumber(line)));
  pane()->ensureCursorVisible();
}

ui::MdiChild* CreateRecordChild(const data::League& league, const RecordRequest& request) {
  return RecordWindow::Create(league, request).release();
}

void RecordWindow::takeTitleEntry(const data::LoggedBout& entry) {
  if (!data::IsTitleBoutEvent(data::ApplyLogEntry(m_titles, entry))) return;
  const records::BoxerKey key = boxerKey();
  for (const auto& [boxer, date] :
       {std::pair{records::KeyOf(entry.bout.first), entry.sides[0].date},
        std::pair{records::KeyOf(entry.bout.second), entry.sides[1].date}}) {
    if (boxer != key) continue;
    m_titleDates.insert(std::upper_bound(m_titleDates.begin(), m_titleDates.end(), date), date);
  }
}

void RecordWindow::startHistory(const records::BoxerRecord& record) {
  m_historyStem = data::HistoryStemOf(record);
  m_titles = data::Championships{};
  m_log = {};
  m_titleDates.clear();
  // Only title bouts and vacatings change a title, so they are all that is read of the log (through
  // its index of them where it has it); the follower's mark is the log's last entry. A log that
  // cannot be read marks no title bouts.
  if (!ReadTitleEntries(league(), m_log,
                        [this](const data::LoggedBout& e) { takeTitleEntry(e); })) {
    m_titles = data::Championships{};
    m_log = {};
    m_titleDates.clear();
  }
}

bool RecordWindow::appendRecord(const data::HistoryRecord& r) {
  const data::HistoryEntry entry = data::ParseHistoryRecord(r);
  const auto date = static_cast<std::uint32_t>(entry.date);
  m_dates.push_back(date);
  std::string line = data::FormatHistoryLine(entry);
  // A title bout's line says so after its figures.
  if (std::binary_search(m_titleDates.begin(), m_titleDates.end(), date)) {
    line += '\t' + std::string(resources::LoadString(resources::kStrTitleBoutMark));
  }
  return ListWindow::AppendLine(*pane(), line + "\r\n");
}

bool FillHistory(RecordWindow& window, const records::BoxerRecord& record) {
  if (window.pane() == nullptr) return false;
  window.startHistory(record);
  // A full pane stops the listing, and the window is not filled.
  return data::ListHistory(window.league(), data::HistoryStemOf(record),
                           [&](const data::HistoryRecord& r) { return window.appendRecord(r); })
      .ok();
}

}  // namespace ringwald::views
