// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window: the fight-card bar at the top, a separator line one pixel high, the MDI area
// with the Bout, Record, Statistics, Odds and Rankings windows, and the status line at the bottom,
// laid out by hand on every resize. It carries the menus and accelerator tables (menu 80 with
// table 70 while no child is active, the active child kind's otherwise) and dispatches every
// command by its id (dispatchCommand; resources/command_ids.h names them).
//
// The parts that tests replace (the window factories, the Season dialog, the printer and its
// dialog, the question box) are reached through FrameHooks (Hooks()); InstallDefaultHooks() sets
// the program's own, and tests set their stand-ins or leave a hook empty.

#include <QMainWindow>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/league.h"
#include "data/posting.h"
#include "records/division.h"
#include "views/boxer_saved.h"
#include "views/record_request.h"

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;

namespace ringwald::ui {
class MdiChild;
class StatusLine;
class TextPane;
struct SetupBlock;
}  // namespace ringwald::ui

namespace ringwald::engine {
struct BoutRequest;
}

namespace ringwald::app {

class FightCard;

// The parts of the frame that tests replace: the factories of the Record, Statistics, Odds and
// Rankings windows, the Season dialog, the default printer, the Printer Setup dialog, printing a
// Bout window and the yes-or-no question. An empty hook makes its command do nothing (a missing
// window factory: no window).
struct FrameHooks {
  // A new Record window for the request, filled, or nullptr when its creation failed (it has
  // reported why). Not yet in the MDI area; CreateChild adds and activates it.
  std::function<ui::MdiChild*(const views::RecordRequest& request)> createRecordWindow;
  // A new Statistics window of the division, filled in name order, or nullptr (as above).
  std::function<ui::MdiChild*(records::Division division)> createStatisticsWindow;
  // The system's default printer as a setup block, nullptr when there is none. Called once, while
  // the frame is made.
  std::function<std::unique_ptr<ui::SetupBlock>()> createDefaultSetup;
  // The Printer Setup dialog over `frame` for the current block (nullptr when none): returns a
  // new block to replace it, or nullptr when the dialog was cancelled or could not open.
  std::function<std::unique_ptr<ui::SetupBlock>(QWidget* frame, const ui::SetupBlock* current)>
      printerSetup;
  // The League popup's windows: an Odds window for the pair, and a division's Rankings window;
  // nullptr as above.
  std::function<ui::MdiChild*(const engine::BoutRequest& request)> createOddsWindow;
  std::function<ui::MdiChild*(records::Division division)> createRankingsWindow;
  // The Season dialog over `frame`, opened on the fight card's division and length. Returns the
  // division whose bouts were posted (some or all of them), or -1 when none was.
  std::function<int(QWidget* frame, records::Division division, int rounds)> runSeason;
  // The Championships window, filled, or nullptr (as the factories above).
  std::function<ui::MdiChild*()> createChampionshipsWindow;
  // The Title Bout dialog over `frame`, opened on `division`: the bout chosen, or nullptr when
  // it was cancelled.
  std::function<std::unique_ptr<engine::BoutRequest>(QWidget* frame, records::Division division)>
      chooseTitleBout;
  // Prints a Bout window's pane with its title on the block's printer (block may be nullptr).
  std::function<void(QWidget* frame, ui::TextPane& pane, const QString& title,
                     const ui::SetupBlock* setup)>
      printBoutPane;
  // The Boxers dialog over `frame`, opened on `division` with chances over bouts of `rounds`;
  // `saved` is called with what changed after each save, while the dialog is open.
  std::function<void(QWidget* frame, records::Division division, int rounds,
                     const std::function<void(const views::BoxerSaved&)>& saved)>
      editBoxers;
  // Asks the user `question` (yes or no) over `frame`; true for yes.
  std::function<bool(QWidget* frame, const QString& question)> confirm;
  // The folder chooser of Open League and New League over `frame`, with its `caption`, opened at
  // `start`; for a new league (`newFolder`) the name of a folder that need not exist yet may be
  // typed. The folder chosen, or nullopt when it was cancelled.
  std::function<std::optional<std::string>(QWidget* frame, const QString& caption,
                                           const std::string& start, bool newFolder)>
      chooseLeagueFolder;
  // Asks a question about the league folder chosen (yes or no, Yes the default); true for yes.
  std::function<bool(QWidget* frame, const QString& caption, const QString& question)> askLeague;
};

// Where the frame first opens on a screen whose available area is `available`: three quarters
// of it each way, a little in from its top left corner, and wider where a Statistics window of
// `statisticsWidth` needs it to show every column, but never wider than the screen.
QRect FirstFrameGeometry(const QRect& available, int statisticsWidth);
// Moves and shrinks the frame (its geometry kept from an earlier run, on a screen that may have
// changed since) so that it lies wholly on its screen's available area.
void FitToScreen(QWidget& frame);

// The program's hooks, read by the frame and CreateChild whenever a command needs one.
FrameHooks& Hooks();
// Fills the hooks that the views, printing and setup libraries linked into the program provide.
void InstallDefaultHooks();
// The part of InstallDefaultHooks that makes the program's own windows: Record (and the replay of
// its lines), Statistics, Odds and Rankings. Tests that want the real windows without printers,
// question boxes or the Season dialog call it alone.
void InstallWindowHooks();

class Frame : public QMainWindow {
  Q_OBJECT
 public:
  // The frame over `league`, which it holds until another takes its place (replaceLeague).
  explicit Frame(data::League league, QWidget* parent = nullptr);
  ~Frame() override;

