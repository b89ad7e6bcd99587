// SPDX-License-Identifier: GPL-3.0-or-later
// The Boxers dialog: each field's message as it is typed, a new boxer saved whole, a boxer who
// has fought kept, and the chances beside the form: a sample first, then every seed, the exact
// odds of each pair.

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QTreeWidget>
#include <QtTest>

#include "data/boxer_file.h"
#include "data/boxer_name.h"
#include "data/division_files.h"
#include "data/posting.h"
#include "data/ratings_file.h"
#include "league/seed_sweep.h"
#include "roster/boxer_rules.h"
#include "tests/support/session_scope.h"
#include "tests/views/views_fixture.h"
#include "views/boxer_editor_dialog.h"

using namespace ringwald;
using ringwald::testing::ProgramDirectory;
using ringwald::testing::RecordingPresenter;

namespace {

constexpr int kMiddle = 3;

roster::BoxerDraft Draft(const char* last, const char* first, const char* stem, int power) {
  roster::BoxerDraft draft;
  draft.lastName = last;
  draft.firstName = first;
  draft.qualifier = "OHIO";
  draft.stem = stem;
  draft.ratings.power = power;
  return draft;
}

records::BoxerRecord Record(const roster::BoxerDraft& draft) {
  records::BoxerRecord record;
  roster::MakeDraftRecord(draft, record);
  return record;
}

}  // namespace

class BoxerEditorTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    m_dir = std::make_unique<ProgramDirectory>();
    QVERIFY(data::WriteDivisionFiles(m_dir->league(), kMiddle,
                                     {Record(Draft("ANVILLE", "ROSCO", "MWANVILL", 9)),
                                      Record(Draft("BRIGHT", "CAL", "MWBRIGHT", 3))},
                                     {}));
    m_dialog = std::make_unique<views::BoxerEditorDialog>(nullptr, m_dir->league(), kMiddle, 6, 2);
  }
  void cleanup() {
    m_dialog.reset();
    m_dir.reset();
  }

  // On a 1024x768 screen (less the window frame) the list, the form and the chances all show,
  // and Save is in sight, not behind the form's scroll bar.
  void theDialogFitsASmallScreenWithSaveInReach() {
    m_dialog->resize(984, 728);
    m_dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
    QVERIFY2(m_dialog->width() <= 984, qPrintable(QString::number(m_dialog->width())));
    for (QWidget* shown : {static_cast<QWidget*>(m_dialog->boxerList()),
                           static_cast<QWidget*>(m_dialog->chancesTable())}) {
      QVERIFY(!shown->visibleRegion().isEmpty());
    }
    QPushButton* save = m_dialog->saveButton();
    QCOMPARE(save->visibleRegion().boundingRect(), save->rect());
    QVERIFY(m_dialog->rect().contains(QRect(save->mapTo(m_dialog.get(), QPoint()), save->size())));
  }

  void theFormSaysWhatIsWrongAsItIsTyped_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shownAt");
    QTest::addColumn<QString>("said");
    QTest::newRow("letters only") << "last"
                                  << "O'NEIL"
                                  << "last"
                                  << "a last name holds letters only";
    QTest::newRow("too long") << "last"
                              << "SMITHERSONWORTHY"
                              << "last"
                              << "longer than 15";
    QTest::newRow("parenthesis") << "first"
                                 << "JO(HN"
                                 << "first"
                                 << "no '('";
    QTest::newRow("full stop") << "qualifier"
                               << "JR."
                               << "qualifier"
                               << "letter or digit";
    QTest::newRow("stem") << "stem"
                          << "ab"
                          << "stem"
                          << "capital letters and digits";
    QTest::newRow("taken stem") << "stem"
                                << "MWBRIGHT"
                                << "stem"
                                << "already the history stem of Middleweight BRIGHT";
    QTest::newRow("taken name") << "first"
                                << "ROSCO"
                                << "last"
                                << "is already in the division";
  }
  void theFormSaysWhatIsWrongAsItIsTyped() {
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, shownAt);
    QFETCH(QString, said);
    QTest::keyClicks(m_dialog->field("last"), QStringLiteral("ANVILLE"));
    QTest::keyClicks(m_dialog->field("qualifier"), QStringLiteral("OHIO"));
    QVERIFY(m_dialog->saveButton()->isEnabled());
    QLineEdit* edit = m_dialog->field(field.toStdString());
    edit->clear();
    QTest::keyClicks(edit, typed);
    QLabel* message = m_dialog->message(shownAt.toStdString());
    QVERIFY(!message->isHidden());
    QVERIFY2(message->text().contains(said), qPrintable(message->text()));
    QVERIFY(!m_dialog->saveButton()->isEnabled());
    QVERIFY(!m_dialog->save());
    QCOMPARE(m_dialog->boxerList()->topLevelItemCount(), 2);
  }

  void aNewBoxerIsSavedWholeAndHisChancesAreTheOddsOfEachPair() {
    QSignalSpy shown(m_dialog.get(), &views::BoxerEditorDialog::chancesShown);
    QSignalSpy saved(m_dialog.get(), &views::BoxerEditorDialog::saved);
    QTest::keyClicks(m_dialog->field("last"), QStringLiteral("NEWMAN"));
    QTest::keyClicks(m_dialog->field("first"), QStringLiteral("AL"));
    QCOMPARE(m_dialog->field("stem")->text(), QStringLiteral("MWNEWMAN"));
    m_dialog->rating("power")->setValue(8);
    m_dialog->sameEveryRound()->setChecked(true);
    m_dialog->workRate(0)->setValue(7);
    QCOMPARE(m_dialog->workRate(14)->value(), 7);
    QVERIFY(!m_dialog->workRate(14)->isEnabled());

    // A sample while he changes, then every seed once the form rests.
    QTRY_VERIFY_WITH_TIMEOUT(m_dialog->chancesComplete(), 10000);
    QVERIFY(!shown.isEmpty());
    QCOMPARE(shown.first().first().toBool(), false);
    QCOMPARE(shown.last().first().toBool(), true);
    const roster::BoxerDraft draft = m_dialog->draft();
    QCOMPARE(draft.ratings.workRate[9], 7);
    QCOMPARE(m_dialog->opponents().size(), std::size_t{2});
    for (std::size_t i = 0; i < m_dialog->opponents().size(); ++i) {
      records::BoxerRecord opponent;
      QVERIFY(data::ReadBoxer(m_dir->league(), kMiddle, m_dialog->opponents()[i], opponent));
      engine::BoutRequest request;
      request.first = Record(draft);
      request.second = opponent;
      request.rounds = 6;
      request.division = kMiddle;
      const roster::BoutTally odds = roster::FightAllSeeds(request, 2);
      const roster::BoutTally& live = m_dialog->chances()->tallies[i];
      QCOMPARE(live.bouts, roster::kAllSeeds);
      QCOMPARE(live.wins, odds.wins);
      QCOMPARE(live.losses, odds.losses);
      QCOMPARE(live.draws, odds.draws);
    }
    QCOMPARE(m_dialog->chancesTable()->rowCount(), 2);
    QVERIFY(m_dialog->chancesSummary()->text().contains(QStringLiteral("all 65536 seeds")));

    QVERIFY(m_dialog->save());
    QCOMPARE(saved.count(), 1);
    QCOMPARE(m_dialog->boxerList()->topLevelItemCount(), 3);
    records::BoxerRecord stored;
    const records::BoxerKey key = data::MakeBoxerKey("NEWMAN", "AL", "");
    QVERIFY(data::ReadBoxer(m_dir->league(), kMiddle, key, stored));
    QVERIFY(stored.bytes == Record(draft).bytes);
    int lines = 0;
    std::uint32_t bouts = 1;
    QVERIFY(data::ListRatings(m_dir->league(), kMiddle, 0, [&](const data::RatingsRecord& r) {
      if (data::RatingsKey(r) == key) {
        const data::CareerLine line = data::ParseCareerLine(r);
        bouts = line.wins + line.losses + line.draws;
      }
      ++lines;
      return true;
    }));
    QCOMPARE(lines, 3);
    QCOMPARE(bouts, 0u);
    // Now he is edited as he was saved, with his chances before the change beside the new ones.
    QTRY_VERIFY_WITH_TIMEOUT(m_dialog->chancesBefore().has_value(), 10000);
  }

  void aBoxerWhoHasFoughtKeepsHisNameAndStays() {
    RecordingPresenter boxes;
    data::FinishedBout bout;
    bout.division = kMiddle;
    bout.scheduledRounds = 6;
    bout.result = records::BoutResult::Decision;
    bout.winner = data::BoutWinner::First;
    bout.first = Record(Draft("ANVILLE", "ROSCO", "MWANVILL", 9));
    bout.second = Record(Draft("BRIGHT", "CAL", "MWBRIGHT", 3));
    QVERIFY(data::PostBout(m_dir->league(), bout, 700531200));
    const records::BoxerKey key = data::MakeBoxerKey("ANVILLE", "ROSCO", "OHIO");
    QVERIFY(m_dialog->editBoxer(key));
    QVERIFY(m_dialog->field("last")->isReadOnly());
    m_dialog->rating("chin")->setValue(9);
    QVERIFY(m_dialog->save());
    QVERIFY(!m_dialog->removeBoxer(key));
    QCOMPARE(boxes.boxes.size(), std::size_t{1});
    QVERIFY(QString::fromStdString(boxes.boxes.front().explanation).contains("has fought"));
    QCOMPARE(m_dialog->boxerList()->topLevelItemCount(), 2);
  }

  void anExportedBoxerImportsIntoTheFormAsHeWas() {
    const records::BoxerKey key = data::MakeBoxerKey("BRIGHT", "CAL", "OHIO");
    const QString path = QString::fromStdString(m_dir->path()) + QStringLiteral("/bright.toml");
    QVERIFY(m_dialog->exportBoxer(key, path));
    QVERIFY(m_dialog->removeBoxer(key));
    QCOMPARE(m_dialog->boxerList()->topLevelItemCount(), 1);
    QVERIFY(m_dialog->importFile(path));
    QCOMPARE(m_dialog->field("last")->text(), QStringLiteral("BRIGHT"));
    QVERIFY(m_dialog->save());
    records::BoxerRecord stored;
    QVERIFY(data::ReadBoxer(m_dir->league(), kMiddle, key, stored));
    QVERIFY(stored.bytes == Record(Draft("BRIGHT", "CAL", "MWBRIGHT", 3)).bytes);
  }

 private:
  testing::SessionScope m_session;
  std::unique_ptr<ProgramDirectory> m_dir;
  std::unique_ptr<views::BoxerEditorDialog> m_dialog;
};

QTEST_MAIN(BoxerEditorTest)
#include "views_boxer_editor_test.moc"
