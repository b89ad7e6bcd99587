// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/championships_window.h"

#include <QPainter>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <algorithm>

#include "data/division_name.h"
#include "data/local_date.h"
#include "resources/string_table.h"
#include "ui/printing.h"
#include "ui/qt_text.h"
#include "ui/text_pane.h"
#include "views/charts.h"
#include "views/title_entries.h"

namespace ringwald::views {
namespace {

constexpr char kModule[] = "TITLES";
constexpr int kLayoutErrorLine = 40;
constexpr int kStrVacant = 2286;      // "vacant"
constexpr int kStrLineage = 2287;     // "Lineage of the %s title"
constexpr int kStrNoChampion = 2288;  // "The %s title has had no champion yet."
// The table takes the upper half of the window below the header strip, the lineage the rest.
constexpr int kTableShare = 1;
constexpr int kShares = 2;

const ListWindowDefinition kChampionshipsDefinition = {ui::ChildKind::Championships,
                                                       kStrChampionshipsHeader,
                                                       kChampionshipsColumns,
                                                       1,
                                                       kModule,
                                                       kLayoutErrorLine};

std::string TitleLine(const data::DivisionTitle& title) {
  const data::Reign* reign = title.champion();
  std::string line = ' ' + data::DivisionName(title.division) + '\t';
  if (!reign) return line + std::string(resources::LoadString(kStrVacant)) + "\r\n";
  return line + data::ChampionName(reign->champion) + '\t' + data::IsoDate(reign->wonAt) + '\t' +
         std::to_string(reign->defences) + "\r\n";
}

// The lineage's line of the n-th reign (from 1).
QString ReignLine(int n, const data::Reign& r) {
  return QStringLiteral("%1. ").arg(n) +
         ui::FromLatin1(data::ChampionName(r.champion) + ": " + data::HowWonWords(r) + "; " +
                        data::DefencesWords(r.defences) + "; " + data::HowEndedWords(r));
}

}  // namespace

ChampionshipsWindow::ChampionshipsWindow(const data::League& league, QWidget* parent)
    : ListWindow(kChampionshipsDefinition, parent), m_league(&league) {
  setObjectName(QStringLiteral("Championships"));
}

std::unique_ptr<ChampionshipsWindow> ChampionshipsWindow::Create(const data::League& league,
                                                                 QWidget* parent) {
  std::unique_ptr<ChampionshipsWindow> window(new ChampionshipsWindow(league, parent));
  window->createPane();
  window->m_lineage = new QPlainTextEdit(window.get());
  window->m_lineage->setObjectName(QStringLiteral("lineage"));
  window->m_lineage->setReadOnly(true);
  // A reign's line is long (how it was won, the defences, how it ended): it wraps at the pane's
  // width rather than scroll out of sight.
  window->m_lineage->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  window->m_lineage->setFont(window->pane()->font());
  window->setWindowTitle(ui::LoadText(kStrChampionshipsTitle).trimmed());
  connect(window->pane(), &QPlainTextEdit::cursorPositionChanged, window.get(),
          &ChampionshipsWindow::onCaretMoved);
  // Text deleted from the pane by a key leaves lines that the next bout cannot go on from.
  ChampionshipsWindow* w = window.get();
  connect(window->pane()->document(), &QTextDocument::contentsChanged, w, [w] {
    if (!w->m_filling) w->m_edited = true;
  });
  if (!window->fill()) return nullptr;
  return window;
}

bool ChampionshipsWindow::fill() {
  // The title entries up to the log's last one, through the log's index of them where it has
  // it; the entries from there on are taken as they come (takeBout).
  data::Championships titles;
  roster::LogPosition position;
  std::uint32_t lastTitleEntry = 0;
  if (!ReadTitleEntries(*m_league, position, [&](const data::LoggedBout& e) {
        data::ApplyLogEntry(titles, e);
        lastTitleEntry = e.number;
      })) {
    return false;
  }
  m_titles = std::move(titles);
  m_log = std::move(position);
  m_lastTitleEntry = lastTitleEntry;
  m_following = true;
  m_filling = true;
  pane()->setPaneText(QString());
  bool result = true;
  for (const data::DivisionTitle& title : m_titles.titles) {
    if (!AppendLine(*pane(), TitleLine(title))) {
      result = false;
      break;
    }
  }
  m_filling = false;
  m_edited = false;
  selectDivision(m_selected);
  return result;
}

bool ChampionshipsWindow::refresh() { return fill(); }

bool ChampionshipsWindow::takeBout() {
  if (!m_following || m_edited) return fill();
  std::vector<int> changed;
  bool inOrder = true;
  const data::Status followed = roster::FollowLog(*m_league, m_log, [&](const data::LoggedBout& e) {
    if (!inOrder || !IsTitleEntry(e)) return;
    // A title entry that finished after a later one was taken (another program's posting that
    // was still going on) changes the lineage in the middle: the titles are read again.
    if (e.number < m_lastTitleEntry) {
      inOrder = false;
      return;
    }
    m_lastTitleEntry = e.number;
    const data::TitleEvent event = data::ApplyLogEntry(m_titles, e);
    if (event != data::TitleEvent::None && event != data::TitleEvent::Void) {
      changed.push_back(e.bout.division);
    }
  });
  if (!inOrder) return fill();
  if (!followed) m_following = false;  // reported; the whole log is read at the next bout
  std::sort(changed.begin(), changed.end());
  changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
  if (changed.empty()) return followed.ok();
  QScrollBar* vertical = pane()->verticalScrollBar();
  QScrollBar* horizontal = pane()->horizontalScrollBar();
  const int top = vertical->value();
  const int left = horizontal->value();
  for (int division : changed) {
    if (!showTitleLine(division)) return fill();
  }
  placeCaret();
  if (std::binary_search(changed.begin(), changed.end(), m_selected)) updateLineage();
  vertical->setValue(top);
  horizontal->setValue(left);
  return followed.ok();
}

bool ChampionshipsWindow::showTitleLine(int division) {
  std::string line = TitleLine(m_titles.of(division));
  line.resize(line.size() - 2);  // the block holds the line without its break
  const QString text = ui::FromUtf8(line);
  QTextBlock block = pane()->document()->findBlockByNumber(division);
  if (!block.isValid() ||
      pane()->length() - block.length() + 1 + text.size() > pane()->capacity()) {
    return false;
  }
  m_filling = true;
  QTextCursor cursor(block);
  cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  cursor.insertText(text);
  m_filling = false;
  return true;
}

void ChampionshipsWindow::selectDivision(int division) {
  if (!data::IsDivision(division)) return;
  m_selected = division;
  placeCaret();
  showLineage();
}

void ChampionshipsWindow::placeCaret() {
  m_filling = true;
  pane()->setTextCursor(QTextCursor(pane()->document()->findBlockByNumber(m_selected)));
  m_filling = false;
}

void ChampionshipsWindow::onCaretMoved() {
  if (m_filling) return;
  const int line = pane()->textCursor().blockNumber();
  if (!data::IsDivision(line) || line == m_selected) return;
  m_selected = line;
  showLineage();
}

QString ChampionshipsWindow::lineageText() const {
  const data::DivisionTitle& title = m_titles.of(m_selected);
  const std::string name = data::DivisionName(m_selected);
  if (title.reigns.empty()) {
    return ui::LoadText(kStrNoChampion).replace(QStringLiteral("%s"), ui::FromLatin1(name));
  }
  QString text = ui::LoadText(kStrLineage).replace(QStringLiteral("%s"), ui::FromLatin1(name));
  int n = 0;
  for (const data::Reign& r : title.reigns) text += '\n' + ReignLine(++n, r);
  return text;
}

void ChampionshipsWindow::showLineage() {
  if (!m_lineage) return;
  m_lineage->setPlainText(lineageText());
  m_lineageReigns = m_titles.of(m_selected).reigns.size();
}

void ChampionshipsWindow::updateLineage() {
  if (!m_lineage) return;
  const std::vector<data::Reign>& reigns = m_titles.of(m_selected).reigns;
  QTextDocument* lineage = m_lineage->document();
  // A bout changes the last reign shown (a defence, its end) and may add one after it; a class
  // that had no champion shows a sentence in place of the lineage.
  const int shown = static_cast<int>(m_lineageReigns);
  if (shown == 0 || reigns.size() < m_lineageReigns || lineage->blockCount() != shown + 1) {
    showLineage();
    return;
  }
  QTextCursor cursor(lineage->findBlockByNumber(shown));
  cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  cursor.insertText(ReignLine(shown, reigns[m_lineageReigns - 1]));
  for (std::size_t i = m_lineageReigns; i < reigns.size(); ++i) {
    cursor.insertText('\n' + ReignLine(static_cast<int>(i) + 1, reigns[i]));
  }
  m_lineageReigns = reigns.size();
}

void ChampionshipsWindow::resizeEvent(QResizeEvent* event) {
  ListWindow::resizeEvent(event);
  if (!pane() || !m_lineage) return;
  const QRect table = pane()->geometry();
  const int tableHeight = table.height() * kTableShare / kShares;
  pane()->setGeometry(table.x(), table.y(), table.width(), tableHeight);
  m_lineage->setGeometry(table.x(), table.y() + tableHeight + 2, table.width(),
                         std::max(0, table.height() - tableHeight - 2));
}

namespace {

// Draws the lineage into the page's rectangle, wrapped at its width; a lineage of more reigns
// than the page holds at the printer's font is drawn smaller, so that every reign is on paper.
void DrawLineage(QPainter& p, const QRect& r, const QString& lineage) {
  constexpr int kFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
  QFont font = p.font();
  // The font's size as it was given, in points or in pixels; a quarter of it is the least.
  const bool points = font.pointSizeF() > 0;
  const qreal full = points ? font.pointSizeF() : font.pixelSize();
  for (qreal size = full; size > full / 4; size *= 0.9) {
    if (points) {
      font.setPointSizeF(size);
    } else {
      font.setPixelSize(static_cast<int>(size));
    }
    p.setFont(font);
    if (p.boundingRect(r, kFlags, lineage).height() <= r.height()) break;
  }
  p.drawText(r, kFlags, lineage);
}

}  // namespace

std::optional<ui::PrintContent> ChampionshipsWindow::printContent() const {
  if (!pane()) return std::nullopt;
  // The table, then the selected class's lineage on the page the charts take elsewhere.
  const QString lineage = lineageText();
  return ui::TabbedContent(definition().headerString, definition().columns, pane(), windowTitle(),
                           [lineage](QPainter& p, const QRect& r) { DrawLineage(p, r, lineage); });
}

void ChampionshipsWindow::copyWindow() {
  CopyWithPicture(*this,
                  headerText().trimmed() + '\n' + pane()->toPlainText() + "\n\n" + lineageText());
}

}  // namespace ringwald::views
