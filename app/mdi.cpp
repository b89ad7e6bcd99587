// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mdi.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QResizeEvent>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>

#include "app/app_strings.h"
#include "app/bout_window.h"
#include "app/fight_card.h"
#include "app/frame.h"
#include "app/icons.h"
#include "app/resource_probe.h"
#include "app/wait_cursor.h"
#include "data/bout_poster.h"
#include "resources/accelerators.h"
#include "resources/error_report.h"
#include "resources/menus.h"
#include "resources/string_table.h"
#include "ui/mdi_child.h"
#include "ui/qt_text.h"
#include "ui/status_line.h"
#include "ui/text_pane.h"

namespace ringwald::app {
namespace {

using resources::ReportInternalError;

constexpr const char* kModule = "MDI";
// A run of cascaded children starts this many caption heights right of the last child of the
// run before it.
constexpr int kCascadeRunShiftCaptions = 3;

// Compares raw bytes over the full key length and does not stop at a zero byte, so two keys that
// differ only in their padding are different boxers.
bool SameKey(const std::array<char, ui::kChildKeyLength>& a, const records::BoxerKey& b) {
  return std::memcmp(a.data(), b.data(), ui::kChildKeyLength) == 0;
}

// A child of a kind, refilled (or given the bout just posted) with its pane's painting off; the
// pane is repainted afterwards.
bool RefreshChild(ui::MdiChild& child, FindMode mode = FindMode::Refresh) {
  ui::TextPane* pane = child.pane();
  if (pane) pane->setRedraw(false);
  const bool result = mode == FindMode::TakeBout ? child.takeBout() : child.refresh();
  if (pane) {
    pane->setRedraw(true);
    pane->viewport()->update();
  }
  return result;
}

ui::MdiChild* MakeChild(int stringId, const ChildParam& param) {
  FrameHooks& hooks = Hooks();
  switch (stringId) {
    case kStrBoutClass: {
      if (!param.bout) return nullptr;
      if (param.replaySeed) {
        return BoutWindow::CreateReplay(TheFrame()->mdiArea(), *param.bout, *param.replaySeed,
                                        param.title);
      }
      data::BoutPoster poster(TheFrame()->league());
      poster.setTitle(param.title);
      return BoutWindow::Create(TheFrame()->mdiArea(), *param.bout, &poster, param.title);
    }
    case kStrRecordClass:
      if (!param.record || !hooks.createRecordWindow) return nullptr;
      return hooks.createRecordWindow(*param.record);
    case kStrStatisticsClass:
      if (!hooks.createStatisticsWindow) return nullptr;
      return hooks.createStatisticsWindow(param.division);
    case kStrOddsClass:
      if (!param.bout || !hooks.createOddsWindow) return nullptr;
      return hooks.createOddsWindow(*param.bout);
    case kStrRankingsClass:
      if (!hooks.createRankingsWindow) return nullptr;
      return hooks.createRankingsWindow(param.division);
    case kStrChampionshipsClass:
      if (!hooks.createChampionshipsWindow) return nullptr;
      return hooks.createChampionshipsWindow();
    default:
      return nullptr;
  }
}

}  // namespace

// A null window, an empty subwindow and a widget of another class all give nullptr, so the walks
// below test the result before they read info().
ui::MdiChild* ChildOf(const QMdiSubWindow* window) {
  return window ? qobject_cast<ui::MdiChild*>(window->widget()) : nullptr;
}

// Qt lists the stacking order from the bottom up, hence the reversal. The result is a copy of the
// list, so activating a window during a walk does not disturb the loop.
std::vector<QMdiSubWindow*> ChildrenTopDown(const QMdiArea* area) {
  if (!area) return {};
  const QList<QMdiSubWindow*> stacked = area->subWindowList(QMdiArea::StackingOrder);
  return {stacked.rbegin(), stacked.rend()};
}

ui::MdiChild* ActiveChild(const QMdiArea* area) {
  return area ? ChildOf(area->currentSubWindow()) : nullptr;
}

QMdiSubWindow* CreateChild(int stringId, const ChildParam& param) {
  Frame* frame = TheFrame();
  if (!frame) return nullptr;
  QMdiArea* area = frame->mdiArea();
  WaitCursor wait;

  // The window system's room for one more window is the only limit on open children.
  for (Heap heap : {Heap::User, Heap::Gdi}) {
    const std::optional<std::uint64_t> free = CurrentResourceProbe().freeSpace(heap);
    if (!free) return nullptr;
    if (*free <= kMinimumFreeHeap) {
      resources::ShowMessage(resources::kMsgTooManyChildren);
      return nullptr;
    }
  }
  if (resources::LoadString(stringId).empty()) return nullptr;
  if (stringId != kStrBoutClass && stringId != kStrRecordClass && stringId != kStrStatisticsClass &&
      stringId != kStrOddsClass && stringId != kStrRankingsClass &&
      stringId != kStrChampionshipsClass) {
    ReportInternalError(kModule, __LINE__);
    return nullptr;
  }

  ui::MdiChild* child = MakeChild(stringId, param);
  if (!child) {
    ChildDestroyed(area, nullptr);
    frame->saySetAsideBouts();
    return nullptr;
  }
  QMdiSubWindow* window = area->addSubWindow(child);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setWindowIcon(ChildIcon(child->info().kind));
  // Every child opens at the top left, filling the MDI area, not maximized.
  window->setGeometry(QRect(QPoint(0, 0), area->viewport()->size()));
  if (ui::StatusLine* line = frame->statusLine()) line->watchSubWindow(window);
  // The MDI area drops its own connections to a window it lets go; the frame watches instead.
  QPointer<QMdiArea> areaGuard(area);
  QObject::connect(window, &QObject::destroyed, frame, [areaGuard, window] {
    if (areaGuard) ChildDestroyed(areaGuard, window);
  });
  window->show();
  area->setActiveSubWindow(window);
  // A bout's posting sets aside a bout that another program left cut short and that can be
  // neither finished nor rolled back: said over the new window, once.
  frame->saySetAsideBouts();
  return window;
}

bool SetChildMenu(int acceleratorId, int menuId) {
  Frame* frame = TheFrame();
  if (!frame) return false;
  return frame->setMenuAndAccelerators(acceleratorId, menuId);
}

bool RestoreFrameMenu(int acceleratorId) {
  Frame* frame = TheFrame();
  if (!frame) return false;
  // Focus moves to the bar only once the menu and table are in place; a refusal by the frame
  // leaves the focus alone.
  if (!frame->setMenuAndAccelerators(acceleratorId, resources::kMenuFrame)) return false;
  if (FightCard* card = frame->fightCard()) card->takeFocus();
  return true;
}

void ChildDestroyed(QMdiArea* area, const QMdiSubWindow* dying) {
  // Cleared before the early return, so the flag is reset even when the frame or the area is
  // already gone.
  resources::SetPaneOverflow(false);
  Frame* frame = TheFrame();
  if (!frame || !area) return;
  // The dying window may still be listed while it is torn down; it does not count.
  const QList<QMdiSubWindow*> windows = area->subWindowList();
  const bool anyLeft = std::any_of(windows.begin(), windows.end(),
                                   [dying](const QMdiSubWindow* w) { return w != dying; });
  // With others left, one of them becomes active and puts its kind's menu on the frame.
  if (!anyLeft) RestoreFrameMenu(resources::kAcceleratorsFrame);
}

namespace {

// The topmost window that `matches` (a division's Statistics or Rankings window, a boxer's Record
// window): brought to the front, or refilled. True unless a refill fails.
template <typename Matches>
bool FindChild(QMdiArea* area, FindMode mode, bool& found, Matches matches) {
  found = false;
  for (QMdiSubWindow* window : ChildrenTopDown(area)) {
    ui::MdiChild* child = ChildOf(window);
    if (!child || !matches(child->info())) continue;
    found = true;
    if (mode == FindMode::Activate) {
      area->setActiveSubWindow(window);
      return true;
    }
    return RefreshChild(*child, mode);
  }
  return true;
}

bool FindDivisionChild(QMdiArea* area, ui::ChildKind kind, records::Division division,
                       FindMode mode, bool& found) {
  return FindChild(area, mode, found, [kind, division](const ui::ChildInfo& info) {
    return info.kind == kind && info.division == division;
  });
}

}  // namespace

bool FindStatisticsChild(QMdiArea* area, records::Division division, FindMode mode, bool& found) {
  return FindDivisionChild(area, ui::ChildKind::Statistics, division, mode, found);
}

bool FindRankingsChild(QMdiArea* area, records::Division division, FindMode mode, bool& found) {
  return FindDivisionChild(area, ui::ChildKind::Rankings, division, mode, found);
}

bool FindChampionshipsChild(QMdiArea* area, FindMode mode, bool& found) {
  return FindChild(area, mode, found, [](const ui::ChildInfo& info) {
    return info.kind == ui::ChildKind::Championships;
  });
}

bool RefreshDivisionChildren(QMdiArea* area, records::Division division) {
  bool found = false;
  const bool statistics = FindStatisticsChild(area, division, FindMode::Refresh, found);
  const bool rankings = FindRankingsChild(area, division, FindMode::Refresh, found);
  const bool titles = FindChampionshipsChild(area, FindMode::Refresh, found);
  // A Record window does not say its division; a season may have touched any of them.
  bool records = true;
  for (QMdiSubWindow* window : ChildrenTopDown(area)) {
    ui::MdiChild* child = ChildOf(window);
    if (child && child->info().kind == ui::ChildKind::Record && !RefreshChild(*child))
      records = false;
  }
  return statistics && rankings && titles && records;
}

bool FindRecordChild(QMdiArea* area, const records::BoxerKey& key, records::Division division,
                     FindMode mode, bool& found) {
  (void)division;  // a Record window is known by its boxer alone
  return FindChild(area, mode, found, [&key](const ui::ChildInfo& info) {
    return info.kind == ui::ChildKind::Record && SameKey(info.firstKey, key);
  });
}

int CountMatchingBouts(const QMdiArea* area, records::Division division,
                       const records::BoxerKey& firstKey, const records::BoxerKey& secondKey) {
  int n = 1;
  for (QMdiSubWindow* window : ChildrenTopDown(area)) {
    const ui::MdiChild* child = ChildOf(window);
    if (!child || child->info().division != division) continue;
    const ui::ChildInfo& info = child->info();
    const bool firstShown = SameKey(info.firstKey, firstKey) || SameKey(info.secondKey, firstKey);
    const bool secondShown =
        SameKey(info.firstKey, secondKey) || SameKey(info.secondKey, secondKey);
    if (firstShown && secondShown) ++n;
  }
  return n;
}

void CloseAllChildren(QMdiArea* area) {
  area->hide();
  for (;;) {
    // The list is read anew on each pass, so no pointer is used after its window has gone.
    // Deleting the last window reaches ChildDestroyed through its destroyed signal and restores
    // the frame menu.
    const std::vector<QMdiSubWindow*> windows = ChildrenTopDown(area);
    if (windows.empty()) break;
    QMdiSubWindow* window = windows.front();
    area->removeSubWindow(window);
    delete window;
  }
  area->show();
}

void ArrangeIcons(QMdiArea* area) {
  // The MDI area lines its minimized children up along its bottom whenever it is resized.
  QResizeEvent event(area->size(), area->size());
  QCoreApplication::sendEvent(area, &event);
}

void CascadeChildren(QMdiArea* area) {
  std::vector<QMdiSubWindow*> windows;
  // Bottom of the stacking order first, so that the active child ends on top.
  for (QMdiSubWindow* window : area->subWindowList(QMdiArea::StackingOrder)) {
    if (!window->isMinimized()) windows.push_back(window);
  }
  if (windows.empty()) return;
  QMdiSubWindow* active = area->currentSubWindow();
  if (active && active->isMaximized()) active->showNormal();
  for (QMdiSubWindow* window : windows) {
    if (window->isMaximized()) window->showNormal();
  }
  const QSize room = area->viewport()->size();
  const int step =
      std::max(1, area->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, windows.front()));
  QSize size(std::max(1, room.width() * 3 / 4), std::max(1, room.height() * 3 / 4));
  // How many children one run holds before the next would reach past the area.
  // How many children one run holds before the next would reach past the area.
  const auto runOf = [&](const QSize& s) {
    return 1 + std::max(0, std::min((room.width() - s.width()) / step,
                                    (room.height() - s.height()) / step));
  };
  int run = runOf(size);
  const int n = static_cast<int>(windows.size());
  int runs = (n + run - 1) / run;
  // Too many for one run: the children half the area high, so that a run holds more of them,
  // and the runs side by side, each starting right of the last child of the one before, so that
  // no run lies over the title bars of another; the children as narrow as that needs.
  int shift = 0;
  if (runs > 1) {
    size.setHeight(std::max(1, room.height() / 2));
    run = runOf(size);
    runs = (n + run - 1) / run;
  }
  if (runs > 1) {
    shift = (run - 1 + kCascadeRunShiftCaptions) * step;
    size.setWidth(std::max(kCascadeRunShiftCaptions * step,
                           room.width() - (run - 1) * step - (runs - 1) * shift));
  }
  for (int i = 0; i < n; ++i) {
    const int offset = (i % run) * step;
    windows[static_cast<std::size_t>(i)]->setGeometry(
        QRect(QPoint((i / run) * shift + offset, offset), size));
    windows[static_cast<std::size_t>(i)]->raise();
  }
  if (active && !active->isMinimized()) active->raise();
}

