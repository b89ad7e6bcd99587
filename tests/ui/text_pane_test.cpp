// SPDX-License-Identifier: GPL-3.0-or-later
// The read-only text pane: its key filter (characters refused, caret keys kept, Escape closes the
// holder, Copy only through the frame's command), the requests its holders send, and the
// capacity that raises the out-of-space notification.

#include "ui/text_pane.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QVBoxLayout>
#include <array>

#include "resources/command_ids.h"
#include "ui/mdi_child.h"
#include "ui/pane_font.h"

using ringwald::ui::MdiChild;
using ringwald::ui::TextPane;

namespace {

// The smallest MDI child: a pane filling the window.
class PaneChild : public MdiChild {
 public:
  // The pane fills the child without margins and is its focus proxy, so focus given to the child
  // goes to the pane, where the keys are handled.
  PaneChild() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pane = new TextPane(this);
    layout->addWidget(m_pane);
    setFocusProxy(m_pane);
  }
  TextPane* pane() const override { return m_pane; }

 private:
  TextPane* m_pane;
};

// The selections below count in this text: "Round 1" is 0 to 7, "Ali jabs." 8 to 17 and "Frazier
// hooks." 18 to 32, with a line break at 7 and at 17.
const QString kText = QStringLiteral("Round 1\nAli jabs.\nFrazier hooks.");

}  // namespace

// Each test builds its own pane, mostly without showing it, and drives it by key events or direct
// requests. The state shared between tests is the application's clipboard, which init() empties.
// Signal spies on characterRefused and errSpace show whether a key was turned away or a text did
// not fit.
class TextPaneTest : public QObject {
  Q_OBJECT

 private slots:
  // Without this, text copied by an earlier test would break the checks that the clipboard is
  // still empty.
  void init() { QApplication::clipboard()->clear(); }
  void cleanup() { QCOMPARE(QApplication::topLevelWidgets().size(), 0); }

  void typedCharactersBeepAndChangeNothing_data();
  void typedCharactersBeepAndChangeNothing();
  void caretKeysMoveAndSelect();
  void deleteAndShiftInsertKeepTheirEditBehaviour();
  void escapeClosesTheHoldingSubWindow();
  void escapeClosesAPaneOutsideTheMdiArea();
  void ctrlInsertReachesTheFrameCopyCommand();
  void ctrlCDoesNotCopy();

  void paneIsControl100WithThePaneFont();
  void appendsInsertAtTheCaret();
  void setTextEmptiesThePane();
  void selectionRequests();
  void copyPlacesTheSelectionOnTheClipboard();
  void lineRequests();
  void redrawOffAndOn();
  void tabStopsInDialogUnits();

  void appendPastCapacityRaisesOutOfSpace();
  void overflowIsReportedBeforeTheAppendReturns();
  void pastePastCapacityRaisesOutOfSpace();
};

// Key, modifiers and text are separate columns because the filter sees all three in a key event,
// and the rows combine them in ways that a simulated click may not produce.
void TextPaneTest::typedCharactersBeepAndChangeNothing_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("modifiers");
  QTest::addColumn<QString>("text");
  const int none = Qt::NoModifier;
  const int ctrl = Qt::ControlModifier;
  QTest::newRow("letter") << int(Qt::Key_A) << none << "a";
  QTest::newRow("capital") << int(Qt::Key_A) << int(Qt::ShiftModifier) << "A";
  QTest::newRow("digit") << int(Qt::Key_5) << none << "5";
  QTest::newRow("space") << int(Qt::Key_Space) << none << " ";
  QTest::newRow("backspace") << int(Qt::Key_Backspace) << none << "\b";
  QTest::newRow("tab") << int(Qt::Key_Tab) << none << "\t";
  QTest::newRow("shift+tab") << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << "";
  QTest::newRow("enter") << int(Qt::Key_Return) << none << "\r";
  QTest::newRow("keypad enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "\r";
  QTest::newRow("ctrl+c as text") << int(Qt::Key_C) << ctrl << "\x03";
  // The same chord as the row above but with no text, so refusing it cannot depend on the control
  // character being delivered.
  QTest::newRow("ctrl+c without text") << int(Qt::Key_C) << ctrl << "";
  QTest::newRow("ctrl+v") << int(Qt::Key_V) << ctrl << "\x16";
  QTest::newRow("ctrl+x") << int(Qt::Key_X) << ctrl << "\x18";
  QTest::newRow("ctrl+z") << int(Qt::Key_Z) << ctrl << "\x1a";
  QTest::newRow("ctrl+a") << int(Qt::Key_A) << ctrl << "\x01";
  // The three characters that share their codes with Home, Up and Down are plain characters.
  QTest::newRow("dollar") << int(Qt::Key_Dollar) << int(Qt::ShiftModifier) << "$";
  QTest::newRow("ampersand") << int(Qt::Key_Ampersand) << int(Qt::ShiftModifier) << "&";
  QTest::newRow("parenthesis") << int(Qt::Key_ParenLeft) << int(Qt::ShiftModifier) << "(";
}

