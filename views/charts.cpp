// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/charts.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace ringwald::views {
namespace {

constexpr int kPad = 6;
constexpr double kChartStart = 1500.0;  // every rating starts here

// A round top for an axis: 1, 2 or 5 times a power of ten, at least `value`.
double NiceCeiling(double value) {
  if (value <= 0) return 1.0;
  const double power = std::pow(10.0, std::floor(std::log10(value)));
  for (double step : {1.0, 2.0, 5.0, 10.0}) {
    if (value <= step * power) return step * power;
  }
  return 10.0 * power;
}

// Frame, title and the plot rectangle left for the data, with room for the axis labels.
QRect DrawFrame(QPainter& painter, const QRect& area, const QString& title, int bottomLabels) {
  painter.save();
  painter.fillRect(area, Qt::white);
  painter.setPen(QPen(Qt::gray, 0));
  painter.drawRect(area.adjusted(0, 0, -1, -1));
  const QFontMetrics metrics(painter.font());
  painter.setPen(Qt::black);
  painter.drawText(QRect(area.left(), area.top() + kPad / 2, area.width(), metrics.height()),
                   Qt::AlignHCenter, title);
  painter.restore();
  const int left = area.left() + kPad + metrics.horizontalAdvance(QStringLiteral("100.0%"));
  const int top = area.top() + kPad + metrics.height() + kPad;
  const int right = area.right() - kPad;
  const int bottom = area.bottom() - kPad - bottomLabels * metrics.height();
  return QRect(QPoint(left, top), QPoint(right, std::max(top + 1, bottom)));
}

// How many grid steps a round top divides into evenly: 2 in four, 1 and 5 in five.
int StepsOf(double top) {
  const double leading = top / std::pow(10.0, std::floor(std::log10(top)));
  return std::lround(leading) == 2 ? 4 : 5;
}

// Horizontal grid lines with their values at the left.
void DrawValueAxis(QPainter& painter, const QRect& plot, double low, double high, bool percent,
                   int steps) {
  const QFontMetrics metrics(painter.font());
  painter.save();
  for (int i = 0; i <= steps; ++i) {
    const double value = low + (high - low) * i / steps;
    const int y = plot.bottom() -
                  static_cast<int>(std::lround(plot.height() * i / static_cast<double>(steps)));
    painter.setPen(QPen(QColor(220, 220, 220), 0));
    painter.drawLine(plot.left(), y, plot.right(), y);
    painter.setPen(Qt::black);
    const QString label = percent ? QString::number(value, 'f', high < 10 ? 1 : 0) + '%'
                                  : QString::number(value, 'f', 0);
    painter.drawText(
        QRect(plot.left() - kPad - 200, y - metrics.height() / 2, 200, metrics.height()),
        Qt::AlignRight | Qt::AlignVCenter, label);
  }
  painter.setPen(QPen(Qt::black, 0));
  painter.drawLine(plot.bottomLeft(), plot.bottomRight());
  painter.drawLine(plot.bottomLeft(), plot.topLeft());
  painter.restore();
}

}  // namespace

void DrawGroupedBars(QPainter& painter, const QRect& area, const QString& title,
                     const QStringList& categories, const std::vector<BarSeries>& series) {
  const QRect plot = DrawFrame(painter, area, title, 2);
  double top = 0;
  for (const BarSeries& s : series) {
    for (double v : s.values) top = std::max(top, v);
  }
  top = NiceCeiling(top);
  DrawValueAxis(painter, plot, 0, top, true, StepsOf(top));
  const QFontMetrics metrics(painter.font());
  const int groups = std::max<int>(1, static_cast<int>(categories.size()));
  const double groupWidth = static_cast<double>(plot.width()) / groups;
  const int bars = std::max<int>(1, static_cast<int>(series.size()));
  const double barWidth = groupWidth * 0.8 / bars;
  painter.save();
  for (int g = 0; g < groups; ++g) {
    const double x0 = plot.left() + g * groupWidth + groupWidth * 0.1;
    for (int b = 0; b < static_cast<int>(series.size()); ++b) {
      const BarSeries& s = series[static_cast<std::size_t>(b)];
      if (g >= static_cast<int>(s.values.size())) continue;
      const double v = s.values[static_cast<std::size_t>(g)];
      const int h = static_cast<int>(std::lround(plot.height() * v / top));
      const QRectF bar(x0 + b * barWidth, plot.bottom() - h, barWidth - 1, h);
      painter.fillRect(bar, s.colour);
    }
    painter.setPen(Qt::black);
    // A label wider than its group is shortened, not run into its neighbours' labels.
    painter.drawText(
        QRectF(plot.left() + g * groupWidth, plot.bottom() + 2, groupWidth, metrics.height()),
        Qt::AlignHCenter,
        metrics.elidedText(categories[g], Qt::ElideRight, static_cast<int>(groupWidth) - 2));
  }
  // The legend under the labels.
  int x = plot.left();
  const int y = plot.bottom() + 2 + metrics.height();
  for (const BarSeries& s : series) {
    painter.fillRect(QRect(x, y + 2, metrics.height() - 4, metrics.height() - 4), s.colour);
    x += metrics.height();
    painter.setPen(Qt::black);
    painter.drawText(QPoint(x, y + metrics.ascent()), s.name);
    x += metrics.horizontalAdvance(s.name) + 2 * metrics.height();
  }
  painter.restore();
}

