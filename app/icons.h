// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's icons, drawn here: "ApplicationIcon" for the frame and the About box, and the
// child icons 96 (Bout), 97 (Statistics) and 98 (Record). The installed icon files are made from
// the same drawing (ApplicationIconPixmap, ApplicationIconSvg), so the desktop shows what the
// window shows.

#include <QByteArray>
#include <QIcon>
#include <QPixmap>
#include <cstdint>

#include "ui/child_info.h"

namespace ringwald::app {

QIcon ApplicationIcon();
// The application icon drawn at `size` pixels square.
QPixmap ApplicationIconPixmap(int size);
// The application icon as a scalable SVG document.
QByteArray ApplicationIconSvg();
// The icon of a child of ChildKind `kind`; the application icon for an unknown kind.
QIcon ChildIcon(ui::ChildKind kind);

}  // namespace ringwald::app
