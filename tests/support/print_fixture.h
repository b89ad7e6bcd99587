// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shared by the printing tests: a PDF printer block writing to a file, panes of a given line
// count, and the poppler tools that read a printed PDF back.

#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <memory>

#include "ui/printing.h"
#include "ui/setup_block.h"

namespace ringwald::testing {

inline ui::SetupBlock PdfBlock(const QString& path) {
  ui::SetupBlock block;
  ui::SetPdfOutputFile(block, path.toStdString());
  return block;
}

// A pane of exactly `lineCount` lines "L1" ... "L<n>" (no empty last line).
// Answers the questions of a print to the PDF printer as a user would: the file name with `file`
// (empty: the user cancels) and the replace question with `replace`, keeping what was proposed
// and what was asked about. The program's own prompts come back when it goes.
class FilePromptAnswers {
 public:
  explicit FilePromptAnswers(QString answer = {}) : file(std::move(answer)) {
    m_previous = ui::PrintFilePrompts();
    ui::PrintFilePrompts().askFileName = [this](QWidget*, const QString& proposed) {
      proposals << proposed;
      return file;
    };
    ui::PrintFilePrompts().confirmReplace = [this](QWidget*, const QString& path) {
      replaceQuestions << path;
      return replace;
    };
  }
  ~FilePromptAnswers() { ui::PrintFilePrompts() = m_previous; }
  FilePromptAnswers(const FilePromptAnswers&) = delete;
  FilePromptAnswers& operator=(const FilePromptAnswers&) = delete;

  QString file;
  bool replace = true;
  QStringList proposals;
  QStringList replaceQuestions;

 private:
  ui::FilePrompts m_previous;
};

inline std::unique_ptr<QPlainTextEdit> PaneOf(int lineCount, const QString& prefix = "L") {
  QStringList lines;
  for (int i = 1; i <= lineCount; ++i) lines << prefix + QString::number(i);
  auto pane = std::make_unique<QPlainTextEdit>();
  pane->setLineWrapMode(QPlainTextEdit::NoWrap);
  pane->setPlainText(lines.join('\n'));
  return pane;
}

inline QString Run(const QString& program, const QStringList& args) {
  QProcess process;
  process.start(program, args);
  process.waitForFinished(30000);
  return QString::fromUtf8(process.readAllStandardOutput());
}

// Pages of a PDF, 0 when it cannot be read.
inline int PdfPages(const QString& path) {
  const auto match = QRegularExpression("Pages:\\s+(\\d+)").match(Run("pdfinfo", {path}));
  return match.hasMatch() ? match.captured(1).toInt() : 0;
}

// The text of page `page` (from 1).
inline QString PdfPageText(const QString& path, int page) {
  return Run("pdftotext",
             {"-layout", "-f", QString::number(page), "-l", QString::number(page), path, "-"});
}

// The lines of a page as pdftotext reads them, blank lines dropped, trailing blanks cut.
inline QStringList PdfPageLines(const QString& path, int page) {
  QStringList out;
  for (const QString& line : PdfPageText(path, page).split('\n')) {
    const QString trimmed = line.trimmed();
    if (!trimmed.isEmpty() && trimmed != "\f") out << trimmed;
  }
  return out;
}

}  // namespace ringwald::testing
