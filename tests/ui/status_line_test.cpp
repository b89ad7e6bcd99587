// SPDX-License-Identifier: GPL-3.0-or-later
// The status line: the hints of its tables for menu commands, popups, system-menu commands,
// window activation and the fight-card controls; clearing; its formatting, size and painting.

#include "ui/status_line.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

#include "resources/command_ids.h"
#include "resources/string_table.h"
#include "ui/mdi_child.h"
#include "ui/pane_font.h"
#include "ui/status_hints.h"
#include "ui/text_pane.h"

namespace ids = ringwald::resources;
using namespace ringwald::ui;

namespace {

// MDI child with a settable kind and an empty text pane. The kind goes into the inherited m_info
// during construction, so it is set before openChild() adds the child to the area and activates
// it.
class KindChild : public MdiChild {
 public:
  explicit KindChild(ChildKind kind) {
    m_info.kind = kind;
    auto* layout = new QVBoxLayout(this);
    m_pane = new TextPane(this);
    layout->addWidget(m_pane);
  }
  TextPane* pane() const override { return m_pane; }

 private:
  TextPane* m_pane;
};

// Puts the command id in the action's data and shows just the number as its text, so an expected
// hint cannot come from the caption. The menu owns the returned action.
QAction* AddCommand(QMenu* menu, int command) {
  QAction* action = menu->addAction(QString::number(command));
  action->setData(command);
  return action;
}

// The popups of the program's menus, reduced to their command ids.
struct Menus {
  QMenu file{QStringLiteral("&File")};
  // Shares its title with the stats popup below, yet popupHints expects a different hint for each,
  // so a popup cannot be told apart by its title alone.
  QMenu statistics{QStringLiteral("&Statistics")};
  QMenu help{QStringLiteral("&Help")};
  QMenu bout{QStringLiteral("&Bout")};
  QMenu stats{QStringLiteral("&Statistics")};
  QMenu sort{QStringLiteral("&Sort")};
  QMenu record{QStringLiteral("&Record")};
  QMenu edit{QStringLiteral("&Edit")};
  QMenu window{QStringLiteral("&Window")};

  // Fills the popups in a fixed order that some tests rely on. addMenu() does not take ownership
  // of a submenu, so the two nested popups still belong to this struct as plain members.
  Menus() {
    AddCommand(&file, ids::kCmdPrinterSetup);
    // Divisions 0 to 12 inclusive, thirteen commands.
    for (int d = 0; d <= 12; ++d) AddCommand(&statistics, ids::StatisticsCommand(d));
    file.addMenu(&statistics);
    file.addSeparator();
    // Must stay the last item of File: closingTheMenuClearsTheLine takes actions().constLast() as
    // Exit.
    AddCommand(&file, ids::kCmdExit);
    for (int c : {ids::kCmdHelpIndex, ids::kCmdHelpOnHelp, ids::kCmdAbout}) AddCommand(&help, c);
    AddCommand(&bout, ids::kCmdPrintBout);
    AddCommand(&stats, ids::kCmdPrintStats);
    // 148 is not in this popup; menuCommandHints checks it through a menu of its own.
    for (int c : {140, 145, 146, 141, 142, 144}) AddCommand(&sort, c);
    stats.addMenu(&sort);
    AddCommand(&record, ids::kCmdPrintRecord);
    AddCommand(&edit, ids::kCmdCopy);
    AddCommand(&edit, ids::kCmdSelectAll);
    for (int c : {299, 295, 296, 297, 298}) AddCommand(&window, c);
    AddCommand(&window, ids::kCmdFirstChild);
  }

  // Maps the popup column of popupHints_data to a menu. A name that matches none of the tests
  // gives the window popup, which is how the "window" row is served, so a new popup needs its own
  // line here.
  QMenu* byName(const QString& name) {
    if (name == "file") return &file;
    if (name == "statistics") return &statistics;
    if (name == "help") return &help;
    if (name == "bout") return &bout;
    if (name == "stats") return &stats;
    if (name == "sort") return &sort;
    if (name == "record") return &record;
    if (name == "edit") return &edit;
    return &window;
  }
};

// Ends in a space, so a hint that puts text after the title shows two spaces, as in "Ali vs.
// Frazier  window". This checks that the title goes in untrimmed.
const QString kTitle = QStringLiteral("Ali vs. Frazier ");
// A marker that no expected table hint equals. Put on the line before the step under test, it
// tells a cleared line (empty) from one left alone (still this text).
const QString kBefore = QStringLiteral("previous hint");

}  // namespace

