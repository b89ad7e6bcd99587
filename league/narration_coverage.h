// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which narration messages a set of bouts wrote: a line sink that recognises every line as one
// of the engine's messages (by its text with the names and numbers taken out) and counts it.

#include <map>
#include <string_view>
#include <vector>

#include "engine/line_sink.h"

namespace ringwald::roster {

// The string ids of every narration message the engine can write.
const std::vector<int>& NarrationMessageIds();

class NarrationCoverage final : public engine::LineSink {
 public:
  NarrationCoverage();
  void writeLine(std::string_view line) override;

  // How often each message id was written; lines that match no message count under id 0.
  const std::map<int, unsigned long>& counts() const { return m_counts; }
  // The ids of NarrationMessageIds() that never occurred.
  std::vector<int> missing() const;
  void merge(const NarrationCoverage& other);

 private:
  struct Template {
    int id;
    std::vector<std::string_view> pieces;  // the literal text between the arguments
  };
  std::vector<Template> m_templates;
  std::map<int, unsigned long> m_counts;
};

}  // namespace ringwald::roster
