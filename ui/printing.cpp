// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/printing.h"

#include <cups/cups.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryFile>
#include <QTextBlock>
#include <QVBoxLayout>
#include <algorithm>
#include <cerrno>
#include <string>

#include "resources/error_report.h"
#include "resources/string_table.h"
#include "ui/qt_text.h"
#include "ui/setup_block.h"

namespace ringwald::ui {
namespace {

constexpr int kCannotPrintId = 1700;
constexpr int kJobNameId = 1701;  // "RW2": the document name and the "Cannot print." caption
constexpr int kAbortCaptionId = 1702;
constexpr int kSendingId = 1703;
constexpr int kToSpoolerId = 1704;
constexpr int kCancelId = 1705;
constexpr int kFileCaptionId = 1706;
constexpr int kFileFilterId = 1707;

constexpr int kMaxTitle = 127;
constexpr int kMaxHeader = 127;
// A table too wide for the page in the default font is printed in a smaller one, at most this
// many tries and no smaller than this, with a little room to spare for rounding.
constexpr int kFontAttempts = 4;
constexpr double kSmallestPoints = 6.0;
constexpr double kShrinkMargin = 0.98;
constexpr int kDefaultTabChars = 8;  // tabs past the last stop fall every 8 average characters

// The print spooler's codes, which ReportSpoolError turns into messages.
enum class SpoolCode : int {
  Error = -1,
  AppAbort = -2,
  UserAbort = -3,
  OutOfDisk = -4,
  OutOfMemory = -5
};

constexpr int Code(SpoolCode code) { return static_cast<int>(code); }

QString Text(int id, int max = -1) {
  const QString text = LoadText(id);
  return max >= 0 ? text.left(max) : text;
}

// Program-wide print state: one job at a time.
bool g_printing = false;
bool g_abort = false;

// "Sending" / the job's title / "to print spooler." with Cancel. Cancel or Escape sets the abort
// flag, gives the owner back its input and closes the dialog; the window's Close is not offered.
class PrintAbortDialog final : public QDialog {
 public:
  PrintAbortDialog(QWidget* owner, const QString& title)
      : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
        m_owner(owner) {
    setObjectName(QStringLiteral("PrintAbortDialog"));
    setWindowTitle(Text(kAbortCaptionId));
    auto* layout = new QVBoxLayout(this);
    auto addLine = [&](const QString& text, const QString& name) {
      auto* label = new QLabel(text, this);
      label->setAlignment(Qt::AlignCenter);
      label->setObjectName(name);
      layout->addWidget(label);
    };
    addLine(Text(kSendingId), QStringLiteral("sending"));
    addLine(title, QStringLiteral("100"));
    addLine(Text(kToSpoolerId), QStringLiteral("spooler"));
    auto* cancel = new QPushButton(Text(kCancelId), this);
    cancel->setObjectName(QStringLiteral("2"));
    cancel->setDefault(true);
    layout->addWidget(cancel, 0, Qt::AlignHCenter);
    connect(cancel, &QPushButton::clicked, this, &PrintAbortDialog::cancel);
    if (owner) move(owner->window()->geometry().topLeft() + QPoint(40, 40));
  }

  void reject() override { cancel(); }

  // Ends the dialog without touching the abort flag (the job is over).
  void finish() {
    hide();
    deleteLater();
  }

 protected:
  void closeEvent(QCloseEvent* e) override { e->ignore(); }

 private:
  void cancel() {
    g_abort = true;
    if (m_owner) m_owner->setEnabled(true);
    finish();
  }

