// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/frame.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QStyle>

#include "app/app_strings.h"
#include "app/bout_replay.h"
#include "app/dialogs.h"
#include "app/fight_card.h"
#include "app/help_viewer.h"
#include "app/icons.h"
#include "app/league_choice.h"
#include "app/league_start.h"
#include "app/mdi.h"
#include "data/league_folder.h"
#include "data/titles.h"
#include "engine/bout.h"
#include "resources/accelerators.h"
#include "resources/command_ids.h"
#include "resources/error_report.h"
#include "resources/menus.h"
#include "resources/string_table.h"
#include "ui/colors.h"
#include "ui/mdi_child.h"
#include "ui/pane_font.h"
#include "ui/printing.h"
#include "ui/qt_text.h"
#include "ui/setup_block.h"
#include "ui/status_line.h"
#include "ui/text_pane.h"
#include "views/championships_window.h"
#include "views/record_window.h"
#include "views/statistics_window.h"

namespace ringwald::app {
namespace {

using namespace resources;

constexpr const char* kModule = "MAIN";
// One border: the separator's width and the gap between the bar and the MDI area.
constexpr int kBorder = 1;

// Set first thing in the constructor and cleared in the destructor, so TheFrame() is null outside
// the frame's life and callers must allow for that.
Frame* g_frame = nullptr;

// A local static is made on first use, so hooks can be installed before there is a frame.
// createDefaultSetup has to be: the constructor asks for it once.
FrameHooks& HookStorage() {
  static FrameHooks hooks;
  return hooks;
}

// A popup title without the leading backspace: a menu bar here keeps its popups in one row from
// the left, so the Help popup is simply the last one.
QString PopupTitle(std::string_view text) {
  if (!text.empty() && text.front() == kMenuRightJustify) text.remove_prefix(1);
  return ui::FromUtf8(text);
}

// The key sequence of an accelerator entry: virtual keys as they are, character codes below 32
// as Control with the letter ('@' + code).
QKeySequence SequenceOf(const Accelerator& entry) {
  Qt::KeyboardModifiers modifiers = entry.control ? Qt::ControlModifier : Qt::NoModifier;
  if (entry.type == AcceleratorType::Character) {
    // Code 3, for example, becomes Key_At + 3, which is Key_C, and so Ctrl+C. The entry's own
    // control flag plays no part for character entries.
    if (entry.key > 0 && entry.key < 32) {
      return QKeySequence(QKeyCombination(Qt::ControlModifier, Qt::Key(Qt::Key_At + entry.key)));
    }
    return QKeySequence(QKeyCombination(Qt::Key(entry.key)));
  }
  Qt::Key key = Qt::Key_unknown;
  // Qt numbers its function keys consecutively, so the distance from F1 carries over: kVkF1 + 5
  // gives Key_F6. A virtual key that is neither F1 to F12 nor Insert stays Key_unknown.
  if (entry.key >= kVkF1 && entry.key <= kVkF12) key = Qt::Key(Qt::Key_F1 + (entry.key - kVkF1));
  if (entry.key == kVkInsert) key = Qt::Key_Insert;
  return QKeySequence(QKeyCombination(modifiers, key));
}

// Searches depth first and returns the first match. An entry that opens a submenu is searched
// rather than compared, so a command is found however deeply it is nested; null means the menu
// does not hold it.
QAction* FindAction(const QMenu* menu, int command) {
  for (QAction* action : menu->actions()) {
    if (action->menu()) {
      if (QAction* inner = FindAction(action->menu(), command)) return inner;
    } else if (ui::CommandIdOf(action) == command) {
      return action;
    }
  }
  return nullptr;
}

}  // namespace

FrameHooks& Hooks() { return HookStorage(); }

QRect FirstFrameGeometry(const QRect& available, int statisticsWidth) {
  const int width =
      std::min(available.width(), std::max(available.width() * 3 / 4, statisticsWidth));
  const int height = available.height() * 3 / 4;
  const int x = available.x() + std::min(available.width() / 16, available.width() - width);
  return QRect(x, available.y() + available.height() / 16, width, height);
}

void FitToScreen(QWidget& frame) {
  QScreen* screen = frame.screen() ? frame.screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect available = screen->availableGeometry();
  // The window manager's frame around the client area, as far as it is known yet.
  const QMargins decoration(frame.geometry().left() - frame.frameGeometry().left(),
                            frame.geometry().top() - frame.frameGeometry().top(),
                            frame.frameGeometry().right() - frame.geometry().right(),
                            frame.frameGeometry().bottom() - frame.geometry().bottom());
  const QRect room = available.marginsRemoved(decoration);
  QRect client = frame.geometry();
  client.setWidth(std::min(client.width(), room.width()));
  client.setHeight(std::min(client.height(), room.height()));
  client.moveLeft(std::clamp(client.left(), room.left(), room.right() - client.width() + 1));
  client.moveTop(std::clamp(client.top(), room.top(), room.bottom() - client.height() + 1));
  if (client != frame.geometry()) frame.setGeometry(client);
}

Frame* TheFrame() { return g_frame; }

// The frame's client area: it lays the fixed children out by hand and draws the separator.
class Frame::Client : public QWidget {
 public:
  explicit Client(Frame& frame) : QWidget(&frame), m_frame(frame) {
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor::fromRgb(ui::kLightGray));
    setPalette(palette);
  }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    m_frame.relayout();
  }
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setPen(QPen(Qt::white, kBorder, Qt::SolidLine, Qt::FlatCap));
    // The line falls on the row just below the bar, which relayout() keeps free by starting the
    // MDI area one border lower. With the bar hidden that is row 0.
    const int y = m_frame.barHeight();
    painter.drawLine(QPoint(0, y), QPoint(width(), y));
  }

 private:
  Frame& m_frame;
};

