// SPDX-License-Identifier: GPL-3.0-or-later
// Choosing the league from the desktop program: Open League and New League switch the frame to
// another folder's league and close every window of the old one; a folder without a league is
// made one from the shipped roster only when the user wants it; a folder that cannot be used
// keeps the open league; the recent leagues are listed and reopened; the choice is kept for the
// next run.

#include <QComboBox>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

#include "app/desktop_settings.h"
#include "app/fight_card.h"
#include "app/frame.h"
#include "app/league_choice.h"
#include "app/mdi.h"
#include "app_fixture.h"
#include "data/league_folder.h"
#include "resources/command_ids.h"
#include "resources/menus.h"
#include "tests/support/message_recorder.h"
#include "ui/status_line.h"
#include "ui/text_pane.h"

using namespace ringwald;
using ringwald::testing::AppProgramDirectory;
using ringwald::testing::MessageRecorder;

namespace {

// Two heavyweights, so that a league of them is told apart from the session's four.
std::vector<testing::CardBoxer> TwoHeavyweights() {
  return {{"FRAZIER", "JOE", "USA", "HEFRAZIE"}, {"ALI", "MUHAMMAD", "USA", "HEALI"}};
}

// What the hooks of a case saw and answer: the folder the chooser gives, the questions asked.
struct Answers {
  std::optional<std::string> folder;
  bool yes = true;
  QStringList questions;
  QStringList captions;
};

void InstallAnswers(Answers& answers) {
  app::Hooks().chooseLeagueFolder = [&answers](QWidget*, const QString& caption, const std::string&,
                                               bool newFolder) {
    answers.captions << caption + (newFolder ? QStringLiteral(" (new)") : QString());
    return answers.folder;
  };
  app::Hooks().askLeague = [&answers](QWidget*, const QString&, const QString& question) {
    answers.questions << question;
    return answers.yes;
  };
}

// The texts of the League popup's recent leagues, "* " before the checked one.
QStringList RecentEntries(app::Frame& frame) {
  QMenu* league = nullptr;
  for (QMenu* popup : frame.currentPopups()) {
    if (popup->title() == QStringLiteral("&League")) league = popup;
  }
  if (!league) return {QStringLiteral("no League popup")};
  frame.initMenuPopup(league);
  QStringList entries;
  for (QAction* action : league->actions()) {
    if (resources::IsRecentLeagueCommand(action->data().toInt())) {
      entries << (action->isChecked() ? QStringLiteral("* ") : QString()) + action->text();
    }
  }
  return entries;
}

QString Folder(const AppProgramDirectory& dir) { return QString::fromStdString(dir.path()); }

}  // namespace

class LeagueChoiceTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    m_session = std::make_unique<testing::DesktopTestSession>();
    QVERIFY(m_session->league().writeDivision(0, testing::Heavyweights()));
    m_session->showFrame();
    app::InstallWindowHooks();
    InstallAnswers(m_answers);
  }
  void cleanup() {
    m_session.reset();
    m_answers = Answers{};
  }

  // Open League: every window of the old league goes, the fight card and new windows read the
  // new league, the title bar and the status line name its folder.
  void openLeagueSwitchesAndClosesTheOldWindows() {
    app::Frame& frame = *m_session->frame();
    AppProgramDirectory other;
    QVERIFY(other.writeDivision(0, TwoHeavyweights()));
    frame.dispatchCommand(resources::StatisticsCommand(0));
    testing::AddStandIn(new testing::StandInChild(ui::ChildKind::Record, 0, {}));
    QCOMPARE(frame.mdiArea()->subWindowList().size(), 2);
    const QPointer<QMdiSubWindow> statistics = frame.mdiArea()->subWindowList().front();

    m_answers.folder = other.path() + "/";  // named with a trailing slash, as choosers may
    frame.dispatchCommand(resources::kCmdOpenLeague);
    QCOMPARE(m_answers.captions, QStringList{QStringLiteral("Open League")});
    QVERIFY(m_answers.questions.isEmpty());
    QCOMPARE(QString::fromStdString(frame.league().folder()), Folder(other));
    QVERIFY(statistics.isNull());
    QVERIFY(frame.mdiArea()->subWindowList().isEmpty());
    QCOMPARE(frame.currentMenuId(), resources::kMenuFrame);
    QCOMPARE(frame.fightCard()->firstBoxerList()->count(), 2);
    QCOMPARE(frame.fightCard()->firstBoxerList()->currentIndex(), -1);
    QVERIFY(frame.windowTitle().endsWith(app::LeagueDisplayName(other.path())));
    QCOMPARE(frame.statusLine()->text(),
             QStringLiteral(" Opened the league in ") + app::LeagueDisplayName(other.path()));
    frame.dispatchCommand(resources::StatisticsCommand(0));
    QCOMPARE(frame.mdiArea()->subWindowList().size(), 1);
    ui::MdiChild* opened = app::ChildOf(frame.mdiArea()->currentSubWindow());
    QVERIFY(opened && opened->pane());
    QVERIFY2(opened->pane()->toPlainText().contains(QStringLiteral("FRAZIER")),
             qPrintable(opened->pane()->toPlainText()));

    // The open league chosen again changes nothing and closes nothing.
    m_answers.folder = other.path();
    frame.dispatchCommand(resources::kCmdOpenLeague);
    QCOMPARE(frame.mdiArea()->subWindowList().size(), 1);
    QCOMPARE(frame.statusLine()->text(), QStringLiteral(" The league in ") +
                                             app::LeagueDisplayName(other.path()) +
                                             QStringLiteral(" is open already"));

    // A cancelled chooser leaves everything as it is.
    m_answers.folder.reset();
    frame.dispatchCommand(resources::kCmdNewLeague);
    QCOMPARE(QString::fromStdString(frame.league().folder()), Folder(other));
    QCOMPARE(frame.mdiArea()->subWindowList().size(), 1);
  }

  // A folder without a league: Open League asks before it makes one there from the shipped
  // roster, New League makes it without asking; a folder with a league is opened by New League
  // only when the user says so.
  void aFolderWithoutALeague_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<bool>("holdsLeague");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<int>("questions");
    QTest::addColumn<bool>("switched");
    QTest::newRow("open, no league, no")
        << resources::kCmdOpenLeague << false << false << 1 << false;
    QTest::newRow("open, no league, yes")
        << resources::kCmdOpenLeague << false << true << 1 << true;
    QTest::newRow("new, no league") << resources::kCmdNewLeague << false << false << 0 << true;
    QTest::newRow("new, a league, no") << resources::kCmdNewLeague << true << false << 1 << false;
    QTest::newRow("new, a league, yes") << resources::kCmdNewLeague << true << true << 1 << true;
  }
  void aFolderWithoutALeague() {
    QFETCH(int, command);
    QFETCH(bool, holdsLeague);
    QFETCH(bool, yes);
    QFETCH(int, questions);
    QFETCH(bool, switched);
    app::Frame& frame = *m_session->frame();
    const std::string before = frame.league().folder();
    frame.dispatchCommand(resources::StatisticsCommand(0));
    QTemporaryDir scratch;
    const std::string folder = scratch.filePath("1991").toStdString();
    AppProgramDirectory existing;
    if (holdsLeague) QVERIFY(existing.writeDivision(0, TwoHeavyweights()));
    m_answers.folder = holdsLeague ? existing.path() : folder;
    m_answers.yes = yes;

    frame.dispatchCommand(command);
    // New League's chooser takes the name of a folder still to be made.
    QCOMPARE(m_answers.captions,
             QStringList{command == resources::kCmdNewLeague ? QStringLiteral("New League (new)")
                                                             : QStringLiteral("Open League")});
    QCOMPARE(m_answers.questions.size(), questions);
    if (questions > 0) {
      QVERIFY2(m_answers.questions[0].startsWith(app::LeagueDisplayName(*m_answers.folder)),
               qPrintable(m_answers.questions[0]));
    }
    QCOMPARE(frame.league().folder() != before, switched);
    QCOMPARE(frame.mdiArea()->subWindowList().isEmpty(), switched);
    if (!holdsLeague) {
      // Made whole from the shipped roster, or not at all.
      QCOMPARE(data::HoldsLeague(folder), switched);
      if (switched) {
        QCOMPARE(frame.league().folder(), folder);
        QVERIFY(frame.fightCard()->firstBoxerList()->count() > 0);
        QVERIFY(frame.statusLine()->text().startsWith(
            QStringLiteral(" Made a new league from the shipped roster in ")));
      }
    } else if (switched) {
      QCOMPARE(frame.fightCard()->firstBoxerList()->count(), 2);
    }
  }

  // A folder that cannot hold a league is said in one box; the open league keeps its windows.
  void aFolderThatCannotBeUsedKeepsTheOpenLeague() {
    app::Frame& frame = *m_session->frame();
    frame.dispatchCommand(resources::StatisticsCommand(0));
    QTemporaryDir scratch;
    const QString file = scratch.filePath("league");
    QVERIFY(QFile(file).open(QIODevice::WriteOnly));
    m_answers.folder = file.toStdString();
    MessageRecorder boxes;
    frame.dispatchCommand(resources::kCmdOpenLeague);
    QCOMPARE(boxes.ids(), std::vector<int>{325});
    QCOMPARE(QString::fromStdString(frame.league().folder()), Folder(m_session->league()));
    QCOMPARE(frame.mdiArea()->subWindowList().size(), 1);
    QCOMPARE(frame.fightCard()->firstBoxerList()->count(), 4);
  }

  // The League popup lists the leagues opened lately, the open one first and checked, each once,
  // at most five; an entry opens its league again.
  void recentLeaguesAreListedAndReopened() {
    app::Frame& frame = *m_session->frame();
    const QString first = app::LeagueDisplayName(m_session->league().path());
    QCOMPARE(RecentEntries(frame), QStringList{QStringLiteral("* &1 ") + first});
    std::vector<std::unique_ptr<AppProgramDirectory>> others;
    for (int i = 0; i < 6; ++i) {
      others.push_back(std::make_unique<AppProgramDirectory>());
      QVERIFY(others.back()->writeDivision(0, TwoHeavyweights()));
    }
    const auto name = [&](int i) { return app::LeagueDisplayName(others[i]->path()); };
    for (int i = 0; i < 2; ++i) {
      QVERIFY(app::OpenLeagueFolder(frame, others[i]->path(), app::LeagueRequest::Open));
    }
    QCOMPARE(RecentEntries(frame),
             (QStringList{"* &1 " + name(1), "&2 " + name(0), QStringLiteral("&3 ") + first}));
    // The second entry opens that league again, which comes first and only once.
    frame.dispatchCommand(resources::kCmdFirstRecentLeague + 1);
    QCOMPARE(QString::fromStdString(frame.league().folder()), Folder(*others[0]));
    QCOMPARE(RecentEntries(frame),
             (QStringList{"* &1 " + name(0), "&2 " + name(1), QStringLiteral("&3 ") + first}));
    // Past five leagues the oldest goes.
    for (int i = 2; i < 6; ++i) {
      QVERIFY(app::OpenLeagueFolder(frame, others[i]->path(), app::LeagueRequest::Open));
    }
    const QStringList entries = RecentEntries(frame);
    QCOMPARE(entries.size(), resources::kRecentLeagues);
    QCOMPARE(entries.front(), "* &1 " + name(5));
    QCOMPARE(entries.back(), "&5 " + name(0));
    // The entries follow the popup's fixed commands: Open League, New League, the list.
    frame.dispatchCommand(resources::StatisticsCommand(0));
    QCOMPARE(RecentEntries(frame).size(), resources::kRecentLeagues);
  }

  // The league chosen from the popup and the recent leagues are kept for the next run, which
  // opens that league unless --data or RINGWALD_DATA names another or it is gone.
  void theChoiceIsKeptForTheNextRun() {
    QTemporaryDir config;
    ui::Session().settingsPath = config.filePath("ringwald.conf");
    app::Frame& frame = *m_session->frame();
    AppProgramDirectory other;
    QVERIFY(other.writeDivision(0, TwoHeavyweights()));
    m_answers.folder = other.path();
    frame.dispatchCommand(resources::kCmdOpenLeague);
    // Kept as soon as it is chosen, so a run that is killed still comes back to it.
    QCOMPARE(app::ReadDesktopSettings().league, std::optional<std::string>(other.path()));
    QVERIFY(app::WriteDesktopSettings(app::SettingsOf(frame)));

    const app::DesktopSettings read = app::ReadDesktopSettings();
    QCOMPARE(read.league, std::optional<std::string>(other.path()));
    QCOMPARE(read.recentLeagues, (QStringList{Folder(other), Folder(m_session->league())}));
    const QByteArray named = qgetenv(data::kLeagueEnvironment);
    qunsetenv(data::kLeagueEnvironment);
    QCOMPARE(app::LeagueToOpen(std::nullopt, read), std::optional<std::string>(other.path()));
    QCOMPARE(app::LeagueToOpen(std::string("/given"), read), std::optional<std::string>("/given"));
    qputenv(data::kLeagueEnvironment, "/named");
    QCOMPARE(app::LeagueToOpen(std::nullopt, read), std::nullopt);
    qunsetenv(data::kLeagueEnvironment);
    app::DesktopSettings gone = read;
    gone.league = m_session->league().path() + "/gone";
    QCOMPARE(app::LeagueToOpen(std::nullopt, gone), std::nullopt);
    if (!named.isEmpty()) qputenv(data::kLeagueEnvironment, named);

    // The next frame, opened on --data's league, lists the kept ones after it and keeps the
    // chosen league for the run after.
    AppProgramDirectory given;
    QVERIFY(given.writeDivision(0, TwoHeavyweights()));
    app::Frame& next = m_session->showFrame(given.league());
    app::ApplyDesktopSettings(next, read);
    QCOMPARE(next.recentLeagues(),
             (QStringList{Folder(given), Folder(other), Folder(m_session->league())}));
    QCOMPARE(app::SettingsOf(next).league, std::optional<std::string>(other.path()));
  }

 private:
  std::unique_ptr<testing::DesktopTestSession> m_session;
  Answers m_answers;
};

QTEST_MAIN(LeagueChoiceTest)
#include "app_league_choice_test.moc"