void TextPaneTest::typedCharactersBeepAndChangeNothing() {
  QFETCH(int, key);
  QFETCH(int, modifiers);
  QFETCH(QString, text);
  TextPane pane;
  pane.setPaneText(kText);
  // A selection that is not empty makes the test stricter: an accepted character would replace it,
  // and an accepted copy or cut would fill the clipboard.
  pane.setSelection(2, 5);
  QSignalSpy refused(&pane, &TextPane::characterRefused);

  QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), text);
  // Sends the event straight to the pane, so neither focus nor shortcut handling can change the
  // key or its text on the way.
  QApplication::sendEvent(&pane, &press);

  QCOMPARE(refused.count(), 1);
  QCOMPARE(pane.toPlainText(), kText);
  QCOMPARE(pane.selection().start, 2);
  QCOMPARE(pane.selection().end, 5);
  QVERIFY(QApplication::clipboard()->text().isEmpty());
}

// Walks the caret through the text by keys that carry no character and expects no refusal. Each
// step starts from the position the one before it left.
void TextPaneTest::caretKeysMoveAndSelect() {
  TextPane pane;
  pane.setPaneText(kText);
  pane.setSelection(0, 0);
  QSignalSpy refused(&pane, &TextPane::characterRefused);

  QTest::keyClick(&pane, Qt::Key_Down);
  QCOMPARE(pane.textCursor().blockNumber(), 1);
  QTest::keyClick(&pane, Qt::Key_End, Qt::ShiftModifier);
  QCOMPARE(pane.textCursor().selectedText(), QStringLiteral("Ali jabs."));
  // Drops the selection and returns to the start of the second line, offset 8, so that Right lands
  // on 9.
  QTest::keyClick(&pane, Qt::Key_Home);
  QTest::keyClick(&pane, Qt::Key_Right);
  QCOMPARE(pane.selection().start, 9);
  QVERIFY(pane.selection().empty());
  // Three lines are less than a page, so the caret ends up on the last one.
  QTest::keyClick(&pane, Qt::Key_PageDown);
  QCOMPARE(pane.textCursor().blockNumber(), 2);
  QTest::keyClick(&pane, Qt::Key_Up, Qt::ControlModifier);  // no character, no beep

  QCOMPARE(refused.count(), 0);
  QCOMPARE(pane.toPlainText(), kText);
}

// These two keys still edit the text although typed characters are refused. Delete takes the "A"
// and leaves the caret at 0, so the paste lands in front of "li".
void TextPaneTest::deleteAndShiftInsertKeepTheirEditBehaviour() {
  TextPane pane;
  pane.setPaneText(QStringLiteral("Ali"));
  pane.setSelection(0, 0);
  QTest::keyClick(&pane, Qt::Key_Delete);
  QCOMPARE(pane.toPlainText(), QStringLiteral("li"));

  QApplication::clipboard()->setText(QStringLiteral("M. "));
  QTest::keyClick(&pane, Qt::Key_Insert, Qt::ShiftModifier);
  QCOMPARE(pane.toPlainText(), QStringLiteral("M. li"));

  // Insert alone toggles nothing: later pastes still insert rather than overwrite.
  QTest::keyClick(&pane, Qt::Key_Insert);
  QVERIFY(!pane.overwriteMode());
}

