// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's modal dialogs, opened by command through one table: the About box (110) and the
// rating sheet (112). A dialog is laid out from its template (resources/dialogs.h): positions and
// sizes in dialog units, converted with the metrics of the dialog's own font, so every control
// stands where the template puts it. A dialog procedure sees the dialog's initialisation and every
// command (a button, Enter as the default command, Escape and the close box as Cancel).

#include <QDialog>
#include <QFont>
#include <QRect>
#include <span>

#include "resources/command_ids.h"
#include "resources/dialogs.h"

namespace ringwald::app {

enum class DialogMessage { InitDialog, Command };

class TemplateDialog;

// Returns true when it handled the message. A handled initialisation leaves the focus to the
// dialog, which gives it to the first control that takes it.
using DialogProcedure = bool (*)(TemplateDialog& dialog, DialogMessage message, int wParam);

struct DialogRow {
  int command;
  int resource;
  DialogProcedure procedure;
};

// The launcher's table: 110 → dialog 30, 112 → dialog 34, each with its close-only procedure.
std::span<const DialogRow> DialogTable();

// The About box's and the rating sheet's procedures: initialisation leaves the focus to the
// dialog; OK and Cancel end the dialog with 1; everything else is ignored.
bool AboutProc(TemplateDialog& dialog, DialogMessage message, int wParam);
bool RatingSheetProc(TemplateDialog& dialog, DialogMessage message, int wParam);

// Shows the dialog of the last row of `table` for `command` modally, owned by `owner` (the
// frame; nullptr takes the active window). Returns true when the dialog was shown, false when no
// row matches or the dialog cannot be made (an internal error of module DIALOG is reported).
bool RunDialog(int command, QWidget* owner = nullptr);
bool RunDialog(int command, QWidget* owner, std::span<const DialogRow> table);

// Asks `question` with Yes and No over `parent`, No the default button, so that Enter alone does
// not take a step that cannot be taken back (Undo last bout). True for Yes.
bool AskBeforeDestroying(QWidget* parent, const QString& caption, const QString& question);

// A dialog built from a template. The dialog font's base units convert dialog units: x by a
// quarter of the average character width, y by an eighth of the character height.
class TemplateDialog : public QDialog {
  Q_OBJECT
 public:
  TemplateDialog(const resources::DialogTemplate& dialogTemplate, DialogProcedure procedure,
                 QWidget* owner);

  // Ends the modal loop with `result`.
  void endDialog(int result);

  // The control with dialog id `id`, or nullptr.
  QWidget* control(int id) const;

  // Sends a command to the procedure, as a button or a key does.
  void sendCommand(int id);

  // The pixel rectangle of a rectangle in dialog units, for the given font.
  static QRect DialogUnitsToPixels(const QFont& font, int x, int y, int width, int height);
  static QFont DialogFont(const resources::DialogTemplate& dialogTemplate);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void reject() override;

 private:
  void buildControls(const resources::DialogTemplate& dialogTemplate);
  int defaultCommand() const;

  DialogProcedure m_procedure;
  int m_defaultId = resources::kCmdOk;
  bool m_ending = false;
};

}  // namespace ringwald::app
