// SPDX-License-Identifier: GPL-3.0-or-later
// The Championships window taking bouts one at a time: after each of a run of bouts (title bouts
// won, drawn and lost, a vacating, bouts for no title, a class that had no champion) it shows
// what a window opened then shows, table and lineage, having changed no more than the class's
// line; an undo refreshes it to the titles as they stand again, and so does text deleted from the
// pane at the next bout.

#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTextBlock>
#include <QtTest>
#include <optional>

#include "data/posting.h"
#include "tests/support/session_scope.h"
#include "tests/views/views_fixture.h"
#include "ui/text_pane.h"
#include "views/championships_window.h"

using namespace ringwald;
using ringwald::testing::FixtureBoxer;
using ringwald::testing::ProgramDirectory;
using ringwald::testing::UtcTime;

namespace {

constexpr int kHeavy = 0;
constexpr int kWelter = 5;

const FixtureBoxer kAli{"ALI", "AL", "USA", "ALI", {}};
const FixtureBoxer kBell{"BELL", "BO", "UK", "BELL", {}};
const FixtureBoxer kCole{"COLE", "CY", "CAN", "COLE", {}};
const FixtureBoxer kDuran{"DURAN", "DAN", "PAN", "DURAN", {}};
const FixtureBoxer kEaton{"EATON", "ED", "USA", "EATON", {}};

struct Bout {
  int division;
  const FixtureBoxer* first;
  const FixtureBoxer* second;
  data::BoutWinner winner;  // None: a draw; nullptr boxers: the division's title vacated
  bool title;
};

const Bout kRun[] = {
    {kHeavy, &kAli, &kBell, data::BoutWinner::First, false},
    {kHeavy, &kAli, &kBell, data::BoutWinner::First, true},       // won vacant
    {kHeavy, &kAli, &kCole, data::BoutWinner::None, true},        // drawn defence
    {kWelter, &kDuran, &kEaton, data::BoutWinner::Second, true},  // the other class
    {kHeavy, &kAli, &kCole, data::BoutWinner::Second, true},      // changed hands
    {kHeavy, nullptr, nullptr, data::BoutWinner::None, false},    // vacated
    {kHeavy, &kBell, &kCole, data::BoutWinner::First, false},
    {kHeavy, &kBell, &kAli, data::BoutWinner::None, true},  // drawn for the vacant title
};

void Post(data::League& league, const Bout& b, std::time_t when) {
  if (!b.first) {
    QCOMPARE(data::VacateTitle(league, b.division, when).value(), data::VacateOutcome::Vacated);
    return;
  }
  data::FinishedBout bout;
  bout.division = b.division;
  bout.scheduledRounds = b.title ? 12 : 10;
  bout.winner = b.winner;
  bout.result =
      b.winner == data::BoutWinner::None ? records::BoutResult::Draw : records::BoutResult::Ko;
  bout.stoppageRound = b.winner == data::BoutWinner::None ? 0 : 7;
  bout.first = testing::MakeBoxerRecord(*b.first);
  bout.second = testing::MakeBoxerRecord(*b.second);
  bout.title = b.title;
  QVERIFY(data::PostBout(league, bout, when));
}

// What a window shows and prints: its table and the selected class's lineage.
QString Shown(const views::ChampionshipsWindow& window) {
  const QString lineage = window.lineagePane()->toPlainText();
  if (lineage != window.lineageText()) return QStringLiteral("lineage pane: ") + lineage;
  return window.pane()->toPlainText() + "\n\n" + lineage;
}

QString FreshlyShown(const data::League& league, int division) {
  auto fresh = views::ChampionshipsWindow::Create(league);
  if (!fresh) return QStringLiteral("no window");
  fresh->selectDivision(division);
  return Shown(*fresh);
}

}  // namespace

class ChampionshipsWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { m_session.emplace(); }
  void cleanup() { m_session.reset(); }

  void takesEachEntryAsAFreshWindowShowsIt_data() {
    QTest::addColumn<int>("selected");
    QTest::newRow("heavyweight selected") << kHeavy;
    QTest::newRow("welterweight selected") << kWelter;
  }
  void takesEachEntryAsAFreshWindowShowsIt() {
    QFETCH(int, selected);
    ProgramDirectory dir;
    dir.writeDivision(kHeavy, {kAli, kBell, kCole});
    dir.writeDivision(kWelter, {kDuran, kEaton});
    auto window = views::ChampionshipsWindow::Create(dir.league());
    QVERIFY(window);
    window->selectDivision(selected);
    QSignalSpy changes(window->pane()->document(), &QTextDocument::contentsChange);
    std::time_t when = UtcTime(2022, 1, 1);
    for (const Bout& bout : kRun) {
      Post(dir.league(), bout, when += 86400);
      QVERIFY(window->takeBout());
      QCOMPARE(Shown(*window), FreshlyShown(dir.league(), selected));
      QCOMPARE(window->selectedDivision(), selected);
      QCOMPARE(window->pane()->textCursor().blockNumber(), selected);
    }
    QVERIFY(window->pane()->toPlainText().contains("EATON ED (USA)"));
    // Each title entry changed its class's line alone: no change took out more than one line.
    QVERIFY(!changes.isEmpty());
    for (const QList<QVariant>& change : changes) QVERIFY(change.at(1).toInt() < 80);

    // Undoing the last bout and then the vacating gives the title back; the window is refreshed
    // after each, as the desktop program does.
    for (std::uint32_t undo : {8u, 7u, 6u}) {
      QCOMPARE(data::UndoBout(dir.league(), undo, nullptr).value(), data::UndoOutcome::Undone);
      QVERIFY(window->refresh());
      QCOMPARE(Shown(*window), FreshlyShown(dir.league(), selected));
    }
    QVERIFY(window->pane()->toPlainText().contains("COLE CY (CAN)"));
    // And bouts are taken again from where the refresh left the log.
    Post(dir.league(), {kHeavy, &kBell, &kCole, data::BoutWinner::First, true}, when += 86400);
    QVERIFY(window->takeBout());
    QCOMPARE(Shown(*window), FreshlyShown(dir.league(), selected));

    // Text deleted from the pane is written again with the next bout, of whatever class.
    QTextCursor(window->pane()->document()->findBlockByNumber(kWelter)).deleteChar();
    Post(dir.league(), {kHeavy, &kBell, &kCole, data::BoutWinner::First, false}, when += 86400);
    QVERIFY(window->takeBout());
    QCOMPARE(Shown(*window), FreshlyShown(dir.league(), selected));
  }

 private:
  std::optional<testing::SessionScope> m_session;
};

QTEST_MAIN(ChampionshipsWindowTest)
#include "views_championships_test.moc"
