// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The per-printer settings dialog that "Setup..." in the Printer setup dialog opens: paper,
// orientation, resolution, colour, copies and two-sided printing as the printer offers them, and
// for the PDF printer the output file. Only what the printer supports can be chosen.

#include <QDialog>

#include "ui/printer_catalogue.h"
#include "ui/setup_block.h"

class QComboBox;
class QLineEdit;
class QSpinBox;

namespace ringwald::ui {

class PrinterSettingsDialog : public QDialog {
  Q_OBJECT
 public:
  // objectName "PrinterSettingsDialog"; its fields are "paper", "orientation", "resolution",
  // "color", "copies", "duplex" and, for the PDF printer, "outputFile".
  PrinterSettingsDialog(QWidget* owner, const CataloguePrinter& printer,
                        const PrinterCapabilities& caps, const DeviceMode& mode);

  // The settings as the dialog shows them now.
  DeviceMode mode() const;

 private:
  void browse();

  DeviceMode m_mode;
  QComboBox* m_paper = nullptr;
  QComboBox* m_orientation = nullptr;
  QComboBox* m_resolution = nullptr;
  QComboBox* m_color = nullptr;
  QSpinBox* m_copies = nullptr;
  QComboBox* m_duplex = nullptr;
  QLineEdit* m_outputFile = nullptr;
};

// Shows the dialog modally over `owner`; on OK `mode` takes the chosen settings and the result
// is true.
bool EditPrinterSettings(QWidget* owner, const CataloguePrinter& printer,
                         const PrinterCapabilities& caps, DeviceMode& mode);

}  // namespace ringwald::ui
