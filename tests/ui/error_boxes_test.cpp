// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's message boxes: every box of the error reporting shown as a QMessageBox over the
// frame with the program's caption, the icon of its style, its text and one OK button.

#include "ui/error_boxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <optional>
#include <string>

#include "resources/error_report.h"

using ringwald::ui::MessageBoxPresenter;
namespace res = ringwald::resources;

namespace {

// What a shown box looked like.
struct Seen {
  QString objectName;
  QString caption;
  QString text;
  QString informative;
  QString details;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
  // Only compared by address with the test's frame, never dereferenced.
  QWidget* owner = nullptr;
  bool modal = false;
};

Seen Look(const QMessageBox& box) {
  return {box.objectName(),
          box.windowTitle(),
          box.text(),
          box.informativeText(),
          box.detailedText(),
          box.icon(),
          box.standardButtons(),
          box.parentWidget(),
          box.isModal() || box.windowModality() != Qt::NonModal};
}

// Looks at the built box instead of waiting for the user.
class LookingPresenter : public MessageBoxPresenter {
 public:
  using MessageBoxPresenter::MessageBoxPresenter;
  std::optional<Seen> seen;
  // Tells no box at all from one box or several, which the optional alone cannot do.
  int shown = 0;

 protected:
  // Returns at once without starting an event loop, so the code that raised the message carries on
  // with no click needed.
  void exec(QMessageBox& box) override {
    seen = Look(box);
    ++shown;
  }
};

// Swaps a presenter in for the length of a scope and puts the former one back at the end. Declare
// it after the presenter it installs: locals are destroyed in reverse order, so the pointer is
// withdrawn before the presenter dies.
class Install {
 public:
  explicit Install(res::MessagePresenter* p) : m_previous(res::SetMessagePresenter(p)) {}
  ~Install() { res::SetMessagePresenter(m_previous); }

 private:
  res::MessagePresenter* m_previous;
};

}  // namespace

class ErrorBoxesTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs this after each test function and each data row, so a frame or message box left
  // alive fails the test that leaked it.
  void cleanup() { QCOMPARE(QApplication::topLevelWidgets().size(), 0); }

  void boxesOfTheMessageTable_data();
  void boxesOfTheMessageTable();
  void idsOutsideTheTableShowNothing();
  void theExplanationStandsBelowTheLine();
  void theInstalledPresenterShowsAModalBoxOverTheFrame();
};

// Each row feeds one run of the test function of the same name. Values must follow the column
// order and types, which is why icons travel as int.
void ErrorBoxesTest::boxesOfTheMessageTable_data() {
  QTest::addColumn<int>("id");
  QTest::addColumn<QString>("detail");  // null: none
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("icon");
  const int warning = QMessageBox::Warning;
  const int critical = QMessageBox::Critical;
  QTest::newRow("too many windows")
      << 434 << QString() << "Too many Ringwald child windows are open." << warning;
  QTest::newRow("pane full") << 329 << QString()
                             << "Edit control is out of buffer space.  Try closing some windows"
                             << critical;
  QTest::newRow("no heap") << 348 << QString()
                           << "Insufficient heap available to create object. Try closing some "
                              "windows"
                           << warning;
  // The detail lands between the parentheses, and the blanks at the end belong to the expected
  // text.
  QTest::newRow("record manager") << 324 << "Operation = 0 Status code = 12"
                                  << "Btrieve Error   (Operation = 0 Status code = 12)      "
                                  << warning;
  QTest::newRow("spooler") << 362 << QString() << "Not enough disk space available for spooling"
                           << warning;
  const QString longDetail(300, u'x');
  // The opening text takes 17 characters, so 142 of the 300 letters remain and the closing
  // parenthesis is lost.
  QTest::newRow("cut at 159") << 324 << longDetail
                              << (QStringLiteral("Btrieve Error   (") + longDetail).left(159)
                              << warning;
}