Frame::Frame(data::League league, QWidget* parent)
    : QMainWindow(parent),
      m_league(std::make_unique<data::League>(std::move(league))),
      m_postings(std::make_unique<data::PostingAction>(*m_league)) {
  g_frame = this;
  updateTitle();
  setRecentLeagues({});
  setWindowIcon(ApplicationIcon());
  setObjectName(QStringLiteral("RWald2:Main"));

  m_client = new Client(*this);
  setCentralWidget(m_client);

  // While the frame is made: its menu, the MDI area and the printer setup block.
  setMenuAndAccelerators(kAcceleratorsFrame, kMenuFrame);
  m_mdiArea = new QMdiArea(m_client);
  m_mdiArea->setObjectName(QStringLiteral("mdiclient"));
  m_mdiArea->setActivationOrder(QMdiArea::StackingOrder);
  // Scroll bars whenever a child reaches past the area, so no part of it is out of reach.
  m_mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  m_mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  connect(m_mdiArea, &QMdiArea::subWindowActivated, this, &Frame::onSubWindowActivated);
  if (Hooks().createDefaultSetup) m_setup = Hooks().createDefaultSetup();

  // Default placement: see FirstFrameGeometry. On a display exactly 640 pixels wide the frame
  // takes the whole width but one pixel.
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    setGeometry(
        FirstFrameGeometry(screen->availableGeometry(), views::StatisticsWindow::FullWidth()));
    if (screen->geometry().width() == 640) setGeometry(0, geometry().y(), 639, geometry().height());
  }

  m_helpPath = data::ShippedDataFolder() + "/";
  m_helpPath += kHelpDocument;

  m_statusLine = ui::CreateStatusLine(m_client);
  m_statusLine->setMdiArea(m_mdiArea);
  for (QMenu* popup : currentPopups()) m_statusLine->watchMenu(popup);

  m_fightCard = new FightCard(*this);
  m_fightCard->show();
  relayout();
}

Frame::~Frame() {
  // Children destroyed with the frame find no frame to give its menu back to.
  g_frame = nullptr;
}

