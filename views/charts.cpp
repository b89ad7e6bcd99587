// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/charts.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace ringwald::views {
namespace {

constexpr double kChartStart = 1500.0;  // every rating starts here
constexpr int kMaxLabelLines = 2;

// The lengths a chart is laid out in, all taken from the font as the painter's device measures
// it: on paper a unit is many device dots, on screen a few pixels.
struct Units {
  explicit Units(const QPainter& painter) : metrics(painter.font(), painter.device()) {
    line = metrics.height();
    pad = std::max(1.0, std::round(line / 3));
    stroke = std::max(1.0, line / 10);
  }
  QFontMetricsF metrics;
  double line = 1;    // a line of text
  double pad = 1;     // the gap between parts
  double stroke = 1;  // a drawn line
  double width(const QString& text) const { return metrics.horizontalAdvance(text); }
};

// A round top for an axis: 1, 2 or 5 times a power of ten, at least `value`.
double NiceCeiling(double value) {
  // Zero or less has no usable logarithm and gives 1, so callers can divide by the result.
  // Otherwise 37 has power 10, is tried against 10, 20 and 50, and returns 50.
  if (value <= 0) return 1.0;
  const double power = std::pow(10.0, std::floor(std::log10(value)));
  for (double step : {1.0, 2.0, 5.0, 10.0}) {
    if (value <= step * power) return step * power;
  }
  return 10.0 * power;
}

// How many grid steps a round top divides into evenly: 2 in four, 1 and 5 in five.
int StepsOf(double top) {
  // For a top of 20 the leading digit is 2, giving four steps of 5; for 50 it is 5, giving five
  // steps of 10. Rounding absorbs small errors in the quotient.
  const double leading = top / std::pow(10.0, std::floor(std::log10(top)));
  return std::lround(leading) == 2 ? 4 : 5;
}

// The value axis: from low to high in `steps` grid steps.
struct ValueAxis {
  double low = 0;
  double high = 1;
  int steps = 1;
  bool percent = false;

