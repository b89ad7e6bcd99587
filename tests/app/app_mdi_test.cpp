// SPDX-License-Identifier: GPL-3.0-or-later
// The frame's menus and accelerator tables as the active child switches them, the commands it
// dispatches, and the MDI bookkeeping: child creation and its room check, the lookups of open
// children, the numbering of pairs, "Close &All" and "Tile &Vertically".

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QStyle>
#include <QtTest>

#include "app/fight_card.h"
#include "app/frame.h"
#include "app/league_choice.h"
#include "app/mdi.h"
#include "app_fixture.h"
#include "data/boxer_name.h"
#include "resources/accelerators.h"
#include "resources/command_ids.h"
#include "resources/error_report.h"
#include "resources/menus.h"
#include "tests/support/message_recorder.h"
#include "ui/status_line.h"
#include "ui/text_pane.h"

using namespace ringwald;
using ringwald::testing::AppProgramDirectory;
using ringwald::testing::MessageRecorder;
using ringwald::testing::StandInChild;

namespace {

// The qualifier is the same in every key made here, so two keys differ by last or first name.
// Tests that need a near miss change only the first name, as with JOE and JIM STONE.
records::BoxerKey Key(const char* last, const char* first = "JOE") {
  return data::MakeBoxerKey(last, first, "");
}

QStringList Titles(const std::vector<QMenu*>& popups) {
  QStringList titles;
  for (QMenu* popup : popups) titles << popup->title();
  return titles;
}

// Separators become "-", so one list comparison checks the wording, the order and the grouping of
// a popup together.
QStringList Texts(const QMenu* menu) {
  QStringList texts;
  for (QAction* action : menu->actions()) {
    texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
  }
  return texts;
}

}  // namespace

class MdiTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void frameMenuAndTable();
  void childMenus_data();
  void childMenus();
  void menuFollowsTheActiveChildAndComesBackWithTheLast();
  void roomCheckRefusesAChild_data();
  void roomCheckRefusesAChild();
  void unknownKindIsAnInternalError();
  void everyChildOpensFillingTheArea();
  void statisticsCommandActivatesTheOpenWindow();
  void findRefreshesTheMatchingChild();
  void countMatchingBouts_data();
  void countMatchingBouts();
  void closeAllDestroysIconicChildrenToo();
  void tileVertically_data();
  void tileVertically();
  void tileVerticallyWithOnlyIcons();
  void editPopupFollowsThePane();
  void boutPopupGraysPrintForAnIconicChild();
  void windowListActivatesByCommand();
  void cascadeKeepsEveryChildLarge_data();
  void cascadeKeepsEveryChildLarge();
  void scrollBarsAppearWhenAChildSticksOut();
  void windowListShowsNineThenMoreWindows();
  void altFShowsTheHintOfTheFirstItem();
  void movingToThePopupWithoutHintKeepsTheLine();
  void copyAndSelectAllWorkOnTheFocusedPane();
  void layoutFollowsTheFrame();

 private:
  StandInChild* add(ui::ChildKind kind, int division = 0, const records::BoxerKey& first = {},
                    const records::BoxerKey& second = {});
  QMdiArea* area() { return m_session->frame()->mdiArea(); }

  std::unique_ptr<testing::DesktopTestSession> m_session;
  std::unique_ptr<MessageRecorder> m_boxes;
};

void MdiTest::init() {
  m_session = std::make_unique<testing::DesktopTestSession>();
  QVERIFY(m_session->league().writeDivision(0, testing::Heavyweights()));
  m_boxes = std::make_unique<MessageRecorder>();
  m_session->showFrame();
}

void MdiTest::cleanup() {
  m_session.reset();
  m_boxes.reset();
}

// The returned pointer is for looking only: the child sits inside a QMdiSubWindow, which owns it
// and is its parentWidget(). Tests reach the subwindow that way to close, minimize or measure it,
// and the pointer dangles once the subwindow is deleted.
StandInChild* MdiTest::add(ui::ChildKind kind, int division, const records::BoxerKey& first,
                           const records::BoxerKey& second) {
  auto* child = new StandInChild(kind, division, first, second);
  testing::AddStandIn(child);
  return child;
}

