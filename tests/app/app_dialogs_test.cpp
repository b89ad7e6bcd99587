// SPDX-License-Identifier: GPL-3.0-or-later
// The table-driven dialogs (the About box and the rating sheet: opening, closing with Enter,
// Escape and their buttons, nothing kept from one opening to the next, every control inside the
// dialog) and the help window (index, help on help, a missing document, the pages' links).

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <set>

#include "app/dialogs.h"
#include "app/help_viewer.h"
#include "resources/dialogs.h"
#include "tests/views/views_fixture.h"

using namespace ringwald;
using ringwald::testing::RecordingPresenter;

namespace {

// Runs `act` on the dialog once RunDialog has shown it; records whether it closed the dialog.
struct DialogDriver {
  // RunDialog does not return until its dialog is closed, so the action has to be handed over
  // beforehand and run from inside the dialog's event loop.
  std::function<void(app::TemplateDialog&)> act;
  bool sawDialog = false;
  bool stillOpenAfter = false;

  // The zero timer fires once an event loop runs, which is the dialog's own loop when RunDialog
  // shows one. The timer keeps a pointer to this driver, so the driver has to be alive when it
  // fires.
  void arm() {
    QTimer::singleShot(0, [this] {
      auto* dialog = qobject_cast<app::TemplateDialog*>(QApplication::activeModalWidget());
      // Without a template dialog in front, sawDialog stays false and Run() reports that.
      if (dialog == nullptr) return;
      sawDialog = true;
      act(*dialog);
      // A dialog the action did not close is closed here so that the test goes on.
      if (dialog->isVisible()) {
        stillOpenAfter = true;
        // Ends the modal loop. Without it RunDialog would not return after an action that leaves
        // the dialog open, such as the Save button.
        dialog->endDialog(1);
      }
    });
  }
};

// Returns 1 when the dialog was shown and driven, 0 when RunDialog returned false, and -1 when
// RunDialog claimed success but the driver never met a dialog.
int Run(int command, std::function<void(app::TemplateDialog&)> act, bool* stillOpen = nullptr) {
  DialogDriver driver{std::move(act)};
  driver.arm();
  const bool shown = app::RunDialog(command, nullptr);
  if (stillOpen) *stillOpen = driver.stillOpenAfter;
  if (shown && !driver.sawDialog) return -1;
  return shown ? 1 : 0;
}

// Relative to the program's own folder, so the tests read the help pages from the build or install
// tree they belong to, whatever the working directory is.
QString HelpDirectory() {
  return QCoreApplication::applicationDirPath() + QStringLiteral("/../share/ringwald/help");
}

}  // namespace

class DialogsTest : public QObject {
  Q_OBJECT

