// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A message presenter for tests: records every box instead of showing it, and puts the previous
// presenter back when it goes out of scope.

#include <vector>

#include "resources/error_report.h"

namespace ringwald::testing {

class MessageRecorder final : public resources::MessagePresenter {
 public:
  MessageRecorder() : m_previous(resources::SetMessagePresenter(this)) {}
  ~MessageRecorder() override { resources::SetMessagePresenter(m_previous); }
  MessageRecorder(const MessageRecorder&) = delete;
  MessageRecorder& operator=(const MessageRecorder&) = delete;

  void present(const resources::MessageBox& box) override { boxes.push_back(box); }

  // The ids of the boxes shown so far, in order.
  std::vector<int> ids() const {
    std::vector<int> out;
    for (const auto& box : boxes) out.push_back(box.id);
    return out;
  }

  std::vector<resources::MessageBox> boxes;

 private:
  resources::MessagePresenter* m_previous;
};

}  // namespace ringwald::testing