  QPointer<QWidget> m_owner;
};

QPointer<PrintAbortDialog> g_abortDialog;

// Lets the program's windows, the abort dialog among them, answer while a page goes out.
// Returns false once the user has cancelled.
int g_pageDelayMs = 0;
int g_pagesDone = 0;

bool PrintAbortProc() {
  ++g_pagesDone;
  if (!g_abort) QCoreApplication::processEvents(QEventLoop::AllEvents);
  // A slow printer, for tests: the page takes this long, and the program answers meanwhile.
  if (g_pageDelayMs > 0 && !g_abort) {
    QElapsedTimer page;
    page.start();
    while (!g_abort && page.elapsed() < g_pageDelayMs) {
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    }
  }
  return !g_abort;
}

// `text` cut at the end so that drawn from x it ends at `right` at the latest.
QString FitToRight(const QFontMetrics& metrics, int x, int right, QString text) {
  while (!text.isEmpty() && x + metrics.horizontalAdvance(text) > right) text.chop(1);
  return text;
}

// Draws `text` from x with its tabs at the stops (device x from 0), past the last stop every
// kDefaultTabChars average characters; nothing is drawn right of `right`.
void DrawTabbed(QPainter& painter, int x, int baseline, int right, const QString& text,
                const std::vector<int>& stops, const PrintJobValues& values) {
  const QFontMetrics metrics = painter.fontMetrics();
  const int defaultTab = std::max(1, kDefaultTabChars * values.averageCharWidth);
  qsizetype from = 0;
  while (x < right) {
    const qsizetype tab = text.indexOf(QLatin1Char('\t'), from);
    const QString piece = FitToRight(metrics, x, right, text.mid(from, tab < 0 ? -1 : tab - from));
    if (!piece.isEmpty()) painter.drawText(QPoint(x, baseline), piece);
    x += metrics.horizontalAdvance(piece);
    if (tab < 0) return;
    const auto next = std::upper_bound(stops.begin(), stops.end(), x);
    x = next != stops.end() ? *next : (x / defaultTab + 1) * defaultTab;
    from = tab + 1;
  }
}

// The pane line of `block` as the printer gets it: without a line-end character, cut.
QString PaneLine(const QTextBlock& block, int charsPerLine) {
  QString text = block.text();
  while (text.endsWith(QLatin1Char('\r'))) text.chop(1);
  return text.left(charsPerLine);
}

bool IsWholePdf(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly) || file.size() < 8) return false;
  file.seek(std::max<qint64>(0, file.size() - 32));
  return file.readAll().contains("%%EOF");
}

// Writes the spooled document to the PDF printer's file.
int DespoolToFile(const QString& spool, const QString& target) {
  QFile in(spool);
  QFile out(target);
  if (!in.open(QIODevice::ReadOnly)) return Code(SpoolCode::Error);
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
    return Code(SpoolCode::Error);
  }
  while (!in.atEnd()) {
    const QByteArray chunk = in.read(64 * 1024);
    errno = 0;
    if (out.write(chunk) != chunk.size()) {
      const int error = errno;
      out.close();
      return (error == ENOSPC || error == EDQUOT) ? Code(SpoolCode::OutOfDisk)
                                                  : Code(SpoolCode::Error);
    }
  }
  return 0;
}

// Hands the spooled document to the CUPS queue, with the queue's own options (and those of an
// instance), the paper, copies and two-sided printing.
int DespoolToCups(const QPrinter& printer, const QString& spool) {
  const QString name = printer.printerName();
  const QByteArray queue = name.section(QLatin1Char('/'), 0, 0).toUtf8();
  const QByteArray instance = name.section(QLatin1Char('/'), 1).toUtf8();
  cups_option_t* options = nullptr;
  int count = 0;
  if (cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.constData(),
                                           instance.isEmpty() ? nullptr : instance.constData())) {
    for (int i = 0; i < dest->num_options; ++i) {
      count = cupsAddOption(dest->options[i].name, dest->options[i].value, count, &options);
    }
    cupsFreeDests(1, dest);
  }
  const QByteArray media = printer.pageLayout().pageSize().key().toUtf8();
  count = cupsAddOption("media", media.constData(), count, &options);
  if (printer.copyCount() > 1) {
    count = cupsAddOption("copies", QByteArray::number(printer.copyCount()).constData(), count,
                          &options);
  }
  const char* sides = "one-sided";
  switch (printer.duplex()) {
    case QPrinter::DuplexNone:
      break;
    case QPrinter::DuplexAuto:
      sides = printer.pageLayout().orientation() == QPageLayout::Portrait ? "two-sided-long-edge"
                                                                          : "two-sided-short-edge";
      break;
    case QPrinter::DuplexLongSide:
      sides = "two-sided-long-edge";
      break;
    case QPrinter::DuplexShortSide:
      sides = "two-sided-short-edge";
      break;
  }
  count = cupsAddOption("sides", sides, count, &options);
  const QByteArray file = QFile::encodeName(spool);
  const QByteArray title = Text(kJobNameId).toUtf8();
  const int job =
      cupsPrintFile(queue.constData(), file.constData(), title.constData(), count, options);
  cupsFreeOptions(count, options);
  return job > 0 ? 0 : Code(SpoolCode::Error);
}

