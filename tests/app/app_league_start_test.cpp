// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop program's league at start: --data among its arguments, and a league folder that
// cannot be used said once, in the status line and one box, before any bout.

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "app/frame.h"
#include "app/league_start.h"
#include "app_fixture.h"
#include "tests/support/message_recorder.h"
#include "ui/error_boxes.h"
#include "ui/status_line.h"

using namespace ringwald;
using ringwald::testing::AppProgramDirectory;
using ringwald::testing::MessageRecorder;

Q_DECLARE_METATYPE(std::optional<std::string>)

class LeagueStartTest : public QObject {
  Q_OBJECT

 private slots:
  void cleanup() { testing::FlushDeletes(); }

  void theDataOption_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<std::optional<std::string>>("option");
    const QString program = QStringLiteral("ringwald");
    QTest::newRow("none") << QStringList{program} << std::optional<std::string>();
    QTest::newRow("separate") << QStringList{program, "--data", "/l"}
                              << std::optional<std::string>("/l");
    QTest::newRow("joined") << QStringList{program, "--data=/l"}
                            << std::optional<std::string>("/l");
    QTest::newRow("empty") << QStringList{program, "--data="} << std::optional<std::string>("");
    QTest::newRow("no value") << QStringList{program, "--data"} << std::optional<std::string>("");
    QTest::newRow("last wins") << QStringList{program, "--data", "/a", "--data=/b"}
                               << std::optional<std::string>("/b");
  }
  void theDataOption() {
    QFETCH(QStringList, arguments);
    QFETCH(std::optional<std::string>, option);
    QCOMPARE(app::LeagueOption(arguments), option);
  }

  void argumentsTheProgramDoesNotTake_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("unknown");  // empty: none
    const QString program = QStringLiteral("ringwald");
    QTest::newRow("none") << QStringList{program} << QString();
    QTest::newRow("all taken") << QStringList{program, "--data", "/l", "--data=/m", "--version"}
                               << QString();
    QTest::newRow("a value like an option") << QStringList{program, "--data", "--x"} << QString();
    QTest::newRow("misspelt") << QStringList{program, "--dta", "/l"} << QStringLiteral("--dta");
    QTest::newRow("after --data") << QStringList{program, "--data", "/l", "-x"}
                                  << QStringLiteral("-x");
    QTest::newRow("a word") << QStringList{program, "heavy"} << QStringLiteral("heavy");
  }
  void argumentsTheProgramDoesNotTake() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, unknown);
    QCOMPARE(app::UnknownArgument(arguments).value_or(QString()), unknown);
  }

  // A --data naming a file: the box says what is wrong and what to do, the status line names
  // the folder.
  void anUnusableFolderIsSaidOnceAtStart() {
    QTemporaryDir scratch;
    const QString file = scratch.filePath("league");
    QFile(file).open(QIODevice::WriteOnly);
    const data::LeagueOpening league = data::OpenLeague(file.toStdString(), true);
    QVERIFY(!league.readable());

    AppProgramDirectory dir;
    QVERIFY(dir.writeDivision(0, testing::Heavyweights()));
    std::unique_ptr<app::Frame> frame = testing::MakeShownFrame(dir.league());
    MessageRecorder boxes;
    app::ReportLeagueProblem(*frame, league);
    QCOMPARE(boxes.ids(), std::vector<int>{325});
    QCOMPARE(QString::fromStdString(boxes.boxes[0].text).trimmed(),
             QStringLiteral("The league folder cannot be used"));
    const QString why = QString::fromStdString(boxes.boxes[0].explanation);
    QVERIFY2(why.startsWith(file + ": is a file, not a folder"), qPrintable(why));
    QVERIFY2(why.contains(QStringLiteral("--data or RINGWALD_DATA")), qPrintable(why));
    // The box the program shows names the menu command in its place.
    const QString shown = QString::fromStdString(ui::DesktopAdvice(boxes.boxes[0].explanation));
    QVERIFY2(shown.contains(QStringLiteral("choose another league with League > Open League...")),
             qPrintable(shown));
    QVERIFY2(!shown.contains(QStringLiteral("--data")), qPrintable(shown));
    QCOMPARE(frame->statusLine()->text(),
             QStringLiteral("The league folder cannot be used: ") + file);

    // A league that opened well says nothing.
    app::ReportLeagueProblem(*frame, data::LeagueOpening{});
    QCOMPARE(boxes.boxes.size(), std::size_t{1});
  }
};

QTEST_MAIN(LeagueStartTest)
#include "app_league_start_test.moc"
