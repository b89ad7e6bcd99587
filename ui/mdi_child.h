// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What every MDI child (Bout, Record, Statistics window) shares: its ChildInfo block, its text
// pane (control 100), a refresh after a bout and the print command of its kind. The frame and the
// MDI bookkeeping reach every child through this base.

#include <QWidget>
#include <optional>

#include "ui/child_info.h"
#include "ui/printing.h"

namespace ringwald::ui {

class TextPane;
struct SetupBlock;

class MdiChild : public QWidget {
  Q_OBJECT
 public:
  using QWidget::QWidget;
  ~MdiChild() override = default;

  ChildInfo& info() { return m_info; }
  const ChildInfo& info() const { return m_info; }

  // The child's text pane; nullptr only while the child is being built.
  virtual TextPane* pane() const = 0;

  // Refills the child from the data files (Record and Statistics windows); Bout windows do
  // nothing. Returns false when the fill failed or stopped on a full pane.
  [[nodiscard]] virtual bool refresh() { return true; }

  // Takes one bout just posted in its division: a window that can show it by adding what
  // changed does so, at a cost that does not grow with the league; by default the window is
  // refilled. Returns what refresh returns.
  [[nodiscard]] virtual bool takeBout() { return refresh(); }

  // What the window prints (and Print Preview shows); nullopt when it has nothing to print yet.
  virtual std::optional<PrintContent> printContent() const { return std::nullopt; }

  // The kind's own print command (193 to 196) with the frame's printer setup: the print content
  // on that printer, the window owning the job. Bout windows are printed by the frame (192).
  virtual void print(const SetupBlock& setup) {
    if (const std::optional<PrintContent> content = printContent()) {
      PrintContentOn(this, *content, &setup);
    }
  }

  // "Copy &Window" of the Odds and Rankings windows: the table as text and the whole window as a
  // picture on the clipboard. Other kinds have no such command.
  virtual void copyWindow() {}

 protected:
  ChildInfo m_info;
};

}  // namespace ringwald::ui