std::vector<QMdiSubWindow*> WindowListEntries(const QMdiArea* area) {
  const QList<QMdiSubWindow*> windows = area->subWindowList(QMdiArea::CreationOrder);
  std::vector<QMdiSubWindow*> listed(
      windows.begin(), windows.begin() + std::min<qsizetype>(windows.size(), kWindowListLength));
  // The active child is always among them: in the last place when it came later.
  QMdiSubWindow* active = area->currentSubWindow();
  if (active && !listed.empty() && std::find(listed.begin(), listed.end(), active) == listed.end())
    listed.back() = active;
  return listed;
}

void ChooseWindowFromList(QWidget* parent, QMdiArea* area) {
  const QList<QMdiSubWindow*> windows = area->subWindowList(QMdiArea::CreationOrder);
  if (windows.isEmpty()) return;
  QDialog dialog(parent);
  dialog.setWindowTitle(ui::LoadText(kStrSelectWindowTitle));
  auto* list = new QListWidget(&dialog);
  for (QMdiSubWindow* window : windows) list->addItem(window->windowTitle());
  // Without a current subwindow indexOf gives -1, which leaves no row selected; OK then changes
  // nothing, because the row is tested below.
  list->setCurrentRow(static_cast<int>(windows.indexOf(area->currentSubWindow())));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  QObject::connect(list, &QListWidget::itemActivated, &dialog, &QDialog::accept);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(list);
  layout->addWidget(buttons);
  // exec runs an event loop of its own, in which the area itself may be destroyed.
  const QPointer<QMdiArea> guard(area);
  if (dialog.exec() != QDialog::Accepted || !guard) return;
  // The list was taken when the dialog opened; a child may have gone meanwhile.
  const int row = list->currentRow();
  const QList<QMdiSubWindow*> now = area->subWindowList(QMdiArea::CreationOrder);
  // Rows follow the order of `windows`, so the row is its index. contains compares addresses only,
  // so a window deleted meanwhile is never dereferenced.
  if (row >= 0 && row < windows.size() && now.contains(windows[row])) {
    area->setActiveSubWindow(windows[row]);
  }
}

