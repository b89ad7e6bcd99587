// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/pane_font.h"

#include <QFontMetrics>
#include <QStringList>
#include <QWidget>

namespace ringwald::ui {

const QFont& PaneFont() {
  static const QFont font = [] {
    QFont f;
    // A plain proportional sans-serif; the first family present wins, the style hint covers a
    // system that has none of them.
    f.setFamilies({QStringLiteral("Helvetica"), QStringLiteral("Arial"),
                   QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(kPaneFontPixelSize);
    f.setWeight(QFont::Normal);
    f.setItalic(false);
    f.setUnderline(false);
    f.setStrikeOut(false);
    return f;
  }();
  return font;
}

void SetPaneFont(QWidget* window) {
  if (window) window->setFont(PaneFont());
}

int PaneFontHeight() { return QFontMetrics(PaneFont()).height(); }

}  // namespace ringwald::ui
