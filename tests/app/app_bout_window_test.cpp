// SPDX-License-Identifier: GPL-3.0-or-later
// The Bout window: the bout fought, narrated and posted while the window is made, its title
// numbered by the pairs on screen, the refreshes after the bout, the overflow and failure paths;
// and one bout driven from the keyboard as a user fights it.

#include <QApplication>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

#include "app/bout_window.h"
#include "app/fight_card.h"
#include "app/frame.h"
#include "app/mdi.h"
#include "app_fixture.h"
#include "data/boxer_name.h"
#include "data/history_file.h"
#include "data/history_record.h"
#include "resources/error_report.h"
#include "tests/support/message_recorder.h"
#include "ui/status_line.h"
#include "ui/text_pane.h"

using namespace ringwald;
using ringwald::testing::AppProgramDirectory;
using ringwald::testing::CardBoxer;
using ringwald::testing::MessageRecorder;
using ringwald::testing::StandInChild;

namespace {

int HistoryCount(const std::string& stem) {
  int count = 0;
  static_cast<void>(
      data::ListHistory(app::TheFrame()->league(), stem, [&count](const data::HistoryRecord&) {
        ++count;
        return true;
      }));
  return count;
}

// The items of the heavyweight lists in alphabetical order.
constexpr int kAdams = 0;
// These are positions in the sorted combo boxes, not in testing::Heavyweights(), which keeps
// another order: BAKER is item 1 here but element 3 of that vector. Mixing the two would pick the
// wrong boxer.
constexpr int kBaker = 1;
constexpr int kMiller = 2;
constexpr int kStone = 3;

// A Record window that notes, when it is refreshed, what the files and the MDI area hold.
class LookingChild : public StandInChild {
 public:
  // The base class gets the boxer's key in division 0, which is what makes this window count as
  // the boxer's Record window when a bout is posted. The stem is kept to look up the same boxer's
  // history.
  LookingChild(const CardBoxer& boxer, QMdiArea* area)
      : StandInChild(ui::ChildKind::Record, 0, testing::CardKey(boxer)),
        m_stem(boxer.historyStem),
        m_area(area) {}
  // Looks before handing on to the base class, so that both values describe the moment the refresh
  // arrives. The base class still counts the refresh and supplies the result.
  bool refresh() override {
    historyAtRefresh = HistoryCount(m_stem);
    windowsAtRefresh = m_area->subWindowList().size();
    return StandInChild::refresh();
  }
  // The starting value -1 cannot be mistaken for a real count: 0 would mean that a refresh came
  // before the posting, -1 that no refresh came at all.
  int historyAtRefresh = -1;
  qsizetype windowsAtRefresh = -1;

 private:
  std::string m_stem;
  // Borrowed from the frame, which has to outlive any refresh of this child.
  QMdiArea* m_area;
};

}  // namespace

class BoutWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void boutIsNarratedPostedAndTitled();
  void titleNumbering();
  void windowsOfBothBoxersAndTheDivisionAreRefreshedFirst();
  void failedStatisticsRefreshShows348AndLeavesTheResults();
  void overflowShows329PostsNothingAndLeavesNoWindow();
  void overflowFromAnotherPaneStopsTheNextBout();
  void roomCheckRefusesTheBout();
  void escapeClosesTheWindowAndTheFrameMenuComesBack();
  void aUserFightsABoutFromTheKeyboard();
  void finishedBoutShowsItsEnd();

 private:
  QMdiSubWindow* fight(int first, int second, int roundsItem = 2);
  app::FightCard& card() { return *m_session->frame()->fightCard(); }
  QMdiArea* area() { return m_session->frame()->mdiArea(); }

  std::unique_ptr<testing::DesktopTestSession> m_session;
  std::unique_ptr<MessageRecorder> m_boxes;
};

void BoutWindowTest::init() {
  m_session = std::make_unique<testing::DesktopTestSession>();
  ui::Session().boutSeed = 1234;
  QVERIFY(m_session->league().writeDivision(0, testing::Heavyweights()));
  QVERIFY(m_session->league().writeDivision(1, {{"CRUZ", "CARLOS", "MEXICO", "CRCRUZ"},
                                                {"DIAZ", "DAVID", "SPAIN", "CRDIAZ"},
                                                {"EVANS", "ED", "WALES", "CREVANS"}}));
  m_boxes = std::make_unique<MessageRecorder>();
  m_session->showFrame();
}