// Runs each test against a fresh frame holding an MDI area and the status line attached to it.
// init() builds them and cleanup() destroys them and checks that nothing is left behind. Most
// tests put a marker text on the line, send one highlight, activation or focus change, and compare
// the resulting text.
class StatusLineTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  // QtTest calls a slot ending in _data first and then runs the function of the same name once per
  // row, with init() and cleanup() around each row.
  void menuCommandHints_data();
  void menuCommandHints();
  void popupHints_data();
  void popupHints();
  void closingTheMenuClearsTheLine();
  void menuBarNavigation();
  void childSystemMenuHints_data();
  void childSystemMenuHints();
  void maximizedChildSystemMenuInTheMenuBar();
  void frameSystemMenuHints_data();
  void frameSystemMenuHints();
  void activationHints();
  void fightCardFocusHints_data();
  void fightCardFocusHints();

  void everyHintOfTheTablesHasItsString();
  void formatting();
  void withoutAStatusLine();
  void sizeAndPlace();
  void painting();

 private:
  KindChild* openChild(ChildKind kind, const QString& title);

  // Owns the widgets below through Qt parenting; resetting it destroys the area and the line as
  // well.
  std::unique_ptr<QWidget> m_frame;
  // Not owned, and dangling once m_frame is reset, so a test that resets the frame early must not
  // use it afterwards.
  StatusLine* m_line = nullptr;
  QMdiArea* m_area = nullptr;
};

// Builds the frame, attaches the line to the area while the area is still empty, and waits for the
// window to be exposed. If the wait fails, QtTest skips the test function itself.
void StatusLineTest::init() {
  m_frame = std::make_unique<QWidget>();
  auto* layout = new QVBoxLayout(m_frame.get());
  m_area = new QMdiArea;
  layout->addWidget(m_area);
  m_line = CreateStatusLine(m_frame.get());
  // The layout makes the frame the parent of the widgets added to it, which is what lets cleanup()
  // free them by dropping the frame.
  layout->addWidget(m_line);
  m_line->setMdiArea(m_area);
  m_frame->resize(640, 480);
  m_frame->show();
  QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
}

// Checks the teardown as well as doing it: destroying the frame must also unregister the line from
// GetStatusLine(), and a window or menu that a test leaves alive fails the top-level count.
void StatusLineTest::cleanup() {
  m_frame.reset();
  QVERIFY(GetStatusLine() == nullptr);
  QCOMPARE(QApplication::topLevelWidgets().size(), 0);
}

// Opens a child, shows it and makes it the active subwindow. The area owns the result. Activation
// itself writes a hint to the line, so callers put kBefore there after this call, not before it.
KindChild* StatusLineTest::openChild(ChildKind kind, const QString& title) {
  auto* child = new KindChild(kind);
  child->setWindowTitle(title);
  QMdiSubWindow* sub = m_area->addSubWindow(child);
  sub->show();
  m_area->setActiveSubWindow(sub);
  return child;
}