// Escape pressed in the pane must close the whole subwindow around it and must not count as a
// refused character.
void TextPaneTest::escapeClosesTheHoldingSubWindow() {
  QMdiArea area;
  auto* child = new PaneChild;
  // A guarded pointer, because the subwindow deletes itself on closing and the test detects this
  // by the pointer turning null.
  QPointer<QMdiSubWindow> sub = area.addSubWindow(child);
  QSignalSpy refused(child->pane(), &TextPane::characterRefused);
  area.show();
  sub->show();
  QVERIFY(QTest::qWaitForWindowExposed(&area));

  QTest::keyClick(child->pane(), Qt::Key_Escape);
  QTRY_VERIFY(sub.isNull());
  QCOMPARE(refused.count(), 0);
  QVERIFY(area.subWindowList().isEmpty());
}

void TextPaneTest::escapeClosesAPaneOutsideTheMdiArea() {
  auto* holder = new QWidget;
  // Makes the closing observable: the holder is deleted when it closes, and the guard then turns
  // null. It also means the holder has to live on the heap.
  holder->setAttribute(Qt::WA_DeleteOnClose);
  QPointer<QWidget> guard = holder;
  auto* pane = new TextPane(holder);
  holder->show();
  QTest::keyClick(pane, Qt::Key_Escape);
  QTRY_VERIFY(guard.isNull());
}

// The pane must let Ctrl+Insert through to the frame's shortcut and not handle it itself. The copy
// is then made by the command, which looks up the focused pane.
void TextPaneTest::ctrlInsertReachesTheFrameCopyCommand() {
  QMainWindow frame;
  auto* pane = new TextPane;
  frame.setCentralWidget(pane);
  auto* copy = new QAction(QStringLiteral("&Copy\tCtrl+Ins"), &frame);
  copy->setData(ringwald::resources::kCmdCopy);
  copy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Insert));
  // A shortcut works once its action belongs to a widget of the active window; no menu holds this
  // one, so it is added to the frame directly.
  frame.addAction(copy);
  QSignalSpy triggered(copy, &QAction::triggered);
  connect(copy, &QAction::triggered, pane, [pane] {
    if (auto* focus = qobject_cast<TextPane*>(QApplication::focusWidget())) {
      focus->copySelection();
    }
    (void)pane;
  });
  frame.show();
  frame.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&frame));
  pane->setFocus();
  pane->setPaneText(kText);
  pane->setSelection(8, 17);

  QTest::keyClick(pane, Qt::Key_Insert, Qt::ControlModifier);

  // Exactly one trigger: the pane did not swallow the key, and the command did not run twice.
  QCOMPARE(triggered.count(), 1);
  QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Ali jabs."));
}

// Uses the same selection as the Ctrl+Insert test, so the clipboard stays empty because the key
// was refused and not for want of something to copy.
void TextPaneTest::ctrlCDoesNotCopy() {
  QMainWindow frame;
  auto* pane = new TextPane;
  frame.setCentralWidget(pane);
  frame.show();
  frame.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&frame));
  pane->setFocus();
  pane->setPaneText(kText);
  pane->setSelection(8, 17);
  QSignalSpy refused(pane, &TextPane::characterRefused);

  QTest::keyClick(pane, Qt::Key_C, Qt::ControlModifier);

  QCOMPARE(refused.count(), 1);
  QVERIFY(QApplication::clipboard()->text().isEmpty());
}

void TextPaneTest::paneIsControl100WithThePaneFont() {
  PaneChild child;
  // The lookup goes by object name, so the pane must carry its control number as the string "100".
  auto* pane = child.findChild<TextPane*>(QStringLiteral("100"));
  QCOMPARE(pane, child.pane());
  QCOMPARE(pane->font().pixelSize(), ringwald::ui::kPaneFontPixelSize);
  QCOMPARE(pane->font(), ringwald::ui::PaneFont());
}

// Each append leaves the caret behind the inserted text, so successive calls build the text in
// order. A "\r\n" counts as one line break, which is why the result equals kText.
void TextPaneTest::appendsInsertAtTheCaret() {
  TextPane pane;
  QCOMPARE(pane.appendAtCaret(QStringLiteral("Round 1\r\n")), true);
  QCOMPARE(pane.appendAtCaret(QStringLiteral("Ali jabs.\r\n")), true);
  QCOMPARE(pane.appendAtCaret(QStringLiteral("Frazier hooks.")), true);
  QCOMPARE(pane.toPlainText(), kText);
  QCOMPARE(pane.selection().start, pane.length());

  // An insert replaces the selection, as the request's name says.
  pane.setSelection(8, 11);
  pane.appendAtCaret(QStringLiteral("Clay"));
  QCOMPARE(pane.line(1, 80), QStringLiteral("Clay jabs."));
}

