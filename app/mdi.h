// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The MDI children's shared bookkeeping: creating a child (wait cursor, room check, every child
// opening at (0, 0) with the full size of the MDI area), the menu and accelerator table each kind
// puts on the frame, the lookups that find an open child of a kind to activate or refresh it, the
// numbering of Bout windows that show the same pair, and the hand-made window commands.
//
// Every walk takes the MDI area's children from the top of the stacking order down. Children are
// ui::MdiChild widgets inside QMdiSubWindows; their ChildInfo says what they show. The "active"
// child is the MDI area's current subwindow, whether or not the frame itself is the active window.

#include <cstdint>
#include <optional>
#include <vector>

#include "records/boxer_record.h"
#include "records/division.h"
#include "ui/child_info.h"

class QMdiArea;
class QMdiSubWindow;
class QWidget;

namespace ringwald::engine {
struct BoutRequest;
}
namespace ringwald::ui {
class MdiChild;
}

namespace ringwald::views {
struct RecordRequest;
}

namespace ringwald::app {

// What a lookup does with the child it finds: brings it to the front, refills it, or lets it take
// the bout just posted (MdiChild::takeBout).
enum class FindMode { Activate, Refresh, TakeBout };

// The creation data of a new child: the request of a Bout (280), Record (279) or Odds (2210)
// window, the division of a Statistics (281) or Rankings (2211) window.
struct ChildParam {
  const engine::BoutRequest* bout = nullptr;
  const views::RecordRequest* record = nullptr;
  records::Division division = 0;
  std::optional<std::uint16_t> replaySeed;  // a Bout window fighting a logged bout again
  bool title = false;                       // a Bout window of a title bout
};

// The child widget of a subwindow, nullptr for anything else.
ui::MdiChild* ChildOf(const QMdiSubWindow* window);
// The subwindows from the top of the stacking order down.
std::vector<QMdiSubWindow*> ChildrenTopDown(const QMdiArea* area);
// The current subwindow's child, nullptr when none.
ui::MdiChild* ActiveChild(const QMdiArea* area);

// Makes a child of kind stringId (279 Record, 280 Bout, 281 Statistics) in the frame's MDI area
// and activates it. Under the wait cursor; with 4096 free bytes or less in either heap of the
// resource probe, message 434 and no window. Returns the new subwindow, or nullptr when the
// child could not be made (the kind has reported why). A child whose creation failed has run the
// clean-up of a destroyed child: the pane-overflow flag is cleared and the frame menu comes back
// when no child is left.
QMdiSubWindow* CreateChild(int stringId, const ChildParam& param);

// Called when a child of a kind becomes active: table acceleratorId and menu menuId on the frame,
// with the Window popup's window list. Returns false, and leaves the frame without
// accelerators, when the table does not exist.
bool SetChildMenu(int acceleratorId, int menuId);
// Menu 80 back on the frame with table acceleratorId (always 70), focus to the fight-card bar.
bool RestoreFrameMenu(int acceleratorId);
// The clean-up every child runs while it is destroyed (also when its creation was abandoned):
// the pane-overflow flag is cleared and the frame menu comes back once no child is left beside
// `dying` (nullptr when the child never reached the MDI area).
void ChildDestroyed(QMdiArea* area, const QMdiSubWindow* dying);

// The division's Statistics window: activated (FindMode::Activate), or refilled in its current
// order (FindMode::Refresh) or given the bout just posted (FindMode::TakeBout) with the pane's
// painting off meanwhile. Returns true with found = false when there is none; false when a refill
// failed.
bool FindStatisticsChild(QMdiArea* area, records::Division division, FindMode mode, bool& found);
// The boxer's Record window (all 43 bytes of the key compared; the division is not): activated,
// or refilled from the boxer's history. Returns true with found = false when there is none; false
// when the refill failed (the window keeps what it shows).
bool FindRecordChild(QMdiArea* area, const records::BoxerKey& key, records::Division division,
                     FindMode mode, bool& found);

// The division's Rankings window, as FindStatisticsChild: activated, or refilled from the results.
bool FindRankingsChild(QMdiArea* area, records::Division division, FindMode mode, bool& found);

// The Championships window: activated, refilled from the bout log, or given the log's new
// entries (FindMode::TakeBout); as FindStatisticsChild.
bool FindChampionshipsChild(QMdiArea* area, FindMode mode, bool& found);

// After bouts of the division were posted: its Statistics and Rankings windows, every Record
// window and the Championships window refilled. Returns false when a refill failed.
bool RefreshDivisionChildren(QMdiArea* area, records::Division division);

// 1 + the number of open children of the division that show the same two boxers, in either
// order. A new Bout window numbers its title with it.
int CountMatchingBouts(const QMdiArea* area, records::Division division,
                       const records::BoxerKey& firstKey, const records::BoxerKey& secondKey);

// "Close &All": every child destroyed at once, without asking it, with the MDI area hidden
// meanwhile.
void CloseAllChildren(QMdiArea* area);
// "Tile &Vertically": the children that are not minimized in a grid of rows, as many rows as
// there are children but each at least five title bars high, the last (n mod rows) rows holding
// one child more; the grid ends where the minimized children's icons begin.
void TileVertically(QMdiArea* area);
// "Arrange &Icons": the minimized children lined up along the bottom of the MDI area.
void ArrangeIcons(QMdiArea* area);
// "&Cascade": every child that is not minimized gets the same size, three quarters of the MDI
// area each way, and lies one caption height lower and further right than the child below it
// in the stacking order, the active child on top. When the next step would leave the area, a new
// run starts at the top, right of the last child of the one before, the children then half the
// area high and as narrow as the runs need, so that a part of every title bar stays in view.
void CascadeChildren(QMdiArea* area);

// The Window popup lists this many children; with more open, its last entry "More Windows..."
// (command 300 + kWindowListLength) opens a list of them all.
inline constexpr int kWindowListLength = 9;
// The children the Window popup lists, entry n for command 300 + n: the first nine in creation
// order, the active child in the last place when it is not among them.
std::vector<QMdiSubWindow*> WindowListEntries(const QMdiArea* area);
// The "Select Window" list of every child in creation order, the active one selected; the child
// chosen (Enter, a double click or OK) becomes active. Cancel changes nothing.
void ChooseWindowFromList(QWidget* parent, QMdiArea* area);

}  // namespace ringwald::app