// withChild says whether a bout titled kTitle is active, which supplies the title for hints that
// name a window. The expected texts keep their leading space.
void StatusLineTest::menuCommandHints_data() {
  QTest::addColumn<int>("command");
  QTest::addColumn<bool>("withChild");
  QTest::addColumn<QString>("hint");
  QTest::newRow("exit") << 111 << false << " Quit Ringwald";
  // This hint has no place for a title, so an open child must not change it.
  QTest::newRow("exit with a child") << 111 << true << " Quit Ringwald";
  QTest::newRow("index") << 100 << false << " Brings up index of help topics";
  QTest::newRow("help on help") << 102 << false
                                << " Brings up help on using the Windows help system";
  QTest::newRow("about") << 110 << false << " Program information";
  QTest::newRow("heavyweight") << 120 << false << " Show statistics for the Heavyweight division";
  QTest::newRow("light heavy") << 122 << false
                               << " Show statistics for the Light Heavyweight division";
  QTest::newRow("flyweight") << 132 << false << " Show statistics for the Flyweight division";
  QTest::newRow("sort by name") << 140 << true << " Sort last names in alphabetical order";
  QTest::newRow("sort by KO pct") << 146 << true << " Sort boxers by Knockout percentage";
  QTest::newRow("sort 148") << 148 << true << " Sort boxers by number of wins";
  // One of the two spaces after the name comes from the title and the other from the hint text.
  QTest::newRow("copy") << 182 << true
                        << " Copy selected text in Ali vs. Frazier  to the Windows clipboard";
  QTest::newRow("select all") << 185 << true << " Select all text in the Ali vs. Frazier  window";
  QTest::newRow("printer setup") << 190 << false << " Change printer setup parameters";
  QTest::newRow("191 is empty") << 191 << false << "";
  QTest::newRow("print bout") << 192 << true << " Print Ali vs. Frazier  fight description";
  QTest::newRow("print stats") << 193 << true << " Print Ali vs. Frazier ";
  // Unlike an unknown popup, which leaves the line as it was, a command without a hint empties it.
  QTest::newRow("print record has no hint") << 194 << true << "";
  QTest::newRow("tile vertically") << 299 << true << " Tiles windows vertically";
  QTest::newRow("tile horizontally") << 295 << true << " Tiles windows horizontally";
  QTest::newRow("close all") << 298 << true << " Close all windows";
  // Ids 300 to 309 share one hint, ten windows in all; 310 is the first id past them and gives an
  // empty line.
  QTest::newRow("first window") << 300 << true << " Activate this window";
  QTest::newRow("tenth window") << 309 << true << " Activate this window";
  QTest::newRow("eleventh window") << 310 << true << "";
  QTest::newRow("210") << 210 << true << " Print or sort data in Ali vs. Frazier  window";
  // Stands for an action that carries no command; the test removes the data instead of storing 0.
  QTest::newRow("no command") << 0 << false << "";
}

void StatusLineTest::menuCommandHints() {
  QFETCH(int, command);
  QFETCH(bool, withChild);
  QFETCH(QString, hint);
  if (withChild) openChild(ChildKind::Bout, kTitle);
  QMenu menu;
  QAction* action = AddCommand(&menu, command);
  // An invalid QVariant, not the integer 0, so this row covers an action whose data was not set.
  if (command == 0) action->setData(QVariant());
  m_line->watchMenu(&menu);
  // Comes after openChild(), whose activation hint would otherwise overwrite the marker.
  m_line->showText(kBefore);

  // Emitting the signal by hand tests the connection made by watchMenu() without opening the menu
  // or moving the mouse.
  emit menu.hovered(action);
  QCOMPARE(m_line->text(), hint);
}

void StatusLineTest::popupHints_data() {
  QTest::addColumn<QString>("popup");
  QTest::addColumn<QString>("hint");
  // File holds Exit and the Statistics submenu: the Exit row comes first.
  QTest::newRow("file") << "file"
                        << " Exit the application, change printer setup, view statistics";
  QTest::newRow("statistics submenu") << "statistics"
                                      << " Show statistics for boxers of a particular weightclass";
  QTest::newRow("help") << "help"
                        << " Bring up application help window";
  QTest::newRow("bout") << "bout"
                        << " Print Ali vs. Frazier ";
  QTest::newRow("statistics popup") << "stats"
                                    << " Print or sort data in Ali vs. Frazier  window";
  QTest::newRow("sort") << "sort"
                        << " Sort statistics on a particular key";
  QTest::newRow("edit") << "edit"
                        << " Select all text in Ali vs. Frazier , copy selected text to clipboard";
  QTest::newRow("window") << "window"
                          << " Tile, cascade or close all windows, activate a certain window";
  // The record popup has no hint of its own and must not clear the line, so the marker is expected
  // back.
  QTest::newRow("record leaves the line") << "record" << kBefore;
}

// Reaches each popup in two ways, by a direct popupHighlighted() call and by hovering its item in
// a parent menu, and expects the same text from both. The active child is a statistics window
// here, so the bout title in the hints comes from its window title and not from its kind.
void StatusLineTest::popupHints() {
  QFETCH(QString, popup);
  QFETCH(QString, hint);
  openChild(ChildKind::Statistics, kTitle);
  Menus menus;
  m_line->showText(kBefore);

  m_line->popupHighlighted(menus.byName(popup));
  QCOMPARE(m_line->text(), hint);

  // Reaching the popup as a submenu item of its parent shows the same hint.
  QMenu parent;
  // The popup's own menuAction() goes into the parent. "statistics" and "sort" then sit in two
  // menus at once, which Qt allows for an action.
  parent.addMenu(menus.byName(popup));
  m_line->watchMenu(&parent);
  // Puts the marker back; without it the text left by the direct call would satisfy the second
  // comparison.
  m_line->showText(kBefore);
  emit parent.hovered(parent.actions().constFirst());
  QCOMPARE(m_line->text(), hint);
}