void TextPaneTest::setTextEmptiesThePane() {
  TextPane pane;
  pane.setPaneText(kText);
  // Leaves a selection that would lie outside the emptied text, so that clearing has to bring it
  // back to 0.
  pane.setSelection(3, 9);
  QCOMPARE(pane.setPaneText(QString()), true);
  QCOMPARE(pane.length(), 0);
  QCOMPARE(pane.selection().start, 0);
  QVERIFY(pane.selection().empty());
  pane.appendAtCaret(QStringLiteral("Round 1"));
  QCOMPARE(pane.toPlainText(), QStringLiteral("Round 1"));
}

void TextPaneTest::selectionRequests() {
  TextPane pane;
  // Select All on an empty pane leaves an empty selection (and Copy stays gray).
  pane.setSelection(0, TextPane::kSelectionToEnd);
  QVERIFY(pane.selection().empty());

  pane.setPaneText(kText);
  QVERIFY(pane.selection().empty());
  // An end past the text is cut to its length: 32767 becomes 32 here.
  pane.setSelection(0, 0x7FFF);
  QCOMPARE(pane.selection().start, 0);
  QCOMPARE(pane.selection().end, kText.size());
  pane.setSelection(8, 12);
  QCOMPARE(pane.selection().start, 8);
  QCOMPARE(pane.selection().end, 12);

  // Past the old 32767-character bound, "to the end" still means the whole text.
  const QString longLine(40000, u'x');
  pane.setPaneText(longLine);
  pane.setSelection(0, TextPane::kSelectionToEnd);
  QCOMPARE(pane.selection().end, 40000);
}

void TextPaneTest::copyPlacesTheSelectionOnTheClipboard() {
  TextPane pane;
  pane.setPaneText(kText);
  pane.setSelection(0, 0);
  // With nothing selected, copying must leave the clipboard as it is.
  pane.copySelection();
  QVERIFY(QApplication::clipboard()->text().isEmpty());

  pane.setSelection(0, 17);
  pane.copySelection();
  // A line break inside the selection arrives as "\n", not as the paragraph separator that
  // QTextCursor::selectedText() uses.
  QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Round 1\nAli jabs."));
}

void TextPaneTest::lineRequests() {
  TextPane pane;
  // An empty pane still counts one line.
  QCOMPARE(pane.lineCount(), 1);
  pane.appendAtCaret(QStringLiteral("Round 1\r\n"));
  pane.appendAtCaret(QStringLiteral("Ali\tjabs.\r\n"));
  // The narration ends with a line break, so the last line is empty and counted.
  QCOMPARE(pane.lineCount(), 3);
  QCOMPARE(pane.line(0, 128), QStringLiteral("Round 1"));
  QCOMPARE(pane.line(1, 128), QStringLiteral("Ali\tjabs."));
  // The second argument limits the number of characters, so "Ali\tjabs." is cut to 3.
  QCOMPARE(pane.line(1, 3), QStringLiteral("Ali"));
  QCOMPARE(pane.line(2, 128), QString());
  // An index past the last line or below 0, and a limit of 0, give an empty string and no failure.
  QCOMPARE(pane.line(3, 128), QString());
  QCOMPARE(pane.line(-1, 128), QString());
  QCOMPARE(pane.line(0, 0), QString());
}

void TextPaneTest::redrawOffAndOn() {
  TextPane pane;
  pane.setRedraw(false);
  QVERIFY(!pane.updatesEnabled());
  // With redrawing off the text is still stored at once; just the painting waits.
  pane.appendAtCaret(QStringLiteral("Round 1\r\n"));
  pane.setRedraw(true);
  QVERIFY(pane.updatesEnabled());
  QCOMPARE(pane.line(0, 80), QStringLiteral("Round 1"));
}

