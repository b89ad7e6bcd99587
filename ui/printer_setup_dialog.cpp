// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/printer_setup_dialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

#include "resources/error_report.h"
#include "resources/string_table.h"
#include "ui/ascii_case.h"
#include "ui/qt_text.h"

namespace ringwald::ui {
namespace {

constexpr int kStrCaption = 1710;
constexpr int kStrPrinterLabel = 1711;
constexpr int kStrOk = 1712;
constexpr int kStrCancel = 1713;
constexpr int kStrSetup = 1714;
constexpr int kStrNoMemory = 1715;
constexpr int kStrNoPrinters = 1716;
constexpr int kStrNoDriver = 1717;
constexpr int kStrInvalidDriver = 1718;
constexpr int kStrEntryFormat = 1719;

// Holds a row's full entry text, since the visible item text stops at the tab.
constexpr int kEntryRole = Qt::UserRole;

// The dialog's own boxes: exclamation icon, OK, no caption of the program's.
void Box(int id) {
  resources::MessageBox box;
  box.id = id;
  box.text = std::string(resources::LoadString(id));
  box.icon = resources::MessageIcon::Exclamation;
  resources::PresentMessage(box);
}

// "%s on %s\t%s=%s,%s" with device, port, device, driver, port.
std::string EntryText(const std::string& device, const std::string& driver,
                      const std::string& port) {
  std::string format(resources::LoadString(kStrEntryFormat));
  const std::string args[] = {device, port, device, driver, port};
  std::string out;
  std::size_t next = 0;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's' && next < 5) {
      out += args[next++];
      ++i;
    } else {
      out += format[i];
    }
  }
  return out;
}

// Returns what follows the first tab, the "device=driver,port" part, or an empty string if there
// is no tab.
std::string HiddenPart(const QString& entry) {
  const qsizetype tab = entry.indexOf(QLatin1Char('\t'));
  return tab < 0 ? std::string() : entry.mid(tab + 1).toUtf8().toStdString();
}

}  // namespace

PrinterSetupBox::PrinterSetupBox(QWidget* owner, std::uint16_t mode, const SetupBlock* current)
    : QDialog(owner),
      m_mode(mode),
      m_working(current ? std::make_unique<SetupBlock>(*current) : std::make_unique<SetupBlock>()) {
  setObjectName(QStringLiteral("PrinterSetup"));
  setWindowTitle(LoadText(kStrCaption));

  auto* label = new QLabel(LoadText(kStrPrinterLabel), this);
  m_list = new QListWidget(this);
  m_list->setObjectName(QStringLiteral("100"));
  label->setBuddy(m_list);
  m_ok = new QPushButton(LoadText(kStrOk), this);
  m_ok->setObjectName(QStringLiteral("1"));
  m_ok->setDefault(true);
  m_cancel = new QPushButton(LoadText(kStrCancel), this);
  m_cancel->setObjectName(QStringLiteral("2"));
  m_setup = new QPushButton(LoadText(kStrSetup), this);
  m_setup->setObjectName(QStringLiteral("101"));

  auto* grid = new QGridLayout(this);
  grid->addWidget(label, 0, 0);
  grid->addWidget(m_list, 1, 0, 4, 1);
  grid->addWidget(m_ok, 1, 1);
  grid->addWidget(m_cancel, 2, 1);
  grid->setRowStretch(3, 1);
  grid->addWidget(m_setup, 4, 1);

  connect(m_ok, &QPushButton::clicked, this, [this] { configure(false); });
  connect(m_setup, &QPushButton::clicked, this, [this] { configure(true); });
  connect(m_cancel, &QPushButton::clicked, this, &PrinterSetupBox::reject);
  connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { activateDefault(); });

  m_poll = new QTimer(this);
  m_poll->setInterval(kCataloguePollMs);
  connect(m_poll, &QTimer::timeout, this, &PrinterSetupBox::poll);
  connect(&CatalogueNotifier::instance(), &CatalogueNotifier::changed, this,
          &PrinterSetupBox::fill);
  fill();
  if (m_filled) m_poll->start();
}

PrinterSetupBox::~PrinterSetupBox() = default;

// A row that does not exist, such as the -1 of a list without a current row, gives an empty
// string.
QString PrinterSetupBox::entryText(int row) const {
  const QListWidgetItem* item = m_list->item(row);
  return item ? item->data(kEntryRole).toString() : QString();
}

