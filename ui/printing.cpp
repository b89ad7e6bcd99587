// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/printing.h"

#include <cups/cups.h>

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTextBlock>
#include <QVBoxLayout>
#include <algorithm>
#include <cerrno>
#include <string>

#include "resources/error_report.h"
#include "resources/string_table.h"
#include "ui/desktop_session.h"
#include "ui/qt_text.h"
#include "ui/setup_block.h"

namespace ringwald::ui {
namespace {

constexpr int kStrCannotPrint = 1700;
constexpr int kStrJobName = 1701;  // "RW2": the document name and the "Cannot print." caption
constexpr int kStrAbortCaption = 1702;
constexpr int kStrSending = 1703;
constexpr int kStrToSpooler = 1704;
constexpr int kStrCancel = 1705;
constexpr int kStrFileCaption = 1706;
constexpr int kStrFileFilter = 1707;
constexpr int kStrReplaceQuestion = 1708;
constexpr int kStrPreviewCaption = 1750;
constexpr int kStrPreviewPrint = 1751;
constexpr int kStrPreviewClose = 1752;
constexpr int kStrPreviewZoomIn = 1753;
constexpr int kStrPreviewZoomOut = 1754;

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

// "Sending" / the job's title / "to print spooler." with Cancel. Cancel or Escape sets the abort
// flag, gives the owner back its input and closes the dialog; the window's Close is not offered.
class PrintAbortDialog final : public QDialog {
 public:
  PrintAbortDialog(QWidget* owner, const QString& title, std::function<void()> onCancel)
      : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
        m_owner(owner),
        m_onCancel(std::move(onCancel)) {
    setObjectName(QStringLiteral("PrintAbortDialog"));
    setWindowTitle(Text(kStrAbortCaption));
    auto* layout = new QVBoxLayout(this);
    auto addLine = [&](const QString& text, const QString& name) {
      auto* label = new QLabel(text, this);
      label->setAlignment(Qt::AlignCenter);
      label->setObjectName(name);
      layout->addWidget(label);
    };
    addLine(Text(kStrSending), QStringLiteral("sending"));
    addLine(title, QStringLiteral("100"));
    addLine(Text(kStrToSpooler), QStringLiteral("spooler"));
    auto* cancel = new QPushButton(Text(kStrCancel), this);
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
    if (m_owner) m_owner->setEnabled(true);
    if (m_onCancel) m_onCancel();
    finish();
  }

  QPointer<QWidget> m_owner;
  std::function<void()> m_onCancel;
};

// The pages of the current or last job that reached their end.
int g_pagesSent = 0;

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
  const QByteArray title = Text(kStrJobName).toUtf8();
  const int job =
      cupsPrintFile(queue.constData(), file.constData(), title.constData(), count, options);
  cupsFreeOptions(count, options);
  return job > 0 ? 0 : Code(SpoolCode::Error);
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

// Where the keyboard is now, given back to that widget when the guard goes: a prompt, a question
// or a preview of the job takes it into a window of its own, and disabling the job's owner moves
// it elsewhere (into the fight-card bar), so that the next key acts in the window that printed.
class KeyboardBack {
 public:
  KeyboardBack() : m_focus(QApplication::focusWidget()), m_window(QApplication::activeWindow()) {}
  ~KeyboardBack() {
    if (QWidget* window = m_window.data()) window->activateWindow();
    if (QWidget* focus = m_focus.data(); focus != nullptr && focus->isEnabled()) {
      focus->setFocus(Qt::OtherFocusReason);
    }
  }
  KeyboardBack(const KeyboardBack&) = delete;
  KeyboardBack& operator=(const KeyboardBack&) = delete;