void ErrorBoxesTest::boxesOfTheMessageTable() {
  QFETCH(int, id);
  QFETCH(QString, detail);
  QFETCH(QString, text);
  QFETCH(int, icon);
  QWidget frame;
  LookingPresenter presenter(&frame);
  Install install(&presenter);

  const std::string detailText = detail.toStdString();
  // A null detail selects the call without one. The test has to look at the QString, because after
  // conversion null and empty are the same std::string.
  if (detail.isNull()) {
    res::ShowMessage(id);
  } else {
    res::ShowMessage(id, detailText);
  }

  // A failed QCOMPARE leaves the function, so the lines below never read an empty optional.
  QCOMPARE(presenter.shown, 1);
  QCOMPARE(presenter.seen->caption, QStringLiteral("Ringwald Error"));
  QCOMPARE(presenter.seen->text, text);
  QCOMPARE(int(presenter.seen->icon), icon);
  QCOMPARE(presenter.seen->objectName, QString::number(id));
  QCOMPARE(presenter.seen->buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
  QCOMPARE(presenter.seen->owner, &frame);
}

void ErrorBoxesTest::theExplanationStandsBelowTheLine() {
  LookingPresenter presenter;
  Install install(&presenter);
  // The remedy written for the terminal names the menu command that does it here.
  const std::string why =
      "/league/HEAVY/HEAVY.RAT: access denied; the folder or the file is read-only: choose "
      "another league folder with --data or RINGWALD_DATA";
  res::ShowMessage(324, "Operation = 3 Status code = 46", why);
  QCOMPARE(presenter.shown, 1);
  QCOMPARE(presenter.seen->text,
           QStringLiteral("Btrieve Error   (Operation = 3 Status code = 46)      "));
  QCOMPARE(presenter.seen->informative,
           QStringLiteral("/league/HEAVY/HEAVY.RAT: access denied; the folder or the file is "
                          "read-only: choose another league with League > Open League..."));
  res::ShowMessage(324, "Operation = 0 Status code = 12");
  QCOMPARE(presenter.seen->informative, QString());
  QCOMPARE(presenter.seen->details, QString());

  // A list too long for the line below goes whole under Show Details, in the program's terms.
  res::MessageBox listed = *res::ComposeMessage(2321, std::nullopt);
  listed.explanation = "the first ones";
  listed.details =
      std::string(1000, 'x') + ": choose another league folder with --data or " + "RINGWALD_DATA";
  res::PresentMessage(listed);
  QCOMPARE(presenter.seen->informative, QStringLiteral("the first ones"));
  QCOMPARE(
      presenter.seen->details,
      QString(1000, u'x') + QStringLiteral(": choose another league with League > Open League..."));
}

void ErrorBoxesTest::idsOutsideTheTableShowNothing() {
  LookingPresenter presenter;
  Install install(&presenter);
  res::ShowMessage(352);
  res::ReportSpoolError(-3);
  QCOMPARE(presenter.shown, 0);

  // Proves that the presenter was in place all along, so the zero above means that no box was
  // asked for and not that boxes went elsewhere.
  res::ReportInternalError("MDI", 182);
  QCOMPARE(presenter.shown, 1);
  QCOMPARE(presenter.seen->text, QStringLiteral("   ( File: MDI  Line: 182)      "));
  QCOMPARE(presenter.seen->icon, QMessageBox::Warning);
}

void ErrorBoxesTest::theInstalledPresenterShowsAModalBoxOverTheFrame() {
  QWidget frame;
  frame.show();
  QVERIFY(QTest::qWaitForWindowExposed(&frame));
  MessageBoxPresenter* installed = ringwald::ui::InstallMessageBoxes(&frame);
  QVERIFY(installed);

  // The box is modal: look at it and press OK from inside its own event loop.
  std::optional<Seen> seen;
  bool pressed = false;
  // Queued before the message is raised, since ShowMessage does not return while the box is open.
  // The timer fires once an event loop runs, which here is the box's own.
  QTimer::singleShot(0, &frame, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // Without a box nothing is recorded, and the check on pressed fails later.
    if (!box) return;
    seen = Look(*box);
    if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
      // The click closes the box and so lets the blocked ShowMessage return.
      ok->click();
      pressed = true;
    }
  });
  res::ShowMessage(329);
  // Comes before the checks, because a failing one returns early and would leave the presenter
  // installed after its frame is destroyed.
  ringwald::ui::UninstallMessageBoxes();

  // Guards the reads below: pressed is set only after seen has been filled.
  QVERIFY(pressed);
  QCOMPARE(seen->caption, QStringLiteral("Ringwald Error"));
  QCOMPARE(seen->icon, QMessageBox::Critical);
  QCOMPARE(seen->owner, &frame);
  QVERIFY(seen->modal);
}

// Supplies main with the QApplication that widgets need. The moc output is included afterwards
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(ErrorBoxesTest)
#include "error_boxes_test.moc"
