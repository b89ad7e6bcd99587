// SPDX-License-Identifier: GPL-3.0-or-later
// Printing through a real CUPS queue. print_cups_test.sh starts a private CUPS daemon with a
// queue whose backend keeps each job as a file, and runs this program against it with
//   CUPS_SERVER            the daemon's socket
//   RINGWALD_CUPS_QUEUE    the queue that keeps jobs (the daemon's default printer)
//   RINGWALD_CUPS_OUT      the directory the jobs land in
//   RINGWALD_CUPS_PDF      a second queue on the cups-pdf device, listed but not printed on

#include <QDir>
#include <QPrinter>
#include <QtTest>

#include "tests/support/message_recorder.h"
#include "tests/support/print_fixture.h"
#include "ui/printer_catalogue.h"
#include "ui/printing.h"
#include "ui/setup_block.h"

using namespace ringwald;
using ringwald::testing::MessageRecorder;

class PrintCupsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    if (qEnvironmentVariableIsEmpty("CUPS_SERVER") ||
        qEnvironmentVariableIsEmpty("RINGWALD_CUPS_QUEUE")) {
      QSKIP("needs the private CUPS daemon of print_cups_test.sh");
    }
    m_queue = qEnvironmentVariable("RINGWALD_CUPS_QUEUE").toStdString();
    m_out = qEnvironmentVariable("RINGWALD_CUPS_OUT");
  }

  // The queues are listed with their device addresses, beside the PDF printer; the daemon's
  // default is the default printer.
  void catalogueListsTheQueues() {
    const ui::PrinterCatalogue catalogue = ui::ReadPrinterCatalogue();
    const ui::CataloguePrinter* queue =
        ui::FindPrinter(catalogue, m_queue, "rwspool:" + m_out.toStdString());
    QVERIFY(queue);
    QVERIFY(!queue->driver.empty());
    QVERIFY(ui::FindPrinter(catalogue, ui::PdfPrinter().device, ui::kPdfPort));
    const QString pdfQueue = qEnvironmentVariable("RINGWALD_CUPS_PDF");
    if (!pdfQueue.isEmpty()) {
      QVERIFY(ui::FindPrinter(catalogue, pdfQueue.toStdString(), "cups-pdf:/"));
    }
    auto block = ui::CreateDefaultSetup();
    QVERIFY(block);
    QCOMPARE(block->deviceName(), m_queue);
    QCOMPARE(block->port, queue->ports.front());
  }

  // A bout printed on the queue arrives as one job named "RW2", a PDF with the title on its
  // first page and the one line left over on the second.
  void printsThroughTheQueue() {
    const ui::PrinterCatalogue catalogue = ui::ReadPrinterCatalogue();
    const std::string port = "rwspool:" + m_out.toStdString();
    const ui::CataloguePrinter* queue = ui::FindPrinter(catalogue, m_queue, port);
    QVERIFY(queue);
    std::unique_ptr<ui::SetupBlock> block = ui::CreateDefaultSetup();
    QCOMPARE(ui::ConfigureDriver(block, nullptr, m_queue + "=" + queue->driver + "," + port),
             ui::ConfigureResult::Configured);
    QCOMPARE(block->kind, ui::Stored(ui::SetupKind::DeviceMode));

    auto printer = ui::CreatePrinterDC(block.get());
    QVERIFY(printer);
    const ui::PrintJobValues values = ui::ComputeJobValues(*printer);
    const int lineCount = values.linesPerPage - ui::kBoutHeaderLines + 1;
    auto pane = testing::PaneOf(lineCount);
    QWidget owner;
    MessageRecorder boxes;
    QCOMPARE(ui::PrintBoutPane(&owner, pane.get(), " Ali vs. Frazier", block.get()), true);
    QVERIFY(boxes.boxes.empty());

    QDir out(m_out);
    QTRY_VERIFY_WITH_TIMEOUT(!out.entryList({"job-*.pdf"}, QDir::Files).isEmpty(), 30000);
    const QString job = out.filePath(out.entryList({"job-*.pdf"}, QDir::Files).front());
    QFile title(QString(job).replace(".pdf", ".title"));
    QVERIFY(title.open(QIODevice::ReadOnly));
    QCOMPARE(title.readAll(), QByteArray("RW2"));
    QCOMPARE(testing::PdfPages(job), 2);
    QCOMPARE(testing::PdfPageLines(job, 1).value(0), QString("Ali vs. Frazier"));
    QCOMPARE(testing::PdfPageLines(job, 2), QStringList{QString("L%1").arg(lineCount)});
  }

 private:
  std::string m_queue;
  QString m_out;
};

QTEST_MAIN(PrintCupsTest)
#include "print_cups_test.moc"
