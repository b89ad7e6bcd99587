// SPDX-License-Identifier: GPL-3.0-or-later
// The fight-card bar: its controls and defaults, the enabling rules of "Fi&ght" and "&Record"
// with the focus rules of the Record button, the Fight and Record actions, and start-up with a
// division file that cannot be read.

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include "app/fight_card.h"
#include "app/frame.h"
#include "app/mdi.h"
#include "app_fixture.h"
#include "data/boxer_name.h"
#include "resources/command_ids.h"
#include "resources/error_report.h"
#include "tests/support/message_recorder.h"
#include "ui/mdi_child.h"
#include "ui/status_line.h"

using namespace ringwald;
using ringwald::testing::AppProgramDirectory;
using ringwald::testing::MessageRecorder;

class FightCardTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void controlsTextsAndDefaults();
  void tabOrderCyclesThroughTheTabStops();
  void fightEnabling_data();
  void fightEnabling();
  void recordFocusRules_data();
  void recordFocusRules();
  void recordOpensTheBoxerOfTheListLastFocused();
  void secondRecordRequestActivatesTheOpenWindow();
  void enterIsRefusedWithAHintUnlessTwoBoxersAreChosen_data();
  void enterIsRefusedWithAHintUnlessTwoBoxersAreChosen();
  void enterFightsTwoDifferentBoxers();
  void divisionChangeDisablesFight();
  void fightWithNoBoxerChosenOpensNothing();
  void acceleratorsDoNothingInTheBar();
  void focusHintsOfTheControls();
  void activationHintOutlivesTheListThatStartedTheBout_data();
  void activationHintOutlivesTheListThatStartedTheBout();
  void f6MovesTheFocusToTheFirstBoxerList();
  void startupWithMissingDivisionFile();
  void unreadableDivisionFileLeavesTheOtherDivisionsUsable_data();
  void unreadableDivisionFileLeavesTheOtherDivisionsUsable();
  void noFileOutsideTheLeagueIsOpened();

 private:
  app::FightCard& card() { return *m_session->frame()->fightCard(); }
  void choose(int firstIndex, int secondIndex);

  std::unique_ptr<testing::DesktopTestSession> m_session;
  std::unique_ptr<MessageRecorder> m_boxes;
};

void FightCardTest::init() {
  m_session = std::make_unique<testing::DesktopTestSession>();
  QVERIFY(m_session->league().writeDivision(0, testing::Heavyweights()));
  QVERIFY(m_session->league().writeDivision(1, {}));
  m_boxes = std::make_unique<MessageRecorder>();
  m_session->showFrame();
}

void FightCardTest::cleanup() {
  m_session.reset();
  m_boxes.reset();
}

// An index of -2 leaves that list untouched, which differs from -1, the combo box's own value for
// no selection. So choose(-2, 2) changes the second list and keeps the first.
void FightCardTest::choose(int firstIndex, int secondIndex) {
  if (firstIndex != -2) card().firstBoxerList()->setCurrentIndex(firstIndex);
  if (secondIndex != -2) card().secondBoxerList()->setCurrentIndex(secondIndex);
}

void FightCardTest::controlsTextsAndDefaults() {
  app::FightCard& bar = card();
  QCOMPARE(bar.recordButton()->text(), QStringLiteral("&Record"));
  QCOMPARE(bar.fightButton()->text(), QStringLiteral("Fi&ght"));
  QCOMPARE(bar.findChild<QLabel*>()->text(), QStringLiteral("vs."));
  QVERIFY(!bar.recordButton()->isEnabled());
  QVERIFY(!bar.fightButton()->isEnabled());

  QStringList classes;
  for (int i = 0; i < bar.weightClassList()->count(); ++i)
    classes << bar.weightClassList()->itemText(i);
  QCOMPARE(classes, (QStringList{"Heavyweight", "Cruiserweight", "Light Heavy", "Middleweight",
                                 "Jr. Middleweight", "Welterweight", "Jr. Welterweight",
                                 "Lightweight", "Jr. Lightweight", "Featherweight",
                                 "Jr. Featherweight", "Bantamweight", "Flyweight"}));
  QCOMPARE(bar.weightClassList()->currentIndex(), 0);
  QCOMPARE(bar.roundsList()->count(), 5);
  QCOMPARE(bar.roundsList()->currentText(), QStringLiteral("10 Rounds"));

  // Both lists hold the same items, kept in alphabetical order whatever the file's order.
  for (QComboBox* list : {bar.firstBoxerList(), bar.secondBoxerList()}) {
    QStringList names;
    for (int i = 0; i < list->count(); ++i) names << list->itemText(i).section(' ', 0, 0);
    QCOMPARE(names, (QStringList{"ADAMS", "BAKER", "MILLER", "STONE"}));
    QCOMPARE(list->currentIndex(), -1);
  }
  QCOMPARE(
      bar.firstBoxerList()->itemText(0),
      QString::fromStdString(data::FormatBoxerName(testing::CardKey(testing::Heavyweights()[1]))));
  QCOMPARE(QApplication::focusWidget(), bar.firstBoxerList());
  // The separator lies right below the bar, and the MDI area one border lower.
  QCOMPARE(m_session->frame()->mdiArea()->geometry().top(), bar.height() + 1);
}