void MdiTest::frameMenuAndTable() {
  // The program's name, then the league's folder.
  QCOMPARE(m_session->frame()->windowTitle(),
           QStringLiteral(" Ringwald - ") + app::LeagueDisplayName(m_session->league().path()));
  QCOMPARE(m_session->frame()->currentMenuId(), 80);
  QCOMPARE(m_session->frame()->currentAcceleratorId(), 70);
  const std::vector<QMenu*> popups = m_session->frame()->currentPopups();
  // The League popup stands before Help, which is last.
  QCOMPARE(Titles(popups), (QStringList{"&File", "&League", "&Help"}));
  QCOMPARE(Texts(popups[0]),
           (QStringList{"&Printer Setup...", "&Statistics", "-", "&Exit Ringwald"}));
  QCOMPARE(Texts(popups[2]),
           (QStringList{"&Index\tF1", "&Help using help", "-", "&About Ringwald..."}));
  const QMenu* statistics = popups[0]->actions()[1]->menu();
  QVERIFY(statistics);
  QCOMPARE(statistics->actions().size(), 13);
  for (int d = 0; d < 13; ++d) {
    QCOMPARE(statistics->actions()[d]->data().toInt(), 120 + d);
    QVERIFY(statistics->actions()[d]->isEnabled());
  }
  QCOMPARE(statistics->actions()[4]->text(), QStringLiteral("&Jr. Middleweight"));
  QList<QKeySequence> keys;
  for (QAction* action : m_session->frame()->acceleratorActions()) keys << action->shortcut();
  QCOMPARE(keys, (QList<QKeySequence>{QKeySequence(Qt::Key_F1), QKeySequence(Qt::Key_F12)}));
}

// The kind travels as an int, a type QTest can already store in a column, and is cast back in the
// test. In each row the accelerator table's number is the menu's less 10, as in 81 and 71.
void MdiTest::childMenus_data() {
  QTest::addColumn<int>("kind");
  QTest::addColumn<int>("menu");
  QTest::addColumn<int>("table");
  QTest::addColumn<QString>("ownPopup");
  QTest::addColumn<QStringList>("ownItems");
  QTest::addColumn<int>("printCommand");
  QTest::newRow("Bout") << int(ui::ChildKind::Bout) << 81 << 71 << "&Bout"
                        << QStringList{"&Print Fight Description...\tCtrl+P"} << 192;
  QTest::newRow("Statistics") << int(ui::ChildKind::Statistics) << 83 << 73 << "&Statistics"
                              << QStringList{"&Print Stats report...\tCtrl+P", "&Sort"} << 193;
  QTest::newRow("Record") << int(ui::ChildKind::Record) << 84 << 74 << "&Record"
                          << QStringList{"&Print Record...\tCtrl+P", "Re&play Bout"} << 194;
}

void MdiTest::childMenus() {
  QFETCH(int, kind);
  QFETCH(int, menu);
  QFETCH(int, table);
  QFETCH(QString, ownPopup);
  QFETCH(QStringList, ownItems);
  QFETCH(int, printCommand);
  add(static_cast<ui::ChildKind>(kind));
  QCOMPARE(m_session->frame()->currentMenuId(), menu);
  QCOMPARE(m_session->frame()->currentAcceleratorId(), table);
  const std::vector<QMenu*> popups = m_session->frame()->currentPopups();
  QCOMPARE(Titles(popups),
           (QStringList{"&File", ownPopup, "&Edit", "&Window", "&League", "&Help"}));
  QCOMPARE(Texts(popups[0]), (QStringList{"Printer &Setup...", "Print Pre&view...", "&Statistics",
                                          "-", "&Exit Ringwald..."}));
  QCOMPARE(Texts(popups[1]), ownItems);
  QCOMPARE(Texts(popups[2]), (QStringList{"&Copy\tCtrl+Ins", "&Select All"}));
  QCOMPARE(Texts(popups[3]).mid(0, 5), (QStringList{"Tile &Vertically", "Tile &Horizontally",
                                                    "&Cascade", "Arrange &Icons", "Close &All"}));
  if (kind == int(ui::ChildKind::Statistics)) {
    QStringList sortCommands;
    for (QAction* action : popups[1]->actions()[1]->menu()->actions())
      sortCommands << QString::number(action->data().toInt());
    QCOMPARE(sortCommands, (QStringList{"140", "145", "146", "141", "142", "144"}));
  }
  std::vector<std::pair<QKeySequence, int>> entries;
  for (QAction* action : m_session->frame()->acceleratorActions())
    entries.emplace_back(action->shortcut(), action->data().toInt());
  const std::vector<std::pair<QKeySequence, int>> expected = {
      {QKeySequence(Qt::Key_F1), 100},
      {QKeySequence(Qt::CTRL | Qt::Key_P), printCommand},
      {QKeySequence(Qt::CTRL | Qt::Key_Insert), 182},
      {QKeySequence(Qt::Key_F12), 112}};
  QCOMPARE(entries, expected);
}

