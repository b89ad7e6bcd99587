// SPDX-License-Identifier: GPL-3.0-or-later
// Bouts the league sets aside, said to the desktop user: a bout that another program left cut
// short and that can be neither finished nor rolled back is shown in one box, once, whether the
// program's start, League > Open League..., a bout or a season found it; several are listed
// in one box.

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "app/app_strings.h"
#include "app/frame.h"
#include "app/league_choice.h"
#include "app/league_start.h"
#include "app/mdi.h"
#include "app_fixture.h"
#include "data/bout_log.h"
#include "data/league_folder.h"
#include "data/posting.h"
#include "resources/command_ids.h"
#include "resources/error_report.h"
#include "tests/support/message_recorder.h"
#include "views/season_dialog.h"

using namespace ringwald;
using ringwald::testing::AppProgramDirectory;
using ringwald::testing::MessageRecorder;

namespace {

constexpr int kHeavyweight = 0;

// The bout of two of the fixture's heavyweights, as the fight card would ask for it.
engine::BoutRequest HeavyweightBout() {
  const auto boxers = testing::Heavyweights();
  engine::BoutRequest request;
  request.first = testing::CardRecord(boxers[0]);
  request.second = testing::CardRecord(boxers[1]);
  request.rounds = 10;
  request.division = kHeavyweight;
  return request;
}

// Posts one bout into `league` as another program would, and leaves it cut short so that it
// will be set aside.
bool PostAndCutShort(data::League& league) {
  const auto boxers = testing::Heavyweights();
  data::FinishedBout bout;
  bout.division = kHeavyweight;
  bout.scheduledRounds = 10;
  bout.winner = data::BoutWinner::First;
  bout.first = testing::CardRecord(boxers[2]);
  bout.second = testing::CardRecord(boxers[3]);
  const data::Result<std::uint32_t> number = data::PostBout(league, bout);
  return number.ok() && testing::PlantBoutToSetAside(league, *number);
}

// The set-aside boxes among those shown (the record manager's own boxes on the files that
// disagree with the bout come before them, as every data failure's do).
std::vector<resources::MessageBox> SetAsideBoxes(const MessageRecorder& recorder) {
  std::vector<resources::MessageBox> shown;
  for (const resources::MessageBox& box : recorder.boxes) {
    if (box.id == resources::kMsgBoutSetAside || box.id == resources::kMsgBoutsSetAside) {
      shown.push_back(box);
    }
  }
  return shown;
}

std::vector<data::BoutState> States(const data::League& league) {
  std::vector<data::BoutState> states;
  (void)data::ListBouts(league, [&](const data::LoggedBout& e) {
    states.push_back(e.state);
    return true;
  });
  return states;
}

// The box says the bout: its log, its number, why it is set aside.
void ExpectNoteOfBoutOne(const resources::MessageBox& box, const std::string& log) {
  QCOMPARE(box.id, resources::kMsgBoutSetAside);
  QCOMPARE(QString::fromStdString(box.text),
           QStringLiteral("A bout of the league is set aside: the league is used without it"));
  const QString explanation = QString::fromStdString(box.explanation);
  QVERIFY2(explanation.startsWith(QString::fromStdString(log + ": bout 1, ")),
           qPrintable(explanation));
  QVERIFY2(explanation.contains(QStringLiteral("is set aside")), qPrintable(explanation));
  QVERIFY2(explanation.contains(QStringLiteral("HEAVY.RAT")), qPrintable(explanation));
  QVERIFY(box.details.empty());
}

}  // namespace

class SetAsideTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    m_session = std::make_unique<testing::DesktopTestSession>();
    QVERIFY(m_session->league().writeDivision(kHeavyweight, testing::Heavyweights()));
    m_session->showFrame();
    app::InstallWindowHooks();
  }
  void cleanup() { m_session.reset(); }

  // The opening sets the bout aside; the frame says it once, as the program starts or as the
  // league is chosen from the League popup.
  void aBoutSetAsideByTheOpeningIsSaidInOneBox_data() {
    QTest::addColumn<bool>("fromThePopup");
    QTest::newRow("at start") << false;
    QTest::newRow("Open League...") << true;
  }
  void aBoutSetAsideByTheOpeningIsSaidInOneBox() {
    QFETCH(bool, fromThePopup);
    app::Frame& frame = *m_session->frame();
    AppProgramDirectory other;
    QVERIFY(other.writeDivision(kHeavyweight, testing::Heavyweights()));
    QVERIFY(PostAndCutShort(other.league()));

    MessageRecorder boxes;
    std::string log;
    if (fromThePopup) {
      QVERIFY(app::OpenLeagueFolder(frame, other.path(), app::LeagueRequest::Open));
      log = frame.league().boutLogPath();
    } else {
      const data::LeagueOpening opening = data::OpenLeague(other.path(), true);
      QVERIFY(opening.league);
      log = opening.league->boutLogPath();
      app::ReportLeagueOpening(frame, opening);
    }
    QCOMPARE(SetAsideBoxes(boxes).size(), std::size_t{1});
    ExpectNoteOfBoutOne(SetAsideBoxes(boxes)[0], log);
    QVERIFY(States(other.league()) == std::vector{data::BoutState::SetAside});

    // Said once: the league's next bout says nothing of it.
    if (fromThePopup) {
      engine::BoutRequest request = HeavyweightBout();
      app::ChildParam param;
      param.bout = &request;
      QVERIFY(app::CreateChild(app::kStrBoutClass, param));
      QVERIFY(States(other.league()) ==
              (std::vector{data::BoutState::SetAside, data::BoutState::Posted}));
      QCOMPARE(SetAsideBoxes(boxes).size(), std::size_t{1});
    }
  }

  // A bout cut short by another program while this one runs is set aside by this program's next
  // posting, and said after it: a bout from the fight card, or a season.
  void aBoutSetAsideByAPostingIsSaidAfterIt_data() {
    QTest::addColumn<bool>("season");
    QTest::newRow("bout") << false;
    QTest::newRow("season") << true;
  }
  void aBoutSetAsideByAPostingIsSaidAfterIt() {
    QFETCH(bool, season);
    app::Frame& frame = *m_session->frame();
    engine::BoutRequest request = HeavyweightBout();
    app::ChildParam param;
    param.bout = &request;
    QVERIFY(app::CreateChild(app::kStrBoutClass, param));
    QVERIFY(testing::PlantBoutToSetAside(m_session->league().league(), 1));

    MessageRecorder boxes;
    if (season) {
      app::Hooks().runSeason = [](QWidget* owner, int division, int rounds) {
        QTimer::singleShot(0, [] {
          auto* dialog = qobject_cast<views::SeasonDialog*>(QApplication::activeModalWidget());
          if (dialog) QTest::mouseClick(dialog->fightButton(), Qt::LeftButton);
        });
        return views::RunSeasonDialog(owner, app::TheFrame()->league(), division, rounds);
      };
      frame.dispatchCommand(resources::kCmdSeason);
    } else {
      QVERIFY(app::CreateChild(app::kStrBoutClass, param));
    }
    QCOMPARE(SetAsideBoxes(boxes).size(), std::size_t{1});
    ExpectNoteOfBoutOne(SetAsideBoxes(boxes)[0], frame.league().boutLogPath());
    const std::vector<data::BoutState> states = States(m_session->league().league());
    QCOMPARE(states.front(), data::BoutState::SetAside);
    QCOMPARE(states.size(), season ? std::size_t{7} : std::size_t{2});

    // Said once.
    const std::size_t shown = boxes.boxes.size();
    QVERIFY(app::CreateChild(app::kStrBoutClass, param));
    frame.dispatchCommand(resources::kCmdRankings);
    QCOMPARE(boxes.boxes.size(), shown);
  }

  // Several bouts set aside at once make one box: the whole notes that fit, and every one under
  // Show Details when they do not all fit.
  void everyBoutSetAsideIsListedInOneBox_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("length");  // of each note
    QTest::addColumn<int>("inTheBox");
    QTest::addColumn<bool>("details");
    QTest::newRow("two that fit") << 2 << 200 << 2 << false;
    QTest::newRow("five long ones") << 5 << 250 << 2 << true;
    QTest::newRow("one too long for the box") << 1 << 700 << 0 << true;
  }
  void everyBoutSetAsideIsListedInOneBox() {
    QFETCH(int, count);
    QFETCH(int, length);
    QFETCH(int, inTheBox);
    QFETCH(bool, details);
    std::vector<std::string> notes;
    for (int i = 1; i <= count; ++i) {
      std::string note = "/l/BOUTS.DAT: bout " + std::to_string(i) + ", set aside: ";
      note.resize(static_cast<std::size_t>(length), static_cast<char>('a' + i));
      notes.push_back(note);
    }
    MessageRecorder boxes;
    app::SaySetAsideBouts(notes);
    QCOMPARE(boxes.boxes.size(), std::size_t{1});
    const resources::MessageBox& box = boxes.boxes[0];
    QCOMPARE(box.id, count == 1 ? resources::kMsgBoutSetAside : resources::kMsgBoutsSetAside);
    if (count > 1) {
      QCOMPARE(QString::fromStdString(box.text),
               QStringLiteral("%1 bouts of the league are set aside: the league is used without "
                              "them")
                   .arg(count));
    }
    QVERIFY(box.explanation.size() <= resources::kMaxExplanation);
    int whole = 0;
    for (const std::string& note : notes) {
      if (box.explanation.find(note) != std::string::npos) ++whole;
      QCOMPARE(box.details.find(note) != std::string::npos, details);
    }
    QCOMPARE(whole, inTheBox);
    QCOMPARE(
        QString::fromStdString(box.explanation)
            .endsWith(
                QStringLiteral("Show Details... lists all %1, each with its reason.").arg(count)),
        details);

    boxes.boxes.clear();
    app::SaySetAsideBouts({});
    QVERIFY(boxes.boxes.empty());
  }

 private:
  std::unique_ptr<testing::DesktopTestSession> m_session;
};

QTEST_MAIN(SetAsideTest)
#include "app_set_aside_test.moc"
