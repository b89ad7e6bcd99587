// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The desktop session (ui::Session(): pane capacity, bout seed, Odds threads, settings file,
// printers on offer, page delay) and the pane-overflow flag at the program's defaults for the
// scope's lifetime; whatever was there before is put back when it ends, whatever the test set.

#include "resources/error_report.h"
#include "ui/desktop_session.h"

namespace ringwald::testing {

class SessionScope {
 public:
  SessionScope() : m_saved(ui::Session()) {
    ui::Session() = ui::DesktopSession{};
    resources::SetPaneOverflow(false);
  }
  ~SessionScope() {
    ui::Session() = m_saved;
    resources::SetPaneOverflow(false);
  }
  SessionScope(const SessionScope&) = delete;
  SessionScope& operator=(const SessionScope&) = delete;

 private:
  ui::DesktopSession m_saved;
};

}  // namespace ringwald::testing
