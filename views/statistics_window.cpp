// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/statistics_window.h"

#include <QApplication>
#include <QFontMetrics>
#include <QStyle>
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
  const std::string name(resources::LoadString(resources::kStrFirstDivisionName + division)
                             .substr(0, kDivisionNameMaxLength));
  window->setWindowTitle(FormatTitle(kStrStatisticsTitle, name, kTitleMaxLength));
  if (!FillStatistics(*window->pane(), league, division, 0)) return nullptr;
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

bool StatisticsWindow::refresh() { return SortStatistics(*this, kSortCommandBase + sortKey()); }

bool FillStatistics(ui::TextPane& pane, const data::League& league, records::Division division,
                    int sortKey) {
  if (!data::IsRatingsSortKey(sortKey)) {
    resources::ReportInternalError(kModule, kBadSortKeyLine);
    return false;
  }
  // A full pane stops the listing, and the window is not filled; a read that cuts it short
  // leaves the lines read before it shown.
  const data::Status listed =
      data::ListRatings(league, division, sortKey, [&pane](const data::RatingsRecord& record) {
        return ListWindow::AppendLine(pane, data::FormatStatisticsLine(record) + "\r\n");
      });
  return listed.ok() || listed.cutShort();
}

bool SortStatistics(StatisticsWindow& window, int command) {
  ui::TextPane* pane = window.pane();
  pane->setPaneText(QString());
  const int sortKey = command - kSortCommandBase;
  window.info().setSortIndex(static_cast<std::uint16_t>(sortKey));
  return FillStatistics(*pane, window.league(), window.division(), sortKey);
}

ui::MdiChild* CreateStatisticsChild(const data::League& league, records::Division division) {
  return StatisticsWindow::Create(league, division).release();
}

bool SortStatisticsChild(ui::MdiChild& child, int command) {
  auto* window = qobject_cast<StatisticsWindow*>(&child);
  return window != nullptr ? SortStatistics(*window, command) : false;
}

}  // namespace ringwald::views
