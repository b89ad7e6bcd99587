// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/odds_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>

#include "data/boxer_name.h"
#include "resources/error_report.h"
#include "resources/string_table.h"
#include "ui/colors.h"
#include "ui/desktop_session.h"
#include "ui/pane_font.h"
#include "ui/printing.h"
#include "ui/qt_text.h"
#include "ui/text_pane.h"
#include "views/charts.h"
#include "views/list_window.h"
#include "views/view_strings.h"

namespace ringwald::views {
namespace {

using records::BoutResult;

constexpr int kStrSubtitle = 2214;     // "%d rounds, all %u seeds"
constexpr int kStrVersus = 2232;       // "vs. %s"
constexpr int kStrTableHeader = 2215;  // "Result\t%s\t%%\t%s\t%%"
constexpr int kStrKo = 2216;
constexpr int kStrRefereeTko = 2217;
constexpr int kStrPhysicianTko = 2218;
constexpr int kStrDecision = 2219;
constexpr int kStrTotal = 2220;
constexpr int kStrDraws = 2221;
constexpr int kStrStoppagesHeader = 2222;
constexpr int kStrRound = 2223;       // "Round %d"
constexpr int kStrUnfinished = 2224;  // "Bouts not fought to their end: %u"
constexpr int kStrFighting = 2225;    // "Fighting all %u seeds..."
constexpr int kStrCancelled = 2227;   // "Cancelled after %u of %u seeds."
constexpr int kStrWinsChart = 2228;
constexpr int kStrRoundsChart = 2229;
constexpr int kStrRoundAxis = 2233;  // "Round"
constexpr int kPollMs = 10;

// The printf-style texts of the table take their arguments in order; %% stays a per-cent sign.
QString Fill(QString format, const QStringList& args) {
  // The result is built in a separate string and never scanned again, so a per-cent sign inside an
  // argument is kept as it is. For example "%s %%" with "A%d" gives "A%d %".
  QString out;
  qsizetype next = 0;
  for (qsizetype i = 0; i < format.size(); ++i) {
    if (format[i] == '%' && i + 1 < format.size()) {
      const QChar c = format[i + 1];
      if (c == '%') {
        out += '%';
        ++i;
        continue;
      }
      // The letter does not select a conversion: every argument is already text. With no arguments
      // left, the placeholder is copied out unchanged.
      if ((c == 's' || c == 'd' || c == 'u') && next < args.size()) {
        out += args[next++];
        ++i;
        continue;
      }
    }
    out += format[i];
  }
  return out;
}

// Formats a share with two decimals, so 16384 of 65536 gives "25.00%". A total of zero gives
// "0.00%" instead of a division by zero.
QString Pct(std::uint32_t n, std::uint32_t of) {
  return QString::asprintf("%.2f%%", of ? 100.0 * n / of : 0.0);
}

// The same share as a number for the charts. Multiplying by 100.0 first makes the arithmetic
// floating point, so nothing is truncated or overflows.
double PctValue(std::uint32_t n, std::uint32_t of) { return of ? 100.0 * n / of : 0.0; }

struct Ending {
  BoutResult result;
  int label;
};
// The order here is the order of both the table rows and the chart categories.
constexpr Ending kEndings[] = {
    {BoutResult::Ko, kStrKo},
    {BoutResult::Tko, kStrRefereeTko},
    {BoutResult::PhysicianTko, kStrPhysicianTko},
    {BoutResult::Decision, kStrDecision},
};

}  // namespace

OddsWindow::OddsWindow(const engine::BoutRequest& request) : m_request(request) {
  setObjectName(QStringLiteral("Odds"));
  m_info.kind = ui::ChildKind::Odds;
  m_info.division = request.division;
  const records::BoxerKey first = records::KeyOf(request.first);
  const records::BoxerKey second = records::KeyOf(request.second);
  m_info.firstKey = first;
  m_info.secondKey = second;
  m_firstName = ui::FromLatin1(data::FormatBoxerName(first));
  m_secondName = ui::FromLatin1(data::FormatBoxerName(second));
  m_firstLast = ui::FromLatin1(data::LastNameOf(first));
  m_secondLast = ui::FromLatin1(data::LastNameOf(second));

  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, QColor::fromRgb(ui::kLightGray));
  setPalette(palette);

