// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's help: an HTML document in the folder "help" beside the program, shown in a help
// window of the program. The frame opens it at its index (command 100, F1) or at its page on using
// help (command 102). One help window serves the whole run; asking again brings it forward.

#include <QWidget>
#include <string>
#include <string_view>

class QTextBrowser;
class QPushButton;

namespace ringwald::app {

// What the frame asks the help window for.
inline constexpr int kHelpIndex = 3;
inline constexpr int kHelpHelpOnHelp = 4;

// The help document's index page, relative to the shipped data folder (data/league.h); the
// frame's help path is that folder, a separator and this name.
inline constexpr std::string_view kHelpDocument = "help/index.html";
// The page on using help, beside the index page.
inline constexpr std::string_view kHelpOnHelpPage = "helponhelp.html";

// Opens the help window at the index page `helpPath` (kHelpIndex) or at the help-on-help page
// beside it (kHelpHelpOnHelp), owned by `owner`. Returns true when shown; false when the page
// cannot be found or `command` is neither, and the frame reports an internal error.
bool ShowHelp(QWidget* owner, const std::string& helpPath, int command);

// The one help window, or nullptr when help has not been opened (or its window was closed).
class HelpViewer;
HelpViewer* ActiveHelpViewer();

class HelpViewer : public QWidget {
  Q_OBJECT
 public:
  explicit HelpViewer(QWidget* owner);

  // Shows the page at `path` (a local file); false when there is no such file.
  bool showPage(const QString& path);
  // The page that "Contents" goes back to.
  void setIndexPage(const QString& path) { m_index = path; }
  QString currentPage() const;
  QTextBrowser* browser() const { return m_browser; }

 private:
  QTextBrowser* m_browser;
  QPushButton* m_contents;
  QPushButton* m_back;
  QPushButton* m_forward;
  QString m_index;
};

}  // namespace ringwald::app
