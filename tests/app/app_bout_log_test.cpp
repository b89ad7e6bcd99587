// SPDX-License-Identifier: GPL-3.0-or-later
// The bout log inside the desktop program: a Record window's line fights its bout again in a
// Bout window titled as the bout was plus " (replay)" (double click, Enter, the menu command),
// posting nothing; "Undo last bout" asks first, naming the bout, and the open Record and
// Statistics windows show the figures before it; two bouts started within one second differ.

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QtTest>

#include "app/app_strings.h"
#include "app/bout_replay.h"
#include "app/bout_window.h"
#include "app/frame.h"
#include "app/mdi.h"
#include "app_fixture.h"
#include "data/bout_log.h"
#include "engine/bout.h"
#include "resources/command_ids.h"
#include "ui/status_line.h"
#include "ui/text_pane.h"
#include "views/record_window.h"
#include "views/statistics_window.h"

using namespace ringwald;
using ringwald::testing::AppProgramDirectory;
using ringwald::testing::CardBoxer;

namespace {

constexpr int kHeavyweight = 0;

std::vector<ui::MdiChild*> ChildrenOfKind(QMdiArea* area, ui::ChildKind kind) {
  std::vector<ui::MdiChild*> children;
  for (QMdiSubWindow* window : area->subWindowList()) {
    ui::MdiChild* child = app::ChildOf(window);
    if (child && child->info().kind == kind) children.push_back(child);
  }
  return children;
}

}  // namespace

class BoutLogTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    m_session = std::make_unique<testing::DesktopTestSession>();
    ui::Session().boutSeed = 4711;
    QVERIFY(m_session->league().writeDivision(kHeavyweight, testing::Heavyweights()));
    m_session->showFrame();
    app::InstallWindowHooks();
  }

  void cleanup() { m_session.reset(); }

  void aRecordLineFightsItsBoutAgainAndUndoGoesBackToTheFiguresBefore() {
    QMdiArea* area = m_session->frame()->mdiArea();
    const auto boxers = testing::Heavyweights();
    const CardBoxer& first = boxers[2];
    const CardBoxer& second = boxers[3];
    m_session->frame()->dispatchCommand(resources::StatisticsCommand(kHeavyweight));
    ui::MdiChild* statistics = app::ActiveChild(area);
    QVERIFY(statistics);
    const QString statisticsBefore = statistics->pane()->toPlainText();

    engine::BoutRequest request;
    request.first = testing::CardRecord(first);
    request.second = testing::CardRecord(second);
    request.rounds = 10;
    request.division = kHeavyweight;
    app::ChildParam param;
    param.bout = &request;
    QMdiSubWindow* boutWindow = app::CreateChild(app::kStrBoutClass, param);
    QVERIFY(boutWindow);
    const QString title = boutWindow->widget()->windowTitle();
    const QString narration = app::ChildOf(boutWindow)->pane()->toPlainText();
    const QString statisticsAfter = statistics->pane()->toPlainText();
    QVERIFY(statisticsAfter != statisticsBefore);
    boutWindow->close();
    testing::FlushDeletes();

    views::RecordRequest recordRequest;
    recordRequest.record = testing::CardRecord(first);
    recordRequest.division = kHeavyweight;
    app::ChildParam recordParam;
    recordParam.record = &recordRequest;
    QVERIFY(app::CreateChild(app::kStrRecordClass, recordParam));
    auto* record = qobject_cast<views::RecordWindow*>(app::ActiveChild(area));
    QVERIFY(record);
    const QString recordAfter = record->pane()->toPlainText();

    // Double click, Enter and the menu command each open the bout again, posting nothing.
    for (int way = 0; way < 3; ++way) {
      const auto before = ChildrenOfKind(area, ui::ChildKind::Bout).size();
      record->pane()->moveCursor(QTextCursor::Start);
      if (way == 0) {
        const QPoint at = record->pane()->cursorRect().center();
        QTest::mouseDClick(record->pane()->viewport(), Qt::LeftButton, {}, at);
      } else if (way == 1) {
        QTest::keyClick(record->pane(), Qt::Key_Return);
      } else {
        m_session->frame()->dispatchCommand(resources::kCmdReplayBout);
      }
      const auto bouts = ChildrenOfKind(area, ui::ChildKind::Bout);
      QCOMPARE(bouts.size(), before + 1);
      ui::MdiChild* replay = app::ActiveChild(area);
      QVERIFY(replay && replay->info().kind == ui::ChildKind::Bout);
      QCOMPARE(replay->windowTitle(), title.trimmed() + QStringLiteral(" (replay)"));
      QCOMPARE(replay->pane()->toPlainText(), narration);
      QVERIFY(m_session->frame()->statusLine()->text().contains(QStringLiteral("seed 4711")));
      QCOMPARE(statistics->pane()->toPlainText(), statisticsAfter);
      QCOMPARE(record->pane()->toPlainText(), recordAfter);
      replay->parentWidget()->close();
      testing::FlushDeletes();
      area->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(record->parentWidget()));
    }

    // Undo asks first, naming the bout; no keeps everything.
    QString asked;
    bool answer = false;
    app::Hooks().confirm = [&](QWidget*, const QString& question) {
      asked = question;
      return answer;
    };
    m_session->frame()->dispatchCommand(resources::kCmdUndoLastBout);
    QVERIFY(asked.contains(QStringLiteral("bout 1, ")));
    QVERIFY(asked.contains(QString::fromStdString(first.last)));
    QCOMPARE(statistics->pane()->toPlainText(), statisticsAfter);
    answer = true;
    m_session->frame()->dispatchCommand(resources::kCmdUndoLastBout);
    QCOMPARE(statistics->pane()->toPlainText(), statisticsBefore);
    QVERIFY(record->pane()->toPlainText().isEmpty());
    data::LoggedBout logged;
    QCOMPARE(data::ReadBout(app::TheFrame()->league(), 1, logged), data::LogLookup::Found);
    QCOMPARE(logged.state, data::BoutState::Undone);
  }

  void twoBoutsWithinOneSecondTakeTheNextSeed() {
    const std::uint16_t first = engine::NextBoutSeed(std::nullopt);
    const std::uint16_t second = engine::NextBoutSeed(first);
    const std::uint16_t third = engine::NextBoutSeed(second);
    QVERIFY(second != first);
    QVERIFY(third != first && third != second);
    // The clock is read while the test runs, so two outcomes are accepted: the wrap from 65535 to
    // 0, or the seed of the current time.
    QCOMPARE(engine::NextBoutSeed(std::uint16_t{65535}) == 0 ||
                 engine::NextBoutSeed(std::uint16_t{65535}) == engine::SeedFromClock(),
             true);
  }

 private:
  std::unique_ptr<testing::DesktopTestSession> m_session;
};

QTEST_MAIN(BoutLogTest)
#include "app_bout_log_test.moc"