// Takes ownership and destroys the previous block. Null is allowed and leaves the frame without a
// printer setup.
void Frame::setSetup(std::unique_ptr<ui::SetupBlock> setup) { m_setup = std::move(setup); }

void Frame::replaceLeague(data::League league) {
  // The windows read the league they were opened on: none may outlive it.
  CloseAllChildren(m_mdiArea);
  m_postings.reset();
  m_league = std::make_unique<data::League>(std::move(league));
  m_postings = std::make_unique<data::PostingAction>(*m_league);
  m_recentLeagues = WithRecentLeague(m_recentLeagues, QString::fromStdString(m_league->folder()));
  updateTitle();
  if (m_fightCard) m_fightCard->refill();
}

void Frame::setRecentLeagues(const QStringList& folders) {
  QStringList recent;
  for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder) {
    if (!folder->isEmpty()) recent = WithRecentLeague(recent, *folder);
  }
  // A league that could not be opened at start is not one to come back to.
  if (data::HoldsLeague(m_league->folder())) {
    recent = WithRecentLeague(recent, QString::fromStdString(m_league->folder()));
  }
  m_recentLeagues = recent;
}

void Frame::updateTitle() {
  // " Ringwald - ~/leagues/1991": the program and the league it works on.
  QString title = ui::LoadText(kStrFrameTitleWithLeague);
  title.replace(title.indexOf(QLatin1String("%s")), 2, ui::LoadText(kStrFrameTitle));
  title.replace(title.indexOf(QLatin1String("%s")), 2, LeagueDisplayName(m_league->folder()));
  setWindowTitle(title);
}

int Frame::barHeight() const {
  // isHidden() rather than isVisible(), because a bar that has been shown is still not visible
  // until the frame itself is, and its height must count in the layout before then.
  return (m_fightCard && !m_fightCard->isHidden()) ? m_fightCard->height() : 0;
}

// Example: with a client 1000 high, a bar of 40 and a status line of 20, the MDI area starts at 41
// and is 1000 - 40 - 18 - 1 = 941 high. It ends at 982, two borders beyond the client height less
// the line height.
void Frame::relayout() {
  // The client can be resized while the constructor is still at work. The bar and the status line
  // are made later still, so each is tested separately below.
  if (!m_client || !m_mdiArea) return;
  const int width = m_client->width();
  const int clientHeight = m_client->height();
  int top = 0;
  int height = clientHeight;
  if (m_fightCard && !m_fightCard->isHidden()) {
    m_fightCard->move(0, 0);
    top += m_fightCard->height();
    height -= m_fightCard->height();
  }
  if (m_statusLine) {
    m_statusLine->place(width, clientHeight);
    height -= m_statusLine->lineHeight() - 2 * kBorder;
  }
  top += kBorder;
  m_mdiArea->setGeometry(0, top, width, height - kBorder);
  // The separator's row follows the bar's height, so the client has to be repainted even when its
  // own size is unchanged.
  m_client->update();
}

