// SPDX-License-Identifier: GPL-3.0-or-later
#include <QFileDialog>
#include <QMessageBox>
#include <QWidget>
#include <memory>

#include "app/app_strings.h"
#include "app/bout_replay.h"
#include "app/dialogs.h"
#include "app/frame.h"
#include "engine/bout.h"
#include "ui/mdi_child.h"
#include "ui/printer_setup_dialog.h"
#include "ui/printing.h"
#include "ui/qt_text.h"
#include "ui/setup_block.h"
#include "ui/text_pane.h"
#include "views/boxer_editor_dialog.h"
#include "views/championships_window.h"
#include "views/odds_window.h"
#include "views/rankings_window.h"
#include "views/record_window.h"
#include "views/season_dialog.h"
#include "views/statistics_window.h"
#include "views/title_bout_dialog.h"

namespace ringwald::app {

void InstallWindowHooks() {
  FrameHooks& hooks = Hooks();
  // A double click, Enter or the menu command on a Record window's line fights that bout again.
  hooks.createRecordWindow = [](const views::RecordRequest& request) -> ui::MdiChild* {
    std::unique_ptr<views::RecordWindow> window =
        views::RecordWindow::Create(TheFrame()->league(), request);
    if (!window) return nullptr;
    views::RecordWindow* record = window.get();
    QObject::connect(record, &views::RecordWindow::replayRequested, record,
                     [record](int line) { ReplayHistoryLine(*record, line); });
    return window.release();
  };
  hooks.createStatisticsWindow = [](int division) {
    return views::CreateStatisticsChild(TheFrame()->league(), division);
  };
  hooks.createOddsWindow = [](const engine::BoutRequest& request) -> ui::MdiChild* {
    return views::OddsWindow::Create(request).release();
  };
  hooks.createRankingsWindow = [](records::Division division) -> ui::MdiChild* {
    return views::RankingsWindow::Create(TheFrame()->league(), division).release();
  };
  hooks.createChampionshipsWindow = []() -> ui::MdiChild* {
    return views::ChampionshipsWindow::Create(TheFrame()->league()).release();
  };
}

void InstallDefaultHooks() {
  FrameHooks& hooks = Hooks();

  hooks.createDefaultSetup = [] { return ui::CreateDefaultSetup(); };
  hooks.printerSetup = [](QWidget* frame,
                          const ui::SetupBlock* current) -> std::unique_ptr<ui::SetupBlock> {
    std::unique_ptr<ui::SetupBlock> chosen;
    // Cancelled and NotCreated keep the old block.
    if (ui::PrinterSetupDialog(frame, ui::kSetupModeHideNullPort, current, chosen) ==
        ui::SetupResult::Chosen) {
      return chosen;
    }
    return nullptr;
  };
  hooks.printBoutPane = [](QWidget* frame, ui::TextPane& pane, const QString& title,
                           const ui::SetupBlock* setup) {
    ui::PrintBoutPane(frame, &pane, title, setup);
  };

  InstallWindowHooks();
  hooks.confirm = [](QWidget* frame, const QString& question) {
    return AskBeforeDestroying(frame, ui::LoadText(kStrUndoCaption).trimmed(), question.trimmed());
  };
  hooks.runSeason = [](QWidget* frame, records::Division division, int rounds) {
    return views::RunSeasonDialog(frame, TheFrame()->league(), division, rounds);
  };
  hooks.editBoxers = [](QWidget* frame, records::Division division, int rounds,
                        const std::function<void(const views::BoxerSaved&)>& saved) {
    views::RunBoxerEditor(frame, TheFrame()->league(), division, rounds, saved);
  };
  hooks.chooseTitleBout = [](QWidget* frame,
                             records::Division division) -> std::unique_ptr<engine::BoutRequest> {
    views::TitleBoutDialog dialog(frame, TheFrame()->league(), division);
    if (!dialog.ok() || dialog.exec() != QDialog::Accepted || !dialog.request()) return nullptr;
    return std::make_unique<engine::BoutRequest>(*dialog.request());
  };
  hooks.chooseLeagueFolder = [](QWidget* frame, const QString& caption, const std::string& start,
                                bool newFolder) -> std::optional<std::string> {
    QFileDialog dialog(frame, caption, QString::fromStdString(start));
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (newFolder) {
      // A new league's folder is named as a file to save is: it is made with the league.
      dialog.setAcceptMode(QFileDialog::AcceptSave);
      dialog.setFileMode(QFileDialog::AnyFile);
      dialog.setOption(QFileDialog::DontConfirmOverwrite);
      dialog.setLabelText(QFileDialog::Accept, ui::LoadText(kStrMakeLeagueButton));
      dialog.setLabelText(QFileDialog::FileName, ui::LoadText(kStrLeagueFolderLabel));
    } else {
      dialog.setFileMode(QFileDialog::Directory);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
      return std::nullopt;
    }
    return dialog.selectedFiles().front().toStdString();
  };
  // Opening or making a league loses nothing: Yes is the default.
  hooks.askLeague = [](QWidget* frame, const QString& caption, const QString& question) {
    return QMessageBox::question(frame, caption, question, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::Yes) == QMessageBox::Yes;
  };
}

}  // namespace ringwald::app
