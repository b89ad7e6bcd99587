// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/printer_settings_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "resources/string_table.h"
#include "ui/qt_text.h"

namespace ringwald::ui {
namespace {

constexpr int kStrCaption = 1730;
constexpr int kStrPaper = 1731;
constexpr int kStrOrientation = 1732;
constexpr int kStrPortrait = 1733;
constexpr int kStrLandscape = 1734;
constexpr int kStrResolution = 1735;
constexpr int kStrOwnResolution = 1736;
constexpr int kStrDpi = 1737;
constexpr int kStrColor = 1738;
constexpr int kStrMonochrome = 1739;
constexpr int kStrColorMode = 1740;
constexpr int kStrCopies = 1741;
constexpr int kStrDuplex = 1742;
constexpr int kStrDuplexNone = 1743;  // then auto, long edge, short edge in QPrinter's order
constexpr int kStrOutputFile = 1747;
constexpr int kStrBrowse = 1748;
constexpr int kStrOk = 1749;
constexpr int kStrCancel = 1705;
constexpr int kStrFileCaption = 1706;
constexpr int kStrFileFilter = 1707;

// A value the printer does not offer falls back to the first entry, and mode() will then return
// that entry's value. With 300 and 600 dpi on offer, a stored 1200 selects the printer's own
// resolution. Callers add at least one item first.
void SelectData(QComboBox* box, int value) {
  const int index = box->findData(value);
  box->setCurrentIndex(index >= 0 ? index : 0);
}

}  // namespace

PrinterSettingsDialog::PrinterSettingsDialog(QWidget* owner, const CataloguePrinter& printer,
                                             const PrinterCapabilities& caps,
                                             const DeviceMode& mode)
    : QDialog(owner), m_mode(mode) {
  setObjectName(QStringLiteral("PrinterSettingsDialog"));
  setWindowTitle(
      LoadText(kStrCaption).replace(QLatin1String("%s"), QString::fromStdString(printer.device)));
  auto* form = new QFormLayout;

  m_paper = new QComboBox(this);
  m_paper->setObjectName(QStringLiteral("paper"));
  QList<QPageSize> sizes = caps.pageSizes;
  if (sizes.isEmpty()) sizes.append(caps.defaultPageSize);
  for (int i = 0; i < sizes.size(); ++i) m_paper->addItem(sizes[i].name(), i);
  m_paper->setProperty("sizes", QVariant::fromValue(sizes));
  const QPageSize current =
      mode.paper == QPageSize::Custom
          ? QPageSize(QSizeF(mode.paperWidth / 100.0, mode.paperHeight / 100.0),
                      QPageSize::Millimeter)
          : QPageSize(static_cast<QPageSize::PageSizeId>(mode.paper));
  int chosen = -1;
  for (int i = 0; i < sizes.size(); ++i) {
    if (sizes[i].id() == current.id() && sizes[i].isEquivalentTo(current)) {
      chosen = i;
      break;
    }
    if (chosen < 0 && sizes[i].isEquivalentTo(current)) chosen = i;
  }
  if (chosen >= 0) m_paper->setCurrentIndex(chosen);
  form->addRow(LoadText(kStrPaper), m_paper);

  m_orientation = new QComboBox(this);
  m_orientation->setObjectName(QStringLiteral("orientation"));
  m_orientation->addItem(LoadText(kStrPortrait), int(DeviceOrientation::Portrait));
  m_orientation->addItem(LoadText(kStrLandscape), int(DeviceOrientation::Landscape));
  SelectData(m_orientation, mode.orientation);
  form->addRow(LoadText(kStrOrientation), m_orientation);

  m_resolution = new QComboBox(this);
  m_resolution->setObjectName(QStringLiteral("resolution"));
  m_resolution->addItem(LoadText(kStrOwnResolution), 0);
  for (int dpi : caps.resolutions) {
    if (dpi > 0)
      m_resolution->addItem(LoadText(kStrDpi).replace(QLatin1String("%d"), QString::number(dpi)),
                            dpi);
  }
  SelectData(m_resolution, mode.resolution);
  form->addRow(LoadText(kStrResolution), m_resolution);

  m_color = new QComboBox(this);
  m_color->setObjectName(QStringLiteral("color"));
  if (caps.colorModes.isEmpty() || caps.colorModes.contains(QPrinter::GrayScale)) {
    m_color->addItem(LoadText(kStrMonochrome), int(DeviceColor::Monochrome));
  }
  if (caps.colorModes.contains(QPrinter::Color))
    m_color->addItem(LoadText(kStrColorMode), int(DeviceColor::Color));
  SelectData(m_color, mode.color);
  form->addRow(LoadText(kStrColor), m_color);

  m_copies = new QSpinBox(this);
  m_copies->setObjectName(QStringLiteral("copies"));
  m_copies->setRange(1, 999);
  m_copies->setValue(std::max<int>(1, mode.copies));
  form->addRow(LoadText(kStrCopies), m_copies);

  m_duplex = new QComboBox(this);
  m_duplex->setObjectName(QStringLiteral("duplex"));
  for (QPrinter::DuplexMode d : caps.duplexModes) {
    m_duplex->addItem(LoadText(kStrDuplexNone + int(d)), int(d));
  }
  if (m_duplex->count() == 0)
    m_duplex->addItem(LoadText(kStrDuplexNone), int(QPrinter::DuplexNone));
  SelectData(m_duplex, mode.duplex);
  form->addRow(LoadText(kStrDuplex), m_duplex);

  if (printer.pdf) {
    m_outputFile = new QLineEdit(QString::fromUtf8(mode.driverPart.c_str()), this);
    m_outputFile->setObjectName(QStringLiteral("outputFile"));
    auto* browse = new QPushButton(LoadText(kStrBrowse), this);
    connect(browse, &QPushButton::clicked, this, &PrinterSettingsDialog::browse);
    auto* row = new QHBoxLayout;
    row->addWidget(m_outputFile);
    row->addWidget(browse);
    // A label of a row that is a layout gets no buddy by itself; without one its "&" would show.
    auto* label = new QLabel(LoadText(kStrOutputFile), this);
    label->setBuddy(m_outputFile);
    form->addRow(label, row);
  }

  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(LoadText(kStrOk), QDialogButtonBox::AcceptRole)->setDefault(true);
  buttons->addButton(LoadText(kStrCancel), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  form->addRow(buttons);
  setLayout(form);
}

DeviceMode PrinterSettingsDialog::mode() const {
  // Starting from the stored copy preserves the fields that the dialog does not show.
  DeviceMode mode = m_mode;
  const auto sizes = m_paper->property("sizes").value<QList<QPageSize>>();
  const int paper = m_paper->currentData().toInt();
  if (paper >= 0 && paper < sizes.size()) {
    const QPageSize& size = sizes[paper];
    mode.paper = static_cast<std::uint16_t>(size.id());
    // Dimensions are kept for custom paper only; clearing them first drops those of an earlier
    // custom choice.
    mode.paperWidth = mode.paperHeight = 0;
    if (size.id() == QPageSize::Custom) {
      const QSizeF mm = size.size(QPageSize::Millimeter);
      // Adding 0.5 rounds to the nearest hundredth, since the cast truncates: 215.9 mm gives
      // 21590.5 and is stored as 21590, even if the product falls slightly short.
      mode.paperWidth = static_cast<std::uint32_t>(mm.width() * 100.0 + 0.5);
      mode.paperHeight = static_cast<std::uint32_t>(mm.height() * 100.0 + 0.5);
    }
  }
  mode.orientation = static_cast<std::uint16_t>(m_orientation->currentData().toInt());
  mode.resolution = static_cast<std::uint16_t>(m_resolution->currentData().toInt());
  mode.color = static_cast<std::uint16_t>(m_color->currentData().toInt());
  mode.copies = static_cast<std::uint16_t>(m_copies->value());
  mode.duplex = static_cast<std::uint16_t>(m_duplex->currentData().toInt());
  // Without an output field the driver part passes through as it came in. For the PDF printer it
  // is the file path in UTF-8, stripped of surrounding blanks, and may be empty.
  if (m_outputFile) mode.driverPart = m_outputFile->text().trimmed().toUtf8().toStdString();
  return mode;
}

void PrinterSettingsDialog::browse() {
  const QString file = QFileDialog::getSaveFileName(this, LoadText(kStrFileCaption),
                                                    m_outputFile->text(), LoadText(kStrFileFilter));
  if (!file.isEmpty()) m_outputFile->setText(file);
}

// `mode` is written only on OK; after a cancel the caller's settings are untouched.
bool EditPrinterSettings(QWidget* owner, const CataloguePrinter& printer,
                         const PrinterCapabilities& caps, DeviceMode& mode) {
  PrinterSettingsDialog dialog(owner, printer, caps, mode);
  if (dialog.exec() != QDialog::Accepted) return false;
  mode = dialog.mode();
  return true;
}

}  // namespace ringwald::ui
