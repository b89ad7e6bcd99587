// SPDX-License-Identifier: GPL-3.0-or-later
// The championships inside the desktop program: League > Title Bout... fights for a vacant
// heavyweight title, the Bout window says it is a title bout, the Championships window, the
// Rankings window and the Record window show the champion and his title bouts; the title is
// defended and lost, and undoing the loss gives it back.

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTimer>
#include <QtTest>

#include "app/app_strings.h"
#include "app/bout_window.h"
#include "app/frame.h"
#include "app/mdi.h"
#include "app_fixture.h"
#include "data/bout_log.h"
#include "data/boxer_file.h"
#include "data/boxer_name.h"
#include "data/posting.h"
#include "data/titles.h"
#include "engine/bout.h"
#include "resources/command_ids.h"
#include "resources/menus.h"
#include "tests/support/print_fixture.h"
#include "ui/desktop_session.h"
#include "ui/text_pane.h"
#include "views/championships_window.h"
#include "views/rankings_window.h"
#include "views/record_window.h"
#include "views/season_dialog.h"
#include "views/title_bout_dialog.h"

using namespace ringwald;

namespace {

constexpr int kHeavyweight = 0;

QString Shown(const records::BoxerKey& key) {
  return QString::fromLatin1(data::FormatBoxerName(key));
}

std::optional<records::BoxerKey> Champion(const data::League& league) {
  data::Championships titles;
  if (!data::ReadChampionships(league, titles)) return std::nullopt;
  const data::Reign* reign = titles.of(kHeavyweight).champion();
  return reign ? std::optional(reign->champion) : std::nullopt;
}

}  // namespace

class TitlesTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    m_session = std::make_unique<testing::DesktopTestSession>();
    QVERIFY(m_session->league().writeDivision(kHeavyweight, testing::Heavyweights()));
    m_frame = &m_session->showFrame();
    app::InstallWindowHooks();
    // The dialog as the program opens it, chosen as the test says.
    app::Hooks().chooseTitleBout = [this](QWidget* frame, records::Division division) {
      views::TitleBoutDialog dialog(frame, m_frame->league(), division);
      std::unique_ptr<engine::BoutRequest> request;
      if (!dialog.ok()) return request;
      m_champion = dialog.championLabel()->text();
      m_firstChoices = dialog.firstList()->count();
      m_firstEnabled = dialog.firstList()->isEnabled();
      dialog.challengerList()->setCurrentIndex(m_challenger);
      if (dialog.fight()) request = std::make_unique<engine::BoutRequest>(*dialog.request());
      return request;
    };
  }

  void cleanup() {
    m_frame = nullptr;
    m_session.reset();
  }

  void aVacantTitleIsWonDefendedLostAndGivenBackByUndo() {
    QMdiArea* area = m_frame->mdiArea();
    m_frame->dispatchCommand(resources::kCmdChampionships);
    auto* titles = qobject_cast<views::ChampionshipsWindow*>(app::ActiveChild(area));
    QVERIFY(titles);
    QCOMPARE(m_frame->currentMenuId(), resources::kMenuChampionships);
    QCOMPARE(titles->pane()->document()->findBlockByNumber(kHeavyweight).text(),
             QStringLiteral(" Heavyweight\tvacant"));
    QCOMPARE(titles->lineagePane()->toPlainText(),
             QStringLiteral("The Heavyweight title has had no champion yet."));

    // The vacant title: any two boxers, chosen in both lists.
    ui::Session().boutSeed = 4711;
    m_challenger = 1;
    m_frame->dispatchCommand(resources::kCmdTitleBout);
    QCOMPARE(m_champion, QStringLiteral("vacant"));
    QVERIFY(m_firstEnabled);
    ui::MdiChild* bout = app::ActiveChild(area);
    QVERIFY(bout && bout->info().kind == ui::ChildKind::Bout);
    QVERIFY(bout->windowTitle().endsWith(QStringLiteral(" (title bout)")));
    QVERIFY2(!bout->windowTitle().contains(QStringLiteral("  ")), qPrintable(bout->windowTitle()));
    QVERIFY(bout->pane()->toPlainText().startsWith(QStringLiteral("Heavyweight title bout\n")));
    const std::optional<records::BoxerKey> first = Champion(m_frame->league());
    QVERIFY(first);
    QVERIFY(
        titles->pane()->toPlainText().contains(QString::fromLatin1(data::ChampionName(*first))));

    // Held: the champion alone in the first corner against a challenger of the others, until
    // the title changes hands.
    std::optional<records::BoxerKey> second = first;
    int defences = 0;
    for (std::uint16_t seed = 1; seed < 40 && second == first; ++seed) {
      ui::Session().boutSeed = seed;
      m_challenger = seed % 3;
      m_frame->dispatchCommand(resources::kCmdTitleBout);
      QCOMPARE(m_champion, Shown(*first));
      QCOMPARE(m_firstChoices, 1);
      QVERIFY(!m_firstEnabled);
      second = Champion(m_frame->league());
      QVERIFY(second);
      if (second == first) ++defences;
    }
    QVERIFY(second != first);
    QVERIFY(titles->lineagePane()->toPlainText().contains(QStringLiteral("lost ")));

    // The Rankings window marks the champion, the Record window the title bouts.
    m_frame->dispatchCommand(resources::kCmdRankings);
    auto* rankings = qobject_cast<views::RankingsWindow*>(app::ActiveChild(area));
    QVERIFY(rankings);
    int marked = 0;
    for (const QString& line : rankings->pane()->toPlainText().split('\n')) {
      if (!line.trimmed().endsWith(QStringLiteral("\tChampion"))) continue;
      ++marked;
      QVERIFY(line.contains(Shown(*second)));
    }
    QCOMPARE(marked, 1);
    views::RecordRequest request;
    QVERIFY(data::ReadBoxer(m_frame->league(), kHeavyweight, *first, request.record));
    request.division = kHeavyweight;
    app::ChildParam param;
    param.record = &request;
    QVERIFY(app::CreateChild(app::kStrRecordClass, param));
    auto* record = qobject_cast<views::RecordWindow*>(app::ActiveChild(area));
    QVERIFY(record);
    QCOMPARE(record->pane()->toPlainText().count(QStringLiteral("\tTitle bout")), defences + 2);

    // Undoing the loss gives the title back, in every open window.
    app::Hooks().confirm = [](QWidget*, const QString&) { return true; };
    m_frame->dispatchCommand(resources::kCmdUndoLastBout);
    QCOMPARE(Champion(m_frame->league()), first);
    QVERIFY(
        titles->pane()->toPlainText().contains(QString::fromLatin1(data::ChampionName(*first))));
    QVERIFY(titles->lineagePane()->toPlainText().endsWith(QStringLiteral("; champion")));
    QCOMPARE(record->pane()->toPlainText().count(QStringLiteral("\tTitle bout")), defences + 1);

    // The Record window's latest line is a title bout again: fought again, it is one.
    area->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(record->parentWidget()));
    m_frame->dispatchCommand(resources::kCmdReplayBout);
    ui::MdiChild* replay = app::ActiveChild(area);
    QVERIFY(replay && replay->info().kind == ui::ChildKind::Bout);
    QVERIFY2(replay->windowTitle().endsWith(QStringLiteral(" (title bout) (replay)")),
             qPrintable(replay->windowTitle()));
    QVERIFY(replay->pane()->toPlainText().startsWith(QStringLiteral("Heavyweight title bout\n")));
    QCOMPARE(Champion(m_frame->league()), first);

    // Copy Window takes the table and the lineage.
    area->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(titles->parentWidget()));
    m_frame->dispatchCommand(resources::kCmdCopyWindow);
    const QString copied = QGuiApplication::clipboard()->text();
    QVERIFY(copied.contains(QStringLiteral("Lineage of the Heavyweight title")));
    QVERIFY(copied.contains(QStringLiteral("Weight class\tChampion")));
  }

  void aSeasonEndsWithATitleBoutAndShowsItsClassInChampionships() {
    app::Hooks().runSeason = [](QWidget* frame, int division, int rounds) {
      QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<views::SeasonDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        QVERIFY(!dialog->titleLengthList()->isEnabled());
        dialog->titleBoutBox()->setChecked(true);
        QVERIFY(dialog->titleLengthList()->isEnabled());
        dialog->titleLengthList()->setCurrentIndex(1);
        dialog->numberSeeds()->setChecked(true);
        dialog->seedBox()->setValue(3);
        QTest::mouseClick(dialog->fightButton(), Qt::LeftButton);
      });
      return views::RunSeasonDialog(frame, app::TheFrame()->league(), division, rounds);
    };
    m_frame->dispatchCommand(resources::kCmdSeason);
    // Six bouts of the season, then the 15-round title bout for the vacant title.
    std::vector<data::LoggedBout> log;
    QVERIFY(data::ListBouts(m_frame->league(), [&log](const data::LoggedBout& e) {
      log.push_back(e);
      return true;
    }));
    QCOMPARE(log.size(), std::size_t{7});
    QVERIFY(log.back().bout.title);
    QCOMPARE(log.back().bout.scheduledRounds, std::uint16_t{15});
    auto* titles = qobject_cast<views::ChampionshipsWindow*>(app::ActiveChild(m_frame->mdiArea()));
    QVERIFY(titles);
    QCOMPARE(titles->selectedDivision(), kHeavyweight);
    QCOMPARE(titles->titles().titleBouts.size(), std::size_t{1});
    const std::optional<records::BoxerKey> champion = Champion(m_frame->league());
    if (champion) {
      QVERIFY(titles->pane()->toPlainText().contains(
          QString::fromLatin1(data::ChampionName(*champion))));
    }
  }

  void aLongLineageIsPrintedWhole() {
    // Forty title bouts, the title changing hands at each: forty reigns.
    const std::vector<testing::CardBoxer> boxers = testing::Heavyweights();
    records::BoxerRecord a, b;
    QVERIFY(data::ReadBoxer(m_frame->league(), kHeavyweight, testing::CardKey(boxers[0]), a));
    QVERIFY(data::ReadBoxer(m_frame->league(), kHeavyweight, testing::CardKey(boxers[1]), b));
    for (int n = 0; n < 40; ++n) {
      data::FinishedBout bout;
      bout.division = kHeavyweight;
      bout.scheduledRounds = 12;
      bout.result = records::BoutResult::Decision;
      bout.winner = n % 2 == 0 ? data::BoutWinner::First : data::BoutWinner::Second;
      bout.first = a;
      bout.second = b;
      bout.title = true;
      QVERIFY(data::PostBout(m_frame->league(), bout, 1800000000 + n * 86400));
    }
    m_frame->dispatchCommand(resources::kCmdChampionships);
    auto* titles = qobject_cast<views::ChampionshipsWindow*>(app::ActiveChild(m_frame->mdiArea()));
    QVERIFY(titles);
    QCOMPARE(titles->titles().of(kHeavyweight).reigns.size(), std::size_t{40});
    const std::optional<ui::PrintContent> content = titles->printContent();
    QVERIFY(content);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("titles.pdf"));
    testing::FilePromptAnswers answers(path);
    const ui::SetupBlock block = testing::PdfBlock(path);
    QVERIFY(ui::PrintContentOn(titles, *content, &block));
    // The lineage's page is the last; its last reign is there to its end.
    const int pages = testing::PdfPages(path);
    QVERIFY(pages >= 2);
    const QString lineage = testing::PdfPageText(path, pages).simplified();
    QVERIFY2(lineage.contains(QStringLiteral("40. ")), qPrintable(lineage));
    QVERIFY2(lineage.endsWith(QStringLiteral("; champion")), qPrintable(lineage.right(200)));
  }

  void theDialogRefusesAPairThatCannotFightForTheTitle() {
    views::TitleBoutDialog dialog(m_frame, m_frame->league(), kHeavyweight);
    QVERIFY(dialog.ok());
    dialog.firstList()->setCurrentIndex(0);
    dialog.challengerList()->setCurrentIndex(0);
    QVERIFY(!dialog.fightButton()->isEnabled());
    QCOMPARE(dialog.refusalLabel()->text(), QStringLiteral("a title bout needs two boxers"));
    QVERIFY(!dialog.fight());
    dialog.challengerList()->setCurrentIndex(2);
    QVERIFY(dialog.fightButton()->isEnabled());
    QVERIFY(dialog.refusalLabel()->text().isEmpty());
    QCOMPARE(dialog.lengthList()->count(), 2);
  }

 private:
  std::unique_ptr<testing::DesktopTestSession> m_session;
  app::Frame* m_frame = nullptr;
  int m_challenger = 0;
  QString m_champion;
  int m_firstChoices = 0;
  bool m_firstEnabled = false;
};

QTEST_MAIN(TitlesTest)
#include "app_titles_test.moc"
