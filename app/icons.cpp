#include "app/icons.h"

#include <QPainter>
#include <QPixmap>

#include "ui/child_info.h"

namespace ringwald::app {
namespace {

// A rounded tile in `fill` with a short white legend, at the two sizes the frame and the MDI
// title bars ask for.
QIcon Tile(const QColor& fill, const QString& legend) {
  QIcon icon;
  for (int size : {16, 32}) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(fill.darker(160), size / 16.0));
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), size / 5.0, size / 5.0);
    QFont font;
    font.setBold(true);
    font.setPixelSize(legend.size() > 1 ? size * 9 / 20 : size * 3 / 4);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, legend);
    painter.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

}  // namespace

QIcon ApplicationIcon() {
  static const QIcon icon = Tile(QColor(160, 20, 20), QStringLiteral("RW"));
  return icon;
}

QIcon ChildIcon(std::uint16_t kind) {
  switch (kind) {
    case ui::KindBout: {
      static const QIcon icon = Tile(QColor(200, 60, 30), QStringLiteral("B"));
      return icon;
    }
    case ui::KindStatistics: {
      static const QIcon icon = Tile(QColor(30, 90, 160), QStringLiteral("S"));
      return icon;
    }
    case ui::KindRecord: {
      static const QIcon icon = Tile(QColor(30, 130, 70), QStringLiteral("R"));
      return icon;
    }
    default:
      return ApplicationIcon();
  }
}

}  // namespace ringwald::app
