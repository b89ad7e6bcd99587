// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/status_line.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTimer>
#include <QVariant>

#include "resources/command_ids.h"
#include "resources/string_table.h"
#include "ui/mdi_child.h"
#include "ui/pane_font.h"
#include "ui/qt_text.h"
#include "ui/status_hints.h"

namespace ringwald::ui {
namespace {

namespace ids = resources;

constexpr int kBorder = 1;
const QColor kBackground(0xC0, 0xC0, 0xC0);

// Properties the wiring leaves on watched objects.
constexpr char kSubWindowProperty[] = "ringwaldSubWindow";
constexpr char kControlProperty[] = "ringwaldHintControl";

// A QPointer, so it reads as null once the widget is gone. The line constructed last is the one
// that hints go to.
QPointer<StatusLine> g_statusLine;

// Cut to the same length as showText cuts, which lets eventFilter compare the result with m_text.
QString LoadHintText(int stringId) { return LoadText(stringId).left(kMaxHintLength); }

// A submenu's menu action is attached to another QMenu, while a popup of the menu bar is attached
// to the bar.
bool IsSubmenu(const QMenu* menu) {
  for (QObject* owner : menu->menuAction()->associatedObjects()) {
    if (qobject_cast<QMenu*>(owner)) return true;
  }
  return false;
}

// True while a popup other than `closing` stays open: the user moved from one menu-bar popup to
// the next, and the menu as a whole has not been closed.
bool OtherPopupOpen(const QMenu* closing) {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w != closing && w->isVisible() && qobject_cast<QMenu*>(w)) return true;
  }
  return false;
}

}  // namespace

StatusLine::StatusLine(QWidget* frame) : QWidget(frame) {
  setObjectName(QStringLiteral("statusLine"));
  setFont(PaneFont());
  // A border at top and bottom, the font, and three spare pixels: a font 16 pixels high gives 2 +
  // 16 + 3 = 21.
  m_lineHeight = 2 * kBorder + PaneFontHeight() + 3;
  setFixedHeight(m_lineHeight);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  g_statusLine = this;
}

StatusLine::~StatusLine() {
  // A newer line may have taken over the pointer; it must not be cleared by the older one's end.
  if (g_statusLine == this) g_statusLine = nullptr;
}

void StatusLine::place(int clientWidth, int clientHeight) {
  // The extra pixel pushes the bottom border just past the client area: with a height of 400 and a
  // line of 21 the top is 380, so the last row falls on 400 while the client ends at 399.
  setGeometry(0, clientHeight - m_lineHeight + 1, clientWidth, m_lineHeight);
  update();
}

void StatusLine::showText(const QString& text) {
  m_text = text.left(kMaxHintLength);
  // Paints before returning, unlike update(), so the hint is visible even when a long command runs
  // next without going back to the event loop.
  repaint();
}

QSize StatusLine::sizeHint() const { return {200, m_lineHeight}; }
QSize StatusLine::minimumSizeHint() const { return {0, m_lineHeight}; }

void StatusLine::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), kBackground);
  p.setPen(Qt::black);
  // drawRect with a one-pixel pen covers one pixel more than the rectangle's width and height,
  // hence the reduction by 1.
  p.drawRect(rect().adjusted(0, 0, -1, -1));
  const QRect client = rect().adjusted(kBorder, kBorder, -kBorder, -kBorder);
  // The white highlight along the top of the client area.
  p.fillRect(QRect(client.left(), client.top(), client.width(), kBorder), Qt::white);
  // The hint sits one pixel below the highlight, clipped to the line.
  const QRect textArea = client.adjusted(0, kBorder, 0, 0);
  p.setClipRect(textArea);
  p.setFont(PaneFont());
  p.setPen(Qt::black);
  // Drawing at a point sets the baseline, so the ascent is added to bring the top of the text to
  // the top of its area.
  p.drawText(QPoint(client.left(), textArea.top() + QFontMetrics(PaneFont()).ascent()), m_text);
}

void StatusLine::setMdiArea(QMdiArea* area) {
  m_mdiArea = area;
  if (area) {
    connect(area, &QMdiArea::subWindowActivated, this, &StatusLine::subWindowActivated,
            Qt::UniqueConnection);
  }
}

QMdiSubWindow* StatusLine::activeSubWindow() const {
  return m_mdiArea ? m_mdiArea->activeSubWindow() : nullptr;
}

QString StatusLine::activeChildTitle() const {
  QMdiSubWindow* active = activeSubWindow();
  return active ? active->windowTitle() : QString();
}

// Recurses into the submenus present at the time of the call; a submenu added later needs another
// call. Repeating it adds no second connection because each one is unique.
void StatusLine::watchMenu(QMenu* menu) {
  if (!menu) return;
  connect(menu, &QMenu::hovered, this, &StatusLine::onMenuHovered, Qt::UniqueConnection);
  connect(menu, &QMenu::aboutToShow, this, &StatusLine::onMenuAboutToShow, Qt::UniqueConnection);
  connect(menu, &QMenu::aboutToHide, this, &StatusLine::onMenuAboutToHide, Qt::UniqueConnection);
  for (QAction* action : menu->actions()) {
    if (action->menu()) watchMenu(action->menu());
  }
}

