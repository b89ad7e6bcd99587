// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The read-only text pane every MDI child shows its text in (control 100 of the child). It keeps
// what a multi-line text control does (storage, scrolling both ways when the text is wider, caret
// keys, mouse and keyboard selection, tab stops, single lines) and refuses typed characters with a
// beep; Escape closes the window that holds it. Copy and Select All come from the frame's Edit
// commands: the pane's own Ctrl+C does not copy, and Ctrl+Insert is left to the frame's Copy
// command (182). Delete, Shift+Delete and Shift+Insert keep their text-control meaning (delete,
// cut, paste).
//
// The pane holds at most capacity() characters. An append (or paste) that does not fit is
// refused and errSpace() is emitted synchronously, before the append returns, so the holder can
// set the pane-overflow flag and stop its fill.

#include <QPlainTextEdit>
#include <QString>
#include <span>

#include "resources/command_ids.h"

namespace ringwald::ui {

// The control id by which every window reaches a child's pane; also the pane's objectName.
inline constexpr int kPaneControlId = resources::kPaneControlId;

// Where a selection starts and ends, in characters from the start of the text; equal = none.
struct PaneSelection {
  int start = 0;
  int end = 0;
  bool empty() const { return start == end; }
};

class TextPane : public QPlainTextEdit {
  Q_OBJECT
 public:
  // Generous enough that no real history or statistics table overflows.
  static constexpr int kDefaultCapacity = 4 * 1024 * 1024;
  // Horizontal pixels per dialog unit of the tab stops: a quarter of the 8-pixel dialog base.
  static constexpr int kDialogUnitPixels = 2;
  // End of a selection meaning "to the end of the text".
  static constexpr int kSelectionToEnd = -1;

  // Makes the pane for `holder` (an MDI child), with the pane font and objectName "100".
  explicit TextPane(QWidget* holder = nullptr);
  ~TextPane() override;

  // Inserts `text` at the caret in place of the selection; the caret then stands after it, so
  // successive calls append. Line breaks may be "\r\n" or "\n". Returns false when the text
  // does not fit (nothing inserted, errSpace() emitted).
  bool appendAtCaret(const QString& text);
  // Replaces the whole text (an empty text empties the pane); the caret goes to 0. Returns false
  // when the text does not fit (the pane is unchanged, errSpace() emitted).
  bool setPaneText(const QString& text);
  // Off: no painting until it is switched on again, which repaints the pane.
  void setRedraw(bool on);
  // Tab stops in dialog units (kDialogUnitPixels each). No stops: every 32 units; one stop:
  // every stops[0] units; more: at each given position, then every 32 units past the last.
  void setTabStops(std::span<const int> stopsInDialogUnits);

  PaneSelection selection() const;
  // Selects from start to end (kSelectionToEnd or anything past the text = its end).
  void setSelection(int start, int end);
  // Places the selected text on the clipboard as plain text; nothing when nothing is selected.
  void copySelection();

  // Number of lines, counting an empty last line (an empty pane has 1).
  int lineCount() const;
  // The characters of line `index` (from 0) without terminator, at most `capacity` of them; an
  // index past the last line gives an empty text.
  QString line(int index, int capacity) const;

  // Characters held now (a line break counts as one) and the most the pane takes.
  int length() const;
  int capacity() const { return m_capacity; }
  void setCapacity(int characters);

 signals:
  // The pane cannot take the text it was given (the "out of space" notification).
  void errSpace();
  // A typed character was refused with a beep.
  void characterRefused();

 protected:
  bool event(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void inputMethodEvent(QInputMethodEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  QMimeData* createMimeDataFromSelection() const override;
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;

 private:
  bool fits(qsizetype added, qsizetype removed) const;
  void refuseCharacter();
  void closeHolder();

  int m_capacity = kDefaultCapacity;
};

}  // namespace ringwald::ui