void TextPaneTest::tabStopsInDialogUnits() {
  TextPane pane;
  pane.resize(600, 200);
  // x of the character at `pos` in the first line, from the start of the text.
  auto xOf = [&pane](int pos) {
    const QTextBlock block = pane.document()->firstBlock();
    // Asking for the rectangle forces the layout of the block; without it the block may have no
    // line yet for lineAt(0).
    pane.document()->documentLayout()->blockBoundingRect(block);
    const QTextLine line = block.layout()->lineAt(0);
    return qRound(line.cursorToX(pos) - line.cursorToX(0));
  };
  const int px = TextPane::kDialogUnitPixels;

  // Position 2 is "b", behind the first tab, and position 4 is "c", behind the second.
  pane.setPaneText(QStringLiteral("a\tb\tc"));
  QCOMPARE(xOf(2), 32 * px);  // the default: every 32 dialog units

  const std::array<int, 3> columns{20, 50, 90};
  pane.setTabStops(columns);
  QCOMPARE(xOf(2), 20 * px);
  QCOMPARE(xOf(4), 50 * px);

  // A single value is a repeating distance and not one lone stop: 24 gives 24 and 48.
  const std::array<int, 1> every{24};
  pane.setTabStops(every);
  QCOMPARE(xOf(2), 24 * px);
  QCOMPARE(xOf(4), 48 * px);

  // The stops survive a refill.
  pane.setTabStops(columns);
  pane.setPaneText(QString());
  pane.appendAtCaret(QStringLiteral("a\tb\tc\r\n"));
  QCOMPARE(xOf(4), 50 * px);
}

// Fills a pane of 10 characters to its limit through both requests. A text that does not fit is
// turned down whole, raises errSpace once and leaves the contents untouched.
void TextPaneTest::appendPastCapacityRaisesOutOfSpace() {
  TextPane pane;
  pane.setCapacity(10);
  QSignalSpy full(&pane, &TextPane::errSpace);
  // The "\r\n" is stored as one character, hence 5 + 1 = 6.
  QCOMPARE(pane.appendAtCaret(QStringLiteral("12345\r\n")), true);  // 6 characters
  QCOMPARE(pane.appendAtCaret(QStringLiteral("67890")), false);     // 11 would not fit
  QCOMPARE(full.count(), 1);
  QCOMPARE(pane.toPlainText(), QStringLiteral("12345\n"));
  QCOMPARE(pane.appendAtCaret(QStringLiteral("6789")), true);  // exactly full
  QCOMPARE(pane.appendAtCaret(QStringLiteral("0")), false);
  QCOMPARE(full.count(), 2);

  // Replacing a selection counts what it removes.
  pane.setSelection(0, 5);
  // 10 - 5 + 5 is still 10, so the replacement fits a full pane.
  QCOMPARE(pane.appendAtCaret(QStringLiteral("abcde")), true);

  // 11 characters exceed the limit even though the old text would go, and the old text must
  // survive the refusal.
  QCOMPARE(pane.setPaneText(QStringLiteral("12345678901")), false);
  QCOMPARE(full.count(), 3);
  QCOMPARE(pane.toPlainText(), QStringLiteral("abcde\n6789"));
  QCOMPARE(pane.setPaneText(QString()), true);
  QCOMPARE(pane.appendAtCaret(QStringLiteral("1234567890")), true);
}

// A caller may rely on its errSpace handler having run by the time appendAtCaret() returns. The
// handler also sees the length still at 3, so no part of "de" is inserted before the signal.
void TextPaneTest::overflowIsReportedBeforeTheAppendReturns() {
  TextPane pane;
  pane.setCapacity(4);
  bool flagSeenInside = false;
  bool overflow = false;
  connect(&pane, &TextPane::errSpace, &pane, [&] {
    overflow = true;
    flagSeenInside = pane.length() == 3;
  });
  pane.appendAtCaret(QStringLiteral("abc"));
  pane.appendAtCaret(QStringLiteral("de"));
  QVERIFY(overflow);
  QVERIFY(flagSeenInside);
}

// The limit holds for a paste by key as well as for the append request: 3 + 4 = 7 exceeds 5, and
// none of "defg" goes in, not even the 2 characters that would fit.
void TextPaneTest::pastePastCapacityRaisesOutOfSpace() {
  TextPane pane;
  pane.setCapacity(5);
  pane.setPaneText(QStringLiteral("abc"));
  pane.setSelection(3, 3);
  QSignalSpy full(&pane, &TextPane::errSpace);
  QApplication::clipboard()->setText(QStringLiteral("defg"));
  QTest::keyClick(&pane, Qt::Key_Insert, Qt::ShiftModifier);
  QCOMPARE(full.count(), 1);
  QCOMPARE(pane.toPlainText(), QStringLiteral("abc"));
}

QTEST_MAIN(TextPaneTest)
#include "text_pane_test.moc"