void StatusLineTest::closingTheMenuClearsTheLine() {
  Menus menus;
  m_line->watchMenu(&menus.file);
  // popup() returns at once, unlike exec(), so the test can go on while the menu is open. Opening
  // it with no item hovered must already show the popup's hint.
  menus.file.popup(m_frame->mapToGlobal(QPoint(10, 10)));
  QVERIFY(QTest::qWaitForWindowExposed(&menus.file));
  QCOMPARE(m_line->text(),
           QStringLiteral(" Exit the application, change printer setup, view statistics"));

  emit menus.file.hovered(menus.file.actions().constLast());
  QCOMPARE(m_line->text(), QStringLiteral(" Quit Ringwald"));
  // Hiding must clear the line even though the last thing shown was an item's hint.
  menus.file.hide();
  QCOMPARE(m_line->text(), QString());
}

// Drives a real menu bar with mouse and keyboard, where the tests above emit signals or call the
// line directly. It uses its own main window and a second StatusLine, which as the newest one also
// receives ShowHint().
void StatusLineTest::menuBarNavigation() {
  QMainWindow frame;
  StatusLine line(&frame);
  QMenu* file = frame.menuBar()->addMenu(QStringLiteral("&File"));
  QAction* exit = AddCommand(file, ids::kCmdExit);
  QMenu* help = frame.menuBar()->addMenu(QStringLiteral("&Help"));
  AddCommand(help, ids::kCmdHelpIndex);
  line.watchMenuBar(frame.menuBar());
  frame.show();
  frame.activateWindow();
  // Popups opened from the bar and the keys sent to them depend on an active window.
  QVERIFY(QTest::qWaitForWindowActive(&frame));

  QTest::mouseClick(frame.menuBar(), Qt::LeftButton, {},
                    frame.menuBar()->actionGeometry(file->menuAction()).center());
  // The popup is waited for instead of assumed to be open when the click returns. A mouse click
  // selects no item, so the hint compared next is the one of the popup as a whole.
  QTRY_VERIFY(file->isVisible());
  QCOMPARE(line.text(),
           QStringLiteral(" Exit the application, change printer setup, view statistics"));

  // Moving to the next popup of the bar shows its hint; the line is not cleared on the way.
  QTest::keyClick(file, Qt::Key_Right);
  QTRY_VERIFY(help->isVisible());
  // Moving by keyboard also selects the first item of the next popup, so the final text is the
  // hint of Help Index and not that of the Help popup.
  QCOMPARE(line.text(), QStringLiteral(" Brings up index of help topics"));
  QTest::keyClick(help, Qt::Key_Escape);
  QTRY_VERIFY(!help->isVisible());
  QCOMPARE(line.text(), QString());

  // Choosing a command closes the menu first: hints the command shows stay.
  connect(exit, &QAction::triggered, &line, [] { ShowHint(kHintBoutActive); });
  QTest::mouseClick(frame.menuBar(), Qt::LeftButton, {},
                    frame.menuBar()->actionGeometry(file->menuAction()).center());
  QTRY_VERIFY(file->isVisible());
  // The first Down after a mouse click selects the first item, here Exit, the single command in
  // this menu.
  QTest::keyClick(file, Qt::Key_Down);
  QCOMPARE(line.text(), QStringLiteral(" Quit Ringwald"));
  QTest::keyClick(file, Qt::Key_Return);
  QTRY_VERIFY(!file->isVisible());
  // Holds if the clearing on close runs before triggered(). In the reverse order the line would be
  // empty here.
  QCOMPARE(line.text(), QStringLiteral(" <Esc> closes window"));
}