  QString label(int i) const {
    const double value = low + (high - low) * i / steps;
    return percent ? QString::number(value, 'f', high < 10 ? 1 : 0) + QLatin1Char('%')
                   : QString::number(value, 'f', 0);
  }
  double widestLabel(const Units& u) const {
    double widest = 0;
    for (int i = 0; i <= steps; ++i) widest = std::max(widest, u.width(label(i)));
    return widest;
  }
};

ValueAxis PercentAxis(double largest) {
  ValueAxis axis;
  axis.high = NiceCeiling(largest);
  axis.steps = StepsOf(axis.high);
  axis.percent = true;
  return axis;
}

// A category's label as it fits a slot `width` wide: whole on one line, else its words on two
// lines, else with its long words cut short ("Physician TKO" as "Phys." over "TKO"), else cut.
QStringList FitLabel(const Units& u, const QString& text, double width) {
  const auto fitsOn = [&](const QStringList& lines) {
    return std::all_of(lines.begin(), lines.end(),
                       [&](const QString& l) { return u.width(l) <= width; });
  };
  const auto twoLines = [&](const QStringList& words) -> QStringList {
    if (words.size() < 2) return words;
    // The break that makes the wider line narrowest.
    QStringList best;
    double bestWidth = 0;
    for (qsizetype at = 1; at < words.size(); ++at) {
      const QStringList lines = {words.mid(0, at).join(QLatin1Char(' ')),
                                 words.mid(at).join(QLatin1Char(' '))};
      const double wider = std::max(u.width(lines[0]), u.width(lines[1]));
      if (best.isEmpty() || wider < bestWidth) {
        best = lines;
        bestWidth = wider;
      }
    }
    return best;
  };
  if (u.width(text) <= width) return {text};
  const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  if (const QStringList lines = twoLines(words); fitsOn(lines)) return lines;
  const std::pair<int, bool> shortenings[] = {{4, true}, {3, true}, {3, false}};
  for (const auto& [keep, dotted] : shortenings) {
    QStringList shortened;
    for (const QString& word : words) {
      shortened << (word.size() > keep + 1
                        ? word.left(keep) + (dotted ? QStringLiteral(".") : QString())
                        : word);
    }
    if (u.width(shortened.join(QLatin1Char(' '))) <= width) {
      return {shortened.join(QLatin1Char(' '))};
    }
    if (const QStringList lines = twoLines(shortened); fitsOn(lines)) return lines;
  }
  QStringList cut;
  for (const QString& line : twoLines(words)) {
    cut << u.metrics.elidedText(line, Qt::ElideRight, width);
  }
  return cut;
}

// Every `step`-th label of a row is shown so that the shown ones stand apart: the smallest step
// at which the widest label and a gap fit into the slots it spans.
int LabelStep(const Units& u, const QStringList& labels, double slot) {
  double widest = 0;
  for (const QString& label : labels) widest = std::max(widest, u.width(label));
  if (slot <= 0) return std::max<int>(1, static_cast<int>(labels.size()));
  const int step = static_cast<int>(std::ceil((widest + u.pad) / slot));
  return std::max(1, step);
}

// The steps 1, 2, 5, 10, 20, 50 ... of a numbered axis, the first at least `minimum`.
int RoundStep(int minimum) {
  for (int power = 1;; power *= 10) {
    for (int step : {1, 2, 5}) {
      if (step * power >= minimum) return step * power;
    }
  }
}

// Draws `text` centred on x with its top at y.
void DrawCentred(QPainter& painter, const Units& u, double x, double y, const QString& text) {
  painter.drawText(QPointF(x - u.width(text) / 2, y + u.metrics.ascent()), text);
}

// Frame and title; the rest of the chart goes below the title.
double DrawFrame(QPainter& painter, const Units& u, const QRect& area, const QString& title) {
  painter.fillRect(area, Qt::white);
  painter.setPen(QPen(Qt::gray, 0));
  painter.drawRect(QRectF(area).adjusted(0, 0, -1, -1));
  painter.setPen(Qt::black);
  const QString shown = u.metrics.elidedText(title, Qt::ElideRight, area.width() - 2 * u.pad);
  DrawCentred(painter, u, area.left() + area.width() / 2.0, area.top() + u.pad / 2, shown);
  // The top grid value stands centred on the plot's top edge: half a line of room above it.
  return area.top() + u.pad / 2 + u.line + std::max(u.pad, u.line / 2 + u.stroke);
}

// Horizontal grid lines with their values at the left of the plot, as many labelled as the
// plot's height has room for.
void DrawValueAxis(QPainter& painter, const Units& u, const QRectF& plot, const ValueAxis& axis) {
  const double stepHeight = plot.height() / axis.steps;
  const int every = std::max(1, static_cast<int>(std::ceil(u.line / std::max(1.0, stepHeight))));
  for (int i = 0; i <= axis.steps; ++i) {
    const double y = plot.bottom() - stepHeight * i;
    painter.setPen(QPen(QColor(220, 220, 220), 0));
    painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    if (i % every != 0) continue;
    painter.setPen(Qt::black);
    const QString label = axis.label(i);
    painter.drawText(
        QPointF(plot.left() - u.pad - u.width(label), y - u.line / 2 + u.metrics.ascent()), label);
  }
  painter.setPen(QPen(Qt::black, 0));
  painter.drawLine(plot.bottomLeft(), plot.bottomRight());
  painter.drawLine(plot.bottomLeft(), plot.topLeft());
}

// A bar of series `index`: the first solid, the second hatched across in its colour, the third
// dotted, so that the series stay apart on a monochrome page as on screen.
void FillBar(QPainter& painter, const Units& u, const QRectF& bar, int index,
             const QColor& colour) {
  if (bar.height() <= 0 || bar.width() <= 0) return;
  if (index == 0) {
    painter.fillRect(bar, colour);
    return;
  }
  painter.save();
  painter.fillRect(bar, Qt::white);
  painter.setClipRect(bar, Qt::IntersectClip);
  painter.setPen(QPen(colour, u.stroke));
  const double gap = std::max(3.0, u.line / 3);
  if (index == 1) {
    for (double x = bar.left() - bar.height(); x < bar.right(); x += gap) {
      painter.drawLine(QPointF(x, bar.bottom()), QPointF(x + bar.height(), bar.top()));
    }
  } else {
    painter.setBrush(colour);
    for (double y = bar.top() + gap / 2; y < bar.bottom(); y += gap) {
      for (double x = bar.left() + gap / 2; x < bar.right(); x += gap) {
        painter.drawEllipse(QPointF(x, y), u.stroke, u.stroke);
      }
    }
  }
  painter.restore();
  painter.save();
  painter.setPen(QPen(colour, u.stroke));
  painter.setBrush(Qt::NoBrush);
  const double half = u.stroke / 2;
  painter.drawRect(bar.adjusted(half, half, -half, -half));
  painter.restore();
}

// The category labels under the plot, each fitted to its slot.
void DrawCategoryLabels(QPainter& painter, const Units& u, const QRectF& plot,
                        const std::vector<QStringList>& labels, int step) {
  const double slot = plot.width() / std::max<std::size_t>(1, labels.size());
  painter.setPen(Qt::black);
  for (std::size_t i = 0; i < labels.size(); i += static_cast<std::size_t>(step)) {
    const double x = plot.left() + slot * (static_cast<double>(i) + 0.5);
    double y = plot.bottom() + u.pad / 2;
    for (const QString& line : labels[i]) {
      DrawCentred(painter, u, x, y, line);
      y += u.line;
    }
  }
}

}  // namespace

