// SPDX-License-Identifier: GPL-3.0-or-later
// The printer setup block and the Printer setup dialog over a catalogue of the tests' own.

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>
#include <optional>

#include "tests/support/message_recorder.h"
#include "tests/support/session_scope.h"
#include "ui/ascii_case.h"
#include "ui/printer_catalogue.h"
#include "ui/printer_settings_dialog.h"
#include "ui/printer_setup_dialog.h"
#include "ui/setup_block.h"

using namespace ringwald;
using ringwald::testing::MessageRecorder;

namespace {

// Two printers the print system does not know (so Qt cannot print on them), one of them with a
// second port on the null device, and the PDF printer; "Basement" is the default.
ui::PrinterCatalogue Catalogue(bool withDefault = true) {
  ui::PrinterCatalogue c;
  // Office goes in before Basement on purpose, so a list that kept the order of the catalogue
  // would fail the sorting checks.
  c.printers.push_back(
      {"Office", "Acme Laser 9000", {"ipp://office.test/ipp", "file:/dev/null"}, false});
  c.printers.push_back({"Basement", "Acme Inkjet", {"lpd://basement.test/q"}, false});
  c.printers.push_back(ui::PdfPrinter());
  // The default is one string in the order device, driver, port. Left empty, it stands for a
  // system without a default printer.
  if (withDefault) c.defaultPrinter = "Basement,Acme Inkjet,lpd://basement.test/q";
  return c;
}

// The driver "Acme" matches no driver in the catalogue, so cases that find a printer from such a
// block show that device and port are enough.
ui::SetupBlock PlainBlock(const std::string& device, const std::string& port) {
  ui::SetupBlock block;
  block.port = port;
  block.driver = "Acme";
  block.setDeviceName(device);
  return block;
}

QStringList Visible(const ui::PrinterSetupBox& box) {
  QStringList out;
  for (int i = 0; i < box.list()->count(); ++i) out << box.list()->item(i)->text();
  return out;
}

QString Current(const ui::PrinterSetupBox& box) { return box.list()->currentItem()->text(); }

// A failed check here returns only from this helper. The calling case is marked as failed but runs
// on with the selection it had.
void SelectVisible(ui::PrinterSetupBox& box, const QString& text) {
  const auto items = box.list()->findItems(text, Qt::MatchExactly);
  QVERIFY(!items.isEmpty());
  box.list()->setCurrentItem(items.front());
}

// Runs `action` on the modal widget named `name` as soon as it is shown.
void OnModal(const QString& name, std::function<void(QWidget*)> action) {
  // The timer lives on the heap, and the lambda holds its own copies of name and action, because
  // this function returns before the dialog opens. Call it first, then open the dialog: the timer
  // is served by the event loop of the dialog itself.
  auto* timer = new QTimer;
  timer->setInterval(0);
  QObject::connect(timer, &QTimer::timeout, [timer, name, action] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal->objectName() != name) return;
    // Stopped before the action runs, since the action may process events and would otherwise be
    // started twice. A timer must not be deleted inside its own signal, hence deleteLater.
    timer->stop();
    timer->deleteLater();
    action(modal);
  });
  timer->start();
}

// The printers the session offers from now on, announced as the print system's changes are.
void OfferPrinters(ui::PrinterCatalogue catalogue) {
  ui::Session().printers = std::move(catalogue);
  emit ui::CatalogueNotifier::instance().changed();
}

}  // namespace

class PrintSetupTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    m_session.emplace();
    OfferPrinters(Catalogue());
  }
  void cleanup() {
    m_session.reset();
    QTRY_VERIFY(!QApplication::activeModalWidget());
  }

  void parseDeviceSpec_data() {
    QTest::addColumn<QString>("spec");
    QTest::addColumn<bool>("extension");
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("driver");
    QTest::addColumn<QString>("port");
    // Two notations are accepted, "device,driver,port" and "device=driver,port". With extension
    // set, a driver name without a dot gets ".DRV": "PDF Writer" becomes "PDF Writer.DRV", while
    // "hp.v2" stays as it is.
    QTest::newRow("profile device") << "Office,Acme Laser,ipp://o/ipp" << false << "Office"
                                    << "Acme Laser"
                                    << "ipp://o/ipp";
    QTest::newRow("entry part") << "PDF file=PDF Writer,FILE:" << true << "PDF file"
                                << "PDF Writer.DRV"
                                << "FILE:";
    // Only the first "=" separates the device; the one in "serial=1" belongs to the port.
    QTest::newRow("driver with a dot") << "HP=hp.v2,usb://x?serial=1" << true << "HP"
                                       << "hp.v2"
                                       << "usb://x?serial=1";
    QTest::newRow("no port") << "Office=Acme" << false << "Office"
                             << "Acme"
                             << "";
    // An empty driver stays empty even with extension set, and does not turn into a bare ".DRV".
    QTest::newRow("device only") << "Office" << true << "Office"
                                 << ""
                                 << "";
  }
  void parseDeviceSpec() {
    QFETCH(QString, spec);
    QFETCH(bool, extension);
    // The results come back in the order driver, device, port, which differs from the order in the
    // text. All three are strings, so the compiler would not notice a swap.
    std::string driver, device, port;
    ui::ParseDeviceSpec(spec.toStdString(), extension, driver, device, port);
    QTEST(QString::fromStdString(device), "device");
    QTEST(QString::fromStdString(driver), "driver");
    QTEST(QString::fromStdString(port), "port");
  }

  // Printer names, drivers and ports match and sort without regard to the case of ASCII letters;
  // other bytes (Latin-1 letters among them) stay as they are, whatever the locale.
  void caseBlindComparison_data() {
    QTest::addColumn<QByteArray>("a");
    QTest::addColumn<QByteArray>("b");
    QTest::addColumn<bool>("equal");
    QTest::addColumn<bool>("less");
    QTest::newRow("case only") << QByteArray("FILE:") << QByteArray("file:") << true << false;
    QTest::newRow("prefix first") << QByteArray("HP") << QByteArray("hp Laser") << false << true;
    // After the equal first letter, "_" (95) meets "B". Folded down that is "b" (98), so "_" sorts
    // first; folded up it would be 66 and the order would turn round.
    QTest::newRow("letters fold down, so '_' sorts before them")
        << QByteArray("A_b") << QByteArray("aB") << false << true;
    // Octal 311 and 351 are 201 and 233, the capital and small form of one accented letter in
    // Latin-1. They stay different, and 201 sorts before 233.
    QTest::newRow("Latin-1 letters do not fold")
        << QByteArray("\311cole") << QByteArray("\351cole") << false << true;
    // Bytes have to compare as unsigned values: 233 is above "z" (122), but as a signed char it
    // would be -23 and sort first.
    QTest::newRow("a byte past 127 sorts after ASCII")
        << QByteArray("\351") << QByteArray("z") << false << false;
  }
  void caseBlindComparison() {
    QFETCH(QByteArray, a);
    QFETCH(QByteArray, b);
    const std::string_view left(a.constData(), static_cast<std::size_t>(a.size()));
    const std::string_view right(b.constData(), static_cast<std::size_t>(b.size()));
    QTEST(ui::EqualNoCase(left, right), "equal");
    QCOMPARE(ui::EqualNoCase(right, left), ui::EqualNoCase(left, right));
    QTEST(ui::LessNoCase(left, right), "less");
    // Equal names must not sort before each other in either direction, as std::sort demands of a
    // comparison.
    if (ui::EqualNoCase(left, right)) QVERIFY(!ui::LessNoCase(right, left));
  }

  void defaultSetupFollowsTheCatalogue() {
    auto block = ui::CreateDefaultSetup();
    QVERIFY(block);
    QCOMPARE(block->deviceName(), std::string("Basement"));
    QCOMPARE(block->driver, std::string("Acme Inkjet"));
    QCOMPARE(block->port, std::string("lpd://basement.test/q"));
    QCOMPARE(block->kind, ui::Stored(ui::SetupKind::Plain));
    QCOMPARE(block->variable.size(), ui::kPlainVariableSize);
    OfferPrinters(Catalogue(false));
    QVERIFY(!ui::CreateDefaultSetup());
  }

  void deviceModeRoundTrips() {
    // Most fields get values of their own, so a field written or read in the wrong place is likely
    // to change the bytes compared below.
    ui::DeviceMode mode;
    mode.deviceName = "PDF file";
    mode.orientation = ui::Stored(ui::DeviceOrientation::Landscape);
    mode.paper = QPageSize::Custom;
    mode.paperWidth = 12345;
    mode.paperHeight = 6789;
    mode.resolution = 600;
    mode.color = ui::Stored(ui::DeviceColor::Color);
    mode.copies = 3;
    mode.duplex = 2;
    mode.driverPart = "/x/y.pdf";
    const auto bytes = mode.encode();
    // The driver part "/x/y.pdf" is 8 bytes long and follows the public part directly, with no
    // terminator counted.
    QCOMPARE(bytes.size(), ui::kDeviceModePublicSize + 8);
    auto back = ui::DeviceMode::decode(bytes);
    QVERIFY(back);
    QCOMPARE(back->encode(), bytes);
    auto cut = bytes;
    // Only 3 of the 8 bytes remain. Decoding has to fail as a whole and must not hand back a
    // shortened path.
    cut.resize(ui::kDeviceModePublicSize + 3);  // the driver part does not fit
    QVERIFY(!ui::DeviceMode::decode(cut));
  }

  // Entries are "device on port", sorted, one per port; the null port is left out in mode 1.
  void listsEveryPrinterAndPortSorted() {
    ui::PrinterSetupBox all(nullptr, 0, nullptr);
    QCOMPARE(Visible(all),
             (QStringList{"Basement on lpd://basement.test/q", "Office on file:/dev/null",
                          "Office on ipp://office.test/ipp", "PDF file on FILE:"}));
    // Behind the visible text and a tab, an entry carries "device=driver,port", the notation
    // ParseDeviceSpec reads. The index counts sorted entries, so 2 is the second port of Office.
    QCOMPARE(
        all.entryText(2),
        QString("Office on ipp://office.test/ipp\tOffice=Acme Laser 9000,ipp://office.test/ipp"));
    // Hiding the null port removes one of the four entries; Office stays in the list through its
    // other port.
    ui::PrinterSetupBox hiding(nullptr, ui::kSetupModeHideNullPort, nullptr);
    QCOMPARE(Visible(hiding).size(), 3);
    QVERIFY(!Visible(hiding).contains("Office on file:/dev/null"));
  }

  void preselection_data() {
    QTest::addColumn<QString>("device");  // the frame's block; "" = none
    QTest::addColumn<QString>("port");
    QTest::addColumn<bool>("withDefault");
    QTest::addColumn<QString>("selected");
    QTest::newRow("the block's printer and port")
        << "office"
        << "IPP://office.test/ipp" << true << "Office on ipp://office.test/ipp";
    QTest::newRow("no block: the default") << ""
                                           << "" << true << "Basement on lpd://basement.test/q";
    QTest::newRow("unknown printer: the default")
        << "Attic"
        << "lpd://attic/q" << true << "Basement on lpd://basement.test/q";
    QTest::newRow("no block, no default: the first")
        << ""
        << "" << false << "Basement on lpd://basement.test/q";
    QTest::newRow("same device, other port: the default")
        << "Office"
        << "socket://office:9100" << true << "Basement on lpd://basement.test/q";
  }
  void preselection() {
    QFETCH(QString, device);
    QFETCH(QString, port);
    QFETCH(bool, withDefault);
    OfferPrinters(Catalogue(withDefault));
    const ui::SetupBlock block = PlainBlock(device.toStdString(), port.toStdString());
    ui::PrinterSetupBox box(nullptr, ui::kSetupModeHideNullPort,
                            device.isEmpty() ? nullptr : &block);
    QTEST(Current(box), "selected");
  }

  void cancelLeavesTheFrameBlockUntouched() {
    const ui::SetupBlock frameBlock = PlainBlock("Office", "ipp://office.test/ipp");
    const ui::SetupBlock before = frameBlock;
    // Queued before the call below, which does not return until the dialog is closed. The action
    // picks another printer first, so that Cancel has a change to discard.
    OnModal("PrinterSetup", [](QWidget* dialog) {
      auto* box = static_cast<ui::PrinterSetupBox*>(dialog);
      SelectVisible(*box, "PDF file on FILE:");
      dialog->findChild<QPushButton*>("2")->click();
    });
    std::unique_ptr<ui::SetupBlock> chosen;
    QCOMPARE(ui::PrinterSetupDialog(nullptr, ui::kSetupModeHideNullPort, &frameBlock, chosen),
             ui::SetupResult::Cancelled);
    // On Cancel the output pointer stays null, so a caller must look at the result before using
    // it.
    QVERIFY(!chosen);
    QCOMPARE(frameBlock.port, before.port);
    QCOMPARE(frameBlock.driver, before.driver);
    QCOMPARE(frameBlock.kind, before.kind);
    QCOMPARE(frameBlock.variable, before.variable);
  }

  // OK without "Setup..." builds a settings block for the chosen printer; a double click acts
  // as OK.
  void okAndDoubleClickHandBackANewBlock_data() {
    QTest::addColumn<bool>("doubleClick");
    QTest::newRow("OK") << false;
    QTest::newRow("double click") << true;
  }
  void okAndDoubleClickHandBackANewBlock() {
    QFETCH(bool, doubleClick);
    OnModal("PrinterSetup", [doubleClick](QWidget* dialog) {
      auto* box = static_cast<ui::PrinterSetupBox*>(dialog);
      SelectVisible(*box, "PDF file on FILE:");
      if (doubleClick) {
        // Emitting the signal directly avoids having to find the item on the screen for a real
        // double click.
        emit box->list()->itemDoubleClicked(box->list()->currentItem());
      } else {
        dialog->findChild<QPushButton*>("1")->click();
      }
    });
    MessageRecorder boxes;
    std::unique_ptr<ui::SetupBlock> chosen;
    QCOMPARE(ui::PrinterSetupDialog(nullptr, ui::kSetupModeHideNullPort, nullptr, chosen),
             ui::SetupResult::Chosen);
    QVERIFY(chosen);
    QVERIFY(boxes.boxes.empty());
    QCOMPARE(chosen->deviceName(), std::string("PDF file"));
    // The catalogue entry goes through the parser on its way to the block, which adds the
    // extension to the driver name.
    QCOMPARE(chosen->driver, std::string("PDF Writer.DRV"));
    QCOMPARE(chosen->port, std::string("FILE:"));
    // Accepting the dialog is enough to get full printer settings; a block of the plain kind would
    // not decode on the next line.
    QCOMPARE(chosen->kind, ui::Stored(ui::SetupKind::DeviceMode));
    QVERIFY(ui::DeviceMode::decode(chosen->variable));
    QVERIFY(ui::IsPdfPrinter(*chosen));
  }

  // Driver failures show their box, keep the working block, and OK still ends the dialog.
  void driverFailuresKeepTheWorkingBlock() {
    const ui::SetupBlock frameBlock = PlainBlock("Basement", "lpd://basement.test/q");
    ui::PrinterSetupBox box(nullptr, ui::kSetupModeHideNullPort, &frameBlock);
    MessageRecorder boxes;
    SelectVisible(box, "Office on ipp://office.test/ipp");
    box.findChild<QPushButton*>("101")->click();  // Qt cannot print on it
    QCOMPARE(boxes.boxes.size(), std::size_t{1});
    QCOMPARE(QString::fromStdString(boxes.boxes[0].text), QString("Invalid printer driver."));
    QCOMPARE(QString::fromStdString(boxes.boxes[0].caption), QString());
    QCOMPARE(box.workingBlock().deviceName(), std::string("Basement"));

    {
      // The printer went away after the list was filled.
      const QSignalBlocker quiet(&ui::CatalogueNotifier::instance());
      ui::PrinterCatalogue fewer = Catalogue();
      fewer.printers.erase(fewer.printers.begin());
      OfferPrinters(fewer);
    }
    box.findChild<QPushButton*>("1")->click();
    QCOMPARE(QString::fromStdString(boxes.boxes.back().text),
             QString("Cannot find printer driver."));
    QCOMPARE(box.result(), int(QDialog::Accepted));
    QCOMPARE(box.workingBlock().deviceName(), std::string("Basement"));
  }

  // "Setup..." shows the printer's settings; what is chosen there lands in the working block,
  // and the dialog stays open with OK the default button again.
  void setupStoresTheChosenSettings() {
    ui::PrinterSetupBox box(nullptr, ui::kSetupModeHideNullPort, nullptr);
    // Shown without its own event loop, because the visibility check after the settings dialog
    // needs a box that is on screen.
    box.show();
    SelectVisible(box, "PDF file on FILE:");
    OnModal("PrinterSettingsDialog", [](QWidget* dialog) {
      dialog->findChild<QSpinBox*>("copies")->setValue(3);
      auto* orientation = dialog->findChild<QComboBox*>("orientation");
      // Looked up by the stored value, so the order of the entries in the combo box does not
      // matter.
      orientation->setCurrentIndex(orientation->findData(int(ui::DeviceOrientation::Landscape)));
      dialog->findChild<QLineEdit*>("outputFile")->setText("prints/out.pdf");
      static_cast<QDialog*>(dialog)->accept();
    });
    box.findChild<QPushButton*>("101")->click();
    QVERIFY(box.isVisible());
    QVERIFY(box.findChild<QPushButton*>("1")->isDefault());
    const auto mode = ui::DeviceMode::decode(box.workingBlock().variable);
    QVERIFY(mode);
    QCOMPARE(mode->copies, std::uint16_t{3});
    QCOMPARE(mode->orientation, ui::Stored(ui::DeviceOrientation::Landscape));
    // The relative path comes back exactly as typed; it is not turned into an absolute one here.
    QCOMPARE(ui::PdfOutputFile(box.workingBlock()), std::string("prints/out.pdf"));

    // A cancelled settings dialog changes nothing.
    OnModal("PrinterSettingsDialog", [](QWidget* dialog) {
      dialog->findChild<QSpinBox*>("copies")->setValue(7);
      static_cast<QDialog*>(dialog)->reject();
    });
    box.findChild<QPushButton*>("101")->click();
    // Still 3 from the first round: the 7 entered before the dialog was rejected is dropped.
    QCOMPARE(ui::DeviceMode::decode(box.workingBlock().variable)->copies, std::uint16_t{3});
  }

  // Every label with a mnemonic ("Output &file:" among them) shows it underlined, not as a
  // literal "&": it names the field its key moves to.
  void settingsLabelsCarryTheirMnemonics() {
    ui::PrinterSetupBox box(nullptr, ui::kSetupModeHideNullPort, nullptr);
    box.show();
    SelectVisible(box, "PDF file on FILE:");
    // The widgets belong to the settings dialog and may be gone once it closes. Their pointers are
    // kept to be compared with null and with each other, and must not be followed.
    QMap<QString, QWidget*> buddies;
    QWidget* outputFile = nullptr;
    OnModal("PrinterSettingsDialog", [&](QWidget* dialog) {
      for (QLabel* label : dialog->findChildren<QLabel*>()) {
        // A label without "&" has no key to announce and may lack a buddy, so it is left out.
        if (label->text().contains('&')) buddies[label->text()] = label->buddy();
      }
      outputFile = dialog->findChild<QLineEdit*>("outputFile");
      static_cast<QDialog*>(dialog)->reject();
    });
    box.findChild<QPushButton*>("101")->click();
    QVERIFY(outputFile);
    for (auto it = buddies.cbegin(); it != buddies.cend(); ++it) {
      QVERIFY2(it.value(), qPrintable(it.key()));
    }
    // QMap::value gives null for a missing key, and outputFile is known not to be null, so this
    // fails as well if the label is missing or reads differently.
    QCOMPARE(buddies.value("Output &file:"), outputFile);
  }

  // Settings carry over to another printer where it supports them; the driver's own part only
  // to the same driver.
  void settingsCarryOverByDriver_data() {
    QTest::addColumn<QString>("oldDriver");
    QTest::addColumn<bool>("keepsOutputFile");
    QTest::newRow("same driver") << "PDF Writer.DRV" << true;
    QTest::newRow("other driver") << "Acme Laser 9000.DRV" << false;
  }
  void settingsCarryOverByDriver() {
    QFETCH(QString, oldDriver);
    QFETCH(bool, keepsOutputFile);
    // Settings made for another printer on another port. The values differ from zero, so a setting
    // that gets lost in the move shows up.
    ui::DeviceMode old;
    old.deviceName = "Office";
    old.orientation = ui::Stored(ui::DeviceOrientation::Landscape);
    old.copies = 4;
    old.paper = QPageSize::Letter;
    old.resolution = 300;
    old.duplex = 2;  // long side: the PDF printer has none
    old.driverPart = "/keep/me.pdf";
    auto block = std::make_unique<ui::SetupBlock>();
    block->port = "ipp://office.test/ipp";
    block->driver = oldDriver.toStdString();
    block->kind = ui::Stored(ui::SetupKind::DeviceMode);
    block->variable = old.encode();
    // The spec names the driver without its extension. It becomes "PDF Writer.DRV" before it is
    // compared with the old driver, which is why the first row counts as the same driver.
    QCOMPARE(ui::ConfigureDriver(block, nullptr, "PDF file=PDF Writer,FILE:"),
             ui::ConfigureResult::Configured);
    const auto mode = ui::DeviceMode::decode(block->variable);
    QVERIFY(mode);
    // The name is taken from the new printer, while the supported settings below keep their old
    // values.
    QCOMPARE(mode->deviceName, std::string("PDF file"));
    QCOMPARE(mode->copies, std::uint16_t{4});
    QCOMPARE(mode->orientation, ui::Stored(ui::DeviceOrientation::Landscape));
    QCOMPARE(mode->paper, std::uint16_t{QPageSize::Letter});
    QCOMPARE(mode->resolution, std::uint16_t{300});
    // An unsupported setting falls back to 0 and does not make the configuration fail.
    QCOMPARE(mode->duplex, std::uint16_t{0});
    QCOMPARE(ui::PdfOutputFile(*block) == "/keep/me.pdf", keepsOutputFile);
  }

  void noPrintersEndsAsCancel() {
    OfferPrinters(ui::PrinterCatalogue{});
    MessageRecorder boxes;
    std::unique_ptr<ui::SetupBlock> chosen;
    QCOMPARE(ui::PrinterSetupDialog(nullptr, ui::kSetupModeHideNullPort, nullptr, chosen),
             ui::SetupResult::Cancelled);
    QVERIFY(!chosen);
    QCOMPARE(boxes.boxes.size(), std::size_t{1});
    QCOMPARE(QString::fromStdString(boxes.boxes[0].text), QString("No printers installed."));
  }

  // A change of the printers while the dialog is open refills the list and reselects the
  // working block's printer.
  void refillsWhenPrintersChange() {
    const ui::SetupBlock frameBlock = PlainBlock("Office", "ipp://office.test/ipp");
    ui::PrinterSetupBox box(nullptr, ui::kSetupModeHideNullPort, &frameBlock);
    SelectVisible(box, "PDF file on FILE:");
    ui::PrinterCatalogue more = Catalogue();
    more.printers.push_back({"Annex", "Acme Plotter", {"socket://annex.test:9100"}, false});
    OfferPrinters(more);
    QVERIFY(Visible(box).contains("Annex on socket://annex.test:9100"));
    QCOMPARE(Current(box), QString("Office on ipp://office.test/ipp"));

    // The poll sees a change that nobody announced.
    {
      const QSignalBlocker quiet(&ui::CatalogueNotifier::instance());
      OfferPrinters(Catalogue());
    }
    box.poll();
    QVERIFY(!Visible(box).contains("Annex on socket://annex.test:9100"));
  }

 private:
  std::optional<testing::SessionScope> m_session;
};

QTEST_MAIN(PrintSetupTest)
#include "print_setup_test.moc"
