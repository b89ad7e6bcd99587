// SPDX-License-Identifier: GPL-3.0-or-later
// The settings the desktop program keeps between runs: the frame's geometry, the chosen printer
// and the fight card's weight class and bout length, written at the end of one run and read at
// the start of the next; a missing or damaged settings file gives the defaults and no message.

#include <QComboBox>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

#include "app/desktop_settings.h"
#include "app/fight_card.h"
#include "app/frame.h"
#include "app_fixture.h"
#include "tests/support/message_recorder.h"
#include "ui/setup_block.h"

using namespace ringwald;
using ringwald::testing::AppProgramDirectory;
using ringwald::testing::MessageRecorder;

class SettingsTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    QVERIFY(m_config.isValid());
    m_path = m_config.filePath("ringwald/ringwald.conf");
    QFile::remove(m_path);
    m_session = std::make_unique<testing::DesktopTestSession>();
    ui::Session().settingsPath = m_path;
    QVERIFY(m_session->league().writeDivision(0, testing::Heavyweights()));
    QVERIFY(m_session->league().writeDivision(7, testing::Heavyweights()));
  }
  void cleanup() { m_session.reset(); }

  // One run chooses a printer, a weight class and a length and moves the frame; the next run
  // starts with all of them.
  void whatOneRunLeavesTheNextFinds() {
    const QString pdf = m_config.filePath("report.pdf");
    QRect geometry;
    {
      std::unique_ptr<app::Frame> frame = testing::MakeShownFrame(m_session->league().league());
      frame->setGeometry(40, 50, 720, 510);
      QCoreApplication::processEvents();
      geometry = frame->geometry();
      auto block = std::make_unique<ui::SetupBlock>();
      ui::SetPdfOutputFile(*block, pdf.toStdString());
      frame->setSetup(std::move(block));
      frame->fightCard()->weightClassList()->setCurrentIndex(7);
      frame->fightCard()->roundsList()->setCurrentIndex(4);
      QVERIFY(app::WriteDesktopSettings(app::SettingsOf(*frame)));
    }
    QVERIFY(QFile::exists(m_path));

    MessageRecorder boxes;
    std::unique_ptr<app::Frame> frame = testing::MakeShownFrame(m_session->league().league());
    app::ApplyDesktopSettings(*frame, app::ReadDesktopSettings());
    QCoreApplication::processEvents();
    QCOMPARE(frame->geometry().size(), geometry.size());
    QVERIFY(frame->setup());
    QVERIFY(ui::IsPdfPrinter(*frame->setup()));
    QCOMPARE(QString::fromStdString(ui::PdfOutputFile(*frame->setup())), pdf);
    app::FightCard* card = frame->fightCard();
    QCOMPARE(card->weightClassList()->currentText(), QStringLiteral("Lightweight"));
    QCOMPARE(card->firstBoxerList()->count(), 4);  // the lists are those of the division
    QCOMPARE(card->roundsList()->currentText(), QStringLiteral("15 Rounds"));
    QVERIFY(boxes.boxes.empty());
  }

  // A frame kept from a larger screen, or from one placed further right, comes back whole on
  // the screen it starts on now.
  void aRememberedFrameIsFittedToTheScreen() {
    QScreen* screen = QGuiApplication::primaryScreen();
    QVERIFY(screen);
    const QRect available = screen->availableGeometry();
    QByteArray kept;
    {
      std::unique_ptr<app::Frame> frame = testing::MakeShownFrame(m_session->league().league());
      frame->setGeometry(available.right() - 100, available.bottom() - 50, available.width() + 400,
                         available.height() + 300);
      QCoreApplication::processEvents();
      kept = frame->saveGeometry();
    }
    std::unique_ptr<app::Frame> frame = testing::MakeShownFrame(m_session->league().league());
    app::DesktopSettings settings;
    settings.frameGeometry = kept;
    app::ApplyDesktopSettings(*frame, settings);
    QCoreApplication::processEvents();
    QVERIFY2(available.contains(frame->frameGeometry()),
             qPrintable(QString("%1,%2 %3x%4")
                            .arg(frame->frameGeometry().x())
                            .arg(frame->frameGeometry().y())
                            .arg(frame->frameGeometry().width())
                            .arg(frame->frameGeometry().height())));
  }

  // The first frame: three quarters of the screen, wider where the Statistics window needs it,
  // never wider than the screen.
  void firstFrameFitsTheScreen_data() {
    QTest::addColumn<QRect>("available");
    QTest::addColumn<int>("statistics");
    QTest::addColumn<QRect>("frame");
    QTest::newRow("1024x768, table wider than 3/4")
        << QRect(0, 0, 1024, 740) << 860 << QRect(64, 46, 860, 555);
    QTest::newRow("1280x1024, 3/4 is enough")
        << QRect(0, 0, 1280, 1024) << 860 << QRect(80, 64, 960, 768);
    QTest::newRow("800x600, table wider than the screen")
        << QRect(0, 0, 800, 600) << 860 << QRect(0, 37, 800, 450);
    QTest::newRow("second screen, panel at the top")
        << QRect(1280, 24, 1024, 744) << 1000 << QRect(1304, 70, 1000, 558);
  }
  void firstFrameFitsTheScreen() {
    QFETCH(QRect, available);
    QFETCH(int, statistics);
    QFETCH(QRect, frame);
    QCOMPARE(app::FirstFrameGeometry(available, statistics), frame);
  }

  // Whatever the file holds, the program starts with the defaults for what it cannot use.
  void missingOrDamagedSettingsGiveTheDefaults_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("no file") << QByteArray();
    QTest::newRow("binary garbage") << QByteArray("\x00\xff\x13[[[\x01==\n\x7f", 12);
    QTest::newRow("values out of range") << QByteArray(
        "[frame]\ngeometry=@ByteArray(not a geometry)\n"
        "[fightCard]\ndivision=99\nrounds=7\n"
        "[printer]\nport=FILE:\ndriver=x\nkind=9\ndataSize=0\nvariable=AAAA\n");
    QTest::newRow("words for numbers") << QByteArray(
        "[fightCard]\ndivision=heavy\nrounds=ten\n[printer]\nkind=one\nvariable=%%%\n");
    QTest::newRow("a printer that is gone") << QByteArray(
        "[printer]\nport=ipp://nowhere.invalid/ipp/print\ndriver=Acme\nkind=0\ndataSize=0\n"
        "variable=Tm9TdWNoUXVldWUAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA==\n");
  }
  void missingOrDamagedSettingsGiveTheDefaults() {
    QFETCH(QByteArray, content);
    if (!content.isEmpty()) {
      QVERIFY(QDir().mkpath(QFileInfo(m_path).absolutePath()));
      QFile file(m_path);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(content);
    }
    MessageRecorder boxes;
    std::unique_ptr<app::Frame> frame = testing::MakeShownFrame(m_session->league().league());
    const QRect defaultGeometry = frame->geometry();
    const app::DesktopSettings settings = app::ReadDesktopSettings();
    QVERIFY(!settings.printer);
    QVERIFY(!settings.division);
    QVERIFY(!settings.rounds);
    app::ApplyDesktopSettings(*frame, settings);
    QCOMPARE(frame->geometry(), defaultGeometry);
    QVERIFY(!frame->setup());  // the tests' frame has no default printer
    QCOMPARE(frame->fightCard()->weightClassList()->currentIndex(), 0);
    QCOMPARE(frame->fightCard()->roundsList()->currentText(), QStringLiteral("10 Rounds"));
    QVERIFY(boxes.boxes.empty());
    // The end of the run writes a sound file over it.
    QVERIFY(app::WriteDesktopSettings(app::SettingsOf(*frame)));
    QCOMPARE(app::ReadDesktopSettings().division, std::optional<int>(0));
  }

 private:
  QTemporaryDir m_config;
  QString m_path;
  std::unique_ptr<testing::DesktopTestSession> m_session;
};

QTEST_MAIN(SettingsTest)
#include "app_settings_test.moc"