void MdiTest::menuFollowsTheActiveChildAndComesBackWithTheLast() {
  StandInChild* bout = add(ui::ChildKind::Bout);
  StandInChild* stats = add(ui::ChildKind::Statistics);
  QCOMPARE(m_session->frame()->currentMenuId(), 83);
  area()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(bout->parentWidget()));
  QCOMPARE(m_session->frame()->currentMenuId(), 81);
  QCOMPARE(m_session->frame()->currentAcceleratorId(), 71);
  // Deactivation alone changes no menu.
  area()->setActiveSubWindow(nullptr);
  QCOMPARE(m_session->frame()->currentMenuId(), 81);
  // Closing one of two leaves the other's menu; closing the last brings menu 80 back, with the
  // focus in the bar.
  qobject_cast<QMdiSubWindow*>(bout->parentWidget())->close();
  testing::FlushDeletes();
  QCOMPARE(m_session->frame()->currentMenuId(), 83);
  qobject_cast<QMdiSubWindow*>(stats->parentWidget())->close();
  testing::FlushDeletes();
  QCOMPARE(m_session->frame()->currentMenuId(), 80);
  QCOMPARE(m_session->frame()->currentAcceleratorId(), 70);
  QVERIFY(m_session->frame()->fightCard()->isAncestorOf(QApplication::focusWidget()));
}

// The rows sit on both sides of the limit: 4096 free bytes are refused and 4097 are enough. With
// no heap at all the child is refused too, but without message 434.
void MdiTest::roomCheckRefusesAChild_data() {
  QTest::addColumn<std::optional<std::uint64_t>>("free");
  QTest::addColumn<bool>("made");
  QTest::addColumn<std::vector<int>>("messages");
  QTest::newRow("4096 bytes free")
      << std::optional<std::uint64_t>(4096) << false << std::vector<int>{434};
  QTest::newRow("4097 bytes free")
      << std::optional<std::uint64_t>(4097) << true << std::vector<int>{};
  QTest::newRow("no heap found") << std::optional<std::uint64_t>() << false << std::vector<int>{};
}

void MdiTest::roomCheckRefusesAChild() {
  QFETCH(std::optional<std::uint64_t>, free);
  QFETCH(bool, made);
  QFETCH(std::vector<int>, messages);
  // The probe installs itself here and puts the previous one back when it leaves scope, which also
  // happens when a failed QCOMPARE returns early.
  testing::FixedProbe probe(free);
  int asked = 0;
  // Counting the calls shows where the check stands: a refused child must never have been built,
  // so the count has to stay 0 and not merely the result be null.
  app::Hooks().createStatisticsWindow = [&asked](int division) -> ui::MdiChild* {
    ++asked;
    return new StandInChild(ui::ChildKind::Statistics, division, {});
  };
  app::ChildParam param;
  param.division = 4;
  QCOMPARE(app::CreateChild(281, param) != nullptr, made);
  QCOMPARE(asked, made ? 1 : 0);
  QCOMPARE(m_boxes->ids(), messages);
  if (!messages.empty()) {
    QCOMPARE(m_boxes->boxes[0].text, std::string("Too many Ringwald child windows are open."));
  }
}

// No child can be made for 2003, so CreateChild returns null and raises error 266, whose text
// names MDI as the place.
void MdiTest::unknownKindIsAnInternalError() {
  QVERIFY(!app::CreateChild(2003, app::ChildParam{}));
  QCOMPARE(m_boxes->ids(), std::vector<int>{266});
  QVERIFY(m_boxes->boxes[0].text.find("File: MDI") != std::string::npos);
}

// The child has the size of the whole viewport yet is in the normal state. Both are checked
// because a maximized window would pass the size comparison alone.
void MdiTest::everyChildOpensFillingTheArea() {
  add(ui::ChildKind::Bout);
  QMdiSubWindow* second = qobject_cast<QMdiSubWindow*>(add(ui::ChildKind::Record)->parentWidget());
  QCOMPARE(second->geometry(), QRect(QPoint(0, 0), area()->viewport()->size()));
  QVERIFY(!second->isMaximized());
  QCOMPARE(area()->currentSubWindow(), second);
}