const Frame::MenuSet& Frame::menuSet(int menuId) {
  auto it = m_menus.find(menuId);
  if (it != m_menus.end()) return it->second;

  // Each menu is made once, the first time it is wanted, and kept for the run.
  MenuSet set;
  // Held in a std::function so that it can call itself for nested popups. It captures locals by
  // reference and must not outlive this call; the connected lambdas do outlive it and therefore
  // copy what they need.
  std::function<QMenu*(const MenuItem&, QWidget*)> build = [&](const MenuItem& item,
                                                               QWidget* parent) {
    QMenu* menu = new QMenu(PopupTitle(item.text), parent);
    for (const MenuItem& entry : item.items) {
      switch (entry.kind) {
        case MenuItemKind::Command: {
          QAction* action = menu->addAction(ui::FromUtf8(entry.text));
          action->setData(entry.command);
          const int command = entry.command;
          connect(action, &QAction::triggered, this, [this, command] { dispatchCommand(command); });
          break;
        }
        case MenuItemKind::Separator:
          menu->addSeparator();
          break;
        case MenuItemKind::Popup:
          menu->addMenu(build(entry, menu));
          break;
      }
    }
    // Connected for nested popups too, so enabled states, check marks and the window list are
    // worked out afresh each time a popup opens instead of being tracked in between.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { initMenuPopup(menu); });
    return menu;
  };
  for (const MenuItem& item : FindMenu(menuId)) {
    // Only popups go on the menu bar; a plain command or separator at the top level of the
    // resource is left out.
    if (item.kind != MenuItemKind::Popup) continue;
    QMenu* popup = build(item, this);
    set.popups.push_back(popup);
  }
  // The window list goes into the last popup that holds Tile Horizontally.
  for (auto p = set.popups.rbegin(); p != set.popups.rend(); ++p) {
    if (FindAction(*p, kCmdTileHorizontally)) {
      set.windowPopup = *p;
      break;
    }
  }
  if (m_statusLine) {
    for (QMenu* popup : set.popups) m_statusLine->watchMenu(popup);
  }
  return m_menus.emplace(menuId, std::move(set)).first->second;
}

// Makes the actions of a table once and leaves them disabled; setMenuAndAccelerators() turns them
// on. Several tables may use the same key, and Qt would treat it as ambiguous if the actions of
// two of them were enabled together.
void Frame::buildAcceleratorTable(int acceleratorId) {
  if (m_accelerators.count(acceleratorId)) return;
  std::vector<QAction*> actions;
  for (const Accelerator& entry : FindAcceleratorTable(acceleratorId)) {
    auto* action = new QAction(this);
    action->setShortcut(SequenceOf(entry));
    action->setShortcutContext(Qt::WindowShortcut);
    action->setData(entry.command);
    action->setEnabled(false);
    const int command = entry.command;
    connect(action, &QAction::triggered, this, [this, command] { dispatchCommand(command); });
    // A window shortcut works only while its action belongs to a widget of that window, hence the
    // frame.
    addAction(action);
    actions.push_back(action);
  }
  m_accelerators.emplace(acceleratorId, std::move(actions));
}

// Accelerators and menu can change independently. An unknown or empty accelerator table returns
// false with no accelerators in force and the menu untouched; an unknown menu id keeps the present
// menu but still returns true.
bool Frame::setMenuAndAccelerators(int acceleratorId, int menuId) {
  // The old table goes off before anything else. When the same table is asked for again, its
  // actions are simply enabled again below.
  if (auto current = m_accelerators.find(m_acceleratorId); current != m_accelerators.end()) {
    for (QAction* action : current->second) action->setEnabled(false);
  }
  if (FindAcceleratorTable(acceleratorId).empty()) {
    m_acceleratorId = 0;
    return false;
  }
  buildAcceleratorTable(acceleratorId);
  for (QAction* action : m_accelerators[acceleratorId]) action->setEnabled(true);
  m_acceleratorId = acceleratorId;

  if (menuId != m_menuId && !FindMenu(menuId).empty()) {
    if (auto old = m_menus.find(m_menuId); old != m_menus.end()) {
      // This only detaches the popup from the bar. The frame still owns it, and m_menus keeps it
      // for the next time the menu is wanted.
      for (QMenu* popup : old->second.popups) menuBar()->removeAction(popup->menuAction());
    }
    for (QMenu* popup : menuSet(menuId).popups) menuBar()->addMenu(popup);
    m_menuId = menuId;
  }
  menuBar()->update();
  update();
  return true;
}

std::vector<QMenu*> Frame::currentPopups() const {
  auto it = m_menus.find(m_menuId);
  return it == m_menus.end() ? std::vector<QMenu*>{} : it->second.popups;
}

QAction* Frame::menuAction(int command) const {
  for (QMenu* popup : currentPopups()) {
    if (QAction* action = FindAction(popup, command)) return action;
  }
  return nullptr;
}

