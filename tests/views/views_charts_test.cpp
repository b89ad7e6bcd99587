// SPDX-License-Identifier: GPL-3.0-or-later
// The charts' labels laid out at every size from the smallest child window up, on screen and on a
// printer's page: every text whole, inside the chart, apart from every other text, the title
// once; and the two boxers' bars told apart on a grey page.

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QtTest>
#include <vector>

#include "views/charts.h"

using namespace ringwald;

namespace {

struct DrawnText {
  QString text;
  QRectF box;
};

// A paint engine that keeps the texts drawn with it and the box each covers.
class RecordingEngine final : public QPaintEngine {
 public:
  RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
  bool begin(QPaintDevice* device) override {
    m_device = device;
    return true;
  }
  bool end() override { return true; }
  void updateState(const QPaintEngineState& changed) override {
    if (changed.state() & QPaintEngine::DirtyTransform) m_transform = changed.transform();
  }
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
  void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
  void drawPath(const QPainterPath&) override {}
  void drawTextItem(const QPointF& p, const QTextItem& item) override {
    const QFontMetricsF metrics(item.font(), m_device);
    const QRectF box(p.x(), p.y() - metrics.ascent(), metrics.horizontalAdvance(item.text()),
                     metrics.ascent() + metrics.descent());
    texts.push_back({item.text(), m_transform.mapRect(box)});
  }
  Type type() const override { return QPaintEngine::User; }

  std::vector<DrawnText> texts;

 private:
  QPaintDevice* m_device = nullptr;
  QTransform m_transform;
};

// A page of the given size and resolution: 96 dots per inch is a screen, 600 a printer.
class RecordingDevice final : public QPaintDevice {
 public:
  RecordingDevice(QSize size, int dpi) : m_size(size), m_dpi(dpi) {}
  ~RecordingDevice() override = default;
  QPaintEngine* paintEngine() const override { return &m_engine; }
  std::vector<DrawnText>& texts() { return m_engine.texts; }

 protected:
  int metric(PaintDeviceMetric metric) const override {
    switch (metric) {
      case PdmWidth:
        return m_size.width();
      case PdmHeight:
        return m_size.height();
      case PdmWidthMM:
        return m_size.width() * 254 / (10 * m_dpi);
      case PdmHeightMM:
        return m_size.height() * 254 / (10 * m_dpi);
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY:
        return m_dpi;
      case PdmDepth:
        return 32;
      case PdmNumColors:
        return 0x7fffffff;
      case PdmDevicePixelRatio:
        return 1;
      case PdmDevicePixelRatioScaled:
        return static_cast<int>(devicePixelRatioFScale());
      default:
        return 0;
    }
  }

 private:
  QSize m_size;
  int m_dpi;
  mutable RecordingEngine m_engine;
};

const QStringList kEndings = {"KO", "Referee TKO", "Physician TKO", "Decision", "Draws"};

std::vector<views::BarSeries> TwoBoxers() {
  // The tallest bar just under a round top of the axis (20%), where its value needs room above.
  return {{"HOLMES", views::kFirstColour, {12.5, 8.25, 3.5, 19.4, 2.0}},
          {"NORTON", views::kSecondColour, {9.0, 6.5, 1.25, 11.0, 2.0}}};
}

using Drawing = std::function<void(QPainter&, const QRect&)>;

// What a drawing shows in `area` on a device of `dpi`.
std::vector<DrawnText> TextsOf(const Drawing& drawing, QSize area, int dpi) {
  RecordingDevice device(area, dpi);
  QPainter painter(&device);
  QFont font = painter.font();
  font.setPointSize(9);
  painter.setFont(font);
  drawing(painter, QRect(QPoint(0, 0), area));
  painter.end();
  return device.texts();
}

}  // namespace

class ChartsTest : public QObject {
  Q_OBJECT

