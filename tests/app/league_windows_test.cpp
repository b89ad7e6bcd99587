// SPDX-License-Identifier: GPL-3.0-or-later
// The League popup and its windows inside the program: the Odds window's figures are the ones
// ringwald-cli odds prints, a cancelled or closed odds run leaves no worker behind, the Rankings
// window follows every bout of its division, the Season dialog fights every pair once and stops
// cleanly on Cancel, and the menus of the first program keep their popups.

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>

#include "app/fight_card.h"
#include "app/frame.h"
#include "app/mdi.h"
#include "app_fixture.h"
#include "data/boxer_name.h"
#include "data/data_file.h"
#include "data/division_files.h"
#include "data/history_record.h"
#include "data/posting.h"
#include "data/ratings_file.h"
#include "data/ratings_record.h"
#include "resources/command_ids.h"
#include "resources/error_report.h"
#include "resources/menus.h"
#include "tests/support/message_recorder.h"
#include "tests/support/print_fixture.h"
#include "ui/status_line.h"
#include "ui/text_pane.h"
#include "views/odds_window.h"
#include "views/rankings_window.h"
#include "views/season_dialog.h"
#include "views/statistics_window.h"

using namespace ringwald;
using ringwald::testing::AppProgramDirectory;
using ringwald::testing::CardBoxer;

namespace {

// The division number the tests here work in. It is the one division init() gives boxers to, and
// ringwald-cli gets the same number as the text "0".
constexpr int kHeavyweight = 0;

// Stands in for the program's message presenter as long as it lives, so a message leaves its id
// here and opens no box that would wait for a click. Recorders must end in the reverse order of
// their making, since each puts back the presenter it found.
class Recorder final : public resources::MessagePresenter {
 public:
  // SetMessagePresenter hands back the presenter it replaces. ids is declared before m_previous
  // and so is already built when this object is registered.
  Recorder() : m_previous(resources::SetMessagePresenter(this)) {}
  ~Recorder() override { resources::SetMessagePresenter(m_previous); }
  // Keeps the id and returns at once; the order of ids is the order of the messages, and a
  // repeated message is listed twice.
  void present(const resources::MessageBox& box) override { ids.push_back(box.id); }
  std::vector<int> ids;

 private:
  resources::MessagePresenter* m_previous;
};

// Gives null when the active child is of another kind, and also when no child is active, so
// callers check the result before using it.
template <typename Window>
Window* ActiveOf(QMdiArea* area) {
  return qobject_cast<Window*>(app::ActiveChild(area));
}

// Threads besides the main one that carry the program's own name, as std::thread workers do
// (Qt names its pool threads and the test watchdog).
int ThreadCount() {
  // Reads a thread's name from its comm file, without the newline the kernel puts after it. A
  // thread that ends between the listing and this read gives an empty name and so is not counted.
  const auto name = [](const QString& path) {
    QFile comm(path + QStringLiteral("/comm"));
    return comm.open(QIODevice::ReadOnly) ? comm.readAll().trimmed() : QByteArray();
  };
  const QByteArray own = name(QStringLiteral("/proc/self"));
  // Starts at -1 to leave out the main thread, which bears the process's own name and is listed
  // among the tasks. With three workers running, four names match and the result is 3.
  int n = -1;
  const QDir tasks(QStringLiteral("/proc/self/task"));
  for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    if (name(tasks.filePath(task)) == own) ++n;
  }
  return n;
}

// Runs the ringwald-cli that lies beside the test program on the given data directory. A start
// that fails, a run over 60 seconds or a nonzero exit code gives a null document, whose object()
// is empty, so callers can test for that instead of for an error.
QJsonDocument CliJson(const QString& programDirectory, const QStringList& arguments) {
  QProcess cli;
  cli.start(QCoreApplication::applicationDirPath() + QStringLiteral("/ringwald-cli"),
            arguments +
                QStringList{QStringLiteral("--data"), programDirectory, QStringLiteral("--json")});
  // The wait must come first: the exit code and the complete output are there only once the
  // process has ended.
  if (!cli.waitForFinished(60000) || cli.exitCode() != 0) return {};
  return QJsonDocument::fromJson(cli.readAllStandardOutput());
}