void DrawGroupedBars(QPainter& painter, const QRect& area, const QString& title,
                     const QStringList& categories, const std::vector<BarSeries>& series) {
  painter.save();
  painter.setClipRect(area, Qt::IntersectClip);
  const Units u(painter);
  const double top = DrawFrame(painter, u, area, title);
  double largest = 0;
  for (const BarSeries& s : series) {
    for (double v : s.values) largest = std::max(largest, v);
  }
  const double right = area.right() - u.pad;
  // The legend under the labels, its entries flowing onto as many rows as the width needs.
  const double swatch = u.line * 1.4;
  struct LegendEntry {
    QString name;
    QPointF at;
  };
  std::vector<LegendEntry> legend;
  int legendRows = 0;
  if (series.size() > 1) {
    const double room = right - (area.left() + u.pad);
    double x = 0;
    legendRows = 1;
    for (const BarSeries& s : series) {
      const QString name =
          u.metrics.elidedText(s.name, Qt::ElideRight, std::max(0.0, room - swatch - u.pad));
      const double width = swatch + u.pad + u.width(name);
      if (x > 0 && x + width > room) {
        ++legendRows;
        x = 0;
      }
      legend.push_back({name, QPointF(x, legendRows - 1)});
      x += width + u.line;
    }
  }
  const double legendHeight = legendRows * u.line + (legendRows > 0 ? u.pad / 2 : 0);
  const std::size_t groups = std::max<std::size_t>(1, static_cast<std::size_t>(categories.size()));
  const std::size_t bars = std::max<std::size_t>(1, series.size());
  ValueAxis axis = PercentAxis(largest);
  double left = 0;
  double groupWidth = 1;
  double barWidth = 1;
  const auto placeAcross = [&] {
    left = area.left() + u.pad + axis.widestLabel(u) + u.pad;
    groupWidth = std::max(1.0, (right - left) / groups);
    barWidth = groupWidth * 0.8 / bars;
  };
  placeAcross();
  // A value over its bar when the bar is wide enough for it. The tallest bar then keeps a line
  // above it for its value: where the plot (however many lines its labels take) would leave
  // less, the axis reaches higher.
  const auto valuesFit = [&] { return barWidth >= u.width(QStringLiteral("100%")) + u.stroke; };
  const double shortestPlot = area.bottom() - u.pad - kMaxLabelLines * u.line - legendHeight - top;
  if (valuesFit() && largest > 0 && shortestPlot > 2 * u.line &&
      shortestPlot * largest / axis.high > shortestPlot - u.line) {
    axis = PercentAxis(largest * shortestPlot / (shortestPlot - u.line));
    placeAcross();
  }
  const bool valuesShown = valuesFit();
  std::vector<QStringList> labels;
  int labelLines = 1;
  for (const QString& category : categories) {
    labels.push_back(FitLabel(u, category, groupWidth - u.stroke));
    labelLines = std::max(labelLines, static_cast<int>(labels.back().size()));
  }
  labelLines = std::min(labelLines, kMaxLabelLines);
  const double bottom = area.bottom() - u.pad - labelLines * u.line - legendHeight;
  if (bottom - top < u.line) {
    painter.restore();
    return;  // no room for a plot below the title
  }
  const QRectF plot(QPointF(left, top), QPointF(right, bottom));
  DrawValueAxis(painter, u, plot, axis);

  for (std::size_t g = 0; g < groups; ++g) {
    const double x0 = plot.left() + g * groupWidth + groupWidth * 0.1;
    for (std::size_t b = 0; b < series.size(); ++b) {
      const BarSeries& s = series[b];
      if (g >= s.values.size()) continue;
      const double v = s.values[g];
      const double h = plot.height() * v / axis.high;
      const QRectF bar(x0 + b * barWidth, plot.bottom() - h, barWidth - u.stroke, h);
      FillBar(painter, u, bar, static_cast<int>(b), s.colour);
      if (valuesShown && plot.bottom() - h - u.line >= plot.top()) {
        painter.setPen(Qt::black);
        DrawCentred(painter, u, bar.center().x(), bar.top() - u.line,
                    QString::number(v, 'f', 0) + QLatin1Char('%'));
      }
    }
  }
  DrawCategoryLabels(painter, u, plot, labels, 1);
  const double legendTop = plot.bottom() + u.pad / 2 + labelLines * u.line + u.pad / 2;
  const double legendLeft = area.left() + u.pad;
  for (std::size_t b = 0; b < legend.size(); ++b) {
    const QPointF at(legendLeft + legend[b].at.x(), legendTop + legend[b].at.y() * u.line);
    FillBar(painter, u, QRectF(at.x(), at.y() + u.line * 0.15, swatch, u.line * 0.7),
            static_cast<int>(b), series[b].colour);
    painter.setPen(Qt::black);
    painter.drawText(QPointF(at.x() + swatch + u.pad, at.y() + u.metrics.ascent()), legend[b].name);
  }
  painter.restore();
}