// Where a PDF printer job goes: the file of the settings, else one the user picks ("" = none).
QString PdfTarget(QWidget* owner, const QPrinter& printer) {
  QString target = printer.outputFileName();
  if (!target.isEmpty()) return target;
  target =
      QFileDialog::getSaveFileName(owner, Text(kFileCaptionId), QString(), Text(kFileFilterId));
  if (!target.isEmpty() && QFileInfo(target).suffix().isEmpty()) {
    target += QStringLiteral(".pdf");
  }
  return target;
}

// The widest cell of each column (tab-separated, cut as printed) over the header and the pane's
// lines; the last column takes the rest of a line, further tabs included.
std::vector<int> ColumnWidths(const QFontMetrics& metrics, const QString& header,
                              const QTextDocument& document, std::size_t columns, int charsPerLine,
                              int rowIndent) {
  std::vector<int> widths(columns, 0);
  int indent = 0;
  const auto measure = [&](const QString& line) {
    const QStringList cells = line.split(QLatin1Char('\t'));
    for (qsizetype i = 0; i < cells.size(); ++i) {
      const std::size_t column = std::min<std::size_t>(static_cast<std::size_t>(i), columns - 1);
      const QString cell =
          column + 1 < columns ? cells[i] : QStringList(cells.mid(i)).join(QLatin1Char(' '));
      const int start = column == 0 ? indent : 0;
      widths[column] = std::max(widths[column], start + metrics.horizontalAdvance(cell));
      if (column + 1 == columns) break;
    }
  };
  measure(header.left(charsPerLine));
  indent = rowIndent;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    measure(PaneLine(block, charsPerLine));
  }
  return widths;
}

// The tab stops a tabbed job prints with. The window's column positions are kept when every
// column's widest cell ends a gap before the next column and the last column ends within the
// printable width; otherwise the columns move left, in proportion, as far as the page needs,
// each still at least its widest cell and a gap right of the one before.
std::vector<int> FitTabStops(const std::vector<int>& nominal, const std::vector<int>& widths,
                             int left, int right, int gap) {
  const std::size_t n = widths.size();  // nominal.size() + 1 columns
  std::vector<int> starts(n, left);
  for (std::size_t j = 1; j < n; ++j) starts[j] = nominal[j - 1];
  const auto fits = [&](const std::vector<int>& x) {
    for (std::size_t j = 0; j + 1 < n; ++j) {
      if (x[j] + widths[j] + gap > x[j + 1]) return false;
    }
    return x[n - 1] + widths[n - 1] <= right;
  };
  if (n < 2 || fits(starts)) return nominal;
  // In proportion, so that the last column ends at the right edge ...
  const double span = std::max(1, starts[n - 1] - left);
  const double scale = std::min(1.0, (right - widths[n - 1] - left) / span);
  for (std::size_t j = 1; j < n; ++j) {
    starts[j] = left + static_cast<int>((starts[j] - left) * std::max(0.0, scale));
  }
  // ... no column over the one before ...
  for (std::size_t j = 1; j < n; ++j) {
    starts[j] = std::max(starts[j], starts[j - 1] + widths[j - 1] + gap);
  }
  // ... and back from the right edge where that pushed the last one out.
  starts[n - 1] = std::min(starts[n - 1], std::max(left, right - widths[n - 1]));
  for (std::size_t j = n - 1; j-- > 1;) {
    starts[j] = std::min(starts[j], starts[j + 1] - widths[j] - gap);
  }
  // A table wider than the page even packed keeps its columns apart and is cut at the edge.
  for (std::size_t j = 1; j < n; ++j) {
    starts[j] = std::max(starts[j], starts[j - 1] + widths[j - 1] + gap);
  }
  return {starts.begin() + 1, starts.end()};
}

struct PrintingGuard {
  PrintingGuard() { g_printing = true; }
  ~PrintingGuard() { g_printing = false; }
};

