// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Printing a text pane on the printer of a SetupBlock: the window's title, for Record and
// Statistics windows a tabbed column header, then one printed line per pane line, paginated by
// the printer's page height, while a small "Sending ... to print spooler." dialog offers Cancel.
//
// A job runs in three steps: the columns of a tabbed job are fitted to the printable width (in a
// smaller font when the table is wider than the page even packed), the pages are drawn into a
// spool file with the abort procedure run at the end of each, and the finished spool file goes to
// the printer (the print queue, or the PDF printer's file). A cancelled or failed job sends
// nothing. The print preview draws the same pages.
//
// Callers: the frame for the active Bout window (PrintBoutPane with the frame as owner), the
// Record, Statistics, Odds and Rankings windows for themselves (MdiChild::print).
// A null setup, or a block with an empty device name (what the frame hands a child when it has no
// printer), shows "Cannot print.". The callers may ignore the result.

#include <QFont>
#include <QString>
#include <functional>
#include <optional>
#include <span>
#include <vector>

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

// What a job puts on paper: `title` (cut to 127 characters) in slot 1 of the first page, for a
// tabbed job the column header in slot 3 and every line drawn with tab stops at the positions (in
// average character widths from the line's start), and after the pane's lines, when there is a
// drawing, one more page that it fills (the charts of the Odds and Rankings windows).
struct PrintContent {
  const QPlainTextEdit* pane = nullptr;
  QString title;
  std::optional<QString> header;  // set for a tabbed job
  std::vector<int> tabPositions;
  std::function<void(QPainter&, const QRect&)> drawing;

  int headerLines() const { return header ? kTabbedHeaderLines : kBoutHeaderLines; }
};

// A Bout window's content: the title only.
PrintContent BoutContent(const QPlainTextEdit* pane, const QString& title);
// A tabbed window's content with the string `headerId` as its column header.
PrintContent TabbedContent(int headerId, std::span<const int> tabPositions,
                           const QPlainTextEdit* pane, const QString& title,
                           std::function<void(QPainter&, const QRect&)> drawing = {});

// Prints the content on the block's printer. The owner is disabled while the job runs and owns
// the boxes; the keyboard focus goes back where it was when the job ends. A job to the PDF
// printer first asks for its file (PrintFilePrompts). Returns true when the job was sent (a
// failure has already been shown in a box; a job cancelled at the file prompt shows none).
bool PrintContentOn(QWidget* owner, const PrintContent& content, const SetupBlock* setup);

// Shows the pages the content would print on the block's printer, laid out as the job lays them
// out, in a modal preview over `owner`; its Print button prints them as PrintContentOn does.
// Without a printer it shows "Cannot print." as a job would.
void PreviewContent(QWidget* owner, const PrintContent& content, const SetupBlock* setup);

// The shorthands of the three kinds of job.
bool PrintBoutPane(QWidget* owner, const QPlainTextEdit* pane, const QString& title,
                   const SetupBlock* setup);
bool PrintTabbedPane(QWidget* owner, int headerId, std::span<const int> tabPositions,
                     const QPlainTextEdit* pane, const QString& title, const SetupBlock* setup);
bool PrintTabbedPaneWithDrawing(QWidget* owner, int headerId, std::span<const int> tabPositions,
                                const QPlainTextEdit* pane, const QString& title,
                                const SetupBlock* setup,
                                const std::function<void(QPainter&, const QRect&)>& drawing);

// What a job to the PDF printer asks its user, before anything is drawn. The program's own put
// up a file dialog and a question box; tests put answers in their place.
struct FilePrompts {
  // The file to write, asked for every job. `proposed` is the window's title as a file name in
  // the folder printed to last (at first the folder of the file the printer settings name, else
  // the documents folder). An empty answer cancels the job.
  std::function<QString(QWidget* owner, const QString& proposed)> askFileName;
  // Asked when that file exists: true replaces it, false cancels the job.
  std::function<bool(QWidget* owner, const QString& path)> confirmReplace;
};
FilePrompts& PrintFilePrompts();
// The program's own prompts (what PrintFilePrompts() holds until something replaces them).
FilePrompts DefaultFilePrompts();
// The file name a job proposes for a window titled `title`: the title without its outer and
// doubled blanks, characters that cannot stand in a file name replaced by '_', and ".pdf".
QString ProposedFileName(const QString& title);
// The folder a job to a file proposes: `last` (the folder printed to last) while it is there,
// else the folder of `printerFile` (the file the printer settings name) while it is there, else
// the documents folder if the user has one, else his home folder. Never a folder that is gone,
// which the file dialog would swap for whatever folder it showed last (a league's, say).
QString ProposedFileFolder(const QString& last, const QString& printerFile);

// True while a job runs; a second print command then does nothing and returns 0.
bool IsPrinting();

// The pages of the current or last job that have reached their end (the session's pageDelayMs
// slows each one down).
int PagesSent();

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