 private slots:
  void labelsStayWholeAndApart_data() {
    QTest::addColumn<int>("chart");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QStringList>("mustShow");
    const QStringList round = {"1", "Round"};
    // From the smallest chart view up, and on a Letter page's printable area at 600 dpi (the
    // charts take its width and half or all of its height).
    const std::vector<std::pair<QSize, int>> sizes = {{{120, 90}, 96},     {{180, 140}, 96},
                                                      {{300, 220}, 96},    {{640, 400}, 96},
                                                      {{4800, 2400}, 600}, {{4800, 6300}, 600}};
    for (const auto& [size, dpi] : sizes) {
      const QString at = QString("%1x%2 at %3 dpi").arg(size.width()).arg(size.height()).arg(dpi);
      const bool roomy = size.width() >= 300;
      QStringList bars = {"How each boxer wins", "HOLMES", "NORTON", "0%"};
      // Wide enough for a value over each bar: the tallest one's too.
      if (size.width() >= 640) bars << "19%";
      QTest::addRow("bars %s", qPrintable(at))
          << 0 << size << dpi << (roomy ? bars : QStringList{});
      QTest::addRow("rounds %s", qPrintable(at)) << 1 << size << dpi << round;
      QTest::addRow("rating %s", qPrintable(at))
          << 2 << size << dpi
          << (roomy ? QStringList{"0", "23", "1600", "Bouts", "Rating"} : QStringList{"0", "23"});
    }
  }
  void labelsStayWholeAndApart() {
    QFETCH(int, chart);
    QFETCH(QSize, size);
    QFETCH(int, dpi);
    QFETCH(QStringList, mustShow);
    Drawing drawing;
    QString title;
    if (chart == 0) {
      title = "How each boxer wins";
      drawing = [&](QPainter& p, const QRect& r) {
        views::DrawGroupedBars(p, r, title, kEndings, TwoBoxers());
      };
    } else if (chart == 1) {
      title = "Stoppages by round";
      QStringList rounds;
      std::vector<double> values;
      for (int r = 1; r <= 15; ++r) {
        rounds << QString::number(r);
        values.push_back(r * 0.5);
      }
      drawing = [=](QPainter& p, const QRect& r) {
        views::DrawHistogram(p, r, title, rounds, values, Qt::gray, "Round");
      };
    } else {
      title = "Rating of HOLMES   LARRY after each bout";
      std::vector<double> ratings = {1500};
      for (int i = 1; i <= 23; ++i) ratings.push_back(1500 + i * 7.5);
      drawing = [=](QPainter& p, const QRect& r) {
        views::DrawLineChart(p, r, title, ratings, "none", "Bouts", "Rating");
      };
    }
    const std::vector<DrawnText> texts = TextsOf(drawing, size, dpi);
    const QRectF area(QPointF(0, 0), QSizeF(size));
    QStringList shown;
    int titles = 0;
    for (std::size_t i = 0; i < texts.size(); ++i) {
      const DrawnText& t = texts[i];
      shown << t.text;
      if (t.text.startsWith(title.left(8))) ++titles;
      QVERIFY2(area.adjusted(-0.5, -0.5, 0.5, 0.5).contains(t.box),
               qPrintable(QString("\"%1\" outside the chart").arg(t.text)));
      for (std::size_t j = i + 1; j < texts.size(); ++j) {
        const QRectF overlap = t.box.intersected(texts[j].box);
        QVERIFY2(overlap.width() < 0.5 || overlap.height() < 0.5,
                 qPrintable(QString("\"%1\" runs into \"%2\"").arg(t.text, texts[j].text)));
      }
    }
    QCOMPARE(titles, 1);
    for (const QString& text : mustShow) {
      QVERIFY2(shown.contains(text), qPrintable(text + " not among: " + shown.join(" | ")));
    }
    // Labels are wrapped or abbreviated where room is short, not cut with an ellipsis, once the
    // chart is as wide as a child window's.
    if (size.width() >= 180 && chart != 2) {
      QVERIFY2(!shown.join(' ').contains(QChar(0x2026)), qPrintable(shown.join(" | ")));
    }
  }

  // On a grey page both boxers' bars come out nearly the same grey; the second boxer's are
  // hatched, so a row through both bars shows one solid run and a row of thin strokes.
  void seriesApartWithoutColour() {
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
      QPainter painter(&image);
      views::DrawGroupedBars(painter, image.rect(), "Both", {"Decision"},
                             {{"A", views::kFirstColour, {50}}, {"B", views::kSecondColour, {50}}});
    }
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    // A row inside both bars: below the half of the axis, above the labels.
    const int y = 200;
    std::vector<int> runs;
    int run = 0;
    for (int x = 0; x < grey.width(); ++x) {
      if (qGray(grey.pixel(x, y)) < 150) {
        ++run;
      } else if (run > 0) {
        runs.push_back(run);
        run = 0;
      }
    }
    const int solid =
        static_cast<int>(std::count_if(runs.begin(), runs.end(), [](int r) { return r > 40; }));
    const int strokes =
        static_cast<int>(std::count_if(runs.begin(), runs.end(), [](int r) { return r <= 4; }));
    QCOMPARE(solid, 1);
    QVERIFY2(strokes >= 6, qPrintable(QString::number(strokes)));
  }
};

QTEST_MAIN(ChartsTest)
#include "views_charts_test.moc"
