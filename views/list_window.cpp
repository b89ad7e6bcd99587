// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/list_window.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextOption>
#include <algorithm>

#include "resources/error_report.h"
#include "resources/string_table.h"
#include "ui/colors.h"
#include "ui/desktop_session.h"
#include "ui/pane_font.h"
#include "ui/printing.h"
#include "ui/qt_text.h"
#include "ui/text_pane.h"

namespace ringwald::views {
namespace {

constexpr int kHeaderMaxLength = 128;
constexpr int kStripInset = 2;      // the strip's outline stands 2 pixels inside the window
constexpr int kHeaderTextX = 3;     // the header text and its tab origin
constexpr int kStripBottomPad = 4;  // the strip ends 4 pixels below the text line's height

}  // namespace

QString FormatTitle(int formatString, const std::string& argument, int maxLength) {
  QString text = ui::FromUtf8(resources::LoadString(formatString));
  const qsizetype at = text.indexOf(QStringLiteral("%s"));
  if (at >= 0) text.replace(at, 2, QString::fromStdString(argument));
  return text.left(maxLength);
}

ListWindow::ListWindow(const ListWindowDefinition& definition, QWidget* parent)
    : ui::MdiChild(parent), m_definition(definition) {
  m_info.kind = definition.kind;
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, QColor::fromRgb(ui::kLightGray));
  setPalette(palette);
}

ListWindow::~ListWindow() {
  // Closing any list window is what lets fills and bouts write again after a full pane.
  resources::SetPaneOverflow(false);
}

void ListWindow::createPane() {
  m_pane = new ui::TextPane(this);
  if (ui::Session().paneCapacity > 0) m_pane->setCapacity(ui::Session().paneCapacity);
  ui::SetPaneFont(m_pane);
  const std::vector<int> stops = paneTabStops();
  m_pane->setTabStops(stops);
  connect(m_pane, &ui::TextPane::errSpace, this, &ListWindow::onPaneOutOfSpace);
  connect(m_pane->horizontalScrollBar(), &QScrollBar::valueChanged, this,
          qOverload<>(&QWidget::update));
  setFocusProxy(m_pane);
  layoutPane();
}

QString ListWindow::headerText() const {
  return ui::FromUtf8(resources::LoadString(m_definition.headerString)).left(kHeaderMaxLength);
}

int ListWindow::averageCharWidth() const {
  // The mean advance of the 52 letters, rounded: names are in capitals, and a font's own
  // "average" (often the width of a lower-case x) would make columns too narrow for them.
  const QFont font = m_pane != nullptr ? m_pane->font() : ui::PaneFont();
  const int letters = QFontMetrics(font).horizontalAdvance(
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  return (letters / 26 + 1) / 2;
}

std::vector<int> ListWindow::headerTabStops() const {
  std::vector<int> stops;
  if (m_pane != nullptr) {
    for (const QTextOption::Tab& tab : m_pane->document()->defaultTextOption().tabs()) {
      stops.push_back(qRound(tab.position));
    }
  }
  if (stops.empty()) {
    const int w = averageCharWidth();
    for (int c : m_definition.columns) stops.push_back(w * c);
  }
  return stops;
}

QFont ListWindow::headerFont() const { return m_pane != nullptr ? m_pane->font() : ui::PaneFont(); }

std::vector<int> ListWindow::headerLabelPositions() const {
  // The pane's lines start after its frame and its document's margin.
  int origin = kHeaderTextX;
  if (m_pane != nullptr) {
    // The header scrolls sideways with the pane's lines.
    origin = m_pane->viewport()->mapTo(this, QPoint(0, 0)).x() +
             qRound(m_pane->document()->documentMargin()) - m_pane->horizontalScrollBar()->value();
  }
  const QFontMetrics metrics(headerFont());
  const std::vector<int> stops = headerTabStops();
  const QStringList segments = headerText().split(QLatin1Char('\t'));
  std::vector<int> positions;
  int x = 0;  // from the pane's text origin
  for (qsizetype i = 0; i < segments.size(); ++i) {
    if (i == 0) {
      qsizetype blanks = 0;
      while (blanks < segments[0].size() && segments[0][blanks] == QLatin1Char(' ')) ++blanks;
      x = -metrics.horizontalAdvance(segments[0].left(blanks));
    } else {
      auto next = std::find_if(stops.begin(), stops.end(), [x](int stop) { return stop > x; });
      x = next != stops.end() ? *next : x + metrics.horizontalAdvance(QLatin1Char(' '));
    }
    positions.push_back(origin + x);
    x += metrics.horizontalAdvance(segments[i]);
  }
  return positions;
}

std::vector<int> ListWindow::paneTabStops() const {
  const int w = averageCharWidth();
  std::vector<int> stops;
  for (int c : m_definition.columns) stops.push_back(w * (c + m_definition.paneStopShift) / 2);
  return stops;
}

int ListWindow::fullWidth() const {
  const std::vector<int> stops = headerTabStops();
  const QFontMetrics metrics(headerFont());
  const QStringList segments = headerText().split(QLatin1Char('\t'));
  // The last column: its label, or the widest of the pane's lines, whichever reaches further.
  int text = (stops.empty() ? 0 : stops.back()) + metrics.horizontalAdvance(segments.last());
  if (m_pane != nullptr) {
    text = std::max(text, qRound(m_pane->document()->size().width()));
  }
  const int frame = m_pane != nullptr ? 2 * m_pane->frameWidth() : 2;
  const int margin = m_pane != nullptr ? 2 * qRound(m_pane->document()->documentMargin()) : 8;
  const int scrollBar = m_pane != nullptr ? m_pane->verticalScrollBar()->sizeHint().width() : 16;
  return text + frame + margin + scrollBar;
}

int ListWindow::headerLineHeight() const {
  const QFontMetrics metrics(headerFont());
  return metrics.height() + std::max(0, metrics.leading());
}

int ListWindow::headerColumnAt(int x) const {
  const std::vector<int> positions = headerLabelPositions();
  const QFontMetrics metrics(headerFont());
  const QStringList segments = headerText().split(QLatin1Char('\t'));
  for (std::size_t i = positions.size(); i-- > 0;) {
    // A label reaches from where it is drawn to the next label (the last one to its text's end).
    const int end =
        i + 1 < positions.size()
            ? positions[i + 1]
            : positions[i] + metrics.horizontalAdvance(segments[static_cast<qsizetype>(i)]);
    if (x >= positions[i] && x < end) return static_cast<int>(i);
  }
  return -1;
}

void ListWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton &&
      event->position().y() <= headerLineHeight() + kStripBottomPad) {
    const int column = headerColumnAt(qRound(event->position().x()));
    if (column >= 0) headerClicked(column);
  }
  ui::MdiChild::mousePressEvent(event);
}

