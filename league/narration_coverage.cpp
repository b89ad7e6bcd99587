// SPDX-License-Identifier: GPL-3.0-or-later
#include "league/narration_coverage.h"

#include <algorithm>

#include "engine/messages.h"
#include "resources/string_table.h"

namespace ringwald::roster {
namespace {

namespace msg = engine::msg;

// True when `line` is the pieces with some text in every gap between them. Arguments are names
// or numbers, never empty.
bool Matches(std::string_view line, const std::vector<std::string_view>& pieces) {
  if (pieces.size() == 1) return line == pieces[0];
  if (line.substr(0, pieces.front().size()) != pieces.front()) return false;
  std::size_t at = pieces.front().size();
  for (std::size_t i = 1; i + 1 < pieces.size(); ++i) {
    std::size_t found = line.find(pieces[i], at + 1);
    if (found == std::string_view::npos) return false;
    at = found + pieces[i].size();
  }
  const std::string_view last = pieces.back();
  return line.size() >= at + 1 + last.size() && line.substr(line.size() - last.size()) == last;
}

}  // namespace

const std::vector<int>& NarrationMessageIds() {
  static const std::vector<int> kIds = {
      msg::kRoundHeading,       msg::kKnocksOut,        msg::kKnocksDown,
      msg::kGetsUpAtCount,      msg::kWinsByTko,        msg::kPhysicianStops,
      msg::kInjuredShoulder,    msg::kBlackEye,         msg::kLeftEyeSwelling,
      msg::kLeftEyeSwollenShut, msg::kRightEyeSwelling, msg::kRightEyeSwollenShut,
      msg::kBleedingMouth,      msg::kBleedingNose,     msg::kInjuredCheek,
      msg::kRightHandInjured,   msg::kLeftHandInjured,  msg::kBrokenJaw,
      msg::kCutForehead,        msg::kInjuredBack,      msg::kUnknownInjury,
      msg::kCutUnderRightEye,   msg::kCutOverRightEye,  msg::kCutOverRightEyeVision,
      msg::kCutUnderLeftEye,    msg::kCutOverLeftEye,   msg::kCutOverLeftEyeVision,
      msg::kWarnedLowBlow,      msg::kWarnedButting,    msg::kWarnedHolding,
      msg::kWarnedElbows,       msg::kBacksUp,          msg::kHurts,
      msg::kReadyToGoDown,      msg::kFeelingOut,       msg::kNoOffense,
      msg::kWinsCloseRound,     msg::kWinsRound,        msg::kWinsRoundDecisively,
      msg::kDominatesRound,     msg::kRoundEven,        msg::kBoutResult,
      msg::kWinsByDecision,     msg::kRuledDraw};
  return kIds;
}

NarrationCoverage::NarrationCoverage() {
  for (int id : NarrationMessageIds()) {
    std::string_view text = resources::LoadString(id);
    Template t{id, {}};
    std::size_t start = 0;
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
      if (text[i] == '%' && (text[i + 1] == 's' || text[i + 1] == 'd')) {
        t.pieces.push_back(text.substr(start, i - start));
        start = i + 2;
        ++i;
      }
    }
    t.pieces.push_back(text.substr(start));
    m_templates.push_back(std::move(t));
  }
  // Longer fixed texts first, so that a message is never taken for a shorter one it contains.
  std::stable_sort(m_templates.begin(), m_templates.end(),
                   [](const Template& a, const Template& b) {
                     std::size_t la = 0, lb = 0;
                     for (auto p : a.pieces) la += p.size();
                     for (auto p : b.pieces) lb += p.size();
                     return la > lb;
                   });
}

void NarrationCoverage::writeLine(std::string_view line) {
  for (const Template& t : m_templates) {
    if (Matches(line, t.pieces)) {
      ++m_counts[t.id];
      return;
    }
  }
  ++m_counts[0];
}

std::vector<int> NarrationCoverage::missing() const {
  std::vector<int> ids;
  for (int id : NarrationMessageIds()) {
    if (!m_counts.count(id)) ids.push_back(id);
  }
  return ids;
}

void NarrationCoverage::merge(const NarrationCoverage& other) {
  for (const auto& [id, n] : other.m_counts) m_counts[id] += n;
}

}  // namespace ringwald::roster
