// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The desktop program's message boxes: a MessagePresenter that shows each box of the error
// reporting as a modal QMessageBox over the frame, with the program's caption, the exclamation
// box as a warning and the hand box as a critical one, and one OK button.

#include <QMessageBox>
#include <QPointer>

#include "resources/error_report.h"

class QWidget;

namespace ringwald::ui {

class MessageBoxPresenter : public resources::MessagePresenter {
 public:
  // `owner` is the frame; the boxes are modal over it (no owner: application-modal).
  explicit MessageBoxPresenter(QWidget* owner = nullptr);
  void setOwner(QWidget* owner) { m_owner = owner; }

  void present(const resources::MessageBox& box) override;

  // The QMessageBox icon of a box style.
  static QMessageBox::Icon IconOf(resources::MessageIcon icon);

 protected:
  // Runs the built box; tests override it to look at the box instead of waiting for a click.
  virtual void exec(QMessageBox& box);

 private:
  QPointer<QWidget> m_owner;
};

// Installs a presenter for the program's life with `frame` as owner (replacing any earlier one
// from here) and returns it. The previous presenter is kept and put back by
// UninstallMessageBoxes().
MessageBoxPresenter* InstallMessageBoxes(QWidget* frame);
void UninstallMessageBoxes();

}  // namespace ringwald::ui
