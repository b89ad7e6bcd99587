// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The status line across the bottom of the frame: one line of text, a hint from the string table
// for the highlighted menu item or popup, the activated MDI child or the focused fight-card
// control. The frame creates one (CreateStatusLine); ShowHint and ShowHintFor draw into it from
// anywhere and do nothing while there is none. The wiring helpers connect menus, a subwindow's
// system menu, the MDI area and focus changes to the hint tables of status_hints.h.

#include <QPointer>
#include <QString>
#include <QWidget>

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QMenuBar;

namespace ringwald::ui {

class StatusLine : public QWidget {
  Q_OBJECT
 public:
  // A child of `frame`; it becomes the line ShowHint draws into until it is destroyed.
  explicit StatusLine(QWidget* frame);
  ~StatusLine() override;

  // 2 border pixels + the pane font's cell height + 3, fixed for the line's life.
  int lineHeight() const { return m_lineHeight; }
  // Places the line across the bottom of a frame client area of width x height: at y = height -
  // lineHeight + 1 (its bottom border lies just below the client area), full width.
  void place(int clientWidth, int clientHeight);

  // What the line shows now (empty after a clearing hint).
  QString text() const { return m_text; }
  // Shows `text`, cut to kMaxHintLength characters, at once.
  void showText(const QString& text);

  // The MDI area whose active child names "%s" in menu hints. Connects its activation to
  // subWindowActivated().
  void setMdiArea(QMdiArea* area);

  // Wiring for the frame: highlighting in `menu` and its submenus (present now) shows their
  // hints; closing the whole menu clears the line. Safe to call again for the same menu.
  void watchMenu(QMenu* menu);
  // Every popup of the bar, as watchMenu.
  void watchMenuBar(QMenuBar* bar);
  // The system menu of an MDI child: its commands show the child's system-command hints and the
  // popup itself hint 505, each with the child's title.
  void watchSubWindow(QMdiSubWindow* window);
  // While `control` has the focus, the fight-card hint of `controlId`; losing the focus clears
  // the line while it still shows that hint.
  void watchFocus(QWidget* control, int controlId);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 public slots:
  // A menu item under the highlight: a submenu item shows its popup's hint, a command item the
  // hint of its command id (QAction::data()), with the active child's title for "%s".
  void actionHighlighted(QAction* action);
  // A popup under the highlight (or opening): the popup table's hint, else nothing.
  void popupHighlighted(QMenu* popup);
  // A command of `window`'s system menu under the highlight.
  void systemCommandHighlighted(QMdiSubWindow* window, int systemCommand);
  // A command of the frame's own system menu under the highlight, and that menu itself.
  void frameSystemCommandHighlighted(int systemCommand);
  void frameSystemMenuHighlighted();
  // The menu was closed without a choice: clears the line.
  void menuClosed();
  // An MDI child became active (its activation hint) or none is active (clears the line).
  void subWindowActivated(QMdiSubWindow* window);

 protected:
  void paintEvent(QPaintEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private slots:
  void onMenuHovered(QAction* action);
  void onMenuAboutToShow();
  void onMenuAboutToHide();
  void onSystemMenuHovered(QAction* action);
  void onSystemMenuAboutToShow();

 private:
  QMdiSubWindow* activeSubWindow() const;
  QString activeChildTitle() const;

  int m_lineHeight = 0;
  QString m_text;
  QPointer<QMdiArea> m_mdiArea;
  // A popup was closed in the event being handled; the text it cleared.
  bool m_closing = false;
  QString m_textBeforeClosing;
};

// Makes the frame's status line (see StatusLine). Returns it.
StatusLine* CreateStatusLine(QWidget* frame);
// The status line ShowHint draws into, nullptr while there is none.
StatusLine* GetStatusLine();

// Shows string `stringId` (an id without text shows an empty line).
void ShowHint(int stringId);
// Shows string `stringId` as a format with `windowTitle` in place of "%s". Returns false when
// there is no status line.
bool ShowHintFor(int stringId, const QString& windowTitle);
// The same with the title of `window` (an empty title for nullptr).
bool ShowHintFor(int stringId, const QWidget* window);

// The text ShowHintFor shows: the format's "%s" replaced by the title (each cut to 127
// characters first), "%%" as "%", the result cut to 127 characters.
QString FormatHint(int stringId, const QString& windowTitle);

// The command id an action carries (QAction::data() as int), 0 when it carries none.
int CommandIdOf(const QAction* action);
// True when `menu` or one of its submenus holds an action of command `command`.
bool MenuContainsCommand(const QMenu* menu, int command);
// The system command (kScClose, ...) of an action of a subwindow's system menu, 0 when it has
// none. An int data() of 0xF000 or more wins; otherwise the action is known by its text.
int SystemCommandOf(const QAction* action);

}  // namespace ringwald::ui