// The fight-card bar compares key presses with this list to hold back the frame's accelerators
// while it has the keyboard, so it must contain just the table in force.
std::vector<QAction*> Frame::acceleratorActions() const {
  auto it = m_accelerators.find(m_acceleratorId);
  return it == m_accelerators.end() ? std::vector<QAction*>{} : it->second;
}

void Frame::initMenuPopup(QMenu* popup) {
  QAction* print = FindAction(popup, kCmdPrintBout);
  QAction* copy = FindAction(popup, kCmdCopy);
  if (print || copy) {
    QMdiSubWindow* active = m_mdiArea->currentSubWindow();
    if (!active) {
      ReportInternalError(kModule, __LINE__);
    } else if (print) {
      print->setEnabled(!active->isMinimized());
    } else {
      QAction* selectAll = FindAction(popup, kCmdSelectAll);
      ui::MdiChild* child = ChildOf(active);
      ui::TextPane* pane = child ? child->pane() : nullptr;
      const bool iconic = active->isMinimized();
      copy->setEnabled(!iconic && pane && !pane->selection().empty());
      if (selectAll) selectAll->setEnabled(!iconic);
    }
  }
  // The Sort popup checks the order the active Statistics window shows.
  if (FindAction(popup, kCmdSortByName)) {
    const ui::MdiChild* child = ActiveChild(m_mdiArea);
    const int current = child && child->info().kind == ui::ChildKind::Statistics
                            ? kCmdSortByName + child->info().sortIndex()
                            : -1;
    for (QAction* action : popup->actions()) {
      if (!IsSortCommand(ui::CommandIdOf(action))) continue;
      action->setCheckable(true);
      action->setChecked(ui::CommandIdOf(action) == current);
    }
  }
  if (FindAction(popup, kCmdNewLeague)) fillRecentLeagues(popup);
  auto set = m_menus.find(m_menuId);
  if (set != m_menus.end() && popup == set->second.windowPopup) fillWindowList(popup);
}

void Frame::fillRecentLeagues(QMenu* popup) {
  for (QAction* action : m_recentLeagueActions) {
    if (QWidget* owner = qobject_cast<QWidget*>(action->parent())) owner->removeAction(action);
    delete action;
  }
  m_recentLeagueActions.clear();
  // Right after New League, before the separator that ends the league folder commands; the open
  // league first, checked.
  const QList<QAction*> actions = popup->actions();
  const auto newLeague = std::find_if(actions.begin(), actions.end(), [](const QAction* action) {
    return ui::CommandIdOf(action) == kCmdNewLeague;
  });
  if (newLeague == actions.end()) return;
  QAction* before = newLeague + 1 != actions.end() ? *(newLeague + 1) : nullptr;
  for (qsizetype i = 0; i < m_recentLeagues.size(); ++i) {
    // An "&" in a folder's name stands for itself, not for a mnemonic.
    QString name = LeagueDisplayName(m_recentLeagues[i].toStdString());
    name.replace(QLatin1Char('&'), QLatin1String("&&"));
    auto* action = new QAction(QStringLiteral("&%1 ").arg(i + 1) + name, popup);
    const int command = kCmdFirstRecentLeague + static_cast<int>(i);
    action->setData(command);
    action->setCheckable(true);
    action->setChecked(i == 0);
    connect(action, &QAction::triggered, this, [this, command] { dispatchCommand(command); });
    popup->insertAction(before, action);
    m_recentLeagueActions.push_back(action);
  }
}

void Frame::openRecentLeague(int index) {
  if (index < 0 || index >= m_recentLeagues.size()) return;
  (void)OpenLeagueFolder(*this, m_recentLeagues[index].toStdString(), LeagueRequest::Open);
}

