// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The wait cursor for long work inside one handler (a bout, a fill, a new window): shown while
// the guard lives, the previous cursor back on every way out.

#include <QApplication>
#include <QCursor>

namespace ringwald::app {

class WaitCursor {
 public:
  WaitCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace ringwald::app