void FightCardTest::tabOrderCyclesThroughTheTabStops() {
  app::FightCard& bar = card();
  // Enabled by force, since no boxers are chosen and the button would otherwise be left out of the
  // walk.
  bar.fightButton()->setEnabled(true);
  bar.weightClassList()->setFocus();
  QStringList visited;
  // The bar has five tab stops. Starting at 101, the fifth Tab comes back to it and the sixth
  // shows that the round begins again.
  for (int i = 0; i < 6; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    visited << QApplication::focusWidget()->objectName();
  }
  // "&Record" is no tab stop; the walk stays within the bar.
  QCOMPARE(visited, (QStringList{"102", "103", "104", "105", "101", "102"}));
  bar.fightButton()->setEnabled(false);
  bar.roundsList()->setFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QCOMPARE(QApplication::focusWidget(), bar.firstBoxerList());  // a disabled button is skipped
  // Going backwards has to skip the disabled button as well.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
  QCOMPARE(QApplication::focusWidget(), bar.roundsList());
}

// Each step chooses an item in one list ("f2": first list, item 2); "Fi&ght" follows the pair.
void FightCardTest::fightEnabling_data() {
  QTest::addColumn<QStringList>("steps");
  QTest::addColumn<bool>("fightEnabled");
  // With one list still empty there is no pair yet, so the button stays as it started, disabled.
  QTest::newRow("one list chosen keeps the state") << QStringList{"f0"} << false;
  QTest::newRow("two different boxers") << QStringList{"f0", "s1"} << true;
  QTest::newRow("the same boxer on both sides") << QStringList{"f1", "s1"} << false;
  QTest::newRow("different again after the same") << QStringList{"f1", "s1", "s2"} << true;
  // The first two steps enable the button and the third puts BAKER on both sides, so it must be
  // disabled again, not just left alone.
  QTest::newRow("same after different") << QStringList{"f0", "s1", "f1"} << false;
  QTest::newRow("changed in the first list") << QStringList{"f3", "s3", "f0"} << true;
}

void FightCardTest::fightEnabling() {
  QFETCH(QStringList, steps);
  QFETCH(bool, fightEnabled);
  for (const QString& step : steps) {
    // The letter picks the list and the digits after it the item: "s2" selects item 2, MILLER, in
    // the second list.
    QComboBox* list = step[0] == 'f' ? card().firstBoxerList() : card().secondBoxerList();
    list->setCurrentIndex(step.mid(1).toInt());
    // Choosing a boxer in either list must make Record usable, whatever the pair does to the Fight
    // button.
    QVERIFY(card().recordButton()->isEnabled());
  }
  QCOMPARE(card().fightButton()->isEnabled(), fightEnabled);
}