void StatusLine::watchMenuBar(QMenuBar* bar) {
  if (!bar) return;
  for (QAction* action : bar->actions()) {
    if (action->menu()) watchMenu(action->menu());
  }
}

void StatusLine::watchSubWindow(QMdiSubWindow* window) {
  if (!window || !window->systemMenu()) return;
  QMenu* menu = window->systemMenu();
  // Lets the system-menu slots find the window from the menu that sent the signal. Stored as a
  // QObject pointer because the slots read that type back.
  menu->setProperty(kSubWindowProperty, QVariant::fromValue(static_cast<QObject*>(window)));
  connect(menu, &QMenu::hovered, this, &StatusLine::onSystemMenuHovered, Qt::UniqueConnection);
  connect(menu, &QMenu::aboutToShow, this, &StatusLine::onSystemMenuAboutToShow,
          Qt::UniqueConnection);
  connect(menu, &QMenu::aboutToHide, this, &StatusLine::onMenuAboutToHide, Qt::UniqueConnection);
}

void StatusLine::watchFocus(QWidget* control, int controlId) {
  if (!control) return;
  control->setProperty(kControlProperty, controlId);
  control->installEventFilter(this);
}

// The order of the tests matters: an item that opens a submenu is hinted as a popup, then
// system-menu items are sorted out, and only the rest are looked up as commands. A separator
// leaves the line as it is.
void StatusLine::actionHighlighted(QAction* action) {
  if (!action || action->isSeparator()) return;
  if (action->menu()) {
    popupHighlighted(action->menu());
    return;
  }
  // A maximized child's system menu stands in the frame's menu bar.
  QMdiSubWindow* active = activeSubWindow();
  if (active && active->isMaximized() && active->systemMenu() &&
      active->systemMenu()->actions().contains(action)) {
    systemCommandHighlighted(active, SystemCommandOf(action));
    return;
  }
  const std::optional<int> hint = MenuCommandHint(CommandIdOf(action));
  if (!hint) {
    ShowHint(kHintClear);
  } else if (active) {
    ShowHintFor(*hint, active->windowTitle());
  } else {
    ShowHint(*hint);
  }
}

void StatusLine::popupHighlighted(QMenu* popup) {
  if (!popup) return;
  // Nested popups count as well, so the first table row whose command lies anywhere below this
  // popup decides the hint.
  const auto row = PopupHint([popup](int command) { return MenuContainsCommand(popup, command); });
  if (row) {
    if (row->forActiveChild) {
      ShowHintFor(row->hint, activeChildTitle());
    } else {
      ShowHint(row->hint);
    }
    return;
  }
  QMdiSubWindow* active = activeSubWindow();
  if (active && active->isMaximized() && popup == active->systemMenu()) {
    ShowHintFor(kHintChildSystemMenu, active->windowTitle());
  } else if (m_closing) {
    // The menu bar closed the previous popup on the way to this one, which has no hint of its
    // own: the line keeps what it showed.
    showText(m_textBeforeClosing);
  }
}

void StatusLine::systemCommandHighlighted(QMdiSubWindow* window, int systemCommand) {
  // 0 is what SystemCommandOf returns for an item it does not know.
  if (systemCommand == 0) {
    ShowHint(kHintClear);
    return;
  }
  ShowHintFor(ChildSystemCommandHint(systemCommand), window);
}

void StatusLine::frameSystemCommandHighlighted(int systemCommand) {
  ShowHint(FrameSystemCommandHint(systemCommand));
}

void StatusLine::frameSystemMenuHighlighted() { ShowHint(kHintFrameSystemMenu); }

void StatusLine::menuClosed() { ShowHint(kHintClear); }

void StatusLine::subWindowActivated(QMdiSubWindow* window) {
  const auto* child = window ? qobject_cast<const MdiChild*>(window->widget()) : nullptr;
  const std::optional<int> hint = child ? ActivationHint(child->info().kind) : std::nullopt;
  // Also clears the line when no window is active or the window's widget is not an MdiChild.
  ShowHint(hint ? *hint : kHintClear);
}

void StatusLine::onMenuHovered(QAction* action) { actionHighlighted(action); }

void StatusLine::onMenuAboutToShow() { popupHighlighted(qobject_cast<QMenu*>(sender())); }

void StatusLine::onMenuAboutToHide() {
  // Cleared at once, before a chosen command runs and shows hints of its own.
  const auto* menu = qobject_cast<QMenu*>(sender());
  // Closing a submenu, or moving on while another popup is open, does not end the menu session, so
  // the hint stays.
  if (!menu || IsSubmenu(menu) || OtherPopupOpen(menu)) return;
  // Moving along the menu bar closes one popup before the next opens, within this same event;
  // the next one may still give the text back (popupHighlighted).
  m_textBeforeClosing = m_text;
  m_closing = true;
  // Fires once control is back in the event loop. A popup opened within the current event still
  // sees m_closing set; one opened later does not and cannot bring back old text.
  QTimer::singleShot(0, this, [this] { m_closing = false; });
  menuClosed();
}