 private:
  QPointer<QWidget> m_focus;
  QPointer<QWidget> m_window;
};

// The job that runs (one at a time): its owner disabled and the abort dialog shown while the pages
// go out, the user's Cancel, and the keyboard focus given back when it ends.
class PrintJob {
 public:
  explicit PrintJob(QWidget* owner) : m_owner(owner) { g_job = this; }
  // The owner enabled again first; the keyboard goes back as m_keyboard goes, after this.
  ~PrintJob() {
    if (m_started && !m_cancelled) {
      if (m_owner) m_owner->setEnabled(true);
      if (m_dialog) m_dialog->finish();
    }
    g_job = nullptr;
  }
  PrintJob(const PrintJob&) = delete;
  PrintJob& operator=(const PrintJob&) = delete;

  static bool Running() { return g_job != nullptr; }

  // The owner disabled, the "Sending ..." dialog up.
  void start(const QString& title) {
    if (m_owner) m_owner->setEnabled(false);
    g_pagesSent = 0;
    m_dialog = new PrintAbortDialog(m_owner, title, [this] { m_cancelled = true; });
    m_dialog->show();
    m_started = true;
  }

  bool cancelled() const { return m_cancelled; }

  // The abort procedure at the end of a page: the program's windows, the abort dialog among
  // them, answer while the page goes out. False once the user has cancelled.
  bool endPage() {
    ++g_pagesSent;
    if (!m_cancelled) QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (Session().pageDelayMs > 0 && !m_cancelled) {
      QElapsedTimer page;
      page.start();
      while (!m_cancelled && page.elapsed() < Session().pageDelayMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
      }
    }
    return !m_cancelled;
  }

 private:
  static inline PrintJob* g_job = nullptr;

