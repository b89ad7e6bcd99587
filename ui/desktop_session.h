// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the desktop program's windows take from the session they run in rather than from the
// user: how much text a new pane holds, the seed of the bouts, the Odds window's worker threads,
// where the program's settings are kept, the printers on offer and how fast pages go out. The
// program leaves every field at its default; a test sets the ones it needs for one case, and its
// DesktopTestSession puts them back.

#include <QString>
#include <cstdint>
#include <optional>

#include "ui/printer_catalogue.h"

namespace ringwald::ui {

struct DesktopSession {
  // Characters a new Bout, Record or Statistics pane holds; 0 leaves the pane's own capacity.
  int paneCapacity = 0;
  // The seed of every new bout; nullopt draws a new one for each.
  std::optional<std::uint16_t> boutSeed;
  // Worker threads of a new Odds window's sweep; 0 uses every core.
  unsigned oddsThreads = 0;
  // The settings file; empty for the user's own.
  QString settingsPath;
  // The printers offered in place of the print system's; nullopt asks the print system. Whoever
  // changes it while a printer list is open announces it through CatalogueNotifier.
  std::optional<PrinterCatalogue> printers;
  // Every page of a print job takes at least this long, with the program's events answered
  // meanwhile, as a slow printer queue would; 0 lets a page take as long as it takes.
  int pageDelayMs = 0;
};

// The session of this process.
DesktopSession& Session();

}  // namespace ringwald::ui
