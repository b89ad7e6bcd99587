// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Bout window: the MDI child "Fi&ght" opens. The whole bout is fought while the window is
// made: its pane is created, a Bout narrates into it, the window is titled after the two last
// names ("%s vs. %s ", or "%s vs. %s %d" when the same pair is already on screen in the
// division), the Bout posts both results, and the open Statistics window of the division and the
// Record windows of both boxers are refilled. Only then does the window appear, complete.

#include <QPointer>
#include <cstdint>
#include <optional>

#include "engine/bout.h"
#include "ui/mdi_child.h"

class QMdiArea;

namespace ringwald::engine {
class ResultPoster;
}

namespace ringwald::app {

class BoutWindow : public ui::MdiChild {
  Q_OBJECT
 public:
  // Fights the bout of `request` and returns the finished window, not yet in `area`; nullptr
  // when the creation was abandoned: the pane or the Bout could not be made (message 348), the
  // pane ran full (message 329 shown during the bout, nothing posted), or the Statistics refresh
  // failed (message 348, the results stay posted). `poster` receives the two results (nullptr
  // posts nothing). A `title` bout's window title ends in " (title bout)" and its narration opens
  // with the title bout's heading ("Heavyweight title bout").
  static BoutWindow* Create(QMdiArea* area, const engine::BoutRequest& request,
                            records::ResultPoster* poster, bool title = false);
  // Fights a logged bout again with its seed: titled as the bout was, plus " (replay)"; nothing
  // is posted and no other window is refilled. nullptr as above.
  static BoutWindow* CreateReplay(QMdiArea* area, const engine::BoutRequest& request,
                                  std::uint16_t seed, bool title = false);

  ui::TextPane* pane() const override;
  // The narration with the window's title (the frame prints and previews it).
  std::optional<ui::PrintContent> printContent() const override;
  // The seed the bout was fought with.
  std::uint16_t seed() const { return m_seed; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  // The first time the window is shown the pane scrolls to its caret, the end of the narration.
  void showEvent(QShowEvent* event) override;

 private:
  explicit BoutWindow(const engine::BoutRequest& request);
  [[nodiscard]] bool buildBout(const engine::BoutRequest& request, records::ResultPoster* poster,
                               QMdiArea* area, bool title,
                               std::optional<std::uint16_t> replaySeed = std::nullopt);
  void paneOutOfSpace();

  QPointer<ui::TextPane> m_pane;
  std::uint16_t m_seed = 0;
  bool m_shownOnce = false;
};

}  // namespace ringwald::app
