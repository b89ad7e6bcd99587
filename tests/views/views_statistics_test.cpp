// SPDX-License-Identifier: GPL-3.0-or-later
// The Statistics window: its title and line format, the order along each ratings key, the empty
// and the missing ratings file, a sort key no command gives, the full-pane path at creation and
// at refresh, the refill in the current order after a bout, and a run of bouts taken row by row
// to what a fresh window shows, with its selection and scroll position kept.

#include <QApplication>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextBlock>
#include <QtTest>
#include <optional>

#include "data/boxer_name.h"
#include "data/posting.h"
#include "resources/error_report.h"
#include "tests/support/session_scope.h"
#include "tests/views/views_fixture.h"
#include "ui/text_pane.h"
#include "views/statistics_window.h"

using namespace ringwald;
using ringwald::testing::FixtureBoxer;
using ringwald::testing::ProgramDirectory;
using ringwald::testing::RecordingPresenter;
using ringwald::testing::UtcTime;

namespace {

constexpr int kDivision = 5;  // Welterweight

// Builds a career whose percentages agree with its counts. Draws count in the total: 7-0-1 gives
// 7/8 = .875. The knockout percentage is taken over wins, not bouts: 5 of 7 gives .714. With no
// bouts or no wins the division is skipped and the field keeps its default.
data::CareerLine Career(std::uint32_t wins, std::uint32_t losses, std::uint16_t draws,
                        std::uint32_t kos) {
  data::CareerLine line;
  line.wins = wins;
  line.losses = losses;
  line.draws = draws;
  line.kos = kos;
  const std::uint32_t total = wins + losses + draws;
  if (total > 0) line.winPct = static_cast<float>(static_cast<double>(wins) / total);
  if (wins > 0) line.koPct = static_cast<float>(static_cast<double>(kos) / wins);
  return line;
}

// Every key orders these four differently.
const FixtureBoxer kAdams{"ADAMS", "AL", "USA", "ADAMS", Career(10, 2, 0, 1)};  // .833 .100
const FixtureBoxer kBaker{"BAKER", "BEN", "UK", "BAKER", Career(4, 6, 0, 4)};   // .400 1.000
const FixtureBoxer kCruz{"CRUZ", "CARLOS", "MEX", "CRUZ", Career(7, 0, 1, 5)};  // .875 .714
const FixtureBoxer kDiaz{"DIAZ", "DAVID", "PUR", "DIAZ", Career(1, 9, 2, 0)};   // .083 0.000
// Not in name order, so the opening listing cannot pass by merely following the order in which the
// boxers were written.
const std::vector<FixtureBoxer> kBoxers = {kDiaz, kBaker, kAdams, kCruz};

QStringList PaneLines(const ui::TextPane& pane) {
  QStringList lines;
  for (int i = 0; i < pane.lineCount(); ++i) lines << pane.line(i, 1024);
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

// Ties on every key, and a file order that is not the order of the names: where a boxer goes
// among equal figures only the file can say.
const std::vector<FixtureBoxer> kCrowd = {
    {"GOMEZ", "GIL", "ESP", "GOMEZ", Career(3, 1, 0, 1)},
    {"ADAMS", "AL", "USA", "ADAMS", Career(3, 1, 0, 1)},
    {"FOX", "FRED", "USA", "FOX", Career(0, 0, 0, 0)},
    {"BAKER", "BEN", "UK", "BAKER", Career(0, 0, 0, 0)},
    {"EVANS", "ED", "USA", "EVANS", Career(2, 2, 1, 2)},
    {"CRUZ", "CARLOS", "MEX", "CRUZ", Career(0, 0, 0, 0)},
    {"HILL", "HAL", "CAN", "HILL", Career(3, 0, 0, 0)},
    {"DIAZ", "DAVID", "PUR", "DIAZ", Career(1, 3, 0, 1)},
};

const FixtureBoxer& Crowd(const char* last) {
  for (const FixtureBoxer& b : kCrowd) {
    if (b.last == last) return b;
  }
  std::abort();
}

struct CrowdBout {
  const char* winner;  // the first boxer: the winner, or one side of a draw
  const char* loser;
  records::BoutResult result;
};

// Into ties and out of them, draws, stoppages and decisions.
const CrowdBout kRun[] = {
    {"BAKER", "FOX", records::BoutResult::Ko},
    {"CRUZ", "HILL", records::BoutResult::Draw},
    {"DIAZ", "GOMEZ", records::BoutResult::Decision},
    {"FOX", "CRUZ", records::BoutResult::Tko},
    {"ADAMS", "EVANS", records::BoutResult::Ko},
    {"GOMEZ", "HILL", records::BoutResult::Decision},
    {"EVANS", "DIAZ", records::BoutResult::Draw},
    {"BAKER", "ADAMS", records::BoutResult::Decision},
};

// The largest run of characters one change of the document took out: a refill takes all of them.
int LargestRemoval(const QSignalSpy& spy) {
  int largest = 0;
  for (const QList<QVariant>& change : spy) largest = std::max(largest, change.at(1).toInt());
  return largest;
}

// Reduces each line to the text before its first blank, enough to compare orders as long as the
// last names are single words.
QStringList LastNames(const ui::TextPane& pane) {
  QStringList names;
  for (const QString& line : PaneLines(pane)) names << line.section(QLatin1Char(' '), 0, 0);
  return names;
}

}  // namespace

class StatisticsWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { m_session.emplace(); }

