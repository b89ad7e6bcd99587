// Printing a pane through the real job code to the PDF printer, read back with poppler.

#include <QApplication>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <array>

#include "resources/error_report.h"
#include "tests/support/message_recorder.h"
#include "tests/support/print_fixture.h"
#include "ui/printing.h"

using namespace ringwald;
using ringwald::testing::MessageRecorder;

namespace {

constexpr int kStatsHeaderId = 284;
constexpr std::array<int, 6> kStatsTabs = {37, 46, 54, 61, 69, 75};

QWidget* FindTopLevel(const QString& name) {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->objectName() == name && w->isVisible()) return w;
  }
  return nullptr;
}

struct Word {
  double xMin;
  double yMin;
  QString text;
};

// The words of page 1 with their boxes, from pdftotext -bbox.
QList<Word> PdfWords(const QString& path) {
  QList<Word> words;
  const QString html = testing::Run("pdftotext", {"-bbox", "-f", "1", "-l", "1", path, "-"});
  static const QRegularExpression re(
      "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>([^<]*)</word>");
  for (auto it = re.globalMatch(html); it.hasNext();) {
    const auto m = it.next();
    words.append({m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3)});
  }
  return words;
}

}  // namespace

class PrintPaneTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    QVERIFY(m_dir.isValid());
    m_owner = std::make_unique<QWidget>();
    m_owner->show();
  }
  void cleanup() {
    m_owner.reset();
    QTRY_VERIFY(!FindTopLevel("PrintAbortDialog"));
    QVERIFY(!ui::IsPrinting());
  }

  void pageCountRule_data() {
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("header");
    QTest::addColumn<int>("perPage");
    QTest::addColumn<int>("pages");
    QTest::newRow("fits the first page") << 57 << 3 << 60 << 1;
    QTest::newRow("one line over") << 58 << 3 << 60 << 2;
    QTest::newRow("empty pane") << 1 << 5 << 60 << 1;
    QTest::newRow("three full pages") << 175 << 5 << 60 << 3;
    QTest::newRow("page as tall as the header") << 4 << 5 << 5 << 2;
    QTest::newRow("page shorter than the header") << 5 << 5 << 2 << 4;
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
    auto printer = ui::CreatePrinterDC(&block);
    QVERIFY(printer);
    const ui::PrintJobValues values = ui::ComputeJobValues(*printer);
    QVERIFY(values.linesPerPage > 10);
    const int header = tabbed ? ui::kTabbedHeaderLines : ui::kBoutHeaderLines;
    const int lineCount = values.linesPerPage - header + overFirstPage;
    auto pane = empty ? testing::PaneOf(0) : testing::PaneOf(lineCount);

    MessageRecorder boxes;
    const QString title = " Statistics - Welterweight";
    const int sent = tabbed ? ui::PrintTabbedPane(m_owner.get(), kStatsHeaderId, kStatsTabs,
                                                  pane.get(), title, &block)
                            : ui::PrintBoutPane(m_owner.get(), pane.get(), title, &block);
    QCOMPARE(sent, 1);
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
    auto printer = ui::CreatePrinterDC(&block);
    const int cpl = ui::ComputeJobValues(*printer).charsPerLine;
    QVERIFY(cpl > 40);
    QPlainTextEdit pane;
    pane.setPlainText("short\n" + QString(cpl - 1, 'A') + "BTAIL\n" + QString(cpl, 'C'));
    QCOMPARE(ui::PrintBoutPane(m_owner.get(), &pane, "Cut", &block), 1);
    const QString text = testing::PdfPageText(out, 1);
    QVERIFY(text.contains(QString(cpl - 1, 'A') + "B"));
    QVERIFY(!text.contains("TAIL"));
    QVERIFY(text.contains(QString(cpl, 'C')));
  }

  // A Statistics-like report: header and rows start each column at the same tab stop.
  void statisticsColumnsAlignAtTabStops() {
    const QString out = m_dir.filePath("stats.pdf");
    const ui::SetupBlock block = testing::PdfBlock(out);
    auto printer = ui::CreatePrinterDC(&block);
    const ui::PrintJobValues values = ui::ComputeJobValues(*printer);
    QPlainTextEdit pane;
    pane.setPlainText(
        " Aaronson, Abe\t12\t3\t1\t.800\t8\t.667\n"
        " Rodriguez-Castellano, Juan J.\t101\t22\t7\t.821\t88\t.871\n"
        " Li, Bo\t0\t0\t0\t.000\t0\t.000");
    QCOMPARE(ui::PrintTabbedPane(m_owner.get(), kStatsHeaderId, kStatsTabs, &pane,
                                 " Statistics - Flyweight", &block),
             1);

    const double left = printer->pageLayout().paintRect(QPageLayout::Point).left();
    const double pointsPerUnit = 72.0 / printer->resolution();
    const QList<Word> words = PdfWords(out);
    QMap<int, QList<Word>> lines;  // by baseline row
    for (const Word& w : words) lines[qRound(w.yMin)].append(w);
    QCOMPARE(lines.size(), 5);  // title, header, three rows
    int checkedLines = 0;
    for (const auto& line : std::as_const(lines)) {
      if (line.front().text == "Statistics") continue;
      for (int stop : kStatsTabs) {
        const double expected = left + stop * values.averageCharWidth * pointsPerUnit;
        const bool found = std::any_of(line.begin(), line.end(), [&](const Word& w) {
          return std::abs(w.xMin - expected) < 0.6;
        });
        QVERIFY2(found, qPrintable(QString("no word at %1 pt in line starting %2")
                                       .arg(expected)
                                       .arg(line.front().text)));
      }
      ++checkedLines;
    }
    QCOMPARE(checkedLines, 4);
  }

  // A page no taller than the header block carries only the title and header; the pane's lines
  // start on the second page.
  void pageShorterThanHeaderBlock() {
    const QString out = m_dir.filePath("short.pdf");
    ui::SetupBlock block = testing::PdfBlock(out);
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
        1);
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
    gone.port = "ipp://nowhere.invalid/ipp/print";
    gone.driver = "Acme";
    gone.setDeviceName("NoSuchQueue");
    const ui::SetupBlock* setup = which == 0 ? nullptr : which == 1 ? &zeroed : &gone;
    auto pane = testing::PaneOf(5);
    MessageRecorder boxes;
    QCOMPARE(ui::PrintBoutPane(m_owner.get(), pane.get(), "Nothing", setup), 0);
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
      QCOMPARE(ui::PrintBoutPane(m_owner.get(), pane.get(), "Second", &block), 0);
      seen = true;
      dialog->findChild<QPushButton*>("2")->click();
    });
    QCOMPARE(ui::PrintBoutPane(m_owner.get(), pane.get(), " Bout - Ali vs. Frazier", &block), 0);
    QVERIFY(seen);
    QVERIFY(boxes.boxes.empty());
    QVERIFY(m_owner->isEnabled());
    QVERIFY(!QFile::exists(out));
  }

  void fullDiskReportsSpoolSpace() {
    const ui::SetupBlock block = testing::PdfBlock("/dev/full");
    auto pane = testing::PaneOf(20);
    MessageRecorder boxes;
    QCOMPARE(ui::PrintBoutPane(m_owner.get(), pane.get(), "Full", &block), 0);
    QCOMPARE(boxes.ids(), std::vector<int>{resources::kMsgSpoolDisk});
    QVERIFY(m_owner->isEnabled());
  }

 private:
  QTemporaryDir m_dir;
  std::unique_ptr<QWidget> m_owner;
};

QTEST_MAIN(PrintPaneTest)
#include "print_pane_test.moc"