bool ListWindow::AppendLine(ui::TextPane& pane, std::string_view line) {
  if (resources::IsPaneOverflow()) return false;
  pane.appendAtCaret(ui::FromUtf8(line));
  return !resources::IsPaneOverflow();
}

std::optional<ui::PrintContent> ListWindow::printContent() const {
  if (m_pane == nullptr) return std::nullopt;
  return ui::TabbedContent(m_definition.headerString, m_definition.columns, m_pane, windowTitle());
}

void ListWindow::layoutPane() {
  if (m_pane == nullptr) return;
  const int h = headerLineHeight();
  if (h <= 0) {
    resources::ReportInternalError(m_definition.module, m_definition.layoutErrorLine);
    return;
  }
  m_pane->setGeometry(0, h + kPaneTopGap, width(), std::max(0, height() - h - kPaneTopGap));
  update();
}

void ListWindow::resizeEvent(QResizeEvent* event) {
  ui::MdiChild::resizeEvent(event);
  layoutPane();
}

void ListWindow::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  const int h = headerLineHeight();
  const int left = kStripInset;
  const int top = kStripInset;
  const int right = width() - kStripInset;
  const int bottom = h + kStripBottomPad;

  // A raised outline: black along the bottom and the right, white along the top and the left.
  painter.setPen(QPen(Qt::black, 0));
  painter.drawLine(left, bottom, right, bottom);
  painter.drawLine(right, bottom, right, top);
  painter.setPen(QPen(Qt::white, 0));
  painter.drawLine(right, top, left, top);
  painter.drawLine(left, top, left, bottom);

  // The header in the pane's font, each label over its column of the pane.
  painter.setPen(Qt::black);
  painter.setBackground(QColor::fromRgb(ui::kLightGray));
  painter.setBackgroundMode(Qt::OpaqueMode);
  painter.setFont(headerFont());
  const QFontMetrics metrics(headerFont());
  const int baseline = top + 1 + metrics.ascent();
  const std::vector<int> positions = headerLabelPositions();
  const QStringList segments = headerText().split(QLatin1Char('\t'));
  for (qsizetype i = 0; i < segments.size(); ++i) {
    painter.drawText(positions[static_cast<std::size_t>(i)], baseline, segments[i]);
  }
  // The column the lines are ordered by: its label underlined.
  const int sorted = sortedColumn();
  if (sorted >= 0 && sorted < segments.size()) {
    const QString label = segments[sorted].trimmed();
    const int blanks = static_cast<int>(segments[sorted].indexOf(label));
    const int x = positions[static_cast<std::size_t>(sorted)] +
                  metrics.horizontalAdvance(segments[sorted].left(blanks));
    const int y = baseline + std::max(1, metrics.descent() / 2);
    painter.setPen(QPen(Qt::black, std::max(1, metrics.lineWidth())));
    painter.drawLine(x, y, x + metrics.horizontalAdvance(label), y);
  }
}

void ListWindow::onPaneOutOfSpace() {
  resources::SetPaneOverflow(true);
  resources::ShowMessage(resources::kMsgPaneFull);
}

}  // namespace ringwald::views
