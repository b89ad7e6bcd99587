// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Printing a text pane on the printer of a SetupBlock: the window's title, for Record and
// Statistics windows a tabbed column header, then one printed line per pane line, paginated by
// the printer's page height, while a small "Sending ... to print spooler." dialog offers Cancel.
//
// Entry points:
//   the frame, command 192 (Print Fight Description), for the active Bout window:
//     PrintBoutPane(frame, child->pane(), child->windowTitle(), setupOrNull);
//   a Statistics window, command 193, in MdiChild::print(setup):
//     PrintTabbedPane(this, 284, kStatsTabs /* {37, 46, 54, 61, 69, 75} */, pane(),
//                     windowTitle(), &setup);
//   a Record window, command 194:
//     PrintTabbedPane(this, 285, kRecordTabs /* {12, 47, 63} */, pane(), windowTitle(), &setup);
// A null setup, or a block with an empty device name (what the frame hands a child when it has no
// printer), shows "Cannot print.". The callers may ignore the result.

#include <QFont>
#include <QString>
#include <functional>
#include <span>

class QPainter;
class QPlainTextEdit;
class QRect;
class QPrinter;
class QWidget;

namespace ringwald::ui {

struct SetupBlock;

// Header lines before the pane's first line on the first page.
inline constexpr int kBoutHeaderLines = 3;    // title in slot 1
inline constexpr int kTabbedHeaderLines = 5;  // title in slot 1, column header in slot 3
inline constexpr int kPrintLeftMargin = 5;    // device units from the printable area's left edge

// Prints `pane` with `title` (cut to 127 characters) in slot 1 of the first page. The owner is
// disabled while the job runs and owns the boxes. Returns true when the job was sent (a failure has
// already been shown in a box).
bool PrintBoutPane(QWidget* owner, const QPlainTextEdit* pane, const QString& title,
                   const SetupBlock* setup);

// As PrintBoutPane, with the string `headerId` in slot 3 and every line drawn with tab stops at
// the given positions in average character widths from the line's start.
bool PrintTabbedPane(QWidget* owner, int headerId, std::span<const int> tabPositions,
                     const QPlainTextEdit* pane, const QString& title, const SetupBlock* setup);

// As PrintTabbedPane, followed by one more page on which `drawing` fills the printable area (the
// charts of the Odds and Rankings windows).
bool PrintTabbedPaneWithDrawing(QWidget* owner, int headerId, std::span<const int> tabPositions,
                                const QPlainTextEdit* pane, const QString& title,
                                const SetupBlock* setup,
                                const std::function<void(QPainter&, const QRect&)>& drawing);

// True while a job runs; a second print command then does nothing and returns 0.
bool IsPrinting();

// For tests: every page of a job takes at least this long (0: as long as it takes), with the
// program's events answered meanwhile, as a slow printer queue would; and the pages of the
// current or last job that have reached their end.
void SetPageDelayForTesting(int milliseconds);
int PagesSentForTesting();

// The job values, in the printer's device units, with the printer's default font.
struct PrintJobValues {
  int lineHeight = 1;    // font height plus external leading
  int charsPerLine = 1;  // printable width / average character width
  int linesPerPage = 1;  // printable height / lineHeight, at least 1
  int averageCharWidth = 1;
  int ascent = 0;  // a line slot's top to its baseline
};

// The font a job draws with: the printer's default of 12-point fixed pitch (ten characters to
// the inch), sized for the printer's resolution. A tabbed job whose columns do not fit the page
// even packed is drawn in a smaller size of it.
QFont PrinterDefaultFont(QPrinter& printer);
PrintJobValues ComputeJobValues(QPrinter& printer);
// The same for another font (a tabbed job too wide for the page in the default font).
PrintJobValues ComputeJobValues(QPrinter& printer, const QFont& font);

// Pages of a job: the first page holds linesPerPage - headerLines pane lines (none when the page
// is no taller than the header block), every further page linesPerPage lines; never fewer than
// one page. This is ceil((lineCount + headerLines) / linesPerPage) whenever a pane line fits on
// the first page.
int PageCount(int lineCount, int headerLines, int linesPerPage);

}  // namespace ringwald::ui
