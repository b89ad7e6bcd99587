// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/error_report.h"

#include <atomic>
#include <cstdio>
#include <iostream>
#include <utility>

#include "resources/string_table.h"

namespace ringwald::resources {
namespace {

struct MessageRow {
  int id;
  MessageIcon icon;
};

// Searched from the top; the ids are distinct.
constexpr MessageRow kMessageTable[] = {
    {kMsgBtrieveError, MessageIcon::Exclamation},
    {kMsgInternalError, MessageIcon::Exclamation},
    {kMsgPaneFull, MessageIcon::Hand},
    {kMsgTooManyChildren, MessageIcon::Exclamation},
    {kMsgSpoolGeneral, MessageIcon::Exclamation},
    {kMsgSpoolDisk, MessageIcon::Exclamation},
    {kMsgNoHeap, MessageIcon::Exclamation},
    {kMsgSpoolMemory, MessageIcon::Exclamation},
    {kMsgLeagueFolder, MessageIcon::Exclamation},
    {kMsgOddsNeedTwoBoxers, MessageIcon::Exclamation},
    {kMsgSeasonNeedsTwoBoxers, MessageIcon::Exclamation},
    {kMsgNoSeasonTitleBout, MessageIcon::Exclamation},
    {kMsgSeasonPastCalendar, MessageIcon::Exclamation},
    {kMsgNotReplayable, MessageIcon::Exclamation},
    {kMsgUndoneAlready, MessageIcon::Exclamation},
    {kMsgNothingToUndo, MessageIcon::Exclamation},
    {kMsgBoutSetAside, MessageIcon::Exclamation},
    {kMsgBoutsSetAside, MessageIcon::Exclamation},
};

// Applies to message and detail together, after they are joined, so the end of the detail is lost
// first: a message of 150 characters and the 4 of "   (" leave room for 5 characters of detail.
constexpr std::size_t kMaxBoxText = 159;
constexpr std::size_t kMaxCaption = 80;
constexpr std::size_t kMaxMessage = 256;
constexpr std::size_t kMaxDetail = 128;  // the internal-error detail format

class StderrPresenter final : public MessagePresenter {
 public:
  void present(const MessageBox& box) override {
    std::cerr << box.caption << ": " << box.text << '\n';
    if (!box.explanation.empty()) std::cerr << box.explanation << '\n';
    if (!box.details.empty()) std::cerr << box.details << '\n';
  }
};

StderrPresenter g_stderrPresenter;
std::atomic<MessagePresenter*> g_presenter{&g_stderrPresenter};

std::string Cut(std::string_view text, std::size_t max) {
  return std::string(text.substr(0, std::min(text.size(), max)));
}

}  // namespace

MessagePresenter* SetMessagePresenter(MessagePresenter* presenter) {
  // The exchange does not wait for a present() still running on another thread, so an owner must
  // keep the old presenter alive until such calls have returned.
  return g_presenter.exchange(presenter ? presenter : &g_stderrPresenter);
}

std::optional<MessageBox> ComposeMessage(int id, std::optional<std::string_view> detail) {
  const MessageRow* row = nullptr;
  for (const auto& r : kMessageTable) {
    if (r.id == id) {
      row = &r;
      break;
    }
  }
  // A string alone is not enough: the caption's id 265 has no row, so asking for it as a message
  // gives nullopt.
  if (!row) return std::nullopt;
  MessageBox box;
  box.id = id;
  box.icon = row->icon;
  box.caption = Cut(LoadString(kMsgCaption), kMaxCaption);
  std::string text = Cut(LoadString(id), kMaxMessage);
  // A detail that is given but empty still adds its brackets; only nullopt leaves them out.
  if (detail) {
    text += "   (";
    text += *detail;
    text += ")      ";
  }
  box.text = Cut(text, kMaxBoxText);
  return box;
}

namespace {

// The innermost holder of this thread's boxes, when one lives.
thread_local HeldMessages* t_holder = nullptr;

void Present(MessageBox box) {
  if (t_holder) {
    t_holder->hold(std::move(box));
  } else {
    g_presenter.load()->present(box);
  }
}

}  // namespace

HeldMessages::HeldMessages() : m_outer(t_holder) { t_holder = this; }

HeldMessages::~HeldMessages() {
  t_holder = m_outer;
  if (m_dropped) return;
  for (MessageBox& box : m_held) Present(std::move(box));
}

void HeldMessages::hold(MessageBox box) { m_held.push_back(std::move(box)); }

void HeldMessages::drop() {
  m_dropped = true;
  m_held.clear();
}

void ShowMessage(int id, std::optional<std::string_view> detail, std::string_view explanation) {
  if (auto box = ComposeMessage(id, detail)) {
    box->explanation = Cut(explanation, kMaxExplanation);
    Present(std::move(*box));
  }
}

void PresentMessage(const MessageBox& box) {
  MessageBox cut = box;
  cut.text = Cut(box.text, kMaxBoxText);
  cut.explanation = Cut(box.explanation, kMaxExplanation);
  Present(std::move(cut));
}

void ReportInternalError(std::string_view module, int line) {
  std::string format(LoadString(kMsgInternalErrorDetail).substr(0, kMaxDetail));
  // A string_view need not end in a null character, which %s relies on, hence the copy. String 332
  // must take a string and then an int, in that order, to match the arguments.
  std::string moduleName(module);
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, format.c_str(), moduleName.c_str(), line);
  ShowMessage(kMsgInternalError, std::string_view(buffer));
}

void ReportSpoolError(int code) {
  switch (code) {
    case -1:
      ShowMessage(kMsgSpoolGeneral);
      break;
    case -4:
      ShowMessage(kMsgSpoolDisk);
      break;
    case -5:
      ShowMessage(kMsgSpoolMemory);
      break;
    default:
      break;
  }
}

std::atomic<bool> g_paneOverflow{false};

void SetPaneOverflow(bool overflowed) { g_paneOverflow.store(overflowed); }

}  // namespace ringwald::resources