// Where the focus goes ("104", "105", "100" the Record button, "102" the rounds list) with
// which selections; "&Record" is usable only while a list with a selection has the focus or the
// focus has just passed from it to the button.
void FightCardTest::recordFocusRules_data() {
  QTest::addColumn<int>("firstSelection");
  QTest::addColumn<int>("secondSelection");
  QTest::addColumn<QStringList>("focusPath");
  QTest::addColumn<bool>("recordEnabled");
  QTest::addColumn<QString>("lastFocus");
  // An empty lastFocus column means that the card remembers no list.
  QTest::newRow("list without selection") << -1 << -1 << QStringList{"104"} << false << "";
  QTest::newRow("list with selection") << 0 << -1 << QStringList{"104"} << true << "";
  // Leaving the list for the rounds list disables the button and records nothing; the list is
  // remembered when the focus goes to the Record button.
  QTest::newRow("tabbing away from the list")
      << 0 << -1 << QStringList{"104", "102"} << false << "";
  QTest::newRow("from the list to the button")
      << 0 << -1 << QStringList{"104", "100"} << true << "104";
  QTest::newRow("from the right-hand list to the button")
      << -1 << 2 << QStringList{"105", "100"} << true << "105";
  // The button is disabled again once the focus leaves it, yet the card still remembers list 104.
  QTest::newRow("away from the button")
      << 0 << 2 << QStringList{"104", "100", "102"} << false << "104";
  // Item 0 is chosen in the first list, but the focus ends in the second, which has no selection,
  // so that list decides and the button is disabled.
  QTest::newRow("back to a list without selection")
      << 0 << -1 << QStringList{"104", "100", "105"} << false << "104";
}

void FightCardTest::recordFocusRules() {
  QFETCH(int, firstSelection);
  QFETCH(int, secondSelection);
  QFETCH(QStringList, focusPath);
  QFETCH(bool, recordEnabled);
  QFETCH(QString, lastFocus);
  // Starts outside both boxer lists, so the first step of the path is a real change of focus. A
  // list that already had the focus would get no focus event.
  card().roundsList()->setFocus();
  choose(firstSelection, secondSelection);
  for (const QString& id : focusPath) {
    QWidget* target = card().control(id.toInt());
    // The button takes the focus the way a click gives it.
    target->setFocus(id == "100" ? Qt::MouseFocusReason : Qt::TabFocusReason);
    // Makes sure the focus really arrived: a disabled button would refuse it and the checks below
    // would describe another path.
    QCOMPARE(QApplication::focusWidget(), target);
  }
  QCOMPARE(card().recordButton()->isEnabled(), recordEnabled);
  // A null lastFocus() becomes an empty string, to match the empty column in the table.
  QCOMPARE(card().lastFocus() ? card().lastFocus()->objectName() : QString(), lastFocus);
}

void FightCardTest::recordOpensTheBoxerOfTheListLastFocused() {
  std::vector<std::pair<int, QString>> requests;
  // Replaces the making of Record windows: it notes the division and last name asked for and
  // returns null, so no window opens and the focus stays in the bar.
  app::Hooks().createRecordWindow = [&requests](const views::RecordRequest& request) {
    requests.emplace_back(request.division,
                          QString::fromStdString(data::LastNameOf(records::KeyOf(request.record))));
    return nullptr;
  };
  // Item 0 is ADAMS on the left and item 3 is STONE on the right, so the name in each request
  // shows which list was used.
  choose(0, 3);
  card().secondBoxerList()->setFocus();
  QTest::mouseClick(card().recordButton(), Qt::LeftButton);
  card().firstBoxerList()->setFocus();
  QTest::mouseClick(card().recordButton(), Qt::LeftButton);
  QCOMPARE(requests.size(), std::size_t{2});
  QCOMPARE(requests[0].second, QStringLiteral("STONE"));  // the right-hand list's boxer
  QCOMPARE(requests[1].second, QStringLiteral("ADAMS"));
  QCOMPARE(requests[0].first, 0);
  // Alt+R from a list with a selection is the same click.
  card().secondBoxerList()->setFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::AltModifier);
  QCOMPARE(requests.size(), std::size_t{3});
  QCOMPARE(requests[2].second, QStringLiteral("STONE"));
  // STONE is still selected, but once the request is done the button is disabled again.
  QVERIFY(!card().recordButton()->isEnabled());
}

