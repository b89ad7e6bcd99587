#pragma once
// The program's icons, drawn here: "ApplicationIcon" for the frame and the About box, and the
// child icons 96 (Bout), 97 (Statistics) and 98 (Record).

#include <QIcon>
#include <cstdint>

namespace ringwald::app {

QIcon ApplicationIcon();
// The icon of a child of ChildKind `kind`; the application icon for an unknown kind.
QIcon ChildIcon(std::uint16_t kind);

}  // namespace ringwald::app
