// SPDX-License-Identifier: GPL-3.0-or-later
// League > Boxers... inside the program: it opens on the fight card's weight class and length,
// and a boxer saved there shows at once in the class's Statistics window and on the fight card.

#include <QComboBox>
#include <QMdiArea>
#include <QtTest>

#include "app/fight_card.h"
#include "app/frame.h"
#include "app/mdi.h"
#include "data/boxer_name.h"
#include "resources/command_ids.h"
#include "roster/boxer_editor.h"
#include "tests/app/app_fixture.h"
#include "ui/mdi_child.h"
#include "ui/text_pane.h"

using namespace ringwald;

class AppBoxersTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { m_session = std::make_unique<testing::DesktopTestSession>(); }
  void cleanup() { m_session.reset(); }

  void aSavedBoxerShowsAtOnceInTheWindowsOfHisClass() {
    QVERIFY(m_session->league().writeDivision(0, testing::Heavyweights()));
    app::Frame& frame = m_session->showFrame();
    app::InstallWindowHooks();
    frame.dispatchCommand(resources::StatisticsCommand(0));
    ui::MdiChild* statistics = app::ActiveChild(frame.mdiArea());
    QVERIFY(statistics && statistics->info().kind == ui::ChildKind::Statistics);

    int opened = -1;
    int rounds = -1;
    app::Hooks().editBoxers = [&](QWidget*, records::Division division, int length,
                                  const std::function<void(records::Division)>& saved) {
      opened = division;
      rounds = length;
      roster::BoxerDraft draft;
      draft.lastName = "NEWMAN";
      draft.firstName = "AL";
      draft.stem = "HVNEWMAN";
      QVERIFY(roster::SaveNewBoxer(frame.league(), division, draft).ok());
      saved(division);
    };
    frame.dispatchCommand(resources::kCmdBoxers);
    QCOMPARE(opened, 0);
    QCOMPARE(rounds, static_cast<int>(frame.fightCard()->rounds()));

    QStringList lines;
    for (int i = 0; i < statistics->pane()->lineCount(); ++i) {
      lines << statistics->pane()->line(i, 1024);
    }
    QVERIFY2(lines.join('\n').contains(QStringLiteral("NEWMAN")), qPrintable(lines.join('\n')));
    const QString listed =
        QString::fromStdString(data::FormatBoxerName(data::MakeBoxerKey("NEWMAN", "AL", "")));
    QVERIFY(frame.fightCard()->firstBoxerList()->findText(listed) >= 0);
  }

 private:
  std::unique_ptr<testing::DesktopTestSession> m_session;
};

QTEST_MAIN(AppBoxersTest)
#include "app_boxers_test.moc"
