// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The colours the windows share.

#include <QColor>

namespace ringwald::ui {

// The background of the frame's client area, the fight-card bar and the list windows.
inline constexpr QRgb kLightGray = qRgb(192, 192, 192);

}  // namespace ringwald::ui