void FightCardTest::secondRecordRequestActivatesTheOpenWindow() {
  int made = 0;
  const records::BoxerKey stone = testing::CardKey(testing::Heavyweights()[0]);
  app::Hooks().createRecordWindow = [&made, stone](const views::RecordRequest&) -> ui::MdiChild* {
    ++made;
    return new testing::StandInChild(ui::ChildKind::Record, 0, stone);
  };
  choose(3, -2);  // STONE
  card().firstBoxerList()->setFocus();
  QTest::mouseClick(card().recordButton(), Qt::LeftButton);
  QCOMPARE(made, 1);
  QMdiSubWindow* record = m_session->frame()->mdiArea()->currentSubWindow();
  QVERIFY(record);
  testing::AddStandIn(new testing::StandInChild(ui::ChildKind::Statistics, 0, {}));
  QVERIFY(m_session->frame()->mdiArea()->currentSubWindow() != record);
  card().firstBoxerList()->setFocus();
  QTest::mouseClick(card().recordButton(), Qt::LeftButton);
  QCOMPARE(made, 1);
  QCOMPARE(m_session->frame()->mdiArea()->currentSubWindow(), record);
  QCOMPARE(m_session->frame()->mdiArea()->subWindowList().size(), 2);
}

// Enter in a list starts a bout only with two different boxers chosen; otherwise nothing is read
// or posted and the status line says why.
void FightCardTest::enterIsRefusedWithAHintUnlessTwoBoxersAreChosen_data() {
  QTest::addColumn<int>("first");
  QTest::addColumn<int>("second");
  QTest::addColumn<QString>("hint");
  // The leading blank is part of the status text, so the comparison needs it.
  const QString himself = QStringLiteral(" A boxer cannot fight himself: choose another opponent");
  const QString choose = QStringLiteral(" Choose a boxer in each list first");
  // Item 3 on both sides is STONE against STONE. The other rows lack a boxer on at least one side
  // and get the other hint.
  QTest::newRow("the same boxer on both sides") << 3 << 3 << himself;
  QTest::newRow("no boxer chosen") << -1 << -1 << choose;
  QTest::newRow("only the first list chosen") << 2 << -1 << choose;
  QTest::newRow("only the second list chosen") << -1 << 0 << choose;
}

void FightCardTest::enterIsRefusedWithAHintUnlessTwoBoxersAreChosen() {
  QFETCH(int, first);
  QFETCH(int, second);
  QFETCH(QString, hint);
  choose(first, second);
  QVERIFY(!card().fightButton()->isEnabled());
  card().secondBoxerList()->setFocus();
  QTest::keyClick(card().secondBoxerList(), Qt::Key_Return);
  QVERIFY(m_session->frame()->mdiArea()->subWindowList().isEmpty());
  QVERIFY(m_boxes->boxes.empty());
  QCOMPARE(m_session->frame()->statusLine()->text(), hint);
  // The same for the Fight action however it is reached.
  card().fightAction();
  QVERIFY(m_session->frame()->mdiArea()->subWindowList().isEmpty());
  QVERIFY(m_boxes->boxes.empty());
}

void FightCardTest::enterFightsTwoDifferentBoxers() {
  choose(3, 0);
  card().secondBoxerList()->setFocus();
  QTest::keyClick(card().secondBoxerList(), Qt::Key_Return);
  QMdiSubWindow* bout = m_session->frame()->mdiArea()->currentSubWindow();
  QVERIFY(bout);
  QCOMPARE(bout->windowTitle(), QStringLiteral("STONE vs. ADAMS "));
  QCOMPARE(card().boutRequest().rounds, std::uint16_t{10});
  QCOMPARE(card().boutRequest().division, std::int16_t{0});
  QVERIFY(m_boxes->boxes.empty());
}

void FightCardTest::divisionChangeDisablesFight() {
  choose(0, 1);
  QVERIFY(card().fightButton()->isEnabled());
  card().weightClassList()->setCurrentIndex(1);  // an empty division
  QCOMPARE(card().firstBoxerList()->count(), 0);
  QCOMPARE(card().secondBoxerList()->count(), 0);
  QVERIFY(!card().fightButton()->isEnabled());
  QVERIFY(m_boxes->boxes.empty());
  // Refilling the lists does not bring the old choice back: the four boxers return, but both lists
  // are at -1 and the pair has to be chosen again.
  card().weightClassList()->setCurrentIndex(0);
  QCOMPARE(card().firstBoxerList()->count(), 4);
  QCOMPARE(card().firstBoxerList()->currentIndex(), -1);
  QVERIFY(!card().fightButton()->isEnabled());
  choose(0, -2);
  QVERIFY(!card().fightButton()->isEnabled());  // one list chosen is not enough
  // The second choice completes the pair, ADAMS and MILLER, and that enables the button.
  choose(-2, 2);
  QVERIFY(card().fightButton()->isEnabled());
}