void DrawHistogram(QPainter& painter, const QRect& area, const QString& title,
                   const QStringList& labels, const std::vector<double>& values,
                   const QColor& colour) {
  const QRect plot = DrawFrame(painter, area, title, 1);
  double top = 0;
  for (double v : values) top = std::max(top, v);
  top = NiceCeiling(top);
  DrawValueAxis(painter, plot, 0, top, true, StepsOf(top));
  const QFontMetrics metrics(painter.font());
  const int n = std::max<int>(1, static_cast<int>(labels.size()));
  const double width = static_cast<double>(plot.width()) / n;
  painter.save();
  for (int i = 0; i < n && i < static_cast<int>(values.size()); ++i) {
    const int h =
        static_cast<int>(std::lround(plot.height() * values[static_cast<std::size_t>(i)] / top));
    painter.fillRect(
        QRectF(plot.left() + i * width + width * 0.15, plot.bottom() - h, width * 0.7, h), colour);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(plot.left() + i * width, plot.bottom() + 2, width, metrics.height()),
                     Qt::AlignHCenter, labels[i]);
  }
  painter.restore();
}

void DrawLineChart(QPainter& painter, const QRect& area, const QString& title,
                   const std::vector<double>& values, const QString& message) {
  const QRect plot = DrawFrame(painter, area, title, 1);
  if (values.empty()) {
    painter.drawText(plot, Qt::AlignCenter | Qt::TextWordWrap, message);
    return;
  }
  const auto [lowIt, highIt] = std::minmax_element(values.begin(), values.end());
  // The start value always in view, on a grid of round steps (about four of them).
  const double lowest = std::min(*lowIt, kChartStart);
  const double highest = std::max(*highIt, kChartStart);
  const double step = NiceCeiling(std::max(highest - lowest, 40.0) / 4.0);
  const double low = std::floor(lowest / step) * step;
  const int steps = std::max(1, static_cast<int>(std::ceil((highest - low) / step)));
  const double high = low + steps * step;
  DrawValueAxis(painter, plot, low, high, false, steps);
  const QFontMetrics metrics(painter.font());
  const std::size_t n = values.size();
  auto pointAt = [&](std::size_t i) {
    const double x = n == 1 ? plot.left() + plot.width() / 2.0
                            : plot.left() + plot.width() * static_cast<double>(i) / (n - 1);
    const double y = plot.bottom() - plot.height() * (values[i] - low) / (high - low);
    return QPointF(x, y);
  };
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(QPen(kFirstColour, 2));
  for (std::size_t i = 1; i < n; ++i) painter.drawLine(pointAt(i - 1), pointAt(i));
  painter.setBrush(kFirstColour);
  for (std::size_t i = 0; i < n; ++i) painter.drawEllipse(pointAt(i), 2.5, 2.5);
  painter.setPen(Qt::black);
  painter.drawText(QRect(plot.left(), plot.bottom() + 2, plot.width(), metrics.height()),
                   Qt::AlignLeft, QStringLiteral("0"));
  painter.drawText(QRect(plot.left(), plot.bottom() + 2, plot.width(), metrics.height()),
                   Qt::AlignRight, QString::number(n - 1));
  painter.restore();
}

ChartView::ChartView(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMinimumSize(160, 120);
}

void ChartView::setDrawing(Drawing drawing) {
  m_drawing = std::move(drawing);
  update();
}

void ChartView::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  if (m_drawing) {
    m_drawing(painter, rect());
  } else {
    painter.fillRect(rect(), Qt::white);
  }
}

void CopyWithPicture(QWidget& window, const QString& text) {
  auto* mime = new QMimeData;
  mime->setText(text);
  QImage image(window.size(), QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    window.render(&painter);
  }
  mime->setImageData(image);
  QApplication::clipboard()->setMimeData(mime);  // the clipboard owns it now
}

}  // namespace ringwald::views
