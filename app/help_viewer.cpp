// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/help_viewer.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "resources/string_table.h"
#include "ui/qt_text.h"

namespace ringwald::app {
namespace {

constexpr int kStrHelpCaption = 2100;
constexpr int kStrHelpContents = 2101;
constexpr int kStrHelpBack = 2102;
constexpr int kStrHelpForward = 2103;

// QPointer turns null by itself when the window is destroyed, by its own close or along with its
// owner, so ShowHelp can tell whether to make a new one.
QPointer<HelpViewer>& Viewer() {
  static QPointer<HelpViewer> viewer;
  return viewer;
}

}  // namespace

HelpViewer* ActiveHelpViewer() { return Viewer().data(); }

bool ShowHelp(QWidget* owner, const std::string& helpPath, int command) {
  const QFileInfo index(QString::fromStdString(helpPath));
  QString page;
  if (command == kHelpIndex) {
    page = index.absoluteFilePath();
  } else if (command == kHelpHelpOnHelp) {
    page = index.absoluteDir().filePath(ui::FromUtf8(kHelpOnHelpPage));
  } else {
    return false;
  }
  // The index must exist even for the help-on-help page, since Contents leads back to it. Checking
  // before the window is made means a missing file opens no empty window and leaves an open one on
  // its page.
  if (!index.isFile() || !QFileInfo(page).isFile()) return false;

  QPointer<HelpViewer>& viewer = Viewer();
  // The owner counts only when the window is made; a later call with another owner reuses the
  // window as it is.
  if (viewer == nullptr) viewer = new HelpViewer(owner);
  viewer->setIndexPage(index.absoluteFilePath());
  if (!viewer->showPage(page)) return false;
  viewer->show();
  viewer->raise();
  viewer->activateWindow();
  return true;
}

HelpViewer::HelpViewer(QWidget* owner)
    : QWidget(owner, Qt::Window),
      m_browser(new QTextBrowser(this)),
      m_contents(new QPushButton(ui::LoadText(kStrHelpContents), this)),
      m_back(new QPushButton(ui::LoadText(kStrHelpBack), this)),
      m_forward(new QPushButton(ui::LoadText(kStrHelpForward), this)) {
  setObjectName(QStringLiteral("helpViewer"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(ui::LoadText(kStrHelpCaption));
  m_browser->setObjectName(QStringLiteral("helpBrowser"));
  m_browser->setOpenExternalLinks(true);
  m_contents->setAutoDefault(false);
  m_back->setAutoDefault(false);
  m_forward->setAutoDefault(false);
  m_back->setEnabled(false);
  m_forward->setEnabled(false);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(m_contents);
  buttons->addWidget(m_back);
  buttons->addWidget(m_forward);
  buttons->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(buttons);
  layout->addWidget(m_browser, 1);

  connect(m_contents, &QPushButton::clicked, this, [this] {
    if (!m_index.isEmpty()) showPage(m_index);
  });
  connect(m_back, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
  connect(m_forward, &QPushButton::clicked, m_browser, &QTextBrowser::forward);
  connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QPushButton::setEnabled);
  connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QPushButton::setEnabled);
  // Links and history moves come through here as well as showPage, so the title follows the page.
  // A page without a title gets the bare caption.
  connect(m_browser, &QTextBrowser::sourceChanged, this, [this] {
    const QString title = m_browser->documentTitle();
    setWindowTitle(title.isEmpty() ? ui::LoadText(kStrHelpCaption)
                                   : ui::LoadText(kStrHelpCaption) + QStringLiteral(" - ") + title);
  });
  auto* back = new QShortcut(QKeySequence::Back, this);
  connect(back, &QShortcut::activated, m_browser, &QTextBrowser::backward);
  auto* forward = new QShortcut(QKeySequence::Forward, this);
  connect(forward, &QShortcut::activated, m_browser, &QTextBrowser::forward);
  auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(close, &QShortcut::activated, this, &QWidget::close);

  resize(640, 560);
}

bool HelpViewer::showPage(const QString& path) {
  const QFileInfo page(path);
  if (!page.isFile()) return false;
  // Relative names in the page, such as its images, are looked up in the page's own folder.
  m_browser->setSearchPaths({page.absolutePath()});
  m_browser->setSource(QUrl::fromLocalFile(page.absoluteFilePath()));
  return true;
}

QString HelpViewer::currentPage() const { return m_browser->source().toLocalFile(); }

}  // namespace ringwald::app