  m_pane = new ui::TextPane(this);
  ui::SetPaneFont(m_pane);
  // A table to read, not a text to edit: no caret.
  m_pane->setCursorWidth(0);
  // A last name runs up to 15 capitals, far wider than a count: its column is made wide enough
  // for it, with two characters' gap, so that it never runs into the per-cent column.
  const QFontMetrics metrics(m_pane->font());
  const int w = std::max(1, metrics.averageCharWidth());
  const auto nameColumn = [&metrics, w](const QString& last) {
    return std::max(kOddsFigureColumn, (metrics.horizontalAdvance(last) + w - 1) / w + 2);
  };
  m_columns[0] = kOddsResultColumn;
  m_columns[1] = m_columns[0] + nameColumn(m_firstLast);
  m_columns[2] = m_columns[1] + kOddsFigureColumn;
  m_columns[3] = m_columns[2] + nameColumn(m_secondLast);
  std::vector<int> stops;
  for (int c : m_columns) stops.push_back(w * c / ui::TextPane::kDialogUnitPixels);
  m_pane->setTabStops(stops);
  // The pane scrolls only up and down: it is kept wide enough for the last per-cent column.
  m_pane->setMinimumWidth(w * (m_columns[3] + kOddsFigureColumn) +
                          m_pane->verticalScrollBar()->sizeHint().width() +
                          2 * m_pane->frameWidth() + 2 * m_pane->document()->documentMargin());
  setFocusProxy(m_pane);

  m_charts = new ChartView(this);
  m_charts->setObjectName(QStringLiteral("charts"));
  m_progress = new QProgressBar(this);
  m_progress->setRange(0, static_cast<int>(roster::kAllSeeds));
  m_cancel = new QPushButton(ui::LoadText(kStrCancel), this);
  m_cancel->setObjectName(QStringLiteral("cancel"));
  m_status = new QLabel(this);
  connect(m_cancel, &QPushButton::clicked, this, &OddsWindow::cancel);

  auto* body = new QHBoxLayout;
  body->addWidget(m_pane, 1);
  body->addWidget(m_charts, 1);
  auto* progress = new QHBoxLayout;
  progress->addWidget(m_status);
  progress->addWidget(m_progress, 1);
  progress->addWidget(m_cancel);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addLayout(body, 1);
  layout->addLayout(progress);

  const QString title = Fill(ui::LoadText(kStrOddsTitle),
                             {m_firstLast, m_secondLast, QString::number(request.rounds)});
  setWindowTitle(title);

  m_poll.setInterval(kPollMs);
  connect(&m_poll, &QTimer::timeout, this, &OddsWindow::poll);
}

OddsWindow::~OddsWindow() {
  // The workers end within one batch of seeds; none outlives the window.
  if (m_sweep) {
    // The sweep's callback holds a plain pointer to this window and writes m_partial, which is
    // destroyed before m_sweep. Waiting here ends the sweep while both still exist.
    m_sweep->cancel();
    m_sweep->wait();
  }
}

std::unique_ptr<OddsWindow> OddsWindow::Create(const engine::BoutRequest& request,
                                               QWidget* parent) {
  const records::BoxerKey first = records::KeyOf(request.first);
  const records::BoxerKey second = records::KeyOf(request.second);
  const records::BoxerKey blank = [] {
    records::BoxerKey k{};
    k.fill(' ');
    return k;
  }();
  const records::BoxerKey zero{};
  if (first == second || first == blank || second == blank || first == zero || second == zero) {
    resources::ShowMessage(resources::kMsgOddsNeedTwoBoxers);
    return nullptr;
  }
  std::unique_ptr<OddsWindow> window(new OddsWindow(request));
  if (parent) window->setParent(parent);
  window->m_status->setText(Fill(ui::LoadText(kStrFighting), {QString::number(roster::kAllSeeds)}));
  window->m_sweep = std::make_unique<roster::SeedSweep>();
  OddsWindow* self = window.get();
  window->m_sweep->start(request, ui::Session().oddsThreads,
                         [self](const roster::BoutTally& tally, bool) { self->m_partial = tally; });
  window->m_poll.start();
  return window;
}

unsigned OddsWindow::runningThreads() const { return m_sweep ? m_sweep->running() : 0; }

// Blocks until the workers have ended, then calls poll directly, so the window is already in its
// final state on return. Once the sweep is over, a further call does nothing.
void OddsWindow::cancel() {
  if (!m_sweep) return;
  m_sweep->cancel();
  m_sweep->wait();
  poll();
}

void OddsWindow::poll() {
  if (!m_sweep) return;
  m_progress->setValue(static_cast<int>(m_sweep->seedsDone()));
  // While workers run, only the progress bar changes; m_partial is not read until after the wait
  // below.
  if (m_sweep->running() != 0) return;
  m_sweep->wait();  // the workers have ended; the tally is complete
  m_poll.stop();
  // Dropped before the signal, so that listeners find isRunning false and later calls to poll or
  // cancel return at once.
  m_sweep.reset();
  // Judged by the count and not by whether Cancel was pressed: a cancel that comes after the last
  // seed still gives a complete result.
  const bool complete = m_partial.bouts == roster::kAllSeeds;
  m_progress->hide();
  m_cancel->hide();
  if (complete) {
    m_tally = m_partial;
    m_status->hide();
    showTable();
  } else {
    // A cancelled sweep reports only how many bouts were fought. m_tally stays empty, so there is
    // no table, chart or printout of partial figures.
    m_status->setText(Fill(ui::LoadText(kStrCancelled),
                           {QString::number(m_partial.bouts), QString::number(roster::kAllSeeds)}));
  }
  // Emitted last, when the tally and the table are already in place for whoever listens.
  emit finished(complete);
}

