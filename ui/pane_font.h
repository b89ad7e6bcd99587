// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one font of every text pane and of the status line: a 16-pixel sans-serif face of normal
// weight, no italic, underline or strike-out.

#include <QFont>

class QWidget;

namespace ringwald::ui {

inline constexpr int kPaneFontPixelSize = 16;

// The pane font (made once, on first use; the application must exist).
const QFont& PaneFont();

// Gives `window` the pane font.
void SetPaneFont(QWidget* window);

// Height of a character cell of the pane font in pixels (what the status line's height is
// measured from).
int PaneFontHeight();

}  // namespace ringwald::ui