void Frame::fillWindowList(QMenu* popup) {
  for (QAction* action : m_windowListActions) {
    if (QWidget* owner = qobject_cast<QWidget*>(action->parent())) owner->removeAction(action);
    delete action;
  }
  m_windowListActions.clear();
  const QList<QMdiSubWindow*> windows = m_mdiArea->subWindowList(QMdiArea::CreationOrder);
  if (windows.isEmpty()) return;
  m_windowListActions.push_back(popup->addSeparator());
  QMdiSubWindow* active = m_mdiArea->currentSubWindow();
  // Nine children, the active one always among them; with more open, "More Windows..." lists
  // them all.
  const std::vector<QMdiSubWindow*> listed = WindowListEntries(m_mdiArea);
  for (std::size_t i = 0; i < listed.size(); ++i) {
    const QString number = QStringLiteral("&%1 ").arg(i + 1);
    QAction* action = popup->addAction(number + listed[i]->windowTitle());
    const int command = kCmdFirstChild + static_cast<int>(i);
    action->setData(command);
    action->setCheckable(true);
    action->setChecked(listed[i] == active);
    connect(action, &QAction::triggered, this, [this, command] { dispatchCommand(command); });
    m_windowListActions.push_back(action);
  }
  if (windows.size() > kWindowListLength) {
    QAction* more = popup->addAction(ui::LoadText(kStrMoreWindows));
    const int command = kCmdFirstChild + kWindowListLength;
    more->setData(command);
    connect(more, &QAction::triggered, this, [this, command] { dispatchCommand(command); });
    m_windowListActions.push_back(more);
  }
}

void Frame::onSubWindowActivated(QMdiSubWindow* window) {
  // Deactivation alone changes no menu: menu 80 comes back only when the last child goes.
  const ui::MdiChild* child = ChildOf(window);
  if (!child) return;
  switch (child->info().kind) {
    case ui::ChildKind::Bout:
      SetChildMenu(kAcceleratorsBout, kMenuBout);
      break;
    case ui::ChildKind::Statistics:
      SetChildMenu(kAcceleratorsStatistics, kMenuStatistics);
      break;
    case ui::ChildKind::Record:
      SetChildMenu(kAcceleratorsRecord, kMenuRecord);
      break;
    case ui::ChildKind::Odds:
      SetChildMenu(kAcceleratorsOdds, kMenuOdds);
      break;
    case ui::ChildKind::Rankings:
      SetChildMenu(kAcceleratorsRankings, kMenuRankings);
      break;
    case ui::ChildKind::Championships:
      SetChildMenu(kAcceleratorsChampionships, kMenuChampionships);
      break;
    default:
      break;
  }
}

void Frame::copyOrSelectAll(int command) {
  // The target is the widget with the keyboard focus, not the active child. If it is neither a
  // text pane nor a plain text editor, the command does nothing.
  QWidget* focus = QApplication::focusWidget();
  if (auto* pane = qobject_cast<ui::TextPane*>(focus)) {
    if (command == kCmdCopy) {
      pane->copySelection();
    } else {
      pane->setSelection(0, ui::TextPane::kSelectionToEnd);
    }
  } else if (auto* edit = qobject_cast<QPlainTextEdit*>(focus)) {
    if (command == kCmdCopy) {
      edit->copy();
    } else {
      edit->selectAll();
    }
  }
}

void Frame::openStatistics(records::Division division) {
  bool found = false;
  if (FindStatisticsChild(m_mdiArea, division, FindMode::Activate, found) && !found) {
    ChildParam param;
    param.division = division;
    CreateChild(kStrStatisticsClass, param);
  }
}

int Frame::leagueDivision() const {
  if (const ui::MdiChild* active = ActiveChild(m_mdiArea)) {
    const auto kind = active->info().kind;
    if (kind == ui::ChildKind::Statistics || kind == ui::ChildKind::Rankings)
      return active->info().division;
  }
  // A list without a selection has index -1, which becomes division 0.
  return m_fightCard ? std::max(0, m_fightCard->weightClassList()->currentIndex()) : 0;
}

