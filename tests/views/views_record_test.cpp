// SPDX-License-Identifier: GPL-3.0-or-later
// The Record window: its fill from the fight-history file (order, format, the empty and the
// missing file, an unreadable file), the full-pane path at creation and at refresh, the refresh
// after a bout, and the shell it shares with the Statistics window (layout, columns, focus).

#include <sqlite3.h>

#include <QApplication>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QtTest>
#include <optional>

#include "data/bout_log.h"
#include "data/data_path.h"
#include "data/posting.h"
#include "resources/error_report.h"
#include "resources/string_ids.h"
#include "resources/string_table.h"
#include "tests/support/print_fixture.h"
#include "tests/support/session_scope.h"
#include "tests/views/views_fixture.h"
#include "ui/text_pane.h"
#include "views/record_window.h"
#include "views/statistics_window.h"

using namespace ringwald;
using ringwald::testing::FixtureBoxer;
using ringwald::testing::ProgramDirectory;
using ringwald::testing::RecordingPresenter;
using ringwald::testing::UtcTime;

namespace {

constexpr int kDivision = 5;  // Welterweight

const FixtureBoxer kSmith{"SMITH", "JOHN", "USA", "SMITH", {}};
const FixtureBoxer kJones{"JONES", "BOB", "UK", "JONES", {}};
const FixtureBoxer kNovak{"NOVAK", "PETR", "CZE", "NOVAK", {}};
const FixtureBoxer kOrtiz{"ORTIZ", "LUIS", "MEX", "ORTIZ", {}};
const FixtureBoxer kPrice{"PRICE", "OWEN", "UK", "PRICE", {}};

// Uses the same record builder as the division files, so the key in the request finds the boxer
// that writeDivision stored.
views::RecordRequest RequestFor(const FixtureBoxer& boxer) {
  return {testing::MakeBoxerRecord(boxer), kDivision};
}

// Reads the pane line by line, at most 1024 characters of each. Text ending in a line break leaves
// one empty line at the end, which is dropped so that the size of the list is the number of
// entries; an empty pane gives an empty list.
QStringList PaneLines(const ui::TextPane& pane) {
  QStringList lines;
  for (int i = 0; i < pane.lineCount(); ++i) lines << pane.line(i, 1024);
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

// Smith's knockout of Jones posted, then the division's Statistics window or Smith's Record
// window over it.
std::unique_ptr<views::ListWindow> AfterOneBout(ProgramDirectory& dir, bool statistics) {
  dir.writeDivision(kDivision, {kSmith, kJones});
  dir.postBout(kDivision, kSmith, kJones, records::BoutResult::Ko, UtcTime(1992, 3, 14), 7);
  if (statistics) return views::StatisticsWindow::Create(dir.league(), kDivision);
  return views::RecordWindow::Create(dir.league(), RequestFor(kSmith));
}

// Pads the result column to its 19 characters. " <W> KO -7" has 10, so 9 blanks follow. Longer
// text would not be cut.
QString Result(const char* text) { return QString::fromLatin1(text).leftJustified(19); }

}  // namespace

class RecordWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { m_session.emplace(); }

  void cleanup() {
    QVERIFY(!resources::IsPaneOverflow());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
    m_session.reset();
  }