void MdiTest::statisticsCommandActivatesTheOpenWindow() {
  int made = 0;
  app::Hooks().createStatisticsWindow = [&made](int division) -> ui::MdiChild* {
    ++made;
    return new StandInChild(ui::ChildKind::Statistics, division, {});
  };
  m_session->frame()->dispatchCommand(125);
  QMdiSubWindow* welter = area()->currentSubWindow();
  m_session->frame()->dispatchCommand(126);
  QCOMPARE(made, 2);
  m_session->frame()->dispatchCommand(125);
  QCOMPARE(made, 2);
  QCOMPARE(area()->currentSubWindow(), welter);
  QCOMPARE(app::ChildOf(welter)->info().division, std::uint16_t{5});
}

// The two answers are separate. The return value turns false when a matching child's refresh
// fails, while found tells whether there was a match; looking for division 5, which is not open,
// therefore gives true with found false.
void MdiTest::findRefreshesTheMatchingChild() {
  StandInChild* stats3 = add(ui::ChildKind::Statistics, 3);
  StandInChild* stats4 = add(ui::ChildKind::Statistics, 4);
  StandInChild* record = add(ui::ChildKind::Record, 0, Key("STONE"));
  bool found = true;
  QCOMPARE(app::FindStatisticsChild(area(), 5, app::FindMode::Refresh, found), true);
  QVERIFY(!found);
  QCOMPARE(app::FindStatisticsChild(area(), 3, app::FindMode::Refresh, found), true);
  QVERIFY(found);
  QCOMPARE(stats3->refreshes, 1);
  QCOMPARE(stats4->refreshes, 0);
  // The child is still there, but its refresh now reports failure, and that is what the return
  // value has to pass on.
  stats3->refreshResult = false;
  QCOMPARE(app::FindStatisticsChild(area(), 3, app::FindMode::Refresh, found), false);
  // A Record window is known by its boxer in whatever division it is asked for.
  QCOMPARE(app::FindRecordChild(area(), Key("STONE"), 7, app::FindMode::Refresh, found), true);
  QVERIFY(found);
  QCOMPARE(record->refreshes, 1);
  // The first name is part of the key: JIM STONE does not match the open window of JOE STONE.
  QCOMPARE(app::FindRecordChild(area(), Key("STONE", "JIM"), 0, app::FindMode::Refresh, found),
           true);
  QVERIFY(!found);
  // Activate brings the child to the front without refreshing it, hence the count of 0 below.
  QCOMPARE(app::FindStatisticsChild(area(), 4, app::FindMode::Activate, found), true);
  QCOMPARE(app::ChildOf(area()->currentSubWindow()), stats4);
  QCOMPARE(stats4->refreshes, 0);
}

// The expected count is one more than the number of matching open bouts: two open bouts give 3 and
// none gives 1. A bout matches when its division is the same and both names asked for are among
// its two boxers, in either order. That is why STONE against STONE in division 0 gives 3: both
// bouts there include him.
void MdiTest::countMatchingBouts_data() {
  QTest::addColumn<QString>("first");
  QTest::addColumn<QString>("second");
  QTest::addColumn<int>("division");
  QTest::addColumn<int>("count");
  // Open: STONE vs ADAMS twice in division 0, STONE vs BAKER in division 2.
  QTest::newRow("the same pair twice") << "STONE"
                                       << "ADAMS" << 0 << 3;
  QTest::newRow("the pair in the other order") << "ADAMS"
                                               << "STONE" << 0 << 3;
  QTest::newRow("another division") << "STONE"
                                    << "ADAMS" << 2 << 1;
  QTest::newRow("one boxer in common") << "STONE"
                                       << "BAKER" << 0 << 1;
  QTest::newRow("the pair of division 2") << "BAKER"
                                          << "STONE" << 2 << 2;
  QTest::newRow("a boxer against himself") << "STONE"
                                           << "STONE" << 0 << 3;
}