void StatusLineTest::childSystemMenuHints_data() {
  QTest::addColumn<int>("command");
  QTest::addColumn<QString>("hint");
  QTest::newRow("size") << ids::kScSize << " Changes Ali vs. Frazier  window size";
  QTest::newRow("move") << ids::kScMove << " Changes Ali vs. Frazier  window position";
  QTest::newRow("minimize") << ids::kScMinimize << " Reduces Ali vs. Frazier  window to an icon";
  QTest::newRow("maximize") << ids::kScMaximize << " Enlarges Ali vs. Frazier  window to full size";
  QTest::newRow("close") << ids::kScClose << " Closes Ali vs. Frazier  window";
  QTest::newRow("restore") << ids::kScRestore << " Restores Ali vs. Frazier  window to normal size";
  // Chooses an item of the system menu for which SystemCommandOf() returns 0, and expects the line
  // to be emptied.
  QTest::newRow("no command") << 0 << "";
}

// Finds the item for a command in the subwindow's real system menu, then hovers it by signal. The
// title must come from the subwindow that was passed to watchSubWindow().
void StatusLineTest::childSystemMenuHints() {
  QFETCH(int, command);
  QFETCH(QString, hint);
  openChild(ChildKind::Bout, kTitle);
  QMdiSubWindow* sub = m_area->activeSubWindow();
  m_line->watchSubWindow(sub);

  // The subwindow's own system menu, its items known by their texts.
  QAction* item = nullptr;
  for (QAction* action : sub->systemMenu()->actions()) {
    // Keeps the last match, which matters for command 0 if several items have no command.
    if (!action->isSeparator() && SystemCommandOf(action) == command) item = action;
  }
  // Stops the test before a null action could be sent through hovered().
  QVERIFY2(item, "the subwindow's system menu has an item of this command");
  m_line->showText(kBefore);
  emit sub->systemMenu()->hovered(item);
  QCOMPARE(m_line->text(), hint);

  // Stands in for opening the system menu, which must show the hint of the popup as a whole.
  emit sub->systemMenu()->aboutToShow();
  QCOMPARE(m_line->text(), QStringLiteral(" Move, size or close Ali vs. Frazier  window"));

  // Commands the subwindow's menu lacks still map by the table.
  m_line->systemCommandHighlighted(sub, ids::kScNextWindow);
  QCOMPARE(m_line->text(), QStringLiteral(" Switches to the next window"));
  m_line->systemCommandHighlighted(sub, ids::kScTaskList);
  QCOMPARE(m_line->text(), QStringLiteral(" Switch to another task"));
}

// Sends the action and the popup of a maximized child's system menu through actionHighlighted()
// and popupHighlighted(), the calls that ordinary menus use too. The line must still recognize
// them as system-menu entries and name the child.
void StatusLineTest::maximizedChildSystemMenuInTheMenuBar() {
  openChild(ChildKind::Bout, kTitle);
  QMdiSubWindow* sub = m_area->activeSubWindow();
  sub->showMaximized();
  QMenu* system = sub->systemMenu();
  QAction* close = nullptr;
  for (QAction* action : system->actions()) {
    if (SystemCommandOf(action) == ids::kScClose) close = action;
  }
  QVERIFY(close);

  m_line->actionHighlighted(close);
  QCOMPARE(m_line->text(), QStringLiteral(" Closes Ali vs. Frazier  window"));
  m_line->popupHighlighted(system);
  QCOMPARE(m_line->text(), QStringLiteral(" Move, size or close Ali vs. Frazier  window"));
}

// The same commands as for a child, but worded without a title.
void StatusLineTest::frameSystemMenuHints_data() {
  QTest::addColumn<int>("command");
  QTest::addColumn<QString>("hint");
  QTest::newRow("size") << ids::kScSize << " Changes window size";
  QTest::newRow("move") << ids::kScMove << " Changes window position";
  QTest::newRow("minimize") << ids::kScMinimize << " Reduces window to an icon";
  QTest::newRow("maximize") << ids::kScMaximize << " Enlarges the active window to full size";
  // Empty for the frame, although the same command on a child gives " Switches to the next
  // window".
  QTest::newRow("next window") << ids::kScNextWindow << "";
  QTest::newRow("close") << ids::kScClose << " Quits Ringwald";
  QTest::newRow("restore") << ids::kScRestore << " Restores window to normal size";
  QTest::newRow("task list") << ids::kScTaskList << " Switch to another task";
  // A value without a hint must clear the line, not leave the marker standing.
  QTest::newRow("between the commands") << 0xF050 << "";
}