  // Taken as the job is asked for, before any file prompt or question.
  KeyboardBack m_keyboard;
  QPointer<QWidget> m_owner;
  QPointer<PrintAbortDialog> m_dialog;
  bool m_started = false;
  bool m_cancelled = false;
};

// Where the lines of a job go on its pages, in the printer's device units.
struct PageLayout {
  QFont font;
  PrintJobValues values;
  std::vector<int> stops;          // a tabbed job's tab stops from x 0
  int rowLeft = kPrintLeftMargin;  // where a tabbed row's first column starts
  int right = 0;                   // nothing is drawn right of this
  int pageCount = 1;               // pages of pane lines (the drawing's page not counted)
};

// Column fitting: the job values in the printer's default font, and for a tabbed job the tab
// stops fitted to the printable width, in a smaller font when the table is wider than the page
// even with its columns packed.
PageLayout LayOutPages(QPrinter& printer, const PrintContent& content) {
  PageLayout layout;
  layout.font = PrinterDefaultFont(printer);
  layout.values = ComputeJobValues(printer, layout.font);
  layout.right = printer.width();
  const QTextDocument& document = *content.pane->document();
  for (int attempt = 0; attempt < kFontAttempts; ++attempt) {
    layout.stops.clear();
    for (int position : content.tabPositions) {
      layout.stops.push_back(position * layout.values.averageCharWidth);
    }
    std::sort(layout.stops.begin(), layout.stops.end());
    layout.rowLeft = kPrintLeftMargin;
    if (!content.header) break;
    const QString& header = *content.header;
    // The header's first label stands after a blank; the rows' first column starts under it.
    const QFontMetrics metrics(layout.font, &printer);
    qsizetype blanks = 0;
    while (blanks < header.size() && header.at(blanks) == QLatin1Char(' ')) ++blanks;
    layout.rowLeft += metrics.horizontalAdvance(header.left(blanks));
    if (layout.stops.empty()) break;
    const std::vector<int> widths =
        ColumnWidths(metrics, header, document, layout.stops.size() + 1, layout.values.charsPerLine,
                     layout.rowLeft - kPrintLeftMargin);
    int packed =
        kPrintLeftMargin + static_cast<int>(widths.size() - 1) * layout.values.averageCharWidth;
    for (int width : widths) packed += width;
    if (packed > layout.right && attempt + 1 < kFontAttempts &&
        layout.font.pointSizeF() > kSmallestPoints) {
      layout.font.setPointSizeF(std::max(
          kSmallestPoints, layout.font.pointSizeF() * layout.right / packed * kShrinkMargin));
      layout.values = ComputeJobValues(printer, layout.font);
      continue;
    }
    layout.stops = FitTabStops(layout.stops, widths, kPrintLeftMargin, layout.right,
                               layout.values.averageCharWidth);
    break;
  }
  layout.pageCount =
      PageCount(document.blockCount(), content.headerLines(), layout.values.linesPerPage);
  return layout;
}

// Page output: title, header and the pane's lines page by page, then the drawing's page.
// `endPage` runs at the end of each page of lines and returns false to stop the job (a preview
// has none). Returns 0, or the spooler's code that ended the job early.
int OutputPages(QPainter& painter, QPrinter& printer, const PageLayout& layout,
                const PrintContent& content, const std::function<bool()>& endPage) {
  const PrintJobValues& values = layout.values;
  painter.setFont(layout.font);
  const auto slotBaseline = [&](int slot) { return slot * values.lineHeight + values.ascent; };
  const QFontMetrics metrics = painter.fontMetrics();
  const auto drawPlain = [&](int slot, const QString& text) {
    painter.drawText(QPoint(kPrintLeftMargin, slotBaseline(slot)),
                     FitToRight(metrics, kPrintLeftMargin, layout.right, text));
  };
  drawPlain(1, content.title.left(kMaxTitle));
  if (content.header) {
    DrawTabbed(painter, kPrintLeftMargin, slotBaseline(3), layout.right, *content.header,
               layout.stops, values);
  }
  QTextBlock block = content.pane->document()->begin();
  for (int page = 0; page < layout.pageCount; ++page) {
    for (int slot = page == 0 ? content.headerLines() : 0;
         slot < values.linesPerPage && block.isValid(); ++slot, block = block.next()) {
      const QString line = PaneLine(block, values.charsPerLine);
      if (content.header) {
        DrawTabbed(painter, layout.rowLeft, slotBaseline(slot), layout.right, line, layout.stops,
                   values);
      } else {
        drawPlain(slot, line);
      }
    }
    // The end of a page: the abort procedure runs, then the next page is started.
    if (endPage && !endPage()) return Code(SpoolCode::AppAbort);
    if (page + 1 < layout.pageCount && !printer.newPage()) return Code(SpoolCode::Error);
  }
  if (content.drawing) {
    if (!printer.newPage()) return Code(SpoolCode::Error);
    painter.save();
    content.drawing(painter, QRect(0, 0, printer.width(), printer.height()));
    painter.restore();
  }
  return 0;
}

// Despooling: the finished spool file goes to the PDF printer's file or to the print queue.
int Despool(const QPrinter& printer, const QString& spool, const QString& fileTarget) {
  if (!IsWholePdf(spool)) return Code(SpoolCode::OutOfDisk);
  return fileTarget.isEmpty() ? DespoolToCups(printer, spool) : DespoolToFile(spool, fileTarget);
}

void ShowCannotPrint() {
  resources::MessageBox box;
  box.id = kStrCannotPrint;
  box.text = std::string(resources::LoadString(kStrCannotPrint));
  box.caption = std::string(resources::LoadString(kStrJobName));
  box.icon = resources::MessageIcon::Exclamation;
  resources::PresentMessage(box);
}

// The folder the next job to a file proposes: the one printed to last in this run.
QString& LastFileFolder() {
  static QString folder;
  return folder;
}

// Asks where a job to the PDF printer goes: "" when the user cancelled.
QString AskFileTarget(QWidget* owner, const QPrinter& printer, const QString& title) {
  const QString folder = ProposedFileFolder(LastFileFolder(), printer.outputFileName());
  const FilePrompts& prompts = PrintFilePrompts();
  if (!prompts.askFileName) return {};
  QString target = prompts.askFileName(owner, QDir(folder).filePath(ProposedFileName(title)));
  if (target.isEmpty()) return {};
  // A new name typed without a suffix gets ".pdf"; a file chosen as it stands keeps its name.
  if (QFileInfo(target).suffix().isEmpty() && !QFileInfo::exists(target)) {
    target += QStringLiteral(".pdf");
  }
  if (QFileInfo::exists(target) &&
      (!prompts.confirmReplace || !prompts.confirmReplace(owner, target))) {
    return {};
  }
  LastFileFolder() = QFileInfo(target).absolutePath();
  return target;
}

// The pages of a preview in a window of their own, with Print and Close.
class PreviewDialog final : public QDialog {
 public:
  PreviewDialog(QWidget* owner, QPrinter& printer, const PrintContent& content)
      : QDialog(owner), m_content(content) {
    setObjectName(QStringLiteral("PrintPreview"));
    setWindowTitle(Text(kStrPreviewCaption).replace(QStringLiteral("%s"), content.title.trimmed()));
    m_view = new QPrintPreviewWidget(&printer, this);
    m_view->setObjectName(QStringLiteral("pages"));
    connect(m_view, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* target) {
      QPainter painter(target);
      OutputPages(painter, *target, LayOutPages(*target, m_content), m_content, {});
    });
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* print = buttons->addButton(Text(kStrPreviewPrint), QDialogButtonBox::AcceptRole);
    print->setObjectName(QStringLiteral("print"));
    QPushButton* close = buttons->addButton(Text(kStrPreviewClose), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("close"));
    QPushButton* zoomIn = buttons->addButton(Text(kStrPreviewZoomIn), QDialogButtonBox::ActionRole);
    QPushButton* zoomOut =
        buttons->addButton(Text(kStrPreviewZoomOut), QDialogButtonBox::ActionRole);
    connect(zoomIn, &QPushButton::clicked, m_view, [this] { m_view->zoomIn(); });
    connect(zoomOut, &QPushButton::clicked, m_view, [this] { m_view->zoomOut(); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_view, 1);
    layout->addWidget(buttons);
    if (owner) resize(owner->window()->size() * 9 / 10);
  }