  // The league the program works on.
  data::League& league() const { return *m_league; }
  // Puts `league` in the place of the one the program works on. Every window of the old league
  // is closed first; the fight card's lists are filled from the new one, the title bar names
  // its folder and it goes first in the recent leagues.
  void replaceLeague(data::League league);
  // The leagues opened lately, the open one first, at most resources::kRecentLeagues; setting
  // them keeps the open one first.
  const QStringList& recentLeagues() const { return m_recentLeagues; }
  void setRecentLeagues(const QStringList& folders);
  // The league the user chose last from the League popup, which the next run opens when it is
  // given no other; empty when he has chosen none.
  const std::string& chosenLeague() const { return m_chosenLeague; }
  void setChosenLeague(std::string folder) { m_chosenLeague = std::move(folder); }
  QMdiArea* mdiArea() const { return m_mdiArea; }
  FightCard* fightCard() const { return m_fightCard; }
  ui::StatusLine* statusLine() const { return m_statusLine; }
  // The printer setup block, nullptr when no default printer is configured.
  const ui::SetupBlock* setup() const { return m_setup.get(); }
  // Replaces the printer setup block (the printer kept from the last run).
  void setSetup(std::unique_ptr<ui::SetupBlock> setup);
  // The help document's index page: the shipped data folder, '/', the help document.
  const std::string& helpPath() const { return m_helpPath; }

  // Runs command `command` as a menu item or accelerator would; bouts that it set aside (a
  // posting, an undo or a season that found another program's bout cut short) are said after it.
  void dispatchCommand(int command);
  // Says once, in one box, the bouts that the league set aside since this was last called
  // (data::League::takeSetAsideNotes); nothing when there are none.
  void saySetAsideBouts();

  // The menu and accelerator table on the frame now (0 for no table).
  int currentMenuId() const { return m_menuId; }
  int currentAcceleratorId() const { return m_acceleratorId; }
  // Puts menu `menuId` and table `acceleratorId` on the frame. Returns false (the frame is
  // left without table, the menu unchanged) when the table does not exist.
  bool setMenuAndAccelerators(int acceleratorId, int menuId);
  // The popups of the menu on the frame now, and the action of `command` in them (nullptr when
  // the menu has none).
  std::vector<QMenu*> currentPopups() const;
  QAction* menuAction(int command) const;
  // The accelerator actions of the current table (their shortcuts are live).
  std::vector<QAction*> acceleratorActions() const;

  // Enables the items of `popup` as it opens: Print Fight Description, Copy and Select All by the
  // active child's state; fills the Window popup's list.
  void initMenuPopup(QMenu* popup);

  // Lays the fixed children out again for the current size.
  void relayout();
  // Height of the fight-card bar, and the top of the MDI area below the separator.
  int barHeight() const;

 private:
  class Client;
  struct MenuSet {
    std::vector<QMenu*> popups;
    QMenu* windowPopup = nullptr;  // the popup that holds 295, where the window list goes
  };

  const MenuSet& menuSet(int menuId);
  void buildAcceleratorTable(int acceleratorId);
  void fillWindowList(QMenu* popup);
  void fillRecentLeagues(QMenu* popup);
  void updateTitle();
  void onSubWindowActivated(QMdiSubWindow* window);
  void runCommand(int command);
  void copyOrSelectAll(int command);
  void openStatistics(records::Division division);
  void openOdds();
  void openRankings(records::Division division);
  void runSeason();
  void openChampionships();
  void fightTitleBout();
  void editBoxers();
  // The division the League commands work on: the active list window's, else the fight card's.
  int leagueDivision() const;
  void printerSetup();
  void openRecentLeague(int index);

  Client* m_client = nullptr;
  QMdiArea* m_mdiArea = nullptr;
  FightCard* m_fightCard = nullptr;
  ui::StatusLine* m_statusLine = nullptr;
  std::unique_ptr<ui::SetupBlock> m_setup;
  std::unique_ptr<data::League> m_league;
  // The session's postings are one action on the league (data::PostingAction): the files a bout
  // writes stay open between bouts, and only each bout's log entry waits for the disk. Ended
  // before the league it was opened on.
  std::unique_ptr<data::PostingAction> m_postings;
  QStringList m_recentLeagues;
  std::string m_chosenLeague;
  std::vector<QAction*> m_recentLeagueActions;
  std::string m_helpPath;
  std::map<int, MenuSet> m_menus;
  std::map<int, std::vector<QAction*>> m_accelerators;
  std::vector<QAction*> m_windowListActions;
  int m_menuId = 0;
  int m_acceleratorId = 0;
};

// The program's frame (the application state every window reads), nullptr before it exists.
Frame* TheFrame();

}  // namespace ringwald::app