void DrawHistogram(QPainter& painter, const QRect& area, const QString& title,
                   const QStringList& labels, const std::vector<double>& values,
                   const QColor& colour, const QString& axisTitle) {
  painter.save();
  painter.setClipRect(area, Qt::IntersectClip);
  const Units u(painter);
  const double top = DrawFrame(painter, u, area, title);
  double largest = 0;
  for (double v : values) largest = std::max(largest, v);
  const ValueAxis axis = PercentAxis(largest);
  const double left = area.left() + u.pad + axis.widestLabel(u) + u.pad;
  const double right = area.right() - u.pad;
  const double bottom = area.bottom() - u.pad - u.line - (axisTitle.isEmpty() ? 0 : u.line);
  if (bottom - top < u.line) {
    painter.restore();
    return;
  }
  const QRectF plot(QPointF(left, top), QPointF(right, bottom));
  DrawValueAxis(painter, u, plot, axis);
  const std::size_t n = std::max<std::size_t>(1, static_cast<std::size_t>(labels.size()));
  const double width = plot.width() / n;
  for (std::size_t i = 0; i < n && i < values.size(); ++i) {
    const double h = plot.height() * values[i] / axis.high;
    FillBar(painter, u,
            QRectF(plot.left() + i * width + width * 0.15, plot.bottom() - h, width * 0.7, h), 0,
            colour);
  }
  std::vector<QStringList> shown;
  for (const QString& label : labels) shown.push_back({label});
  DrawCategoryLabels(painter, u, plot, shown, LabelStep(u, labels, width));
  if (!axisTitle.isEmpty()) {
    DrawCentred(painter, u, plot.center().x(), plot.bottom() + u.pad / 2 + u.line, axisTitle);
  }
  painter.restore();
}

