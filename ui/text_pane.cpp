// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/text_pane.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextOption>
#include <QTimer>
#include <algorithm>

#include "ui/pane_font.h"

namespace ringwald::ui {
namespace {

// Default tab spacing of the pane, in dialog units: eight average characters.
constexpr int kDefaultTabDialogUnits = 32;

// What the pane does with a key press. The pane behaves like a multi-line text control that
// refuses every character: keys that only move the caret, scroll or select keep their normal
// effect, as do Delete, Shift+Delete and Shift+Insert; any key that would type a character
// (letters, digits, Space, Backspace, Tab, Enter, control characters such as Ctrl+C and Ctrl+V)
// is refused with a beep; Escape closes the holding window.
enum class KeyRole { Escape, Base, Swallow, Propagate, Character };

bool IsCopyAccelerator(const QKeyEvent* e) {
  const auto mods = e->modifiers() & ~Qt::KeypadModifier;
  return e->key() == Qt::Key_Insert && mods == Qt::ControlModifier;
}

KeyRole Classify(const QKeyEvent* e) {
  const int key = e->key();
  const auto mods = e->modifiers() & ~Qt::KeypadModifier;
  switch (key) {
    case Qt::Key_Escape:
      return KeyRole::Escape;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
      return KeyRole::Base;
    case Qt::Key_Delete:  // Delete removes a character, Shift+Delete cuts
      return (mods == Qt::NoModifier || mods == Qt::ShiftModifier) ? KeyRole::Base
                                                                   : KeyRole::Swallow;
    case Qt::Key_Insert:  // Shift+Insert pastes; Ctrl+Insert copies when no accelerator took it
      return (mods == Qt::ShiftModifier || mods == Qt::ControlModifier) ? KeyRole::Base
                                                                        : KeyRole::Swallow;
    case Qt::Key_Backspace:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return (mods & Qt::AltModifier) ? KeyRole::Propagate : KeyRole::Character;
    default:
      break;
  }
  // Alt and Meta combinations belong to menus and the window manager, not to the text.
  if (mods & (Qt::AltModifier | Qt::MetaModifier)) return KeyRole::Propagate;
  if (!e->text().isEmpty()) return KeyRole::Character;
  // Ctrl+letter and friends are control characters even where the platform gives no text.
  if ((mods & Qt::ControlModifier) &&
      ((key >= Qt::Key_At && key <= Qt::Key_Underscore) || key == Qt::Key_Space)) {
    return KeyRole::Character;
  }
  return KeyRole::Propagate;
}

// Characters a text adds to the pane: "\r\n" is one line break, as a lone "\r" or "\n" is.
qsizetype PaneLength(const QString& text) { return text.size() - text.count(u"\r\n"); }

}  // namespace

TextPane::TextPane(QWidget* holder) : QPlainTextEdit(holder) {
  setObjectName(QString::number(kPaneControlId));
  SetPaneFont(this);
  setUndoRedoEnabled(false);
  setAcceptDrops(false);
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // A line wider than the pane is reached by scrolling sideways, never lost.
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setLineWidth(1);
  setFocusPolicy(Qt::StrongFocus);
  setTabStops({});
}

TextPane::~TextPane() = default;

int TextPane::length() const { return document()->characterCount() - 1; }

void TextPane::setCapacity(int characters) { m_capacity = std::max(0, characters); }

bool TextPane::fits(qsizetype added, qsizetype removed) const {
  return static_cast<qsizetype>(length()) - removed + added <= m_capacity;
}

bool TextPane::appendAtCaret(const QString& text) {
  const QTextCursor cursor = textCursor();
  if (!fits(PaneLength(text), cursor.selectionEnd() - cursor.selectionStart())) {
    emit errSpace();
    return false;
  }
  insertPlainText(text);
  return true;
}

bool TextPane::setPaneText(const QString& text) {
  if (!fits(PaneLength(text), length())) {
    emit errSpace();
    return false;
  }
  setPlainText(text);
  return true;
}

void TextPane::setRedraw(bool on) {
  setUpdatesEnabled(on);
  if (on) viewport()->update();
}

void TextPane::setTabStops(std::span<const int> stopsInDialogUnits) {
  QTextOption option = document()->defaultTextOption();
  QList<QTextOption::Tab> tabs;
  int spacing = kDefaultTabDialogUnits;
  if (stopsInDialogUnits.size() == 1 && stopsInDialogUnits[0] > 0) {
    spacing = stopsInDialogUnits[0];
  } else if (stopsInDialogUnits.size() > 1) {
    for (int stop : stopsInDialogUnits) {
      tabs.append(QTextOption::Tab(qreal(stop) * kDialogUnitPixels, QTextOption::LeftTab));
    }
  }
  option.setTabs(tabs);
  option.setTabStopDistance(qreal(spacing) * kDialogUnitPixels);
  document()->setDefaultTextOption(option);
}

PaneSelection TextPane::selection() const {
  const QTextCursor cursor = textCursor();
  return {cursor.selectionStart(), cursor.selectionEnd()};
}

void TextPane::setSelection(int start, int end) {
  const int last = length();
  if (end < 0 || end > last) end = last;
  start = std::clamp(start, 0, last);
  QTextCursor cursor(document());
  cursor.setPosition(start);
  cursor.setPosition(end, QTextCursor::KeepAnchor);
  setTextCursor(cursor);
}

void TextPane::copySelection() {
  if (!selection().empty()) copy();
}

int TextPane::lineCount() const { return document()->blockCount(); }

QString TextPane::line(int index, int capacity) const {
  if (index < 0 || capacity <= 0) return {};
  const QTextBlock block = document()->findBlockByNumber(index);
  if (!block.isValid()) return {};
  return block.text().left(capacity);
}

bool TextPane::event(QEvent* e) {
  // Ctrl+Insert is the frame's Copy accelerator: let the shortcut have it.
  if (e->type() == QEvent::ShortcutOverride && IsCopyAccelerator(static_cast<QKeyEvent*>(e))) {
    e->ignore();
    return true;
  }
  return QPlainTextEdit::event(e);
}

void TextPane::keyPressEvent(QKeyEvent* e) {
  switch (Classify(e)) {
    case KeyRole::Escape:
      closeHolder();
      e->accept();
      return;
    case KeyRole::Base:
      QPlainTextEdit::keyPressEvent(e);
      return;
    case KeyRole::Swallow:
      e->accept();
      return;
    case KeyRole::Propagate:
      e->ignore();
      return;
    case KeyRole::Character:
      refuseCharacter();
      e->accept();
      return;
  }
}

void TextPane::inputMethodEvent(QInputMethodEvent* e) {
  if (!e->commitString().isEmpty()) refuseCharacter();
  e->accept();
}

void TextPane::mousePressEvent(QMouseEvent* e) {
  // The middle button would paste the selection; the pane takes no text from the mouse.
  if (e->button() == Qt::MiddleButton) {
    e->accept();
    return;
  }
  QPlainTextEdit::mousePressEvent(e);
}

void TextPane::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::MiddleButton) {
    e->accept();
    return;
  }
  QPlainTextEdit::mouseReleaseEvent(e);
}

