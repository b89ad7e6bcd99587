// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The printer setup block: which printer the program prints on and with which settings. The frame
// owns one (none when the system names no default printer), the Printer setup dialog hands back a
// new one, and printing makes its QPrinter from it with CreatePrinterDC.

#include <QPageSize>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QPrinter;
class QWidget;

namespace ringwald::ui {

// What the variable part of a block holds.
enum class SetupKind : std::uint16_t {
  Plain = 0,       // the device name only: made from the system's default printer
  DeviceMode = 1,  // a DeviceMode: the settings chosen for the printer (paper, copies, ...)
  Environment = 2  // a driver environment for the port; never made here, read as plain
};

// The code a block stores for one of its enumerations (the laid-out fields are 16-bit numbers).
template <typename Enum>
constexpr std::uint16_t Stored(Enum value) {
  return static_cast<std::uint16_t>(value);
}

inline constexpr std::size_t kDeviceNameSize = 64;  // the device-name field of the variable part
inline constexpr std::size_t kPlainVariableSize = kDeviceNameSize;

// Fields in order (port, driver, kind, dataSize, variable part). Port and driver hold any length;
// the variable part always begins with the 64-byte, zero-terminated device name.
struct SetupBlock {
  std::string port;    // "FILE:" for the PDF printer, else the device address or queue
  std::string driver;  // make and model; ".DRV" appended when the Printer setup dialog set it
  std::uint16_t kind = Stored(SetupKind::Plain);
  std::uint16_t dataSize = 0;  // kind 2: size of the environment; 0 for kinds 0 and 1
  std::vector<std::uint8_t> variable = std::vector<std::uint8_t>(kPlainVariableSize, 0);

  // The device name at the start of the variable part ("" in a zeroed block).
  std::string deviceName() const;
  // Writes `name` into the device-name field (cut to 63 characters), growing the part if needed.
  void setDeviceName(std::string_view name);
};

// Orientation, colour and duplex codes of a DeviceMode.
enum class DeviceOrientation : std::uint16_t { Portrait = 1, Landscape = 2 };
enum class DeviceColor : std::uint16_t { Monochrome = 1, Color = 2 };

// The settings of kind 1's variable part, with their layout (16-bit values little-endian):
//   offset | width | meaning
//        0 |    64 | device name, zero-terminated
//       64 |     2 | specVersion: layout of the public part (1)
//       66 |     2 | driverVersion: the driver that wrote the part; 0 once carried to another
//       68 |     2 | size: bytes of the public part (92)
//       70 |     2 | driverExtra: bytes of the driver's own part that follows the public part
//       72 |     2 | orientation (DeviceOrientation)
//       74 |     2 | paper: QPageSize::PageSizeId; Custom (31) uses the size below
//       76 |     4 | paper width in 1/100 mm (custom paper only)
//       80 |     4 | paper height in 1/100 mm (custom paper only)
//       84 |     2 | resolution in dots per inch; 0 = the printer's own
//       86 |     2 | colour (DeviceColor)
//       88 |     2 | copies, 1 or more
//       90 |     2 | duplex: QPrinter::DuplexMode (0 none, 1 auto, 2 long side, 3 short side)
//       92 | extra | the driver's own part: for the PDF printer the output file, UTF-8, no
//          |       | terminator; empty means ask for a file when printing
struct DeviceMode {
  std::string deviceName;
  std::uint16_t specVersion = 1;
  std::uint16_t driverVersion = 1;
  std::uint16_t orientation = Stored(DeviceOrientation::Portrait);
  std::uint16_t paper = QPageSize::A4;
  std::uint32_t paperWidth = 0;
  std::uint32_t paperHeight = 0;
  std::uint16_t resolution = 0;
  std::uint16_t color = Stored(DeviceColor::Monochrome);
  std::uint16_t copies = 1;
  std::uint16_t duplex = 0;
  std::string driverPart;

  std::vector<std::uint8_t> encode() const;
  // Reads a variable part; nullopt when it is too short or its sizes do not add up.
  static std::optional<DeviceMode> decode(const std::vector<std::uint8_t>& bytes);
};

inline constexpr std::size_t kDeviceModePublicSize = 92;

// Splits a device specification: device before the first "=" or ","; driver up to the next ","
// (".DRV" appended when addExtension is set and it has no "."); port everything after that.
// A part that is missing comes back empty.
void ParseDeviceSpec(std::string_view spec, bool addExtension, std::string& driver,
                     std::string& device, std::string& port);

// A plain block for the system's default printer; nullptr when there is none.
std::unique_ptr<SetupBlock> CreateDefaultSetup();

// A QPrinter for the block's printer with its settings, named "RW2"; nullptr when there is no
// block, its device name is empty, or the printer is not in the catalogue any more. The PDF
// printer's QPrinter writes a PDF to the file its settings name (empty when they name none).
std::unique_ptr<QPrinter> CreatePrinterDC(const SetupBlock* block);

// True when the block names the built-in PDF printer.
bool IsPdfPrinter(const SetupBlock& block);

// The PDF printer's output file of a kind 1 block ("" when it names none or is not a PDF block).
std::string PdfOutputFile(const SetupBlock& block);
// Makes the block a kind 1 block of the PDF printer that writes to `path` (tests, and the
// settings dialog's file field).
void SetPdfOutputFile(SetupBlock& block, std::string_view path);

// ConfigureDriver results.
enum class ConfigureResult { Configured, DriverNotFound, InvalidDriver, OutOfMemory };

// Rebuilds `block` for the printer of `hiddenPart` ("device=driver,port", the part of a list
// entry after its tab) as a kind 1 block. The settings start from the printer's own; those of a
// kind 1 block already there carry over where the new printer supports them (driver-specific
// parts only to the same driver). With an owner the printer settings dialog is shown first, and
// a cancelled dialog leaves `block` unchanged. DriverNotFound: the printer is not in the
// catalogue; InvalidDriver: Qt cannot print on it.
ConfigureResult ConfigureDriver(std::unique_ptr<SetupBlock>& block, QWidget* owner,
                                std::string_view hiddenPart);

}  // namespace ringwald::ui
