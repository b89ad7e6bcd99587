// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/error_boxes.h"

#include <QApplication>
#include <QWidget>
#include <memory>

#include "resources/string_table.h"
#include "ui/qt_text.h"

namespace ringwald::ui {
namespace {

std::unique_ptr<MessageBoxPresenter> g_installed;
resources::MessagePresenter* g_previous = nullptr;

// The terminal's way to choose another league, as the data layer's remedies spell it, and the
// text that names the desktop program's command in its place.
constexpr std::string_view kTerminalLeagueChoice = "league folder with --data or RINGWALD_DATA";
constexpr int kStrDesktopLeagueChoice = 2308;  // "league with League > Open League..."

}  // namespace

std::string DesktopAdvice(std::string explanation) {
  const std::string_view desktop = resources::LoadString(kStrDesktopLeagueChoice);
  for (std::size_t at = explanation.find(kTerminalLeagueChoice); at != std::string::npos;
       at = explanation.find(kTerminalLeagueChoice, at + desktop.size())) {
    explanation.replace(at, kTerminalLeagueChoice.size(), desktop);
  }
  return explanation;
}

MessageBoxPresenter::MessageBoxPresenter(QWidget* owner) : m_owner(owner) {}

QMessageBox::Icon MessageBoxPresenter::IconOf(resources::MessageIcon icon) {
  switch (icon) {
    case resources::MessageIcon::Hand:
      return QMessageBox::Critical;
    case resources::MessageIcon::Exclamation:
      return QMessageBox::Warning;
  }
  return QMessageBox::Warning;
}

void MessageBoxPresenter::present(const resources::MessageBox& box) {
  QMessageBox message(IconOf(box.icon), FromUtf8(box.caption), FromUtf8(box.text), QMessageBox::Ok,
                      m_owner.data());
  message.setObjectName(QString::number(box.id));
  if (!box.explanation.empty()) {
    message.setInformativeText(FromUtf8(DesktopAdvice(box.explanation)));
  }
  if (!box.details.empty()) message.setDetailedText(FromUtf8(DesktopAdvice(box.details)));
  message.setWindowModality(m_owner ? Qt::WindowModal : Qt::ApplicationModal);
  // The reporting operations may be called under the wait cursor of a long fill.
  const bool overridden = QApplication::overrideCursor() != nullptr;
  if (overridden) QApplication::setOverrideCursor(Qt::ArrowCursor);
  exec(message);
  if (overridden) QApplication::restoreOverrideCursor();
  // The box was a window of its own: the frame takes the keyboard back, so that the next key
  // acts where it acted before (without a window manager to hand it back, nothing else would).
  if (m_owner && m_owner->isVisible()) m_owner->activateWindow();
}

void MessageBoxPresenter::exec(QMessageBox& box) { box.exec(); }

MessageBoxPresenter* InstallMessageBoxes(QWidget* frame) {
  auto presenter = std::make_unique<MessageBoxPresenter>(frame);
  resources::MessagePresenter* previous = resources::SetMessagePresenter(presenter.get());
  // On a repeat install the returned presenter would be our own, which the next line destroys, so
  // only the first install records what to restore.
  if (!g_installed) g_previous = previous;
  g_installed = std::move(presenter);
  return g_installed.get();
}

void UninstallMessageBoxes() {
  if (!g_installed) return;
  // Unregister first, so that the reporting code does not keep a pointer to a destroyed presenter.
  resources::SetMessagePresenter(g_previous);
  g_installed.reset();
  g_previous = nullptr;
}

}  // namespace ringwald::ui
