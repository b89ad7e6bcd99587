// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/desktop_session.h"

namespace ringwald::ui {

DesktopSession& Session() {
  static DesktopSession session;
  return session;
}

}  // namespace ringwald::ui