void FightCardTest::fightWithNoBoxerChosenOpensNothing() {
  card().weightClassList()->setCurrentIndex(1);
  card().fightAction();
  QVERIFY(m_boxes->boxes.empty());
  QVERIFY(m_session->frame()->mdiArea()->subWindowList().isEmpty());
}

void FightCardTest::acceleratorsDoNothingInTheBar() {
  QAction* f1 = nullptr;
  for (QAction* action : m_session->frame()->acceleratorActions()) {
    if (action->shortcut() == QKeySequence(Qt::Key_F1)) f1 = action;
  }
  QVERIFY(f1);
  QSignalSpy triggered(f1, &QAction::triggered);
  card().firstBoxerList()->setFocus();
  QTest::keyClick(card().firstBoxerList(), Qt::Key_F1);
  QCOMPARE(triggered.count(), 0);
  // Disconnected from help, so that the test opens no window when the key does reach it.
  f1->disconnect(m_session->frame());
  m_session->frame()->setFocus();
  QTest::keyClick(m_session->frame(), Qt::Key_F1);
  QCOMPARE(triggered.count(), 1);
}

void FightCardTest::focusHintsOfTheControls() {
  ui::StatusLine* line = m_session->frame()->statusLine();
  card().weightClassList()->setFocus();
  QCOMPARE(line->text(), QStringLiteral(" Choose weightclass."));
  card().roundsList()->setFocus();
  QCOMPARE(line->text(),
           QStringLiteral(" Use arrow keys or mouse to select the fight length in rounds"));
  card().secondBoxerList()->setFocus();
  QCOMPARE(line->text(), QStringLiteral(" Use arrow keys or mouse to select a boxer"));
  card().recordButton()->setEnabled(true);
  card().recordButton()->setFocus();
  QCOMPARE(line->text(), QString());
}

// The bout's window says "<Esc> closes window" whichever way the bout was started.
void FightCardTest::activationHintOutlivesTheListThatStartedTheBout_data() {
  QTest::addColumn<QString>("how");
  QTest::newRow("Enter in the second list") << "enter";
  QTest::newRow("a click on Fight") << "click";
  QTest::newRow("Alt+G in the first list") << "altg";
}

void FightCardTest::activationHintOutlivesTheListThatStartedTheBout() {
  QFETCH(QString, how);
  choose(0, 1);
  if (how == "enter") {
    card().secondBoxerList()->setFocus();
    QTest::keyClick(card().secondBoxerList(), Qt::Key_Return);
  } else if (how == "click") {
    card().secondBoxerList()->setFocus();
    QTest::mouseClick(card().fightButton(), Qt::LeftButton);
  } else {
    card().firstBoxerList()->setFocus();
    QTest::keyClick(card().firstBoxerList(), Qt::Key_G, Qt::AltModifier);
  }
  QVERIFY(m_session->frame()->mdiArea()->currentSubWindow());
  QCoreApplication::processEvents();
  QCOMPARE(m_session->frame()->statusLine()->text(), QStringLiteral(" <Esc> closes window"));
}

void FightCardTest::f6MovesTheFocusToTheFirstBoxerList() {
  choose(0, 1);
  card().secondBoxerList()->setFocus();
  QTest::keyClick(card().secondBoxerList(), Qt::Key_Return);
  QMdiSubWindow* bout = m_session->frame()->mdiArea()->currentSubWindow();
  QVERIFY(bout);
  QWidget* pane = QApplication::focusWidget();
  QVERIFY(bout->isAncestorOf(pane));
  QTest::keyClick(pane, Qt::Key_F6);
  QCOMPARE(QApplication::focusWidget(), card().firstBoxerList());
  // From anywhere in the bar too.
  card().roundsList()->setFocus();
  QTest::keyClick(card().roundsList(), Qt::Key_F6);
  QCOMPARE(QApplication::focusWidget(), card().firstBoxerList());
}