  void neverFoughtShowsTitleHeaderAndEmptyPane() {
    ProgramDirectory dir;
    dir.writeDivision(kDivision, {kSmith, kJones});
    RecordingPresenter boxes;
    auto window = views::RecordWindow::Create(dir.league(), RequestFor(kSmith));
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), QStringLiteral(" Record - SMITH   JOHN     (USA)"));
    QCOMPARE(window->headerText(), QStringLiteral(" Date\tOpponent\tResult\tRecord"));
    QVERIFY(window->info().kind == ui::ChildKind::Record);
    QCOMPARE(window->info().division, std::uint16_t{0});
    QVERIFY(std::equal(window->info().firstKey.begin(), window->info().firstKey.end(),
                       testing::KeyOf(kSmith).begin()));
    QVERIFY(std::all_of(window->info().secondKey.begin(), window->info().secondKey.end(),
                        [](char c) { return c == 0; }));
    QVERIFY(window->pane()->toPlainText().isEmpty());
    QVERIFY(boxes.boxes.empty());
  }

  void emptyHistoryFileShowsNoError() {
    ProgramDirectory dir;
    dir.writeDivision(kDivision, {kSmith});
    dir.writeEmptyHistory("SMITH");
    RecordingPresenter boxes;
    auto window = views::RecordWindow::Create(dir.league(), RequestFor(kSmith));
    QVERIFY(window);
    QVERIFY(window->pane()->toPlainText().isEmpty());
    QVERIFY(boxes.boxes.empty());
  }

  void linesFollowTheDateKeyInTheRecordFormat() {
    ProgramDirectory dir;
    dir.writeDivision(kDivision, {kSmith, kJones, kNovak});
    // Posting keeps a boxer's dates in the order his bouts were counted, so the date key lists
    // them in that order too.
    dir.postBout(kDivision, kJones, kSmith, records::BoutResult::Decision, UtcTime(1991, 1, 5), 0,
                 12);
    dir.postBout(kDivision, kSmith, kJones, records::BoutResult::Ko, UtcTime(1992, 3, 14), 7);
    dir.postBout(kDivision, kSmith, kNovak, records::BoutResult::Draw, UtcTime(2003, 11, 29));
    RecordingPresenter boxes;
    auto window = views::RecordWindow::Create(dir.league(), RequestFor(kSmith));
    QVERIFY(window);
    const QStringList expected = {
        "1/5/1991\tJONES   BOB     (UK)\t" + Result(" <L> Dec. - 12") + "\t0-1-0, 0 Ko's",
        "3/14/1992\tJONES   BOB     (UK)\t" + Result(" <W> KO -7") + "\t1-1-0, 1 Ko's",
        "11/29/2003\tNOVAK   PETR     (CZE)\t" + Result(" <Draw>") + "\t1-1-1, 1 Ko's",
    };
    QCOMPARE(PaneLines(*window->pane()), expected);
    // The latest bout is selected, so that Enter fights it again.
    QCOMPARE(window->currentLine(), 2);
    QVERIFY(window->dateOfLine(window->currentLine()));
    QVERIFY(boxes.boxes.empty());
  }

  void unreadableHistoryFileMakesNoWindow() {
    ProgramDirectory dir;
    dir.writeDivision(kDivision, {kSmith});
    QFile file(QString::fromStdString(*dir.league().historyFilePath("SMITH")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("this is not a history file, it is plain text and nothing else");
    file.close();
    RecordingPresenter boxes;
    QVERIFY(!views::RecordWindow::Create(dir.league(), RequestFor(kSmith)));
    QCOMPARE(boxes.ids(), std::vector<int>{resources::kMsgBtrieveError});
  }

  void fullPaneAtCreationMakesNoWindow() {
    ProgramDirectory dir;
    dir.writeDivision(kDivision, {kSmith, kJones});
    for (int day = 1; day <= 3; ++day) {
      dir.postBout(kDivision, kSmith, kJones, records::BoutResult::Tko, UtcTime(2000, 1, day));
    }
    ui::Session().paneCapacity = 130;  // two lines of about 60 characters fit
    RecordingPresenter boxes;
    QVERIFY(!views::RecordWindow::Create(dir.league(), RequestFor(kSmith)));
    QCOMPARE(boxes.ids(), std::vector<int>{resources::kMsgPaneFull});
    // The window that was not made cleared the flag again in its clean-up.
    QVERIFY(!resources::IsPaneOverflow());
  }

  void fullPaneAtRefreshKeepsTheLinesSoFar() {
    ProgramDirectory dir;
    dir.writeDivision(kDivision, {kSmith, kJones});
    dir.postBout(kDivision, kSmith, kJones, records::BoutResult::Tko, UtcTime(2000, 1, 1));
    dir.postBout(kDivision, kSmith, kJones, records::BoutResult::Tko, UtcTime(2000, 1, 2));
    auto window = views::RecordWindow::Create(dir.league(), RequestFor(kSmith));
    QVERIFY(window);
    const QStringList before = PaneLines(*window->pane());
    QCOMPARE(before.size(), 2);
    window->pane()->setCapacity(window->pane()->length() + 10);
    dir.postBout(kDivision, kSmith, kJones, records::BoutResult::Tko, UtcTime(2000, 1, 3));
    RecordingPresenter boxes;
    QCOMPARE(window->refresh(), false);
    QCOMPARE(boxes.ids(), std::vector<int>{resources::kMsgPaneFull});
    QCOMPARE(PaneLines(*window->pane()), before);
    QVERIFY(resources::IsPaneOverflow());
    // While the flag stands every fill stops before its first line.
    auto other = views::RecordWindow::Create(dir.league(), RequestFor(kJones));
    QVERIFY(!other);
    QVERIFY(!resources::IsPaneOverflow());  // its clean-up cleared it
    window->pane()->setCapacity(ui::TextPane::kDefaultCapacity);
    QCOMPARE(window->refresh(), true);
    QCOMPARE(PaneLines(*window->pane()).size(), 3);
  }

  void refreshAfterABoutShowsTheNewLineInBothWindows() {
    ProgramDirectory dir;
    dir.writeDivision(kDivision, {kSmith, kJones});
    dir.postBout(kDivision, kSmith, kJones, records::BoutResult::Decision, UtcTime(2010, 6, 1), 0,
                 10);
    auto smith = views::RecordWindow::Create(dir.league(), RequestFor(kSmith));
    auto jones = views::RecordWindow::Create(dir.league(), RequestFor(kJones));
    QVERIFY(smith && jones);
    dir.postBout(kDivision, kJones, kSmith, records::BoutResult::PhysicianTko, UtcTime(2010, 7, 4),
                 8);
    QCOMPARE(smith->refresh(), true);
    QCOMPARE(jones->refresh(), true);
    QCOMPARE(PaneLines(*smith->pane()).last(),
             "7/4/2010\tJONES   BOB     (UK)\t" + Result(" <L> Tko -8") + "\t1-1-0, 0 Ko's");
    QCOMPARE(PaneLines(*jones->pane()).last(),
             "7/4/2010\tSMITH   JOHN     (USA)\t" + Result(" <W> Tko -8") + "\t1-1-0, 1 Ko's");
    QCOMPARE(PaneLines(*smith->pane()).size(), 2);
  }

  // Only title bouts and vacatings change a title, so the window reads no more of the log than
  // them (through the log's index of them, or the whole log without it, alike), and goes on from
  // the log's last entry: a title bout another program posts after the window opened is taken
  // once, with its mark.
  void titleMarksReadAloneMatchTheWholeLogAndANewBoutComesOnce() {
    ProgramDirectory dir;
    dir.writeDivision(kDivision, {kSmith, kJones, kNovak});
    dir.writeDivision(kDivision + 1, {kOrtiz, kPrice});
    std::time_t when = UtcTime(2010, 6, 1);
    auto post = [&](int division, const FixtureBoxer& a, const FixtureBoxer& b, bool title) {
      dir.postBout(division, a, b, records::BoutResult::Ko, when += 86'400, 4, title ? 12 : 10,
                   title);
    };
    post(kDivision, kSmith, kJones, true);  // Smith wins the vacant title
    post(kDivision + 1, kOrtiz, kPrice, true);
    post(kDivision, kJones, kNovak, false);
    const data::Result<data::VacateOutcome> vacated =
        data::VacateTitle(dir.league(), kDivision, when += 60);
    QVERIFY(vacated.ok() && *vacated == data::VacateOutcome::Vacated);
    post(kDivision + 1, kPrice, kOrtiz, true);
    post(kDivision, kNovak, kSmith, true);  // for the vacant title again
    post(kDivision, kSmith, kNovak, true);
    data::LoggedBout undone;
    QCOMPARE(data::UndoBout(dir.league(), std::nullopt, &undone), data::UndoOutcome::Undone);
    post(kDivision, kSmith, kJones, false);

    const QString mark = QString::fromLatin1(resources::LoadString(resources::kStrTitleBoutMark));
    auto marks = [&](const QStringList& lines) {
      QStringList marked;
      for (const QString& line : lines) marked << (line.endsWith(mark) ? "T" : "-");
      return marked.join("");
    };
    auto window = views::RecordWindow::Create(dir.league(), RequestFor(kSmith));
    QVERIFY(window);
    const QStringList indexed = PaneLines(*window->pane());
    QCOMPARE(marks(indexed), QStringLiteral("TT-"));

    // Another program's title bout (Smith takes the title from Novak), then a bout of the other
    // division, after the window opened.
    data::League other(dir.path());
    data::FinishedBout bout;
    bout.division = kDivision;
    bout.scheduledRounds = 12;
    bout.title = true;
    bout.result = records::BoutResult::Decision;
    bout.winner = data::BoutWinner::Second;
    bout.first = testing::MakeBoxerRecord(kNovak);
    bout.second = testing::MakeBoxerRecord(kSmith);
    QVERIFY(data::PostBout(other, bout, when += 86'400));
    post(kDivision + 1, kOrtiz, kPrice, false);
    QCOMPARE(window->takeBout(), true);
    QCOMPARE(window->takeBout(), true);
    const QStringList followed = PaneLines(*window->pane());
    QCOMPARE(marks(followed), QStringLiteral("TT-T"));

    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open(dir.league().boutLogPath().c_str(), &db), SQLITE_OK);
    QCOMPARE(sqlite3_exec(db,
                          "DROP INDEX record_bytes_21_2; DROP INDEX record_bytes_34_43; "
                          "DROP INDEX record_bytes_87_43; DROP INDEX record_bytes_2138_2",
                          nullptr, nullptr, nullptr),
             SQLITE_OK);
    sqlite3_close(db);
    QVERIFY(!data::BoutLogIndexed(dir.league()));
    auto whole = views::RecordWindow::Create(dir.league(), RequestFor(kSmith));
    QVERIFY(whole);
    QCOMPARE(PaneLines(*whole->pane()), followed);
  }

  void refreshOfABoxerNoLongerInTheFileKeepsTheText() {
    ProgramDirectory dir;
    dir.writeDivision(kDivision, {kSmith, kJones});
    dir.postBout(kDivision, kSmith, kJones, records::BoutResult::Ko, UtcTime(2010, 6, 1));
    auto window = views::RecordWindow::Create(dir.league(), RequestFor(kSmith));
    QVERIFY(window);
    const QString before = window->pane()->toPlainText();
    dir.writeDivision(kDivision, {kJones});
    RecordingPresenter boxes;
    QCOMPARE(window->refresh(), false);
    QCOMPARE(boxes.ids(), std::vector<int>{resources::kMsgBtrieveError});
    QCOMPARE(window->pane()->toPlainText(), before);
  }

  // The header strip is drawn in the pane's font, and each label starts where its column starts
  // in the pane below (the first label's leading blank hangs to the left).
  void headerLabelsStandOverTheirColumns_data() {
    // The two rows run the same checks on both window types, which is possible because both are
    // handled as ListWindow.
    QTest::addColumn<bool>("statistics");
    QTest::newRow("record") << false;
    QTest::newRow("statistics") << true;
  }
  void headerLabelsStandOverTheirColumns() {
    QFETCH(bool, statistics);
    ProgramDirectory dir;
    // Declared after the directory and so destroyed before it; the window never outlives its
    // files.
    std::unique_ptr<views::ListWindow> window = AfterOneBout(dir, statistics);
    QVERIFY(window);
    window->resize(900, 300);
    window->show();
    // Positions are measured only once the window is on screen and its layout is settled.
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QCOMPARE(window->headerFont(), window->pane()->font());

    const std::vector<int> labels = window->headerLabelPositions();
    const QStringList segments = window->headerText().split('\t');
    // One position for each tab-separated label, so the loop below can index both lists with the
    // same column number.
    QCOMPARE(labels.size(), static_cast<std::size_t>(segments.size()));
    // Where each column of the pane's first line starts, in the window's coordinates.
    const QString line = window->pane()->document()->firstBlock().text();
    QVERIFY2(line.count('\t') + 1 == segments.size(), qPrintable(line));
    QTextCursor cursor(window->pane()->document());
    const QFontMetrics metrics(window->headerFont());
    // Offset of the column's first character. The line is the first block, so its offsets are also
    // positions in the document.
    qsizetype at = 0;
    for (qsizetype column = 0; column < segments.size(); ++column) {
      cursor.setPosition(static_cast<int>(at));
      const QPoint caret = window->pane()->cursorRect(cursor).topLeft();
      // The caret is given in viewport coordinates, the labels in window coordinates, so it has to
      // be mapped before the two are compared.
      const int paneX = window->pane()->viewport()->mapTo(window.get(), caret).x();
      // The label's first letter, after any leading blank.
      const QString label = segments[column];
      // Counts the leading blanks by stripping them: " Date" loses one character, so one blank's
      // width is added to the label position. Labels without blanks add nothing.
      const qsizetype blanks =
          label.size() - QString(label).remove(QRegularExpression("^ +")).size();
      const int labelX =
          labels[static_cast<std::size_t>(column)] + metrics.horizontalAdvance(label.left(blanks));
      // One pixel of difference is allowed for rounding.
      QVERIFY2(std::abs(labelX - paneX) <= 1,
               qPrintable(QStringLiteral("column %1 \"%2\": label at %3, column at %4")
                              .arg(column)
                              .arg(label)
                              .arg(labelX)
                              .arg(paneX)));
      // Steps past the next tab. In the last column none is found and the offset becomes 0, but
      // the loop ends there.
      at = line.indexOf('\t', at) + 1;
    }
  }

  // The print command of either window prints its own pane with its title and column header on
  // the frame's printer; without a printer it says so.
  void printingGoesToThePrinterOfTheSetup_data() {
    QTest::addColumn<bool>("statistics");
    QTest::newRow("record") << false;
    QTest::newRow("statistics") << true;
  }
  void printingGoesToThePrinterOfTheSetup() {
    QFETCH(bool, statistics);
    ProgramDirectory dir;
    std::unique_ptr<views::ListWindow> window = AfterOneBout(dir, statistics);
    QVERIFY(window);

    RecordingPresenter boxes;
    window->print(ui::SetupBlock{});
    QCOMPARE(boxes.boxes.size(), std::size_t{1});
    QCOMPARE(QString::fromStdString(boxes.boxes[0].text), QStringLiteral("Cannot print."));

    const QString pdf = QString::fromStdString(dir.path()) + "/window.pdf";
    testing::FilePromptAnswers answers(pdf);
    window->print(testing::PdfBlock(pdf));
    QCOMPARE(boxes.boxes.size(), std::size_t{1});
    const QStringList lines = testing::PdfPageLines(pdf, 1);
    QVERIFY2(lines.size() >= 3, qPrintable(lines.join(" | ")));
    QCOMPARE(lines[0].simplified(), window->windowTitle().simplified());
    QCOMPARE(lines[1].split(' ', Qt::SkipEmptyParts).first(),
             statistics ? QStringLiteral("Name") : QStringLiteral("Date"));
    QVERIFY(lines[2].contains(statistics ? "JONES" : "3/14/1992"));
  }

  void layoutPutsThePaneBelowTheHeaderStripOnEveryResize() {
    ProgramDirectory dir;
    dir.writeDivision(kDivision, {kSmith});
    auto window = views::RecordWindow::Create(dir.league(), RequestFor(kSmith));
    QVERIFY(window);
    const int h = window->headerLineHeight();
    QVERIFY(h > 0);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    for (QSize size : {QSize(500, 300), QSize(320, 480)}) {
      window->resize(size);
      QTRY_COMPARE(window->pane()->geometry(),
                   QRect(0, h + views::kPaneTopGap, size.width(), size.height() - h - 8));
    }
  }

  void focusGoesToThePaneAndTheBackgroundIsLightGray() {
    ProgramDirectory dir;
    dir.writeDivision(kDivision, {kSmith});
    QMdiArea area;
    auto window = views::RecordWindow::Create(dir.league(), RequestFor(kSmith));
    QVERIFY(window);
    ui::TextPane* pane = window->pane();
    QMdiSubWindow* sub = area.addSubWindow(window.release());
    area.resize(600, 400);
    area.show();
    sub->showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    area.setActiveSubWindow(sub);
    sub->widget()->setFocus();
    QTRY_VERIFY(pane->hasFocus());
    QCOMPARE(sub->widget()->palette().color(QPalette::Window), QColor(192, 192, 192));
    const QImage image = sub->widget()->grab().toImage();
    // Inside the header strip, away from its text, the window shows its light gray.
    QCOMPARE(image.pixelColor(image.width() - 10, 4), QColor(192, 192, 192));
  }

 private:
  std::optional<testing::SessionScope> m_session;
};

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included below.
QTEST_MAIN(RecordWindowTest)
#include "views_record_test.moc"