void Frame::openOdds() {
  if (!m_fightCard) return;
  const int first = m_fightCard->firstBoxerList()->currentIndex();
  const int second = m_fightCard->secondBoxerList()->currentIndex();
  // readPair() refuses the same cases, but testing them first lets the user be told why; a false
  // from readPair() below then means a boxer could not be read.
  if (first < 0 || second < 0 || first == second) {
    ShowMessage(kMsgOddsNeedTwoBoxers);
    return;
  }
  // The request is freed when this function returns, so param.bout is good only during
  // CreateChild(). An Odds window must not keep the pointer.
  auto request = std::make_unique<engine::BoutRequest>();
  if (!m_fightCard->readPair(*request)) return;
  ChildParam param;
  param.bout = request.get();
  CreateChild(kStrOddsClass, param);
}

void Frame::openRankings(records::Division division) {
  bool found = false;
  if (FindRankingsChild(m_mdiArea, division, FindMode::Activate, found) && !found) {
    ChildParam param;
    param.division = division;
    CreateChild(kStrRankingsClass, param);
  }
}

void Frame::runSeason() {
  if (!Hooks().runSeason || !m_fightCard) return;
  // The title bouts counted before and after tell whether the season ended with one.
  data::Championships titles;
  const std::size_t titleBouts =
      data::ReadChampionships(league(), titles) ? titles.titleBouts.size() : 0;
  const records::Division division = Hooks().runSeason(
      this, m_fightCard->weightClassList()->currentIndex(), m_fightCard->rounds());
  if (division < 0) return;
  RefreshDivisionChildren(m_mdiArea, division);
  openStatistics(division);
  openRankings(division);
  if (data::ReadChampionships(league(), titles) && titles.titleBouts.size() > titleBouts) {
    openChampionships();
    if (auto* window = qobject_cast<views::ChampionshipsWindow*>(ActiveChild(m_mdiArea))) {
      window->selectDivision(division);
    }
  }
}

void Frame::openChampionships() {
  bool found = false;
  if (FindChampionshipsChild(m_mdiArea, FindMode::Activate, found) && !found) {
    CreateChild(kStrChampionshipsClass, ChildParam{});
  }
}

void Frame::fightTitleBout() {
  if (!Hooks().chooseTitleBout) return;
  std::unique_ptr<engine::BoutRequest> request = Hooks().chooseTitleBout(this, leagueDivision());
  if (!request) return;
  ChildParam param;
  param.bout = request.get();
  param.title = true;
  CreateChild(kStrBoutClass, param);
}

void Frame::editBoxers() {
  if (!Hooks().editBoxers || !m_fightCard) return;
  const int rounds = m_fightCard->rounds() ? m_fightCard->rounds() : 12;
  // A saved boxer shows at once in every window of his class and on the fight card, which keeps
  // the boxers chosen on it.
  Hooks().editBoxers(this, leagueDivision(), rounds, [this](const views::BoxerSaved& change) {
    RefreshDivisionChildren(m_mdiArea, change.division);
    m_fightCard->boxerSaved(change);
  });
}

void Frame::printerSetup() {
  if (!Hooks().printerSetup) return;
  // The hook sees the current block, possibly null. A null result keeps the current block.
  std::unique_ptr<ui::SetupBlock> block = Hooks().printerSetup(this, m_setup.get());
  if (block) m_setup = std::move(block);
}

void Frame::dispatchCommand(int command) {
  runCommand(command);
  saySetAsideBouts();
}

void Frame::saySetAsideBouts() { SaySetAsideBouts(m_league->takeSetAsideNotes()); }