void StatusLine::onSystemMenuHovered(QAction* action) {
  if (!action || action->isSeparator()) return;
  const auto* menu = qobject_cast<QMenu*>(sender());
  auto* window =
      menu ? qobject_cast<QMdiSubWindow*>(menu->property(kSubWindowProperty).value<QObject*>())
           : nullptr;
  systemCommandHighlighted(window, SystemCommandOf(action));
}

void StatusLine::onSystemMenuAboutToShow() {
  const auto* menu = qobject_cast<QMenu*>(sender());
  auto* window =
      menu ? qobject_cast<QMdiSubWindow*>(menu->property(kSubWindowProperty).value<QObject*>())
           : nullptr;
  // A null window gives an empty title in place of "%s".
  ShowHintFor(kHintChildSystemMenu, window);
}

bool StatusLine::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) {
    // A combo box opening its list keeps the focus as far as the user can tell.
    const auto* focus = static_cast<QFocusEvent*>(e);
    const QVariant id = watched->property(kControlProperty);
    if (focus->reason() != Qt::PopupFocusReason && id.isValid()) {
      if (e->type() == QEvent::FocusOut) {
        // Only the control's own hint goes with it: a window that took the focus (a bout
        // started with Enter in a list) has put up its activation hint already.
        const auto own = FightCardFocusHint(id.toInt());
        // A control without a hint of its own clears the line unconditionally. Otherwise the text
        // must still equal that hint.
        if (!own || m_text == LoadHintText(*own)) ShowHint(kHintClear);
      } else if (const auto hint = FightCardFocusHint(id.toInt())) {
        ShowHint(*hint);
      }
    }
  }
  // The event is only observed: it goes on to the base class, so the control still handles its
  // focus change.
  return QWidget::eventFilter(watched, e);
}

StatusLine* CreateStatusLine(QWidget* frame) { return new StatusLine(frame); }

StatusLine* GetStatusLine() { return g_statusLine.data(); }

void ShowHint(int stringId) {
  if (StatusLine* line = GetStatusLine()) line->showText(LoadHintText(stringId));
}

bool ShowHintFor(int stringId, const QString& windowTitle) {
  StatusLine* line = GetStatusLine();
  if (!line) return false;
  line->showText(FormatHint(stringId, windowTitle));
  return true;
}

bool ShowHintFor(int stringId, const QWidget* window) {
  return ShowHintFor(stringId, window ? window->windowTitle() : QString());
}

// The first "%s" becomes the title and later ones vanish, "%%" becomes one percent sign, and any
// other "%" is copied. With title "A", "%s/%s 50%%" gives "A/ 50%". The title is appended without
// being scanned, so a "%s" inside it stays as typed.
QString FormatHint(int stringId, const QString& windowTitle) {
  const QString format = LoadHintText(stringId);
  const QString title = windowTitle.left(kMaxHintLength);
  QString out;
  bool titleUsed = false;
  for (qsizetype i = 0; i < format.size(); ++i) {
    if (format[i] == u'%' && i + 1 < format.size()) {
      if (format[i + 1] == u's') {
        if (!titleUsed) out += title;
        titleUsed = true;
        ++i;
        continue;
      }
      if (format[i + 1] == u'%') {
        out += u'%';
        ++i;
        continue;
      }
    }
    out += format[i];
  }
  return out.left(kMaxHintLength);
}

int CommandIdOf(const QAction* action) {
  if (!action) return 0;
  bool ok = false;
  const int id = action->data().toInt(&ok);
  // 0 means no command: the action is null, or its data is missing or not a number.
  return ok ? id : 0;
}

// `command` must not be 0, because an action without an id counts as 0 and would match. An item
// that opens a submenu is judged by the submenu's contents, not by its own id.
bool MenuContainsCommand(const QMenu* menu, int command) {
  if (!menu) return false;
  for (const QAction* action : menu->actions()) {
    if (action->menu() ? MenuContainsCommand(action->menu(), command)
                       : CommandIdOf(action) == command) {
      return true;
    }
  }
  return false;
}

int SystemCommandOf(const QAction* action) {
  if (!action) return 0;
  // An id from kScSize upwards is taken as a system command as it stands; smaller ones are
  // ordinary commands and fall through to the text comparison.
  if (const int id = CommandIdOf(action); id >= ids::kScSize) return id;
  struct Known {
    const char* text;
    int command;
  };
  // The subwindow's own system menu, known by its (translatable) item texts.
  static constexpr Known kKnown[] = {
      {"&Restore", ids::kScRestore},   {"&Move", ids::kScMove},         {"&Size", ids::kScSize},
      {"Mi&nimize", ids::kScMinimize}, {"Ma&ximize", ids::kScMaximize}, {"&Close", ids::kScClose},
  };
  for (const auto& known : kKnown) {
    // Translated in QMdiSubWindow's own context, so the comparison also holds when Qt's texts are
    // in another language. A text outside the table gives 0.
    if (action->text() == QMdiSubWindow::tr(known.text)) return known.command;
  }
  return 0;
}

}  // namespace ringwald::ui
