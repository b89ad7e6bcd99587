// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The small charts of the Odds and Rankings windows, drawn with QPainter into any rectangle, so
// the same drawing goes on screen, on paper and onto the clipboard: grouped bars, a histogram
// and a line over time. ChartView shows one drawing as a widget; CopyWithPicture puts a window
// with charts on the clipboard.

#include <QColor>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <vector>

class QPainter;

namespace ringwald::views {

// The colours of the first and second boxer wherever both are drawn.
inline const QColor kFirstColour(180, 40, 40);
inline const QColor kSecondColour(40, 80, 170);

struct BarSeries {
  QString name;
  QColor colour;
  std::vector<double> values;  // one per category, in per cent
};

// Every length of a chart (gaps, lines, the room for labels) is measured with the painter's font
// on the painter's device, so a chart laid out on paper is the chart on screen at the page's
// resolution. Nothing is drawn outside the area; labels that do not fit are wrapped,
// abbreviated or shown at a step, never run together.

// Bars of each category side by side, one per series, on a 0..max per-cent axis with a legend.
// The series are told apart without colour: the first solid, the second hatched, the third
// dotted, in the legend too; a bar wide enough carries its value above it. A category's label
// wraps onto two lines, or has its long words cut short, where its slot is narrow.
void DrawGroupedBars(QPainter& painter, const QRect& area, const QString& title,
                     const QStringList& categories, const std::vector<BarSeries>& series);

// One bar per label (per cent), in one colour; every label, or every second, third ... where they
// would run together; `axisTitle` under the labels when given.
void DrawHistogram(QPainter& painter, const QRect& area, const QString& title,
                   const QStringList& labels, const std::vector<double>& values,
                   const QColor& colour, const QString& axisTitle = {});

// A line through the values at equal steps from left to right, its axis fitted to the values,
// the points numbered from 0 at a round step that keeps the numbers apart (the last one always
// shown), with the axes' titles when given; `message` stands in the middle when there are no
// values.
void DrawLineChart(QPainter& painter, const QRect& area, const QString& title,
                   const std::vector<double>& values, const QString& message,
                   const QString& xTitle = {}, const QString& yTitle = {});

// Puts `text` and a picture of `window` as it stands on the screen on the clipboard together, so
// that a text editor takes the figures and a drawing program the charts.
void CopyWithPicture(QWidget& window, const QString& text);

class ChartView : public QWidget {
  Q_OBJECT
 public:
  using Drawing = std::function<void(QPainter&, const QRect&)>;
  explicit ChartView(QWidget* parent = nullptr);
  void setDrawing(Drawing drawing);
  const Drawing& drawing() const { return m_drawing; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Drawing m_drawing;
};

}  // namespace ringwald::views
