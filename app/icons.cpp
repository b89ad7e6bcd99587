// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>

#include "ui/child_info.h"

namespace ringwald::app {
namespace {

// A rounded tile in a fill colour with a short white legend. Every length is a share of the
// tile's side, so that the pixmaps and the SVG document draw the same picture.
struct TileStyle {
  QColor fill;
  QString legend;
  double radius() const { return 1.0 / 5.0; }
  double outline() const { return 1.0 / 16.0; }
  // Two letters need a smaller font than one to fit the width: at 32 pixels a single letter gets
  // 24, a pair 14.4, which TilePixmap cuts to 14.
  double fontSize() const { return legend.size() > 1 ? 9.0 / 20.0 : 3.0 / 4.0; }
};

const TileStyle kApplicationTile{QColor(160, 20, 20), QStringLiteral("RW")};

// The application tile's side in the units of its drawn legend.
constexpr double kSide = 64.0;

// The application tile's "RW", drawn as outlines on a tile of side kSide instead of set in a
// font, so that the installed SVG shows the same letters on every desktop whatever fonts it has.
// Both letters are strokes of one width cut to one band: the R a stem, a round bowl and a leg,
// the W four slanted strokes.
const QPainterPath& ApplicationLegend() {
  static const QPainterPath legend = [] {
    constexpr double kTop = 20.0;
    constexpr double kBottom = 44.0;
    constexpr double kStroke = 5.5;
    QPainterPath strokes;
    strokes.moveTo(14.0, kTop - 3.0);
    strokes.lineTo(14.0, kBottom + 3.0);
    strokes.moveTo(14.0, kTop + kStroke / 2);
    strokes.lineTo(21.0, kTop + kStroke / 2);
    strokes.arcTo(QRectF(16.5, kTop + kStroke / 2, 9.0, 11.0), 90.0, -180.0);
    strokes.lineTo(14.0, kTop + kStroke / 2 + 11.0);
    strokes.moveTo(20.5, kTop + kStroke / 2 + 11.0);
    strokes.lineTo(28.0, kBottom + 3.0);
    strokes.moveTo(31.5, kTop - 3.0);
    strokes.lineTo(37.0, kBottom);
    strokes.lineTo(42.0, kTop + 7.0);
    strokes.lineTo(47.0, kBottom);
    strokes.lineTo(52.5, kTop - 3.0);
    QPainterPathStroker stroker;
    stroker.setWidth(kStroke);
    stroker.setJoinStyle(Qt::MiterJoin);
    stroker.setCapStyle(Qt::FlatCap);
    QPainterPath band;
    band.addRect(QRectF(0.0, kTop, kSide, kBottom - kTop));
    return stroker.createStroke(strokes).simplified().intersected(band).simplified();
  }();
  return legend;
}

// `path` as the data of an SVG <path>, to two decimals.
QString SvgPathData(const QPainterPath& path) {
  QString data;
  auto number = [](double v) { return QString::number(v, 'f', 2); };
  for (int i = 0; i < path.elementCount(); ++i) {
    const QPainterPath::Element e = path.elementAt(i);
    if (!data.isEmpty()) data += QLatin1Char(' ');
    if (e.isMoveTo()) {
      data += QStringLiteral("M");
    } else if (e.isLineTo()) {
      data += QStringLiteral("L");
    } else if (e.isCurveTo()) {
      data += QStringLiteral("C");
    }
    data += number(e.x) + QLatin1Char(' ') + number(e.y);
  }
  return data;
}

QPixmap TilePixmap(const TileStyle& style, int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(style.fill.darker(160), size * style.outline()));
  painter.setBrush(style.fill);
  painter.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), size * style.radius(),
                          size * style.radius());
  if (&style == &kApplicationTile) {
    painter.scale(size / kSide, size / kSide);
    painter.fillPath(ApplicationLegend(), Qt::white);
  } else {
    QFont font;
    font.setBold(true);
    font.setPixelSize(static_cast<int>(size * style.fontSize()));
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, style.legend);
  }
  painter.end();
  return pixmap;
}

// The tile at the two sizes the frame and the MDI title bars ask for.
QIcon Tile(const TileStyle& style) {
  QIcon icon;
  for (int size : {16, 32}) icon.addPixmap(TilePixmap(style, size));
  return icon;
}

}  // namespace

QIcon ApplicationIcon() {
  static const QIcon icon = Tile(kApplicationTile);
  return icon;
}

QPixmap ApplicationIconPixmap(int size) { return TilePixmap(kApplicationTile, size); }

QByteArray ApplicationIconSvg() {
  // The 64-pixel drawing, unit for pixel.
  const TileStyle& style = kApplicationTile;
  const QString svg =
      QStringLiteral(
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
          "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%1\" "
          "viewBox=\"0 0 %1 %1\">\n"
          "  <rect x=\"%2\" y=\"%2\" width=\"%3\" height=\"%3\" rx=\"%4\" ry=\"%4\" "
          "fill=\"%5\" stroke=\"%6\" stroke-width=\"%7\"/>\n"
          "  <path fill=\"#ffffff\" fill-rule=\"evenodd\" d=\"%8\"/>\n"
          "</svg>\n")
          .arg(kSide)
          .arg(0.5)
          .arg(kSide - 1.0)
          .arg(kSide * style.radius())
          .arg(style.fill.name(), style.fill.darker(160).name())
          .arg(kSide * style.outline())
          .arg(SvgPathData(ApplicationLegend()));
  return svg.toUtf8();
}

QIcon ChildIcon(ui::ChildKind kind) {
  switch (kind) {
    case ui::ChildKind::Bout: {
      static const QIcon icon = Tile({QColor(200, 60, 30), QStringLiteral("B")});
      return icon;
    }
    case ui::ChildKind::Statistics: {
      static const QIcon icon = Tile({QColor(30, 90, 160), QStringLiteral("S")});
      return icon;
    }
    case ui::ChildKind::Record: {
      static const QIcon icon = Tile({QColor(30, 130, 70), QStringLiteral("R")});
      return icon;
    }
    case ui::ChildKind::Odds: {
      static const QIcon icon = Tile({QColor(150, 110, 20), QStringLiteral("O")});
      return icon;
    }
    case ui::ChildKind::Rankings: {
      static const QIcon icon = Tile({QColor(110, 40, 140), QStringLiteral("K")});
      return icon;
    }
    case ui::ChildKind::Championships: {
      static const QIcon icon = Tile({QColor(170, 130, 30), QStringLiteral("C")});
      return icon;
    }
  }
  return ApplicationIcon();
}

}  // namespace ringwald::app
