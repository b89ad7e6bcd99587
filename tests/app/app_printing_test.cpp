// SPDX-License-Identifier: GPL-3.0-or-later
// Printing inside the program: after Ctrl+P the keyboard is back in the window that printed, so
// the next key acts there (not in the fight-card bar), for a Bout window printed by the frame and
// for a window that prints itself.

#include <QApplication>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QtTest>

#include "app/fight_card.h"
#include "app/frame.h"
#include "app/mdi.h"
#include "app_fixture.h"
#include "resources/command_ids.h"
#include "resources/error_report.h"
#include "tests/support/message_recorder.h"
#include "tests/support/print_fixture.h"
#include "ui/printing.h"
#include "ui/text_pane.h"

using namespace ringwald;

class PrintingTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    m_session = std::make_unique<testing::DesktopTestSession>();
    QVERIFY(m_session->league().writeDivision(0, testing::Heavyweights()));
    m_session->showFrame();
    app::InstallWindowHooks();
    app::Hooks().printBoutPane = [](QWidget* frame, ui::TextPane& pane, const QString& title,
                                    const ui::SetupBlock* setup) {
      ui::PrintBoutPane(frame, &pane, title, setup);
    };
    m_session->frame()->setSetup(
        std::make_unique<ui::SetupBlock>(testing::PdfBlock(m_out.filePath("printed.pdf"))));
  }
  void cleanup() { m_session.reset(); }

  void focusStaysInTheWindowThatPrinted_data() {
    QTest::addColumn<bool>("bout");
    QTest::addColumn<bool>("promptWindow");
    QTest::newRow("Bout window") << true << false;
    QTest::newRow("Statistics window") << false << false;
    // The file prompt a window of its own that takes the keyboard and leaves no window active
    // when it goes, as without a window manager.
    QTest::newRow("Statistics window, prompt window") << false << true;
  }
  void focusStaysInTheWindowThatPrinted() {
    QFETCH(bool, bout);
    QFETCH(bool, promptWindow);
    if (bout) {
      m_session->frame()->fightCard()->firstBoxerList()->setCurrentIndex(0);
      m_session->frame()->fightCard()->secondBoxerList()->setCurrentIndex(1);
      m_session->frame()->fightCard()->fightAction();
    } else {
      m_session->frame()->dispatchCommand(resources::kCmdStatisticsFirst);
    }
    QMdiSubWindow* window = m_session->frame()->mdiArea()->currentSubWindow();
    QVERIFY(window);
    ui::TextPane* pane = app::ChildOf(window)->pane();
    pane->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), pane);

    testing::MessageRecorder boxes;
    testing::FilePromptAnswers answers(m_out.filePath(bout ? "bout.pdf" : "stats.pdf"));
    if (promptWindow) {
      ui::PrintFilePrompts().askFileName = [&answers](QWidget*, const QString& proposed) {
        answers.proposals << proposed;
        auto prompt = std::make_unique<QWidget>();
        prompt->show();
        prompt->activateWindow();
        (void)QTest::qWaitForWindowActive(prompt.get());
        prompt.reset();
        QApplication::setActiveWindow(nullptr);
        return answers.file;
      };
    }
    QTest::keyClick(pane, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(answers.proposals.size(), 1);
    QVERIFY(QFile::exists(answers.file));
    QVERIFY(boxes.boxes.empty());
    QTRY_COMPARE(QApplication::focusWidget(), pane);
    QCOMPARE(m_session->frame()->mdiArea()->currentSubWindow(), window);

    // The next key acts in that window: Escape closes it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    testing::FlushDeletes();
    QTRY_VERIFY(m_session->frame()->mdiArea()->subWindowList().isEmpty());
  }

 private:
  QTemporaryDir m_out;
  std::unique_ptr<testing::DesktopTestSession> m_session;
};

QTEST_MAIN(PrintingTest)
#include "app_printing_test.moc"