void Frame::runCommand(int command) {
  ui::MdiChild* active = ActiveChild(m_mdiArea);
  switch (command) {
    case kCmdHelpIndex:
    case kCmdHelpOnHelp: {
      const bool shown =
          ShowHelp(this, m_helpPath, command == kCmdHelpIndex ? kHelpIndex : kHelpHelpOnHelp);
      if (!shown) ReportInternalError(kModule, __LINE__);
      return;
    }
    case kCmdAbout:
    case kCmdRatingSheet:
      RunDialog(command, this);
      return;
    case kCmdExit:
      close();
      return;
    case kCmdCopy:
    case kCmdSelectAll:
      copyOrSelectAll(command);
      return;
    case kCmdPrinterSetup:
      printerSetup();
      return;
    case kCmdOpenLeague:
      ChooseLeague(*this, LeagueRequest::Open);
      return;
    case kCmdNewLeague:
      ChooseLeague(*this, LeagueRequest::New);
      return;
    case kCmdPrintBout:
      if (active && active->pane() && Hooks().printBoutPane) {
        Hooks().printBoutPane(this, *active->pane(), active->windowTitle(), m_setup.get());
      }
      return;
    case kCmdPrintStats:
    case kCmdPrintRecord:
    case kCmdPrintOdds:
    case kCmdPrintRankings:
    case kCmdPrintChampionships:
      if (active) {
        // A frame without printer hands the child an empty block, which cannot print.
        if (m_setup) {
          active->print(*m_setup);
        } else {
          active->print(ui::SetupBlock{});
        }
      }
      return;
    case kCmdPrintPreview:
      if (active) {
        if (const std::optional<ui::PrintContent> content = active->printContent()) {
          // A Bout window's job belongs to the frame, as its printing does.
          QWidget* owner = active;
          if (active->info().kind == ui::ChildKind::Bout) owner = this;
          const ui::SetupBlock none;
          ui::PreviewContent(owner, *content, m_setup ? m_setup.get() : &none);
        }
      }
      return;
    case kCmdCopyWindow:
      if (active) active->copyWindow();
      return;
    case kCmdOdds:
      openOdds();
      return;
    case kCmdRankings:
      openRankings(leagueDivision());
      return;
    case kCmdSeason:
      runSeason();
      return;
    case kCmdUndoLastBout:
      UndoLastBout(league(), this, m_mdiArea);
      return;
    case kCmdTitleBout:
      fightTitleBout();
      return;
    case kCmdChampionships:
      openChampionships();
      return;
    case kCmdBoxers:
      editBoxers();
      return;
    case kCmdReplayBout:
      if (auto* record = qobject_cast<views::RecordWindow*>(active)) record->replayCurrentLine();
      return;
    case kCmdTileHorizontally:
      m_mdiArea->tileSubWindows();
      return;
    case kCmdCascade:
      CascadeChildren(m_mdiArea);
      return;
    case kCmdArrangeIcons:
      ArrangeIcons(m_mdiArea);
      return;
    case kCmdCloseAll:
      CloseAllChildren(m_mdiArea);
      return;
    case kCmdTileVertically:
      TileVertically(m_mdiArea);
      return;
    default:
      break;
  }
  if (IsRecentLeagueCommand(command)) {
    openRecentLeague(command - kCmdFirstRecentLeague);
  } else if (IsStatisticsCommand(command)) {
    openStatistics(command - kCmdStatisticsFirst);
  } else if (IsSortCommand(command)) {
    if (active && active->info().kind == ui::ChildKind::Statistics) {
      views::SortStatisticsChild(*active, command);
    }
  } else if (command >= kCmdFirstChild) {
    const QList<QMdiSubWindow*> windows = m_mdiArea->subWindowList(QMdiArea::CreationOrder);
    const qsizetype index = command - kCmdFirstChild;
    if (index == kWindowListLength && windows.size() > kWindowListLength) {
      ChooseWindowFromList(this, m_mdiArea);
      return;
    }
    const std::vector<QMdiSubWindow*> listed = WindowListEntries(m_mdiArea);
    if (index < static_cast<qsizetype>(listed.size()))
      m_mdiArea->setActiveSubWindow(listed[static_cast<std::size_t>(index)]);
  }
}

}  // namespace ringwald::app
