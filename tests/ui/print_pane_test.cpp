// SPDX-License-Identifier: GPL-3.0-or-later
// Printing a pane through the real job code to the PDF printer, read back with poppler.

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <array>

#include "resources/error_report.h"
#include "resources/string_ids.h"
#include "resources/string_table.h"
#include "tests/support/message_recorder.h"
#include "tests/support/print_fixture.h"
#include "tests/support/session_scope.h"
#include "ui/desktop_session.h"
#include "ui/printing.h"

using namespace ringwald;
using ringwald::testing::MessageRecorder;

namespace {

// Prints panes to PDF files, to a full device and to printers that cannot be opened, and checks
// the pages, message boxes and state of the owner window that result. A case builds a setup block,
// may make a printer from it to learn how many lines and characters fit, and calls one of the two
// pane printing functions, which return true once the job is sent. The printed file is then read
// back as text or as words with positions. The print calls block while still serving events, so a
// case that acts on the abort dialog has to start its timer before it prints.
constexpr int kStatsHeaderId = resources::kStrStatisticsHeader;
// Six tab positions separate seven cells: the name starts at the left edge and needs no tab. The
// record report has three positions for four cells in the same way.
constexpr std::array<int, 6> kStatsTabs = {37, 46, 54, 61, 69, 75};
constexpr int kRecordHeaderId = resources::kStrRecordHeader;
constexpr std::array<int, 3> kRecordTabs = {12, 47, 63};

// Hidden windows are skipped, so a dialog that is closed but not yet deleted counts as gone. Cases
// use the null result to prove that no abort dialog is left.
QWidget* FindTopLevel(const QString& name) {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->objectName() == name && w->isVisible()) return w;
  }
  return nullptr;
}

// Edges are in points, with y growing down the page, so they compare directly with the paint
// rectangle of the page layout.
struct Word {
  double xMin;
  double yMin;
  double xMax;
  double yMax;
  QString text;
};

// The words of page 1 with their boxes, from pdftotext -bbox.
QList<Word> PdfWords(const QString& path) {
  QList<Word> words;
  const QString html = testing::Run("pdftotext", {"-bbox", "-f", "1", "-l", "1", path, "-"});
  // Captures 1 to 4 are the box and 5 is the text. The text part can stop at the next "<" because
  // a "<" inside a word arrives as an entity.
  static const QRegularExpression re(
      "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">"
      "([^<]*)</word>");
  for (auto it = re.globalMatch(html); it.hasNext();) {
    const auto m = it.next();
    QString text = m.captured(5);
    // "&amp;" has to come last. A printed "&lt;" arrives as "&amp;lt;"; decoding the ampersand
    // first would give "&lt;" and then wrongly "<".
    for (auto [entity, character] : {std::pair{"&lt;", "<"},
                                     {"&gt;", ">"},
                                     {"&apos;", "'"},
                                     {"&quot;", "\""},
                                     {"&amp;", "&"}}) {
      text.replace(QLatin1String(entity), QLatin1String(character));
    }
    words.append({m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                  m.captured(4).toDouble(), text});
  }
  return words;
}

}  // namespace

class PrintPaneTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs this before each data row as well, so a row never inherits a disabled owner from
  // the one before.
  void init() {
    QVERIFY(m_dir.isValid());
    m_owner = std::make_unique<QWidget>();
    m_owner->show();
  }
  void cleanup() {
    m_owner.reset();
    // The check is retried while events are processed, which gives a dialog that is deleted later
    // the time to go.
    QTRY_VERIFY(!FindTopLevel("PrintAbortDialog"));
    // A job still marked as running would spill into the next case, because a second print call is
    // refused while one is under way.
    QVERIFY(!ui::IsPrinting());
  }

  void pageCountRule_data() {
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("header");
    QTest::addColumn<int>("perPage");
    QTest::addColumn<int>("pages");
    // While the header is shorter than the page, header and lines simply share the slots: 57 + 3 =
    // 60 fills one page, 58 + 3 = 61 needs two.
    QTest::newRow("fits the first page") << 57 << 3 << 60 << 1;
    QTest::newRow("one line over") << 58 << 3 << 60 << 2;
    // An empty pane still counts as one line, so the sum is 1 + 5 = 6 slots of 60.
    QTest::newRow("empty pane") << 1 << 5 << 60 << 1;
    QTest::newRow("three full pages") << 175 << 5 << 60 << 3;
    // The header uses up page 1, and the 4 lines go on a page of their own.
    QTest::newRow("page as tall as the header") << 4 << 5 << 5 << 2;
    // Here the plain sum would mislead: (5 + 5) / 2 gives 5 pages. The header takes one page
    // however much of it fits, and 5 lines at 2 a page take three more, so 4.
    QTest::newRow("page shorter than the header") << 5 << 5 << 2 << 4;
    // One page for the header and one for each of the two lines; dividing the sum 5 by 1 would
    // give 5.
    QTest::newRow("one slot a page") << 2 << 3 << 1 << 3;
  }
  void pageCountRule() {
    QFETCH(int, lines);
    QFETCH(int, header);
    QFETCH(int, perPage);
    QFETCH(int, pages);
    QCOMPARE(ui::PageCount(lines, header, perPage), pages);
  }

  // The edges of pagination: a pane that just fits, one line more, and the empty pane.
  void pagesAtTheEdges_data() {
    QTest::addColumn<bool>("tabbed");
    QTest::addColumn<int>("overFirstPage");  // lines beyond what the first page holds
    QTest::addColumn<bool>("empty");
    QTest::addColumn<int>("pages");
    QTest::newRow("bout exactly one page") << false << 0 << false << 1;
    QTest::newRow("bout one line over") << false << 1 << false << 2;
    QTest::newRow("bout empty pane") << false << 0 << true << 1;
    QTest::newRow("tabbed exactly one page") << true << 0 << false << 1;
    QTest::newRow("tabbed one line over") << true << 1 << false << 2;
    QTest::newRow("tabbed empty pane") << true << 0 << true << 1;
  }
  void pagesAtTheEdges() {
    QFETCH(bool, tabbed);
    QFETCH(int, overFirstPage);
    QFETCH(bool, empty);
    QFETCH(int, pages);
    const QString out = m_dir.filePath("edges.pdf");
    const ui::SetupBlock block = testing::PdfBlock(out);
    testing::FilePromptAnswers answers(out);
    auto printer = ui::CreatePrinterDC(&block);
    QVERIFY(printer);
    const ui::PrintJobValues values = ui::ComputeJobValues(*printer);
    QVERIFY(values.linesPerPage > 10);
    const int header = tabbed ? ui::kTabbedHeaderLines : ui::kBoutHeaderLines;
    const int lineCount = values.linesPerPage - header + overFirstPage;
    auto pane = empty ? testing::PaneOf(0) : testing::PaneOf(lineCount);

    MessageRecorder boxes;
    const QString title = " Statistics - Welterweight";
    const bool sent = tabbed ? ui::PrintTabbedPane(m_owner.get(), kStatsHeaderId, kStatsTabs,
                                                   pane.get(), title, &block)
                             : ui::PrintBoutPane(m_owner.get(), pane.get(), title, &block);
    QVERIFY(sent);
    QVERIFY(boxes.boxes.empty());
    QVERIFY(m_owner->isEnabled());
    QCOMPARE(testing::PdfPages(out), pages);

    const QStringList first = testing::PdfPageLines(out, 1);
    QVERIFY(!first.isEmpty());
    QCOMPARE(first.front(), title.trimmed());
    if (tabbed) {
      QVERIFY2(first.size() >= 2 && first[1].startsWith("Name"), qPrintable(first.join('|')));
    }
    const int bodyStart = tabbed ? 2 : 1;
    if (empty) {
      QCOMPARE(first.size(), bodyStart);
      return;
    }
    QCOMPARE(first.value(bodyStart), QString("L1"));
    const int onFirst = values.linesPerPage - header;
    QCOMPARE(first.back(), QString("L%1").arg(onFirst));
    if (pages == 2) {
      // No title or header again: the one line left stands alone at the top.
      QCOMPARE(testing::PdfPageLines(out, 2), QStringList{QString("L%1").arg(lineCount)});
    }
  }

  void longLinesAreCutAtCharsPerLine() {
    const QString out = m_dir.filePath("cut.pdf");
    const ui::SetupBlock block = testing::PdfBlock(out);
    testing::FilePromptAnswers answers(out);
    auto printer = ui::CreatePrinterDC(&block);
    const int cpl = ui::ComputeJobValues(*printer).charsPerLine;
    QVERIFY(cpl > 40);
    QPlainTextEdit pane;
    pane.setPlainText("short\n" + QString(cpl - 1, 'A') + "BTAIL\n" + QString(cpl, 'C'));
    QCOMPARE(ui::PrintBoutPane(m_owner.get(), &pane, "Cut", &block), true);
    const QString text = testing::PdfPageText(out, 1);
    QVERIFY(text.contains(QString(cpl - 1, 'A') + "B"));
    QVERIFY(!text.contains("TAIL"));
    QVERIFY(text.contains(QString(cpl, 'C')));
  }

  // Printed Record and Statistics reports on A4 and Letter, read back with word positions: every
  // word lies inside the printable area, and every row starts each column where the header
  // starts it.
  void printedColumnsFitThePrintableArea_data() {
    QTest::addColumn<int>("paper");
    QTest::addColumn<int>("headerId");
    QTest::addColumn<QList<int>>("tabs");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("rows");
    // Names as long as the roster's longest (34 characters), long careers.
    const QStringList stats = {"AARONSON   ABE     (USA)\t12\t3\t1\t.800\t8\t.667",
                               "WENDAVICH   BENEDICT     (NIGERIA)\t101\t22\t7\t.821\t88\t.871",
                               "LI   BO     (CHINA)\t0\t0\t0\t.000\t0\t.000"};
    // The angle brackets of the third column come back as entities, so these rows also depend on
    // the decoding in PdfWords.
    const QStringList record = {
        "1/5/1991\tWENDAVICH   BENEDICT     (NIGERIA)\t<W> Dec. - 15\t27-23-0, 2 Ko's",
        "12/31/1999\tLI   BO     (CHINA)\t<L> Tko -12\t47-23-10, 12 Ko's",
        "2/2/2000\tSTONE   ROCKY     (USA)\t<Draw>\t0-1-0, 0 Ko's"};
    // Qt Test accepts only the declared column type for each value, hence the conversions to int
    // and QList<int> in both rows.
    for (auto [paper, name] : {std::pair{QPageSize::A4, "A4"}, {QPageSize::Letter, "Letter"}}) {
      QTest::addRow("Statistics on %s", name)
          << int(paper) << kStatsHeaderId << QList<int>(kStatsTabs.begin(), kStatsTabs.end())
          << " Statistics - Flyweight" << stats;
      QTest::addRow("Record on %s", name)
          << int(paper) << kRecordHeaderId << QList<int>(kRecordTabs.begin(), kRecordTabs.end())
          << " Record - STONE   ROCKY     (USA)" << record;
    }
  }

  void printedColumnsFitThePrintableArea() {
    QFETCH(int, paper);
    QFETCH(int, headerId);
    QFETCH(QList<int>, tabs);
    QFETCH(QString, title);
    QFETCH(QStringList, rows);
    const QString out = m_dir.filePath("columns.pdf");
    ui::SetupBlock block = testing::PdfBlock(out);
    testing::FilePromptAnswers answers(out);
    auto mode = ui::DeviceMode::decode(block.variable);
    QVERIFY(mode);
    mode->paper = static_cast<std::uint16_t>(paper);
    block.variable = mode->encode();
    auto printer = ui::CreatePrinterDC(&block);
    QPlainTextEdit pane;
    pane.setPlainText(rows.join('\n'));
    const std::vector<int> positions(tabs.begin(), tabs.end());
    QCOMPARE(ui::PrintTabbedPane(m_owner.get(), headerId, positions, &pane, title, &block), true);

    // The printable area in PDF points; pdftotext counts y from the top.
    const QRectF area = printer->pageLayout().paintRect(QPageLayout::Point);
    const QList<Word> words = PdfWords(out);
    QVERIFY(!words.isEmpty());
    for (const Word& w : words) {
      QVERIFY2(w.xMin >= area.left() - 0.5 && w.xMax <= area.right() + 0.5 &&
                   w.yMin >= area.top() - 0.5 && w.yMax <= area.bottom() + 0.5,
               qPrintable(QString("\"%1\" at %2..%3 pt outside %4..%5 pt")
                              .arg(w.text)
                              .arg(w.xMin)
                              .arg(w.xMax)
                              .arg(area.left())
                              .arg(area.right())));
    }

    QMap<int, QList<Word>> lines;  // by row
    for (const Word& w : words) lines[qRound(w.yMin)].append(w);
    QCOMPARE(lines.size(), 2 + rows.size());  // title, header, the rows
    const auto line = [&lines](int index) { return std::next(lines.begin(), index).value(); };
    // The header's columns: the first word of each tab-separated label.
    const QStringList labels =
        QString::fromUtf8(resources::LoadString(headerId).data()).split('\t');
    QList<double> columns;
    const QList<Word> header = line(1);
    for (const QString& label : labels) {
      const QString first = label.trimmed().section(' ', 0, 0);
      const auto found = std::find_if(header.begin(), header.end(),
                                      [&](const Word& w) { return w.text == first; });
      QVERIFY2(found != header.end(), qPrintable(first));
      columns << found->xMin;
    }
    for (int row = 0; row < rows.size(); ++row) {
      const QList<Word> printed = line(2 + row);
      // Nothing of the row is cut off.
      QStringList printedWords;
      for (const Word& w : printed) printedWords << w.text;
      QCOMPARE(printedWords.join(' '), QString(rows[row]).replace('\t', ' ').simplified());
      const QStringList cells = rows[row].split('\t');
      for (qsizetype c = 0; c < cells.size(); ++c) {
        const QString first = cells[c].trimmed().section(' ', 0, 0);
        const bool under = std::any_of(printed.begin(), printed.end(), [&](const Word& w) {
          return w.text == first && std::abs(w.xMin - columns[c]) < 0.6;
        });
        QVERIFY2(under, qPrintable(QString("row %1: \"%2\" not at %3 pt under \"%4\"")
                                       .arg(row)
                                       .arg(first)
                                       .arg(columns[c])
                                       .arg(labels[c])));
      }
    }
  }

  // A page no taller than the header block carries only the title and header; the pane's lines
  // start on the second page.
  void pageShorterThanHeaderBlock() {
    const QString out = m_dir.filePath("short.pdf");
    ui::SetupBlock block = testing::PdfBlock(out);
    testing::FilePromptAnswers answers(out);
    auto mode = ui::DeviceMode::decode(block.variable);
    QVERIFY(mode);
    mode->paper = QPageSize::Custom;
    mode->paperWidth = 20000;  // 200 mm
    mode->paperHeight = 2800;  // 28 mm
    block.variable = mode->encode();
    auto printer = ui::CreatePrinterDC(&block);
    const ui::PrintJobValues values = ui::ComputeJobValues(*printer);
    QVERIFY2(values.linesPerPage <= ui::kTabbedHeaderLines,
             qPrintable(QString::number(values.linesPerPage)));
    auto pane = testing::PaneOf(3);
    QCOMPARE(
        ui::PrintTabbedPane(m_owner.get(), kStatsHeaderId, kStatsTabs, pane.get(), "Short", &block),
        true);
    QCOMPARE(testing::PdfPages(out), ui::PageCount(3, ui::kTabbedHeaderLines, values.linesPerPage));
    QVERIFY(!testing::PdfPageText(out, 1).contains("L1"));
    QVERIFY(testing::PdfPageText(out, 2).contains("L1"));
  }

  void cannotPrintWithoutPrinter_data() {
    QTest::addColumn<int>("which");
    QTest::newRow("no block") << 0;
    QTest::newRow("zeroed block") << 1;
    QTest::newRow("printer gone") << 2;
  }
  void cannotPrintWithoutPrinter() {
    QFETCH(int, which);
    ui::SetupBlock zeroed;
    ui::SetupBlock gone;
    // Names under .invalid are reserved and never resolve, so this address cannot reach a real
    // printer on any network.
    gone.port = "ipp://nowhere.invalid/ipp/print";
    gone.driver = "Acme";
    gone.setDeviceName("NoSuchQueue");
    // A null block, a default one and one that names an unknown queue must all end in the same
    // single message.
    const ui::SetupBlock* setup = which == 0 ? nullptr : which == 1 ? &zeroed : &gone;
    auto pane = testing::PaneOf(5);
    MessageRecorder boxes;
    QCOMPARE(ui::PrintBoutPane(m_owner.get(), pane.get(), "Nothing", setup), false);
    QCOMPARE(boxes.boxes.size(), std::size_t{1});
    QCOMPARE(QString::fromStdString(boxes.boxes[0].text), QString("Cannot print."));
    QCOMPARE(QString::fromStdString(boxes.boxes[0].caption), QString("RW2"));
    QCOMPARE(boxes.boxes[0].icon, resources::MessageIcon::Exclamation);
    QVERIFY(m_owner->isEnabled());
    QVERIFY(!FindTopLevel("PrintAbortDialog"));
  }

  // The abort dialog during a job, one job at a time, and Cancel: no message, nothing written,
  // the owner enabled again.
  void cancelStopsTheJobSilently() {
    const QString out = m_dir.filePath("cancelled.pdf");
    const ui::SetupBlock block = testing::PdfBlock(out);
    testing::FilePromptAnswers answers(out);
    auto pane = testing::PaneOf(400);
    MessageRecorder boxes;
    bool seen = false;
    QTimer::singleShot(0, [&] {
      QWidget* dialog = FindTopLevel("PrintAbortDialog");
      QVERIFY(dialog);
      QCOMPARE(dialog->windowTitle(), QString("Ringwald"));
      QCOMPARE(dialog->findChild<QLabel*>("sending")->text(), QString("Sending"));
      QCOMPARE(dialog->findChild<QLabel*>("100")->text(), QString(" Bout - Ali vs. Frazier"));
      QCOMPARE(dialog->findChild<QLabel*>("spooler")->text(), QString("to print spooler."));
      QVERIFY(!m_owner->isEnabled());
      QVERIFY(ui::IsPrinting());
      QCOMPARE(ui::PrintBoutPane(m_owner.get(), pane.get(), "Second", &block), false);
      seen = true;
      dialog->findChild<QPushButton*>("2")->click();
    });
    QCOMPARE(ui::PrintBoutPane(m_owner.get(), pane.get(), " Bout - Ali vs. Frazier", &block),
             false);
    QVERIFY(seen);
    QVERIFY(boxes.boxes.empty());
    QVERIFY(m_owner->isEnabled());
    QVERIFY(!QFile::exists(out));
  }

  // A slow job: the abort dialog stays up while the pages go out, the owner is disabled and the
  // program answers; Cancel on the third page sends nothing, the file already there is kept.
  void cancelDuringASlowJobSendsNothing() {
    const QString out = m_dir.filePath("slow.pdf");
    {
      QFile before(out);
      QVERIFY(before.open(QIODevice::WriteOnly));
      before.write("an earlier job");
    }
    const ui::SetupBlock block = testing::PdfBlock(out);
    testing::FilePromptAnswers answers(out);
    auto pane = testing::PaneOf(600);
    const testing::SessionScope session;
    ui::Session().pageDelayMs = 80;
    MessageRecorder boxes;
    int pagesWhenCancelled = -1;
    bool exposed = false;
    QTimer watcher;
    connect(&watcher, &QTimer::timeout, [&] {
      QWidget* dialog = FindTopLevel("PrintAbortDialog");
      if (!dialog || ui::PagesSent() < 3) return;
      watcher.stop();
      exposed = QTest::qWaitForWindowExposed(dialog);
      QVERIFY(!m_owner->isEnabled());
      pagesWhenCancelled = ui::PagesSent();
      QTest::mouseClick(dialog->findChild<QPushButton*>("2"), Qt::LeftButton);
    });
    watcher.start(20);
    QCOMPARE(ui::PrintBoutPane(m_owner.get(), pane.get(), " Bout - Ali vs. Frazier", &block),
             false);
    QVERIFY(exposed);
    QVERIFY2(pagesWhenCancelled >= 3, qPrintable(QString::number(pagesWhenCancelled)));
    // The job stopped at the page it was on, well before its end.
    auto printer = ui::CreatePrinterDC(&block);
    const int pages =
        ui::PageCount(600, ui::kBoutHeaderLines, ui::ComputeJobValues(*printer).linesPerPage);
    QVERIFY2(pagesWhenCancelled < pages, qPrintable(QString::number(pages)));
    QCOMPARE(ui::PagesSent(), pagesWhenCancelled);
    QVERIFY(boxes.boxes.empty());
    QVERIFY(m_owner->isEnabled());
    QVERIFY(!FindTopLevel("PrintAbortDialog"));
    QFile after(out);
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), QByteArray("an earlier job"));
  }

  // A job to a file asks for the file's name every time, proposing the window's title in the
  // folder printed to last, and replaces a file only when the user says so.
  void eachJobToAFileAsksForItsName() {
    QVERIFY(QDir(m_dir.path()).mkdir("reports"));
    const QString odds = m_dir.filePath("reports/odds.pdf");
    const QString remembered = m_dir.filePath("remembered.pdf");
    const ui::SetupBlock block = testing::PdfBlock(remembered);
    auto pane = testing::PaneOf(3);
    MessageRecorder boxes;
    testing::FilePromptAnswers answers(odds);
    QVERIFY(
        ui::PrintBoutPane(m_owner.get(), pane.get(), " Odds - ALI vs. FRAZIER, 15 rounds", &block));
    QCOMPARE(answers.proposals.size(), 1);
    QCOMPARE(QFileInfo(answers.proposals[0]).fileName(),
             QString("Odds - ALI vs. FRAZIER, 15 rounds.pdf"));
    QVERIFY(answers.replaceQuestions.isEmpty());
    QVERIFY(!QFile::exists(remembered));
    QVERIFY(testing::PdfPageText(odds, 1).contains("Odds"));

    // The next job proposes its own title where the last one went; the taken name is not
    // replaced when the user says no.
    answers.replace = false;
    QVERIFY(!ui::PrintTabbedPane(m_owner.get(), kStatsHeaderId, kStatsTabs, pane.get(),
                                 " Statistics - Welterweight", &block));
    QCOMPARE(answers.proposals.value(1),
             QDir(m_dir.filePath("reports")).filePath("Statistics - Welterweight.pdf"));
    QCOMPARE(answers.replaceQuestions, QStringList{odds});
    QVERIFY(testing::PdfPageText(odds, 1).contains("Odds"));

    // Yes replaces it; a name typed without ".pdf" gets it.
    answers.replace = true;
    QVERIFY(ui::PrintTabbedPane(m_owner.get(), kStatsHeaderId, kStatsTabs, pane.get(),
                                " Statistics - Welterweight", &block));
    QVERIFY(testing::PdfPageText(odds, 1).contains("Statistics"));
    answers.file = m_dir.filePath("reports/plain");
    QVERIFY(ui::PrintBoutPane(m_owner.get(), pane.get(), "Plain", &block));
    QVERIFY(QFile::exists(m_dir.filePath("reports/plain.pdf")));

    // Cancelling the file dialog prints nothing and says nothing.
    answers.file.clear();
    QVERIFY(!ui::PrintBoutPane(m_owner.get(), pane.get(), "Nothing", &block));
    QCOMPARE(answers.proposals.size(), 5);
    QVERIFY(boxes.boxes.empty());
    QVERIFY(m_owner->isEnabled());
    QVERIFY(!FindTopLevel("PrintAbortDialog"));
  }

  // The preview shows the pages the job prints, the drawing's page included; its Print button
  // prints them.
  void previewShowsThePagesOfTheJob() {
    const QString out = m_dir.filePath("previewed.pdf");
    const ui::SetupBlock block = testing::PdfBlock(out);
    auto printer = ui::CreatePrinterDC(&block);
    const int perPage = ui::ComputeJobValues(*printer).linesPerPage;
    auto pane = testing::PaneOf(perPage + 10);
    const ui::PrintContent content =
        ui::TabbedContent(kStatsHeaderId, kStatsTabs, pane.get(), " Odds - A vs. B",
                          [](QPainter& p, const QRect& r) { p.drawText(r.center(), "CHART"); });
    const int pages = ui::PageCount(perPage + 10, ui::kTabbedHeaderLines, perPage) + 1;
    MessageRecorder boxes;
    testing::FilePromptAnswers answers(out);
    int shown = -1;
    QTimer::singleShot(0, [&] {
      QWidget* dialog = QApplication::activeModalWidget();
      QVERIFY(dialog && dialog->objectName() == "PrintPreview");
      auto* view = dialog->findChild<QPrintPreviewWidget*>("pages");
      QVERIFY(view);
      QTRY_VERIFY(view->pageCount() > 0);
      shown = view->pageCount();
      dialog->findChild<QPushButton*>("print")->click();
    });
    ui::PreviewContent(m_owner.get(), content, &block);
    QCOMPARE(shown, pages);
    QCOMPARE(testing::PdfPages(out), pages);
    QVERIFY(testing::PdfPageText(out, pages).contains("CHART"));
    QVERIFY(boxes.boxes.empty());
  }

  void proposedFileName_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("name");
    QTest::newRow("blanks") << " Record - STONE   ROCKY     (USA)"
                            << "Record - STONE ROCKY (USA).pdf";
    QTest::newRow("separators") << " Bout - A/B vs. C:D"
                                << "Bout - A_B vs. C_D.pdf";
    QTest::newRow("hidden file") << "..odd"
                                 << "odd.pdf";
    QTest::newRow("no title") << "  "
                              << "RW2.pdf";
  }
  void proposedFileName() {
    QFETCH(QString, title);
    QFETCH(QString, name);
    QCOMPARE(ui::ProposedFileName(title), name);
  }

  // A job to a file proposes a folder that is there: the last one, the printer settings' one,
  // the documents folder, then home, each passed over once it is gone.
  void proposedFileFolderIsOneThatIsThere() {
    const QByteArray home = qgetenv("HOME");
    const QString user = m_dir.filePath("home");
    QVERIFY(QDir().mkpath(user + "/reports"));
    qputenv("HOME", user.toLocal8Bit());
    const QString gone = m_dir.filePath("gone");
    QCOMPARE(ui::ProposedFileFolder(user + "/reports", gone + "/x.pdf"), user + "/reports");
    QCOMPARE(ui::ProposedFileFolder(gone, user + "/reports/x.pdf"), user + "/reports");
    QCOMPARE(ui::ProposedFileFolder(gone, gone + "/x.pdf"), user);
    QVERIFY(QDir().mkpath(user + "/Documents"));
    QCOMPARE(ui::ProposedFileFolder({}, {}), user + "/Documents");
    qputenv("HOME", home);
  }

  void fullDiskReportsSpoolSpace() {
    const ui::SetupBlock block = testing::PdfBlock("/dev/full");
    testing::FilePromptAnswers answers("/dev/full");
    auto pane = testing::PaneOf(20);
    MessageRecorder boxes;
    QCOMPARE(ui::PrintBoutPane(m_owner.get(), pane.get(), "Full", &block), false);
    QCOMPARE(boxes.ids(), std::vector<int>{resources::kMsgSpoolDisk});
    QVERIFY(m_owner->isEnabled());
  }

 private:
  // Shared by all cases and removed with its files when the test object is destroyed, so each case
  // writes to a file name of its own.
  QTemporaryDir m_dir;
  std::unique_ptr<QWidget> m_owner;
};

QTEST_MAIN(PrintPaneTest)
#include "print_pane_test.moc"
