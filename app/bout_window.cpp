// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/bout_window.h"

#include <QMdiArea>
#include <QResizeEvent>
#include <QScrollBar>
#include <memory>
#include <optional>

#include "app/app_strings.h"
#include "app/mdi.h"
#include "app/wait_cursor.h"
#include "data/titles.h"
#include "resources/error_report.h"
#include "resources/string_table.h"
#include "ui/desktop_session.h"
#include "ui/pane_font.h"
#include "ui/qt_text.h"
#include "ui/text_pane.h"

namespace ringwald::app {
namespace {

using resources::IsPaneOverflow;
using resources::ShowMessage;

std::optional<std::uint16_t> g_previousSeed;  // of this program's last bout from the fight card

// Narration lines go into the pane one after another, each with its own line break.
class PaneLineSink final : public engine::LineSink {
 public:
  explicit PaneLineSink(ui::TextPane& pane) : m_pane(pane) {}
  void writeLine(std::string_view line) override {
    QString text = ui::FromLatin1(line);
    text += QStringLiteral("\r\n");
    m_pane.appendAtCaret(text);
  }

 private:
  ui::TextPane& m_pane;
};

QString LastName(const engine::Boxer& boxer) { return ui::FromLatin1(boxer.lastName()); }

// "%s vs. %s " for the first window of a pair, "%s vs. %s %d" for the n-th.
QString BoutTitle(const QString& first, const QString& second, int n) {
  QString title = ui::LoadText(n == 1 ? kStrBoutTitle : kStrBoutTitleNumbered);
  qsizetype at = 0;
  for (const QString& name : {first, second}) {
    at = title.indexOf(QLatin1String("%s"), at);
    if (at < 0) return title;
    title.replace(at, 2, name);
    at += name.size();
  }
  if (n != 1) {
    at = title.indexOf(QLatin1String("%d"), at);
    if (at >= 0) title.replace(at, 2, QString::number(n));
  }
  return title;
}

}  // namespace

BoutWindow::BoutWindow(const engine::BoutRequest& request) {
  setObjectName(QStringLiteral("Bout"));
  m_info.kind = ui::ChildKind::Bout;
  m_info.division = request.division;
  m_info.firstKey = records::KeyOf(request.first);
  m_info.secondKey = records::KeyOf(request.second);
}

ui::TextPane* BoutWindow::pane() const { return m_pane; }

BoutWindow* BoutWindow::Create(QMdiArea* area, const engine::BoutRequest& request,
                               records::ResultPoster* poster, bool title) {
  std::unique_ptr<BoutWindow> window(new BoutWindow(request));
  // A bout stops short only when its pane runs full, which has told the user so.
  if (!window->buildBout(request, poster, area, title)) return nullptr;
  // The results are posted; the open windows of the division and the two boxers take the bout.
  bool found = false;
  if (!FindStatisticsChild(area, request.division, FindMode::TakeBout, found)) {
    ShowMessage(resources::kMsgNoHeap);
    return nullptr;
  }
  if (IsPaneOverflow()) return nullptr;
  FindRecordChild(area, records::KeyOf(request.first), request.division, FindMode::TakeBout, found);
  if (IsPaneOverflow()) return nullptr;
  FindRecordChild(area, records::KeyOf(request.second), request.division, FindMode::TakeBout,
                  found);
  if (IsPaneOverflow()) return nullptr;
  FindRankingsChild(area, request.division, FindMode::TakeBout, found);
  if (IsPaneOverflow()) return nullptr;
  FindChampionshipsChild(area, FindMode::TakeBout, found);
  if (IsPaneOverflow()) return nullptr;
  return window.release();
}

std::optional<ui::PrintContent> BoutWindow::printContent() const {
  if (pane() == nullptr) return std::nullopt;
  return ui::BoutContent(pane(), windowTitle());
}

BoutWindow* BoutWindow::CreateReplay(QMdiArea* area, const engine::BoutRequest& request,
                                     std::uint16_t seed, bool title) {
  std::unique_ptr<BoutWindow> window(new BoutWindow(request));
  if (!window->buildBout(request, nullptr, area, title, seed)) return nullptr;
  return window.release();
}

bool BoutWindow::buildBout(const engine::BoutRequest& request, records::ResultPoster* poster,
                           QMdiArea* area, bool title, std::optional<std::uint16_t> replaySeed) {
  WaitCursor wait;
  m_pane = new ui::TextPane(this);
  ui::SetPaneFont(m_pane);
  if (ui::Session().paneCapacity > 0) m_pane->setCapacity(ui::Session().paneCapacity);
  connect(m_pane, &ui::TextPane::errSpace, this, &BoutWindow::paneOutOfSpace);
  setFocusProxy(m_pane);

  PaneLineSink sink(*m_pane);
  if (title) sink.writeLine(data::TitleBoutHeading(request.division));
  std::uint16_t seed = 0;
  if (replaySeed) {
    seed = *replaySeed;
  } else {
    seed = ui::Session().boutSeed ? *ui::Session().boutSeed : engine::NextBoutSeed(g_previousSeed);
    g_previousSeed = seed;
  }
  m_seed = seed;
  auto bout = std::make_unique<engine::Bout>(request, sink, poster, seed);
  if (!bout->run()) return false;

  // Numbered when the same pair of the division is on screen already.
  const int n = CountMatchingBouts(area, request.division, records::KeyOf(request.first),
                                   records::KeyOf(request.second));
  QString shown = BoutTitle(LastName(bout->first()), LastName(bout->second()), n);
  // A mark after the names follows them with one blank, the first title's own blank included.
  if ((title || replaySeed) && shown.endsWith(QLatin1Char(' '))) shown.chop(1);
  if (title) shown += ui::LoadText(kStrTitleBoutTitle);
  if (replaySeed) shown += ui::LoadText(kStrReplayTitle);
  // Destroying the Bout posts both results, unless the pane ran full.
  bout.reset();
  if (IsPaneOverflow()) return false;
  setWindowTitle(shown);
  return true;
}

void BoutWindow::paneOutOfSpace() {
  resources::SetPaneOverflow(true);
  ShowMessage(resources::kMsgPaneFull);
}

void BoutWindow::resizeEvent(QResizeEvent* event) {
  if (m_pane) m_pane->setGeometry(0, 0, event->size().width(), event->size().height());
  ui::MdiChild::resizeEvent(event);
}

void BoutWindow::showEvent(QShowEvent* event) {
  ui::MdiChild::showEvent(event);
  // The narration was appended at the caret while the pane had no size yet; now that it has one,
  // it shows where the caret is: the result of the bout.
  if (m_pane && !m_shownOnce) {
    m_shownOnce = true;
    m_pane->ensureCursorVisible();
    if (m_pane->textCursor().atEnd()) {
      m_pane->verticalScrollBar()->setValue(m_pane->verticalScrollBar()->maximum());
    }
  }
}

void BoutWindow::focusInEvent(QFocusEvent* event) {
  ui::MdiChild::focusInEvent(event);
  if (m_pane) m_pane->setFocus();
}

}  // namespace ringwald::app