  void cleanup() {
    QVERIFY(!resources::IsPaneOverflow());
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
    m_session.reset();
  }

  void opensByNameWithTitleHeaderAndLineFormat() {
    ProgramDirectory dir;
    dir.writeDivision(kDivision, kBoxers);
    RecordingPresenter boxes;
    auto window = views::StatisticsWindow::Create(dir.league(), kDivision);
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), QStringLiteral(" Statistics - Welterweight"));
    QCOMPARE(window->headerText(),
             QStringLiteral(" Name\tWin\tLoss\tDraw\tWL Pct.\tKO's\tKO Pct."));
    QVERIFY(window->info().kind == ui::ChildKind::Statistics);
    QCOMPARE(window->info().division, std::uint16_t{kDivision});
    QCOMPARE(window->sortKey(), 0);
    const QStringList lines = PaneLines(*window->pane());
    QCOMPARE(lines.size(), 4);
    // The win percentage comes before the knockouts, unlike in the record.
    QCOMPARE(lines[0], QStringLiteral("ADAMS   AL     (USA)\t10\t2\t0\t0.833\t1\t0.100"));
    QCOMPARE(lines[3], QStringLiteral("DIAZ   DAVID     (PUR)\t1\t9\t2\t0.083\t0\t0.000"));
    QCOMPARE(lines[1], QStringLiteral("BAKER   BEN     (UK)\t4\t6\t0\t0.400\t4\t1.000"));
    QVERIFY(boxes.boxes.empty());
  }

  // A window narrower than its table scrolls sideways, the header with the lines, so that the
  // last column can be reached; a window as wide as FullWidth() shows it all.
  void aNarrowWindowScrollsSidewaysWithItsHeader() {
    ProgramDirectory dir;
    dir.writeDivision(kDivision, kBoxers);
    auto window = views::StatisticsWindow::Create(dir.league(), kDivision);
    QVERIFY(window);
    window->resize(300, 200);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QScrollBar* bar = window->pane()->horizontalScrollBar();
    QTRY_VERIFY(bar->isVisible());
    QVERIFY(bar->maximum() > 0);
    const std::vector<int> before = window->headerLabelPositions();
    bar->setValue(bar->maximum());
    const std::vector<int> after = window->headerLabelPositions();
    QCOMPARE(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) QCOMPARE(after[i], before[i] - bar->maximum());
    // Scrolled to its end, the last label ends inside the pane.
    const QFontMetrics metrics(window->headerFont());
    QVERIFY(after.back() + metrics.horizontalAdvance("KO Pct.") <=
            window->pane()->geometry().right());

    window->resize(views::StatisticsWindow::FullWidth(), 200);
    QTRY_VERIFY(!bar->isVisible());
  }

  void eachSortCommandFollowsItsKey_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("140 name") << 140 << QStringList{"ADAMS", "BAKER", "CRUZ", "DIAZ"};
    QTest::newRow("141 wins") << 141 << QStringList{"ADAMS", "CRUZ", "BAKER", "DIAZ"};
    QTest::newRow("142 losses") << 142 << QStringList{"DIAZ", "BAKER", "ADAMS", "CRUZ"};
    QTest::newRow("144 kos") << 144 << QStringList{"CRUZ", "BAKER", "ADAMS", "DIAZ"};
    QTest::newRow("145 win pct") << 145 << QStringList{"CRUZ", "ADAMS", "BAKER", "DIAZ"};
    QTest::newRow("146 ko pct") << 146 << QStringList{"BAKER", "CRUZ", "ADAMS", "DIAZ"};
  }
  void eachSortCommandFollowsItsKey() {
    QFETCH(int, command);
    QFETCH(QStringList, order);
    ProgramDirectory dir;
    dir.writeDivision(kDivision, kBoxers);
    auto window = views::StatisticsWindow::Create(dir.league(), kDivision);
    QVERIFY(window);
    QCOMPARE(views::SortStatistics(*window, command), true);
    QCOMPARE(window->sortKey(), command - 140);
    QCOMPARE(window->info().sortIndex(), std::uint16_t(command - 140));
    QCOMPARE(LastNames(*window->pane()), order);
  }

  // A click on a header label sorts by its column as the Sort menu's command does, and the
  // header marks that column; Draw gives no order, so a click on it changes nothing.
  void headerClicksSortAsTheMenuDoes_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("sortKey");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("Name") << 0 << 0 << QStringList{"ADAMS", "BAKER", "CRUZ", "DIAZ"};
    QTest::newRow("Win") << 1 << 1 << QStringList{"ADAMS", "CRUZ", "BAKER", "DIAZ"};
    QTest::newRow("Draw") << 3 << 2 << QStringList{"DIAZ", "BAKER", "ADAMS", "CRUZ"};
    QTest::newRow("WL Pct.") << 4 << 5 << QStringList{"CRUZ", "ADAMS", "BAKER", "DIAZ"};
    QTest::newRow("KO's") << 5 << 4 << QStringList{"CRUZ", "BAKER", "ADAMS", "DIAZ"};
    QTest::newRow("KO Pct.") << 6 << 6 << QStringList{"BAKER", "CRUZ", "ADAMS", "DIAZ"};
  }
  void headerClicksSortAsTheMenuDoes() {
    QFETCH(int, column);
    QFETCH(int, sortKey);
    QFETCH(QStringList, order);
    ProgramDirectory dir;
    dir.writeDivision(kDivision, kBoxers);
    auto window = views::StatisticsWindow::Create(dir.league(), kDivision);
    QVERIFY(window);
    window->resize(views::StatisticsWindow::FullWidth(), 300);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // Sorted by losses from the menu first: the header marks Loss.
    QVERIFY(views::SortStatistics(*window, 142));
    QCOMPARE(window->sortedColumn(), 2);
    const std::vector<int> labels = window->headerLabelPositions();
    QCOMPARE(window->headerColumnAt(labels[static_cast<std::size_t>(column)] + 4), column);
    QTest::mouseClick(
        window.get(), Qt::LeftButton, {},
        QPoint(labels[static_cast<std::size_t>(column)] + 4, window->headerLineHeight() / 2 + 2));
    QCOMPARE(window->sortKey(), sortKey);
    QCOMPARE(LastNames(*window->pane()), order);
    QCOMPARE(window->sortedColumn(), column == 3 ? 2 : column);
  }

  void aSortKeyNoCommandGivesIsAnInternalError_data() {
    QTest::addColumn<int>("command");
    QTest::newRow("143 draws") << 143;
    QTest::newRow("147") << 147;
    QTest::newRow("148") << 148;
  }
  void aSortKeyNoCommandGivesIsAnInternalError() {
    QFETCH(int, command);
    ProgramDirectory dir;
    dir.writeDivision(kDivision, kBoxers);
    auto window = views::StatisticsWindow::Create(dir.league(), kDivision);
    QVERIFY(window);
    RecordingPresenter boxes;
    QCOMPARE(views::SortStatistics(*window, command), false);
    QCOMPARE(boxes.ids(), std::vector<int>{resources::kMsgInternalError});
    QVERIFY(QString::fromStdString(boxes.boxes[0].text).contains("File: STATS  Line: 646"));
    QVERIFY(window->pane()->toPlainText().isEmpty());
    // The index is kept even so, and the refresh after a bout reuses it.
    QCOMPARE(window->sortKey(), command - 140);
  }

  void emptyRatingsFileShowsHeaderAndEmptyPane() {
    ProgramDirectory dir;
    dir.writeDivision(kDivision, {});
    RecordingPresenter boxes;
    auto window = views::StatisticsWindow::Create(dir.league(), kDivision);
    QVERIFY(window);
    QVERIFY(window->pane()->toPlainText().isEmpty());
    QVERIFY(boxes.boxes.empty());
  }

  void missingRatingsFileMakesNoWindow() {
    ProgramDirectory dir;
    RecordingPresenter boxes;
    QVERIFY(!views::StatisticsWindow::Create(dir.league(), kDivision));
    QCOMPARE(boxes.ids(), std::vector<int>{resources::kMsgBtrieveError});
  }

  void fullPaneAtCreationMakesNoWindow() {
    ProgramDirectory dir;
    dir.writeDivision(kDivision, kBoxers);
    ui::Session().paneCapacity = 100;
    RecordingPresenter boxes;
    QVERIFY(!views::StatisticsWindow::Create(dir.league(), kDivision));
    QCOMPARE(boxes.ids(), std::vector<int>{resources::kMsgPaneFull});
  }

  void fullPaneAtRefreshStopsTheListing() {
    ProgramDirectory dir;
    dir.writeDivision(kDivision, kBoxers);
    auto window = views::StatisticsWindow::Create(dir.league(), kDivision);
    QVERIFY(window);
    window->pane()->setCapacity(100);
    RecordingPresenter boxes;
    QCOMPARE(window->refresh(), false);
    QCOMPARE(boxes.ids(), std::vector<int>{resources::kMsgPaneFull});
    QVERIFY(PaneLines(*window->pane()).size() < 4);
    QVERIFY(resources::IsPaneOverflow());
    window.reset();  // closing the window clears the flag
  }

  // After a bout the window is refilled in the order it had, with both boxers' new figures.
  void refreshAfterABoutKeepsTheOrder_data() {
    QTest::addColumn<int>("command");
    for (int command : {140, 141, 142, 144, 145, 146}) {
      QTest::newRow(qPrintable(QString::number(command))) << command;
    }
  }
  void refreshAfterABoutKeepsTheOrder() {
    QFETCH(int, command);
    ProgramDirectory dir;
    dir.writeDivision(kDivision, kBoxers);
    auto window = views::StatisticsWindow::Create(dir.league(), kDivision);
    QVERIFY(window);
    QCOMPARE(views::SortStatistics(*window, command), true);
    // DIAZ knocks out BAKER: DIAZ 2-9-2, 1 KO (.154, .500); BAKER 4-7-0, 4 KOs (.364, 1.000).
    dir.postBout(kDivision, kDiaz, kBaker, records::BoutResult::Ko, UtcTime(2020, 2, 2), 4);
    QCOMPARE(window->refresh(), true);
    QCOMPARE(window->sortKey(), command - 140);

    // The refreshed pane is what a fresh listing along the same key shows.
    ui::TextPane fresh;
    QCOMPARE(views::FillStatistics(fresh, dir.league(), kDivision, command - 140), true);
    const QStringList lines = PaneLines(*window->pane());
    QCOMPARE(lines, PaneLines(fresh));
    QVERIFY(lines.contains("DIAZ   DAVID     (PUR)\t2\t9\t2\t0.154\t1\t0.500"));
    QVERIFY(lines.contains("BAKER   BEN     (UK)\t4\t7\t0\t0.364\t4\t1.000"));
  }

  // Bout after bout, the window changes the two boxers' rows alone and shows what a window opened
  // then shows, in each order; the selected boxer stays selected wherever his row goes, and the
  // pane stays scrolled where it was.
  void aRunOfBoutsShowsWhatAFreshWindowShows_data() { refreshAfterABoutKeepsTheOrder_data(); }
  void aRunOfBoutsShowsWhatAFreshWindowShows() {
    QFETCH(int, command);
    ProgramDirectory dir;
    dir.writeDivision(kDivision, kCrowd);
    auto window = views::StatisticsWindow::Create(dir.league(), kDivision);
    QVERIFY(window);
    QCOMPARE(views::SortStatistics(*window, command), true);
    window->resize(420, 120);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    ui::TextPane* pane = window->pane();
    QScrollBar* bar = pane->verticalScrollBar();
    QTRY_VERIFY(bar->maximum() >= 2);
    // HILL's row, two characters in.
    const int hill = static_cast<int>(LastNames(*pane).indexOf("HILL"));
    pane->setTextCursor(QTextCursor(pane->document()->findBlockByNumber(hill)));
    pane->moveCursor(QTextCursor::Right);
    pane->moveCursor(QTextCursor::Right);
    bar->setValue(2);

    QSignalSpy changes(pane->document(), &QTextDocument::contentsChange);
    std::time_t when = UtcTime(2021, 3, 1);
    for (const CrowdBout& bout : kRun) {
      dir.postBout(kDivision, Crowd(bout.winner), Crowd(bout.loser), bout.result, when += 86400);
      QVERIFY(window->takeBout());
      auto fresh = views::StatisticsWindow::Create(dir.league(), kDivision);
      QVERIFY(fresh);
      QCOMPARE(views::SortStatistics(*fresh, command), true);
      QCOMPARE(pane->toPlainText(), fresh->pane()->toPlainText());
      QVERIFY(pane->toPlainText().contains(
          QString::fromStdString(data::FormatBoxerName(testing::KeyOf(Crowd(bout.loser))))));
      QCOMPARE(pane->textCursor().block().text().section(' ', 0, 0), QStringLiteral("HILL"));
      QCOMPARE(pane->textCursor().positionInBlock(), 2);
      QCOMPARE(bar->value(), 2);
      QCOMPARE(window->sortKey(), command - 140);
    }
    // Two rows changed a bout: each change took one line out at most.
    QVERIFY(changes.size() >= 2 * static_cast<int>(std::size(kRun)));
    QVERIFY(LargestRemoval(changes) < 60);
  }

  // What the log does not explain refills the window: an undo it was not told of (the next bout
  // of one of the boxers starts from other figures than the row shows), text taken out of the
  // pane, a boxer the pane does not list; an undo it is told of refills it too.
  void whatTheLogDoesNotExplainRefills() {
    ProgramDirectory dir;
    dir.writeDivision(kDivision, kCrowd);
    auto window = views::StatisticsWindow::Create(dir.league(), kDivision);
    QVERIFY(window);
    QCOMPARE(views::SortStatistics(*window, resources::kCmdSortByWins), true);
    ui::TextPane* pane = window->pane();
    const auto fresh = [&] {
      auto opened = views::StatisticsWindow::Create(dir.league(), kDivision);
      if (!opened || !views::SortStatistics(*opened, resources::kCmdSortByWins)) return QString();
      return opened->pane()->toPlainText();
    };
    std::time_t when = UtcTime(2021, 3, 1);
    dir.postBout(kDivision, Crowd("BAKER"), Crowd("FOX"), records::BoutResult::Ko, when += 86400);
    QVERIFY(window->takeBout());

    // Undone behind the window's back; BAKER fights again.
    QCOMPARE(data::UndoBout(dir.league(), std::nullopt, nullptr).value(),
             data::UndoOutcome::Undone);
    dir.postBout(kDivision, Crowd("BAKER"), Crowd("CRUZ"), records::BoutResult::Decision,
                 when += 86400);
    QVERIFY(window->takeBout());
    QCOMPARE(pane->toPlainText(), fresh());

    // A character deleted from the pane.
    QTextCursor cursor(pane->document());
    cursor.deleteChar();
    dir.postBout(kDivision, Crowd("DIAZ"), Crowd("HILL"), records::BoutResult::Tko, when += 86400);
    QVERIFY(window->takeBout());
    QCOMPARE(pane->toPlainText(), fresh());

    // The desktop program's undo refreshes.
    QCOMPARE(data::UndoBout(dir.league(), std::nullopt, nullptr).value(),
             data::UndoOutcome::Undone);
    QVERIFY(window->refresh());
    QCOMPARE(pane->toPlainText(), fresh());
    QVERIFY(pane->toPlainText().contains("HILL   HAL     (CAN)\t3\t0\t0\t1.000\t0\t0.000"));

    // A boxer the pane does not list (written to the division after the window opened).
    std::vector<FixtureBoxer> more = kCrowd;
    more.push_back({"IBARRA", "IVAN", "MEX", "IBARRA", Career(0, 0, 0, 0)});
    auto other = views::StatisticsWindow::Create(dir.league(), kDivision);
    QVERIFY(other);
    dir.writeDivision(kDivision, more);
    dir.postBout(kDivision, more.back(), Crowd("FOX"), records::BoutResult::Ko, when += 86400);
    QVERIFY(other->takeBout());
    auto opened = views::StatisticsWindow::Create(dir.league(), kDivision);
    QVERIFY(opened);
    QCOMPARE(other->pane()->toPlainText(), opened->pane()->toPlainText());
    QVERIFY(other->pane()->toPlainText().contains("IBARRA"));
  }

 private:
  std::optional<testing::SessionScope> m_session;
};

// As the test class is defined in this source file, its generated moc code is included after it.
QTEST_MAIN(StatisticsWindowTest)
#include "views_statistics_test.moc"