void BoutWindowTest::cleanup() {
  m_session.reset();
  m_boxes.reset();
}

// Sets the three lists as a user would and calls the card's action directly, so neither the Fight
// button's state nor the keyboard focus plays a part. The weight class is left as the test set it.
QMdiSubWindow* BoutWindowTest::fight(int first, int second, int roundsItem) {
  card().roundsList()->setCurrentIndex(roundsItem);
  card().firstBoxerList()->setCurrentIndex(first);
  card().secondBoxerList()->setCurrentIndex(second);
  const qsizetype before = area()->subWindowList().size();
  card().fightAction();
  if (area()->subWindowList().size() == before) return nullptr;
  return area()->currentSubWindow();
}

void BoutWindowTest::boutIsNarratedPostedAndTitled() {
  QMdiSubWindow* window = fight(kStone, kAdams);
  QVERIFY(window);
  QVERIFY(window->isVisible());
  QCOMPARE(window->windowTitle(), QStringLiteral("STONE vs. ADAMS "));
  auto* bout = qobject_cast<app::BoutWindow*>(window->widget());
  QVERIFY(bout);
  QVERIFY(bout->info().kind == ui::ChildKind::Bout);
  QCOMPARE(bout->info().division, std::uint16_t{0});
  QCOMPARE(data::LastNameOf(records::BoxerKey(bout->info().firstKey)), std::string("STONE"));
  QCOMPARE(data::LastNameOf(records::BoxerKey(bout->info().secondKey)), std::string("ADAMS"));
  const QString text = bout->pane()->toPlainText();
  QVERIFY2(text.contains(QStringLiteral("Round 1")), qPrintable(text.left(200)));
  QVERIFY(bout->pane()->lineCount() > 10);
  QCOMPARE(HistoryCount("HESTONE"), 1);
  QCOMPARE(HistoryCount("HEADAMS"), 1);
  QCOMPARE(HistoryCount("HEMILLER"), 0);
  QCOMPARE(m_session->frame()->currentMenuId(), 81);
  QVERIFY(m_boxes->boxes.empty());
  // The pane fills the window.
  QCOMPARE(bout->pane()->geometry(), bout->rect());
}

void BoutWindowTest::titleNumbering() {
  QCOMPARE(fight(kStone, kAdams)->windowTitle(), QStringLiteral("STONE vs. ADAMS "));
  QCOMPARE(fight(kStone, kAdams)->windowTitle(), QStringLiteral("STONE vs. ADAMS 2"));
  QCOMPARE(fight(kAdams, kStone)->windowTitle(), QStringLiteral("ADAMS vs. STONE 3"));
  QCOMPARE(fight(kStone, kBaker)->windowTitle(), QStringLiteral("STONE vs. BAKER "));
  // The same names in another division are another pair; so is a pair with one boxer in common.
  card().weightClassList()->setCurrentIndex(1);
  QCOMPARE(fight(0, 1)->windowTitle(), QStringLiteral("CRUZ vs. DIAZ "));
  card().weightClassList()->setCurrentIndex(0);
  m_session->frame()->dispatchCommand(298);
  QCOMPARE(fight(kAdams, kStone)->windowTitle(), QStringLiteral("ADAMS vs. STONE "));
}

