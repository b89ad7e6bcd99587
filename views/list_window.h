// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The shell shared by the Record and Statistics windows: an MDI child with a header strip that the
// window draws itself (a raised outline and a tabbed column header on light gray) above a
// read-only text pane whose lines are tab-separated columns. The header's pixel tab stops and the
// pane's tab stops come from the same column positions, so header and columns line up. Each
// window kind gives its values in a ListWindowDefinition and fills the pane itself.

#include <QColor>
#include <QFont>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ui/mdi_child.h"

namespace ringwald::ui {
class TextPane;
}

namespace ringwald::views {

// Gap between the header strip's text line and the pane: the strip is the text height plus 4
// from y 2, and the pane starts 2 pixels below it.
inline constexpr int kPaneTopGap = 8;

struct ListWindowDefinition {
  ui::ChildKind kind;
  int headerString;              // the header strip's text, also the printed header
  std::span<const int> columns;  // column positions in average character widths
  int paneStopShift;             // the pane's stops are w * (c + shift) / 2 dialog units
  const char* module;            // RECORD or STATS, for internal errors
  int layoutErrorLine;           // internal-error line when the text metrics are missing
};

class ListWindow : public ui::MdiChild {
  Q_OBJECT
 public:
  ~ListWindow() override;

  ui::TextPane* pane() const override { return m_pane; }

  // Prints the pane with the window's title and the column header on the printer of `setup`.
  std::optional<ui::PrintContent> printContent() const override;

  const ListWindowDefinition& definition() const { return m_definition; }

  // The header strip's text (the header string, at most 128 characters).
  QString headerText() const;
  // w: the average character width of the pane's font (the mean width of its letters).
  int averageCharWidth() const;
  // The header strip's tab stops in pixels from the pane's text origin: the pane's own stops, so
  // that every label stands over its column.
  std::vector<int> headerTabStops() const;
  // The font of the header strip: the pane's.
  QFont headerFont() const;
  // Where each tab-separated segment of the header text is drawn, in window x: the first so that
  // the text after its leading blanks starts where the pane's lines start, each further one at
  // the header stop its column has in the pane.
  std::vector<int> headerLabelPositions() const;
  // The pane's tab stops in dialog units: w * (c + shift) / 2, signed integer division.
  std::vector<int> paneTabStops() const;
  // The width the window needs to show every column whole, its last column's label and the
  // pane's widest line included, with the pane's frame and scroll bar.
  int fullWidth() const;
  // The header label under window x `x` (its segment of the header text, from 0), -1 when none.
  int headerColumnAt(int x) const;
  // The column whose label the header marks as the order of the lines, -1 for none.
  virtual int sortedColumn() const { return -1; }

  // h: the height of a line of the header's font plus its external leading.
  int headerLineHeight() const;

  // Appends one line (its own "\r\n" included) at the pane's caret. False, and nothing appended,
  // while the pane-overflow flag is set; false too when this append filled the pane.
  static bool AppendLine(ui::TextPane& pane, std::string_view line);

 protected:
  ListWindow(const ListWindowDefinition& definition, QWidget* parent);

  // Makes the pane (control 100) with the pane font and the tab stops.
  void createPane();

  void paintEvent(QPaintEvent* event) override;
  // A click on a header label sorts by its column where the window kind can (Statistics,
  // Rankings); the base does nothing.
  void mousePressEvent(QMouseEvent* event) override;
  virtual void headerClicked(int column) { (void)column; }
  void resizeEvent(QResizeEvent* event) override;

 private:
  void layoutPane();
  void onPaneOutOfSpace();

  ListWindowDefinition m_definition;
  ui::TextPane* m_pane = nullptr;
};

// Replaces the first "%s" of `format` with `argument` and cuts the result to `maxLength`.
QString FormatTitle(int formatString, const std::string& argument, int maxLength);

}  // namespace ringwald::views
