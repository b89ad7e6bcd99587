// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/printer_catalogue.h"

#include <cups/cups.h>

#include <QLocale>
#include <QPrinterInfo>
#include <algorithm>
#include <map>

#include "resources/string_table.h"
#include "ui/ascii_case.h"
#include "ui/desktop_session.h"
#include "ui/setup_block.h"

namespace ringwald::ui {
namespace {

constexpr int kStrPdfDevice = 1720;
constexpr int kStrPdfDriver = 1721;

// The device address of every queue CUPS knows, by queue name. Queues without one (some
// discovered network printers) are missing and keep their queue name as port.
std::map<std::string, std::string> DeviceAddresses() {
  std::map<std::string, std::string> addresses;
  cups_dest_t* dests = nullptr;
  const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
  for (int i = 0; i < count; ++i) {
    const char* uri = cupsGetOption("device-uri", dests[i].num_options, dests[i].options);
    // The strings belong to the CUPS array, so they are copied into the map before cupsFreeDests
    // releases it.
    if (uri && *uri && dests[i].name) addresses[dests[i].name] = uri;
  }
  cupsFreeDests(count, dests);
  return addresses;
}

std::string Utf8(const QString& text) { return text.toUtf8().toStdString(); }

PrinterCatalogue ReadSystemCatalogue() {
  PrinterCatalogue catalogue;
  const QList<QPrinterInfo> infos = QPrinterInfo::availablePrinters();
  // CUPS is asked for addresses only when Qt found printers to match them with.
  const auto addresses = infos.isEmpty() ? std::map<std::string, std::string>{} : DeviceAddresses();
  for (const QPrinterInfo& info : infos) {
    CataloguePrinter printer;
    printer.device = Utf8(info.printerName());
    // The size test uses >=, so a name exactly as long as the field is left out too. The comma is
    // barred because it separates the parts of "device,driver,port".
    if (printer.device.empty() || printer.device.size() >= kDeviceNameSize ||
        printer.device.find_first_of("=,") != std::string::npos) {
      continue;
    }
    printer.driver = Utf8(info.makeAndModel());
    if (printer.driver.empty()) printer.driver = "CUPS";
    // Keeps the driver from adding a separator to the default printer's string: "Acme, Model 5"
    // becomes "Acme; Model 5".
    std::replace(printer.driver.begin(), printer.driver.end(), ',', ';');
    // An instance ("queue/instance") prints through its queue's device.
    const std::string queue = printer.device.substr(0, printer.device.find('/'));
    const auto address = addresses.find(queue);
    printer.ports.push_back(address != addresses.end() ? address->second : queue);
    catalogue.printers.push_back(std::move(printer));
  }
  catalogue.printers.push_back(PdfPrinter());

  const std::string defaultName = Utf8(QPrinterInfo::defaultPrinterName());
  // These pointers refer into the vector, so nothing may be added to it from here on. The PDF
  // printer is the fallback only when Qt reports no printers; if there are some but none matches
  // the default name, the string stays empty.
  const CataloguePrinter* fallback = infos.isEmpty() ? &catalogue.printers.back() : nullptr;
  const CataloguePrinter* chosen = fallback;
  for (const auto& printer : catalogue.printers) {
    if (!printer.pdf && !defaultName.empty() && printer.device == defaultName) chosen = &printer;
  }
  if (chosen) {
    // front() is valid because the entries built above have exactly one port each.
    catalogue.defaultPrinter = chosen->device + "," + chosen->driver + "," + chosen->ports.front();
  }
  return catalogue;
}

QList<QPageSize> StandardPageSizes() {
  QList<QPageSize> sizes;
  for (int id = 0; id <= QPageSize::LastPageSize; ++id) {
    // Custom has no dimensions of its own to offer.
    if (id == QPageSize::Custom) continue;
    sizes.append(QPageSize(static_cast<QPageSize::PageSizeId>(id)));
  }
  return sizes;
}

}  // namespace

CataloguePrinter PdfPrinter() {
  CataloguePrinter printer;
  printer.device = std::string(resources::LoadString(kStrPdfDevice));
  printer.driver = std::string(resources::LoadString(kStrPdfDriver));
  printer.ports = {std::string(kPdfPort)};
  printer.pdf = true;
  return printer;
}

PrinterCatalogue ReadPrinterCatalogue() {
  if (Session().printers) return *Session().printers;
  return ReadSystemCatalogue();
}

// Name and port must both match, so a same-named printer on another port does not end the search.
// The result points into `catalogue` and is valid only while that object lives and its printer
// list is unchanged.
const CataloguePrinter* FindPrinter(const PrinterCatalogue& catalogue, std::string_view device,
                                    std::string_view port) {
  for (const auto& printer : catalogue.printers) {
    if (!EqualNoCase(printer.device, device)) continue;
    for (const auto& p : printer.ports) {
      if (EqualNoCase(p, port)) return &printer;
    }
  }
  return nullptr;
}

PrinterCapabilities CapabilitiesOf(const CataloguePrinter& printer) {
  PrinterCapabilities caps;
  if (printer.pdf) {
    caps.valid = true;
    caps.pageSizes = StandardPageSizes();
    // Only the US imperial system selects Letter; the UK one counts as A4.
    const bool us = QLocale::system().measurementSystem() == QLocale::ImperialUSSystem;
    caps.defaultPageSize = QPageSize(us ? QPageSize::Letter : QPageSize::A4);
    caps.resolutions = {72, 150, 300, 600, 1200};
    caps.colorModes = {QPrinter::GrayScale, QPrinter::Color};
    caps.defaultColorMode = QPrinter::GrayScale;
    caps.duplexModes = {QPrinter::DuplexNone};
    return caps;
  }
  const QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromStdString(printer.device));
  // The printer may have gone since the catalogue was read. The result then has `valid` false and
  // otherwise default values.
  if (info.isNull()) return caps;
  caps.valid = true;
  caps.pageSizes = info.supportedPageSizes();
  caps.defaultPageSize = info.defaultPageSize();
  // The settings dialog offers this size alone when the printer lists none, so it has to be a
  // valid one.
  if (!caps.defaultPageSize.isValid()) caps.defaultPageSize = QPageSize(QPageSize::A4);
  caps.resolutions = info.supportedResolutions();
  caps.colorModes = info.supportedColorModes();
  caps.defaultColorMode = info.defaultColorMode();
  caps.duplexModes = info.supportedDuplexModes();
  if (caps.duplexModes.isEmpty()) caps.duplexModes = {QPrinter::DuplexNone};
  caps.defaultDuplexMode = info.defaultDuplexMode();
  return caps;
}

CatalogueNotifier& CatalogueNotifier::instance() {
  static CatalogueNotifier notifier;
  return notifier;
}

}  // namespace ringwald::ui