void FightCardTest::startupWithMissingDivisionFile() {
  m_session->closeFrame();
  m_boxes->boxes.clear();
  AppProgramDirectory empty;  // no division files at all
  m_session->showFrame(empty.league());
  QCOMPARE(m_boxes->ids(), std::vector<int>{resources::kMsgBtrieveError});
  QVERIFY(m_boxes->boxes[0].text.find("Status code = 12") != std::string::npos);
  QCOMPARE(m_boxes->boxes[0].caption, std::string("Ringwald Error"));
  // The weight classes and lengths are there; only the boxer lists are empty.
  QCOMPARE(card().weightClassList()->count(), 13);
  QCOMPARE(card().roundsList()->count(), 5);
  QCOMPARE(card().roundsList()->currentText(), QStringLiteral("10 Rounds"));
  QCOMPARE(card().firstBoxerList()->count(), 0);
  QCOMPARE(card().secondBoxerList()->count(), 0);
  QVERIFY(!card().fightButton()->isEnabled());
  QCOMPARE(m_session->frame()->currentMenuId(), 80);
  m_session->closeFrame();
}

// A division whose boxer file is missing or damaged shows its error and empty lists; the other
// divisions stay usable, at start-up and after a change of weight class.
void FightCardTest::unreadableDivisionFileLeavesTheOtherDivisionsUsable_data() {
  QTest::addColumn<QString>("fault");
  QTest::newRow("missing") << "missing";
  QTest::newRow("damaged") << "damaged";
}

void FightCardTest::unreadableDivisionFileLeavesTheOtherDivisionsUsable() {
  QFETCH(QString, fault);
  m_session->closeFrame();
  QVERIFY(m_session->league().writeDivision(3, testing::Heavyweights()));
  const QString heavy = QString::fromStdString(m_session->league().path()) + "/HEAVY/HEAVY.DAT";
  if (fault == "missing") {
    QVERIFY(QFile::remove(heavy));
  } else {
    QFile file(heavy);
    QVERIFY(file.open(QIODevice::ReadWrite));
    file.seek(0);
    file.write(QByteArray(4096, '\x5a'));
  }
  m_boxes->boxes.clear();
  m_session->showFrame();
  QCOMPARE(m_boxes->ids(), std::vector<int>{resources::kMsgBtrieveError});
  QCOMPARE(card().weightClassList()->count(), 13);
  QCOMPARE(card().roundsList()->count(), 5);
  QCOMPARE(card().firstBoxerList()->count(), 0);
  QVERIFY(!card().fightButton()->isEnabled());

  card().weightClassList()->setCurrentIndex(3);
  QCOMPARE(card().firstBoxerList()->count(), 4);
  QCOMPARE(card().secondBoxerList()->count(), 4);
  choose(0, 1);
  QVERIFY(card().fightButton()->isEnabled());

  m_boxes->boxes.clear();
  card().weightClassList()->setCurrentIndex(0);
  QCOMPARE(m_boxes->ids(), std::vector<int>{resources::kMsgBtrieveError});
  QCOMPARE(card().firstBoxerList()->count(), 0);
  QVERIFY(!card().fightButton()->isEnabled());
  m_boxes->boxes.clear();
  card().fightAction();
  QVERIFY(m_boxes->boxes.empty());
  QVERIFY(m_session->frame()->mdiArea()->subWindowList().isEmpty());
}

// A weight-class list without a selection names no division: nothing is opened, in particular
// not the file that the league folder's own name with ".DAT" would give.
void FightCardTest::noFileOutsideTheLeagueIsOpened() {
  const QString outside = QString::fromStdString(m_session->league().path()) + ".DAT";
  QVERIFY(QFile::copy(QString::fromStdString(m_session->league().path()) + "/HEAVY/HEAVY.DAT",
                      outside));
  const auto removeOutside = qScopeGuard([&outside] {
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
      QFile::remove(outside + suffix);
  });
  card().weightClassList()->setCurrentIndex(-1);
  QCOMPARE(card().firstBoxerList()->count(), 0);
  card().fightAction();
  card().firstBoxerList()->setFocus();
  card().recordAction();
  QVERIFY(m_session->frame()->mdiArea()->subWindowList().isEmpty());
  QVERIFY(!QFile::exists(outside + "-wal"));
  QVERIFY(!QFile::exists(outside + "-shm"));
  for (const auto& box : m_boxes->boxes)
    QVERIFY2(box.text.find(outside.toStdString()) == std::string::npos, box.text.c_str());
}

QTEST_MAIN(FightCardTest)
#include "app_fight_card_test.moc"
