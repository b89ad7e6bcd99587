// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/dialogs.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

#include "resources/error_report.h"
#include "ui/qt_text.h"

namespace ringwald::app {
namespace {

using resources::ControlKind;
using resources::DialogControl;
using resources::DialogTemplate;

constexpr char kModule[] = "DIALOG";
constexpr char kIdProperty[] = "dialogId";

// Ties a menu command to its template and procedure; RunDialog refuses a command that has no row
// here.
constexpr DialogRow kDialogTable[] = {
    {resources::kCmdAbout, resources::kDialogAbout, AboutProc},
    {resources::kCmdRatingSheet, resources::kDialogRatingSheet, RatingSheetProc},
};

// Rounded a * b / c, as the dialog manager scales units.
int MulDiv(int a, int b, int c) { return (a * b + c / 2) / c; }

// Initialisation hands the focus to the dialog manager; OK and Cancel close with 1.
bool CloseOnly(TemplateDialog& dialog, DialogMessage message, int wParam) {
  switch (message) {
    case DialogMessage::InitDialog:
      // True asks the constructor to put the focus on the first control that can take it.
      return true;
    case DialogMessage::Command:
      if (wParam == resources::kCmdOk || wParam == resources::kCmdCancel) {
        dialog.endDialog(1);
        return true;
      }
      return false;
  }
  return false;
}

// The program's icon is the one the frame (the owner) carries.
QIcon ApplicationIcon(const QWidget* owner) {
  // Each fallback is tried only when the icon before it is null, which also covers a dialog
  // without an owner.
  QIcon icon = owner != nullptr ? owner->window()->windowIcon() : QIcon();
  if (icon.isNull()) icon = QApplication::windowIcon();
  if (icon.isNull()) icon = QApplication::style()->standardIcon(QStyle::SP_ComputerIcon);
  return icon;
}

}  // namespace

std::span<const DialogRow> DialogTable() { return kDialogTable; }

bool AboutProc(TemplateDialog& dialog, DialogMessage message, int wParam) {
  return CloseOnly(dialog, message, wParam);
}

bool RatingSheetProc(TemplateDialog& dialog, DialogMessage message, int wParam) {
  return CloseOnly(dialog, message, wParam);
}

bool RunDialog(int command, QWidget* owner) { return RunDialog(command, owner, DialogTable()); }

bool RunDialog(int command, QWidget* owner, std::span<const DialogRow> table) {
  const DialogRow* row = nullptr;
  for (const DialogRow& r : table) {
    // The search does not stop at a match, so with duplicate commands the last row wins.
    if (r.command == command) row = &r;
  }
  if (row == nullptr) return false;
  const DialogTemplate* dialogTemplate = resources::FindDialogTemplate(row->resource);
  // A command without a row is simply not a dialog and returns false quietly; a row whose template
  // or procedure is missing is an internal error and is reported.
  if (dialogTemplate == nullptr || row->procedure == nullptr) {
    resources::ReportInternalError(kModule, __LINE__);
    return false;
  }
  if (owner == nullptr) owner = QApplication::activeWindow();
  TemplateDialog dialog(*dialogTemplate, row->procedure, owner);
  // Blocks until the dialog is done. The result code is dropped: true means only that the dialog
  // was run.
  dialog.exec();
  return true;
}

TemplateDialog::TemplateDialog(const DialogTemplate& dialogTemplate, DialogProcedure procedure,
                               QWidget* owner)
    : QDialog(owner), m_procedure(procedure) {
  setObjectName(QStringLiteral("dialog%1").arg(dialogTemplate.id));
  setWindowTitle(ui::FromUtf8(dialogTemplate.caption));
  // CustomizeWindowHint turns off the default title bar hints, so a caption and a close box appear
  // only if the template's style asks for them.
  Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint;
  if (dialogTemplate.style & resources::kWsCaption) flags |= Qt::WindowTitleHint;
  if (dialogTemplate.style & resources::kWsSysMenu) {
    flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  }
  if (dialogTemplate.style & resources::kDsModalFrame) flags |= Qt::MSWindowsFixedSizeDialogHint;
  setWindowFlags(flags);
  setModal(true);

  const QFont font = DialogFont(dialogTemplate);
  // The font has to be set before this point and before buildControls, which reads it back: frame
  // and controls must be scaled by the same base units.
  setFont(font);
  const QRect frame = DialogUnitsToPixels(font, dialogTemplate.x, dialogTemplate.y,
                                          dialogTemplate.width, dialogTemplate.height);
  setFixedSize(frame.size());
  // The template's position counts from the owner's client area.
  if (owner != nullptr) move(owner->mapToGlobal(frame.topLeft()));

  buildControls(dialogTemplate);

  // Sent after the controls exist, so the procedure can reach them through control(). If it
  // returns false, the focus is left as it is.
  if (m_procedure(*this, DialogMessage::InitDialog, 0)) {
    for (const DialogControl& c : dialogTemplate.controls) {
      QWidget* w = control(c.id);
      if (w != nullptr && w->focusPolicy() != Qt::NoFocus) {
        w->setFocus(Qt::OtherFocusReason);
        break;
      }
    }
  }
}

QFont TemplateDialog::DialogFont(const DialogTemplate& dialogTemplate) {
  // "Helv" is the classic sans-serif dialog face; the font matcher takes the nearest we have.
  QFont font;
  font.setFamilies({ui::FromUtf8(dialogTemplate.faceName), QStringLiteral("Helvetica"),
                    QStringLiteral("DejaVu Sans")});
  font.setStyleHint(QFont::SansSerif);
  font.setPointSize(dialogTemplate.pointSize);
  return font;
}

QRect TemplateDialog::DialogUnitsToPixels(const QFont& font, int x, int y, int width, int height) {
  const QFontMetrics metrics(font);
  // The average width of the 52 letters, halved with rounding, is the horizontal base unit.
  const int letters = metrics.horizontalAdvance(
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  // Dividing by 26 gives twice the average width, and adding 1 before halving rounds it. Letters
  // 390 pixels wide in all give 15, then 16 / 2 = 8 for an average of 7.5.
  const int baseX = (letters / 26 + 1) / 2;
  const int baseY = metrics.height();
  // Horizontal units are quarters of the base width, vertical ones eighths of the font height.
  // With a base width of 9, x = 7 becomes (63 + 2) / 4 = 16 pixels.
  return QRect(MulDiv(x, baseX, 4), MulDiv(y, baseY, 8), MulDiv(width, baseX, 4),
               MulDiv(height, baseY, 8));
}

void TemplateDialog::buildControls(const DialogTemplate& dialogTemplate) {
  const QFont font = this->font();
  QWidget* previous = nullptr;
  for (const DialogControl& c : dialogTemplate.controls) {
    const QString text = ui::FromUtf8(c.text);
    QWidget* w = nullptr;
    switch (c.kind) {
      case ControlKind::DefaultPushButton:
      case ControlKind::PushButton: {
        auto* button = new QPushButton(text, this);
        // Only the template's default button looks and acts as the default; Enter on any other
        // focused button presses that one (keyPressEvent).
        button->setAutoDefault(false);
        if (c.kind == ControlKind::DefaultPushButton) {
          button->setDefault(true);
          m_defaultId = c.id;
        }
        // Copied because the lambda runs on later clicks, when the loop's reference to the control
        // is gone.
        const int id = c.id;
        connect(button, &QPushButton::clicked, this, [this, id] { sendCommand(id); });
        w = button;
        break;
      }
      case ControlKind::LeftText:
      case ControlKind::CenteredText: {
        auto* label = new QLabel(text, this);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignTop | (c.kind == ControlKind::CenteredText ? Qt::AlignHCenter
                                                                                : Qt::AlignLeft));
        w = label;
        break;
      }
      case ControlKind::Icon: {
        // An icon control takes the icon's own size; the template's size is ignored.
        auto* label = new QLabel(this);
        const int side = style()->pixelMetric(QStyle::PM_LargeIconSize);
        // The parent is the owner passed to the constructor, possibly null.
        label->setPixmap(ApplicationIcon(parentWidget()).pixmap(side, side));
        label->setFixedSize(side, side);
        w = label;
        break;
      }
      case ControlKind::Edit:
        w = new QLineEdit(this);
        break;
      case ControlKind::MultiLineEdit: {
        auto* edit = new QPlainTextEdit(this);
        edit->setTabChangesFocus(true);
        // A multi-line edit would take Enter as a line break before the dialog saw it, so
        // eventFilter gets its keys first. Tab likewise moves on to the next control instead of
        // being typed.
        edit->installEventFilter(this);
        w = edit;
        break;
      }
      case ControlKind::DropDownList: {
        auto* combo = new QComboBox(this);
        combo->setEditable(false);
        combo->setInsertPolicy(QComboBox::InsertAlphabetically);
        w = combo;
        break;
      }
    }
    // control() finds the widget by this name, so both must build it alike.
    w->setObjectName(QStringLiteral("control%1").arg(c.id));
    w->setProperty(kIdProperty, c.id);
    const QRect r = DialogUnitsToPixels(font, c.x, c.y, c.width, c.height);
    // Only the position is set here, because the icon's size was fixed when it was made.
    if (c.kind == ControlKind::Icon) {
      w->move(r.topLeft());
    } else {
      w->setGeometry(r);
    }
    if (w->focusPolicy() != Qt::NoFocus) {
      // Chains the controls in template order and passes over those that take no focus, such as
      // labels.
      if (previous != nullptr) setTabOrder(previous, w);
      previous = w;
    }
  }
}

QWidget* TemplateDialog::control(int id) const {
  // Limited to direct children, which leaves out the inner widgets of edits and lists. An unknown
  // id gives nullptr.
  return findChild<QWidget*>(QStringLiteral("control%1").arg(id), Qt::FindDirectChildrenOnly);
}

int TemplateDialog::defaultCommand() const { return m_defaultId; }

// The procedure's return value is ignored here; it matters only for InitDialog.
void TemplateDialog::sendCommand(int id) { m_procedure(*this, DialogMessage::Command, id); }

void TemplateDialog::endDialog(int result) {
  // Raised before done(), so that a closeEvent or reject() reached while closing goes through to
  // QDialog instead of sending Cancel again. Nothing here lowers it, and RunDialog makes a new
  // dialog for each run.
  m_ending = true;
  done(result);
}

void TemplateDialog::keyPressEvent(QKeyEvent* event) {
  // The keypad's Enter carries KeypadModifier, so it counts as unmodified. Keys with Shift, Ctrl
  // or Alt go on to QDialog.
  if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
    switch (event->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
        // A focused push button presses itself; from anywhere else Enter is the default command.
        if (auto* button = qobject_cast<QPushButton*>(focusWidget())) {
          // The click comes back through the button's connection as sendCommand with that button's
          // own id.
          button->click();
        } else {
          sendCommand(defaultCommand());
        }
        return;
      case Qt::Key_Escape:
        sendCommand(resources::kCmdCancel);
        return;
      default:
        break;
    }
  }
  QDialog::keyPressEvent(event);
}

bool TemplateDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
        (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier)) {
      // Returning true keeps the key from the edit. Enter with Shift or Ctrl does not get here and
      // stays with the edit.
      sendCommand(defaultCommand());
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TemplateDialog::closeEvent(QCloseEvent* event) {
  if (m_ending) {
    QDialog::closeEvent(event);
    return;
  }
  // The close box and the system menu's Close are the Cancel command.
  event->ignore();
  // The event is refused first, so whether the dialog closes is up to the procedure: it stays open
  // unless endDialog is called.
  sendCommand(resources::kCmdCancel);
}

bool AskBeforeDestroying(QWidget* parent, const QString& caption, const QString& question) {
  QMessageBox box(QMessageBox::Question, caption, question, QMessageBox::Yes | QMessageBox::No,
                  parent);
  box.setObjectName(QStringLiteral("AskBeforeDestroying"));
  box.setDefaultButton(QMessageBox::No);
  box.setEscapeButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

// QDialog's own ways of cancelling end in reject(), so they too are turned into the Cancel command
// until endDialog has begun.
void TemplateDialog::reject() {
  if (m_ending) {
    QDialog::reject();
    return;
  }
  sendCommand(resources::kCmdCancel);
}

}  // namespace ringwald::app