bool PrintPane(QWidget* owner, int headerLines, const QString* header,
               std::span<const int> tabPositions, const QPlainTextEdit* pane, const QString& title,
               const SetupBlock* setup,
               const std::function<void(QPainter&, const QRect&)>* drawing = nullptr) {
  if (g_printing || !pane) return false;
  PrintingGuard guard;
  const QTextDocument* document = pane->document();
  const int lineCount = document->blockCount();

  std::unique_ptr<QPrinter> printer = CreatePrinterDC(setup);
  if (!printer) {
    resources::MessageBox box;
    box.id = kCannotPrintId;
    box.text = std::string(resources::LoadString(kCannotPrintId));
    box.caption = std::string(resources::LoadString(kJobNameId));
    box.icon = resources::MessageIcon::Exclamation;
    resources::PresentMessage(box);
    return false;
  }
  const bool pdf = IsPdfPrinter(*setup);
  const QString pdfTarget = pdf ? PdfTarget(owner, *printer) : QString();
  if (pdf && pdfTarget.isEmpty()) return false;

  // Every job is spooled to a file of its own first, so that a cancelled or failed job sends
  // nothing and leaves the PDF printer's file as it was.
  QTemporaryFile spool(QDir::tempPath() + QStringLiteral("/rw2-XXXXXX.spool"));
  const bool spoolOpen = spool.open();
  if (spoolOpen) printer->setOutputFileName(spool.fileName());

  QFont font = PrinterDefaultFont(*printer);
  PrintJobValues values = ComputeJobValues(*printer, font);
  const int right = printer->width();
  std::vector<int> stops;
  // The header's first label stands after a blank; the rows' first column starts under it.
  int rowLeft = kPrintLeftMargin;
  for (int attempt = 0; attempt < kFontAttempts; ++attempt) {
    stops.clear();
    for (int position : tabPositions) stops.push_back(position * values.averageCharWidth);
    std::sort(stops.begin(), stops.end());
    rowLeft = kPrintLeftMargin;
    if (!header) break;
    const QFontMetrics metrics(font, printer.get());
    qsizetype blanks = 0;
    while (blanks < header->size() && header->at(blanks) == QLatin1Char(' ')) ++blanks;
    rowLeft += metrics.horizontalAdvance(header->left(blanks));
    if (stops.empty()) break;
    const std::vector<int> widths = ColumnWidths(metrics, *header, *document, stops.size() + 1,
                                                 values.charsPerLine, rowLeft - kPrintLeftMargin);
    // A table wider than the page even with its columns packed is printed in a smaller font.
    int packed = kPrintLeftMargin + static_cast<int>(widths.size() - 1) * values.averageCharWidth;
    for (int width : widths) packed += width;
    if (packed > right && attempt + 1 < kFontAttempts && font.pointSizeF() > kSmallestPoints) {
      font.setPointSizeF(
          std::max(kSmallestPoints, font.pointSizeF() * right / packed * kShrinkMargin));
      values = ComputeJobValues(*printer, font);
      continue;
    }
    stops = FitTabStops(stops, widths, kPrintLeftMargin, right, values.averageCharWidth);
    break;
  }
  const int pageCount = PageCount(lineCount, headerLines, values.linesPerPage);

  if (owner) owner->setEnabled(false);
  g_abort = false;
  g_pagesDone = 0;
  const QString jobTitle = title.left(kMaxTitle);
  g_abortDialog = new PrintAbortDialog(owner, jobTitle);
  g_abortDialog->show();

  bool failed = false;
  QPainter painter;
  if (!spoolOpen || !painter.begin(printer.get())) {
    // The document could not be started: nothing has been sent.
    resources::ReportSpoolError(Code(SpoolCode::Error));
    failed = true;
  }
  if (!failed) {
    painter.setFont(font);
    const auto slotBaseline = [&](int slot) { return slot * values.lineHeight + values.ascent; };
    const QFontMetrics metrics = painter.fontMetrics();
    const auto drawPlain = [&](int slot, const QString& text) {
      painter.drawText(QPoint(kPrintLeftMargin, slotBaseline(slot)),
                       FitToRight(metrics, kPrintLeftMargin, right, text));
    };
    drawPlain(1, jobTitle);
    if (header) {
      DrawTabbed(painter, kPrintLeftMargin, slotBaseline(3), right, *header, stops, values);
    }

    QTextBlock block = document->begin();
    for (int page = 0; page < pageCount; ++page) {
      for (int slot = page == 0 ? headerLines : 0; slot < values.linesPerPage && block.isValid();
           ++slot, block = block.next()) {
        const QString line = PaneLine(block, values.charsPerLine);
        if (header) {
          DrawTabbed(painter, rowLeft, slotBaseline(slot), right, line, stops, values);
        } else {
          drawPlain(slot, line);
        }
      }
      // The end of a page: the abort procedure runs, then the next page is started.
      int code = 0;
      if (!PrintAbortProc()) {
        code = Code(SpoolCode::AppAbort);
      } else if (page + 1 < pageCount && !printer->newPage()) {
        code = Code(SpoolCode::Error);
      }
      if (code < 0) {
        if (code != Code(SpoolCode::UserAbort)) resources::ReportSpoolError(code);
        failed = true;
        break;
      }
      if (g_abort) break;
    }
    if (!failed && !g_abort && drawing && *drawing) {
      if (printer->newPage()) {
        (*drawing)(painter, QRect(0, 0, printer->width(), printer->height()));
      } else {
        resources::ReportSpoolError(Code(SpoolCode::Error));
        failed = true;
      }
    }
    painter.end();
  }
  if (!failed) {
    // The end of the document: the spooled job goes to its printer.
    int code = IsWholePdf(spool.fileName()) ? 0 : Code(SpoolCode::OutOfDisk);
    if (code == 0)
      code = pdf ? DespoolToFile(spool.fileName(), pdfTarget)
                 : DespoolToCups(*printer, spool.fileName());
    if (code < 0) {
      resources::ReportSpoolError(code);
      failed = true;
    }
  }

  if (!g_abort) {
    if (owner) owner->setEnabled(true);
    if (g_abortDialog) g_abortDialog->finish();
  }
  g_abortDialog = nullptr;
  return !failed;
}

}  // namespace