  int pageCount() const { return m_view->pageCount(); }

 private:
  PrintContent m_content;
  QPrintPreviewWidget* m_view = nullptr;
};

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

bool IsPrinting() { return PrintJob::Running(); }

int PagesSent() { return g_pagesSent; }

QString ProposedFileName(const QString& title) {
  QString name = title.simplified();
  for (QChar& c : name) {
    if (c.unicode() < 32 || QStringLiteral("/\\:*?\"<>|").contains(c)) c = QLatin1Char('_');
  }
  while (name.startsWith(QLatin1Char('.'))) name.remove(0, 1);
  if (name.isEmpty()) name = Text(kStrJobName);
  return name + QStringLiteral(".pdf");
}

QString ProposedFileFolder(const QString& last, const QString& printerFile) {
  const auto there = [](const QString& folder) {
    return !folder.isEmpty() && QFileInfo(folder).isDir();
  };
  if (there(last)) return last;
  if (!printerFile.isEmpty()) {
    const QString folder = QFileInfo(printerFile).absolutePath();
    if (there(folder)) return folder;
  }
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (there(documents)) return documents;
  return QDir::homePath();
}

FilePrompts DefaultFilePrompts() {
  FilePrompts prompts;
  prompts.askFileName = [](QWidget* owner, const QString& proposed) {
    // The replace question is the job's own, asked whichever way the name was given.
    return QFileDialog::getSaveFileName(owner, Text(kStrFileCaption), proposed,
                                        Text(kStrFileFilter), nullptr,
                                        QFileDialog::DontConfirmOverwrite);
  };
  prompts.confirmReplace = [](QWidget* owner, const QString& path) {
    const QString question =
        Text(kStrReplaceQuestion).replace(QStringLiteral("%s"), QDir::toNativeSeparators(path));
    return QMessageBox::question(owner, Text(kStrFileCaption), question,
                                 QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
  };
  return prompts;
}

FilePrompts& PrintFilePrompts() {
  static FilePrompts prompts = DefaultFilePrompts();
  return prompts;
}

PrintContent BoutContent(const QPlainTextEdit* pane, const QString& title) {
  PrintContent content;
  content.pane = pane;
  content.title = title;
  return content;
}

PrintContent TabbedContent(int headerId, std::span<const int> tabPositions,
                           const QPlainTextEdit* pane, const QString& title,
                           std::function<void(QPainter&, const QRect&)> drawing) {
  PrintContent content = BoutContent(pane, title);
  content.header = Text(headerId, kMaxHeader);
  content.tabPositions.assign(tabPositions.begin(), tabPositions.end());
  content.drawing = std::move(drawing);
  return content;
}

bool PrintContentOn(QWidget* owner, const PrintContent& content, const SetupBlock* setup) {
  if (PrintJob::Running() || !content.pane) return false;
  PrintJob job(owner);
  std::unique_ptr<QPrinter> printer = CreatePrinterDC(setup);
  if (!printer) {
    ShowCannotPrint();
    return false;
  }
  QString fileTarget;
  if (IsPdfPrinter(*setup)) {
    fileTarget = AskFileTarget(owner, *printer, content.title);
    if (fileTarget.isEmpty()) return false;
  }

  // Every job is spooled to a file of its own first, so that a cancelled or failed job sends
  // nothing and leaves the PDF printer's file as it was.
  QTemporaryFile spool(QDir::tempPath() + QStringLiteral("/rw2-XXXXXX.spool"));
  const bool spoolOpen = spool.open();
  if (spoolOpen) printer->setOutputFileName(spool.fileName());
  const PageLayout layout = LayOutPages(*printer, content);

  job.start(content.title.left(kMaxTitle));
  QPainter painter;
  if (!spoolOpen || !painter.begin(printer.get())) {
    // The document could not be started: nothing has been sent.
    resources::ReportSpoolError(Code(SpoolCode::Error));
    return false;
  }
  int code = OutputPages(painter, *printer, layout, content, [&job] { return job.endPage(); });
  painter.end();
  // A job cancelled between pages ends there; a cancelled job sends nothing.
  if (code == 0 && !job.cancelled()) code = Despool(*printer, spool.fileName(), fileTarget);
  if (code < 0) {
    if (code != Code(SpoolCode::UserAbort)) resources::ReportSpoolError(code);
    return false;
  }
  return !job.cancelled();
}

void PreviewContent(QWidget* owner, const PrintContent& content, const SetupBlock* setup) {
  if (PrintJob::Running() || !content.pane) return;
  std::unique_ptr<QPrinter> printer = CreatePrinterDC(setup);
  if (!printer) {
    ShowCannotPrint();
    return;
  }
  const KeyboardBack keyboard;
  PreviewDialog dialog(owner, *printer, content);
  if (dialog.exec() == QDialog::Accepted) PrintContentOn(owner, content, setup);
}

bool PrintBoutPane(QWidget* owner, const QPlainTextEdit* pane, const QString& title,
                   const SetupBlock* setup) {
  return PrintContentOn(owner, BoutContent(pane, title), setup);
}

bool PrintTabbedPane(QWidget* owner, int headerId, std::span<const int> tabPositions,
                     const QPlainTextEdit* pane, const QString& title, const SetupBlock* setup) {
  return PrintContentOn(owner, TabbedContent(headerId, tabPositions, pane, title), setup);
}

bool PrintTabbedPaneWithDrawing(QWidget* owner, int headerId, std::span<const int> tabPositions,
                                const QPlainTextEdit* pane, const QString& title,
                                const SetupBlock* setup,
                                const std::function<void(QPainter&, const QRect&)>& drawing) {
  return PrintContentOn(owner, TabbedContent(headerId, tabPositions, pane, title, drawing), setup);
}

}  // namespace ringwald::ui