void DrawLineChart(QPainter& painter, const QRect& area, const QString& title,
                   const std::vector<double>& values, const QString& message, const QString& xTitle,
                   const QString& yTitle) {
  painter.save();
  painter.setClipRect(area, Qt::IntersectClip);
  const Units u(painter);
  const double top = DrawFrame(painter, u, area, title);
  if (values.empty()) {
    painter.setPen(Qt::black);
    const QRectF rest(QPointF(area.left() + u.pad, top),
                      QPointF(area.right() - u.pad, area.bottom() - u.pad));
    painter.drawText(rest, Qt::AlignCenter | Qt::TextWordWrap, message);
    painter.restore();
    return;
  }
  const auto [lowIt, highIt] = std::minmax_element(values.begin(), values.end());
  // The start value always in view, on a grid of round steps (about four of them).
  const double lowest = std::min(*lowIt, kChartStart);
  const double highest = std::max(*highIt, kChartStart);
  const double step = NiceCeiling(std::max(highest - lowest, 40.0) / 4.0);
  ValueAxis axis;
  axis.low = std::floor(lowest / step) * step;
  axis.steps = std::max(1, static_cast<int>(std::ceil((highest - axis.low) / step)));
  axis.high = axis.low + axis.steps * step;
  // The y axis's title stands turned along it, left of its labels.
  const double titleColumn = yTitle.isEmpty() ? 0 : u.line + u.pad;
  const double left = area.left() + u.pad + titleColumn + axis.widestLabel(u) + u.pad;
  const double right = area.right() - u.pad - u.width(QStringLiteral("00")) / 2;
  const double bottom = area.bottom() - u.pad - u.line - (xTitle.isEmpty() ? 0 : u.line);
  if (bottom - top < u.line) {
    painter.restore();
    return;
  }
  const QRectF plot(QPointF(left, top), QPointF(right, bottom));
  DrawValueAxis(painter, u, plot, axis);
  const std::size_t n = values.size();
  auto pointAt = [&](std::size_t i) {
    const double x =
        n == 1 ? plot.center().x() : plot.left() + plot.width() * static_cast<double>(i) / (n - 1);
    const double y =
        plot.bottom() - plot.height() * (values[i] - axis.low) / (axis.high - axis.low);
    return QPointF(x, y);
  };
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(QPen(kFirstColour, u.stroke * 2));
  for (std::size_t i = 1; i < n; ++i) painter.drawLine(pointAt(i - 1), pointAt(i));
  painter.setBrush(kFirstColour);
  painter.setPen(Qt::NoPen);
  for (std::size_t i = 0; i < n; ++i) painter.drawEllipse(pointAt(i), u.stroke * 2, u.stroke * 2);
  // The bouts numbered along the x axis at a round step that keeps the numbers apart, the last
  // one always shown.
  painter.setPen(Qt::black);
  const double slot = n > 1 ? plot.width() / (n - 1) : plot.width();
  const QString widest = QString::number(n - 1);
  const int labelStep =
      RoundStep(std::max(1, static_cast<int>(std::ceil((u.width(widest) + u.pad) / slot))));
  const double labelTop = plot.bottom() + u.pad / 2;
  double lastRight = -1e9;
  const auto label = [&](std::size_t i) {
    const QString text = QString::number(i);
    const double x = pointAt(i).x();
    if (x - u.width(text) / 2 < lastRight + u.pad) return;
    DrawCentred(painter, u, x, labelTop, text);
    lastRight = x + u.width(text) / 2;
  };
  std::vector<std::size_t> labelled = {0};
  for (std::size_t i = static_cast<std::size_t>(labelStep); i < n;
       i += static_cast<std::size_t>(labelStep)) {
    labelled.push_back(i);
  }
  // The last bout's number in place of a round one too close before it.
  if (const std::size_t before = labelled[labelled.size() - 1]; before != n - 1) {
    const double gap = pointAt(n - 1).x() - pointAt(before).x();
    if (gap < u.width(widest) + u.pad && labelled.size() > 1) labelled.pop_back();
    labelled.push_back(n - 1);
  }
  for (std::size_t i : labelled) label(i);
  if (!xTitle.isEmpty()) DrawCentred(painter, u, plot.center().x(), labelTop + u.line, xTitle);
  if (!yTitle.isEmpty()) {
    painter.save();
    painter.translate(area.left() + u.pad, plot.center().y() + u.width(yTitle) / 2);
    painter.rotate(-90);
    painter.drawText(QPointF(0, u.metrics.ascent()), yTitle);
    painter.restore();
  }
  painter.restore();
}

ChartView::ChartView(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMinimumSize(120, 90);
}

void ChartView::setDrawing(Drawing drawing) {
  // The drawing runs later, at each paint, so whatever it refers to must live as long as it is set
  // here.
  m_drawing = std::move(drawing);
  update();
}

void ChartView::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  // The whole view first: a drawing may leave gaps (between two charts), and the view is opaque,
  // so a gap would keep what an earlier, differently sized drawing put there.
  painter.fillRect(rect(), Qt::white);
  if (m_drawing) m_drawing(painter, rect());
}

void CopyWithPicture(QWidget& window, const QString& text) {
  auto* mime = new QMimeData;
  mime->setText(text);
  QImage image(window.size(), QImage::Format_RGB32);
  // A new QImage has undefined pixels, so it is filled before rendering.
  image.fill(Qt::white);
  {
    // The inner scope ends the painter before the image is handed to the mime data.
    QPainter painter(&image);
    window.render(&painter);
  }
  mime->setImageData(image);
  QApplication::clipboard()->setMimeData(mime);  // the clipboard owns it now
}

}  // namespace ringwald::views
