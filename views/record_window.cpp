#include "views/record_window.h"

#include <algorithm>

#include "data/boxer_file.h"
#include "data/boxer_name.h"
#include "data/history_record.h"
#include "resources/string_ids.h"
#include "ui/text_pane.h"

namespace ringwald::views {
namespace {

constexpr char kModule[] = "RECORD";
constexpr int kLayoutErrorLine = 388;
constexpr int kTitleMaxLength = 128;

const ListWindowDefinition kRecordDefinition = {
    ui::ChildKind::Record, resources::kStrRecordHeader, kRecordColumns, 0, kModule,
    kLayoutErrorLine};

}  // namespace

RecordWindow::RecordWindow(const RecordRequest& request, QWidget* parent)
    : ListWindow(kRecordDefinition, parent), m_division(request.division) {
  setObjectName(QStringLiteral("Record"));
}

std::unique_ptr<RecordWindow> RecordWindow::Create(const RecordRequest& request, QWidget* parent) {
  std::unique_ptr<RecordWindow> window(new RecordWindow(request, parent));
  window->createPane();
  std::copy_n(request.record.bytes.begin(), records::kBoxerKeyLength,
              window->m_info.firstKey.begin());
  window->setWindowTitle(
      FormatTitle(kStrRecordTitle, data::FormatBoxerName(window->boxerKey()), kTitleMaxLength));
  // A window whose history cannot be shown whole is not made; its destruction clears the
  // pane-overflow flag that a full pane set.
  if (FillHistory(*window, request.record) == 0) return nullptr;
  return window;
}

records::BoxerKey RecordWindow::boxerKey() const {
  records::BoxerKey key;
  std::copy(m_info.firstKey.begin(), m_info.firstKey.end(), key.begin());
  return key;
}

int RecordWindow::refresh() { return refresh(m_division); }

int RecordWindow::refresh(int division) {
  records::BoxerRecord record;
  if (data::ReadBoxer(division, boxerKey(), record) == 0) return 0;
  pane()->setPaneText(QString());
  return FillHistory(*this, record);
}

ui::MdiChild* CreateRecordChild(const RecordRequest& request) {
  return RecordWindow::Create(request).release();
}

int FillHistory(RecordWindow& window, const records::BoxerRecord& record) {
  ui::TextPane* pane = window.pane();
  if (pane == nullptr) return 0;
  return data::ListHistory(data::HistoryStemOf(record), [pane](const data::HistoryRecord& r) {
    return ListWindow::AppendLine(*pane,
                                  data::FormatHistoryLine(data::ParseHistoryRecord(r)) + "\r\n");
  });
}

}  // namespace ringwald::views
