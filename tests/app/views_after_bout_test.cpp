// SPDX-License-Identifier: GPL-3.0-or-later
// The Record and Statistics windows inside the program: at most one per boxer and per division,
// and after a bout fought in the program the division's Statistics window (in whatever order it
// was sorted) and both boxers' Record windows show the new figures by the time the Bout window
// appears; the Rankings and Record windows, which take each bout without reading the league
// again, show what a window opened afresh shows.

#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QTimer>
#include <QtTest>

#include "app/app_strings.h"
#include "app/bout_window.h"
#include "app/dialogs.h"
#include "app/frame.h"
#include "app/help_viewer.h"
#include "app/mdi.h"
#include "app_fixture.h"
#include "data/boxer_name.h"
#include "data/history_file.h"
#include "data/history_record.h"
#include "resources/command_ids.h"
#include "resources/error_report.h"
#include "ui/status_line.h"
#include "ui/text_pane.h"
#include "views/rankings_window.h"
#include "views/record_window.h"
#include "views/statistics_window.h"

using namespace ringwald;
using ringwald::testing::AppProgramDirectory;
using ringwald::testing::CardBoxer;

namespace {

// The command-line runs at the end of this file pass the same division as the literal "0", so a
// change here needs the same change there.
constexpr int kHeavyweight = 0;

QString PaneText(const ui::MdiChild& child) { return child.pane()->toPlainText(); }

// Subwindows for which ChildOf gives no child are skipped, so the size of the result can be
// compared directly with the number of windows expected of one kind.
std::vector<ui::MdiChild*> ChildrenOfKind(QMdiArea* area, ui::ChildKind kind) {
  std::vector<ui::MdiChild*> children;
  for (QMdiSubWindow* window : area->subWindowList()) {
    ui::MdiChild* child = app::ChildOf(window);
    if (child && child->info().kind == kind) children.push_back(child);
  }
  return children;
}

// Matches only the leading key.size() bytes of firstKey, which must be at least that long. The
// first match is returned and null if there is none, so a second window for the same boxer goes
// unnoticed here; the tests count the windows separately.
ui::MdiChild* RecordWindowOf(QMdiArea* area, const CardBoxer& boxer) {
  const records::BoxerKey key = testing::CardKey(boxer);
  for (ui::MdiChild* child : ChildrenOfKind(area, ui::ChildKind::Record)) {
    if (std::equal(key.begin(), key.end(), child->info().firstKey.begin())) return child;
  }
  return nullptr;
}

// What a fresh window would show now: the listing along `sortKey`, the boxer's history.
QString FreshStatistics(int sortKey) {
  ui::TextPane pane;
  // A fill that stops early shows in the text compared against.
  static_cast<void>(views::FillStatistics(pane, app::TheFrame()->league(), kHeavyweight, sortKey));
  return pane.toPlainText();
}

QString FreshHistory(const CardBoxer& boxer) {
  QString text;
  static_cast<void>(data::ListHistory(
      app::TheFrame()->league(), boxer.historyStem, [&text](const data::HistoryRecord& record) {
        text += QString::fromStdString(data::FormatHistoryLine(data::ParseHistoryRecord(record))) +
                QLatin1Char('\n');
        return true;
      }));
  return text;
}

// What ringwald-cli prints for the same files: the window's header, then its lines (Piped).
QString Cli(const QString& programDirectory, const QStringList& arguments) {
  QProcess cli;
  // The command word has to stay first, so --data is slipped in behind it: {"stats", "0",
  // "--sort", "wins"} runs as stats --data DIR 0 --sort wins.
  cli.start(QCoreApplication::applicationDirPath() + QStringLiteral("/ringwald-cli"),
            QStringList{arguments.first(), QStringLiteral("--data"), programDirectory} +
                arguments.mid(1));
  // A process that cannot start also ends up here. The error text is returned in place of the
  // listing, so it appears in the caller's failed comparison.
  if (!cli.waitForFinished(30000) || cli.exitCode() != 0) {
    return QStringLiteral("ringwald-cli failed: ") + QString::fromUtf8(cli.readAllStandardError());
  }
  return QString::fromUtf8(cli.readAllStandardOutput());
}

// The window's lines as the terminal program pipes them: each tab-separated cell without the
// blanks the window pads it with.
QString Piped(const QString& lines) {
  QStringList out;
  for (const QString& line : lines.split(QLatin1Char('\n'))) {
    QStringList cells = line.split(QLatin1Char('\t'));
    for (QString& cell : cells) cell = cell.trimmed();
    out << cells.join(QLatin1Char('\t'));
  }
  return out.join(QLatin1Char('\n'));
}

// Must agree with the sort commands listed in the bout test's data rows. 140 has no case of its
// own and takes the default, "name"; 143 would take it too, but no row uses that command.
QString SortName(int command) {
  switch (command) {
    case 141:
      return QStringLiteral("wins");
    case 142:
      return QStringLiteral("losses");
    case 144:
      return QStringLiteral("kos");
    case 145:
      return QStringLiteral("winpct");
    case 146:
      return QStringLiteral("kopct");
    default:
      return QStringLiteral("name");
  }
}

// Opens the boxer's Record window as the fight card's "&Record" does: the open one is
// activated, otherwise a new one is made.
void OpenRecord(QMdiArea* area, const CardBoxer& boxer) {
  bool found = false;
  // The return value must be true even when no window matches; only `found` tells whether one was
  // activated. A failed check in this helper leaves the helper alone, and the calling test runs
  // on.
  QCOMPARE(app::FindRecordChild(area, testing::CardKey(boxer), kHeavyweight,
                                app::FindMode::Activate, found),
           true);
  if (found) return;
  views::RecordRequest request;
  request.record = testing::CardRecord(boxer);
  request.division = kHeavyweight;
  app::ChildParam param;
  // The parameter holds a pointer to the local request, which therefore has to stay alive until
  // CreateChild returns.
  param.record = &request;
  QVERIFY(app::CreateChild(app::kStrRecordClass, param));
}

}  // namespace

class AfterBoutTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    m_session = std::make_unique<testing::DesktopTestSession>();
    ui::Session().boutSeed = 4711;
    QVERIFY(m_session->league().writeDivision(kHeavyweight, testing::Heavyweights()));
    m_session->showFrame();
    app::InstallWindowHooks();
  }

  void cleanup() {
    m_session->closeFrame();
    testing::FlushDeletes();
    QVERIFY(!resources::IsPaneOverflow());
    m_session.reset();
  }

  void atMostOneWindowPerDivisionAndPerBoxer() {
    QMdiArea* area = m_session->frame()->mdiArea();
    const auto boxers = testing::Heavyweights();
    m_session->frame()->dispatchCommand(resources::StatisticsCommand(kHeavyweight));
    OpenRecord(area, boxers[0]);
    OpenRecord(area, boxers[1]);
    QCOMPARE(area->subWindowList().size(), 3);
    // Asking again activates the open window.
    m_session->frame()->dispatchCommand(resources::StatisticsCommand(kHeavyweight));
    QVERIFY(app::ActiveChild(area)->info().kind == ui::ChildKind::Statistics);
    OpenRecord(area, boxers[0]);
    QCOMPARE(app::ActiveChild(area), RecordWindowOf(area, boxers[0]));
    QCOMPARE(area->subWindowList().size(), 3);
    QCOMPARE(ChildrenOfKind(area, ui::ChildKind::Statistics).size(), std::size_t{1});
    QCOMPARE(ChildrenOfKind(area, ui::ChildKind::Record).size(), std::size_t{2});
    // The windows carry their kind's menu while active.
    QCOMPARE(m_session->frame()->currentMenuId(), 84);
    QCOMPARE(m_session->frame()->currentAcceleratorId(), 74);
    QCOMPARE(m_session->frame()->statusLine()->text(),
             QStringLiteral(" <Enter> fights the selected bout again, <Esc> closes window"));
    m_session->frame()->dispatchCommand(resources::StatisticsCommand(kHeavyweight));
    QCOMPARE(m_session->frame()->currentMenuId(), 83);
    QCOMPARE(m_session->frame()->currentAcceleratorId(), 73);
    // The last list window gone, the frame's own menu comes back.
    app::CloseAllChildren(area);
    testing::FlushDeletes();
    QCOMPARE(m_session->frame()->currentMenuId(), 80);
    QCOMPARE(m_session->frame()->currentAcceleratorId(), 70);
  }

  void theHelpCommandsOpenTheHelpWindow() {
    m_session->frame()->dispatchCommand(resources::kCmdHelpIndex);
    app::HelpViewer* viewer = app::ActiveHelpViewer();
    QVERIFY(viewer);
    QCOMPARE(QFileInfo(viewer->currentPage()).fileName(), QStringLiteral("index.html"));
    m_session->frame()->dispatchCommand(resources::kCmdHelpOnHelp);
    QCOMPARE(app::ActiveHelpViewer(), viewer);
    QCOMPARE(QFileInfo(viewer->currentPage()).fileName(), QStringLiteral("helponhelp.html"));
    viewer->close();
  }

  void theDialogCommandsOpenTheirDialogsOverTheFrame_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("dialog");
    QTest::newRow("about") << resources::kCmdAbout << "dialog30";
    QTest::newRow("rating sheet") << resources::kCmdRatingSheet << "dialog34";
  }
  void theDialogCommandsOpenTheirDialogsOverTheFrame() {
    QFETCH(int, command);
    QFETCH(QString, dialog);
    QString seen;
    QWidget* owner = nullptr;
    QTimer::singleShot(0, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal) return;
      seen = modal->objectName();
      owner = modal->parentWidget();
      QTest::keyClick(modal, Qt::Key_Escape);
    });
    m_session->frame()->dispatchCommand(command);
    QCOMPARE(seen, dialog);
    QCOMPARE(owner, static_cast<QWidget*>(m_session->frame()));
    QVERIFY(!QApplication::activeModalWidget());
  }

  void theWindowsShowTheBoutWhenTheBoutWindowAppears_data() {
    QTest::addColumn<int>("sortCommand");
    for (int command : {140, 141, 142, 144, 145, 146}) {
      QTest::newRow(qPrintable(QString::number(command))) << command;
    }
  }
  void theWindowsShowTheBoutWhenTheBoutWindowAppears() {
    QFETCH(int, sortCommand);
    QMdiArea* area = m_session->frame()->mdiArea();
    const auto boxers = testing::Heavyweights();
    const CardBoxer& first = boxers[2];
    const CardBoxer& second = boxers[3];

    m_session->frame()->dispatchCommand(resources::StatisticsCommand(kHeavyweight));
    ui::MdiChild* statistics = app::ActiveChild(area);
    QVERIFY(statistics && statistics->info().kind == ui::ChildKind::Statistics);
    m_session->frame()->dispatchCommand(sortCommand);
    QCOMPARE(int(statistics->info().sortIndex()), sortCommand - 140);
    OpenRecord(area, first);
    OpenRecord(area, second);
    ui::MdiChild* firstRecord = RecordWindowOf(area, first);
    ui::MdiChild* secondRecord = RecordWindowOf(area, second);
    QVERIFY(firstRecord && secondRecord);
    const QString statisticsBefore = PaneText(*statistics);
    QVERIFY(PaneText(*firstRecord).isEmpty());

    // What the windows show at the moment the Bout window becomes visible.
    QString statisticsSeen, firstSeen, secondSeen;
    bool boutSeen = false;
    connect(area, &QMdiArea::subWindowActivated, this, [&](QMdiSubWindow* window) {
      ui::MdiChild* child = app::ChildOf(window);
      if (!child || child->info().kind != ui::ChildKind::Bout || boutSeen) return;
      boutSeen = true;
      statisticsSeen = PaneText(*statistics);
      firstSeen = PaneText(*firstRecord);
      secondSeen = PaneText(*secondRecord);
    });

    engine::BoutRequest request;
    request.first = testing::CardRecord(first);
    request.second = testing::CardRecord(second);
    request.rounds = 10;
    request.division = kHeavyweight;
    app::ChildParam param;
    param.bout = &request;
    QVERIFY(app::CreateChild(app::kStrBoutClass, param));
    QVERIFY(boutSeen);

    QVERIFY(statisticsSeen != statisticsBefore);
    QCOMPARE(statisticsSeen, FreshStatistics(sortCommand - 140));
    QCOMPARE(int(statistics->info().sortIndex()), sortCommand - 140);
    const QString firstHistory = FreshHistory(first);
    QCOMPARE(firstHistory.count(QLatin1Char('\n')), 1);
    QCOMPARE(firstSeen, firstHistory);
    QCOMPARE(secondSeen, FreshHistory(second));
    // The terminal program shows the same figures.
    const QString dir = QString::fromStdString(m_session->league().path());
    QCOMPARE(
        Cli(dir, {"stats", "0", "--sort", SortName(sortCommand)}),
        Piped(QStringLiteral(" Name\tWin\tLoss\tDraw\tWL Pct.\tKO's\tKO Pct.\n") + statisticsSeen));
    QCOMPARE(Cli(dir, {"record", "--division", "0", QString::fromStdString(first.last)}),
             Piped(QStringLiteral(" Date\tOpponent\tResult\tRecord\n") + firstSeen));
    QCOMPARE(Cli(dir, {"record", "--division", "0", QString::fromStdString(second.last)}),
             Piped(QStringLiteral(" Date\tOpponent\tResult\tRecord\n") + secondSeen));
    // The two lines tell the same bout from both sides.
    QVERIFY(firstSeen.contains(
        QString::fromStdString(data::FormatBoxerName(testing::CardKey(second)))));
    QVERIFY(secondSeen.contains(
        QString::fromStdString(data::FormatBoxerName(testing::CardKey(first)))));
  }

  void openWindowsTakeEachBoutAsAFreshWindowWouldShowIt() {
    QMdiArea* area = m_session->frame()->mdiArea();
    const auto boxers = testing::Heavyweights();
    const auto fight = [&](std::size_t a, std::size_t b, std::uint16_t seed) {
      ui::Session().boutSeed = seed;
      engine::BoutRequest request;
      request.first = testing::CardRecord(boxers[a]);
      request.second = testing::CardRecord(boxers[b]);
      request.rounds = 10;
      request.division = kHeavyweight;
      app::ChildParam param;
      param.bout = &request;
      return app::CreateChild(app::kStrBoutClass, param) != nullptr;
    };
    QVERIFY(fight(0, 1, 11));
    app::ChildParam rankingsParam;
    rankingsParam.division = kHeavyweight;
    QVERIFY(app::CreateChild(app::kStrRankingsClass, rankingsParam));
    auto* rankings = qobject_cast<views::RankingsWindow*>(app::ActiveChild(area));
    QVERIFY(rankings);
    OpenRecord(area, boxers[0]);
    OpenRecord(area, boxers[1]);
    ui::MdiChild* firstRecord = RecordWindowOf(area, boxers[0]);
    ui::MdiChild* secondRecord = RecordWindowOf(area, boxers[1]);
    QVERIFY(firstRecord && secondRecord);
    rankings->selectBoxer(int(rankings->rankings().standings.size()) - 1);
    const records::BoxerKey selected = rankings->rankings().standings.back().key;

    const std::pair<std::size_t, std::size_t> pairs[] = {{2, 3}, {1, 2}, {3, 0}, {0, 1}, {1, 0}};
    std::uint16_t seed = 100;
    for (const auto& [a, b] : pairs) {
      QVERIFY(fight(a, b, ++seed));
      const std::unique_ptr<views::RankingsWindow> fresh =
          views::RankingsWindow::Create(m_session->frame()->league(), kHeavyweight);
      QVERIFY(fresh);
      QCOMPARE(PaneText(*rankings), PaneText(*fresh));
      QCOMPARE(rankings->rankings().bouts, fresh->rankings().bouts);
      QVERIFY(rankings->selectedBoxer() >= 0);
      QVERIFY(rankings->rankings().standings[std::size_t(rankings->selectedBoxer())].key ==
              selected);
      QCOMPARE(PaneText(*firstRecord), FreshHistory(boxers[0]));
      QCOMPARE(PaneText(*secondRecord), FreshHistory(boxers[1]));
    }
    QCOMPARE(rankings->rankings().bouts, std::size_t{6});
    QCOMPARE(FreshHistory(boxers[0]).count(QLatin1Char('\n')), 4);
  }

 private:
  std::unique_ptr<testing::DesktopTestSession> m_session;
};

QTEST_MAIN(AfterBoutTest)
#include "views_after_bout_test.moc"
