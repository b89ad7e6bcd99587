// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// File > Printer Setup (command 190): the modal "Printer setup" dialog. It lists every printer
// and port of the printer catalogue as "device on port", preselects the current printer, and
// hands back a new SetupBlock on OK; "Setup..." opens the chosen printer's settings dialog.
// While it is open it polls the catalogue every two seconds (and listens to CatalogueNotifier)
// and refills and reselects the list when the printers change.
//
// The frame's side:
//   std::unique_ptr<SetupBlock> chosen;
//   if (PrinterSetupDialog(frame, kSetupModeHideNullPort, m_setup.get(), chosen) ==
//       SetupResult::Chosen)
//     m_setup = std::move(chosen);   // Cancelled or NotCreated: keep the old block

#include <QDialog>
#include <cstdint>
#include <memory>

#include "ui/printer_catalogue.h"
#include "ui/setup_block.h"

class QListWidget;
class QPushButton;
class QTimer;

namespace ringwald::ui {

// Mode bit 0: leave out printers whose port is the catalogue's null port. The frame passes it.
inline constexpr std::uint16_t kSetupModeHideNullPort = 1;
inline constexpr int kCataloguePollMs = 2000;

// How the dialog ended. Chosen: `chosen` holds the new block (the caller's block is never
// changed). Cancelled: cancelled, or there was no printer to list. NotCreated: the dialog could
// not be made. Only Chosen hands over a block.
enum class SetupResult { Chosen, Cancelled, NotCreated };

[[nodiscard]] SetupResult PrinterSetupDialog(QWidget* owner, std::uint16_t mode,
                                             const SetupBlock* current,
                                             std::unique_ptr<SetupBlock>& chosen);

// The dialog itself, for PrinterSetupDialog and the tests. objectName "PrinterSetup"; the list
// is "100", the buttons "1" (&Ok), "2" (&Cancel) and "101" (&Setup...).
class PrinterSetupBox : public QDialog {
  Q_OBJECT
 public:
  PrinterSetupBox(QWidget* owner, std::uint16_t mode, const SetupBlock* current);
  ~PrinterSetupBox() override;

  // False when there was nothing to list ("No printers installed." has been shown).
  bool filled() const { return m_filled; }
  // The working block: the copy the dialog changes; handed over on OK.
  const SetupBlock& workingBlock() const { return *m_working; }
  std::unique_ptr<SetupBlock> takeWorkingBlock() { return std::move(m_working); }

  QListWidget* list() const { return m_list; }
  // The full text of list entry `row` ("device on port\tdevice=driver,port").
  QString entryText(int row) const;

  // Fills the list from the catalogue, then selects the current printer.
  void fill();
  void selectCurrent();
  // Reads the catalogue and refills when it changed since the last fill.
  void poll();

 protected:
  void reject() override;

 private:
  void configure(bool withSettingsDialog);
  void activateDefault();

  std::uint16_t m_mode = 0;
  std::unique_ptr<SetupBlock> m_working;
  PrinterCatalogue m_shown;
  bool m_filled = false;
  QListWidget* m_list = nullptr;
  QPushButton* m_ok = nullptr;
  QPushButton* m_cancel = nullptr;
  QPushButton* m_setup = nullptr;
  QTimer* m_poll = nullptr;
};

}  // namespace ringwald::ui