void MdiTest::countMatchingBouts() {
  QFETCH(QString, first);
  QFETCH(QString, second);
  QFETCH(int, division);
  QFETCH(int, count);
  add(ui::ChildKind::Bout, 0, Key("STONE"), Key("ADAMS"));
  // The same pair with the boxers exchanged, so the count depends on the order being ignored.
  add(ui::ChildKind::Bout, 0, Key("ADAMS"), Key("STONE"));
  add(ui::ChildKind::Bout, 2, Key("STONE"), Key("BAKER"));
  QCOMPARE(
      app::CountMatchingBouts(area(), division, Key(qPrintable(first)), Key(qPrintable(second))),
      count);
}

void MdiTest::closeAllDestroysIconicChildrenToo() {
  add(ui::ChildKind::Bout);
  add(ui::ChildKind::Record)->parentWidget()->showMinimized();
  add(ui::ChildKind::Statistics);
  m_session->frame()->dispatchCommand(298);
  QVERIFY(area()->subWindowList().isEmpty());
  QVERIFY(area()->isVisible());
  QCOMPARE(m_session->frame()->currentMenuId(), 80);
}

// There are as many rows as fit, but no more than there are windows. Each row gets the whole
// quotient and the remainder goes to the last rows: 7 windows in 3 rows are 2 each with 1 left
// over, so 2, 2, 3.
void MdiTest::tileVertically_data() {
  QTest::addColumn<int>("windows");
  QTest::addColumn<int>("roomForRows");
  QTest::addColumn<QList<int>>("perRow");
  QTest::newRow("5 windows, room for 2 rows") << 5 << 2 << QList<int>{2, 3};
  QTest::newRow("3 windows, room for 4 rows") << 3 << 4 << QList<int>{1, 1, 1};
  QTest::newRow("7 windows, room for 3 rows") << 7 << 3 << QList<int>{2, 2, 3};
  QTest::newRow("1 window") << 1 << 4 << QList<int>{1};
}

void MdiTest::tileVertically() {
  QFETCH(int, windows);
  QFETCH(int, roomForRows);
  QFETCH(QList<int>, perRow);
  std::vector<QMdiSubWindow*> subs;
  for (int i = 0; i < windows; ++i)
    subs.push_back(qobject_cast<QMdiSubWindow*>(add(ui::ChildKind::Bout)->parentWidget()));
  subs.back()->showMaximized();
  // Rows are at least five title bars high.
  const int caption = area()->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, subs[0]);
  const int frameExtra = area()->height() - area()->viewport()->height();
  area()->resize(area()->width(), 5 * caption * roomForRows + 2 + frameExtra);
  const int height = area()->viewport()->height();
  const int width = area()->viewport()->width();
  m_session->frame()->dispatchCommand(299);

  QVERIFY(!subs.back()->isMaximized());
  const int rows = static_cast<int>(perRow.size());
  // Top of the stacking order first: the last made is on top.
  auto next = subs.rbegin();
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < perRow[r]; ++c, ++next) {
      const QRect expected(c * (width / perRow[r]), r * (height / rows), width / perRow[r],
                           height / rows);
      QCOMPARE((*next)->geometry(), expected);
    }
  }
}

void MdiTest::tileVerticallyWithOnlyIcons() {
  QMdiSubWindow* a = qobject_cast<QMdiSubWindow*>(add(ui::ChildKind::Bout)->parentWidget());
  QMdiSubWindow* b = qobject_cast<QMdiSubWindow*>(add(ui::ChildKind::Bout)->parentWidget());
  a->showMinimized();
  b->showMinimized();
  m_session->frame()->dispatchCommand(299);
  QVERIFY(a->isMinimized());
  QVERIFY(b->isMinimized());
  // Lined up along the bottom of the area.
  QCOMPARE(a->geometry().bottom(), area()->viewport()->height() - 1);
  QVERIFY(!a->geometry().intersects(b->geometry()));
}

void MdiTest::editPopupFollowsThePane() {
  StandInChild* child = add(ui::ChildKind::Bout);
  child->pane()->appendAtCaret(QStringLiteral("Round 1\r\n"));
  child->pane()->setSelection(0, 0);
  QMenu* edit = m_session->frame()->currentPopups()[2];
  m_session->frame()->initMenuPopup(edit);
  QVERIFY(!m_session->frame()->menuAction(182)->isEnabled());
  QVERIFY(m_session->frame()->menuAction(185)->isEnabled());
  child->pane()->setSelection(0, 5);
  m_session->frame()->initMenuPopup(edit);
  QVERIFY(m_session->frame()->menuAction(182)->isEnabled());
  child->parentWidget()->showMinimized();
  m_session->frame()->initMenuPopup(edit);
  QVERIFY(!m_session->frame()->menuAction(182)->isEnabled());
  QVERIFY(!m_session->frame()->menuAction(185)->isEnabled());
  QVERIFY(m_boxes->boxes.empty());
}

