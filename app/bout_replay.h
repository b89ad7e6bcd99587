// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bout log in the desktop program: a Record window's line fought again in a Bout window
// titled as the bout was plus " (replay)", which posts nothing and shows the bout's number and
// seed in the status line; and "Undo last bout" after a confirmation naming the bout, with the
// open Record and Statistics windows of its division refilled as after a posting.

#include <QString>

#include "data/league.h"

class QMdiArea;
class QWidget;

namespace ringwald::views {
class RecordWindow;
}

namespace ringwald::app {

// Fights again the bout of the window's history line `line` (a line from before the league kept
// its log is refused with a message).
void ReplayHistoryLine(views::RecordWindow& window, int line);

// Undoes the league's last bout once `confirm` agrees to the question naming it.
void UndoLastBout(data::League& league, QWidget* frame, QMdiArea* area);

}  // namespace ringwald::app
