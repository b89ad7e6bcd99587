// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/icons.h"

#include <QPainter>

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
  double fontSize() const { return legend.size() > 1 ? 9.0 / 20.0 : 3.0 / 4.0; }
};

const TileStyle kApplicationTile{QColor(160, 20, 20), QStringLiteral("RW")};

QPixmap TilePixmap(const TileStyle& style, int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(style.fill.darker(160), size * style.outline()));
  painter.setBrush(style.fill);
  painter.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), size * style.radius(),
                          size * style.radius());
  QFont font;
  font.setBold(true);
  font.setPixelSize(static_cast<int>(size * style.fontSize()));
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, style.legend);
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
  constexpr double kSide = 64.0;
  const TileStyle& style = kApplicationTile;
  const double r = kSide * style.radius();
  const double line = kSide * style.outline();
  QString svg =
      QStringLiteral(
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
          "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%1\" "
          "viewBox=\"0 0 %1 %1\">\n"
          "  <rect x=\"%2\" y=\"%2\" width=\"%3\" height=\"%3\" rx=\"%4\" ry=\"%4\" "
          "fill=\"%5\" stroke=\"%6\" stroke-width=\"%7\"/>\n"
          "  <text x=\"%8\" y=\"%8\" fill=\"#ffffff\" font-family=\"DejaVu Sans, sans-serif\" "
          "font-weight=\"bold\" font-size=\"%9\" text-anchor=\"middle\" "
          "dominant-baseline=\"central\">%10</text>\n"
          "</svg>\n")
          .arg(kSide)
          .arg(0.5)
          .arg(kSide - 1.0)
          .arg(r)
          .arg(style.fill.name(), style.fill.darker(160).name())
          .arg(line)
          .arg(kSide / 2.0)
          .arg(kSide * style.fontSize())
          .arg(style.legend);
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
  }
  return ApplicationIcon();
}

}  // namespace ringwald::app