QFont PrinterDefaultFont(QPrinter& printer) {
  (void)printer;
  QFont font(QStringLiteral("Courier"));
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  font.setPointSize(12);
  return font;
}

PrintJobValues ComputeJobValues(QPrinter& printer) {
  return ComputeJobValues(printer, PrinterDefaultFont(printer));
}

PrintJobValues ComputeJobValues(QPrinter& printer, const QFont& font) {
  const QFontMetrics metrics(font, &printer);
  PrintJobValues values;
  values.lineHeight = std::max(1, metrics.height() + metrics.leading());
  values.averageCharWidth = std::max(1, metrics.averageCharWidth());
  values.ascent = metrics.ascent();
  values.charsPerLine = std::max(1, printer.width() / values.averageCharWidth);
  values.linesPerPage = std::max(1, printer.height() / values.lineHeight);
  return values;
}

int PageCount(int lineCount, int headerLines, int linesPerPage) {
  linesPerPage = std::max(1, linesPerPage);
  const int onFirstPage = std::max(0, linesPerPage - headerLines);
  const int rest = std::max(0, lineCount - onFirstPage);
  return 1 + (rest + linesPerPage - 1) / linesPerPage;
}

bool IsPrinting() { return g_printing; }

void SetPageDelayForTesting(int milliseconds) { g_pageDelayMs = std::max(0, milliseconds); }
int PagesSentForTesting() { return g_pagesDone; }

bool PrintBoutPane(QWidget* owner, const QPlainTextEdit* pane, const QString& title,
                   const SetupBlock* setup) {
  return PrintPane(owner, kBoutHeaderLines, nullptr, {}, pane, title, setup);
}

bool PrintTabbedPane(QWidget* owner, int headerId, std::span<const int> tabPositions,
                     const QPlainTextEdit* pane, const QString& title, const SetupBlock* setup) {
  const QString header = Text(headerId, kMaxHeader);
  return PrintPane(owner, kTabbedHeaderLines, &header, tabPositions, pane, title, setup);
}

bool PrintTabbedPaneWithDrawing(QWidget* owner, int headerId, std::span<const int> tabPositions,
                                const QPlainTextEdit* pane, const QString& title,
                                const SetupBlock* setup,
                                const std::function<void(QPainter&, const QRect&)>& drawing) {
  const QString header = Text(headerId, kMaxHeader);
  return PrintPane(owner, kTabbedHeaderLines, &header, tabPositions, pane, title, setup, &drawing);
}

}  // namespace ringwald::ui
