// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/setup_block.h"

#include <QPageLayout>
#include <QPrinter>
#include <algorithm>
#include <array>
#include <cstring>

#include "ui/ascii_case.h"
#include "ui/printer_catalogue.h"
#include "ui/printer_settings_dialog.h"

namespace ringwald::ui {
namespace {

constexpr char kDocumentName[] = "RW2";
// A quarter inch in millimetres: 0.25 * 25.4 = 6.35.
constexpr double kPdfMarginMm = 6.35;  // the printable area of the PDF printer starts here
// Must stay nonzero: CarryOver takes a driverVersion of 0 to mean that the driver's own part
// belongs to another driver and leaves it behind.
constexpr std::uint16_t kDriverVersion = 1;

using PublicPart = std::array<std::uint8_t, kDeviceModePublicSize>;

// Low byte first whatever the host's byte order: 0x0102 written at 72 puts 02 at 72 and 01 at 73.
void Put16(PublicPart& out, std::size_t at, std::uint16_t v) {
  out[at] = static_cast<std::uint8_t>(v & 0xFF);
  out[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(PublicPart& out, std::size_t at, std::uint32_t v) {
  Put16(out, at, static_cast<std::uint16_t>(v & 0xFFFF));
  Put16(out, at + 2, static_cast<std::uint16_t>(v >> 16));
}
// Does no bounds check. The caller must know that at + 1 lies inside the vector; decode ensures it
// by requiring the whole public part before its first read.
std::uint16_t Get16(const std::vector<std::uint8_t>& in, std::size_t at) {
  return static_cast<std::uint16_t>(in[at] | (in[at + 1] << 8));
}
std::uint32_t Get32(const std::vector<std::uint8_t>& in, std::size_t at) {
  return Get16(in, at) | (static_cast<std::uint32_t>(Get16(in, at + 2)) << 16);
}

// Stops at the first zero byte or after `max` bytes, so a field filled to its end without a
// terminator still gives a string of bounded length.
std::string LeadingString(const std::vector<std::uint8_t>& bytes, std::size_t max) {
  const std::size_t n = std::min(bytes.size(), max);
  const auto end = std::find(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n), 0);
  return std::string(bytes.begin(), end);
}

QPageSize PageSizeOf(const DeviceMode& mode) {
  if (mode.paper == QPageSize::Custom) {
    // Stored hundredths of a millimetre become millimetres: 21000 by 29700 gives 210 by 297 mm.
    return QPageSize(QSizeF(mode.paperWidth / 100.0, mode.paperHeight / 100.0),
                     QPageSize::Millimeter);
  }
  // A stored id beyond Qt's last page size becomes A4 instead of being cast to an enumerator that
  // does not exist.
  if (mode.paper > QPageSize::LastPageSize) return QPageSize(QPageSize::A4);
  return QPageSize(static_cast<QPageSize::PageSizeId>(mode.paper));
}

void SetPageSize(DeviceMode& mode, const QPageSize& size) {
  mode.paper = static_cast<std::uint16_t>(size.id());
  // Width and height stay 0 for a named paper, whose id alone identifies it; PageSizeOf reads them
  // for custom paper only.
  mode.paperWidth = 0;
  mode.paperHeight = 0;
  if (size.id() == QPageSize::Custom) {
    const QSizeF mm = size.size(QPageSize::Millimeter);
    // The cast truncates, so adding 0.5 rounds to the nearest hundredth: 100.126 mm is 10012.6,
    // plus 0.5 is 10013.1, stored as 10013.
    mode.paperWidth = static_cast<std::uint32_t>(mm.width() * 100.0 + 0.5);
    mode.paperHeight = static_cast<std::uint32_t>(mm.height() * 100.0 + 0.5);
  }
}

// The printer's own settings: what ConfigureDriver starts from.
DeviceMode DefaultMode(const CataloguePrinter& printer, const PrinterCapabilities& caps) {
  // Orientation, copies and resolution are not set below and keep DeviceMode's initial values:
  // portrait, one copy, and 0 for the printer's own resolution.
  DeviceMode mode;
  mode.deviceName = printer.device;
  mode.driverVersion = kDriverVersion;
  SetPageSize(mode,
              caps.defaultPageSize.isValid() ? caps.defaultPageSize : QPageSize(QPageSize::A4));
  mode.color = caps.defaultColorMode == QPrinter::Color ? Stored(DeviceColor::Color)
                                                        : Stored(DeviceColor::Monochrome);
  mode.duplex = static_cast<std::uint16_t>(caps.defaultDuplexMode);
  return mode;
}

// Takes over the public settings of `old` that the printer supports; the rest stay its own.
void CarryOver(const DeviceMode& old, const PrinterCapabilities& caps, DeviceMode& mode) {
  // Any code other than Landscape, an unknown one included, is read as Portrait.
  mode.orientation = old.orientation == Stored(DeviceOrientation::Landscape)
                         ? Stored(DeviceOrientation::Landscape)
                         : Stored(DeviceOrientation::Portrait);
  mode.copies = std::max<std::uint16_t>(1, old.copies);
  // The same paper by name, else one of the same size.
  const QPageSize oldSize = PageSizeOf(old);
  const QPageSize* same = nullptr;
  // A match on both id and size ends the search. A match on size alone is only remembered, the
  // first one found, and the loop goes on: with a size match at index 1 and a full match at index
  // 4, index 4 wins. With no match the mode keeps the paper DefaultMode chose.
  for (const QPageSize& size : caps.pageSizes) {
    if (size.id() == oldSize.id() && size.isEquivalentTo(oldSize)) {
      same = &size;
      break;
    }
    if (!same && size.isEquivalentTo(oldSize)) same = &size;
  }
  if (same) SetPageSize(mode, *same);
  // 0 stands for the printer's own resolution and needs no support check. An unsupported value is
  // dropped, which leaves the 0 from DefaultMode.
  if (old.resolution == 0 || caps.resolutions.contains(old.resolution)) {
    mode.resolution = old.resolution;
  }
  const auto color =
      old.color == Stored(DeviceColor::Color) ? QPrinter::Color : QPrinter::GrayScale;
  if (caps.colorModes.contains(color))
    mode.color = old.color == Stored(DeviceColor::Color) ? Stored(DeviceColor::Color)
                                                         : Stored(DeviceColor::Monochrome);
  const auto duplex = static_cast<QPrinter::DuplexMode>(old.duplex);
  if (caps.duplexModes.contains(duplex)) mode.duplex = old.duplex;
  // The bytes mean something only to the driver that wrote them; ConfigureDriver sets the version
  // to 0 when the driver changes.
  if (old.driverVersion != 0) mode.driverPart = old.driverPart;
}

void ApplyMode(QPrinter& printer, const DeviceMode& mode) {
  printer.setPageSize(PageSizeOf(mode));
  printer.setPageOrientation(mode.orientation == Stored(DeviceOrientation::Landscape)
                                 ? QPageLayout::Landscape
                                 : QPageLayout::Portrait);
  // With 0 the resolution the QPrinter was constructed with stays in force.
  if (mode.resolution > 0) printer.setResolution(mode.resolution);
  printer.setColorMode(mode.color == Stored(DeviceColor::Color) ? QPrinter::Color
                                                                : QPrinter::GrayScale);
  printer.setCopyCount(std::max<int>(1, mode.copies));
  // A code above 3 is capped to 3, the last duplex mode, to keep the cast inside the enumeration.
  printer.setDuplex(static_cast<QPrinter::DuplexMode>(std::min<int>(mode.duplex, 3)));
}

// nullopt covers both a block of another kind and one whose variable part does not decode; callers
// treat the two alike.
std::optional<DeviceMode> ModeOf(const SetupBlock& block) {
  if (block.kind != Stored(SetupKind::DeviceMode)) return std::nullopt;
  return DeviceMode::decode(block.variable);
}

}  // namespace

std::string SetupBlock::deviceName() const { return LeadingString(variable, kDeviceNameSize); }

void SetupBlock::setDeviceName(std::string_view name) {
  if (variable.size() < kDeviceNameSize) variable.resize(kDeviceNameSize, 0);
  // Clears just the 64 name bytes and keeps what follows them, such as encoded settings. At most
  // 63 bytes are then copied, so the last one stays zero as the terminator: a name of 100 bytes
  // loses its final 37.
  std::fill(variable.begin(), variable.begin() + kDeviceNameSize, 0);
  const std::size_t n = std::min(name.size(), kDeviceNameSize - 1);
  std::memcpy(variable.data(), name.data(), n);
}

std::vector<std::uint8_t> DeviceMode::encode() const {
  // Zero-initialised, so the name field is padded with zeros and always ends in one.
  PublicPart out{};
  std::memcpy(out.data(), deviceName.data(), std::min(deviceName.size(), kDeviceNameSize - 1));
  Put16(out, 64, specVersion);
  Put16(out, 66, driverVersion);
  Put16(out, 68, static_cast<std::uint16_t>(kDeviceModePublicSize));
  Put16(out, 70, static_cast<std::uint16_t>(driverPart.size()));
  Put16(out, 72, orientation);
  Put16(out, 74, paper);
  Put32(out, 76, paperWidth);
  Put32(out, 80, paperHeight);
  Put16(out, 84, resolution);
  Put16(out, 86, color);
  Put16(out, 88, copies);
  Put16(out, 90, duplex);
  std::vector<std::uint8_t> bytes(out.begin(), out.end());
  for (char c : driverPart) bytes.push_back(static_cast<std::uint8_t>(c));
  return bytes;
}

std::optional<DeviceMode> DeviceMode::decode(const std::vector<std::uint8_t>& bytes) {
  if (bytes.size() < kDeviceModePublicSize) return std::nullopt;
  const std::size_t size = Get16(bytes, 68);
  const std::size_t extra = Get16(bytes, 70);
  // The public part may be longer than the 92 bytes read here but not shorter, and both parts must
  // fit: size 92 with extra 10 needs at least 102 bytes.
  if (size < kDeviceModePublicSize || size + extra > bytes.size()) return std::nullopt;
  DeviceMode mode;
  mode.deviceName = LeadingString(bytes, kDeviceNameSize);
  mode.specVersion = Get16(bytes, 64);
  mode.driverVersion = Get16(bytes, 66);
  mode.orientation = Get16(bytes, 72);
  mode.paper = Get16(bytes, 74);
  mode.paperWidth = Get32(bytes, 76);
  mode.paperHeight = Get32(bytes, 80);
  mode.resolution = Get16(bytes, 84);
  mode.color = Get16(bytes, 86);
  mode.copies = Get16(bytes, 88);
  mode.duplex = Get16(bytes, 90);
  // Starts at the stored size, not at 92, so a longer public part is skipped instead of being
  // taken for driver bytes.
  mode.driverPart.assign(bytes.begin() + static_cast<std::ptrdiff_t>(size),
                         bytes.begin() + static_cast<std::ptrdiff_t>(size + extra));
  return mode;
}

void ParseDeviceSpec(std::string_view spec, bool addExtension, std::string& driver,
                     std::string& device, std::string& port) {
  driver.clear();
  device.clear();
  port.clear();
  // Either separator may end the device name: "A=B,C" and "A,B,C" both give device A, driver B and
  // port C. Without a separator the whole text is the device and the other two stay empty.
  const std::size_t first = spec.find_first_of("=,");
  device = std::string(spec.substr(0, first));
  if (first == std::string_view::npos) return;
  const std::string_view rest = spec.substr(first + 1);
  const std::size_t comma = rest.find(',');
  driver = std::string(rest.substr(0, comma));
  if (addExtension && driver.find('.') == std::string::npos) driver += ".DRV";
  // Later commas belong to the port: "A=B,C,D" gives port "C,D".
  if (comma != std::string_view::npos) port = std::string(rest.substr(comma + 1));
}

std::unique_ptr<SetupBlock> CreateDefaultSetup() {
  const PrinterCatalogue catalogue = ReadPrinterCatalogue();
  if (catalogue.defaultPrinter.empty()) return nullptr;
  std::string driver, device, port;
  ParseDeviceSpec(catalogue.defaultPrinter, false, driver, device, port);
  auto block = std::make_unique<SetupBlock>();
  block->port = port;
  block->driver = driver;
  // Plain means that no settings were chosen; ConfigureDriver then has nothing to carry over from
  // this block.
  block->kind = Stored(SetupKind::Plain);
  block->dataSize = 0;
  block->setDeviceName(device);
  return block;
}

bool IsPdfPrinter(const SetupBlock& block) { return EqualNoCase(block.port, kPdfPort); }

std::unique_ptr<QPrinter> CreatePrinterDC(const SetupBlock* block) {
  if (!block) return nullptr;
  const std::string device = block->deviceName();
  if (device.empty()) return nullptr;
  const std::optional<DeviceMode> mode = ModeOf(*block);

  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  if (IsPdfPrinter(*block)) {
    printer->setOutputFormat(QPrinter::PdfFormat);
    if (mode) printer->setOutputFileName(QString::fromStdString(mode->driverPart));
  } else {
    printer->setPrinterName(QString::fromStdString(device));
    // The name is compared as well as the validity, so that a job meant for one printer is not
    // handed to a printer of another name.
    if (!printer->isValid() || printer->printerName() != QString::fromStdString(device)) {
      return nullptr;
    }
  }
  // Applied before the PDF margins, which depend on the page size and orientation set here.
  if (mode) ApplyMode(*printer, *mode);
  // A PDF page has no unprintable border; the PDF printer gets that of a typical printer, a
  // quarter inch each side, so that its pages look like those of a real one.
  if (IsPdfPrinter(*block)) {
    printer->setPageMargins(QMarginsF(kPdfMarginMm, kPdfMarginMm, kPdfMarginMm, kPdfMarginMm),
                            QPageLayout::Millimeter);
  }
  printer->setDocName(QString::fromLatin1(kDocumentName));
  return printer;
}

std::string PdfOutputFile(const SetupBlock& block) {
  if (!IsPdfPrinter(block)) return {};
  const std::optional<DeviceMode> mode = ModeOf(block);
  return mode ? mode->driverPart : std::string();
}

void SetPdfOutputFile(SetupBlock& block, std::string_view path) {
  const CataloguePrinter pdf = PdfPrinter();
  // An existing PDF block keeps its paper, copies and other settings and changes only the file;
  // any other block starts from the PDF printer's defaults.
  std::optional<DeviceMode> mode = IsPdfPrinter(block) ? ModeOf(block) : std::nullopt;
  if (!mode) mode = DefaultMode(pdf, CapabilitiesOf(pdf));
  mode->deviceName = pdf.device;
  mode->driverPart = std::string(path);
  block.port = pdf.ports.front();
  if (block.driver.empty()) block.driver = pdf.driver + ".DRV";
  block.kind = Stored(SetupKind::DeviceMode);
  block.dataSize = 0;
  block.variable = mode->encode();
}

ConfigureResult ConfigureDriver(std::unique_ptr<SetupBlock>& block, QWidget* owner,
                                std::string_view hiddenPart) {
  std::string driver, device, port;
  ParseDeviceSpec(hiddenPart, true, driver, device, port);
  const PrinterCatalogue catalogue = ReadPrinterCatalogue();
  const CataloguePrinter* printer = FindPrinter(catalogue, device, port);
  if (!printer) return ConfigureResult::DriverNotFound;
  // Both failure returns come before `block` is touched, so the caller keeps its old setup.
  const PrinterCapabilities caps = CapabilitiesOf(*printer);
  if (!caps.valid) return ConfigureResult::InvalidDriver;

  DeviceMode mode = DefaultMode(*printer, caps);
  if (block) {
    if (std::optional<DeviceMode> old = ModeOf(*block)) {
      // Another driver understands only the public settings: its own part is dropped.
      if (!EqualNoCase(block->driver, driver)) {
        old->deviceName = printer->device;
        old->driverVersion = 0;
        old->driverPart.clear();
      }
      CarryOver(*old, caps, mode);
    }
  }
  mode.deviceName = printer->device;
  mode.driverVersion = kDriverVersion;
  // Cancelling also returns Configured, so the result does not tell the caller whether the block
  // changed. Without an owner no dialog appears and the merged settings are stored directly.
  if (owner && !EditPrinterSettings(owner, *printer, caps, mode))
    return ConfigureResult::Configured;

  // Built completely before it replaces the old block, whose driver and settings were read above.
  auto fresh = std::make_unique<SetupBlock>();
  fresh->port = port;
  fresh->driver = driver;
  fresh->kind = Stored(SetupKind::DeviceMode);
  fresh->dataSize = 0;
  fresh->variable = mode.encode();
  block = std::move(fresh);
  return ConfigureResult::Configured;
}

}  // namespace ringwald::ui