// Needs m_tally to be set, which poll does just before the call. Each row's tabs match the four
// stops: count and per cent for the first boxer, then for the second.
void OddsWindow::showTable() {
  const roster::BoutTally& t = *m_tally;
  QString text;
  const auto line = [&text](const QString& l) { text += l + QStringLiteral("\r\n"); };
  line(m_firstName);
  line(Fill(ui::LoadText(kStrVersus), {m_secondName}));
  line(Fill(ui::LoadText(kStrSubtitle),
            {QString::number(m_request.rounds), QString::number(t.bouts)}));
  line(QString());
  line(Fill(ui::LoadText(kStrTableHeader), {m_firstLast, m_secondLast}));
  for (const Ending& e : kEndings) {
    // The enum's value is the index into the tally's arrays. The first boxer's losses by an ending
    // are the second boxer's wins by it, so they fill the second pair of columns.
    const auto i = static_cast<std::size_t>(e.result);
    line(ui::LoadText(e.label) + '\t' + QString::number(t.wins[i]) + '\t' +
         Pct(t.wins[i], t.bouts) + '\t' + QString::number(t.losses[i]) + '\t' +
         Pct(t.losses[i], t.bouts));
  }
  line(ui::LoadText(kStrTotal) + '\t' + QString::number(t.firstWins()) + '\t' +
       Pct(t.firstWins(), t.bouts) + '\t' + QString::number(t.firstLosses()) + '\t' +
       Pct(t.firstLosses(), t.bouts));
  // A draw belongs to both boxers, so it is given once, in the first pair of columns.
  line(ui::LoadText(kStrDraws) + '\t' + QString::number(t.draws) + '\t' + Pct(t.draws, t.bouts));
  line(QString());
  line(ui::LoadText(kStrStoppagesHeader));
  // The array is indexed by the round number itself, starting at 1; the second bound keeps a
  // longer bout from reading past the rounds the tally holds.
  for (int r = 1; r <= m_request.rounds && r <= roster::kMaxRounds; ++r) {
    const std::uint32_t n = t.stoppageRound[static_cast<std::size_t>(r)];
    line(Fill(ui::LoadText(kStrRound), {QString::number(r)}) + '\t' + QString::number(n) + '\t' +
         Pct(n, t.bouts));
  }
  if (t.unfinished) line(Fill(ui::LoadText(kStrUnfinished), {QString::number(t.unfinished)}));
  m_pane->setPaneText(text);

  const OddsWindow* self = this;
  // The charts get their drawing only now that there is a tally. It reads the window's data at
  // each paint and keeps no copy.
  m_charts->setDrawing([self](QPainter& p, const QRect& r) { self->drawCharts(p, r); });
}

void OddsWindow::drawCharts(QPainter& painter, const QRect& area) const {
  if (!m_tally) return;
  const roster::BoutTally& t = *m_tally;
  QStringList categories;
  BarSeries first{m_firstLast, kFirstColour, {}};
  BarSeries second{m_secondLast, kSecondColour, {}};
  for (const Ending& e : kEndings) {
    const auto i = static_cast<std::size_t>(e.result);
    categories << ui::LoadText(e.label);
    first.values.push_back(PctValue(t.wins[i], t.bouts));
    second.values.push_back(PctValue(t.losses[i], t.bouts));
  }
  categories << ui::LoadText(kStrDraws);
  first.values.push_back(PctValue(t.draws, t.bouts));
  second.values.push_back(PctValue(t.draws, t.bouts));
  const int h = area.height() / 2;
  painter.save();
  DrawGroupedBars(painter, QRect(area.left(), area.top(), area.width(), h - 2),
                  ui::LoadText(kStrWinsChart), categories, {first, second});
  QStringList rounds;
  std::vector<double> values;
  for (int r = 1; r <= m_request.rounds && r <= roster::kMaxRounds; ++r) {
    rounds << QString::number(r);
    values.push_back(PctValue(t.stoppageRound[static_cast<std::size_t>(r)], t.bouts));
  }
  DrawHistogram(painter,
                QRect(area.left(), area.top() + h + 2, area.width(), area.height() - h - 2),
                ui::LoadText(kStrRoundsChart), rounds, values, QColor(120, 120, 120),
                ui::LoadText(kStrRoundAxis));
  painter.restore();
}

std::optional<ui::PrintContent> OddsWindow::printContent() const {
  if (!m_tally) return std::nullopt;
  const OddsWindow* self = this;
  return ui::TabbedContent(
      0, m_columns, m_pane, windowTitle(), [self](QPainter& p, const QRect& r) {
        self->drawCharts(p, QRect(r.left(), r.top(), r.width(), std::min(r.height(), r.width())));
      });
}

// Works in any state: before a completed sweep the text is simply that of a pane not yet filled.
void OddsWindow::copyWindow() { CopyWithPicture(*this, m_pane->toPlainText()); }

}  // namespace ringwald::views
