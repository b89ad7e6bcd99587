// SPDX-License-Identifier: GPL-3.0-or-later
// League > Boxers... inside the program: it opens on the fight card's weight class and length,
// and a boxer saved there shows at once in the class's Statistics window and on the fight card,
// which keeps the boxers the user chose.

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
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
#include "views/boxer_editor_dialog.h"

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
                                  const std::function<void(const views::BoxerSaved&)>& saved) {
      opened = division;
      rounds = length;
      roster::BoxerDraft draft;
      draft.lastName = "NEWMAN";
      draft.firstName = "AL";
      draft.stem = "HVNEWMAN";
      QVERIFY(roster::SaveNewBoxer(frame.league(), division, draft).ok());
      saved({division, std::nullopt, data::MakeBoxerKey("NEWMAN", "AL", "")});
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

  // A save in the Boxers dialog leaves the fight card as the user set it: its weight class, its
  // length and the two boxers chosen, the edited one under his new name; a removed boxer's
  // corner is left empty.
  void theFightCardKeepsItsChoiceThroughASave_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("first");  // chosen after the save; empty: none
    QTest::addColumn<QString>("second");
    QTest::newRow("another boxer edited") << "edit BAKER"
                                          << "ADAMS"
                                          << "STONE";
    QTest::newRow("a chosen boxer renamed") << "rename ADAMS"
                                            << "ADAMSON"
                                            << "STONE";
    QTest::newRow("a chosen boxer removed") << "remove STONE"
                                            << "ADAMS"
                                            << "";
    QTest::newRow("a boxer added") << "add"
                                   << "ADAMS"
                                   << "STONE";
  }
  void theFightCardKeepsItsChoiceThroughASave() {
    QFETCH(QString, change);
    QFETCH(QString, first);
    QFETCH(QString, second);
    constexpr int kCruiserweight = 1;
    // The same men in the heavyweights under other history files, so that the class shown at
    // first is not the one the card is on.
    std::vector<testing::CardBoxer> heavyweights = testing::Heavyweights();
    for (testing::CardBoxer& boxer : heavyweights) boxer.historyStem = "X" + boxer.last;
    QVERIFY(m_session->league().writeDivision(0, heavyweights));
    QVERIFY(m_session->league().writeDivision(kCruiserweight, testing::Heavyweights()));
    app::Frame& frame = m_session->showFrame();
    app::FightCard& card = *frame.fightCard();
    card.weightClassList()->setCurrentIndex(kCruiserweight);
    card.roundsList()->setCurrentIndex(card.roundsList()->count() - 1);
    const auto name = [](const std::string& last) {
      for (const testing::CardBoxer& boxer : testing::Heavyweights()) {
        if (boxer.last == last) return testing::CardKey(boxer);
      }
      return data::MakeBoxerKey(last, "JOE", "UK");  // ADAMSON: ADAMS renamed
    };
    const auto choose = [&](QComboBox* list, const std::string& last) {
      list->setCurrentIndex(
          list->findText(QString::fromStdString(data::FormatBoxerName(name(last)))));
      QVERIFY(list->currentIndex() >= 0);
    };
    choose(card.firstBoxerList(), "ADAMS");
    choose(card.secondBoxerList(), "STONE");
    QVERIFY(card.fightButton()->isEnabled());

    // The program's own dialog, driven as the user would: the boxer chosen, changed, saved.
    app::Hooks().editBoxers = [](QWidget* owner, records::Division division, int rounds,
                                 const std::function<void(const views::BoxerSaved&)>& saved) {
      views::RunBoxerEditor(owner, app::TheFrame()->league(), division, rounds, saved);
    };
    const std::string what = change.section(' ', 0, 0).toStdString();
    const std::string who = change.section(' ', 1).toStdString();
    bool done = false;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<views::BoxerEditorDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      if (what == "remove") {
        done = dialog->removeBoxer(name(who));
      } else if (what == "add") {
        dialog->newBoxer();
        QTest::keyClicks(dialog->field("last"), QStringLiteral("NEWMAN"));
        QTest::keyClicks(dialog->field("first"), QStringLiteral("AL"));
        done = dialog->save();
      } else if (dialog->editBoxer(name(who))) {
        if (what == "rename") {
          dialog->field("last")->setText(QStringLiteral("ADAMSON"));
        } else {
          dialog->rating("chin")->setValue(dialog->rating("chin")->value() == 9 ? 8 : 9);
        }
        done = dialog->save();
      }
      dialog->reject();
    });
    frame.dispatchCommand(resources::kCmdBoxers);
    QVERIFY(done);

    QCOMPARE(card.weightClassList()->currentIndex(), kCruiserweight);
    QCOMPARE(card.roundsList()->currentIndex(), card.roundsList()->count() - 1);
    for (const auto& [list, last] :
         {std::pair{card.firstBoxerList(), first}, std::pair{card.secondBoxerList(), second}}) {
      if (last.isEmpty()) {
        QCOMPARE(list->currentIndex(), -1);
      } else {
        QCOMPARE(list->currentText(),
                 QString::fromStdString(data::FormatBoxerName(name(last.toStdString()))));
      }
    }
    QCOMPARE(card.fightButton()->isEnabled(), !first.isEmpty() && !second.isEmpty());
    // The lists hold the class as it is now.
    QCOMPARE(card.firstBoxerList()->count(), what == "remove" ? 3 : what == "add" ? 5 : 4);
  }

 private:
  std::unique_ptr<testing::DesktopTestSession> m_session;
};

QTEST_MAIN(AppBoxersTest)
#include "app_boxers_test.moc"