void BoutWindowTest::windowsOfBothBoxersAndTheDivisionAreRefreshedFirst() {
  const std::vector<CardBoxer> boxers = testing::Heavyweights();
  auto* stats = new StandInChild(ui::ChildKind::Statistics, 0, {});
  auto* otherStats = new StandInChild(ui::ChildKind::Statistics, 1, {});
  auto* stoneRecord = new StandInChild(ui::ChildKind::Record, 0, testing::CardKey(boxers[0]));
  auto* millerRecord = new StandInChild(ui::ChildKind::Record, 0, testing::CardKey(boxers[2]));
  auto* bakerRecord = new LookingChild(boxers[3], area());
  // A braced list in a range-based for needs a single element type, hence the cast of the
  // LookingChild to its base.
  for (StandInChild* child :
       {stats, otherStats, stoneRecord, millerRecord, static_cast<StandInChild*>(bakerRecord)}) {
    testing::AddStandIn(child);
  }
  const qsizetype open = area()->subWindowList().size();
  QVERIFY(fight(kStone, kBaker));
  QCOMPARE(stats->refreshes, 1);
  QCOMPARE(otherStats->refreshes, 0);
  QCOMPARE(stoneRecord->refreshes, 1);
  QCOMPARE(bakerRecord->refreshes, 1);
  QCOMPARE(millerRecord->refreshes, 0);
  // When the windows are refilled the results are in the files, and the Bout window is not yet
  // among the children.
  QCOMPARE(bakerRecord->historyAtRefresh, 1);
  QCOMPARE(bakerRecord->windowsAtRefresh, open);
  QCOMPARE(area()->subWindowList().size(), open + 1);
  QVERIFY(m_boxes->boxes.empty());
}

void BoutWindowTest::failedStatisticsRefreshShows348AndLeavesTheResults() {
  auto* stats = new StandInChild(ui::ChildKind::Statistics, 0, {});
  testing::AddStandIn(stats);
  stats->refreshResult = false;
  QVERIFY(!fight(kMiller, kBaker));
  QCOMPARE(m_boxes->ids(), std::vector<int>{resources::kMsgNoHeap});
  QCOMPARE(area()->subWindowList().size(), 1);
  QCOMPARE(HistoryCount("HEMILLER"), 1);
  QCOMPARE(HistoryCount("HEBAKER"), 1);
  QCOMPARE(m_session->frame()->currentMenuId(), 83);
}

void BoutWindowTest::overflowShows329PostsNothingAndLeavesNoWindow() {
  ui::Session().paneCapacity = 300;
  QVERIFY(!fight(kStone, kAdams, 4));
  QCOMPARE(m_boxes->ids(), std::vector<int>{resources::kMsgPaneFull});
  QCOMPARE(m_boxes->boxes[0].text,
           std::string("Edit control is out of buffer space.  Try closing some windows"));
  QVERIFY(area()->subWindowList().isEmpty());
  QCOMPARE(HistoryCount("HESTONE"), 0);
  QCOMPARE(HistoryCount("HEADAMS"), 0);
  // The abandoned window cleared the flag again; the next bout is fought.
  QVERIFY(!resources::IsPaneOverflow());
  QCOMPARE(m_session->frame()->currentMenuId(), 80);
  ui::Session().paneCapacity = 0;
  QVERIFY(fight(kStone, kAdams));
  QCOMPARE(HistoryCount("HESTONE"), 1);
}

void BoutWindowTest::overflowFromAnotherPaneStopsTheNextBout() {
  auto* stats = new StandInChild(ui::ChildKind::Statistics, 2, {});
  testing::AddStandIn(stats);
  // The flag is set before the bout starts, so the new pane finds it raised without having
  // overflowed itself.
  resources::SetPaneOverflow(true);  // a full pane elsewhere, not yet closed
  QVERIFY(!fight(kStone, kAdams));
  QVERIFY(m_boxes->boxes.empty());  // neither 329 (not this pane) nor 348
  QCOMPARE(HistoryCount("HESTONE"), 0);
  // Giving up the bout also lowers the flag, although another pane raised it, so later bouts are
  // not blocked.
  QVERIFY(!resources::IsPaneOverflow());
}

void BoutWindowTest::roomCheckRefusesTheBout() {
  // The probe has to live until fight() returns. With it in place the bout is refused before it is
  // fought, which is why the history stays empty.
  testing::FixedProbe low(1024);
  QVERIFY(!fight(kStone, kAdams));
  QCOMPARE(m_boxes->ids(), std::vector<int>{resources::kMsgTooManyChildren});
  QCOMPARE(HistoryCount("HESTONE"), 0);
}

