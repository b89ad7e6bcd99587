// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The printers the program can print on: every printer the print system (CUPS) reports, and one
// built-in printer that writes a PDF file, always present on port "FILE:". It also names the
// system's default printer (the PDF printer when there is no other) and the null port, a queue
// that throws its output away. The catalogue is read afresh on every call; nothing is kept.

#include <QList>
#include <QObject>
#include <QPageSize>
#include <QPrinter>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ringwald::ui {

inline constexpr std::string_view kPdfPort = "FILE:";
// The device address of a CUPS queue that discards what it is sent.
inline constexpr std::string_view kNullPort = "file:/dev/null";

struct CataloguePrinter {
  std::string device;              // the printer's name (a CUPS queue, or the PDF printer's)
  std::string driver;              // its make and model
  std::vector<std::string> ports;  // one or more; a CUPS printer has its device address
  bool pdf = false;                // the built-in PDF printer

  bool operator==(const CataloguePrinter&) const = default;
};

struct PrinterCatalogue {
  std::vector<CataloguePrinter> printers;
  std::string defaultPrinter;  // "device,driver,port" of the default printer, "" when none
  std::string nullPort{kNullPort};

  bool operator==(const PrinterCatalogue&) const = default;
};

// The catalogue as the print system reports it now (or the session's, when it holds one). Printers
// whose name holds "=" or "," or does not fit the 64-byte device field cannot be named in a
// setup block and are left out; a "," in a make and model reads as ";".
PrinterCatalogue ReadPrinterCatalogue();

// The built-in PDF printer's catalogue entry.
CataloguePrinter PdfPrinter();

// The printer of `device` on `port` (both compared without case), or nullptr.
const CataloguePrinter* FindPrinter(const PrinterCatalogue& catalogue, std::string_view device,
                                    std::string_view port);

// What a printer offers, for its settings dialog and for carrying settings over to it. `valid`
// is false when the print system does not know the printer (any more).
struct PrinterCapabilities {
  bool valid = false;
  QList<QPageSize> pageSizes;
  QPageSize defaultPageSize;
  QList<int> resolutions;  // empty: only the printer's own
  QList<QPrinter::ColorMode> colorModes;
  QPrinter::ColorMode defaultColorMode = QPrinter::GrayScale;
  QList<QPrinter::DuplexMode> duplexModes;
  QPrinter::DuplexMode defaultDuplexMode = QPrinter::DuplexNone;
};
PrinterCapabilities CapabilitiesOf(const CataloguePrinter& printer);

// Tells open Printer setup dialogs that the catalogue may have changed (the tests' catalogue was
// replaced). The dialogs also poll the print system while they are open.
class CatalogueNotifier : public QObject {
  Q_OBJECT
 public:
  static CatalogueNotifier& instance();
 signals:
  void changed();
};

}  // namespace ringwald::ui
