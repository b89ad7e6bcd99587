#include <QWidget>
#include <memory>

#include "app/frame.h"
#include "ui/mdi_child.h"
#include "ui/printer_setup_dialog.h"
#include "ui/printing.h"
#include "ui/setup_block.h"
#include "ui/text_pane.h"

#if RINGWALD_HAVE_VIEWS
#include "views/record_window.h"
#include "views/statistics_window.h"
#endif

namespace ringwald::app {

void InstallDefaultHooks() {
  FrameHooks& hooks = Hooks();

  hooks.createDefaultSetup = [] { return ui::CreateDefaultSetup(); };
  hooks.printerSetup = [](QWidget* frame,
                          const ui::SetupBlock* current) -> std::unique_ptr<ui::SetupBlock> {
    std::unique_ptr<ui::SetupBlock> chosen;
    // 0 (cancelled) and -1 (the dialog could not open) keep the old block.
    if (ui::PrinterSetupDialog(frame, ui::kSetupModeHideNullPort, current, chosen) == 1) {
      return chosen;
    }
    return nullptr;
  };
  hooks.printBoutPane = [](QWidget* frame, ui::TextPane& pane, const QString& title,
                           const ui::SetupBlock* setup) {
    ui::PrintBoutPane(frame, &pane, title, setup);
  };

#if RINGWALD_HAVE_VIEWS
  hooks.createRecordWindow = [](const RecordRequest& request) -> ui::MdiChild* {
    views::RecordRequest viewRequest;
    viewRequest.record = request.record;
    viewRequest.division = static_cast<std::uint16_t>(request.division);
    return views::RecordWindow::Create(viewRequest).release();
  };
  hooks.createStatisticsWindow = [](int division) -> ui::MdiChild* {
    return views::StatisticsWindow::Create(division).release();
  };
  hooks.sortStatistics = [](ui::MdiChild& child, int command) {
    auto* window = qobject_cast<views::StatisticsWindow*>(&child);
    return window ? views::SortStatistics(*window, command) : 0;
  };
#endif
}

}  // namespace ringwald::app