void StatusLineTest::frameSystemMenuHints() {
  QFETCH(int, command);
  QFETCH(QString, hint);
  m_line->showText(kBefore);
  m_line->frameSystemCommandHighlighted(command);
  QCOMPARE(m_line->text(), hint);
  m_line->frameSystemMenuHighlighted();
  QCOMPARE(m_line->text(), QStringLiteral(" Move, size or close the application window"));
}

void StatusLineTest::activationHints() {
  const QString escape = QStringLiteral(" <Esc> closes window");
  openChild(ChildKind::Statistics, QStringLiteral("Heavyweight"));
  QCOMPARE(m_line->text(), escape);
  m_line->showText(kBefore);
  openChild(ChildKind::Record, QStringLiteral("Ali"));
  QCOMPARE(m_line->text(),
           QStringLiteral(" <Enter> fights the selected bout again, <Esc> closes window"));
  m_line->showText(kBefore);
  openChild(ChildKind::Bout, kTitle);
  QCOMPARE(m_line->text(), escape);

  m_area->closeAllSubWindows();
  QTRY_VERIFY(m_area->subWindowList().isEmpty());
  QCOMPARE(m_line->text(), QString());
}

void StatusLineTest::fightCardFocusHints_data() {
  QTest::addColumn<int>("control");
  QTest::addColumn<QString>("hint");
  QTest::newRow("weight class") << ids::kCardWeightClassList << " Choose weightclass.";
  QTest::newRow("rounds") << ids::kCardRoundsList
                          << " Use arrow keys or mouse to select the fight length in rounds";
  QTest::newRow("first boxer") << ids::kCardFirstBoxerList
                               << " Use arrow keys or mouse to select a boxer";
  // Both boxer lists share one hint, so the two rows differ in the control id alone.
  QTest::newRow("second boxer") << ids::kCardSecondBoxerList
                                << " Use arrow keys or mouse to select a boxer";
}

// Gives the combo box the control id under test and moves the focus in and out. Gaining focus must
// show the hint and losing it must clear the line.
void StatusLineTest::fightCardFocusHints() {
  QFETCH(int, control);
  QFETCH(QString, hint);
  QWidget bar;
  auto* layout = new QVBoxLayout(&bar);
  auto* combo = new QComboBox;
  auto* fight = new QPushButton(QStringLiteral("Fi&ght"));
  layout->addWidget(combo);
  layout->addWidget(fight);
  m_line->watchFocus(combo, control);
  bar.show();
  bar.activateWindow();
  // Focus events reach a widget when its window is active, so the test waits for that first.
  QVERIFY(QTest::qWaitForWindowActive(&bar));
  // Parks the focus on the button so that the combo box really gains it below. The marker follows,
  // because this move may itself change the line.
  fight->setFocus();
  m_line->showText(kBefore);

  combo->setFocus(Qt::TabFocusReason);
  QCOMPARE(m_line->text(), hint);
  fight->setFocus(Qt::TabFocusReason);
  QCOMPARE(m_line->text(), QString());
}

void StatusLineTest::everyHintOfTheTablesHasItsString() {
  // Pins the row count, so adding or dropping a menu hint requires a change here too.
  QCOMPARE(MenuHintTable().size(), 48u);
  for (const auto& row : MenuHintTable()) {
    QVERIFY2(ids::HasString(row.hint), qPrintable(QString::number(row.hint)));
  }
  for (const auto& row : PopupHintTable()) QVERIFY(ids::HasString(row.hint));
  // Each system-menu block covers twenty consecutive string ids, base + 0 to base + 19, and none
  // may be missing.
  for (int offset = 0; offset <= 19; ++offset) {
    QVERIFY(ids::HasString(kHintFrameSystemBase + offset));
    QVERIFY(ids::HasString(kHintChildSystemBase + offset));
  }
  for (int id :
       {kHintClear, kHintBoutActive, kHintStatisticsActive, kHintRecordActive, kHintWeightClass,
        kHintBoxerList, kHintRounds, kHintFrameSystemMenu, kHintChildSystemMenu}) {
    QVERIFY(ids::HasString(id));
  }
  // The clearing hint must exist as a string and yet be empty; HasString() in the loop above and
  // this check together tell that apart from a missing id.
  QVERIFY(ids::LoadString(kHintClear).empty());
}

