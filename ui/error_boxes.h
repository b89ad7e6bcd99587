// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The desktop program's message boxes: a MessagePresenter that shows each box of the error
// reporting as a modal QMessageBox over the frame, with the program's caption, the exclamation
// box as a warning and the hand box as a critical one, and one OK button. Explanations are given
// in the program's own terms (DesktopAdvice).

#include <QMessageBox>
#include <QPointer>
#include <string>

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

// An explanation as the desktop program gives it: where the data layer's remedy tells the
// terminal's user to choose another league folder with --data or RINGWALD_DATA, the League
// popup's Open League command, which does it here.
std::string DesktopAdvice(std::string explanation);

// Installs a presenter for the program's life with `frame` as owner (replacing any earlier one
// from here) and returns it. The previous presenter is kept and put back by
// UninstallMessageBoxes().
MessageBoxPresenter* InstallMessageBoxes(QWidget* frame);
void UninstallMessageBoxes();

}  // namespace ringwald::ui
