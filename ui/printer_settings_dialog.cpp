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

constexpr int kCaptionId = 1730;
constexpr int kPaperId = 1731;
constexpr int kOrientationId = 1732;
constexpr int kPortraitId = 1733;
constexpr int kLandscapeId = 1734;
constexpr int kResolutionId = 1735;
constexpr int kOwnResolutionId = 1736;
constexpr int kDpiId = 1737;
constexpr int kColorId = 1738;
constexpr int kMonochromeId = 1739;
constexpr int kColorModeId = 1740;
constexpr int kCopiesId = 1741;
constexpr int kDuplexId = 1742;
constexpr int kDuplexNoneId = 1743;  // then auto, long edge, short edge in QPrinter's order
constexpr int kOutputFileId = 1747;
constexpr int kBrowseId = 1748;
constexpr int kOkId = 1749;
constexpr int kCancelId = 1705;
constexpr int kFileCaptionId = 1706;
constexpr int kFileFilterId = 1707;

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
      LoadText(kCaptionId).replace(QLatin1String("%s"), QString::fromStdString(printer.device)));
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
  form->addRow(LoadText(kPaperId), m_paper);

  m_orientation = new QComboBox(this);
  m_orientation->setObjectName(QStringLiteral("orientation"));
  m_orientation->addItem(LoadText(kPortraitId), int(DeviceOrientation::Portrait));
  m_orientation->addItem(LoadText(kLandscapeId), int(DeviceOrientation::Landscape));
  SelectData(m_orientation, mode.orientation);
  form->addRow(LoadText(kOrientationId), m_orientation);

  m_resolution = new QComboBox(this);
  m_resolution->setObjectName(QStringLiteral("resolution"));
  m_resolution->addItem(LoadText(kOwnResolutionId), 0);
  for (int dpi : caps.resolutions) {
    if (dpi > 0)
      m_resolution->addItem(LoadText(kDpiId).replace(QLatin1String("%d"), QString::number(dpi)),
                            dpi);
  }
  SelectData(m_resolution, mode.resolution);
  form->addRow(LoadText(kResolutionId), m_resolution);

  m_color = new QComboBox(this);
  m_color->setObjectName(QStringLiteral("color"));
  if (caps.colorModes.isEmpty() || caps.colorModes.contains(QPrinter::GrayScale)) {
    m_color->addItem(LoadText(kMonochromeId), int(DeviceColor::Monochrome));
  }
  if (caps.colorModes.contains(QPrinter::Color))
    m_color->addItem(LoadText(kColorModeId), int(DeviceColor::Color));
  SelectData(m_color, mode.color);
  form->addRow(LoadText(kColorId), m_color);

  m_copies = new QSpinBox(this);
  m_copies->setObjectName(QStringLiteral("copies"));
  m_copies->setRange(1, 999);
  m_copies->setValue(std::max<int>(1, mode.copies));
  form->addRow(LoadText(kCopiesId), m_copies);

  m_duplex = new QComboBox(this);
  m_duplex->setObjectName(QStringLiteral("duplex"));
  for (QPrinter::DuplexMode d : caps.duplexModes) {
    m_duplex->addItem(LoadText(kDuplexNoneId + int(d)), int(d));
  }
  if (m_duplex->count() == 0) m_duplex->addItem(LoadText(kDuplexNoneId), int(QPrinter::DuplexNone));
  SelectData(m_duplex, mode.duplex);
  form->addRow(LoadText(kDuplexId), m_duplex);

  if (printer.pdf) {
    m_outputFile = new QLineEdit(QString::fromUtf8(mode.driverPart.c_str()), this);
    m_outputFile->setObjectName(QStringLiteral("outputFile"));
    auto* browse = new QPushButton(LoadText(kBrowseId), this);
    connect(browse, &QPushButton::clicked, this, &PrinterSettingsDialog::browse);
    auto* row = new QHBoxLayout;
    row->addWidget(m_outputFile);
    row->addWidget(browse);
    // A label of a row that is a layout gets no buddy by itself; without one its "&" would show.
    auto* label = new QLabel(LoadText(kOutputFileId), this);
    label->setBuddy(m_outputFile);
    form->addRow(label, row);
  }

  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(LoadText(kOkId), QDialogButtonBox::AcceptRole)->setDefault(true);
  buttons->addButton(LoadText(kCancelId), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  form->addRow(buttons);
  setLayout(form);
}

DeviceMode PrinterSettingsDialog::mode() const {
  DeviceMode mode = m_mode;
  const auto sizes = m_paper->property("sizes").value<QList<QPageSize>>();
  const int paper = m_paper->currentData().toInt();
  if (paper >= 0 && paper < sizes.size()) {
    const QPageSize& size = sizes[paper];
    mode.paper = static_cast<std::uint16_t>(size.id());
    mode.paperWidth = mode.paperHeight = 0;
    if (size.id() == QPageSize::Custom) {
      const QSizeF mm = size.size(QPageSize::Millimeter);
      mode.paperWidth = static_cast<std::uint32_t>(mm.width() * 100.0 + 0.5);
      mode.paperHeight = static_cast<std::uint32_t>(mm.height() * 100.0 + 0.5);
    }
  }
  mode.orientation = static_cast<std::uint16_t>(m_orientation->currentData().toInt());
  mode.resolution = static_cast<std::uint16_t>(m_resolution->currentData().toInt());
  mode.color = static_cast<std::uint16_t>(m_color->currentData().toInt());
  mode.copies = static_cast<std::uint16_t>(m_copies->value());
  mode.duplex = static_cast<std::uint16_t>(m_duplex->currentData().toInt());
  if (m_outputFile) mode.driverPart = m_outputFile->text().trimmed().toUtf8().toStdString();
  return mode;
}

void PrinterSettingsDialog::browse() {
  const QString file = QFileDialog::getSaveFileName(this, LoadText(kFileCaptionId),
                                                    m_outputFile->text(), LoadText(kFileFilterId));
  if (!file.isEmpty()) m_outputFile->setText(file);
}

bool EditPrinterSettings(QWidget* owner, const CataloguePrinter& printer,
                         const PrinterCapabilities& caps, DeviceMode& mode) {
  PrinterSettingsDialog dialog(owner, printer, caps, mode);
  if (dialog.exec() != QDialog::Accepted) return false;
  mode = dialog.mode();
  return true;
}

}  // namespace ringwald::ui