void PrinterSetupBox::fill() {
  m_shown = ReadPrinterCatalogue();
  std::vector<std::string> entries;
  for (const auto& printer : m_shown.printers) {
    for (const auto& port : printer.ports) {
      if ((m_mode & kSetupModeHideNullPort) && EqualNoCase(port, m_shown.nullPort)) continue;
      entries.push_back(EntryText(printer.device, printer.driver, port));
    }
  }
  // The list is kept in the order of its entry texts, the visible part leading.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const std::string& a, const std::string& b) { return LessNoCase(a, b); });

  m_list->setUpdatesEnabled(false);
  m_list->clear();
  for (const auto& entry : entries) {
    const QString text = QString::fromUtf8(entry.c_str());
    auto* item = new QListWidgetItem(text.left(text.indexOf(QLatin1Char('\t'))), m_list);
    item->setData(kEntryRole, text);
  }
  if (m_list->count() > 0) {
    m_filled = true;
    selectCurrent();
    m_list->setUpdatesEnabled(true);
    m_list->update();
    return;
  }
  m_list->setUpdatesEnabled(true);
  m_filled = false;
  Box(kStrNoPrinters);
  reject();
}

// Prefers the row matching the device and port of m_working, then the first row matching the
// catalogue's default printer, then row 0. After a refill the selection therefore follows
// m_working, not the row that was highlighted before.
void PrinterSetupBox::selectCurrent() {
  std::string defDriver, defDevice, defPort;
  if (!m_shown.defaultPrinter.empty()) {
    ParseDeviceSpec(m_shown.defaultPrinter, false, defDriver, defDevice, defPort);
  }
  const std::string workingDevice = m_working->deviceName();
  int fallback = -1;
  for (int row = 0; row < m_list->count(); ++row) {
    std::string driver, device, port;
    ParseDeviceSpec(HiddenPart(entryText(row)), false, driver, device, port);
    // The search goes on after a default match, because a later row may still match the working
    // block, which wins.
    if (fallback < 0 && !defDevice.empty() && EqualNoCase(device, defDevice) &&
        EqualNoCase(port, defPort)) {
      fallback = row;
    }
    if (!workingDevice.empty() && EqualNoCase(device, workingDevice) &&
        EqualNoCase(port, m_working->port)) {
      m_list->setCurrentRow(row);
      return;
    }
  }
  m_list->setCurrentRow(fallback >= 0 ? fallback : 0);
}

void PrinterSetupBox::poll() {
  if (ReadPrinterCatalogue() != m_shown) fill();
}

void PrinterSetupBox::configure(bool withSettingsDialog) {
  const std::string hidden = HiddenPart(entryText(m_list->currentRow()));
  switch (ConfigureDriver(m_working, withSettingsDialog ? this : nullptr, hidden)) {
    case ConfigureResult::Configured:
      break;
    case ConfigureResult::DriverNotFound:
      Box(kStrNoDriver);
      break;
    case ConfigureResult::InvalidDriver:
      Box(kStrInvalidDriver);
      break;
    default:
      Box(kStrNoMemory);
      break;
  }
  if (!withSettingsDialog) {
    accept();
    return;
  }
  m_setup->setDefault(false);
  m_ok->setDefault(true);
  m_list->setFocus();
}

// A double click acts like pressing the current default button, going through click() so that the
// button's own connection runs.
void PrinterSetupBox::activateDefault() {
  if (m_setup->isDefault()) {
    m_setup->click();
  } else {
    m_ok->click();
  }
}

// Cancel, Escape and an empty refill all end here; polling stops first, so no later tick refills a
// closed dialog.
void PrinterSetupBox::reject() {
  m_poll->stop();
  QDialog::reject();
}

SetupResult PrinterSetupDialog(QWidget* owner, std::uint16_t mode, const SetupBlock* current,
                               std::unique_ptr<SetupBlock>& chosen) {
  PrinterSetupBox box(owner, mode, current);
  // This check must come before exec(): a reject() made during construction does not keep exec()
  // from opening the dialog.
  if (!box.filled()) return SetupResult::Cancelled;
  if (box.exec() != QDialog::Accepted) return SetupResult::Cancelled;
  // Ownership of the working block moves to the caller only here, so `chosen` is left untouched on
  // either cancelled path.
  chosen = box.takeWorkingBlock();
  return SetupResult::Chosen;
}

}  // namespace ringwald::ui