// The boxer's name as ringwald-cli takes it on its command line, formatted from the same key the
// card boxer's record is built on.
QString Name(const CardBoxer& boxer) {
  return QString::fromStdString(data::FormatBoxerName(testing::CardKey(boxer)));
}

// The popups of a menu as "title: command command ..." lines.
QStringList Shape(int menuId) {
  // Commands of a nested popup are added to the line of the top popup that holds it, without the
  // nested title, so a line shows which commands there are and in what order but not how deep they
  // lie.
  QStringList lines;
  // A std::function, since the lambda has to call itself by name for nested popups; it captures
  // itself by reference and is used only while this function runs.
  std::function<void(const resources::MenuItem&, QString&)> walk =
      [&](const resources::MenuItem& item, QString& line) {
        for (const resources::MenuItem& entry : item.items) {
          if (entry.kind == resources::MenuItemKind::Command)
            line += ' ' + QString::number(entry.command);
          if (entry.kind == resources::MenuItemKind::Separator) line += QStringLiteral(" -");
          if (entry.kind == resources::MenuItemKind::Popup) walk(entry, line);
        }
      };
  for (const resources::MenuItem& popup : resources::FindMenu(menuId)) {
    // The length is passed along with the pointer, so the title need not end in a null character.
    QString line =
        QString::fromUtf8(popup.text.data(), static_cast<qsizetype>(popup.text.size())) + ':';
    walk(popup, line);
    lines << line;
  }
  return lines;
}

}  // namespace

class LeagueWindowsTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    m_session = std::make_unique<testing::DesktopTestSession>();
    QVERIFY(m_session->league().writeDivision(kHeavyweight, testing::Heavyweights()));
    m_session->showFrame();
    app::InstallWindowHooks();
    app::FightCard* card = m_session->frame()->fightCard();
    card->firstBoxerList()->setCurrentIndex(0);
    card->secondBoxerList()->setCurrentIndex(1);
  }

  void cleanup() { m_session.reset(); }

  void theMenusOfTheFirstProgramKeepTheirPopups() {
    // The children's File popups add Print Preview (199).
    const QStringList file = {
        QStringLiteral("&File: 190 120 121 122 123 124 125 126 127 128 129 130 131 132 - 111"),
        QStringLiteral("&File: 190 199 120 121 122 123 124 125 126 127 128 129 130 131 132 - 111")};
    const QString edit = QStringLiteral("&Edit: 182 185");
    const QString window = QStringLiteral("&Window: 299 295 296 297 298");
    const QString help = QStringLiteral("\b&Help: 100 102 - 110");
    // Open League and New League (the recent leagues go after them as the popup opens).
    const QString league = QStringLiteral("&League: 160 161 - 150 151 152 153 154 155 159");
    QCOMPARE(Shape(80), (QStringList{file[0], league, help}));
    QCOMPARE(Shape(81),
             (QStringList{file[1], QStringLiteral("&Bout: 192"), edit, window, league, help}));
    QCOMPARE(Shape(83),
             (QStringList{file[1], QStringLiteral("&Statistics: 193 140 145 146 141 142 144"), edit,
                          window, league, help}));
    QCOMPARE(Shape(84), (QStringList{file[1], QStringLiteral("&Record: 194 198"), edit, window,
                                     league, help}));
    QCOMPARE(Shape(85),
             (QStringList{file[1], QStringLiteral("&Odds: 195 197"), edit, window, league, help}));
    QCOMPARE(Shape(86), (QStringList{file[1], QStringLiteral("&Rankings: 196 197"), edit, window,
                                     league, help}));
    QCOMPARE(Shape(87), (QStringList{file[1], QStringLiteral("&Championships: 200 197"), edit,
                                     window, league, help}));
    // The Window popup of every child menu is still the one that takes the window list.
    m_session->frame()->dispatchCommand(resources::StatisticsCommand(kHeavyweight));
    QVERIFY(m_session->frame()->menuAction(resources::kCmdTileHorizontally));
    QCOMPARE(m_session->frame()->currentPopups().size(), std::size_t{6});
    // League stands before Help, which is last.
    QCOMPARE(m_session->frame()->currentPopups().back()->title(), QStringLiteral("&Help"));
    QCOMPARE(m_session->frame()->currentPopups()[4]->title(), QStringLiteral("&League"));
  }

  void theLeagueCommandsShowTheirHints_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("hint");
    QTest::newRow("odds") << resources::kCmdOdds
                          << " Show the exact odds of the fight card's two boxers over every seed";
    QTest::newRow("rankings") << resources::kCmdRankings
                              << " Rank the boxers of the chosen weightclass by their results";
    QTest::newRow("season") << resources::kCmdSeason
                            << " Fight every pair of a weightclass once, a card a day";
    QTest::newRow("title bout")
        << resources::kCmdTitleBout
        << " Fight for the title of a weight class: the champion against a challenger";
    QTest::newRow("championships")
        << resources::kCmdChampionships
        << " Show every weight class's champion and the lineage of its title";
    QTest::newRow("boxers")
        << resources::kCmdBoxers
        << " Make and change the boxers of the chosen weightclass and see their chances";
  }
  void theLeagueCommandsShowTheirHints() {
    QFETCH(int, command);
    QFETCH(QString, hint);
    QAction* action = m_session->frame()->menuAction(command);
    QVERIFY(action);
    m_session->frame()->statusLine()->actionHighlighted(action);
    QCOMPARE(m_session->frame()->statusLine()->text(), hint);
    // The League popup, the one before Help.
    m_session->frame()->statusLine()->popupHighlighted(
        m_session->frame()->currentPopups()[m_session->frame()->currentPopups().size() - 2]);
    QCOMPARE(m_session->frame()->statusLine()->text(),
             QStringLiteral(" Open or make a league; odds, rankings, seasons, title bouts, "
                            "champions, the boxers; undo the last bout"));
    // The first program's hints are as they were.
    m_session->frame()->statusLine()->actionHighlighted(
        m_session->frame()->menuAction(resources::kCmdExit));
    QCOMPARE(m_session->frame()->statusLine()->text(), QStringLiteral(" Quit Ringwald"));
  }

  void oddsWindowShowsTheCliFigures() {
    m_session->frame()->fightCard()->roundsList()->setCurrentIndex(3);  // 12 rounds
    m_session->frame()->dispatchCommand(resources::kCmdOdds);
    auto* odds = ActiveOf<views::OddsWindow>(m_session->frame()->mdiArea());
    QVERIFY(odds);
    QCOMPARE(m_session->frame()->currentMenuId(), resources::kMenuOdds);
    QTRY_VERIFY_WITH_TIMEOUT(odds->isComplete(), 30000);
    QCOMPARE(odds->runningThreads(), 0u);
    const roster::BoutTally& t = *odds->tally();

    const auto boxers = testing::Heavyweights();
    const QJsonObject cli = CliJson(QString::fromStdString(m_session->league().path()),
                                    {QStringLiteral("odds"), QStringLiteral("--division"),
                                     QStringLiteral("0"), QStringLiteral("--rounds"),
                                     QStringLiteral("12"), Name(boxers[0]), Name(boxers[1])})
                                .object();
    QVERIFY(!cli.isEmpty());
    QCOMPARE(cli["seeds"].toInt(), static_cast<int>(t.bouts));
    const auto wins = cli["first_wins"].toObject();
    const auto losses = cli["first_losses"].toObject();
    using records::BoutResult;
    QCOMPARE(wins["ko"].toInt(), static_cast<int>(t.wins[static_cast<int>(BoutResult::Ko)]));
    QCOMPARE(wins["referee_tko"].toInt(),
             static_cast<int>(t.wins[static_cast<int>(BoutResult::Tko)]));
    QCOMPARE(wins["physician_tko"].toInt(),
             static_cast<int>(t.wins[static_cast<int>(BoutResult::PhysicianTko)]));
    QCOMPARE(wins["decision"].toInt(),
             static_cast<int>(t.wins[static_cast<int>(BoutResult::Decision)]));
    QCOMPARE(losses["total"].toInt(), static_cast<int>(t.firstLosses()));
    QCOMPARE(cli["draws"].toInt(), static_cast<int>(t.draws));
    const QJsonArray rounds = cli["stoppages_by_round"].toArray();
    QCOMPARE(rounds.size(), 12);
    for (int r = 1; r <= 12; ++r)
      QCOMPARE(rounds[r - 1].toInt(), static_cast<int>(t.stoppageRound[r]));

    // The table says the same, and the charts draw.
    const QString table = odds->pane()->toPlainText();
    QVERIFY2(table.contains(QStringLiteral("Total\t%1\t").arg(t.firstWins())), qPrintable(table));
    QVERIFY(table.contains(QStringLiteral("Round 12\t%1\t").arg(t.stoppageRound[12])));
    QVERIFY(!odds->grab().isNull());
    // Copy Window puts the table and a picture of the window on the clipboard.
    m_session->frame()->dispatchCommand(resources::kCmdCopyWindow);
    QVERIFY(QGuiApplication::clipboard()->text().contains(QStringLiteral("Total\t")));
    QVERIFY(!QGuiApplication::clipboard()->image().isNull());
  }

  // The request is built from records directly and the window belongs to the test, so neither the
  // fight card nor the frame's window area takes part.
  void aLongLastNameKeepsToItsOddsColumn() {
    // Last names of 15 capitals, the longest a record holds, head the two boxers' columns.
    const engine::BoutRequest request{
        testing::CardRecord({"WOLLASTONCROFTS", "EWAN", "SCOTLAND", "HEWOLLAS"}),
        testing::CardRecord({"MMMMMMMMMMMMMMM", "MAX", "GERMANY", "HEMMMMMM"}), 3, kHeavyweight};
    std::unique_ptr<views::OddsWindow> odds = views::OddsWindow::Create(request);
    QTRY_VERIFY_WITH_TIMEOUT(odds->isComplete(), 30000);
    const QList<QTextOption::Tab> tabs = odds->pane()->document()->defaultTextOption().tabs();
    // Two stops for each boxer, one for the count and one for the per cent after it.
    QCOMPARE(tabs.size(), 4);
    const QFontMetrics metrics(odds->pane()->font());
    const QString names[] = {QStringLiteral("WOLLASTONCROFTS"), QStringLiteral("MMMMMMMMMMMMMMM")};
    for (int boxer = 0; boxer < 2; ++boxer) {
      // The room under a name runs from its count stop to its per cent stop: tabs[0] to tabs[1]
      // for the first boxer, tabs[2] to tabs[3] for the second. A name that reached the next stop
      // would push the following text to a later one, hence the strict comparison.
      const qreal room = tabs[2 * boxer + 1].position - tabs[2 * boxer].position;
      QVERIFY2(metrics.horizontalAdvance(names[boxer]) < room,
               qPrintable(QStringLiteral("%1 needs %2 pixels, its column has %3")
                              .arg(names[boxer])
                              .arg(metrics.horizontalAdvance(names[boxer]))
                              .arg(room)));
    }
    // The pane scrolls only up and down, so it is wide enough for the second boxer's per cent.
    QVERIFY(odds->pane()->minimumWidth() > tabs[3].position);
    QVERIFY(odds->pane()->toPlainText().contains(QStringLiteral("WOLLASTONCROFTS\t%\tMMMMMMMMM")));
  }

  void theWindowsPrintTheirTablesThenTheirCharts() {
    QTemporaryDir dir;
    m_session->frame()->dispatchCommand(resources::kCmdOdds);
    auto* odds = ActiveOf<views::OddsWindow>(m_session->frame()->mdiArea());
    QVERIFY(odds);
    QTRY_VERIFY_WITH_TIMEOUT(odds->isComplete(), 30000);
    const QString oddsPdf = dir.filePath(QStringLiteral("odds.pdf"));
    testing::FilePromptAnswers answers(oddsPdf);
    odds->print(testing::PdfBlock(oddsPdf));
    QCOMPARE(testing::PdfPages(oddsPdf), 2);
    QVERIFY(testing::PdfPageText(oddsPdf, 1).contains(QStringLiteral("Referee TKO")));
    QVERIFY(testing::PdfPageText(oddsPdf, 2).contains(QStringLiteral("How each boxer wins")));

    m_session->frame()->fightCard()->fightAction();
    m_session->frame()->dispatchCommand(resources::kCmdRankings);
    auto* rankings = ActiveOf<views::RankingsWindow>(m_session->frame()->mdiArea());
    QVERIFY(rankings);
    const QString rankingsPdf = dir.filePath(QStringLiteral("rankings.pdf"));
    answers.file = rankingsPdf;
    rankings->print(testing::PdfBlock(rankingsPdf));
    QCOMPARE(testing::PdfPages(rankingsPdf), 2);
    QVERIFY(testing::PdfPageText(rankingsPdf, 1).contains(QStringLiteral("Streak")));
    QVERIFY(testing::PdfPageText(rankingsPdf, 2).contains(QStringLiteral("after each bout")));
  }

  void oddsAreRefusedWithoutTwoDifferentBoxers() {
    Recorder recorder;
    m_session->frame()->fightCard()->secondBoxerList()->setCurrentIndex(0);
    m_session->frame()->dispatchCommand(resources::kCmdOdds);
    QCOMPARE(recorder.ids, std::vector<int>{resources::kMsgOddsNeedTwoBoxers});
    QVERIFY(m_session->frame()->mdiArea()->subWindowList().isEmpty());
  }

  void aCancelledOrClosedOddsRunLeavesNoThread() {
    const int before = ThreadCount();
    ui::Session().oddsThreads = 3;
    m_session->frame()->dispatchCommand(resources::kCmdOdds);
    auto* odds = ActiveOf<views::OddsWindow>(m_session->frame()->mdiArea());
    QVERIFY(odds);
    QVERIFY(odds->isRunning());
    QVERIFY(ThreadCount() > before);
    QSignalSpy finished(odds, &views::OddsWindow::finished);
    QTest::mouseClick(odds->findChild<QPushButton*>(QStringLiteral("cancel")), Qt::LeftButton);
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.first().first().toBool(), false);
    QVERIFY(!odds->isRunning());
    QVERIFY(!odds->isComplete());
    QCOMPARE(odds->runningThreads(), 0u);
    QTRY_COMPARE(ThreadCount(), before);

    // Closing a window in the middle of its run ends its workers with it.
    m_session->frame()->dispatchCommand(resources::kCmdOdds);
    QVERIFY(ActiveOf<views::OddsWindow>(m_session->frame()->mdiArea())->isRunning());
    app::CloseAllChildren(m_session->frame()->mdiArea());
    testing::FlushDeletes();
    QTRY_COMPARE(ThreadCount(), before);
  }

  void rankingsFollowEveryBoutOfTheDivision() {
    m_session->frame()->dispatchCommand(resources::kCmdRankings);
    auto* rankings = ActiveOf<views::RankingsWindow>(m_session->frame()->mdiArea());
    QVERIFY(rankings);
    QCOMPARE(rankings->windowTitle(), QStringLiteral(" Rankings - Heavyweight"));
    QCOMPARE(m_session->frame()->currentMenuId(), resources::kMenuRankings);
    for (const roster::Standing& s : rankings->rankings().standings) QCOMPARE(s.rank, 0);
    // Asking again activates the same window.
    m_session->frame()->dispatchCommand(resources::kCmdRankings);
    QCOMPARE(m_session->frame()->mdiArea()->subWindowList().size(), 1);

    m_session->frame()->fightCard()->fightAction();
    const auto& standings = rankings->rankings().standings;
    QCOMPARE(rankings->rankings().bouts, std::size_t{1});
    QCOMPARE(standings[0].rank, 1);
    QCOMPARE(standings[1].rank, 2);
    QCOMPARE(standings[0].rating + standings[1].rating, 3000.0);
    QCOMPARE(standings[0].wins + standings[0].draws, 1u);
    // What the window lists is what ringwald-cli rankings prints for the same files.
    const QJsonArray cli = CliJson(QString::fromStdString(m_session->league().path()),
                                   {QStringLiteral("rankings"), QStringLiteral("0")})
                               .object()["boxers"]
                               .toArray();
    QCOMPARE(cli.size(), static_cast<qsizetype>(standings.size()));
    for (qsizetype i = 0; i < cli.size(); ++i) {
      QCOMPARE(cli[i].toObject()["boxer"].toObject()["name"].toString(),
               QString::fromStdString(standings[i].name));
    }
    const QStringList lines = rankings->pane()->toPlainText().split('\n');
    QVERIFY2(lines[0].startsWith(QStringLiteral("1\t")), qPrintable(lines[0]));

    // The chart follows the caret's line; the selection survives the next refill.
    rankings->selectBoxer(1);
    QCOMPARE(rankings->selectedBoxer(), 1);
    const std::string selected = standings[1].name;
    QTextCursor cursor = rankings->pane()->textCursor();
    cursor.movePosition(QTextCursor::Start);
    rankings->pane()->setTextCursor(cursor);
    QCOMPARE(rankings->selectedBoxer(), 0);
    rankings->selectBoxer(1);
    m_session->frame()->fightCard()->fightAction();
    QCOMPARE(rankings->rankings().bouts, std::size_t{2});
    QCOMPARE(
        rankings->rankings().standings[static_cast<std::size_t>(rankings->selectedBoxer())].name,
        selected);
    QVERIFY(!rankings->grab().isNull());
  }

  void aSeasonPostsEveryPairOnce() {
    views::SeasonDialog dialog(m_session->frame(), m_session->frame()->league(), kHeavyweight, 10);
    dialog.numberSeeds()->setChecked(true);
    dialog.seedBox()->setValue(77);
    QVERIFY(dialog.startSeason());
    QVERIFY(dialog.isRunning());
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.isRunning(), 30000);
    QCOMPARE(dialog.scheduled(), std::size_t{6});
    QCOMPARE(dialog.report().bouts, std::size_t{6});
    QCOMPARE(dialog.report().postingFailures, std::size_t{0});
    QCOMPARE(dialog.postedDivision(), kHeavyweight);
    QCOMPARE(dialog.progress()->value(), 6);
    // Every boxer met each of the three others once.
    roster::Rankings rankings;
    QVERIFY(roster::LoadRankings(app::TheFrame()->league(), kHeavyweight, rankings).ok());
    QCOMPARE(rankings.bouts, std::size_t{6});
    for (const roster::Standing& s : rankings.standings) QCOMPARE(s.wins + s.losses + s.draws, 3u);
  }

  // A season whose dates would run past the calendar's end (STONE's history already reaches
  // it) is refused with one box that says why, before its first bout; nothing is posted.
  void aSeasonPastTheCalendarIsRefusedWithOneBox() {
    const std::string history = *m_session->frame()->league().historyFilePath("HESTONE");
    QVERIFY(data::CreateHistoryFileIfMissing(history));
    data::HistoryFacts facts;
    facts.date = 4'294'967'294u;
    facts.opponent = testing::CardKey(testing::Heavyweights()[1]);
    facts.resultText =
        data::ResultText(records::BoutResult::Decision, records::Standing::Won, 0, 10);
    facts.wins = 1;
    data::HistoryRecord record;
    QVERIFY(data::FormatHistoryRecord(facts, record));
    {
      data::DataFile file(history, data::kHistoryRecordLength);
      QCOMPARE(file.open(), data::kBtrOk);
      char key[255] = {};
      QCOMPARE(file.insert(record.bytes.data(), key), data::kBtrOk);
    }

    testing::MessageRecorder boxes;
    views::SeasonDialog dialog(m_session->frame(), m_session->frame()->league(), kHeavyweight, 10);
    QVERIFY(!dialog.startSeason());
    QVERIFY(!dialog.isRunning());
    QCOMPARE(boxes.boxes.size(), std::size_t{1});
    QCOMPARE(QString::fromStdString(boxes.boxes[0].text),
             QStringLiteral("This season does not fit the calendar."));
    const QString why = QString::fromStdString(boxes.boxes[0].explanation);
    QVERIFY2(why.contains(QStringLiteral("STONE")) && why.contains(QStringLiteral("2106-02-07")),
             qPrintable(why));
    QCOMPARE(dialog.postedDivision(), -1);
    QVERIFY(dialog.fightButton()->isEnabled());
    roster::Rankings rankings;
    QVERIFY(roster::LoadRankings(app::TheFrame()->league(), kHeavyweight, rankings).ok());
    QCOMPARE(rankings.bouts, std::size_t{1});  // STONE's own record alone
  }

  void theSeasonCommandOpensStatisticsAndRankings() {
    app::Hooks().runSeason = [](QWidget* frame, int division, int rounds) {
      QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<views::SeasonDialog*>(QApplication::activeModalWidget());
        if (dialog) QTest::mouseClick(dialog->fightButton(), Qt::LeftButton);
      });
      return views::RunSeasonDialog(frame, app::TheFrame()->league(), division, rounds);
    };
    m_session->frame()->dispatchCommand(resources::kCmdSeason);
    QMdiArea* area = m_session->frame()->mdiArea();
    QCOMPARE(area->subWindowList().size(), 2);
    bool found = false;
    QCOMPARE(app::FindStatisticsChild(area, kHeavyweight, app::FindMode::Activate, found), true);
    QVERIFY(found);
    QCOMPARE(app::FindRankingsChild(area, kHeavyweight, app::FindMode::Activate, found), true);
    QVERIFY(found);
    QCOMPARE(ActiveOf<views::RankingsWindow>(area)->rankings().bouts, std::size_t{6});
  }

  void cancelStopsTheSeasonBetweenBouts() {
    views::SeasonDialog dialog(m_session->frame(), m_session->frame()->league(), kHeavyweight, 6);
    QVERIFY(dialog.startSeason());
    dialog.fightOneBout();
    dialog.fightOneBout();
    QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);
    QVERIFY(!dialog.isRunning());
    QCoreApplication::processEvents();
    QCOMPARE(dialog.report().bouts, std::size_t{2});
    QCOMPARE(dialog.postedDivision(), kHeavyweight);
    // Both bouts stand whole: two records each in the ratings and in the histories.
    std::uint32_t careerBouts = 0;
    static_cast<void>(data::ListRatings(app::TheFrame()->league(), kHeavyweight, 0,
                                        [&](const data::RatingsRecord& r) {
                                          const data::CareerLine line = data::ParseCareerLine(r);
                                          careerBouts += line.wins + line.losses + line.draws;
                                          return true;
                                        }));
    QCOMPARE(careerBouts, 4u);
    roster::Rankings rankings;
    QVERIFY(roster::LoadRankings(app::TheFrame()->league(), kHeavyweight, rankings).ok());
    QCOMPARE(rankings.bouts, std::size_t{2});
    QVERIFY(rankings.skipped.empty());
  }

  void theSortPopupChecksTheCurrentOrder() {
    m_session->frame()->dispatchCommand(resources::StatisticsCommand(kHeavyweight));
    m_session->frame()->dispatchCommand(resources::kCmdSortByWins);
    QAction* wins = m_session->frame()->menuAction(resources::kCmdSortByWins);
    QAction* name = m_session->frame()->menuAction(resources::kCmdSortByName);
    QMenu* sort = qobject_cast<QMenu*>(wins->parent());
    QVERIFY(sort);
    m_session->frame()->initMenuPopup(sort);
    QVERIFY(wins->isChecked());
    QVERIFY(!name->isChecked());
    m_session->frame()->dispatchCommand(resources::kCmdSortByName);
    m_session->frame()->initMenuPopup(sort);
    QVERIFY(name->isChecked());
    QVERIFY(!wins->isChecked());
  }

 private:
  std::unique_ptr<testing::DesktopTestSession> m_session;
};

// Makes the QApplication that the widgets need and runs the test functions. The moc output is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(LeagueWindowsTest)
#include "league_windows_test.moc"