 private slots:
  // Undo's question: Enter and Escape both answer No; only Yes says yes.
  void aDestructiveStepDefaultsToNo_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("yes");
    QTest::newRow("Enter") << int(Qt::Key_Return) << false;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << false;
    QTest::newRow("Alt+Y") << int(Qt::Key_Y) << true;
  }
  void aDestructiveStepDefaultsToNo() {
    QFETCH(int, key);
    QFETCH(bool, yes);
    bool seen = false;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      QVERIFY(box);
      QCOMPARE(box->defaultButton(), box->button(QMessageBox::No));
      seen = true;
      QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : box;
      if (key == Qt::Key_Y) {
        box->button(QMessageBox::Yes)->click();
      } else {
        QTest::keyClick(target, Qt::Key(key));
      }
    });
    QCOMPARE(app::AskBeforeDestroying(nullptr, "Undo", "Undo the last bout?"), yes);
    QVERIFY(seen);
  }

  // The word in "how" selects the action in closing(). A number after "button" or "enter" is the
  // id of the control to click, or to focus before pressing Enter.
  void closing_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("closes");
    for (int command : {resources::kCmdAbout, resources::kCmdRatingSheet}) {
      const QString name = command == resources::kCmdAbout ? "about" : "rating";
      QTest::newRow(qPrintable(name + " enter")) << command << "enter" << true;
      QTest::newRow(qPrintable(name + " escape")) << command << "escape" << true;
      QTest::newRow(qPrintable(name + " close box")) << command << "close" << true;
    }
    QTest::newRow("about ok button") << resources::kCmdAbout << "button1" << true;
    QTest::newRow("rating exit button") << resources::kCmdRatingSheet << "button2" << true;
    // The one button here that must leave the dialog open; Enter while it has the focus, further
    // down, must do the same.
    QTest::newRow("rating save does nothing") << resources::kCmdRatingSheet << "button197" << false;
    QTest::newRow("rating enter in a big field")
        << resources::kCmdRatingSheet << "enter148" << true;
    QTest::newRow("rating enter in a small field")
        << resources::kCmdRatingSheet << "enter135" << true;
    QTest::newRow("rating enter on save does nothing")
        << resources::kCmdRatingSheet << "enter197" << false;
    QTest::newRow("rating enter on exit") << resources::kCmdRatingSheet << "enter2" << true;
  }
  void closing() {
    QFETCH(int, command);
    QFETCH(QString, how);
    QFETCH(bool, closes);
    bool stillOpen = false;
    const int result = Run(
        command,
        [how](app::TemplateDialog& dialog) {
          // The plain word has to be tested before the prefix: "enter" also starts with "enter",
          // and the prefix branch would read an empty id from it, which converts to 0.
          if (how == "enter") {
            // Sends the key where a user's would go, to the focused control, and to the dialog
            // itself if nothing has the focus.
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget()
                                                        : static_cast<QWidget*>(&dialog),
                            Qt::Key_Return);
          } else if (how == "escape") {
            QTest::keyClick(&dialog, Qt::Key_Escape);
          } else if (how == "close") {
            dialog.close();
          } else if (how.startsWith("button")) {
            // Drops the six letters of "button", so "button197" clicks control 197.
            auto* button = qobject_cast<QPushButton*>(dialog.control(how.mid(6).toInt()));
            QVERIFY(button);
            QTest::mouseClick(button, Qt::LeftButton);
          } else if (how.startsWith("enter")) {
            QWidget* field = dialog.control(how.mid(5).toInt());
            QVERIFY(field);
            // Enter can act differently by control, so the focus is moved first: from field 148
            // the key closes the rating sheet, from button 197 it does not.
            field->setFocus();
            QTest::keyClick(field, Qt::Key_Return);
          }
        },
        &stillOpen);
    QCOMPARE(result, 1);
    // The driver sets the flag just before it closes a dialog that the action left open, so it
    // must be the opposite of the expected closing.
    QCOMPARE(stillOpen, !closes);
  }

  void theAboutBoxShowsNameLineVersionAndLicence() {
    QStringList texts;
    QString caption;
    QCOMPARE(Run(resources::kCmdAbout,
                 [&](app::TemplateDialog& dialog) {
                   caption = dialog.windowTitle();
                   for (int id : {100, 101, 102, 104}) {
                     auto* label = qobject_cast<QLabel*>(dialog.control(id));
                     texts << (label ? label->text() : QString());
                   }
                   QTest::keyClick(&dialog, Qt::Key_Escape);
                 }),
             1);
    QCOMPARE(caption, QStringLiteral("About Ringwald"));
    QCOMPARE(texts.value(0), QStringLiteral("Ringwald"));
    QVERIFY(!texts.value(1).isEmpty());
    QCOMPARE(texts.value(2), QStringLiteral("Version 1.1"));
    QVERIFY2(texts.value(3).contains(QStringLiteral("GPL, version 3 or later")),
             qPrintable(texts.value(3)));
  }

  void theRatingSheetOpensEmptyEveryTime() {
    int fields = 0;
    // Fills in the fields and counts those that were empty, then leaves with Escape. A field with
    // old text ends the pass early, so the count falls short of 57 and the driver closes the
    // sheet.
    const auto typeEverywhere = [&fields](app::TemplateDialog& dialog) {
      fields = 0;
      for (QLineEdit* edit : dialog.findChildren<QLineEdit*>()) {
        if (!edit->text().isEmpty()) return;  // left over from the last time: fails below
        QTest::keyClicks(edit, "42");
        ++fields;
      }
      for (QPlainTextEdit* edit : dialog.findChildren<QPlainTextEdit*>()) {
        if (!edit->toPlainText().isEmpty()) return;
        QTest::keyClicks(edit, "notes");
        ++fields;
      }
      auto* combo = qobject_cast<QComboBox*>(dialog.control(145));
      // Nothing can be typed here, so an empty list counts as one field: 54 single-line edits, 2
      // large ones and this make 57.
      if (combo && combo->count() == 0) ++fields;
      QTest::keyClick(&dialog, Qt::Key_Escape);
    };
    // 45 grid fields, 9 single-line edits, 2 large fields, the empty combo box.
    QCOMPARE(Run(resources::kCmdRatingSheet, typeEverywhere), 1);
    QCOMPARE(fields, 57);
    // The second opening is the real test: had the sheet kept "42" or "notes" from the first, the
    // pass would stop at that field.
    QCOMPARE(Run(resources::kCmdRatingSheet, typeEverywhere), 1);
    QCOMPARE(fields, 57);
  }

  void everyControlLiesInsideItsDialog_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("controls");
    QTest::newRow("about") << resources::kCmdAbout << 6;
    QTest::newRow("rating") << resources::kCmdRatingSheet << 66;
  }
  void everyControlLiesInsideItsDialog() {
    QFETCH(int, command);
    QFETCH(int, controls);
    std::set<int> ids;
    QStringList outside;
    QCOMPARE(Run(command,
                 [&](app::TemplateDialog& dialog) {
                   const QRect inside = dialog.rect();
                   for (QWidget* w : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                     const QVariant id = w->property("dialogId");
                     if (!id.isValid()) continue;
                     ids.insert(id.toInt());
                     if (!inside.contains(w->geometry())) outside << w->objectName();
                   }
                   dialog.endDialog(1);
                 }),
             1);
    QCOMPARE(static_cast<int>(ids.size()), controls);
    QVERIFY2(outside.isEmpty(), qPrintable(outside.join(", ")));
  }

  void aCommandOutsideTheTableDoesNothing() {
    RecordingPresenter boxes;
    QCOMPARE(app::RunDialog(111, nullptr), false);
    // Also makes sure that no half-made window is left behind.
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
    QVERIFY(boxes.boxes.empty());
  }

  void aDialogThatCannotBeMadeIsAnInternalError() {
    RecordingPresenter boxes;
    // A table of one row replaces the built-in one, so the command is found but its dialog cannot
    // be made. That separates this error from an unknown command, which stays silent.
    const app::DialogRow table[] = {{110, 31, app::AboutProc}};
    QCOMPARE(app::RunDialog(110, nullptr, table), false);
    QCOMPARE(boxes.ids(), std::vector<int>{resources::kMsgInternalError});
    QVERIFY(QString::fromStdString(boxes.boxes[0].text).contains("File: DIALOG"));
  }

  void helpOpensAtTheIndexAndAtHelpOnHelp() {
    const std::string index = (HelpDirectory() + "/index.html").toStdString();
    QCOMPARE(app::ShowHelp(nullptr, index, app::kHelpIndex), true);
    app::HelpViewer* viewer = app::ActiveHelpViewer();
    QVERIFY(viewer);
    QCOMPARE(QFileInfo(viewer->currentPage()).fileName(), QStringLiteral("index.html"));
    QVERIFY(viewer->browser()->toPlainText().contains("How to fight a bout"));
    // Asks again while the window is open: the page must change inside the same viewer.
    QCOMPARE(app::ShowHelp(nullptr, index, app::kHelpHelpOnHelp), true);
    QCOMPARE(app::ActiveHelpViewer(), viewer);  // one help window for the run
    QCOMPARE(QFileInfo(viewer->currentPage()).fileName(), QStringLiteral("helponhelp.html"));
    viewer->close();
    // The viewer may go away only when the event loop runs, so the test waits for it. A viewer
    // left open would also reach the later tests.
    QTRY_VERIFY(app::ActiveHelpViewer() == nullptr);
  }

  void aMissingHelpDocumentIsReported_data() {
    QTest::addColumn<QString>("path");
    QTest::newRow("no such file") << QDir::tempPath() + "/no-such-folder/index.html";
    QTest::newRow("question mark") << QDir::tempPath() + "/?";
  }
  void aMissingHelpDocumentIsReported() {
    QFETCH(QString, path);
    QCOMPARE(app::ShowHelp(nullptr, path.toStdString(), app::kHelpIndex), false);
    // Both ways into help have to fail, and neither may leave an empty viewer behind.
    QCOMPARE(app::ShowHelp(nullptr, path.toStdString(), app::kHelpHelpOnHelp), false);
    QVERIFY(app::ActiveHelpViewer() == nullptr);
  }

  void everyLinkOfTheHelpDocumentLeadsToAPage() {
    const QDir dir(HelpDirectory());
    const QStringList pages = dir.entryList({"*.html"});
    // Guards the loop below: with a wrong folder the page list would be empty, no link would be
    // looked at and the test would pass.
    QVERIFY(pages.contains("index.html") && pages.contains("helponhelp.html"));
    QStringList broken;
    // Captures the target up to the closing quote or a "#": "page.html#part" gives "page.html",
    // while a link within the same page, "#part", does not match at all.
    const QRegularExpression href(QStringLiteral("href=\"([^\"#]+)"));
    for (const QString& page : pages) {
      QFile file(dir.filePath(page));
      QVERIFY(file.open(QIODevice::ReadOnly));
      const QString text = QString::fromUtf8(file.readAll());
      for (auto it = href.globalMatch(text); it.hasNext();) {
        const QString target = it.next().captured(1);
        // Collects the bad links instead of stopping at the first, so one run names them all
        // together with the pages they are on.
        if (!dir.exists(target)) broken << page + " -> " + target;
      }
    }
    QVERIFY2(broken.isEmpty(), qPrintable(broken.join(", ")));
  }
};

QTEST_MAIN(DialogsTest)
#include "app_dialogs_test.moc"