void MdiTest::boutPopupGraysPrintForAnIconicChild() {
  StandInChild* child = add(ui::ChildKind::Bout);
  QMenu* bout = m_session->frame()->currentPopups()[1];
  m_session->frame()->initMenuPopup(bout);
  QVERIFY(m_session->frame()->menuAction(192)->isEnabled());
  child->parentWidget()->showMinimized();
  m_session->frame()->initMenuPopup(bout);
  QVERIFY(!m_session->frame()->menuAction(192)->isEnabled());
  // With no child left active, opening the popup is an internal error of the frame.
  area()->setActiveSubWindow(nullptr);
  area()->removeSubWindow(child->parentWidget());
  m_session->frame()->initMenuPopup(bout);
  QCOMPARE(m_boxes->ids(), std::vector<int>{266});
  QVERIFY(m_boxes->boxes[0].text.find("File: MAIN") != std::string::npos);
  delete child->parentWidget();
}

void MdiTest::windowListActivatesByCommand() {
  StandInChild* first = add(ui::ChildKind::Bout);
  add(ui::ChildKind::Record);
  QMenu* window = m_session->frame()->currentPopups()[3];
  m_session->frame()->initMenuPopup(window);
  QStringList listed;
  for (QAction* action : window->actions()) {
    if (action->data().toInt() >= 300) listed << QString::number(action->data().toInt());
  }
  QCOMPARE(listed, (QStringList{"300", "301"}));
  m_session->frame()->dispatchCommand(300);
  QCOMPARE(app::ChildOf(area()->currentSubWindow()), first);
  QCOMPARE(m_session->frame()->currentMenuId(), 81);
}

// Cascaded children keep a large share of the MDI area, each one caption lower and further right
// than the one below it, the active one on top, every title bar partly in view; after a tile and
// on fresh windows alike.
void MdiTest::cascadeKeepsEveryChildLarge_data() {
  QTest::addColumn<int>("windows");
  QTest::addColumn<bool>("tiledFirst");
  QTest::newRow("3 fresh windows") << 3 << false;
  QTest::newRow("3 tiled windows") << 3 << true;
  QTest::newRow("14 windows, more than one run") << 14 << false;
  QTest::newRow("20 windows, more than one run") << 20 << true;
}

void MdiTest::cascadeKeepsEveryChildLarge() {
  QFETCH(int, windows);
  QFETCH(bool, tiledFirst);
  m_session->frame()->resize(900, 650);
  QCoreApplication::processEvents();
  std::vector<QMdiSubWindow*> subs;
  for (int i = 0; i < windows; ++i)
    subs.push_back(qobject_cast<QMdiSubWindow*>(add(ui::ChildKind::Bout)->parentWidget()));
  if (tiledFirst) m_session->frame()->dispatchCommand(295);
  QMdiSubWindow* active = area()->currentSubWindow();
  m_session->frame()->dispatchCommand(296);

  const QSize room = area()->viewport()->size();
  const int caption = area()->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, subs[0]);
  // Bottom of the stacking order first, the active child last.
  const QList<QMdiSubWindow*> stacked = area()->subWindowList(QMdiArea::StackingOrder);
  QCOMPARE(stacked.back(), active);
  const QSize size = stacked.front()->size();
  // Half the area each way at least; a quarter of its width when the runs stand side by side.
  const int least = windows >= 14 ? room.width() / 4 : room.width() / 2;
  QVERIFY2(size.width() >= least && size.height() >= room.height() / 2,
           qPrintable(QStringLiteral("%1 x %2 in %3 x %4")
                          .arg(size.width())
                          .arg(size.height())
                          .arg(room.width())
                          .arg(room.height())));
  int runs = 1;
  for (qsizetype i = 0; i < stacked.size(); ++i) {
    const QRect g = stacked[i]->geometry();
    QCOMPARE(g.size(), size);
    QVERIFY(QRect(QPoint(0, 0), room).contains(g));
    if (i == 0) {
      QCOMPARE(g.topLeft(), QPoint(0, 0));
    } else if (g.top() == 0) {
      ++runs;  // a new run starts at the top again, right of the one before
      QVERIFY(g.left() >= 3 * caption);
    } else {
      const QPoint step = g.topLeft() - stacked[i - 1]->geometry().topLeft();
      QCOMPARE(step.x(), step.y());
      QVERIFY(step.y() >= caption);
    }
  }
  QCOMPARE(runs > 1, windows >= 14);
  // No title bar lies wholly under the children above it: a good part of each stays in view.
  for (qsizetype i = 0; i < stacked.size(); ++i) {
    const QRect g = stacked[i]->geometry();
    QRegion title(QRect(g.topLeft(), QSize(g.width(), caption)));
    for (qsizetype above = i + 1; above < stacked.size(); ++above)
      title -= stacked[above]->geometry();
    QVERIFY2(title.boundingRect().width() >= 2 * caption,
             qPrintable(QStringLiteral("title %1 of %2 hidden").arg(i).arg(stacked.size())));
  }
}

