// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/statistics_window.h"

#include <QApplication>
#include <QFontMetrics>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <algorithm>
#include <cstring>
#include <iterator>

#include "data/ratings_file.h"
#include "data/ratings_record.h"
#include "resources/error_report.h"
#include "resources/string_ids.h"
#include "resources/string_table.h"
#include "ui/pane_font.h"
#include "ui/qt_text.h"
#include "ui/text_pane.h"

namespace ringwald::views {
namespace {

constexpr char kModule[] = "STATS";
constexpr int kLayoutErrorLine = 438;
constexpr int kBadSortKeyLine = 646;
constexpr int kTitleMaxLength = 128;
constexpr int kDivisionNameMaxLength = 64;

const ListWindowDefinition kStatisticsDefinition = {
    ui::ChildKind::Statistics, resources::kStrStatisticsHeader, kStatisticsColumns, 1, kModule,
    kLayoutErrorLine};

QString StatisticsLine(const data::RatingsRecord& record) {
  return ui::FromUtf8(data::FormatStatisticsLine(record));
}

// Lists the division along `sortKey` into the pane, and the records shown into `rows` when given.
data::Status ListStatistics(ui::TextPane& pane, const data::League& league,
                            records::Division division, int sortKey,
                            std::vector<data::RatingsRecord>* rows) {
  if (!data::IsRatingsSortKey(sortKey)) {
    resources::ReportInternalError(kModule, kBadSortKeyLine);
    return data::Status::Failed("no Statistics order along key " + std::to_string(sortKey));
  }
  return data::ListRatings(league, division, sortKey, [&](const data::RatingsRecord& record) {
    if (!ListWindow::AppendLine(pane, data::FormatStatisticsLine(record) + "\r\n")) return false;
    if (rows) rows->push_back(record);
    return true;
  });
}

bool SameCareer(const data::RatingsRecord& record, const data::CareerText& career) {
  return std::memcmp(record.bytes.data() + data::kCareerLineOffset, career.data(), career.size()) ==
         0;
}

}  // namespace

StatisticsWindow::StatisticsWindow(const data::League& league, records::Division division,
                                   QWidget* parent)
    : ListWindow(kStatisticsDefinition, parent), m_league(&league) {
  setObjectName(QStringLiteral("Statistics"));
  m_info.division = division;
  m_info.setSortIndex(0);
}

std::unique_ptr<StatisticsWindow> StatisticsWindow::Create(const data::League& league,
                                                           records::Division division,
                                                           QWidget* parent) {
  std::unique_ptr<StatisticsWindow> window(new StatisticsWindow(league, division, parent));
  window->createPane();
  // A key that deletes is the one way text leaves the pane other than through the window: the
  // rows it keeps no longer match the lines, and the next bout refills.
  StatisticsWindow* w = window.get();
  connect(window->pane()->document(), &QTextDocument::contentsChanged, w, [w] {
    if (!w->m_editing) w->m_edited = true;
  });
  const std::string name(resources::LoadString(resources::kStrFirstDivisionName + division)
                             .substr(0, kDivisionNameMaxLength));
  window->setWindowTitle(FormatTitle(kStrStatisticsTitle, name, kTitleMaxLength));
  if (!window->fillAlong(0)) return nullptr;
  return window;
}

int StatisticsWindow::FullWidth() {
  const QFontMetrics metrics(ui::PaneFont());
  const int letters = metrics.horizontalAdvance(
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  const int w = (letters / 26 + 1) / 2;
  const int lastStop = w *
                       (kStatisticsColumns[std::size(kStatisticsColumns) - 1] +
                        kStatisticsDefinition.paneStopShift) /
                       2 * ui::TextPane::kDialogUnitPixels;
  const QString header = ui::FromUtf8(resources::LoadString(resources::kStrStatisticsHeader));
  const int label = metrics.horizontalAdvance(header.section(QLatin1Char('\t'), -1));
  const QStyle* style = QApplication::style();
  constexpr int kPaneFrameAndMargins = 2 + 2 * 4;
  return lastStop + label + kPaneFrameAndMargins + style->pixelMetric(QStyle::PM_ScrollBarExtent) +
         2 * style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth) + w;
}

namespace {
// The sort command of each header column (Name, Win, Loss, Draw, WL Pct., KO's, KO Pct.); 0: none.
constexpr int kColumnSortCommands[] = {
    resources::kCmdSortByName,       resources::kCmdSortByWins, resources::kCmdSortByLosses, 0,
    resources::kCmdSortByWinLossPct, resources::kCmdSortByKos,  resources::kCmdSortByKoPct};
}  // namespace

int StatisticsWindow::SortCommandOfColumn(int column) {
  if (column < 0 || column >= static_cast<int>(std::size(kColumnSortCommands))) return 0;
  return kColumnSortCommands[column];
}

int StatisticsWindow::sortedColumn() const {
  for (int column = 0; column < static_cast<int>(std::size(kColumnSortCommands)); ++column) {
    if (kColumnSortCommands[column] == kSortCommandBase + sortKey()) return column;
  }
  return -1;
}

void StatisticsWindow::headerClicked(int column) {
  const int command = SortCommandOfColumn(column);
  if (command == 0 || command == kSortCommandBase + sortKey()) return;
  pane()->setRedraw(false);
  (void)SortStatistics(*this, command);
  pane()->setRedraw(true);
  update();
}

bool StatisticsWindow::refresh() {
  const View view = saveView();
  const bool filled = fillAlong(sortKey());
  restoreView(view);
  return filled;
}

bool StatisticsWindow::fillAlong(int sortKey, bool placeInLog) {
  m_info.setSortIndex(static_cast<std::uint16_t>(sortKey));
  m_rows.clear();
  m_following = false;
  // The log's place is taken before the ratings are read: a bout posted meanwhile is handed over
  // afterwards, and found then to be in the figures already. None of the log is read before the
  // place, so every entry still being posted or undone there is noted.
  roster::LogPosition position;
  const bool placed = placeInLog && roster::BeginPartialReading(league(), position).ok() &&
                      roster::EndPartialReading(league(), position, [](const data::LoggedBout&) {
                        return false;
                      }).ok();
  m_editing = true;
  pane()->setPaneText(QString());
  const data::Status listed = ListStatistics(*pane(), league(), division(), sortKey, &m_rows);
  m_editing = false;
  m_edited = false;
  if (placed && listed.ok()) {
    m_log = std::move(position);
    m_following = true;
  }
  // A full pane stops the listing, and the window is not filled; a read that cuts it short
  // leaves the lines read before it shown.
  return listed.ok() || listed.cutShort();
}

bool StatisticsWindow::takeBout() {
  if (!m_following || m_edited) return refresh();
  // The new records of the boxers the new bouts changed, in the order they were first changed.
  std::vector<data::RatingsRecord> changed;
  bool explained = true;
  const data::Status followed = roster::FollowLog(league(), m_log, [&](const data::LoggedBout& e) {
    if (!explained || e.kind != data::EntryKind::Bout || e.bout.division != division()) return;
    // A bout posted and undone since the last look, or set aside, leaves figures that only the
    // ratings file can tell.
    if (e.state != data::BoutState::Posted) {
      explained = false;
      return;
    }
    for (std::size_t side = 0; side < 2 && explained; ++side) {
      const records::BoxerKey boxer = records::KeyOf(side == 0 ? e.bout.first : e.bout.second);
      auto found = std::find_if(changed.begin(), changed.end(), [&](const data::RatingsRecord& r) {
        return data::RatingsKey(r) == boxer;
      });
      if (found == changed.end()) {
        const int row = rowOf(boxer);
        if (row < 0) {
          explained = false;
          return;
        }
        changed.push_back(m_rows[static_cast<std::size_t>(row)]);
        found = changed.end() - 1;
      }
      const data::LoggedSide& logged = e.sides[side];
      // Figures that already include the bout were read after it was posted.
      if (SameCareer(*found, logged.after)) continue;
      if (!SameCareer(*found, logged.before)) {
        explained = false;
        return;
      }
      std::copy(logged.after.begin(), logged.after.end(),
                found->bytes.begin() + data::kCareerLineOffset);
    }
  });
  if (!followed) {
    // The log cannot be read (reported): the ratings alone, and the log again at the next bout.
    const View view = saveView();
    const bool filled = fillAlong(sortKey(), false);
    restoreView(view);
    return filled;
  }
  if (!explained) return refresh();
  // A boxer whose figures the window had already read keeps his row as it is.
  std::erase_if(changed, [this](const data::RatingsRecord& r) {
    return m_rows[static_cast<std::size_t>(rowOf(data::RatingsKey(r)))].bytes == r.bytes;
  });
  if (changed.empty()) return true;
  if (!placeRows(changed)) return refresh();
  return true;
}

int StatisticsWindow::rowOf(const records::BoxerKey& boxer) const {
  for (std::size_t i = 0; i < m_rows.size(); ++i) {
    if (std::memcmp(m_rows[i].bytes.data(), boxer.data(), boxer.size()) == 0) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

bool StatisticsWindow::placeRows(const std::vector<data::RatingsRecord>& changed) {
  // The changed rows must still fit in the pane; a refill says so when they do not.
  qsizetype grows = 0;
  std::vector<int> rows;
  for (const data::RatingsRecord& record : changed) {
    const int row = rowOf(data::RatingsKey(record));
    if (row < 0) return false;
    rows.push_back(row);
    grows += StatisticsLine(record).size() -
             StatisticsLine(m_rows[static_cast<std::size_t>(row)]).size();
  }
  if (pane()->length() + grows > pane()->capacity()) return false;

  const View view = saveView();
  m_editing = true;
  const int key = sortKey();
  bool placed = true;
  if (key == 0) {
    // The names do not change: each row keeps its place.
    for (std::size_t i = 0; i < changed.size(); ++i) {
      removeRow(rows[i]);
      insertRow(rows[i], changed[i]);
    }
  } else {
    // Out first, from the last row up, then each into the place a listing gives it: after the
    // rows its figure sorts after, and among the rows of the same figure where the file has it.
    std::vector<int> leaving = rows;
    std::sort(leaving.rbegin(), leaving.rend());
    for (int row : leaving) removeRow(row);
    for (std::size_t i = 0; i < changed.size() && placed; ++i) {
      const data::RatingsRecord& record = changed[i];
      const auto before = [&](const data::RatingsRecord& row) {
        return data::CompareAlongRatingsKey(key, row, record) < 0;
      };
      const auto notAfter = [&](const data::RatingsRecord& row) {
        return data::CompareAlongRatingsKey(key, row, record) <= 0;
      };
      const auto lo = std::partition_point(m_rows.begin(), m_rows.end(), before);
      const auto hi = std::partition_point(lo, m_rows.end(), notAfter);
      std::size_t at = static_cast<std::size_t>(lo - m_rows.begin());
      if (lo != hi) {
        // The equals read from the file up to the boxer: those listed before him that the pane
        // shows are the first of its equals, in the same order; the changed boxers not placed
        // yet are passed over.
        const records::BoxerKey boxer = data::RatingsKey(record);
        bool met = false;
        const data::Status listed = data::ListRatingsEqual(
            league(), division(), key, record, [&](const data::RatingsRecord& r) {
              const records::BoxerKey k = data::RatingsKey(r);
              if (k == boxer) {
                met = r.bytes == record.bytes;
                return false;
              }
              const bool waiting = std::any_of(
                  changed.begin() + static_cast<std::ptrdiff_t>(i) + 1, changed.end(),
                  [&](const data::RatingsRecord& c) { return data::RatingsKey(c) == k; });
              if (waiting) return true;
              if (at < m_rows.size() && data::RatingsKey(m_rows[at]) == k &&
                  data::CompareAlongRatingsKey(key, m_rows[at], record) == 0) {
                ++at;
                return true;
              }
              placed = false;
              return false;
            });
        if (!listed.ok() && listed.kind() != data::Status::Kind::Stopped) placed = false;
        if (!met) placed = false;
      }
      if (placed) insertRow(static_cast<int>(at), record);
    }
  }
  m_editing = false;
  if (placed) restoreView(view);
  return placed;
}

void StatisticsWindow::removeRow(int row) {
  QTextCursor cursor(pane()->document()->findBlockByNumber(row));
  cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
  cursor.removeSelectedText();
  m_rows.erase(m_rows.begin() + row);
}

void StatisticsWindow::insertRow(int row, const data::RatingsRecord& record) {
  QTextCursor cursor(pane()->document()->findBlockByNumber(row));
  cursor.insertText(StatisticsLine(record) + QLatin1Char('\n'));
  m_rows.insert(m_rows.begin() + row, record);
}

StatisticsWindow::Spot StatisticsWindow::spotOf(int position) const {
  const QTextBlock block = pane()->document()->findBlock(position);
  Spot spot;
  const int row = block.blockNumber();
  if (block.isValid() && row >= 0 && static_cast<std::size_t>(row) < m_rows.size()) {
    spot.boxer = data::RatingsKey(m_rows[static_cast<std::size_t>(row)]);
    spot.column = position - block.position();
  }
  return spot;
}

int StatisticsWindow::positionOf(const Spot& spot) const {
  QTextDocument* document = pane()->document();
  const int row = spot.boxer ? rowOf(*spot.boxer) : -1;
  if (row < 0) return document->characterCount() - 1;
  const QTextBlock block = document->findBlockByNumber(row);
  return block.position() + std::min(spot.column, block.length() - 1);
}

StatisticsWindow::View StatisticsWindow::saveView() const {
  const QTextCursor cursor = pane()->textCursor();
  View view;
  view.anchor = spotOf(cursor.anchor());
  view.caret = spotOf(cursor.position());
  view.vertical = pane()->verticalScrollBar()->value();
  view.horizontal = pane()->horizontalScrollBar()->value();
  return view;
}

void StatisticsWindow::restoreView(const View& view) {
  QTextCursor cursor(pane()->document());
  cursor.setPosition(positionOf(view.anchor));
  cursor.setPosition(positionOf(view.caret), QTextCursor::KeepAnchor);
  pane()->setTextCursor(cursor);
  pane()->verticalScrollBar()->setValue(view.vertical);
  pane()->horizontalScrollBar()->setValue(view.horizontal);
}

bool FillStatistics(ui::TextPane& pane, const data::League& league, records::Division division,
                    int sortKey) {
  const data::Status listed = ListStatistics(pane, league, division, sortKey, nullptr);
  return listed.ok() || listed.cutShort();
}

bool SortStatistics(StatisticsWindow& window, int command) {
  return window.fillAlong(command - kSortCommandBase);
}

ui::MdiChild* CreateStatisticsChild(const data::League& league, records::Division division) {
  return StatisticsWindow::Create(league, division).release();
}

bool SortStatisticsChild(ui::MdiChild& child, int command) {
  // Gives nullptr for a child of another kind, and the command is then answered with false.
  auto* window = qobject_cast<StatisticsWindow*>(&child);
  return window != nullptr ? SortStatistics(*window, command) : false;
}

}  // namespace ringwald::views