void StatusLineTest::formatting() {
  QCOMPARE(FormatHint(475, QStringLiteral("Heavyweight")),
           QStringLiteral(" Copy selected text in Heavyweight to the Windows clipboard"));
  // A text without a placeholder ignores the title.
  QCOMPARE(FormatHint(453, kTitle), QStringLiteral(" Quit Ringwald"));
  // An unknown id gives an empty text rather than an error.
  QCOMPARE(FormatHint(9999, kTitle), QString());

  // Title and result are each held to 127 characters.
  const QString longTitle(200, u'x');
  // " Print " takes 7 characters, so with a limit of 127 the result keeps 120 of the 200 x's.
  const QString shown = FormatHint(480, longTitle);
  QCOMPARE(shown.size(), kMaxHintLength);
  QCOMPARE(shown, (QStringLiteral(" Print ") + longTitle).left(kMaxHintLength));
  m_line->showText(longTitle);
  QCOMPARE(m_line->text().size(), kMaxHintLength);

  // ShowHint shows the text as it stands; ShowHintFor a window's title.
  ShowHint(475);
  // No title is substituted by ShowHint(), so the placeholder stays visible.
  QCOMPARE(m_line->text(), QStringLiteral(" Copy selected text in %s to the Windows clipboard"));
  QWidget window;
  window.setWindowTitle(QStringLiteral("Frazier"));
  QVERIFY(ShowHintFor(505, &window));
  QCOMPARE(m_line->text(), QStringLiteral(" Move, size or close Frazier window"));
  // An unknown id clears the line instead of keeping the previous hint.
  ShowHint(9999);
  QCOMPARE(m_line->text(), QString());
}

void StatusLineTest::withoutAStatusLine() {
  // Destroys the line early, so m_line must not be touched below. The reset in cleanup() then
  // finds an empty pointer and does nothing.
  m_frame.reset();
  QVERIFY(GetStatusLine() == nullptr);
  ShowHint(453);
  // The result tells the caller whether there was a line to show the hint on; ShowHint() just does
  // nothing.
  QVERIFY(!ShowHintFor(505, kTitle));
}

void StatusLineTest::sizeAndPlace() {
  // Two pixels above the text and three below it, with the pane font's height between them.
  const int height = 2 + PaneFontHeight() + 3;
  QCOMPARE(m_line->lineHeight(), height);
  QCOMPARE(m_line->height(), height);

  QWidget frame;
  StatusLine line(&frame);
  // The + 1 pushes the last pixel row just past the frame. With a font height of 16, for example,
  // the line is 21 high, starts at 460 and covers rows 460 to 480, while the frame ends at 479.
  line.place(640, 480);
  QCOMPARE(line.geometry(), QRect(0, 480 - height + 1, 640, height));
  line.place(1024, 700);
  QCOMPARE(line.geometry(), QRect(0, 700 - height + 1, 1024, height));
  // The newest line is the one the hints go to, until it goes.
  QCOMPARE(GetStatusLine(), &line);
}

void StatusLineTest::painting() {
  m_line->resize(400, m_line->lineHeight());
  // Counts text pixels inside the frame lines. The loops skip the outer border and the highlight
  // row at y = 1, and the threshold of 96 lies well below the background grey of 0xC0 (192), so a
  // blank line counts 0.
  auto darkPixels = [this] {
    const QImage image = m_line->grab().toImage();
    int dark = 0;
    for (int y = 2; y < image.height() - 1; ++y) {
      for (int x = 1; x < image.width() - 1; ++x) {
        if (qGray(image.pixel(x, y)) < 96) ++dark;
      }
    }
    return dark;
  };
  // Uses a blank hint, so that text cannot cover the sampled background pixel.
  ShowHint(449);
  const QImage image = m_line->grab().toImage();
  QCOMPARE(QColor(image.pixel(0, 0)), QColor(Qt::black));          // the border
  QCOMPARE(QColor(image.pixel(10, 1)), QColor(Qt::white));         // the highlight line
  QCOMPARE(QColor(image.pixel(10, 5)), QColor(0xC0, 0xC0, 0xC0));  // the background
  QCOMPARE(darkPixels(), 0);

  ShowHint(453);
  // A low bound instead of an exact count, because glyph shapes differ between platforms and
  // fonts.
  QVERIFY(darkPixels() > 20);
  ShowHint(449);
  // Shows that repainting erases the old text and does not draw over it.
  QCOMPARE(darkPixels(), 0);
}

QTEST_MAIN(StatusLineTest)
#include "status_line_test.moc"