void TileVertically(QMdiArea* area) {
  // Comes first because the positions of the minimized children are read just below to find the
  // grid's lower edge.
  ArrangeIcons(area);
  const std::vector<QMdiSubWindow*> windows = ChildrenTopDown(area);
  int n = 0;
  // Stays 0 when nothing is minimized, and the grid then uses the full height of the viewport.
  int iconTop = 0;
  for (const QMdiSubWindow* window : windows) {
    if (window->isMinimized()) {
      iconTop = std::max(iconTop, window->geometry().top());
    } else {
      ++n;
    }
  }
  // From here on n is at least 1, so rows and perRow are too and the divisions below cannot be by
  // zero.
  if (n == 0) return;

  const int width = area->viewport()->width();
  int height = area->viewport()->height();
  // The grid ends where the icons begin.
  if (iconTop != 0) height = iconTop;

  QMdiSubWindow* active = area->currentSubWindow();
  if (active && active->isMaximized()) active->showNormal();

  const int caption =
      std::max(1, area->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, windows.front()));
  // With a height of 360 and a caption of 24 a row needs 120, so at most 3 rows fit. Seven
  // children then give 7 / 3 = 2 per row with 1 left over, which goes to the last row: 2, 2 and 3.
  const int rowsMax = std::max(1, height / (5 * caption));
  const int rows = std::min(n, rowsMax);
  const int rowHeight = height / rows;

  // One iterator runs through all the rows, so the topmost child lands at the top left; minimized
  // children are passed over and take no cell.
  auto next = windows.begin();
  for (int r = 0; r < rows; ++r) {
    // The last n mod rows rows hold one window more.
    const int perRow = n / rows + ((n % rows > rows - r - 1) ? 1 : 0);
    const int columnWidth = width / perRow;
    for (int column = 0; column < perRow; ++column) {
      while (next != windows.end() && (*next)->isMinimized()) ++next;
      if (next == windows.end()) break;
      (*next)->setGeometry(column * columnWidth, r * rowHeight, columnWidth, rowHeight);
      ++next;
    }
  }
}

}  // namespace ringwald::app