void BoutWindowTest::escapeClosesTheWindowAndTheFrameMenuComesBack() {
  QMdiSubWindow* window = fight(kStone, kAdams);
  QVERIFY(window);
  auto* bout = qobject_cast<app::BoutWindow*>(window->widget());
  QCOMPARE(QApplication::focusWidget(), bout->pane());
  QPointer<QMdiSubWindow> guard(window);
  QTest::keyClick(bout->pane(), Qt::Key_Escape);
  QTRY_VERIFY(guard.isNull());
  QCOMPARE(m_session->frame()->currentMenuId(), 80);
  QVERIFY(card().isAncestorOf(QApplication::focusWidget()));
}

void BoutWindowTest::aUserFightsABoutFromTheKeyboard() {
  // The focus starts in the first boxer list. Tab twice (past the second list, round to the
  // weight classes), Down to Cruiserweight, Tab, Down twice to 15 rounds, Tab (past the
  // disabled "Fi&ght") to the first list, Down to CRUZ, Tab, Down three times to EVANS, Enter.
  auto press = [](Qt::Key key, int times = 1) {
    for (int i = 0; i < times; ++i) QTest::keyClick(QApplication::focusWidget(), key);
  };
  QCOMPARE(QApplication::focusWidget(), card().firstBoxerList());
  press(Qt::Key_Tab, 2);
  QCOMPARE(QApplication::focusWidget(), card().weightClassList());
  press(Qt::Key_Down);
  QCOMPARE(card().weightClassList()->currentText(), QStringLiteral("Cruiserweight"));
  press(Qt::Key_Tab);
  press(Qt::Key_Down, 2);
  QCOMPARE(card().roundsList()->currentText(), QStringLiteral("15 Rounds"));
  press(Qt::Key_Tab);
  QCOMPARE(QApplication::focusWidget(), card().firstBoxerList());
  press(Qt::Key_Down);
  press(Qt::Key_Tab);
  press(Qt::Key_Down, 3);
  QVERIFY(card().fightButton()->isEnabled());
  press(Qt::Key_Return);

  QMdiSubWindow* window = area()->currentSubWindow();
  QVERIFY(window);
  QCOMPARE(window->windowTitle(), QStringLiteral("CRUZ vs. EVANS "));
  auto* bout = qobject_cast<app::BoutWindow*>(window->widget());
  QVERIFY(bout);
  const QString narration = bout->pane()->toPlainText();
  QVERIFY(narration.contains(QStringLiteral("Round 1")));
  QCOMPARE(card().boutRequest().rounds, std::uint16_t{15});
  QCOMPARE(card().boutRequest().division, std::int16_t{1});
  QCOMPARE(HistoryCount("CRCRUZ"), 1);
  QCOMPARE(HistoryCount("CREVANS"), 1);
  QCOMPARE(HistoryCount("CRDIAZ"), 0);
  // Each history record names the opponent.
  std::vector<std::string> opponents;
  static_cast<void>(data::ListHistory(
      app::TheFrame()->league(), "CRCRUZ", [&opponents](const data::HistoryRecord& record) {
        opponents.push_back(data::LastNameOf(data::ParseHistoryRecord(record).opponent));
        return true;
      }));
  QCOMPARE(opponents, std::vector<std::string>{"EVANS"});
  QCOMPARE(QApplication::focusWidget(), bout->pane());
  QVERIFY(m_boxes->boxes.empty());
}

// The narration was appended at the caret: the window opens showing the caret, at the result.
void BoutWindowTest::finishedBoutShowsItsEnd() {
  QMdiSubWindow* window = fight(kStone, kAdams, 4);
  QVERIFY(window);
  auto* bout = qobject_cast<app::BoutWindow*>(window->widget());
  QVERIFY(bout);
  // Lets pending layout and scroll events run first; until then the scroll bar's range may not
  // match the final size of the pane.
  QCoreApplication::processEvents();
  QScrollBar* bar = bout->pane()->verticalScrollBar();
  QVERIFY2(bar->maximum() > 0, "a 15-round bout is longer than the window");
  QCOMPARE(bar->value(), bar->maximum());
  QVERIFY(bout->pane()->textCursor().atEnd());
  const QRect caret = bout->pane()->cursorRect();
  // The bar standing at its end does not prove that the caret can be seen, so its rectangle is
  // compared with the visible part of the pane as well.
  QVERIFY(bout->pane()->viewport()->rect().intersects(caret));
}

QTEST_MAIN(BoutWindowTest)
#include "app_bout_window_test.moc"