void TextPane::contextMenuEvent(QContextMenuEvent* e) {
  // Copy and Select All are the frame's Edit commands; the pane offers no menu of its own.
  e->accept();
}

QMimeData* TextPane::createMimeDataFromSelection() const {
  auto* mime = new QMimeData;
  mime->setText(textCursor().selection().toPlainText());
  return mime;
}

bool TextPane::canInsertFromMimeData(const QMimeData* source) const {
  return source && source->hasText();
}

void TextPane::insertFromMimeData(const QMimeData* source) {
  if (!source || !source->hasText()) return;
  const QString text = source->text();
  const QTextCursor cursor = textCursor();
  if (!fits(PaneLength(text), cursor.selectionEnd() - cursor.selectionStart())) {
    emit errSpace();
    return;
  }
  insertPlainText(text);
}

void TextPane::refuseCharacter() {
  QApplication::beep();
  emit characterRefused();
}

void TextPane::closeHolder() {
  // The holder is the MDI child; closing its subwindow goes through the child's own close.
  QWidget* target = nullptr;
  for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) {
      target = sub;
      break;
    }
  }
  if (!target) target = window();
  // Posted, as a close request is: the key handler finishes before the window goes.
  QTimer::singleShot(0, target, [target] { target->close(); });
}

}  // namespace ringwald::ui