void MdiTest::scrollBarsAppearWhenAChildSticksOut() {
  QCOMPARE(area()->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
  QCOMPARE(area()->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
  QMdiSubWindow* sub = qobject_cast<QMdiSubWindow*>(add(ui::ChildKind::Bout)->parentWidget());
  QCoreApplication::processEvents();
  QVERIFY(!area()->horizontalScrollBar()->isVisible());
  // The frame made smaller: the child's right part and caption buttons stay reachable.
  m_session->frame()->resize(m_session->frame()->width() / 2, m_session->frame()->height() / 2);
  QCoreApplication::processEvents();
  QVERIFY(sub->width() > area()->viewport()->width());
  QVERIFY(area()->horizontalScrollBar()->isVisible());
  QVERIFY(area()->verticalScrollBar()->isVisible());
  area()->horizontalScrollBar()->setValue(area()->horizontalScrollBar()->maximum());
  QCoreApplication::processEvents();
  QVERIFY(sub->geometry().right() < area()->viewport()->width());
}

// The Window popup lists nine children, the active one always among them and checked, then
// "More Windows...", which lists them all.
void MdiTest::windowListShowsNineThenMoreWindows() {
  std::vector<StandInChild*> children;
  for (int i = 0; i < 14; ++i) {
    children.push_back(add(i < 13 ? ui::ChildKind::Statistics : ui::ChildKind::Rankings));
    children.back()->setWindowTitle(QStringLiteral("child %1").arg(i + 1));
  }
  const auto windowList = [&] {
    QMenu* window = m_session->frame()->currentPopups()[3];
    m_session->frame()->initMenuPopup(window);
    QStringList listed;
    for (QAction* action : window->actions()) {
      if (action->data().toInt() < 300) continue;
      listed << (action->isChecked() ? QStringLiteral("* ") : QString()) + action->text();
    }
    return listed;
  };
  // The active child, the last made, takes the ninth place; 308 activates it.
  QStringList listed = windowList();
  QCOMPARE(listed.size(), 10);
  QCOMPARE(listed.front(), QStringLiteral("&1 child 1"));
  QCOMPARE(listed[7], QStringLiteral("&8 child 8"));
  QCOMPARE(listed[8], QStringLiteral("* &9 child 14"));
  QCOMPARE(listed.back(), QStringLiteral("&More Windows..."));
  m_session->frame()->dispatchCommand(302);
  QCOMPARE(app::ChildOf(area()->currentSubWindow()), children[2]);
  listed = windowList();
  QCOMPARE(listed[2], QStringLiteral("* &3 child 3"));
  QCOMPARE(listed[8], QStringLiteral("&9 child 9"));

  QStringList shown;
  QTimer::singleShot(0, [&shown] {
    QWidget* dialog = QApplication::activeModalWidget();
    QVERIFY(dialog);
    auto* list = dialog->findChild<QListWidget*>();
    QVERIFY(list);
    for (int i = 0; i < list->count(); ++i) shown << list->item(i)->text();
    list->setCurrentRow(10);
    QTest::keyClick(list, Qt::Key_Return);
  });
  m_session->frame()->dispatchCommand(309);
  QCOMPARE(shown.size(), 14);
  QCOMPARE(shown[10], QStringLiteral("child 11"));
  QCOMPARE(app::ChildOf(area()->currentSubWindow()), children[10]);

  // Nine children or fewer: no "More Windows...".
  for (int i = 0; i < 5; ++i) delete area()->subWindowList().back();
  listed = windowList();
  QCOMPARE(listed.size(), 9);
  QCOMPARE(listed.back().section(QLatin1Char(' '), -2), QStringLiteral("child 9"));
}

// Alt+F opens File with its first item highlighted: the line shows that item's hint, from the
// fight card's focus (no child open) and from a child alike.
void MdiTest::altFShowsTheHintOfTheFirstItem() {
  ui::StatusLine* line = m_session->frame()->statusLine();
  QMenu* file = m_session->frame()->currentPopups()[0];
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::AltModifier);
  QTRY_VERIFY(file->isVisible());
  QCOMPARE(file->activeAction(), file->actions().front());
  QCOMPARE(line->text(), QStringLiteral(" Change printer setup parameters"));
  // Under X the menu takes the keyboard from the frame: the boxer list that had the focus
  // loses it while the item's hint stands, and that hint stays.
  QFocusEvent lost(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
  QCoreApplication::sendEvent(m_session->frame()->fightCard()->firstBoxerList(), &lost);
  QCOMPARE(line->text(), QStringLiteral(" Change printer setup parameters"));
  QTest::keyClick(file, Qt::Key_Escape);
  QTRY_VERIFY(!file->isVisible());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);

  add(ui::ChildKind::Bout)->pane()->setFocus();
  file = m_session->frame()->currentPopups()[0];
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::AltModifier);
  QTRY_VERIFY(file->isVisible());
  QCOMPARE(line->text(), QStringLiteral(" Change printer setup parameters"));
  QTest::keyClick(file, Qt::Key_Escape);
}

