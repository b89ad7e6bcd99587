// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/rankings_window.h"

#include <QPainter>
#include <QResizeEvent>
#include <QTextBlock>
#include <algorithm>
#include <cstring>

#include "data/titles.h"
#include "resources/string_ids.h"
#include "resources/string_table.h"
#include "ui/colors.h"
#include "ui/printing.h"
#include "ui/qt_text.h"
#include "ui/text_pane.h"
#include "views/charts.h"

namespace ringwald::views {
namespace {

constexpr char kModule[] = "RANKS";
constexpr int kLayoutErrorLine = 60;
constexpr int kStrChartTitle = 2241;    // "Rating of %s after each bout"
constexpr int kStrChartEmpty = 2242;    // "Select a boxer to see his rating over time."
constexpr int kStrChartNone = 2244;     // "Rating after each bout"
constexpr int kStrBoutsAxis = 2245;     // "Bouts"
constexpr int kStrRatingAxis = 2246;    // "Rating"
constexpr int kStrNoBouts = 2247;       // "%s has no bouts yet."
constexpr int kStrChampionMark = 2294;  // "Champion"
constexpr int kTitleMaxLength = 128;
// The table takes three fifths of the window below the header strip, the chart the rest.
constexpr int kTableShare = 3;
constexpr int kShares = 5;

const ListWindowDefinition kRankingsDefinition = {
    ui::ChildKind::Rankings, kStrRankingsHeader, kRankingsColumns, 1, kModule, kLayoutErrorLine};

// The header's columns: Rank, Name, Rating, Record, KO's, Last 5, Streak.
enum RankingsColumn { kRankColumn, kNameColumn, kRatingColumn, kRecordColumn, kKosColumn };

bool IsRankingsSortColumn(int column) { return column >= kRankColumn && column <= kKosColumn; }

void orderStandings(std::vector<roster::Standing>& standings, int column) {
  const auto byRank = [](const roster::Standing& a, const roster::Standing& b) {
    // The unranked (rank 0) after the ranked.
    if ((a.rank == 0) != (b.rank == 0)) return b.rank == 0;
    return a.rank < b.rank;
  };
  std::stable_sort(standings.begin(), standings.end(), byRank);
  switch (column) {
    case kNameColumn:
      std::stable_sort(standings.begin(), standings.end(),
                       [](const auto& a, const auto& b) { return a.key < b.key; });
      break;
    case kRatingColumn:
      std::stable_sort(standings.begin(), standings.end(),
                       [](const auto& a, const auto& b) { return a.rating > b.rating; });
      break;
    case kRecordColumn:
      std::stable_sort(standings.begin(), standings.end(), [](const auto& a, const auto& b) {
        return a.wins != b.wins ? a.wins > b.wins : a.losses < b.losses;
      });
      break;
    case kKosColumn:
      std::stable_sort(standings.begin(), standings.end(),
                       [](const auto& a, const auto& b) { return a.kos > b.kos; });
      break;
    default:
      break;
  }
}

}  // namespace

RankingsWindow::RankingsWindow(const data::League& league, records::Division division,
                               QWidget* parent)
    : ListWindow(kRankingsDefinition, parent), m_league(&league) {
  setObjectName(QStringLiteral("Rankings"));
  m_info.division = division;
}

std::unique_ptr<RankingsWindow> RankingsWindow::Create(const data::League& league,
                                                       records::Division division,
                                                       QWidget* parent) {
  std::unique_ptr<RankingsWindow> window(new RankingsWindow(league, division, parent));
  window->createPane();
  // The selected boxer's line is marked; the caret that moves the mark is not drawn.
  window->pane()->setCursorWidth(0);
  window->m_chart = new ChartView(window.get());
  window->m_chart->setObjectName(QStringLiteral("ratingChart"));
  const RankingsWindow* self = window.get();
  window->m_chart->setDrawing([self](QPainter& p, const QRect& r) { self->drawChart(p, r); });
  const std::string name(resources::LoadString(resources::kStrFirstDivisionName + division));
  window->setWindowTitle(FormatTitle(kStrRankingsTitle, name, kTitleMaxLength));
  connect(window->pane(), &QPlainTextEdit::cursorPositionChanged, window.get(),
          &RankingsWindow::onCaretMoved);
  if (!window->fill()) return nullptr;
  return window;
}

std::optional<records::BoxerKey> RankingsWindow::selectedKey() const {
  if (m_selected < 0 || m_selected >= static_cast<int>(m_rankings.standings.size())) {
    return std::nullopt;
  }
  return m_rankings.standings[static_cast<std::size_t>(m_selected)].key;
}

bool RankingsWindow::fill() {
  roster::Rankings rankings;
  if (!roster::LoadRankings(*m_league, division(), rankings)) return false;
  // The division's title from the log's title bouts and vacatings, as far as the standings have
  // read it: an entry after their place, or one they met unfinished, comes with the next bouts
  // they take. A log that cannot be read shows no champion.
  data::Championships titles;
  const roster::LogPosition& read = rankings.log;
  if (!data::ListTitleEntries(*m_league, [&](const data::LoggedBout& e) {
        if (e.number > read.last) return false;
        if (e.bout.division == division() &&
            !std::binary_search(read.unfinished.begin(), read.unfinished.end(), e.number)) {
          data::ApplyLogEntry(titles, e);
        }
        return true;
      })) {
    titles = data::Championships{};
  }
  const std::optional<records::BoxerKey> keep = selectedKey();
  m_rankings = std::move(rankings);
  m_titles = std::move(titles);
  return show(keep);
}

bool RankingsWindow::show(const std::optional<records::BoxerKey>& keep) {
  m_selected = -1;
  orderStandings(m_rankings.standings, m_sortColumn);

  m_filling = true;
  pane()->setPaneText(QString());
  bool result = true;
  // The division's champion is marked after his figures.
  const data::Reign* champion = m_titles.of(division()).champion();
  const std::string mark(resources::LoadString(kStrChampionMark));
  for (const roster::Standing& s : m_rankings.standings) {
    std::string line = roster::FormatRankingLine(s);
    if (champion && champion->champion == s.key) line += '\t' + mark;
    if (!AppendLine(*pane(), line + "\r\n")) {
      result = false;
      break;
    }
  }
  m_filling = false;
  // The boxer chosen before keeps his chart; a new window shows the leader's.
  int select = m_rankings.standings.empty() || m_rankings.standings.front().rank == 0 ? -1 : 0;
  if (keep) {
    for (std::size_t i = 0; i < m_rankings.standings.size(); ++i) {
      if (m_rankings.standings[i].key == *keep) select = static_cast<int>(i);
    }
  }
  if (select >= 0) {
    selectBoxer(select);
  } else {
    pane()->moveCursor(QTextCursor::Start);
  }
  markSelected();
  if (m_chart) m_chart->update();
  return result;
}

bool RankingsWindow::refresh() { return fill(); }

bool RankingsWindow::takeBout() {
  const std::optional<records::BoxerKey> keep = selectedKey();
  switch (roster::TakeNewBouts(*m_league, m_rankings, [this](const data::LoggedBout& e) {
    data::ApplyLogEntry(m_titles, e);
  })) {
    case roster::TakeResult::Taken:
      return show(keep);
    case roster::TakeResult::Rebuild:
      return fill();
    case roster::TakeResult::Failed:
      break;
  }
  return false;
}

void RankingsWindow::sortByColumn(int column) {
  if (!IsRankingsSortColumn(column) || column == m_sortColumn) return;
  m_sortColumn = column;
  (void)show(selectedKey());
  update();
}

void RankingsWindow::selectBoxer(int index) {
  if (index < 0 || index >= static_cast<int>(m_rankings.standings.size())) return;
  QTextCursor cursor(pane()->document()->findBlockByNumber(index));
  pane()->setTextCursor(cursor);
  m_selected = index;
  markSelected();
  if (m_chart) m_chart->update();
}

void RankingsWindow::markSelected() {
  QList<QTextEdit::ExtraSelection> marks;
  if (m_selected >= 0) {
    QTextEdit::ExtraSelection mark;
    mark.cursor = QTextCursor(pane()->document()->findBlockByNumber(m_selected));
    mark.format.setBackground(QColor::fromRgb(ui::kLightGray));
    mark.format.setProperty(QTextFormat::FullWidthSelection, true);
    marks << mark;
  }
  pane()->setExtraSelections(marks);
}

void RankingsWindow::onCaretMoved() {
  if (m_filling) return;
  const int line = pane()->textCursor().blockNumber();
  const int selected = line < static_cast<int>(m_rankings.standings.size()) ? line : -1;
  if (selected == m_selected) return;
  m_selected = selected;
  markSelected();
  if (m_chart) m_chart->update();
}

void RankingsWindow::drawChart(QPainter& painter, const QRect& area) const {
  std::vector<double> values;
  QString title = ui::LoadText(kStrChartNone);
  QString message = ui::LoadText(kStrChartEmpty);
  if (m_selected >= 0 && m_selected < static_cast<int>(m_rankings.standings.size())) {
    const roster::Standing& s = m_rankings.standings[static_cast<std::size_t>(m_selected)];
    // The history starts with the start value: a boxer without bouts has no line to show.
    if (s.history.size() > 1) {
      for (const roster::RatingPoint& point : s.history) values.push_back(point.rating);
      title = ui::LoadText(kStrChartTitle).replace(QStringLiteral("%s"), ui::FromLatin1(s.name));
    } else {
      message = ui::LoadText(kStrNoBouts).replace(QStringLiteral("%s"), ui::FromLatin1(s.name));
    }
  }
  DrawLineChart(painter, area, title, values, message, ui::LoadText(kStrBoutsAxis),
                ui::LoadText(kStrRatingAxis));
}

void RankingsWindow::resizeEvent(QResizeEvent* event) {
  // The split below starts from the geometry the pane has after this call. Applied to a pane that
  // is already split, it would take three fifths of three fifths.
  ListWindow::resizeEvent(event);
  if (!pane() || !m_chart) return;
  const QRect table = pane()->geometry();
  // Multiplies before dividing, as 3 / 5 alone is 0 in integers. A height of 500 gives the table
  // 300, and the chart starts 302 below the top with the remaining 198.
  const int tableHeight = table.height() * kTableShare / kShares;
  pane()->setGeometry(table.x(), table.y(), table.width(), tableHeight);
  // Leaves a gap of 2 pixels; in a very low window the remainder would be negative, so it is held
  // at 0.
  m_chart->setGeometry(table.x(), table.y() + tableHeight + 2, table.width(),
                       std::max(0, table.height() - tableHeight - 2));
}

std::optional<ui::PrintContent> RankingsWindow::printContent() const {
  if (!pane()) return std::nullopt;
  const RankingsWindow* self = this;
  return ui::TabbedContent(definition().headerString, definition().columns, pane(), windowTitle(),
                           [self](QPainter& p, const QRect& r) {
                             self->drawChart(p, QRect(r.left(), r.top(), r.width(),
                                                      std::min(r.height(), r.width() / 2)));
                           });
}

void RankingsWindow::copyWindow() {
  CopyWithPicture(*this, headerText().trimmed() + '\n' + pane()->toPlainText());
}

}  // namespace ringwald::views