// From Edit to the Record popup (which has no hint of its own) along the menu bar, as the mouse
// moves: the line keeps what it showed.
void MdiTest::movingToThePopupWithoutHintKeepsTheLine() {
  add(ui::ChildKind::Record)->pane()->setFocus();
  QCOMPARE(m_session->frame()->currentMenuId(), 84);
  ui::StatusLine* line = m_session->frame()->statusLine();
  QMenuBar* bar = m_session->frame()->menuBar();
  QMenu* record = m_session->frame()->currentPopups()[1];
  QMenu* edit = m_session->frame()->currentPopups()[2];
  bar->setActiveAction(edit->menuAction());
  QTRY_VERIFY(edit->isVisible());
  const QString shown = line->text();
  QCOMPARE(shown.left(26), QStringLiteral(" Select all text in stand-"));
  bar->setActiveAction(record->menuAction());
  QTRY_VERIFY(record->isVisible());
  QVERIFY(!edit->isVisible());
  QCOMPARE(line->text(), shown);
  // Closing the menu still clears it.
  record->hide();
  QCOMPARE(line->text(), QString());
}

void MdiTest::copyAndSelectAllWorkOnTheFocusedPane() {
  StandInChild* child = add(ui::ChildKind::Bout);
  child->pane()->appendAtCaret(QStringLiteral("Round 1\r\nRound 2\r\n"));
  child->pane()->setFocus();
  QCOMPARE(QApplication::focusWidget(), child->pane());
  m_session->frame()->dispatchCommand(185);
  QCOMPARE(child->pane()->selection().start, 0);
  QCOMPARE(child->pane()->selection().end, child->pane()->length());
  QApplication::clipboard()->clear();
  // Ctrl+Insert is the Copy accelerator of every child table.
  QTest::keyClick(child->pane(), Qt::Key_Insert, Qt::ControlModifier);
  QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Round 1\nRound 2\n"));
}

void MdiTest::layoutFollowsTheFrame() {
  for (QSize size : {QSize(700, 500), QSize(900, 420)}) {
    m_session->frame()->resize(size);
    QCoreApplication::processEvents();
    const QWidget* client = m_session->frame()->centralWidget();
    const ui::StatusLine* line = m_session->frame()->statusLine();
    QCOMPARE(line->geometry(), QRect(0, client->height() - line->lineHeight() + 1, client->width(),
                                     line->lineHeight()));
    const QRect mdi = area()->geometry();
    QCOMPARE(mdi.top(), m_session->frame()->fightCard()->height() + 1);
    QCOMPARE(mdi.width(), client->width());
    QCOMPARE(mdi.bottom() + 1, client->height() - (line->lineHeight() - 2));
  }
}

QTEST_MAIN(MdiTest)
#include "app_mdi_test.moc"
